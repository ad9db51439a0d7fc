// The list, combo-box, text-edit and pop-up scroller members of the facade.
// Entry numbers pass unchanged: lists and combo boxes count from 0, text
// lists from 1.
#include <utility>

#include "foundation/Guarded.h"
#include "platform/gui/Gui.h"
#include "skin/elements/FacadeValues.h"
#include "skin/engine/FacadeForward.h"
#include "skin/engine/MCAppMaster2.h"

namespace {

// A value that cannot be read as a number becomes 0, the empty slot of the element table, so the
// lookup that follows takes its no-element path.
int32_t indexFrom(const skin::Variant& v) { return skin::asLong(v).value_or(0); }

}  // namespace

// ---- lists (the members a combo box answers work on it too)

int32_t MCAppMaster2::List_Fill_By_ScanDir(int32_t elementindex, const std::string& pattern, bool cutExtension,
                                           const std::string& filter) {
  // FORWARD also supplies the return: its first argument is the default result, handed back when
  // the element cannot answer.
  FORWARD(0, FillListByScanDir(pattern, cutExtension, filter));
}

int32_t MCAppMaster2::List_Fill_By_Textfile(int32_t elementindex, const std::string& path) {
  FORWARD(0, FillListByTextfile(path));
}

// The default 0 is also a valid entry number in lists counted from 0, so the result alone does not
// tell a missing element from a selected first entry.
int32_t MCAppMaster2::List_GetSelectedIndex(int32_t elementindex) { FORWARD(0, GetSelectedIndex()); }

int32_t MCAppMaster2::List_SetSelectedIndex(int32_t elementindex, int32_t entry) {
  FORWARD(0, SetSelectedElement(entry));
}

// Silence comes from the second argument of SetSelectedElement, whereas
// ComboBox2_SetSelectedIndexSilent calls a separate element member. A change to one path does not
// reach the other.
int32_t MCAppMaster2::List_SetSelectedIndexSilent(int32_t elementindex, int32_t entry) {
  FORWARD(0, SetSelectedElement(entry, false));
}

int32_t MCAppMaster2::List_GetElementsVisible(const skin::Variant& elementindex) {
  auto* p = element(indexFrom(elementindex));
  return p ? p->GetElementsVisible() : 0;
}

int32_t MCAppMaster2::List_SetTopElementUp(int32_t elementindex, int32_t step) { FORWARD(0, SetTopElementUp(step)); }

// The sign of the step is not adjusted here. The declared default is -1 for this member and 1 for
// List_SetTopElementUp.
int32_t MCAppMaster2::List_SetTopElementDown(int32_t elementindex, int32_t step) {
  FORWARD(0, SetTopElementDown(step));
}

// The entry goes on as a variant, unconverted, so reading it is left to the element.
int32_t MCAppMaster2::List_SetTopElement(int32_t elementindex, const skin::Variant& entry) {
  FORWARD(0, SetTopElement(entry));
}

int32_t MCAppMaster2::List_GetTopElement(int32_t elementindex) { FORWARD(0, GetTopIndex()); }

std::string MCAppMaster2::List_GetElement(int32_t elementindex, const skin::Variant& entry) {
  auto* p = element(elementindex);
  // Kept optional instead of going through indexFrom: an unreadable entry gives empty text, where
  // a fallback to 0 would fetch the first entry of a list counted from 0.
  const auto n = skin::asLong(entry);
  return p && n ? p->GetElement(*n) : std::string();
}

int32_t MCAppMaster2::List_GetListCount(int32_t elementindex) { FORWARD(0, GetElementNumber()); }

int32_t MCAppMaster2::List_AddElement(int32_t elementindex, const std::string& text) { FORWARD(0, AddToList(text)); }

int32_t MCAppMaster2::List_DeleteElement(int32_t elementindex, int32_t entry) { FORWARD(0, RemoveFromList(entry)); }

// ---- combo boxes

int32_t MCAppMaster2::ComboBox2_AddElement(int32_t elementindex, const std::string& text) {
  // The element's own result is dropped and the caller gets 0 in every case, unlike
  // List_AddElement, which hands it on.
  if (auto* p = element(elementindex)) p->AddToList(text);
  return 0;
}

// Goes through the List_ member, as several of the ComboBox2_ members below do, so a change there
// alters combo boxes too.
int32_t MCAppMaster2::ComboBox2_GetSelectedIndex(int32_t elementindex) { return List_GetSelectedIndex(elementindex); }

int32_t MCAppMaster2::ComboBox2_SetSelectedIndex(int32_t elementindex, int32_t entry) {
  FORWARD(0, SetSelectedElement(entry));
}

int32_t MCAppMaster2::ComboBox2_SetSelectedIndexSilent(int32_t elementindex, int32_t entry) {
  FORWARD(0, SetSelectedElementSilent(entry));
}

int32_t MCAppMaster2::ComboBox2_GetElementsVisible(const skin::Variant& elementindex) {
  return List_GetElementsVisible(elementindex);
}

int32_t MCAppMaster2::ComboBox2_SetTopElement(int32_t elementindex, const skin::Variant& entry) {
  return List_SetTopElement(elementindex, entry);
}

int32_t MCAppMaster2::ComboBox2_GetTopElement(int32_t elementindex) { return List_GetTopElement(elementindex); }

std::string MCAppMaster2::ComboBox2_GetElement(int32_t elementindex, const skin::Variant& entry) {
  return List_GetElement(elementindex, entry);
}

int32_t MCAppMaster2::ComboBox2_GetListCount(int32_t elementindex) { return List_GetListCount(elementindex); }

int32_t MCAppMaster2::ComboBox2_DeleteElement(int32_t elementindex, int32_t entry) {
  if (auto* p = element(elementindex)) p->RemoveFromList(entry);
  return 0;
}

void MCAppMaster2::ComboBox2_SetText(int32_t elementindex, const std::string& text, const std::string& Textcolor) {
  if (ElementControl* el = element(elementindex)) el->SetText(text, Textcolor, {});
}

std::string MCAppMaster2::ComboBox2_GetItemText(int32_t elementindex, int32_t entry) {
  FORWARD(std::string(), GetItemText(entry));
}

// ---- text fields

std::string MCAppMaster2::TextEdit_GetText(int32_t elementindex) { FORWARD(std::string(), GetEditText()); }

std::string MCAppMaster2::TextEdit_GetSelectedText(int32_t elementindex) {
  FORWARD(std::string(), GetEditSelectedText());
}

int32_t MCAppMaster2::TextEdit_SetTextSilent(int32_t elementindex, const std::string& text) {
  FORWARD(0, SetEditTextSilent(text));
}

void MCAppMaster2::TextEdit_SetSelectedText(int32_t elementindex, int32_t start, int32_t end) {
  // The element's repaint flag is left out: the selection changes unseen.
  if (auto* p = element(elementindex)) p->SetSelectedText(start, end);
}

void MCAppMaster2::TextEdit_TakeKeyboard(int32_t elementindex) {
  auto* p = element(elementindex);
  // The field is remembered only once it has accepted the keyboard; a refusal leaves the earlier
  // holder in place for KeepModalKeyboard.
  if (p == nullptr || !p->TakeKeyboard(true)) return;
  Display.ModalKeyboard = elementindex;
}

// Asks the element itself; Display.ModalKeyboard only records who took the keyboard last and may
// be out of date.
bool MCAppMaster2::TextEdit_HoldsKeyboard(int32_t elementindex) {
  auto* p = element(elementindex);
  return p != nullptr && p->HoldsKeyboard();
}

bool MCAppMaster2::KeepModalKeyboard() {
  // The holder is cleared before any check, so each failing exit below also forgets it, and a
  // nested call made while the field takes the keyboard finds 0 and returns false.
  const int32_t holder = std::exchange(Display.ModalKeyboard, 0);
  // Slot 0 is unused: with three elements the table has size 4 and holders 1 to 3 pass. The test
  // for empty levels must come before back() is called below.
  if (holder <= 0 || static_cast<std::size_t>(holder) >= ElementRecords.size() || Display.ModalLevels.empty())
    return false;
  const auto& record = ElementRecords[static_cast<std::size_t>(holder)];
  // Only the innermost modal scene counts. With scene 5 modal and scene 8 modal above it, a field
  // in scene 5 is refused and forgotten.
  if (!record || GetSceneIndex(record->scene) != Display.ModalLevels.back().scene) return false;
  auto* p = element(holder);
  if (p == nullptr || !p->TakeKeyboard(false)) return false;
  // Put back only after success, so the next request for focus elsewhere can return the keyboard
  // again.
  Display.ModalKeyboard = holder;
  return true;
}

int32_t MCAppMaster2::TextEdit_SetMaxLength(int32_t elementindex, int32_t length) { FORWARD(0, SetMaxLength(length)); }

int32_t MCAppMaster2::TextEdit_SetSignString(int32_t elementindex, const std::string& text) {
  FORWARD(0, SetSignString(text));
}

// ---- pop-up scrollers

void MCAppMaster2::PopUpScroller_GetPopUpPosition(int32_t elementindex, int32_t& left, int32_t& top, int32_t& width,
                                                  int32_t& height) {
  // Without an element the four references are not written, so the caller's values stay as they
  // were.
  if (ElementControl* el = element(elementindex)) el->GetPopUpPosition(left, top, width, height);
}

void MCAppMaster2::PopupScroller_SetPopUpPosition(int32_t elementindex, int32_t left, int32_t top) {
  if (ElementControl* el = element(elementindex)) el->SetPopUpPosition(left, top);
}

void MCAppMaster2::PopupScroller_ShowPopUpScrollerAtPos(int32_t elementindex, int32_t left, int32_t top, bool stay,
                                                        bool setCursor) {
  ElementControl* el = element(elementindex);
  if (!el) return;
  guarded([&] { el->SetPopUpPosition(left, top); });
  guarded([&] { el->ShowPopUpScrollerAtPos(left, top, stay, setCursor); });
}

void MCAppMaster2::PopupScroller_Popup(int32_t elementindex) {
  // Read before the pointer is hidden, so the scroller opens at the position the pointer had on
  // entry.
  const plat::Point cursor = plat::gui::ws().cursorPos();
  ElementControl* el = element(elementindex);
  // A switch that cannot be read lets its branch run: the cursor hides.
  if (!el || el->MouseInVisible().value_or(true)) ExecNullMaus();
  if (el) guarded([&] { el->PopScroller(cursor.x, cursor.y); });
  ScrollDragList.add(elementindex);
}

void MCAppMaster2::PopupScroller_Popdown(int32_t elementindex) {
  ElementControl* el = element(elementindex);
  if (el) guarded([&] { el->PopdownScroller(); });
  // The pointer returns after the scroller has closed, and also when there is no element, matching
  // the hide in PopupScroller_Popup. The switch is read anew, not remembered, so it must keep its
  // value between the two calls for them to pair up.
  if (!el || el->MouseInVisible().value_or(true)) ExecMausZeiger();
}

bool MCAppMaster2::PopupScroller_HidePopUpScroller(int32_t elementindex) {
  ElementControl* el = element(elementindex);
  return el && el->HidePopUpScroller();
}
