// The UI tick: once per pass of the main loop, with no timer behind it. It
// applies wheel input, follows the cursor (hover, mouse lock, dragged
// windows), runs the quicktip step and drives every element that is in one
// of the active lists.
#include <limits>

#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/engine/MCAppMaster2.h"
#include "skin/engine/TickRules.h"

namespace {

// Walks a snapshot of the list from its last entry to its first, so that
// removing the current entry disturbs nothing not yet visited.
template <class Fn>
void walkBackwards(const IndexList& list, Fn&& fn) {
  const std::vector<int32_t> items = list.items();
  for (auto it = items.rbegin(); it != items.rend(); ++it) guarded([&] { fn(*it); });
}

template <class Fn>
void walkForwards(const IndexList& list, Fn&& fn) {
  const std::vector<int32_t> items = list.items();
  for (int32_t i : items) guarded([&] { fn(i); });
}

}  // namespace

int32_t MCAppMaster2::MainLoop() {
  if (!Switches.NoSleep) plat::clock::sleep(2);  // 1
  guarded([&] {                                  // 2
    if (InterfaceObject.findDialogName.empty()) return;
    auto& ws = plat::gui::ws();
    const plat::gui::Hwnd dialog = ws.findWindow(InterfaceObject.findDialogName);
    if (dialog == 0) return;
    InterfaceObject.findDialogName.clear();
    if (Hintergrund) ws.setParent(dialog, Hintergrund->hWnd());
    ws.setFocus(dialog);
  });
  if (SurfaceLocked && InterfaceObject.MouseWheelElement >= 1) InterfaceObject.MouseWheelValue = 0;  // 3
  if (!SurfaceLocked && InterfaceObject.SendMouseWheelEvent) guarded([&] { WheelStep(); });          // 4
  if (!SurfaceLocked) guarded([&] { CursorStep(); });                                                // 5
  Mouse.LastPos = Mouse.Pos;                                                                         // 6
  guarded([&] { QuicktipStep(); });                                                                  // 7
  if (!SurfaceLocked && !ScrollDragList.empty()) ScrollControlTick();                                // 8
  if (!AnimationsOff) {                                                                              // 9
    if (!FadeList.empty()) FadeControlTick(SurfaceLocked);
    if (!AnimList.empty()) AnimControlTick();
  }
  if (!PlayingList.empty()) PlayTick();  // 10
  if (!OpenComboLists.empty()) CloseSurplusLists();
  if (!HoldList.empty()) HoldButtonTick();
  if (!MatrixDragList.empty()) MatrixControlTick(Mouse.Pos.x, Mouse.Pos.y);
  if (!ResizeList.empty()) ResizeTick();
  if (!AnimationOnList.empty()) AnimationOnControlTick();
  if (!AnimationOffList.empty()) AnimationOffControlTick();
  if (!PushList.empty()) PushReleaseTick();
  if (!TurntableList.empty()) TurntableControlTick();
  return 0;
}

void MCAppMaster2::StartMainLoop() {
  StopLoop = false;
  while (!StopLoop) {
    MainLoop();
    if (!Switches.NoSleep) plat::clock::sleep(1);
  }
}

void MCAppMaster2::AddToPushColl(int32_t elementindex) { PushList.add(elementindex); }

void MCAppMaster2::WheelStep() {
  const int32_t e = InterfaceObject.MouseWheelElement;
  if (e > 0) {
    guarded([&] {
      ElementControl* el = element(e);
      if (!el) return;
      const int32_t v = GetScrollerValue(e);
      const double value = skin::engine::wheelValue(v, InterfaceObject.MouseWheelValue, el->JumpStep().value_or(0.0));
      SetScrollerValueSilent(e, value, true);
      InterfaceObject.BefehlDown(el->BFunctionName, el->BFunctionValue, el->BName, e,
                                 plat::text::numberToText(el->StartWert().value_or(0.0)));
    });
  }
  InterfaceObject.SendMouseWheelEvent = false;
  InterfaceObject.MouseWheelValue = 0;
}

void MCAppMaster2::CursorStep() {
  auto& ws = plat::gui::ws();
  Mouse.Pos = ws.cursorPos();
  if (MouseLock) CheckMouseLockRect(Mouse.Pos.x, Mouse.Pos.y);
  if (Mouse.Pos == Mouse.LastPos) return;

  int32_t found = 0;
  const plat::gui::Hwnd under = ws.windowFromPoint(Mouse.Pos);
  for (int32_t s : Display.ShownScenes.items()) {
    SceneWindow* w = sceneWindow(s);
    // A scene blocked behind a modal one lights nothing and shows no quicktip.
    if (!w || w->ichDarfNichtSenden || !w->CheckRect(Mouse.Pos.x, Mouse.Pos.y)) continue;
    found = s;
    if (static_cast<int32_t>(under) == w->hWnd()) break;
  }
  if (found != Mouse.HoverScene) Mouse.HoverElement = 0;
  if (SceneWindow* w = found ? sceneWindow(found) : nullptr) {
    Mouse.ScenePos = ws.screenToClient(w->hWnd(), Mouse.Pos);
    const std::string name = w->mvarSceneName;
    MausMove(0, 0, Mouse.ScenePos.x, Mouse.ScenePos.y, name, w->mvarSceneIndex);
  } else {
    HideQuicktips();
  }
  if (found != Mouse.HoverScene && Quicktip.Visible) HideQuicktips();
  Mouse.HoverScene = found;
  guarded([&] { WindowDragRelease(); });
  guarded([&] { WindowDragMove(); });
}

void MCAppMaster2::CheckMouseLockRect(int32_t x, int32_t y) {
  const skin::engine::MouseLockRect lock{MouseLockX, MouseLockY, MouseLockXRange, MouseLockYRange};
  if (!skin::engine::outsideMouseLock(lock, x, y)) return;
  MouseLock = false;
  SendBefehl("UB_MausPosLockOff", "", "", 0, "");
}

void MCAppMaster2::QuicktipStep() {
  if (AnimationsOff || QuicktipsOff || QuicktipBlock) {
    for (int32_t s : Display.ShownScenes.items()) {
      SceneWindow* w = sceneWindow(s);
      if (w && w->Free && w->QTVisible().value_or(false)) w->HideQuickTip();
    }
    if (Hintergrund && Hintergrund->QTVisible().value_or(false)) Hintergrund->HideQuickTip();
    return;
  }
  if (Quicktip.Text.empty()) return;
  // The text is of what lay under the pointer where it was taken. A press or
  // release at another place can come before the move there is seen (a quick
  // hand, a jump) and takes that place as the pointer's last one: the text
  // would show over another element. What the pointer rests on now is found
  // as after a move, and brings its own tip.
  if (plat::gui::ws().cursorPos() != Quicktip.At) {
    HideQuicktips();
    if (SurfaceLocked) return;
    constexpr int32_t kUnseen = std::numeric_limits<int32_t>::min();
    const int32_t lastX = Mouse.LastX, lastY = Mouse.LastY;
    Mouse.LastX = Mouse.LastY = kUnseen;
    Mouse.LastPos = {kUnseen, kUnseen};
    CursorStep();
    Mouse.LastPos = Mouse.Pos;
    if (Mouse.LastX == kUnseen) Mouse.LastX = lastX, Mouse.LastY = lastY;
    return;
  }
  QuicktipTick();
}

void MCAppMaster2::ScrollControlTick() {
  walkBackwards(ScrollDragList, [&](int32_t i) {
    ElementControl* el = element(i);
    if (!el) return;
    if (anyMouseButtonDown()) {
      const int32_t s = GetSceneIndex(el->scene);
      if (SceneWindow* w = sceneWindow(s))
        el->DoScrollControl(Mouse.Pos.x - w->GetMyLeft(), Mouse.Pos.y - w->GetMyTop());
      return;
    }
    if (el->PopUpScroller().value_or(false) && !el->letVisible().value_or(false)) PopupScroller_Popdown(i);
    el->MausUpCheck(0, 0);
    ScrollDragList.remove(i);
  });
}

void MCAppMaster2::FadeControlTick(bool atOrigin) {
  walkBackwards(FadeList, [&](int32_t i) {
    ElementControl* el = element(i);
    const bool fading = el && (atOrigin ? el->DoFadeControl(0, 0) : el->DoFadeControl(Mouse.LastX, Mouse.LastY));
    if (fading) return;
    if (el) el->AnimationActive(false);
    FadeList.remove(i);
  });
}

void MCAppMaster2::AnimControlTick() {
  walkBackwards(AnimList, [&](int32_t i) {
    ElementControl* el = element(i);
    if (el && el->DoAnimControl(Mouse.LastX, Mouse.LastY)) return;
    if (el && el->AnimationActive().value_or(false)) {
      // A rollover animation that has run hands over to a fade starting now.
      FadeList.add(i);
      el->BFadestarttime = static_cast<int32_t>(plat::clock::now());
    }
    if (el) el->AnimationActive(false);
    AnimList.remove(i);
  });
}

void MCAppMaster2::PlayTick() {
  walkForwards(PlayingList, [&](int32_t i) {
    if (ElementControl* el = element(i)) el->PlayMe();
  });
}

void MCAppMaster2::CloseSurplusLists() {
  // Each combo box takes itself out when it closes; one that does not is
  // taken out here, so the loop always ends.
  int32_t rounds = static_cast<int32_t>(OpenComboLists.size());
  while (OpenComboLists.size() >= 2 && rounds-- > 0) {
    const int32_t oldest = OpenComboLists.items().front();
    guarded([&] {
      if (ElementControl* el = element(oldest)) el->UniversalObjectBefehl("CloseList", {skin::Variant("NOEVENT")});
    });
    OpenComboLists.remove(oldest);
  }
}

void MCAppMaster2::HoldButtonTick() {
  walkForwards(HoldList, [&](int32_t i) {
    ElementControl* el = element(i);
    if (!el) return;
    const std::string name = el->BFunctionName, value = el->BFunctionValue, elementName = el->BName;
    SendBefehl(name, value, elementName, i, "");
  });
}

void MCAppMaster2::MatrixControlTick(int32_t x, int32_t y) {
  walkBackwards(MatrixDragList, [&](int32_t i) {
    if (!anyMouseButtonDown()) {
      MatrixDragList.remove(i);
      return;
    }
    ElementControl* el = element(i);
    auto* matrix = el;
    SceneWindow* w = el ? sceneWindow(InterfaceObject.GetSceneIndex(el->scene)) : nullptr;
    if (matrix && w) matrix->DoMatrixControl(x - w->GetMyLeft(), y - w->GetMyTop());
  });
}

void MCAppMaster2::ResizeTick() { DrawResizeFrame(); }

namespace {
// One step of a strip's switch-on or switch-off sequence for every strip in
// the list; a strip whose sequence has ended leaves it.
void runStripSequences(MCAppMaster2& m, IndexList& list, bool (ElementControl::*step)(),
                       void (ElementControl::*setActive)(bool)) {
  walkBackwards(list, [&](int32_t i) {
    auto* strip = m.element(i);
    if (strip && (strip->*step)()) return;
    if (strip) (strip->*setActive)(false);
    list.remove(i);
  });
}
}  // namespace

void MCAppMaster2::AnimationOnControlTick() {
  runStripSequences(*this, AnimationOnList, &ElementControl::DoAnimationOnControl, &ElementControl::animationOnActive);
}

void MCAppMaster2::AnimationOffControlTick() {
  runStripSequences(*this, AnimationOffList, &ElementControl::DoAnimationOffControl,
                    &ElementControl::animationOffActive);
}

void MCAppMaster2::PushReleaseTick() {
  walkBackwards(PushList, [&](int32_t i) {
    ElementControl* el = element(i);
    const std::optional<int32_t> pushed = el ? el->PushStartTime() : std::nullopt;
    if (!pushed) {
      PushList.remove(i);  // nothing to wait for
      return;
    }
    if (!skin::engine::pushReleaseDue(plat::clock::now(), static_cast<uint32_t>(*pushed))) return;
    if (buttonDown(plat::gui::button::Left)) return;
    SetButtonStateSilent(i, "passive", true);
    PushList.remove(i);
  });
}

void MCAppMaster2::TurntableControlTick() {
  walkBackwards(TurntableList, [&](int32_t i) {
    auto* table = element(i);
    if (table && table->DoPlayControl()) return;
    TurntableList.remove(i);
  });
}
