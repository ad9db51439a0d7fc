#pragma once
// The universal file-dialog element (skin sub-type "qb_unidialog") and its
// host window. The element is invisible and takes no input; its specials
// define one file dialog (mode, multi-selection, filter, title, places bar and
// the extra user controls), which it shows through its host window. The
// host turns every event of the dialog into an element command of the
// element, the owner prefix (the element name's first three letters) before
// the event word, so the owning controller receives the dialog's progress
// and its end ("..._UNIFDLG_DIALOGEND" with "OK" or "CANCEL").
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "skin/elements/ElementBase.h"

class MCInterface;
class MCTextMaster;

namespace plat::filedialog {
class FileDialog;
}

namespace ui {

// The file-dialog control as the element and the universal commands drive it.
class QB_UniDialog : public UniDialogControl {
 public:
  QB_UniDialog();
  ~QB_UniDialog() override;

  skin::Variant GetCurrentSelection(const skin::Variant& id) override;
  skin::Variant GetFileNameCount() override;
  skin::Variant GetFileName(const skin::Variant& index) override;
  skin::Variant GetSelectedFileName() override;
  void EndDialog(const std::string& how) override;
  void StartDialog() override;
  void SetDefPathAndFile(const skin::Variant& path) override;
  void SetCheck(const skin::Variant& id, bool checked) override;
  skin::Variant GetText(const skin::Variant& id) override;
  void SetText(const skin::Variant& id, const skin::Variant& text) override;
  void SetInitialDirectory(const skin::Variant& path) override;
  std::optional<bool> GetCheck(const skin::Variant& id) override;

  void SetDialogMode(bool open, bool multiSelection);
  void ShowPlacesBar();
  void SetDialogTitle(const std::string& title);
  void SetFilter(const std::string& filter);
  void AddControl(const std::string& id, const std::string& type, int32_t n1, int32_t n2, int32_t n3, int32_t n4,
                  const std::string& text1, bool flag, const std::string& text2);
  void AddString(const std::string& id, const std::string& text);
  void SetControlHeight(const std::string& id, int32_t height);
  void SetCurrentSelection(const std::string& id, int32_t index);
  void SelectAllItems();

  plat::filedialog::FileDialog& widget() { return *widget_; }

 private:
  std::unique_ptr<plat::filedialog::FileDialog> widget_;
};

// The host window of one dialog element: never shown itself.
class UniDialog {
 public:
  UniDialog();
  ~UniDialog();

  std::string Test();
  void SetTitle(const std::string& title) { title_ = title; }
  void UnloadAll() { interface_ = nullptr; }
  std::string GetSelectedFileName();
  // The control's event turned into the element command.
  void DialogEvent(const std::string& word, const std::string& parameter, int32_t number);
  void SetName(const std::string& name) { name_ = name; }
  void SetComObject(MCInterface* interfaceobject) { interface_ = interfaceobject; }
  void OKDialog();
  void KillDialog();

  QB_UniDialog& control() { return control_; }
  const std::string& title() const { return title_; }

  std::string lastSelectedFile;

 private:
  QB_UniDialog control_;
  MCInterface* interface_ = nullptr;
  std::string name_;
  std::string title_;
};

class MCUnidialog : public ElementBase {
 public:
  MCUnidialog();
  ~MCUnidialog() override;

  void CreateElement(const ElementCreateArgs& args) override;
  void UnloadAll() override;
  skin::Variant UniversalObjectBefehl(const std::string& FunctionName, const skin::VariantList& values) override;

  // ---- the dialog
  void ShowUniDialogSave() override;
  // The dialog's window while it shows, 0 otherwise.
  skin::Variant GetDialogHwnd() override;
  void KillDialogByCancel() override;
  void KillDialogByOK() override;
  void DialogSelectAll() override;
  void ResetAddstrings() override;
  void AddAddString(const skin::Variant& id, const skin::Variant& text) override;
  void AddControlHeight(const skin::Variant& id, const skin::Variant& height) override;
  void AddCurrentSelection(const skin::Variant& id, const skin::Variant& selection) override;
  skin::Variant UniversalBefehlAusführenMod(const std::string& word, const std::string& p1, const std::string& p2,
                                            const std::string& p3, const std::string& p4) override;
  UniDialogControl* dialog() override { return host_ ? &host_->control() : nullptr; }

  skin::Variant UniFileDlgBefehlDownAusführen(const std::string& word, const std::string& value);
  int32_t ParseCntlNames(const std::string& typePrefix, std::vector<std::string>& names) const;
  static int32_t ParseCntlValues(const std::string& definition, std::vector<std::string>& items);
  void AddUserControls(const std::string& dialogName, const std::string& type, const std::vector<std::string>& names,
                       int32_t count);
  std::string Test(const std::string& text);

  UniDialog* host() { return host_.get(); }

 private:
  struct ControlValueEntry {
    std::string id;
    std::string value;
  };
  std::string GetSpecialKeyList() const;
  std::string text(const std::string& key) const;

  MCTextMaster* texts_ = nullptr;
  std::unique_ptr<UniDialog> host_;
  // Position 0 of each list is a placeholder that is never applied.
  std::vector<ControlValueEntry> addStrings_{{}}, heights_{{}}, selections_{{}};
  std::string title_;
};

}  // namespace ui
