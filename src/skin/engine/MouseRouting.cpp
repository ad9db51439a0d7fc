// Mouse routing: a press finds the topmost element that takes it (last,
// second, first layer) and files it in the list the tick drives while the
// button is held; a release ends every drag, hold, press, window move and
// resize; a move keeps track of the hovered element, its rollover and its
// quicktip.
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/engine/ElementSubtypes.h"
#include "skin/engine/LabelTips.h"
#include "skin/engine/MCAppMaster2.h"
#include "skin/engine/TickRules.h"

using skin::engine::PressRow;

namespace {

// The test ignores case and matches anywhere in the text, so a subtype that holds both "animated"
// and "rollover" answers to either word.
bool has(const std::string& text, std::string_view word) {
  return plat::text::findNoCase(text, word) != std::string::npos;
}

// A text field of the scene that has the focus gives it to the background.
void takeFocusFromFields(SceneWindow* scene, plat::gui::Hwnd background) {
  // Without a scene, a background window or a running window system the focus stays where it is.
  if (!scene || background == 0 || !plat::gui::running()) return;
  plat::gui::WindowSystem& ws = plat::gui::ws();
  const auto window = static_cast<plat::gui::Hwnd>(scene->hWnd());
  const plat::gui::Hwnd focus = ws.focus();
  // Focus moves only from a window below the scene's own. If the scene window itself or a window
  // outside it has the focus, nothing changes.
  if (focus != 0 && focus != window && ws.isDescendant(window, focus)) ws.setFocus(background);
}

}  // namespace

// Builds one list per scene for the hover search in MausMove. The candidate test is made here, so
// a move walks only elements that passed it.
void MCAppMaster2::BuildHitTestLists() {
  HitTestLists.clear();
  HitTestLists.resize(SceneRecords.size());
  // Scenes count from 1 and slot 0 stays an empty list. SceneRecords must have more than
  // sceneCount() slots, since the last scene number is used directly as an index.
  for (int32_t s = 1; s <= sceneCount(); ++s) {
    const MCTransferScene* record = SceneRecords[static_cast<std::size_t>(s)].get();
    if (!record) continue;
    auto& list = HitTestLists[static_cast<std::size_t>(s)];
    // A name without an index, or an index without an element, is passed over without leaving a
    // gap in the list.
    auto consider = [&](const std::string& name) {
      const int32_t* index = ElementIndexByName.find(name);
      ElementControl* el = index ? element(*index) : nullptr;
      if (el && skin::engine::isHoverCandidate(el->BSubTyp, el->ActiveElement)) list.add(name, *index);
    };
    // The order of the three loops is the stacking order: MausMove takes the first match, so the
    // topmost layer has to be entered first.
    for (int32_t i = 1; i <= record->GetLastElementNumber(); ++i) consider(record->GetLastElement(i));
    for (int32_t i = 1; i <= record->GetSecondElementNumber(); ++i) consider(record->GetSecondElement(i));
    for (int32_t i = 1; i <= record->GetFirstElementNumber(); ++i) consider(record->GetFirstElement(i));
  }
}

bool MCAppMaster2::mausDown(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string&,
                            int32_t sceneIndex) {
  Quicktip.LastInputTime = plat::clock::now();  // 1
  QuicktipTick();
  QuicktipBlockOn();  // 2
  guarded([&] {       // 3
    if (Hintergrund) Hintergrund->HookOff();
  });
  // Each press drops the old wheel target, even on a locked surface. ActOnPress sets a new one if
  // the element hit takes the wheel.
  InterfaceObject.MouseWheelElement = 0;
  InterfaceObject.SendMouseWheelEvent = false;
  InterfaceObject.MouseWheelValue = 0;
  // The return comes before Busy is set and before a list is filled, so a press on a locked
  // surface starts no drag or hold.
  if (SurfaceLocked) return false;  // 4
  Mouse.LastX = x;                  // 5
  Mouse.LastY = y;
  // While Busy is set, both move handlers stop before their hover search. It is set ahead of the
  // scene check, so even a press with an unusable scene index holds hovering back until MausUp.
  Busy = true;
  if (sceneIndex < 1 || sceneIndex >= static_cast<int32_t>(SceneWindows.size())) return false;
  int32_t hit = 0;  // 6
  for (auto* layers : {&SceneLastElements, &SceneSecondElements, &SceneFirstElements}) {
    for (int32_t e : (*layers)[static_cast<std::size_t>(sceneIndex)].items()) {
      ElementControl* el = element(e);
      if (!el || !el->MAUSDOWNEVENT) continue;
      // Starts as false, so a check that does not finish counts as a miss and the search goes on
      // below.
      bool taken = false;
      guarded([&] { taken = el->MausDownCheck(x, y, Button, Shift); });
      if (taken) {
        hit = e;
        break;
      }
    }
    // The inner break leaves one layer only; this one keeps a lower layer from replacing the hit.
    // 0 stands for no hit.
    if (hit) break;
  }
  // A press beside every element ends the typing in a text field of the
  // scene: the field loses the focus and its value is taken, as when
  // another field is clicked.
  if (!hit || element(hit)->NoTouch().value_or(false))
    guarded([&] {
      // This also runs when the element hit has NoTouch set; an unset NoTouch counts as false.
      if (Hintergrund) takeFocusFromFields(sceneWindow(sceneIndex), Hintergrund->hWnd());
    });
  if (!hit) return false;
  guarded([&] { ActOnPress(hit, sceneIndex, x, y, false); });  // 7
  return false;
}

// Files a press by the row that pressRowFor gives for the subtype and the resizer flag. With
// ownWindow true the press came through ElementMausDown, and the wheel target is left alone.
void MCAppMaster2::ActOnPress(int32_t hit, int32_t sceneIndex, int32_t x, int32_t y, bool ownWindow) {
  ElementControl* el = element(hit);
  if (!el) return;
  const std::string subtype = el->BSubTyp;
  if (!ownWindow && skin::engine::takesWheel(subtype, el->MousewheelEvents().value_or(false))) {
    InterfaceObject.MouseWheelElement = hit;
    // Counterpart of the HookOff in mausDown: the hook comes back only for an element that takes
    // the wheel.
    if (Hintergrund) Hintergrund->HookOn();
  }
  switch (skin::engine::pressRowFor(subtype, el->Resizer().value_or(false))) {
    case PressRow::ScrollDrag:
      // A plain clear would not do here: the earlier scroller still has to put its popup down and
      // get its MausUpCheck.
      EndScrollDrags(false, 0, 0);
      ScrollDragList.add(hit);
      break;
    case PressRow::MatrixDrag:
      MatrixDragList.clear();
      MatrixDragList.add(hit);
      break;
    case PressRow::WindowDrag:
      WindowDragList.clear();
      // The grab point is the press point as handed in, and the list receives the scene index, not
      // the element as in the other rows.
      Drag.GrabX = x;
      Drag.GrabY = y;
      WindowDragList.add(sceneIndex);
      break;
    case PressRow::Hold:
      HoldList.clear();
      HoldList.add(hit);
      break;
    case PressRow::Press:
      PressList.clear();
      PressList.add(hit);
      break;
    case PressRow::AnimatedFade:
      // Only an element already in the rollover state joins the fade list, with its fade time
      // counted from this press.
      if (el->BStatus().value_or(0) == ElementState::PassiveRollover) {
        FadeList.add(hit);
        el->BFadestarttime = static_cast<int32_t>(plat::clock::now());
      }
      break;
    case PressRow::Strip:
      // A strip pressed in the scene is organised in every case; one with its own window only if
      // NoTouch is not set.
      if (!ownWindow || !el->NoTouch().value_or(false))
        if (auto* strip = el) strip->OrganiseAnimation();
      break;
    case PressRow::Resize:
      StartWindowResize(hit, sceneIndex, ownWindow);
      break;
    case PressRow::Nothing:
      break;
  }
}

// Ends every scroller drag: at a press the previous drag, at a release the
// current one (a turntable first gets the release point).
void MCAppMaster2::EndScrollDrags(bool atRelease, int32_t x, int32_t y) {
  for (int32_t i : ScrollDragList.items()) {
    guarded([&] {
      ElementControl* el = element(i);
      if (!el) return;
      if (atRelease && plat::text::equalsNoCase(el->BSubTyp, "turntable")) el->MausUpCheck(x, y);
      const bool popup = el->PopUpScroller().value_or(false);
      // At a press the popup goes down in any case. At a release it stays if letVisible is true;
      // an unset letVisible counts as false.
      if (popup && (!atRelease || !el->letVisible().value_or(false))) PopupScroller_Popdown(i);
      el->MausUpCheck(0, 0);
    });
    // Stands outside the guarded block, whose return leaves only the lambda, so the entry goes
    // even when its element no longer exists.
    ScrollDragList.remove(i);
  }
}

// The element is already known here, so there is no search through the layers. Subtypes that
// takesOwnWindowPress refuses end here, though Busy is already set.
int32_t MCAppMaster2::ElementMausDown(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string&,
                                      int32_t sceneIndex, int32_t elementindex) {
  Quicktip.LastInputTime = plat::clock::now();
  QuicktipTick();
  QuicktipBlockOn();
  if (SurfaceLocked) return 0;
  Mouse.LastX = x;
  Mouse.LastY = y;
  Busy = true;
  ElementControl* el = element(elementindex);
  if (!el || !skin::engine::takesOwnWindowPress(el->BSubTyp)) return 0;
  if (!has(el->BSubTyp, "scrollerpopup") && !has(el->BSubTyp, "popupscroller"))
    guarded([&] { el->MausDownCheck(x, y, Button, Shift, true); });
  // Follows whatever MausDownCheck answered, and also for the popup scrollers, which skip that
  // check.
  guarded([&] { ActOnPress(elementindex, sceneIndex, x, y, true); });
  return 0;
}

// Does not look at SurfaceLocked, so a surface locked during a press still gets its drags ended
// and Busy cleared.
bool MCAppMaster2::MausUp(int32_t, int32_t, int32_t x, int32_t y, const std::string&, int32_t) {
  QuicktipBlockOff();  // 1
  Quicktip.LastInputTime = plat::clock::now();
  QuicktipTick();
  Mouse.LastX = x;  // 2
  Mouse.LastY = y;
  EndScrollDrags(true, x, y);                 // 3
  MatrixDragList.clear();                     // 4
  for (int32_t s : WindowDragList.items()) {  // 5
    guarded([&] {
      SceneWindow* w = sceneWindow(s);
      // A scene that is neither freeMoveable nor Free has the active scene shown again after its
      // move.
      if (w && !w->freeMoveable && !w->Free) ReshowScene(Display.ActiveScene);
      SceneDragEnded();
      UpdateSceneRects(-1);
    });
    WindowDragList.remove(s);
  }
  for (IndexList* list : {&HoldList, &PressList}) {  // 6
    for (int32_t i : list->items()) {
      guarded([&] { SetButtonStateSilent(i, "passive", true); });
      list->remove(i);
    }
  }
  // Works on a copy, because entries are removed during the walk, and goes from the newest push to
  // the oldest. A push whose time is not yet due stays in PushList.
  const std::vector<int32_t> pushed = PushList.items();  // 7
  for (auto it = pushed.rbegin(); it != pushed.rend(); ++it) {
    ElementControl* el = element(*it);
    const auto start = el ? el->PushStartTime() : std::nullopt;
    if (!start || !skin::engine::pushReleaseDue(plat::clock::now(), static_cast<uint32_t>(*start))) continue;
    guarded([&] { SetButtonStateSilent(*it, "passive", true); });
    PushList.remove(*it);
  }
  for (int32_t i : ResizeList.items()) {  // 8
    guarded([&] { FinishResize(); });
    guarded([&] {
      for (auto* f : {&ResizeFrameLeft, &ResizeFrameTop, &ResizeFrameRight, &ResizeFrameBottom})
        if (*f) (*f)->Visible(false);
      // The new window bounds are read from the frame pieces: left, top and height from the left
      // piece, width from the top piece.
      if (Hintergrund && ResizeFrameLeft && ResizeFrameTop) {
        Hintergrund->Place(ResizeFrameLeft->Left(), ResizeFrameLeft->Top(), ResizeFrameTop->Width(),
                           ResizeFrameLeft->Height(), false);
        Hintergrund->UpdateRect();
      }
    });
    // The resizer goes passive through the sending call, unlike the held, pressed and pushed
    // buttons above, which change silently.
    guarded([&] { SetButtonStateAndSend(i, "passive", true); });
    ResizeList.remove(i);
  }
  RestoreListFocus();  // 9
  // Cleared last, so hovering resumes only after the lists have been worked through.
  Busy = false;        // 10
  return false;
}

int32_t MCAppMaster2::ElementMausUp(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename,
                                    int32_t sceneIndex, int32_t) {
  // The whole release is handled first; the scene's event follows only if the scene asks for mouse
  // events.
  MausUp(Button, Shift, x, y, scenename, sceneIndex);
  SceneWindow* w = sceneWindow(sceneIndex);
  if (w && w->SendMausEvents)
    SendMausUp(static_cast<int16_t>(Button), static_cast<int16_t>(Shift), static_cast<float>(x), static_cast<float>(y),
               scenename, sceneIndex);
  return 0;
}

bool MCAppMaster2::MausMove(int32_t, int32_t, int32_t x, int32_t y, const std::string&, int32_t sceneIndex) {
  // A press stores its point as well, so a move reported at that same point does nothing.
  if (x == Mouse.LastX && y == Mouse.LastY) return false;  // 1
  Mouse.LastX = x;
  Mouse.LastY = y;
  HideQuicktipOnMove();           // 2
  if (Busy) return false;         // 3
  if (Mouse.HoverElement != 0) {  // 4
    ElementControl* el = element(Mouse.HoverElement);
    bool keeps = false;
    // Only an element of the "last" layer can keep the hover without a new search. For any other
    // layer a higher element might now lie under the mouse, so the list is walked again.
    if (el && plat::text::equalsNoCase(el->BOrder, "last")) guarded([&] { keeps = el->MausMoveCheck(x, y); });
    if (!keeps) Mouse.HoverElement = 0;
  }
  if (Mouse.HoverElement == 0) {  // 5
    if (sceneIndex < 1 || sceneIndex >= static_cast<int32_t>(HitTestLists.size())) return false;
    const auto& list = HitTestLists[static_cast<std::size_t>(sceneIndex)];
    int32_t found = 0;
    // Positions count from 1. The walk ends at the first element that reports the point, so those
    // beneath it are not asked.
    for (int32_t p = 1; p <= list.count() && !found; ++p) {
      ElementControl* el = element(*list.at(p));
      bool over = false;
      if (el) guarded([&] { over = el->MausMoveCheck(x, y); });
      if (over) found = *list.at(p);
    }
    if (!found) {
      if (!AnimationsOff) skin::engine::prepareLabelQuicktip(*this, sceneIndex, x, y);
      return false;
    }
    if (!AnimationsOff) {
      guarded([&] { StartRollover(found); });
      PrepareQuicktip(found, x, y);
    }
    // Stored even with AnimationsOff, which suppresses the rollover and the tip but not the
    // tracking.
    Mouse.HoverElement = found;
    return false;
  }
  if (!AnimationsOff) {  // 6
    guarded([&] { StartRollover(Mouse.HoverElement); });
    PrepareQuicktip(Mouse.HoverElement, x, y);
  }
  return false;
}

int32_t MCAppMaster2::ElementMausMove(int32_t, int32_t, int32_t x, int32_t y, const std::string&, int32_t,
                                      int32_t elementindex) {
  if (x == Mouse.LastX && y == Mouse.LastY) return 0;
  Mouse.LastX = x;
  Mouse.LastY = y;
  HideQuicktipOnMove();
  if (Busy) return 0;
  // The element left behind gets the new point before it is replaced; its answer is not used.
  if (Mouse.HoverElement != 0 && Mouse.HoverElement != elementindex)
    if (ElementControl* previous = element(Mouse.HoverElement)) guarded([&] { previous->MausMoveCheck(x, y); });
  Mouse.HoverElement = elementindex;
  if (!AnimationsOff) {
    guarded([&] { StartRollover(elementindex); });
    PrepareQuicktip(elementindex, x, y);
  }
  return 0;
}

// Called on every move over an element, so it must bear repetition: membership in AnimList or
// FadeList and the current state decide whether anything starts.
void MCAppMaster2::StartRollover(int32_t elementindex) {
  ElementControl* el = element(elementindex);
  if (!el || !has(el->BSubTyp, "rollover")) return;
  const int32_t state = el->BStatus().value_or(0);
  if (has(el->BSubTyp, "animated")) {
    if (AnimList.contains(elementindex) || state != ElementState::Passive) return;
    AnimList.add(elementindex);
    el->StartAnim();
    return;
  }
  // An element already fading is renewed only in the rollover state: "nofade" just gets a new
  // start time, others call StartFade again. One not in the list has to be Passive to enter.
  if (FadeList.contains(elementindex)) {
    if (state != ElementState::PassiveRollover) return;
    if (has(el->BSubTyp, "nofade"))
      el->BFadestarttime = static_cast<int32_t>(plat::clock::now());
    else
      el->StartFade();
    return;
  }
  if (state != ElementState::Passive) return;
  FadeList.add(elementindex);
  el->StartFade();
}

int32_t MCAppMaster2::GetHitScene(int32_t x_pos_screen, int32_t y_pos_screen) {
  plat::Point p{x_pos_screen, y_pos_screen};
  // One negative coordinate is enough to replace both: (-1, 200) becomes the cursor position.
  if (p.x < 0 || p.y < 0) p = plat::gui::ws().cursorPos();
  // Walked from the back, so where scenes overlap the one latest in the batch wins. 0 means no
  // scene was hit.
  const std::vector<int32_t> batch = sceneBatch.items();
  for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
    SceneWindow* w = sceneWindow(*it);
    if (w && w->CheckRect(p.x, p.y)) return *it;
  }
  return 0;
}

void MCAppMaster2::MoveOverScene(int32_t x_pos_screen, int32_t y_pos_screen) {
  const int32_t scene = GetHitScene(x_pos_screen, y_pos_screen);
  if (scene == 0) return;
  // MausMove expects scene coordinates: with a scene left edge at 300, screen x 340 becomes 40.
  MausMove(0, 0, x_pos_screen - Scene_GetSceneLeft_Screen_Px(scene), y_pos_screen - Scene_GetSceneTop_Screen_Px(scene),
           GetSceneName(scene), scene);
}

int32_t MCAppMaster2::GetHitButton(int32_t x_pos_screen, int32_t y_pos_screen) {
  auto& ws = plat::gui::ws();
  plat::Point p{x_pos_screen, y_pos_screen};
  if (p.x < 0 || p.y < 0) p = ws.cursorPos();
  SceneWindow* active = sceneWindow(Display.ActiveScene);
  if (!active) return 0;
  const plat::gui::Hwnd under = ws.childFromPoint(active->hWnd(), ws.screenToClient(active->hWnd(), p));
  if (under == 0) return 0;
  // Window handles are looked up as decimal text. A window that belongs to no scene gives 0, which
  // the range check turns away.
  const int32_t* scene = SceneIndexByHwnd.find(std::to_string(under));
  const int32_t s = scene ? *scene : 0;
  if (s < 1 || s >= static_cast<int32_t>(SceneWindows.size())) return 0;
  // The element checks need the point relative to the window found, not to the active scene's
  // window used for the lookup.
  const plat::Point q = ws.screenToClient(under, p);
  for (auto* layers : {&SceneLastElements, &SceneSecondElements, &SceneFirstElements}) {
    for (int32_t e : (*layers)[static_cast<std::size_t>(s)].items()) {
      ElementControl* el = element(e);
      if (!el || !has(el->BSubTyp, "button") || el->BStatus().value_or(0) == ElementState::Invisible) continue;
      bool over = false;
      guarded([&] { over = el->MausMoveCheck(q.x, q.y); });
      if (over) return e;
    }
  }
  return 0;
}
