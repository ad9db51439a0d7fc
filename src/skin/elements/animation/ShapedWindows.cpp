/*
 * Gives skin elements small windows of their own and passes the input those windows receive back
 * to the skin. Shapy stands for a whole element and reports presses, releases and keys to the
 * interface in scene coordinates; FreeShape is a slider knob and reports presses and drags to its
 * pad form as offsets from the knob's centre. Both have the same life: Create stores the targets
 * and makes a hidden window, handle() sorts the messages, UnloadAll hides the window and clears
 * the targets, and the destructor releases it.
 */
#include "skin/elements/animation/ShapedWindows.h"

#include "foundation/Guarded.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/elements/ElementContract.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/SliderPadForm.h"
#include "skin/elements/WindowCanvas.h"

namespace {

int32_t nearest(double v) { return plat::text::toInt32(v); }

// A borderless window outside the task bar, hidden, at the rectangle; its
// messages go to `handler`.
plat::gui::Hwnd makeWindow(int32_t left, int32_t top, int32_t width, int32_t height,
                           plat::gui::WindowSystem::Handler handler) {
  // A result of 0 stands for no window; release() and hide() accept it, so callers need no check.
  if (!plat::gui::running()) return 0;
  auto& ws = plat::gui::ws();
  const auto w = ws.createWindow(0, plat::Rect::fromSize(left, top, 1, 1));
  ws.setHandler(w, std::move(handler));
  ws.setWindowPos(w, plat::gui::HwndTop, left, top, width, height, plat::gui::swp::NoActivate);
  return w;
}

void release(plat::gui::Hwnd& w) {
  if (w && plat::gui::running()) plat::gui::ws().releaseWindow(w);
  // Clearing the caller's handle makes a second release do nothing, so Create and the destructor
  // can both call it.
  w = 0;
}

void hide(plat::gui::Hwnd w) {
  if (w && plat::gui::running()) plat::gui::ws().show(w, false);
}

// The drop as the element's "OLEDragDrop" takes it: data, effect, button,
// shift, x, y, and (for a shaped button) four missing values after them.
skin::VariantList dropValues(const skin::VariantList& drop, bool padded) {
  skin::VariantList values = drop;
  // Works on a copy and appends four default-constructed entries, so a drop of six values comes
  // out with ten.
  if (padded) values.resize(values.size() + 4);
  return values;
}

}  // namespace

// ---------------------------------------------------------------- Shapy

Shapy::Shapy() = default;
Shapy::~Shapy() { release(window_); }

void Shapy::Create(ElementControl* button, MCInterface* interfaceobject, int32_t elementindex) {
  interface_ = interfaceobject;
  button_ = button;
  elementIndex_ = elementindex;
  // Without a button the call ends here, with interface and index stored but no window made.
  if (!button_) return;
  sceneName_ = button_->scene;
  sceneIndex_ = interface_ ? interface_->GetSceneIndex(sceneName_) : 0;
  // The rectangle is a snapshot. mouseDown and mouseUp add left_ and top_ to each point, so an
  // element moved later needs another Create to keep its clicks in the right place.
  left_ = button_->BLeft;
  top_ = button_->BTop;
  width_ = button_->BWidth;
  height_ = button_->BHeight;
  // Create may be called again: the earlier window is released before its handle is overwritten.
  release(window_);
  window_ = makeWindow(left_, top_, width_, height_, [this](plat::gui::Message& m) { return handle(m); });
}

void Shapy::UnloadAll() {
  hide(window_);
  // With both pointers null, messages that still reach the hidden window are taken and dropped,
  // since each relay below checks its target.
  interface_ = nullptr;
  button_ = nullptr;
}

void Shapy::mouseDown(int32_t Button, int32_t Shift, float x, float y) {
  if (interface_)
    guarded([&] {
      // Window coordinates become scene coordinates: with left_ at 200, a press at x = 12 is
      // reported as 212.
      interface_->ElementMouse_Down(Button, Shift, nearest(x) + left_, nearest(y) + top_, sceneName_, sceneIndex_,
                                    elementIndex_);
    });
}

void Shapy::mouseUp(int32_t Button, int32_t Shift, float x, float y) {
  if (interface_)
    guarded([&] {
      interface_->ElementMouse_Up(Button, Shift, nearest(x) + left_, nearest(y) + top_, sceneName_, sceneIndex_,
                                  elementIndex_);
    });
}

void Shapy::keyDown(int32_t KeyCode, int32_t Shift) {
  // Keys pressed while this window has the focus arrive here and not at the scene, so they are
  // handed on.
  if (interface_) guarded([&] { interface_->KeyDown(KeyCode, Shift); });
}

void Shapy::keyUp(int32_t KeyCode, int32_t Shift) {
  if (interface_) guarded([&] { interface_->KeyUp(KeyCode, Shift); });
}

void Shapy::oleDrop(const skin::VariantList& drop) {
  if (button_) guarded([&] { button_->UniversalObjectBefehl("OLEDragDrop", dropValues(drop, true)); });
}

bool Shapy::handle(plat::gui::Message& m) {
  using plat::gui::MessageType;
  switch (m.type) {
    case MessageType::MouseDown:
      mouseDown(m.buttons, m.shift, float(m.x), float(m.y));
      return true;
    case MessageType::MouseUp:
      mouseUp(m.buttons, m.shift, float(m.x), float(m.y));
      return true;
    case MessageType::KeyDown:
      keyDown(m.key, m.shift);
      return true;
    case MessageType::KeyUp:
      keyUp(m.key, m.shift);
      return true;
    case MessageType::DropFiles:
    case MessageType::DropText:
      oleDrop(skin::dropEventValues(m));
      return true;
    // Mouse moves fall in here too and are reported as not handled, unlike in FreeShape.
    default:
      return false;
  }
}

// ---------------------------------------------------------------- FreeShape

FreeShape::FreeShape() = default;
FreeShape::~FreeShape() { release(window_); }

void FreeShape::Create(ElementControl* creator, MCInterface* interfaceobject, int32_t elementindex, int32_t left,
                       int32_t top, int32_t width, int32_t height) {
  creator_ = creator;
  interface_ = interfaceobject;
  elementIndex_ = elementindex;
  // A missing creator only empties the scene name. The window is still made, because the rectangle
  // comes from the arguments and not from an element.
  sceneName_ = creator_ ? creator_->scene : std::string();
  sceneIndex_ = interface_ ? interface_->GetSceneIndex(sceneName_) : 0;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  release(window_);
  window_ = makeWindow(left, top, width, height, [this](plat::gui::Message& m) { return handle(m); });
}

void FreeShape::UnloadAll() {
  hide(window_);
  interface_ = nullptr;
  creator_ = nullptr;
  // Also ends slider control, as mouseDown and mouseMove do nothing without the form.
  parentForm_ = nullptr;
}

// The offsets are the pointer's distance from the knob window's centre.
void FreeShape::mouseDown(int32_t, int32_t, float x, float y) {
  if (NoTouch || !parentForm_) return;
  guarded([&] {
    // In a knob window of 30 by 30, a press at 20, 10 gives the offsets 5 and -5. myindex tells
    // the form which knob is meant. The button is not looked at, so any of them moves the slider.
    parentForm_->SetSliderTo(nearest(nearest(x) - width_ / 2.0), nearest(nearest(y) - height_ / 2.0), myindex);
  });
}

void FreeShape::mouseMove(int32_t Button, int32_t, float x, float y) {
  // A drag counts only while the button value equals Left exactly; plain pointer movement over the
  // knob leaves the slider alone.
  if (Button != plat::gui::button::Left || NoTouch || !parentForm_) return;
  guarded([&] {
    parentForm_->SetSliderToMove(nearest(nearest(x) - width_ / 2.0), nearest(nearest(y) - height_ / 2.0), myindex);
  });
}

void FreeShape::keyDown(int32_t KeyCode, int32_t Shift) {
  if (interface_) guarded([&] { interface_->KeyDown(KeyCode, Shift); });
}

void FreeShape::keyUp(int32_t KeyCode, int32_t Shift) {
  if (interface_) guarded([&] { interface_->KeyUp(KeyCode, Shift); });
}

void FreeShape::oleDrop(const skin::VariantList& drop) {
  // Passed without the four extra values that Shapy adds.
  if (creator_) guarded([&] { creator_->UniversalObjectBefehl("OLEDragDrop", dropValues(drop, false)); });
}

bool FreeShape::handle(plat::gui::Message& m) {
  using plat::gui::MessageType;
  switch (m.type) {
    case MessageType::MouseDown:
      mouseDown(m.buttons, m.shift, float(m.x), float(m.y));
      return true;
    case MessageType::MouseMove:
      mouseMove(m.buttons, m.shift, float(m.x), float(m.y));
      return true;
    case MessageType::KeyDown:
      keyDown(m.key, m.shift);
      return true;
    case MessageType::KeyUp:
      keyUp(m.key, m.shift);
      return true;
    case MessageType::DropFiles:
    case MessageType::DropText:
      oleDrop(skin::dropEventValues(m));
      return true;
    // Mouse releases end up here: no drag state is kept, since mouseMove reads the button from
    // each message.
    default:
      return false;
  }
}
