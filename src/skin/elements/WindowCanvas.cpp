/*
 * Passes a canvas's drawing, invalidating and shaping on to a window, and places, shows and tests
 * the windows that elements bring along. Without a running window system these calls do nothing or
 * return null or false. The canvas only holds a handle: it neither creates nor destroys the
 * window.
 */
#include "skin/elements/WindowCanvas.h"

#include <memory>

#include "platform/gui/Covering.h"
#include "platform/gui/Gui.h"
#include "skin/elements/MCInterface.h"

namespace skin {

VariantList dropEventValues(const plat::gui::Message& m) {
  auto data = std::make_shared<DropData>();
  if (m.type == plat::gui::MessageType::DropFiles)
    data->files.push_back(m.text);
  else
    data->text = m.text;
  // Receivers read these by position, Value0 to Value5. None is left out, so givenValues passes on
  // all six.
  return {Variant(std::shared_ptr<VariantObject>(data)), 1, plat::gui::button::Left, m.shift, double(m.x), double(m.y)};
}

}  // namespace skin

// Looked up anew at each call; callers have to test for null.
plat::Surface* WindowCanvas::hDC() {
  return window_ && plat::gui::running() ? plat::gui::ws().surface(window_) : nullptr;
}

plat::Surface* WindowCanvas::hDCToCover(const plat::Rect& area) {
  return window_ && plat::gui::running() ? plat::gui::ws().surfaceToCover(window_, area) : nullptr;
}

void WindowCanvas::invalidate(const plat::Rect& r) {
  if (window_ && plat::gui::running()) plat::gui::ws().invalidate(window_, r);
}

void WindowCanvas::UpdateWindow() {
  if (window_ && plat::gui::running()) plat::gui::ws().updateWindow(window_);
}

void WindowCanvas::SetWindowRgn(const std::vector<plat::Rect>* rects) {
  if (!window_ || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  // Null takes the shape away, which is not the same as an empty list: that still sets a region,
  // built from no rectangles.
  if (!rects) {
    ws.setRegion(window_, std::nullopt);
    return;
  }
  const plat::Rect client = ws.clientRect(window_);
  ws.setRegion(window_, plat::gui::Region::fromRects(client.width(), client.height(), *rects));
  ws.invalidate(window_);
}

void adoptHostWindow(plat::gui::Hwnd window, ElementCanvas* canvas) {
  if (!plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  if (canvas) ws.setParent(window, plat::gui::Hwnd(canvas->hWnd()));
  // Read before the style is set, because the new style would otherwise drop the visible flag.
  // Without a canvas the parent stays, but the style still changes.
  const bool visible = ws.isVisible(window);
  ws.setStyle(window, plat::gui::style::Child | plat::gui::style::ClipSiblings | plat::gui::style::ClipChildren |
                          (visible ? plat::gui::style::Visible : 0));
}

void adoptDropDownList(plat::gui::Hwnd window, ElementCanvas* canvas) {
  adoptHostWindow(window, canvas);
  if (plat::gui::running() && window) plat::gui::coverOnPurpose(plat::gui::ws(), window);
}

void placeShapeBox(ElementCanvas* box, const ElementControl& element, MCInterface* facade, ElementCanvas* canvas) {
  if (!box || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  const auto w = plat::gui::Hwnd(box->hWnd());
  ws.setWindowPos(w, plat::gui::HwndTop, element.BLeft, element.BTop, element.BWidth, element.BHeight,
                  plat::gui::swp::NoActivate);
  if (facade) ws.setParent(w, plat::gui::Hwnd(facade->GetsceneHwnd(element.scene)));
  // The visible flag is left out here; the box is shown last, once its place and parent are set.
  ws.setStyle(w, plat::gui::style::Child | plat::gui::style::ClipSiblings | plat::gui::style::ClipChildren);
  if (canvas) canvas->AddChildHwnd(int32_t(w));
  ws.show(w, true);
}

bool shapeBoxUnderCursor(ElementCanvas* box, MCInterface* facade) {
  if (!box || !plat::gui::running()) return false;
  const int32_t x = facade ? facade->GetMainLoopMausX() : 0;
  const int32_t y = facade ? facade->GetMainLoopMausY() : 0;
  // Only the box itself counts: a window lying over it at that point gives false. Without a facade
  // the point tested is (0, 0).
  return plat::gui::ws().windowFromPoint({x, y}) == plat::gui::Hwnd(box->hWnd());
}

// Hides only: the box keeps its parent and its place.
void hideShapeBox(ElementCanvas* box) {
  if (box && plat::gui::running()) plat::gui::ws().show(plat::gui::Hwnd(box->hWnd()), false);
}
