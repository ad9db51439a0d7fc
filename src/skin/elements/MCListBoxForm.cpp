#include "skin/elements/MCListBoxForm.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "foundation/Guarded.h"
#include "foundation/MCToolBox2.h"
#include "platform/gui/Gui.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowSystem.h"
#include "platform/text/Text.h"
#include "skin/elements/ElementContract.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/StyleWords.h"

namespace {

// The screen's twips per vertical pixel (96 dots per inch).
constexpr int kTwipsPerPixelY = plat::gui::TwipsPerPixel;
// The list reaches this far beyond the window on the right, so its scroll bar
// and border never show.
constexpr int kHiddenRight = 30;

// "&H" and blue, green, red digits, as a pixel; nothing for another text.
std::optional<plat::Pixel> colourOf(const std::string& text) {
  if (text.size() < 3 || (text.compare(0, 2, "&H") != 0 && text.compare(0, 2, "&h") != 0)) return std::nullopt;
  uint32_t value = 0;
  for (std::size_t i = 2; i < text.size(); ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0 || i > 9) return std::nullopt;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return plat::fromColorref(value);
}

bool isNavigationKey(int key) {
  namespace vk = plat::gui::vk;
  switch (key) {
    case vk::Up:
    case vk::Down:
    case vk::Left:
    case vk::Right:
    case vk::Home:
    case vk::End:
    case vk::Prior:
    case vk::Next:
      return true;
    default:
      return false;
  }
}

}  // namespace

MCListBoxForm::~MCListBoxForm() {
  UnloadAll();
  // UnloadAll only hides the window: it goes with its owner.
  if (window_ && plat::gui::running()) plat::gui::ws().destroyWindow(window_);
}

void MCListBoxForm::UnloadAll() {
  if (plat::gui::running()) {
    auto& ws = plat::gui::ws();
    if (filter_) ws.removeFilter(filter_);
    if (window_) ws.show(window_, false);
  }
  filter_ = 0;
  List1.reset();
  toolobject_ = nullptr;
  interface_ = nullptr;
  parentobject = nullptr;
}

void MCListBoxForm::applyStyleWords(const std::string& style, plat::listbox::ListFont& font) {
  ::applyStyleWords(style, font);
}

bool MCListBoxForm::takeTextSpecial(const std::string& key, const std::string& value) {
  namespace t = plat::text;
  if (t::equalsNoCase(key, "BACKCOLOR"))
    TEBackcolor = value;
  else if (t::equalsNoCase(key, "FONT"))
    TEFont = value;
  else if (t::equalsNoCase(key, "STYLE"))
    TEStyle = value;
  else if (t::equalsNoCase(key, "ForeColor"))
    TEForeColor = value;
  else if (t::equalsNoCase(key, "FontSize")) {
    // A size that is no number leaves the default.
    if (const auto n = t::parseNumber(value)) TEFontSize = static_cast<int32_t>(std::nearbyint(*n));
  } else {
    return false;
  }
  return true;
}

void MCListBoxForm::fillTextDefaults(const std::string& font) {
  if (TEAlignment.empty()) TEAlignment = "CENTER";
  if (TEBackcolor.empty()) TEBackcolor = "&HFFFFFF";
  if (TEFont.empty()) TEFont = font;
  if (TEStyle.empty() || plat::text::equalsNoCase(TEStyle, "NORMAL")) TEStyle = "STANDARD";
  if (TEFontSize == 0) TEFontSize = 8;
  if (TEForeColor.empty()) TEForeColor = "&H000000";
}

void MCListBoxForm::CreateElement(ElementControl* user, MCToolBox2* toolobject, MCInterface* interfaceobject,
                                  int32_t elementindex, int32_t xOffset, int32_t yOffset, int32_t wOffset,
                                  int32_t hOffset) {
  parentobject = user;  // 1
  toolobject_ = toolobject;
  interface_ = interfaceobject;
  elementindex_ = elementindex;
  if (user) {
    elementname_ = user->BName;
    functionname_ = user->BFunctionName;
  }
  if (!plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  guarded([&] {  // 2
    window_ = ws.createWindow(0, plat::Rect::fromSize(0, 0, 1, 1), 0, {},
                              plat::gui::exstyle::ToolWindow | plat::gui::exstyle::NoActivate);
    List1 = std::make_unique<plat::listbox::ListBox>(ws, window_, multiSelect, !FullHeight);
    List1->onClick = [this] { listClicked(); };
    List1->onDblClick = [this] { listDblClick(); };
    List1->onKeyDown = [this](int key, int shift) { listKeyDown(key, shift); };
    filter_ = ws.addFilter(List1->hwnd(), [this](plat::gui::Message& m, plat::gui::FilterPhase phase) {
      const bool before = phase == plat::gui::FilterPhase::Before;
      if (before && m.type == plat::gui::MessageType::KeyDown) keyPreview(m.key, m.shift);
      if (m.type == plat::gui::MessageType::MouseDown) mouseClick_ = before;
      return false;
    });
    List1->show(true);
  });
  if (!List1) return;
  applyColours();  // 3, 8
  plat::listbox::ListFont font = List1->font();
  guarded([&] {  // 4
    if (interface_ && !interface_->DefaultFont.empty()) TEFont = interface_->DefaultFont;
    if (interface_ && !interface_->CheckFont(TEFont)) TEFont = interface_->NotSchrift;
    font.face = TEFont;
  });
  // 5: one character set serves every font here.
  applyStyleWords(TEStyle, font);                                         // 6
  if (TEFontSize > 0) font.points = TEFontSize * kTwipsPerPixelY / 15.0;  // 7
  List1->setFont(font);
  const int32_t width = user ? user->BWidth + kHiddenRight + wOffset : 0;  // 9, 10
  const int32_t height = user ? user->BHeight + 2 + hOffset : 0;
  List1->place(plat::Rect::fromSize(-1, -1, width, height));
  const plat::Rect took = List1->placement();
  elementsvisible = static_cast<int32_t>(  // 11
      std::floor(took.height() * kTwipsPerPixelY / 20.0 / List1->font().points * 3.0 / 4.0));
  if (user)  // 12
    ws.setWindowPos(window_, plat::gui::HwndTop, user->BLeft + xOffset, user->BTop + yOffset,
                    took.width() - kHiddenRight, took.height() - 3, plat::gui::swp::NoActivate);
}

plat::Rect MCListBoxForm::shownArea() const {
  if (!List1 || !window_ || !plat::gui::running()) return {};
  // The list lies at -1, -1 in the window (step 9).
  const plat::Rect window = plat::gui::ws().clientRect(window_);
  return plat::Rect::fromSize(1, 1, window.width(), window.height());
}

void MCListBoxForm::applyColours() {
  guarded([&] {
    if (toolobject_) TEBackcolor = toolobject_->RGBHexen(TEBackcolor);
    if (toolobject_) TEForeColor = toolobject_->RGBHexen(TEForeColor);
    const auto back = colourOf(TEBackcolor);
    const auto fore = colourOf(TEForeColor);
    List1->setColours(back.value_or(List1->background()), fore.value_or(List1->foreground()));
  });
}

void MCListBoxForm::RefreshLB() {
  if (!List1) return;
  applyColours();
  // A refresh takes the font as it stands: no default font, no check and no
  // scaling to the screen.
  plat::listbox::ListFont font = List1->font();
  font.face = TEFont;
  applyStyleWords(TEStyle, font);
  if (TEFontSize > 0) font.points = TEFontSize;
  List1->setFont(font);
}

void MCListBoxForm::SetSelectedIndex(int32_t index, bool sendEvent) {
  suppressClick_ = !sendEvent;
  if (List1 && index >= 0 && index <= plat::listbox::kMaxEntries && List1->select(index)) List1->setTopIndex(index);
  // None: the entry held before lets go, so that the arrow keys start from
  // the first entry rather than from one the field no longer names.
  if (List1 && index < 0 && List1->currentIndex() >= 0) List1->setSelected(List1->currentIndex(), false);
  suppressClick_ = false;
}

void MCListBoxForm::listClicked() {
  if (suppressClick_) {
    suppressClick_ = false;
    return;
  }
  if (List1 && List1->currentIndex() >= 0) List1->setTopIndex(List1->currentIndex());
  if (SendEventsToParent) {
    report("ListClick", {});
  } else if (interface_) {
    interface_->BefehlDown(functionname_, "ListClicked", elementname_, elementindex_, "");
  }
}

void MCListBoxForm::listDblClick() { report("ListDblClick", {}); }

void MCListBoxForm::keyPreview(int key, int shift) {
  if (comboBoxListe && isNavigationKey(key)) suppressClick_ = true;
  // The keys an open drop-down uses act on it alone: End in the list also
  // moved the song to its end, and Esc asked to end the program.
  if (comboBoxListe && isDropDownKey(key)) return;
  if (interface_) interface_->KeyDown(key, shift);
}

bool MCListBoxForm::isDropDownKey(int key) {
  return isNavigationKey(key) || key == plat::gui::vk::Return || key == plat::gui::vk::Escape;
}

void MCListBoxForm::listKeyDown(int key, int shift) {
  // A key that moved nothing raised no click to consume the suppression; it
  // must not swallow the next real click.
  suppressClick_ = false;
  report("ListKeyDown", {key, shift});
}

void MCListBoxForm::report(const std::string& name, skin::VariantList codes) {
  ElementControl* user = parentobject;
  if (!user) return;
  guarded([&] {
    const std::string scene = user->scene;
    const int32_t sceneIndex = interface_ ? interface_->GetSceneIndex(scene) : 0;
    skin::VariantList values{elementindex_};
    values.insert(values.end(), codes.begin(), codes.end());
    values.insert(values.end(), {scene, sceneIndex, user->BName});
    user->UniversalObjectBefehl(name, values);
  });
}
