/*
 * Shows a drop-down field from state pictures and drives a separate list window through host_. A
 * press on the face goes through PushMe, which switches between Passive and Active, and paintPart
 * then closes or opens the list to match. Clicks and keys in the list come back as words to
 * UniversalObjectBefehl, where pick() takes the selected entry and closeList() either restores the
 * old one or reports the current one. lastListIndex_ holds the entry to go back to. From the
 * opening on, a filter watches for presses outside the list. CreateElement must come before use,
 * and UnloadAll lets go of everything borrowed.
 */
#include "skin/elements/MCComboBox.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/CF.h"
#include "foundation/Guarded.h"
#include "foundation/MCPersistanceMaster2.h"
#include "foundation/MCToolBox2.h"
#include "platform/clock/Clock.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/ComboFade.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/WindowCanvas.h"

namespace {

namespace t = plat::text;

// The system's double-click time: the second press of a double click on an
// entry comes this soon after the first.
constexpr int32_t kDoubleClickMs = 500;
// How far the second press of a double click may lie from the first.
constexpr int32_t kDoubleClickSlop = 4;
constexpr int kScrollBarWidth = 12;

bool isOpenState(int32_t state) { return state == ElementState::Active || state == ElementState::ActiveRollover; }

}  // namespace

MCComboBox::MCComboBox() : host_(std::make_unique<MCListBoxForm>()) { MAUSDOWNEVENT = true; }

MCComboBox::~MCComboBox() { dropPressFilter(); }

// The filter's function holds this object, so it must be gone before the combo box is; the
// destructor and UnloadAll both come here. The cleared handle makes a second call do nothing.
void MCComboBox::dropPressFilter() {
  if (pressFilter_ && plat::gui::running()) plat::gui::ws().removeFilter(pressFilter_);
  pressFilter_ = 0;
}

void MCComboBox::dropPressFilterWhenDone() {
  // The filter outlives the list for a while: an armed closing click still waits for the second
  // press of a double click, and a swallowed press still waits for its release. Only with neither
  // pending and the list hidden is it removed.
  if (!pressFilter_ || closingClick_.armed || swallowRelease_) return;
  if (host_->hwnd() && plat::gui::running() && plat::gui::ws().isShown(host_->hwnd())) return;
  dropPressFilter();
}

// ---- drop-down link

void MCComboBox::SetListScroller(ElementControl* scroller) {
  // The scroller is told to report to the combo box, and the list gives up its own bar so that
  // there are not two. Passing null drops the link but does not bring the list's bar back.
  listScroller_ = scroller;
  if (scroller) scroller->SetSendEventsToObject(this);
  if (scroller && list()) list()->setScrollBar(0);
}

void MCComboBox::List_SetListFocus() {
  if (list() && plat::gui::running()) plat::gui::ws().setFocus(list()->hwnd());
}

// ---- list members

int32_t MCComboBox::AddToList(const std::string& text) {
  // Read before the string is added, since only the step from no entry to one changes the look of
  // the drop button; later entries need no repaint.
  const bool wasEmpty = GetElementNumber() == 0;
  if (list()) list()->addString(text);
  if (wasEmpty) repaintFace();
  return 0;
}

// The drop button greys while the list is empty, and shows again once it is not.
void MCComboBox::repaintFace() {
  if (!canvas_ || state_ == ElementState::Invisible) return;
  paintFace();
  PaintTextField();
}

int32_t MCComboBox::GetSelectedIndex() { return list() ? list()->currentIndex() : -1; }

int32_t MCComboBox::SetSelectedElement(int32_t entry, bool report) {
  host_->SetSelectedIndex(entry, report);
  // Kept in step with the list, so that a silent close goes back to this entry and not to an older
  // one.
  lastListIndex_ = entry;
  return 0;
}

int32_t MCComboBox::SetSelectedElementSilent(int32_t entry) { return SetSelectedElement(entry, false); }

int32_t MCComboBox::GetElementsVisible() { return host_->elementsvisible; }

int32_t MCComboBox::SetTopElement(const skin::Variant& entry) {
  return entry.isNumber() && static_cast<int32_t>(entry.number()) == GetTopIndex() ? -1 : 0;
}

int32_t MCComboBox::GetTopIndex() { return list() ? list()->topIndex() : 0; }

std::string MCComboBox::GetElement(int32_t entry) { return list() ? list()->text(entry) : std::string(); }

int32_t MCComboBox::GetElementNumber() { return list() ? list()->count() : 0; }

int32_t MCComboBox::RemoveFromList(int32_t entry) {
  // Only the removal of the last entry changes the button's look, so other removals leave the face
  // alone.
  if (list() && list()->deleteString(entry) && GetElementNumber() == 0) repaintFace();
  return 0;
}

std::string MCComboBox::GetItemText(int32_t) { return list() ? list()->text(list()->currentIndex()) : std::string(); }

// ---- inbound words

skin::Variant MCComboBox::UniversalObjectBefehl(const std::string& name, const skin::VariantList& values) {
  guarded([&] {
    if (t::equalsNoCase(name, "ScrollerChanged")) {
      scrollerChanged(skin::valueAt(values, 4).number());
    } else if (t::equalsNoCase(name, "ListClick") || t::equalsNoCase(name, "ListDblClick")) {
      // A click on an entry chooses it, in every combo box, whether or not
      // it has a list scroller.
      const bool byMouse = host_->clickedByMouse();
      const plat::Rect shown =
          host_->hwnd() && plat::gui::running() ? plat::gui::ws().windowRect(host_->hwnd()) : plat::Rect{};
      pick(values);
      if (byMouse) rememberClosingClick(shown);
    } else if (t::equalsNoCase(name, "Zuklappen")) {
      // paintPart sends this word when the face itself closes the list, so the selected entry is
      // taken just as by a click.
      pick(values);
    } else if (t::equalsNoCase(name, "ListKeyDown") && skin::valueAt(values, 1).number() == 13) {
      pick(values);
    } else if (t::equalsNoCase(name, "ListKeyDown") && skin::valueAt(values, 1).number() == 27) {
      // Escape undoes moves made with the keys: the selection returns to lastListIndex_ and no
      // event goes out.
      closeList({skin::Variant("NOEVENT")});
    } else if (t::equalsNoCase(name, "ListKeyDown") &&
               MCListBoxForm::isDropDownKey(static_cast<int>(skin::valueAt(values, 1).number()))) {
      // The list moved its selection; the key goes no further.
    } else if (t::equalsNoCase(name, "ListKeyDown") || t::equalsNoCase(name, "ListKeyUp") ||
               t::equalsNoCase(name, "ListMouseUp") || t::equalsNoCase(name, "ListMouseMove")) {
      // Keys get here only when no branch above has used them, so the order of the tests matters:
      // moved up, this branch would pass on Enter and Escape too.
      forwardListEvent(name, values);
    } else if (t::equalsNoCase(name, "CloseList")) {
      closeList(values);
    } else if (t::equalsNoCase(name, "OLEDragDrop")) {
      ElementBase::UniversalObjectBefehl(name, values);
    }
    // Nearly any of these words may have hidden the list, so the filter is checked after all of
    // them.
    dropPressFilterWhenDone();
  });
  return skin::Variant::empty();
}

// Sends a list event on under the element's own index; index 0 of the values is left out. The
// narrowing keeps the low 16 bits with their sign, so a code of 65537 goes out as 1.
void MCComboBox::forwardListEvent(const std::string& name, const skin::VariantList& values) {
  if (!interface_) return;
  auto whole = [&](std::size_t i) { return static_cast<int32_t>(skin::valueAt(values, i).number()); };
  auto text = [&](std::size_t i) { return skin::valueAt(values, i).text(); };
  // Button, shift and key codes are 16-bit on the way out.
  auto narrow = [&](std::size_t i) { return static_cast<int32_t>(static_cast<int16_t>(whole(i))); };
  if (t::equalsNoCase(name, "ListKeyDown")) {
    interface_->SendKeyDown(narrow(1), narrow(2), text(3), whole(4), elementIndex_, text(5), "ListKeyDown");
  } else if (t::equalsNoCase(name, "ListKeyUp")) {
    interface_->SendKeyUp(narrow(1), narrow(2), text(3), whole(4), elementIndex_, text(5), "ListKeyUp");
  } else {
    const auto x = static_cast<float>(skin::valueAt(values, 3).number());
    const auto y = static_cast<float>(skin::valueAt(values, 4).number());
    if (t::equalsNoCase(name, "ListMouseUp"))
      interface_->SendMouseUp(narrow(1), narrow(2), x, y, text(5), whole(6), elementIndex_, text(7), "ListMouseUp");
    else
      interface_->SendMouseMove(narrow(1), narrow(2), x, y, text(5), whole(6), elementIndex_, text(7), "ListMouseMove");
  }
}

void MCComboBox::pick(const skin::VariantList& values) {
  const int32_t selected = GetSelectedIndex();
  if (selected >= 0) closingSteps(selected, true);
  sendPick(values, selected);
}

// The event holds the element index, the values 1 to 3 and the selected entry. For the word sent
// by paintPart that is {elementIndex_, 0, 0, 0, selected}. The entry is remembered after it has
// been reported.
void MCComboBox::sendPick(const skin::VariantList& values, int32_t selected) {
  skin::VariantList event{elementIndex_};
  for (std::size_t i = 1; i < 4; ++i) event.push_back(skin::valueAt(values, i));
  event.push_back(selected);
  if (interface_) interface_->SendUniversalereignis("COMBOBOXEVENT", event);
  lastListIndex_ = selected;
}

// The first value decides how the list closes. "NOEVENT" restores the last entry and reports
// nothing, a missing value restores it and reports it, and anything else keeps and reports the
// current selection. With 2 remembered and 5 now selected, the three cases end in a silent 2, a
// reported 2 and a reported 5.
void MCComboBox::closeList(const skin::VariantList& values) {
  const skin::Variant& how = skin::valueAt(values, 0);
  const bool silent = how.isText() && t::equalsNoCase(how.text(), "NOEVENT");
  if (silent || how.isMissing()) host_->SetSelectedIndex(lastListIndex_, false);
  const int32_t selected = GetSelectedIndex();
  closingSteps(selected, selected >= 0);
  if (silent) return;
  const int32_t sceneIndex = interface_ ? interface_->GetSceneIndex(scene) : 0;
  if (interface_)
    interface_->SendUniversalereignis("COMBOBOXEVENT", {elementIndex_, scene, sceneIndex, BName, selected});
  lastListIndex_ = selected;
}

void MCComboBox::closingSteps(int32_t selected, bool withText) {
  const std::string text = withText ? GetElement(selected) : std::string();
  // When the face closes the list, PushMe has already set the state to Passive, so this step is
  // passed over; after a click or key in the list the state is still Active and must be changed
  // here.
  if (state_ == ElementState::Active) SetElementState(ElementState::Passive, true);
  if (interface_) interface_->SetFocusTo(0);
  if (host_->hwnd() && plat::gui::running()) plat::gui::ws().show(host_->hwnd(), false);
  if (!listScrollerName_.empty() && listScroller_) listScroller_->HidePopUpScroller();
  if (openComboLists_) openComboLists_->remove(elementIndex_);
  if (withText) SetText(text, "", "");
}

void MCComboBox::scrollerChanged(double value) {
  const int32_t n = GetElementNumber();
  const int32_t visible = host_->elementsvisible;
  if (!list()) return;
  // With no more entries than fit there is nothing to scroll.
  if (n == visible) {
    list()->setTopIndex(0);
    return;
  }
  // The scroller's value runs from 1000 at the top down to 0 at the end. With 30 entries and 10
  // visible a step is 1000 / 20 = 50, so a value of 750 gives 250 / 50 = 5 as the top entry. Equal
  // counts are handled above because they would divide by zero.
  const double step = 1000.0 / (n - visible);
  list()->setTopIndex(static_cast<int32_t>(std::nearbyint((1000.0 - value) / step)));
}

void MCComboBox::ShowScroller() {
  // A list that fits needs no scroller, and the test also keeps n - visible above zero for the
  // division below.
  if (!listScroller_ || host_->elementsvisible >= GetElementNumber()) return;
  const int32_t n = GetElementNumber(), visible = host_->elementsvisible;
  if (GetSelectedIndex() > visible || GetTopIndex() != 0) {
    // The reverse of scrollerChanged: with 30 entries, 10 visible and entry 5 on top, 1000 - 50 *
    // 5 gives 750.
    const double promille = 1000.0 - (1000.0 / (n - visible)) * GetTopIndex();
    listScroller_->SetScrollerByPromille(static_cast<int32_t>(std::nearbyint(promille)), true, true);
    // The scroller's value is read back and applied to the list, so that both agree on the
    // position the scroller really took.
    if (const auto v = listScroller_->StartWert()) scrollerChanged(*v);
  }
  listScroller_->ShowPopUpScrollerAtPos(listScroller_->BLeft, listScroller_->BTop, true, false);
}

// ---- text field

void MCComboBox::SetText(const std::string& text, const std::string& Textcolor, const std::string&) {
  const std::string colour = Textcolor.empty() ? Textcolor : MCToolBox2().RGBHexen(Textcolor);
  // The text goes onto the four visible states' pictures alike, so a change of state does not
  // change the words. The invisible picture gets none.
  for (MCBitmap* b : {passive_.get(), passiveRollover_.get(), active_.get(), activeRollover_.get()})
    if (b) b->SetText(text, colour);
  PaintTextField();
}

std::string MCComboBox::shownText() const {
  return passive_ && passive_->Text() ? passive_->Text()->TText() : std::string();
}

void MCComboBox::PaintTextField() {
  // The field is always cut from the passive picture, whatever the state, and only the text
  // field's rectangle is painted.
  if (passive_ && canvas_)
    passive_->PartialPaint(canvas_, BLeft + textField_.left, BTop + textField_.top, textField_.width, textField_.height,
                           0, 0, textField_.left, textField_.top, true);
}

// ---- mouse

bool MCComboBox::HitTest(int32_t x, int32_t y) const {
  // The live area runs from the left of the text field to the right of the start button, at the
  // height of the button; the edges themselves do not count. With BLeft 100, a field at 5 and a
  // button at 120 that is 20 wide, x may be 106 to 239.
  return !buttonlocked_ && state_ != ElementState::Invisible && BLeft + textField_.left < x &&
         x < BLeft + startButton_.left + startButton_.width && BTop + startButton_.top < y &&
         y < BTop + startButton_.top + startButton_.height;
}

bool MCComboBox::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t, int32_t) { return HitTest(mausx, mausy); }

bool MCComboBox::MausDownCheck(int32_t mausx, int32_t mausy, int32_t, int32_t, bool) {
  if (!HitTest(mausx, mausy)) return false;
  PushMe(false);
  return true;
}

bool MCComboBox::MausUpCheck(int32_t mausx, int32_t mausy, bool) { return HitTest(mausx, mausy); }

void MCComboBox::PushMe(bool DoCalls) {
  // A combo box with nothing to offer does not open an empty list.
  if (!isOpenState(state_) && GetElementNumber() == 0) return;
  if (isOpenState(state_)) {
    if (passive_) BStatus(ElementState::Passive);
  } else if ((state_ == ElementState::Passive || state_ == ElementState::PassiveRollover) && active_) {
    BStatus(ElementState::Active);
  }
  // The new state must be set before this call: paintPart not only paints the button but opens or
  // closes the list by that state.
  paintPart(startButton_);
  if (DoCalls && interface_) interface_->BefehlDown(BFunctionName, BFunctionValue, BName, elementIndex_, "");
}

// ---- state and drawing

bool MCComboBox::BStatus(int32_t value) {
  state_ = value;
  keepStateWord(value, true);
  return true;
}

// Gives null for an unknown state or a picture that was not made, so callers test the result
// before painting.
MCBitmap* MCComboBox::picture(int32_t state) const {
  switch (state) {
    case ElementState::Passive:
      return passive_.get();
    case ElementState::PassiveRollover:
      return passiveRollover_.get();
    case ElementState::Active:
      return active_.get();
    case ElementState::ActiveRollover:
      return activeRollover_.get();
    case ElementState::Invisible:
      return invisible_.get();
    default:
      return nullptr;
  }
}

void MCComboBox::placeList() {
  if (!host_->hwnd() || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  const plat::gui::Hwnd window = host_->hwnd();
  // The shift by the interface's centre is done once, on the call after the list was adopted. It
  // stands before the adoption for that reason: the other way round, both would happen in the same
  // call.
  if (listShiftPending_ && interface_) {
    const plat::Rect r = ws.placement(window);
    ws.moveWindow(window, r.offset(interface_->Get_CenterX(), interface_->Get_CenterY()));
    listShiftPending_ = false;
  }
  if (!listPlaced_) {
    adoptDropDownList(window, canvas_);
    listPlaced_ = true;
    listShiftPending_ = true;
  }
}

void MCComboBox::Paint() {
  guarded([&] { placeList(); });
  paintFace();
}

void MCComboBox::paintFace() {
  if (!canvas_) return;
  MCBitmap* b = picture(state_);
  // The order of painting matters: the picture covers everything, the text goes over it, and the
  // grey of an empty list goes over the button last.
  if (b) guarded([&] { b->Paint(canvas_, this, 0, 0, false, state_ == ElementState::Invisible); });
  // The face is drawn without its text: the field shows the chosen entry.
  if (state_ != ElementState::Invisible) guarded([&] { PaintTextField(); });
  if (GetElementNumber() == 0 && state_ != ElementState::Invisible) guarded([&] { dimDropButton(); });
}

// An empty combo box shows its drop button greyed: it has nothing to offer.
void MCComboBox::dimDropButton() {
  plat::Surface* surface = canvas_->drawingSurface();
  if (!surface || startButton_.width <= 0 || startButton_.height <= 0) return;
  // One byte of coverage for each pixel, so a button of 20 by 18 takes 360. At 150 out of 255 the
  // picture still shows through the grey. The size test above must come first, since a negative
  // side would turn into a huge count.
  const std::vector<uint8_t> coverage(static_cast<std::size_t>(startButton_.width * startButton_.height), 150);
  plat::Painter p(*surface);
  const plat::Rect r =
      plat::Rect::fromSize(BLeft + startButton_.left, BTop + startButton_.top, startButton_.width, startButton_.height);
  p.drawCoverage({r.left, r.top}, r.width(), r.height(), coverage.data(), r.width(), plat::rgb(128, 128, 128));
  canvas_->invalidate(r);
}

// ---- presses outside the open list

void MCComboBox::watchPresses() {
  // One filter at a time: opening the list again while the old filter still waits for a double
  // click keeps that one.
  if (pressFilter_ || !plat::gui::running()) return;
  pressFilter_ = plat::gui::ws().addFilter(0, [this](plat::gui::Message& m, plat::gui::FilterPhase phase) {
    using plat::gui::MessageType;
    // Presses and releases are looked at before their window gets them, which is what allows
    // press() to swallow them by answering true.
    if (phase != plat::gui::FilterPhase::Before || (m.type != MessageType::MouseDown && m.type != MessageType::MouseUp))
      return false;
    const bool swallowed = guardedOr(false, [&] { return press(m); });
    guarded([&] { dropPressFilterWhenDone(); });
    return swallowed;
  });
}

void MCComboBox::rememberClosingClick(const plat::Rect& listRect) {
  // Only a choice made with the mouse comes here; a choice by key has no second press to wait for.
  closingClick_ = {true, static_cast<uint32_t>(plat::clock::now()), listRect,
                   plat::gui::running() ? plat::gui::ws().cursorPos() : plat::Point{}};
}

bool MCComboBox::press(const plat::gui::Message& m) {
  using plat::gui::MessageType;
  // The release belongs to the second press swallowed below; passed on alone, it would reach a
  // window that never saw the press.
  if (m.type == MessageType::MouseUp && swallowRelease_) {
    swallowRelease_ = false;
    return true;
  }
  if (m.type != MessageType::MouseDown) return false;
  const plat::Point at{m.screenX, m.screenY};
  // The second press of a double click on the entry that closed the list
  // would land on whatever lies under it. Any other press there is a click
  // of its own on what the closed list uncovered.
  const bool second = closingClick_.armed && m.buttons == plat::gui::button::Left &&
                      plat::clock::elapsed(closingClick_.time, plat::clock::now()) <= kDoubleClickMs &&
                      closingClick_.listRect.contains(at) && std::abs(at.x - closingClick_.at.x) <= kDoubleClickSlop &&
                      std::abs(at.y - closingClick_.at.y) <= kDoubleClickSlop;
  // Cleared after the test and by any press, so only the very next one can count as the second.
  // After a click at (200, 300), a left press 300 ms later at (203, 298) is swallowed if the list
  // covered that point, while one at (206, 300) is 6 pixels off and passes.
  closingClick_.armed = false;
  if (second) {
    swallowRelease_ = true;
    return true;
  }
  auto& ws = plat::gui::ws();
  // With the list hidden there is nothing to close, and presses inside the list are its own
  // business.
  if (!host_->hwnd() || !ws.isShown(host_->hwnd()) || ws.isDescendant(host_->hwnd(), m.hwnd)) return false;
  // The face toggles the list itself; the list scroller scrolls it. Both lie in the scene.
  const auto inScene = [&](int32_t left, int32_t top, int32_t width, int32_t height) {
    if (!canvas_) return false;
    // The press is in screen coordinates and the elements are in those of the scene, so the corner
    // is converted before the two are compared.
    const plat::Point corner = ws.clientToScreen(plat::gui::Hwnd(canvas_->hWnd()), {left, top});
    return plat::Rect::fromSize(corner.x, corner.y, width, height).contains(at);
  };
  // Closing the list here as well would set the state to Passive, and the press that follows on
  // the face would then open it again.
  if (inScene(BLeft, BTop, BWidth, BHeight)) return false;
  if (listScroller_) {
    int32_t left = 0, top = 0, width = 0, height = 0;
    listScroller_->GetPopUpPosition(left, top, width, height);
    if (inScene(left, top, width, height)) return false;
  }
  // A press anywhere else closes the list as it was; the press goes on.
  closeList({skin::Variant("NOEVENT")});
  return false;
}

// Repaints one part of the face from the current state's picture and then carries out the state:
// Passive closes the list and Active opens it. The rollover states are only painted.
void MCComboBox::paintPart(const Box& part) {
  guarded([&] { placeList(); });
  MCBitmap* b = picture(state_);
  if (b && canvas_ && state_ != ElementState::Invisible)
    guarded([&] {
      b->PartialPaint(canvas_, BLeft + part.left, BTop + part.top, part.width, part.height, 0, 0, part.left, part.top,
                      false);
    });
  if (state_ == ElementState::Invisible && b && canvas_) guarded([&] { b->Paint(canvas_, this, 0, 0, false, true); });
  if (state_ == ElementState::Passive) {
    const int32_t sceneIndex = interface_ ? interface_->GetSceneIndex(scene) : 0;
    // Closing goes through the same entry as the list's own words, so it picks the entry, sends
    // the event and checks the filter in one place.
    UniversalObjectBefehl("Zuklappen", {elementIndex_, 0, 0, 0, 0, scene, sceneIndex, BName});
  } else if (state_ == ElementState::Active) {
    guarded([&] { openList(); });
  }
}

void MCComboBox::openList() {
  if (!host_->hwnd() || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  const plat::gui::Hwnd window = host_->hwnd();
  // The open list lies over the whole skin, on the background window, where
  // its scene shows the combo's list rectangle: re-parenting alone would keep
  // the scene's numbers and put it off its combo on any scene not at the
  // screen's corner.
  if (interface_) {
    const auto background = plat::gui::Hwnd(interface_->GetsceneHwnd(""));
    // Placement is relative to the parent window, so the size and the screen position are taken
    // before setParent. The screen point is turned into the new parent's coordinates only
    // afterwards; without this the list would jump when its parent changes.
    const plat::Rect r = ws.placement(window);
    const plat::Point screen =
        canvas_ ? ws.clientToScreen(plat::gui::Hwnd(canvas_->hWnd()), {BLeft + listBox_.left, BTop + listBox_.top})
                : ws.clientToScreen(ws.parent(window), {r.left, r.top});
    ws.setParent(window, background);
    const plat::Point at = ws.screenToClient(ws.parent(window), screen);
    ws.moveWindow(window, plat::Rect::fromSize(at.x, at.y, r.width(), r.height()));
  }
  ws.bringToTop(window);
  ws.show(window, true);
  // Comes after the list is shown, because a hidden list counts as done and the filter would be
  // dropped at the next check.
  watchPresses();
  List_SetListFocus();
  if (!listScrollerName_.empty()) ShowScroller();
  // closingSteps takes the index out again, so the shared collection names the lists that are
  // open.
  if (openComboLists_) openComboLists_->add(elementIndex_);
}

// Sets the state and paints without paintPart, so the list neither opens nor closes and no choice
// is reported.
void MCComboBox::PaintSilent(int32_t elementState) {
  BStatus(elementState);
  Paint();
}

void MCComboBox::SetElementVisible(bool visiblestate) {
  // Only elements whose sub-type contains "Invisible", in any case of letters, can be shown and
  // hidden this way; for others the call does nothing.
  if (t::findNoCase(BSubTyp, "Invisible") == std::string::npos) return;
  applyVisible(visiblestate);
}

void MCComboBox::SetElementState(int32_t elementState, bool Paintforceflag, bool) {
  applyState(elementState, Paintforceflag, false);
}

void MCComboBox::SetElementStateLoud(int32_t elementState, bool Paintforceflag) {
  applyState(elementState, Paintforceflag, true);
}

// The rollover fade: only a caller of the element contract starts it, since
// the engine fades only elements whose sub-type says "rollover".
void MCComboBox::StartFade() { combofade::start(fade()); }

bool MCComboBox::DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) {
  return combofade::control(fade(), HitTest(actualMouseX, actualMouseY));
}

// Bundles what the shared fade code needs, with two callbacks, so that a state change made by the
// fade takes the same path as one from outside.
combofade::Element MCComboBox::fade() {
  return {state_,
          Phases,
          BFadestarttime,
          actualPhase_,
          [this](int32_t state) { SetElementState(state, true); },
          [this] { Paint(); }};
}

void MCComboBox::LoadGraphics(MCSourceMaster* sourcemaster) {
  for (MCBitmap* b : {active_.get(), passive_.get(), activeRollover_.get(), passiveRollover_.get(), invisible_.get()})
    if (b) b->LoadGraphics(sourcemaster, false);
}

void MCComboBox::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);  // 1, 2
  openComboLists_ = static_cast<skin::ElementIndexList*>(args.listcollection);
  // Without a record neither the pictures nor the list are made.
  if (!record) return;
  const MCTransferbutton& tb = *record;
  auto make = [&](const std::string& name) { return skin::cf::CreateElementBitmap(args, name); };
  active_ = make(tb.Active);  // 3
  invisible_ = make(tb.Invisible);
  activeRollover_ = make(tb.ActiveRollover);
  passive_ = make(tb.Passive);
  passiveRollover_ = make(tb.PassiveRollover);
  guarded([&] { BStatus(startState(tb)); });  // 4
  MCListBoxForm& h = *host_;                  // 6
  auto coordinate = [this](const std::string& value, int32_t& into) {
    // Text that is not a number leaves the field as it was. The number is made whole before the
    // interface scales it, and halves go to the even side in the usual rounding mode, so 12.5
    // becomes 12.
    if (const auto n = t::parseNumber(value)) {
      const auto whole = static_cast<int32_t>(std::nearbyint(*n));
      into = interface_ ? interface_->CalcKoord(whole) : whole;
    }
  };
  struct Geometry {
    const char* key;
    int32_t Box::*field;
    Box MCComboBox::*box;
  };
  // Ties each key of the record to a box and to a field within it, so a further geometry key needs
  // a new row and no new branch.
  static const Geometry kGeometry[] = {{"TextFieldLeft", &Box::left, &MCComboBox::textField_},
                                       {"TextFieldTop", &Box::top, &MCComboBox::textField_},
                                       {"TextFieldWidth", &Box::width, &MCComboBox::textField_},
                                       {"TextFieldHeight", &Box::height, &MCComboBox::textField_},
                                       {"StartButtonLeft", &Box::left, &MCComboBox::startButton_},
                                       {"StartButtonTop", &Box::top, &MCComboBox::startButton_},
                                       {"StartButtonWidth", &Box::width, &MCComboBox::startButton_},
                                       {"StartButtonHeight", &Box::height, &MCComboBox::startButton_},
                                       {"ListLeft", &Box::left, &MCComboBox::listBox_},
                                       {"ListTop", &Box::top, &MCComboBox::listBox_},
                                       {"ListWidth", &Box::width, &MCComboBox::listBox_},
                                       {"ListHeight", &Box::height, &MCComboBox::listBox_}};
  copyRecordTables(tb, elementIndex_, false, [&](const std::string& key, const std::string& value) {  // 5, 7
    // Geometry keys come first, then the words the list host takes for its text, then the combo's
    // own. A key used by one of them is not offered to the next.
    for (const Geometry& g : kGeometry)
      if (t::equalsNoCase(key, g.key)) return coordinate(value, (this->*g.box).*g.field);
    if (h.takeTextSpecial(key, value)) return;
    if (t::equalsNoCase(key, "ListScroller")) {
      listScrollerName_ = value;
    } else if (t::equalsNoCase(key, "INTEGRALITEM") && t::equalsNoCase(value, "TRUE")) {
      integralItem_ = true;
    }
  });
  // This and the steps below rely on the table pass above, which has filled the list box, the
  // list's text settings and integralItem_.
  h.fillTextDefaults(interface_ ? interface_->NotSchrift : std::string());  // 8
  h.FullHeight = !integralItem_;
  // The list gets what is left of its box after the element's own size is taken off: a ListWidth
  // of 300 with a BWidth of 180 makes it 120 wide.
  h.CreateElement(this, tool_, interface_, elementIndex_, listBox_.left, listBox_.top,  // 9
                  listBox_.width - BWidth, listBox_.height - BHeight);
  h.comboBoxListe = true;  // 10
  // The list host reports every click to the combo box, which decides what it means.
  h.SendEventsToParent = true;
  // Only whole rows show, and a list longer than it shows has a scroll bar
  // until a list scroller is linked: entries beyond the tenth were out of reach.
  if (list()) {
    list()->setShownArea(h.shownArea());
    list()->setScrollBar(kScrollBarWidth);
  }
}

void MCComboBox::UnloadAll() {
  // The filter goes first, since its function uses the list host, the canvas and the scroller that
  // are released below. Those pointers are borrowed and only cleared, while host_ is owned and
  // stays, merely unloaded.
  dropPressFilter();
  unloadPictures({&invisible_, &passive_, &active_, &activeRollover_, &passiveRollover_});
  interface_ = nullptr;
  tool_ = nullptr;
  persistence_ = nullptr;
  listScroller_ = nullptr;
  if (host_) host_->UnloadAll();
  openComboLists_ = nullptr;
  canvas_ = nullptr;
  tables_.clear();
}
