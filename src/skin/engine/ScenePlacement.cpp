// Where scenes lie (skin pixels, screen pixels, twips), their windows, the
// modal block, raising and re-centring scenes, and the rubber-band frame.
#include "foundation/Guarded.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/engine/MCAppMaster2.h"

namespace {

int32_t wholePixels(double v) { return plat::text::toInt32(v); }

}  // namespace

// Valid scenes run from 1 to sceneCount() inclusive. Index 0, which several methods here use for
// the background window, gives null, so they must handle it before calling this.
SceneWindow* MCAppMaster2::sceneInRange(int32_t sceneIndex) const {
  if (sceneIndex < 1 || sceneIndex > sceneCount()) return nullptr;
  return sceneWindow(sceneIndex);
}

// ---- screen pixels, twips, records

namespace {

// A scene window's measure, or the value for a scene outside the table.
int32_t measure(SceneWindow* w, int32_t (SceneWindow::*member)(), int32_t outside) {
  // Calls the given member on the window, so one helper serves all the getters below. They pass -1
  // for the screen edges and 0 for the plain measures.
  return w ? (w->*member)() : outside;
}

}  // namespace

int32_t MCAppMaster2::Scene_GetSceneLeft_Screen_Px(int32_t s) {
  return measure(sceneInRange(s), &SceneWindow::GetMyLeft, -1);
}
int32_t MCAppMaster2::Scene_GetSceneTop_Screen_Px(int32_t s) {
  return measure(sceneInRange(s), &SceneWindow::GetMyTop, -1);
}
int32_t MCAppMaster2::Scene_GetSceneRight_Screen_Px(int32_t s) {
  return measure(sceneInRange(s), &SceneWindow::GetMyRight, -1);
}
int32_t MCAppMaster2::Scene_GetSceneBottom_Screen_Px(int32_t s) {
  return measure(sceneInRange(s), &SceneWindow::GetMyBottom, -1);
}
// These four ask the live window, whereas GetSceneLeft and GetSceneTop read the stored record. The
// two can differ once a window has been moved.
int32_t MCAppMaster2::Scene_GetSceneLeft(int32_t s) { return measure(sceneInRange(s), &SceneWindow::Left, 0); }
int32_t MCAppMaster2::Scene_GetSceneTop(int32_t s) { return measure(sceneInRange(s), &SceneWindow::Top, 0); }
int32_t MCAppMaster2::Scene_GetSceneWidth(int32_t s) { return measure(sceneInRange(s), &SceneWindow::Width, 0); }
int32_t MCAppMaster2::Scene_GetSceneHeight(int32_t s) { return measure(sceneInRange(s), &SceneWindow::Height, 0); }

// Index 0 answers the background window's live position; any other valid index answers the
// position in the scene's record.
int32_t MCAppMaster2::GetSceneLeft(int32_t sceneIndex) {
  if (sceneIndex == 0) return Hintergrund ? Hintergrund->GetMyLeft() : 0;
  if (sceneIndex < 1 || sceneIndex > sceneCount()) return 0;
  return SceneRecords[static_cast<std::size_t>(sceneIndex)]->windowLeft;
}

int32_t MCAppMaster2::GetSceneTop(int32_t sceneIndex) {
  if (sceneIndex == 0) return Hintergrund ? Hintergrund->GetMyTop() : 0;
  if (sceneIndex < 1 || sceneIndex > sceneCount()) return 0;
  return SceneRecords[static_cast<std::size_t>(sceneIndex)]->windowTop;
}

// Turns the centring offset from twips into pixels: 3000 at 15 twips per pixel gives 200. A factor
// of 0 answers 0 instead of dividing by it.
int32_t MCAppMaster2::GetCenterX() {
  return Display.TwipsPerPixelX ? wholePixels(static_cast<double>(Display.CenterX) / Display.TwipsPerPixelX) : 0;
}

int32_t MCAppMaster2::GetCenterY() {
  return Display.TwipsPerPixelY ? wholePixels(static_cast<double>(Display.CenterY) / Display.TwipsPerPixelY) : 0;
}

// An empty or unknown name answers 0. Callers must test for it, since GetSceneLeft, GetSceneTop
// and GetSceneWindowHwnd take 0 as the background window.
int32_t MCAppMaster2::GetSceneIndex(const std::string& scenename) {
  if (scenename.empty()) return 0;
  const int32_t* s = SceneIndexByName.find(scenename);
  return s ? *s : 0;
}

std::string MCAppMaster2::GetSceneName(int32_t sceneIndex) {
  if (sceneIndex < 1 || sceneIndex > sceneCount()) return {};
  return SceneRecords[static_cast<std::size_t>(sceneIndex)]->name;
}

// A handle of 0 means there is no such window.
int32_t MCAppMaster2::GetSceneWindowHwnd(int32_t sceneIndex) {
  if (sceneIndex == 0) return Hintergrund ? static_cast<int32_t>(Hintergrund->hWnd()) : 0;
  SceneWindow* w = sceneInRange(sceneIndex);
  return w ? w->hWnd() : 0;
}

plat::Surface* MCAppMaster2::GetsceneWindowHdc(int32_t sceneIndex) {
  SceneWindow* w = sceneInRange(sceneIndex);
  return w ? w->hDC() : nullptr;
}

SceneWindow* MCAppMaster2::GetSceneWindow(int32_t sceneIndex) { return sceneInRange(sceneIndex); }

int32_t MCAppMaster2::CalcKoordinate(int32_t koordinateValue, int32_t XResolution) {
  return Skin ? Skin->CalcCoordinate(koordinateValue, XResolution) : 0;
}

// ---- modality
//
// Making a scene modal blocks every other scene window; the scene made modal
// takes input even when an earlier modal scene had blocked it, and lifting
// the block puts back the blocks found when that scene was made modal. So a
// dialog opened over a dialog can be answered, and answering it leaves the
// first dialog modal. A level whose scene is no longer shown is lifted with
// the one above it: no block stays while nothing modal is shown.

int32_t MCAppMaster2::Scene_SetSceneModal(int32_t sceneIndex) {
  // Making the topmost modal scene modal again adds no level, so one reset still lifts it. The
  // blocks are set afresh all the same.
  const bool repeated = !Display.ModalLevels.empty() && Display.ModalLevels.back().scene == sceneIndex;
  if (!repeated) {
    skin::engine::SceneDisplayState::ModalLevel level{sceneIndex, {}};
    // Starts at 0 so that a position in blocksBefore equals the scene index. A scene without a
    // window is noted as not blocked.
    for (int32_t s = 0; s <= sceneCount(); ++s) {
      SceneWindow* w = sceneWindow(s);
      level.blocksBefore.push_back(w && w->ichDarfNichtSenden);
    }
    Display.ModalLevels.push_back(std::move(level));
  }
  // The blocks change only after the old ones are stored. With scene 3 modal and scene 5 opened
  // over it, the new level notes 3 as free and 5 as blocked; this loop then blocks 3 and frees 5.
  for (int32_t s = 1; s <= sceneCount(); ++s)
    guarded([&] {
      if (SceneWindow* w = sceneWindow(s)) w->ichDarfNichtSenden = s != sceneIndex;
    });
  // Must follow the push above, because it takes the modal scene from the last level.
  holdInputToModalScene();
  return 0;
}

// The blocks above stop what a scene window passes on; the windows inside
// the scenes beneath (the engine's views, lists, fields, an element's own
// window) take the mouse themselves, so the window system keeps it, and
// every drop, to the modal scene.
void MCAppMaster2::holdInputToModalScene() {
  // With no level left, or no window for the top scene, the handle becomes 0 and any earlier hold
  // is given up.
  SceneWindow* modal = Display.ModalLevels.empty() ? nullptr : sceneWindow(Display.ModalLevels.back().scene);
  const auto window = modal != nullptr ? static_cast<plat::gui::Hwnd>(modal->hWnd()) : plat::gui::Hwnd(0);
  // Nothing is recorded while the window system is not running, so a later call still sees the
  // difference and sets the hold.
  if (window == Display.ModalWindowHeld || !plat::gui::running()) return;
  plat::gui::WindowSystem& ws = plat::gui::ws();
  // The old hold goes before the new one is taken, so ModalWindowHeld names one window at most.
  if (Display.ModalWindowHeld != 0) ws.letGoModal(Display.ModalWindowHeld);
  Display.ModalWindowHeld = window;
  if (window != 0) ws.holdModal(window);
}

int32_t MCAppMaster2::Scene_ResetSceneModal() {
  // Puts back the blocks a level had noted. A scene index beyond the noted ones counts as not
  // blocked.
  auto restore = [&](const skin::engine::SceneDisplayState::ModalLevel& level) {
    for (int32_t s = 1; s <= sceneCount(); ++s)
      if (SceneWindow* w = sceneWindow(s))
        w->ichDarfNichtSenden =
            static_cast<std::size_t>(s) < level.blocksBefore.size() && level.blocksBefore[static_cast<std::size_t>(s)];
  };
  // A reset without any modal level frees every scene, which also clears blocks that no level
  // accounts for.
  if (Display.ModalLevels.empty()) {
    for (int32_t s = 1; s <= sceneCount(); ++s)
      if (SceneWindow* w = sceneWindow(s)) w->ichDarfNichtSenden = false;
    holdInputToModalScene();
    return 0;
  }
  // Restoring comes before the pop, since the level is passed by reference and ends with it. After
  // scene 5 over scene 3, this frees 3 and blocks 5 again.
  restore(Display.ModalLevels.back());
  Display.ModalLevels.pop_back();
  // Works from the top down and stops at the first level whose scene is shown, so a hidden scene
  // beneath a shown one keeps its level for now. Each restore overwrites the one before, and the
  // blocks noted by the lowest lifted level remain.
  while (!Display.ModalLevels.empty() && !Display.ShownScenes.contains(Display.ModalLevels.back().scene)) {
    restore(Display.ModalLevels.back());
    Display.ModalLevels.pop_back();
  }
  holdInputToModalScene();
  return 0;
}

// ---- placement

int32_t MCAppMaster2::Scene_ResetScenePos(int32_t sceneIndex) {
  if (sceneIndex < 1 || sceneIndex > sceneCount()) return 0;
  MCTransferScene& r = *SceneRecords[static_cast<std::size_t>(sceneIndex)];
  const plat::Size screen = plat::gui::ws().screenSize();
  // A screen 1920 wide, a scene 800 wide and an offset of 200 give 560 - 200 = 360. When ShowScene
  // places a parent scene on black it adds the offset back, which leads to 560 again. The new
  // place is kept in the record, so later showings use it too.
  r.windowLeft = wholePixels((screen.width - r.windowWidth) / 2.0 - GetCenterX());
  r.windowTop = wholePixels((screen.height - r.windowHeight) / 2.0 - GetCenterY());
  // The record is already changed here, so the new place holds even if the scene has no window
  // yet.
  guarded([&] {
    if (SceneWindow* w = sceneWindow(sceneIndex))
      plat::gui::ws().setWindowPos(static_cast<plat::gui::Hwnd>(w->hWnd()), plat::gui::HwndTop, r.windowLeft,
                                   r.windowTop, r.windowWidth, r.windowHeight, plat::gui::swp::NoActivate);
  });
  return 0;
}

// Acts only on a scene that is shown and freely moveable; any other index is passed over with the
// same answer of 0.
int32_t MCAppMaster2::Scene_SetFreeSceneOnTop(int32_t sceneIndex) {
  SceneWindow* w = sceneWindow(sceneIndex);
  if (!w || !Display.ShownScenes.contains(sceneIndex) || !w->freeMoveable) return 0;
  // The zeros for place and size are ignored because of the two flags; only the stacking order
  // changes.
  plat::gui::ws().setWindowPos(static_cast<plat::gui::Hwnd>(w->hWnd()), plat::gui::HwndTop, 0, 0, 0, 0,
                               plat::gui::swp::NoMove | plat::gui::swp::NoSize);
  // Taken out and added anew so that the batch follows the new stacking order. A scene not in the
  // batch is not put into it.
  if (sceneBatch.contains(sceneIndex)) {
    sceneBatch.remove(sceneIndex);
    sceneBatch.add(sceneIndex);
  }
  return 0;
}

// Answers 1 when the state was stored and -1 for a missing scene or one that is not free. Only the
// flag is set here; no window is moved.
int32_t MCAppMaster2::SetAlwaysOnTopState(int32_t sceneIndex, bool alwaysOnTop) {
  SceneWindow* w = sceneInRange(sceneIndex);
  if (!w || !w->Free) return -1;
  w->alwaysOnTop = alwaysOnTop;
  return 1;
}

// Answers 0 when the scene has no window, because the answer is only replaced by a finished
// CreateShapeBox call.
int32_t MCAppMaster2::Intern_CreateShapeBox(int32_t sceneIndex, ElementControl* parentobject) {
  SceneWindow* w = sceneInRange(sceneIndex);
  int32_t answer = 0;
  if (w) guarded([&] { answer = w->CreateShapeBox(parentobject); });
  return answer;
}

// ---- rubber-band frame

int32_t MCAppMaster2::Scene_StartFrame(int32_t sceneIndex, int32_t framstartX, int32_t framestartY, int32_t LockLeft,
                                       int32_t LockRight, int32_t LockTop, int32_t LockBottom) {
  if (SceneWindow* w = sceneInRange(sceneIndex))
    guarded([&] { w->StartFrame(framstartX, framestartY, LockLeft, LockRight, LockTop, LockBottom); });
  return 0;
}

// Like Scene_StartFrame, with a constant width and height handed on as well.
int32_t MCAppMaster2::Scene_StartFrame2(int32_t sceneIndex, int32_t framstartX, int32_t framestartY, int32_t LockLeft,
                                        int32_t LockRight, int32_t LockTop, int32_t LockBottom, int32_t constWidth,
                                        int32_t constHeight) {
  if (SceneWindow* w = sceneInRange(sceneIndex))
    guarded([&] {
      w->StartFrame(framstartX, framestartY, LockLeft, LockRight, LockTop, LockBottom, constWidth, constHeight);
    });
  return 0;
}

// The four edges come back through the references. For an index without a window they are left
// untouched while the answer is still 0, so the caller should set them beforehand.
int32_t MCAppMaster2::Scene_StopFrame(int32_t sceneIndex, int32_t& frameLeft, int32_t& frameTop, int32_t& frameRight,
                                      int32_t& frameBottom) {
  if (SceneWindow* w = sceneInRange(sceneIndex))
    guarded([&] { w->HideFrame(frameLeft, frameTop, frameRight, frameBottom); });
  return 0;
}

int32_t MCAppMaster2::Scene_ShowSceneOnTop(int32_t, bool) { return 0; }
