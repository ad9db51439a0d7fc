#pragma once
// The three skinned modal boxes any feature may open: the message box (a
// text, one to three buttons, an optional tick box), the input box (two
// headings, two edit fields, one or two buttons) and the edit box (two
// headings, one edit field, one to three buttons). Each is a window that an
// init call loads with its skin file and a show call lays out by measured
// texts, shows modally and discards; the caller gets the number of the
// button that closed it (0 for the close box or Esc) and what was edited.
#include "skin/elements/menus/ModalTimerCallback.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "skin/elements/Variant.h"

namespace plat::skinform {
class SkinForm;
}

namespace ui {

// What every box keeps beyond one showing.
class SkinnedBoxWindow {
 public:
  void UnloadAll() { CallbackObject = nullptr; }
  void SetModalTimerCallBackObject(ModalTimerCallback* o, int32_t timeConst_ms);
  void SetLabelFontColor(int32_t FontColor) { LabelFontColor = FontColor; }
  void SetFontName(const std::string& NewFontName) { BoxFontName = NewFontName; }
  void SetTitle(const std::string& title) { title_ = title; }

  int32_t PressedButton = 0;
  int32_t LabelFontColor = 0;
  std::string BoxFontName;
  ModalTimerCallback* CallbackObject = nullptr;
  bool CallbackSet = false;

  // The form of the running showing (for whoever drives it from outside).
  static plat::skinform::SkinForm* showing();

 protected:
  // The form with the box's skin; `outerTwips` its designed outer size.
  std::unique_ptr<plat::skinform::SkinForm> load(int32_t widthTwips, int32_t heightTwips);
  void runModal(plat::skinform::SkinForm& form, bool withTimer);

  std::string skinPath_;
  std::string title_;

 private:
  static constexpr int32_t kDesignedPeriod = 25;  // ms
  int32_t registeredPeriod_ = kDesignedPeriod;
};

class MessageboxSkin : public SkinnedBoxWindow {
 public:
  void MeldungInit(const std::string& pfad);
  void SetLabelFontSize(int32_t fontsize);
  int32_t Meldung(const std::string& MeldungsText, const std::string& Butt01, const std::string& Butt02,
                  const std::string& Butt03, const std::string& CheckText, bool& CheckStatusVar);

  bool CheckState = false;
  double BoxFontSize = 8.8;
};

class InputboxSkin : public SkinnedBoxWindow {
 public:
  void InputBoxInit(const std::string& pfad);
  void SetLabelFontSize(int32_t fontsize) { LabelFontSize = fontsize; }
  int32_t InputMessage(const std::string& Label1Text, const std::string& Label2Text, const std::string& Label3Text,
                       const std::string& Label4Text, std::string& EditText1, std::string& EditText2,
                       const std::string& Butt01, const std::string& Butt02);

  std::string EditResult1, EditResult2;
  int32_t LabelFontSize = 0;
};

class SkinEditBoxForm : public SkinnedBoxWindow {
 public:
  void EditBoxInit(const std::string& pfad);
  void SetLabelFontSize(int32_t fontsize) { LabelFontSize = fontsize; }
  int32_t EditMessage(const std::string& Label2Text, std::string& EditText1, const std::string& Butt01,
                      const std::string& Label1Text, const std::string& Butt02, const std::string& Butt03);

  std::string EditResult;
  int32_t LabelFontSize = 0;
};

// ---- the objects callers use

class MCMessagebox2 {
 public:
  MCMessagebox2() : window_(std::make_unique<MessageboxSkin>()) {}
  void UnloadAll();
  void Set_ModalTimer_CallBackObject(ModalTimerCallback* o, int32_t timeConst_ms);
  void SetFontNameMessagebox(const std::string& NewFontName);
  skin::Variant GetValue(const std::string&) { return {}; }
  void SetValue(const std::string&, const skin::Variant&) {}
  void SetLabelFontColor(int32_t FontColor);
  void SetLabelFontSize(int32_t fontsize);
  skin::Variant UniversalObjectBefehl(const std::string&, const skin::VariantList&) { return {}; }
  void InitSkinMessagebox(const std::string& skinpath);
  // Without a tick state the box starts unticked and its final state goes nowhere.
  int32_t ShowSkinMessagebox(const std::string& Meldungstitel, const std::string& MeldungsText,
                             const std::string& Butt01, const std::string& Butt02, const std::string& Butt03,
                             const std::string& CheckText, bool* CheckStatusVar = nullptr);
  MessageboxSkin* window() { return window_.get(); }

 private:
  std::unique_ptr<MessageboxSkin> window_;
};

class MCInputBox2 {
 public:
  MCInputBox2() : window_(std::make_unique<InputboxSkin>()) {}
  void UnloadAll();
  void Set_ModalTimer_CallBackObject(ModalTimerCallback* o, int32_t timeConst_ms);
  skin::Variant GetValue(const std::string&) { return {}; }
  void SetValue(const std::string&, const skin::Variant&) {}
  void SetFontNameInputbox(const std::string& NewFontName);
  void SetLabelFontColor(int32_t FontColor);
  void SetLabelFontSize(int32_t fontsize);
  skin::Variant UniversalObjectBefehl(const std::string&, const skin::VariantList&) { return {}; }
  void InitSkinInputbox(const std::string& skinpath);
  int32_t ShowSkinInputbox(const std::string& Meldungstitel, const std::string& Label1Text,
                           const std::string& Label2Text, const std::string& Label3Text, const std::string& Label4Text,
                           std::string& EditText1, std::string& EditText2, const std::string& Butt01,
                           const std::string& Butt02);
  InputboxSkin* window() { return window_.get(); }

 private:
  std::unique_ptr<InputboxSkin> window_;
};

class MCSkinEditBox2 {
 public:
  MCSkinEditBox2() : window_(std::make_unique<SkinEditBoxForm>()) {}
  void UnloadAll();
  void Set_ModalTimer_CallBackObject(ModalTimerCallback* o, int32_t timeConst_ms);
  skin::Variant GetValue(const std::string&) { return {}; }
  void SetFontNameEditbox(const std::string& NewFontName);
  void SetValue(const std::string&, const skin::Variant&) {}
  void SetLabelFontColor(int32_t FontColor);
  void SetLabelFontSize(int32_t fontsize);
  skin::Variant UniversalObjectBefehl(const std::string&, const skin::VariantList&) { return {}; }
  void InitSkinEditBox(const std::string& skinpath);
  int32_t ShowSkinEditBox(const std::string& Meldungstitel, const std::string& Label2Text, std::string& EditText1,
                          const std::string& Butt01, const std::string& Label1Text, const std::string& Butt02,
                          const std::string& Butt03);
  SkinEditBoxForm* window() { return window_.get(); }

 private:
  std::unique_ptr<SkinEditBoxForm> window_;
};

}  // namespace ui
