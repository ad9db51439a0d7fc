#pragma once
// A canvas over a window of the window system: the window's retained surface
// is the drawing context; invalidating and shaping go to the window.
#include <cstdint>

#include "platform/gui/Types.h"
#include "skin/elements/ElementContract.h"

namespace skin {

// The values of an "OLEDragDrop" for a file or text dropped on a window: the
// dropped data, the effect (copy), the left button, the shift mask and the
// drop position.
VariantList dropEventValues(const plat::gui::Message& m);

}  // namespace skin

class WindowCanvas : public ElementCanvas {
 public:
  WindowCanvas() = default;
  explicit WindowCanvas(plat::gui::Hwnd window) : window_(window) {}

  int32_t hWnd() const override { return int32_t(window_); }
  plat::Surface* hDC() override;
  plat::Surface* hDCToCover(const plat::Rect& area) override;
  void invalidate(const plat::Rect& r) override;
  void UpdateWindow() override;
  void SetWindowRgn(const std::vector<plat::Rect>* rects) override;

 protected:
  plat::gui::Hwnd window_ = 0;
};

// Makes an element's host window a child of the canvas's window, with the
// style a hosted control has there (child, clipping its siblings and
// children), keeping whether it shows.
void adoptHostWindow(plat::gui::Hwnd window, ElementCanvas* canvas);
// The same for a list that drops open over the scene (a combo box's): while
// it shows it lies over the elements below it on purpose, as a menu does.
void adoptDropDownList(plat::gui::Hwnd window, ElementCanvas* canvas);

class MCInterface;

// The own window (shape box) of a shaped element, at its first paint: moved
// over the element's rectangle without activation, made a child of the
// element's scene window with the child style alone, counted as part of the
// scene (the canvas's ChildHwnds) and shown.
void placeShapeBox(ElementCanvas* box, const ElementControl& element, MCInterface* facade, ElementCanvas* canvas);
// True when the shape box is the window under the mouse position the
// engine read in its last tick.
bool shapeBoxUnderCursor(ElementCanvas* box, MCInterface* facade);
void hideShapeBox(ElementCanvas* box);
