#pragma once
// The borderless windows that carry the edit field of a text edit element:
// SingleLineText (a one-line field centred vertically in the element's
// rectangle) and MultiLineText (a field filling it). The window applies the
// element's text settings and reports what happens in the field: a change of
// the text not marked silent as the element's command "textChanged" (once for
// letters typed in a run, after the last of them); the loss of the focus (and
// Enter in the one-line window) as the universal event "LostFocus"; Esc (and
// Enter in the one-line window) to the skin engine's key handling, before the
// field sees it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/editfield/EditField.h"
#include "platform/gui/Types.h"

class ElementControl;
class MCInterface;
class MCPersistanceMaster2;
class MCToolBox2;

class TextWindow {
 public:
  ~TextWindow();
  TextWindow(const TextWindow&) = delete;
  TextWindow& operator=(const TextWindow&) = delete;

  // Written by the element before CreateElement, and by its setters later.
  std::string TEAlignment;  // kept only: both fields are always centred
  std::string TEBackcolor;
  std::string TEFont;
  std::string TEStyle;
  int32_t TEFontSize = 0;
  std::string TEForeColor;
  std::string TEText;

  void UnloadAll();
  void CreateElement(ElementControl* element, MCPersistanceMaster2* persistence, MCToolBox2* toolobject,
                     MCInterface* interfaceobject, int32_t elementindex, const std::string& appPath);
  void RefreshTE();
  // A new TEText for the field, taken by the next RefreshTE.
  void SetTEText(const std::string& text) {
    TEText = text;
    textPending_ = true;
  }
  void Set_SignString(const std::string& sign) { SignString = sign; }
  std::string Get_EditText() const;
  void Set_EditTextSilent(const std::string& text);
  void Set_MaxLength(int32_t length) { MaxLength = length; }
  std::string Get_EditSelectedText() const;
  void Set_SelectedText(int32_t start, int32_t end);

  bool multiLine() const { return multi_; }
  plat::gui::Hwnd hwnd() const { return window_; }
  // The element's edit field; null before CreateElement.
  plat::editfield::EditField* Text1() const { return text1_.get(); }
  // The one-line window's hidden field that measures the line height.
  plat::editfield::EditField* Text2() const { return text2_.get(); }

  // Stored only: nothing limits or marks the text by them.
  int32_t MaxLength = 0;
  std::string SignString;
  int32_t SavedSelStart = 0;

 protected:
  explicit TextWindow(bool multiLine) : multi_(multiLine) {}

 private:
  void changed();
  // Tells the feature of a change not told yet.
  void tellChange();
  void keyPreview(int key, int shift);
  void lostFocus();
  // The settings shared by creation and refresh: font name, style words and
  // size on the field (and the measuring field).
  void applyFont();
  void applyForeColour();
  void placeFields();

  const bool multi_;
  bool SilentChange = false;
  bool textPending_ = false;
  bool changeToTell_ = false;  // letters taken that more letters queued follow
  MCToolBox2* toolobject_ = nullptr;
  MCInterface* interface_ = nullptr;
  int32_t elementindex_ = 0;
  std::string elementname_;
  std::string functionname_;
  int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  plat::gui::Hwnd window_ = 0;
  std::unique_ptr<plat::editfield::EditField> text1_, text2_;
  int filter_ = 0;
};

class SingleLineText : public TextWindow {
 public:
  SingleLineText() : TextWindow(false) {}
};

class MultiLineText : public TextWindow {
 public:
  MultiLineText() : TextWindow(true) {}
};
