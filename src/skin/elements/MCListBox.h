#pragma once
// The list box element: a list host window (MCListBoxForm) placed over the
// element's rectangle in its scene, shown while the element is passive and
// hidden (with its invisible picture drawn instead) in state 4. Feature
// controllers fill, read and select it through the command facade; a click
// or a selection made loudly goes out as the element's command with the
// value "ListClicked".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "skin/elements/MCBitmap.h"
#include "skin/elements/MCListBoxForm.h"
#include "skin/elements/StatePictureElement.h"

// The fields of a list fill file (text already converted from the code
// page): a field ends at a comma or a line end; a field in double quotes may
// hold commas and is taken without its quotes.
std::vector<std::string> listFillFields(const std::string& text);

class MCListBox : public StatePictureElement {
 public:
  MCListBox();
  ~MCListBox() override;

  // ---- list members
  int32_t FillListByTextfile(const std::string& path) override;
  // The pattern alone selects the names; the facade's cut-extension flag and
  // filter are not this element's.
  int32_t FillListByScanDir(const std::string& pattern, bool cutExtension, const std::string& filter) override;
  int32_t AddToList(const std::string& text) override;
  int32_t RemoveFromList(int32_t entry) override;
  int32_t ResetList();
  int32_t SetTopElement(const skin::Variant& entry) override;
  int32_t SetTopElementUp(int32_t step) override;
  int32_t SetTopElementDown(int32_t step) override;
  std::string GetTopelement();
  int32_t GetTopIndex() override;
  int32_t GetElementsVisible() override;
  int32_t GetElementNumber() override;
  std::string GetElement(int32_t entry) override;
  std::string GetSelectedElement();
  int32_t GetSelectedIndex() override;
  int32_t SetSelectedElement(int32_t entry = -1, bool report = true) override;
  int32_t DeSelectElement(int32_t entry = -1);

  // ---- text settings (refresh true applies them at once)
  void SetTEAlignment(const std::string& value, bool refresh = true);
  void SetTEBackcolor(const std::string& value, bool refresh = true);
  void SetTEFont(const std::string& value, bool refresh = true);
  void SetTEStyle(const std::string& value, bool refresh = true);
  void SetTEFontSize(int32_t value, bool refresh = true);
  void SetTEForeColor(const std::string& value, bool refresh = true);
  std::string GetTEAlignment() const { return host_->TEAlignment; }
  std::string GetTEBackcolor() const { return host_->TEBackcolor; }
  std::string GetTEFont() const { return host_->TEFont; }
  std::string GetTEStyle() const { return host_->TEStyle; }
  int32_t GetTEFontSize() const { return host_->TEFontSize; }
  std::string GetTEForeColor() const { return host_->TEForeColor; }
  int32_t RefreshElement();

  // ---- element contract
  void CreateElement(const ElementCreateArgs& args) override;
  void UnloadAll() override;
  void Paint() override;

  MCListBoxForm& host() { return *host_; }
  // The menu its "CONTEXTMENU" special names; it opens on a right-button
  // press in the list.
  ElementControl* menu() const { return menu_.get(); }

 private:
  plat::listbox::ListBox* list() const { return host_->List1.get(); }
  int32_t scrollTo(int32_t top);

  std::unique_ptr<MCListBoxForm> host_;
  bool multiSelect_ = false;
  bool integralHeight_ = false;
  std::unique_ptr<ElementControl> menu_;
  int menuFilter_ = -1;
};
