#pragma once
// The borderless window that carries the list box of a list element (a list
// box element, or a combo box's drop-down). It applies the user's text
// settings, sizes the list from the user's rectangle so that the list's
// scroll bar and border lie outside the window, and reports what happens in
// the list: a click out as the element's command or to the user element;
// double clicks and keys to the user element; every key also to the skin
// engine's key handling, before the list sees it, except the keys an open
// drop-down uses.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/Types.h"
#include "platform/listbox/ListBox.h"
#include "skin/elements/Variant.h"

class ElementControl;
class MCInterface;
class MCToolBox2;

class MCListBoxForm {
 public:
  MCListBoxForm() = default;
  ~MCListBoxForm();
  MCListBoxForm(const MCListBoxForm&) = delete;
  MCListBoxForm& operator=(const MCListBoxForm&) = delete;

  // Written by the user before CreateElement.
  bool comboBoxListe = false;
  std::string TEAlignment;
  std::string TEBackcolor;
  std::string TEFont;
  std::string TEStyle;
  int32_t TEFontSize = 0;
  std::string TEForeColor;
  bool multiSelect = false;
  bool FullHeight = false;
  bool SendEventsToParent = false;

  // Set by CreateElement.
  ElementControl* parentobject = nullptr;
  std::unique_ptr<plat::listbox::ListBox> List1;
  int32_t elementsvisible = 0;

  void UnloadAll();
  void CreateElement(ElementControl* user, MCToolBox2* toolobject, MCInterface* interfaceobject, int32_t elementindex,
                     int32_t xOffset = 0, int32_t yOffset = 0, int32_t wOffset = 0, int32_t hOffset = 0);
  void RefreshLB();
  void SetSelectedIndex(int32_t index, bool sendEvent);

  // The text-setting specials of a list element's record ("BACKCOLOR",
  // "FONT", "STYLE", "FontSize", "ForeColor"); false for any other key.
  bool takeTextSpecial(const std::string& key, const std::string& value);
  // Fills the settings still empty (or 0) with the list elements' defaults.
  void fillTextDefaults(const std::string& font);

  plat::gui::Hwnd hwnd() const { return window_; }
  // The part of the list the window shows, in the list's own pixels.
  plat::Rect shownArea() const;
  // True while the list reports a click that the mouse made.
  bool clickedByMouse() const { return mouseClick_; }
  // The keys an open drop-down keeps to itself: the navigation keys, Enter and Esc.
  static bool isDropDownKey(int key);
  // The style words as the window applies them to `font` (shared with the
  // other text hosts).
  static void applyStyleWords(const std::string& style, plat::listbox::ListFont& font);

 private:
  void listClicked();
  void listDblClick();
  void keyPreview(int key, int shift);
  void listKeyDown(int key, int shift);
  void applyColours();
  // The user's inbound word: element index, `codes`, scene name, scene
  // index, element name.
  void report(const std::string& name, skin::VariantList codes);

  MCToolBox2* toolobject_ = nullptr;
  MCInterface* interface_ = nullptr;
  int32_t elementindex_ = 0;
  std::string elementname_;
  std::string functionname_;
  bool suppressClick_ = false;
  bool mouseClick_ = false;
  plat::gui::Hwnd window_ = 0;
  int filter_ = 0;
};
