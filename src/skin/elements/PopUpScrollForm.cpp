/*
 * Gives a scroller its own window and passes that window's input on as scene input. Create stores
 * the scroller and the interface and installs handle as the window's message handler; handle adds
 * the stored origin to window-relative mouse positions. SetPopUpPosition changes origin and window
 * together so that the two agree. UnloadAll only hides the window and clears both pointers, after
 * which handle declines every message; the window itself lasts until the destructor.
 */
#include "skin/elements/PopUpScrollForm.h"

#include <memory>

#include "platform/gui/Gui.h"
#include "platform/gui/Covering.h"
#include "skin/elements/MCInterface.h"

// The window's handler captures this, so the window must not outlive the object.
PopUpScrollForm::~PopUpScrollForm() {
  if (window_ && plat::gui::running()) plat::gui::ws().destroyWindow(window_);
}

void PopUpScrollForm::Create(ElementControl* scroller, MCInterface* interfaceobject, int32_t elementindex) {
  scroller_ = scroller;
  interface_ = interfaceobject;
  elementIndex_ = elementindex;
  if (!scroller_) return;
  sceneName_ = scroller_->scene;
  sceneIndex_ = interface_ ? interface_->GetSceneIndex(sceneName_) : 0;
  originLeft_ = scroller_->BLeft;
  originTop_ = scroller_->BTop;
  // Without a running GUI the scene and origin are still recorded but no window is made; the other
  // methods test window_ before using it.
  if (!plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  window_ =
      ws.createWindow(0, plat::Rect::fromSize(scroller_->BLeft, scroller_->BTop, scroller_->BWidth, scroller_->BHeight),
                      0, {}, plat::gui::exstyle::ToolWindow | plat::gui::exstyle::NoActivate);
  ws.setHandler(window_, [this](plat::gui::Message& m) { return handle(m); });
  // It opens over the scene's content and goes when the hand lets go.
  plat::gui::coverOnPurpose(ws, window_);
}

bool PopUpScrollForm::handle(plat::gui::Message& m) {
  using plat::gui::MessageType;
  if (!interface_) return false;
  switch (m.type) {
    case MessageType::MouseDown:
      // Presses of other buttons are consumed here without reaching the interface, whereas a
      // release is passed on whatever its button.
      if (m.buttons != plat::gui::button::Left) return true;
      // With an origin of 100, 40 a press at 5, 7 in the window is reported at 105, 47.
      interface_->ElementMouse_Down(m.buttons, m.shift, m.x + originLeft_, m.y + originTop_, sceneName_, sceneIndex_,
                                    elementIndex_);
      return true;
    case MessageType::MouseUp:
      interface_->ElementMouse_Up(m.buttons, m.shift, m.x + originLeft_, m.y + originTop_, sceneName_, sceneIndex_,
                                  elementIndex_);
      return true;
    case MessageType::KeyDown:
      interface_->KeyDown(m.key, m.shift);
      return true;
    case MessageType::KeyUp:
      interface_->KeyUp(m.key, m.shift);
      return true;
    case MessageType::DropFiles:
    case MessageType::DropText:
      if (scroller_) scroller_->UniversalObjectBefehl("OLEDragDrop", skin::dropEventValues(m));
      return true;
    default:
      return false;
  }
}

void PopUpScrollForm::SetPopUpPosition(int32_t left, int32_t top) {
  originLeft_ = left;
  originTop_ = top;
  // The window goes to the new place (it stayed where the scroller had been,
  // so window and mouse mapping disagreed until the next showing).
  if (window_ && scroller_ && plat::gui::running())
    plat::gui::ws().setWindowPos(window_, plat::gui::HwndTop, left, top, scroller_->BWidth, scroller_->BHeight, 0);
}

// Without a scroller, width and height keep whatever the caller put in them.
void PopUpScrollForm::GetPopUpPosition(int32_t& left, int32_t& top, int32_t& width, int32_t& height) {
  left = originLeft_;
  top = originTop_;
  if (!scroller_) return;
  width = scroller_->BWidth;
  height = scroller_->BHeight;
}

void PopUpScrollForm::UnloadAll() {
  if (window_ && plat::gui::running()) plat::gui::ws().show(window_, false);
  interface_ = nullptr;
  scroller_ = nullptr;
}
