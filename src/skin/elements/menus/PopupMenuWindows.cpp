/*
 * Provides the popup windows behind a context menu: two tracked menus, skinned and plain, and a
 * list window. Each window keeps its own copy of the texts and keys, and GetMenuS turns the user's
 * pick back into a key, from an answer number in the menus and from a row index in the list. The
 * calls run in the order CreateElement, MakeMenue, ShowmenU, GetMenuS. The menus wait inside
 * ShowmenU, while the list returns at once and reports through its parent.
 */
#include "skin/elements/menus/PopupMenuWindows.h"

#include <algorithm>

#include "foundation/Guarded.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/elements/MCCalcForm.h"
#include "skin/elements/MCInterface.h"

namespace ui {

namespace {

void fill(MenuEntries& entries, const EntryTexts& texts, const EntryTexts& keys) {
  for (std::size_t i = 0; i < 10; ++i) {
    entries[i + 1][1] = texts[i];
    entries[i + 1][2] = keys[i];
  }
}

}  // namespace

// ---------------------------------------------------------------- menu windows

MenuWindow::~MenuWindow() = default;

void MenuWindow::CreateElement(const std::string& skinpath, const EntryTexts& texts, const EntryTexts& keys) {
  LoadSkin(skinpath);
  fill(entries_, texts, keys);
}

void MenuWindow::insertMen(const std::string& Menustr, int32_t Index) {
  if (Index < 0) return;
  const auto at = static_cast<std::size_t>(Index);
  // Both vectors grow together, so an index valid in one is valid in the other. Skipped positions
  // stay marked as absent: with only entries 1 and 3 filled, item 1 is a gap that trackItems
  // passes over.
  if (items_.size() <= at) {
    items_.resize(at + 1);
    present_.resize(at + 1, false);
  }
  items_[at] = Menustr + "      ";
  present_[at] = true;
}

void MenuWindow::MakeMenue() {
  // Item 0 always exists, so entry 1 shows even without a text.
  insertMen(entries_[1][1] + " ", 0);
  for (int32_t i = 2; i <= 10; ++i)
    if (!entries_[std::size_t(i)][1].empty()) insertMen(entries_[std::size_t(i)][1], i - 1);
}

// Takes back entries 2 to 10 and leaves item 0 in place. Items are blanked, not erased, so the
// numbers of the others do not move. The size check covers entries that never got an item.
void MenuWindow::DestroyMenu() {
  for (int32_t i = 10; i >= 2; --i) {
    const auto at = static_cast<std::size_t>(i - 1);
    if (!entries_[std::size_t(i)][1].empty() && at < present_.size()) {
      present_[at] = false;
      items_[at].clear();
    }
  }
}

// Answers 1 and 2 both stand for entry 1; from 2 on the entry is the answer less 1, so 4 gives
// entry 3 and 11 gives entry 10. Other numbers, such as 0 or -1, give an empty key.
std::string MenuWindow::GetMenuS(int32_t menindex) const {
  if (menindex == 1) return entries_[1][2];
  if (menindex >= 2 && menindex <= 11) return entries_[std::size_t(menindex - 1)][2];
  return {};
}

// Timer ticks that come after this find no object and do nothing.
void MenuWindow::UnloadAll() { callback_ = nullptr; }

void MenuWindow::SetModalTimerCallBackObject(ModalTimerCallback* o, int32_t timeConst_ms) {
  callbackSet_ = true;
  timerPeriod_ = timeConst_ms;
  callback_ = o;
}

void MenuWindow::CallBackTimerTick() {
  if (callbackSet_ && callback_ != nullptr) guarded([&] { callback_->TimerCallbackEvent(); });
}

int MenuWindow::trackItems(plat::popupmenu::Style style, int32_t x, int32_t y) {
  plat::popupmenu::PopupMenu menu(plat::gui::ws(), style);
  // The item's number is its index, always the entry number less 1, so gaps do not shift the
  // answer of a later entry.
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (present_[i]) menu.addItem(static_cast<int>(i), items_[i]);
  return menu.track({x, y});
}

int32_t KontextSkin1::ShowmenU(int32_t x, int32_t y) {
  // The skinned popup numbers its answer one above the menu's own: 0 for no
  // choice, 2 for entry 1, i + 2 for entry i; the window answers that less 1.
  int number = 0;
  guarded([&] {
    const int item = trackItems(plat::popupmenu::Style::Skinned, x, y);
    // A negative item means nothing was chosen. The number is then 0 and the window answers -1,
    // the same result as when the block ends before this line.
    number = item < 0 ? 0 : answerOf(item) + 1;
  });
  return number - 1;
}

int32_t KontextSkin2::ShowmenU(int32_t, int32_t) {
  // Reset before each showing, because menClick runs only for a chosen item and an earlier answer
  // would otherwise remain. The point passed in is ignored; this menu opens at the pointer.
  menAnswer_ = -1;
  guarded([&] {
    const plat::Point at = plat::gui::ws().cursorPos();
    const int item = trackItems(plat::popupmenu::Style::Plain, at.x, at.y);
    if (item >= 0) menClick(static_cast<int16_t>(item));
  });
  return menAnswer_;
}

// ---------------------------------------------------------------- list window

MCContextListForm::MCContextListForm() : window_(std::make_unique<plat::popupmenu::ContextList>(plat::gui::ws())) {
  // The handlers hold this form's address, so the form must not move while the window exists.
  // After UnloadAll the parent is null and a late answer is dropped.
  window_->onAnswer = [this](int row) {
    if (parent_ != nullptr) parent_->StopContextList(row);
  };
  window_->onKeyDown = [this](int key, int shift) {
    if (interface_ != nullptr) interface_->KeyDown(static_cast<int16_t>(key), static_cast<int16_t>(shift));
  };
}

MCContextListForm::~MCContextListForm() = default;

void MCContextListForm::CreateElement(const std::string&, const EntryTexts& texts, const EntryTexts& keys) {
  fill(entries_, texts, keys);
}

void MCContextListForm::MakeMenue(MCInterface* interfaceobject) {
  interface_ = interfaceobject;
  // Without an interface there is no font or colour to read, and the list gets no rows.
  if (interface_ == nullptr) return;
  plat::listbox::ListFont font;
  font.face = !interface_->DefaultFont.empty() ? interface_->DefaultFont : interface_->contextFontName;
  font.bold = interface_->contextFontBold;
  font.italic = interface_->contextFontItalic;
  font.points = interface_->contextFontSize;
  plat::listbox::ListBox& list = window_->list();
  list.setFont(font);
  const auto back = plat::text::colourFromText(interface_->contextBgColor);
  const auto fore = plat::text::colourFromText(interface_->contextForeColor);
  // A colour text that cannot be read leaves the list's present colour in place.
  list.setColours(back ? plat::fromColorref(*back) : list.background(),
                  fore ? plat::fromColorref(*fore) : list.foreground());
  if (!measure_) measure_ = std::make_unique<MCCalcForm>();
  int32_t widest = 0;
  int32_t total = 0;
  rowEntry_.clear();
  list.clear();
  for (int32_t i = 1; i <= 10; ++i) {
    std::string& text = entries_[std::size_t(i)][1];
    if (text.empty()) continue;
    // The padding goes into the stored text, so the measured width includes it. A second call
    // without a new CreateElement would pad again.
    text = "  " + text + "  ";
    int32_t w = 0;
    int32_t h = 0;
    guarded([&] {
      measure_->CalcSize(text, w, h, font.face, float(plat::text::toInt32(font.points)), font.bold, font.italic);
    });
    widest = std::max(widest, w);
    total += h;
    list.addString(text);
    // Empty entries get no row, so rows and entries can differ: with entries 1 and 3 filled, row 1
    // stands for entry 3. Unlike in the menus, an empty entry 1 is left out too.
    rowEntry_.push_back(i);
  }
  listRect_ = plat::Rect::fromSize(-1, -1, widest + 35, total + 3);
  list.place(listRect_);
}

int32_t MCContextListForm::ShowmenU(int32_t x, int32_t y) {
  // The list's border and the 31 pixels where its scroll bar would stand lie
  // outside the window.
  window_->place(plat::Rect::fromSize(x, y, listRect_.width() - 32, listRect_.height() - 2));
  window_->show();
  // Not a choice: the chosen row arrives later through onAnswer.
  return 0;
}

std::string MCContextListForm::GetMenuS(int32_t menindex) const {
  if (menindex < 0 || menindex >= static_cast<int32_t>(rowEntry_.size())) return {};
  return entries_[std::size_t(rowEntry_[std::size_t(menindex)])][2];
}

void MCContextListForm::UnloadAll() {
  window_->hide();
  interface_ = nullptr;
  parent_ = nullptr;
}

}  // namespace ui
