// Scene windows dragged by a window mover, and the resize frame that scales
// the whole surface.
#include <algorithm>

#include "foundation/Guarded.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/engine/MCAppMaster2.h"
#include "skin/engine/TickRules.h"

using skin::engine::twipsToPixels;

// Moves scene windows with the mouse and rescales the surface through a frame of four thin strips.
// While a scene index is in WindowDragList, WindowDragMove repositions its window, or the
// background, from the mouse position and the stored grab offset; WindowDragRelease waits for the
// left button to be up, then empties the list. A resize runs StartWindowResize, DrawResizeFrame
// and FinishResize in that order: the first creates the strips and saves the starting geometry in
// Drag, the second stretches the strips to the cursor, and the last turns their size into permille
// scales for scene windows and button elements.
void MCAppMaster2::WindowDragRelease() {
  if (WindowDragList.empty() || buttonDown(plat::gui::button::Left)) return;
  while (!WindowDragList.empty()) {
    const int32_t s = WindowDragList.items().front();
    SceneWindow* w = sceneWindow(s);
    guarded([&] {
      if (w && !w->Free) ReshowScene(Display.ActiveScene);
    });
    guarded([&] { UpdateSceneRects(-1); });
    guarded([&] {
      if (w) w->SetFocus();
    });
    WindowDragList.remove(s);
    Busy = false;
  }
}

// An index without a window skips just that entry. Window sizes are kept in twips but placed in
// pixels, hence the conversion before any case is chosen.
void MCAppMaster2::WindowDragMove() {
  auto& ws = plat::gui::ws();
  for (int32_t s : WindowDragList.items()) {
    guarded([&] {
      SceneWindow* w = sceneWindow(s);
      if (!w) return;
      const int32_t width = twipsToPixels(w->Width(), Display.TwipsPerPixelX);
      const int32_t height = twipsToPixels(w->Height(), Display.TwipsPerPixelY);
      if (w->Free) {
        // Subtracting the grab offset keeps the grabbed point under the pointer: with the mouse at
        // x 500 and GrabX 40, the left edge goes to 460.
        w->Place(Mouse.Pos.x - Drag.GrabX, Mouse.Pos.y - Drag.GrabY, width, height, false);
        UpdateSceneRects(s);
      } else if (w->freeMoveable) {
        const plat::Rect parent = ws.windowRect(static_cast<plat::gui::Hwnd>(w->parent_Hwnd));
        const plat::Point at = skin::engine::freeMoveablePlacement(
            Mouse.Pos, {Drag.GrabX, Drag.GrabY}, Display.CenterX, Display.CenterY, Display.TwipsPerPixelX,
            Display.TwipsPerPixelY, {width, height}, {parent.width(), parent.height()});
        w->Place(at.x, at.y, width, height, false);
        UpdateSceneRects(s);
      } else if (Hintergrund) {
        // A window that is neither Free nor freeMoveable moves the background instead, so the
        // rectangles are updated with -1 and not for this scene alone.
        Hintergrund->Place(Mouse.Pos.x - Drag.GrabX, Mouse.Pos.y - Drag.GrabY, Hintergrund->GetMyWidth(),
                           Hintergrund->GetMyHeight(), true);
        UpdateSceneRects(-1);
      }
    });
  }
}

void MCAppMaster2::DrawResizeFrame() {
  const plat::Point cursor = plat::gui::ws().cursorPos();
  // Until the cursor leaves the point saved by StartWindowResize, the strips keep the background's
  // own outline.
  if (cursor.x == Drag.ResizeStartCursorX && cursor.y == Drag.ResizeStartCursorY) return;
  // A frame dragged back onto its corner keeps a usable size instead of
  // collapsing to a pixel, which would scale every scene to nothing.
  const plat::Size least = skin::engine::minimumResizeFrame({Drag.ResizeStartWidth, Drag.ResizeStartHeight});
  // The top left corner stays fixed and the cursor sets the opposite one. With a start left of 100
  // and a least width of 200, a cursor at 250 is raised to 300.
  const int32_t cx = std::max(cursor.x, Drag.ResizeStartLeft + least.width);
  const int32_t cy = std::max(cursor.y, Drag.ResizeStartTop + least.height);
  const auto frame = skin::engine::resizeFrameFor(Drag.ResizeStartLeft, Drag.ResizeStartTop, cx, cy);
  auto place = [](const std::unique_ptr<FrameWindow>& f, const plat::Rect& r) {
    if (f) guarded([&] { f->Place(r.left, r.top, r.width(), r.height()); });
  };
  place(ResizeFrameLeft, frame.left);
  place(ResizeFrameTop, frame.top);
  place(ResizeFrameRight, frame.right);
  place(ResizeFrameBottom, frame.bottom);
}

void MCAppMaster2::FinishResize() {
  if (!ResizeFrameTop || !ResizeFrameLeft || !Hintergrund) return;
  // The top strip spans the frame's width and the left strip its height, so these two are enough
  // to measure the new size.
  const int32_t widthPermille = skin::engine::resizePermille(ResizeFrameTop->Width(), Hintergrund->widthSafe());
  const int32_t heightPermille = skin::engine::resizePermille(ResizeFrameLeft->Height(), Hintergrund->heightSafe());
  ResizeSceneWindows(widthPermille, heightPermille);
  for (int32_t i = 1; i <= elementCount(); ++i) {
    guarded([&] {
      ElementControl* el = element(i);
      if (el && plat::text::findNoCase(el->BSubTyp, "Button") != std::string::npos)
        el->OrganizeResize(widthPermille, heightPermille);
    });
  }
  // The scene last shown is painted ahead of the others, and the loop below skips it so that it
  // isn't painted twice.
  guarded([&] { PaintScene(Display.LastShownScene); });
  for (int32_t s = 1; s < static_cast<int32_t>(SceneWindows.size()); ++s)
    if (s != Display.LastShownScene) guarded([&] { PaintScene(s); });
}

void MCAppMaster2::ResizeSceneWindows(int32_t widthPermille, int32_t heightPermille) {
  for (int32_t s = 1; s < static_cast<int32_t>(SceneWindows.size()) && s <= sceneCount(); ++s) {
    guarded([&] {
      SceneWindow* w = sceneWindow(s);
      // Sizes are scaled from the scene's record, not from the window's present size, and the
      // record itself is left unchanged. Index 0 is skipped, and SceneRecords must reach as far as
      // sceneCount.
      const MCTransferScene* record = SceneRecords[static_cast<std::size_t>(s)].get();
      if (!w || !record) return;
      w->Place(0, 0, skin::engine::scaledByPermille(record->windowWidth, widthPermille),
               skin::engine::scaledByPermille(record->windowHeight, heightPermille), false);
      w->UpdateRect();
    });
  }
}

void MCAppMaster2::StartWindowResize(int32_t elementindex, int32_t sceneIndex, bool showFramesFirst) {
  if (!Hintergrund) return;
  ResizeFrameLeft = makeFrameWindow();
  ResizeFrameTop = makeFrameWindow();
  ResizeFrameRight = makeFrameWindow();
  ResizeFrameBottom = makeFrameWindow();
  // The geometry has to be read before the background is moved away and shrunk below, because the
  // strips and the saved start values both come from it.
  const int32_t l = Hintergrund->GetMyLeft(), t = Hintergrund->GetMyTop();
  const int32_t w = Hintergrund->GetMyWidth(), h = Hintergrund->GetMyHeight();
  ResizeFrameLeft->Place(l, t, 1, h);
  ResizeFrameTop->Place(l, t, w, 1);
  // The strips are one pixel thick and lie inside the outline, hence the minus one: left 100 and
  // width 800 put the right strip at 899.
  ResizeFrameRight->Place(l + w - 1, t, 1, h);
  ResizeFrameBottom->Place(l, t + h - 1, w, 1);
  ResizeList.add(elementindex);
  Drag.ResizeStartLeft = l;
  Drag.ResizeStartTop = t;
  Drag.ResizeStartWidth = w;
  Drag.ResizeStartHeight = h;
  const plat::Point cursor = plat::gui::ws().cursorPos();
  Drag.ResizeStartCursorX = cursor.x;
  Drag.ResizeStartCursorY = cursor.y;
  Drag.ResizeScene = sceneIndex;
  auto showFrames = [&] {
    for (auto* f : {&ResizeFrameLeft, &ResizeFrameTop, &ResizeFrameRight, &ResizeFrameBottom}) (*f)->Visible(true);
  };
  if (showFramesFirst) showFrames();
  // The strips stand in for the surface during the drag; showFramesFirst decides whether they
  // appear before or after the background goes.
  Hintergrund->Place(3000, 3000, 1, 1, false);
  if (!showFramesFirst) showFrames();
  Hintergrund->Refresh();
}
