#pragma once
// An object that a modal box or menu calls at a fixed period while it waits,
// so that regular work goes on while the main loop does not run.

namespace ui {

class ModalTimerCallback {
 public:
  virtual ~ModalTimerCallback() = default;
  virtual void TimerCallbackEvent() = 0;
};

}  // namespace ui
