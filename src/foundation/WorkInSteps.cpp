#include "foundation/WorkInSteps.h"

#include <algorithm>
#include <utility>

#include "foundation/ProgressWindow.h"
#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"
#include "platform/gui/Gui.h"
#include "platform/gui/StepWatch.h"

namespace clk = plat::clock;
namespace gui = plat::gui;

WorkInSteps::WorkInSteps(VerlaufForm& window, std::string title, std::size_t steps, gui::Hwnd note)
    : window_(window),
      title_(std::move(title)),
      steps_(steps),
      note_(note),
      started_(clk::now()),
      lastPass_(started_) {}

WorkInSteps::~WorkInSteps() {
  if (shown_) window_.Beenden();
}

bool WorkInSteps::next(std::size_t done) {
  if (stopped_ || !gui::running()) return !stopped_;
  const uint32_t now = clk::now();
  // A step may use the window for itself (an MP3 decoded under its own bar)
  // and close it: it comes back for the rest of the work.
  const bool due =
      shown_ ? !window_.loaded() : clk::elapsed(started_, now) >= static_cast<int32_t>(kShowAfterMs) || screenHeld();
  if (due) show();
  if (shown_) window_.SetProzent(steps_ == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(steps_));
  passMessages(now);
  // Only Cancel closes the window while messages are passed; a close request
  // from the desktop ends the work too, but for a save that finishes first
  // (the request closed the window as well, not the person's Cancel).
  if (finishBeforeQuit_)
    stopped_ = shown_ && !window_.loaded() && !gui::ws().quitRequested();
  else
    stopped_ = (shown_ && !window_.loaded()) || gui::ws().quitRequested();
  return !stopped_;
}

bool WorkInSteps::nextPart(double done) {
  return next(static_cast<std::size_t>(std::clamp(done, 0.0, 1.0) * static_cast<double>(steps_)));
}

bool WorkInSteps::screenHeld() const {
  // The fake clock's work shows after the same half second of it on every machine.
  if (clk::isFake() || gui::passStartedAtMicros() == 0) return false;
  return clk::realMicros() - gui::passStartedAtMicros() >= uint64_t(kShowAfterHeldMs) * 1000;
}

void WorkInSteps::show() {
  window_.Starten(title_);
  if (!cancel_) window_.HideCancel();
  window_.PlaceAtFootOf(note_);
  gui::WindowSystem& ws = gui::ws();
  ws.setTopmost(window_.hWnd(), true);
  ws.show(window_.hWnd(), true);
  shown_ = true;
}

void WorkInSteps::passMessages(uint32_t now) {
  gui::WindowSystem& ws = gui::ws();
  if (clk::isFake()) {
    // The fake clock moves only while messages are passed: each step passes
    // them, so the window shows after the same half second of an input
    // script's waiting, and what the script does meanwhile waits its turn
    // until the window answers, as a person's input would.
    const bool held = ws.scriptInputHeld();
    ws.holdScriptInput(held || !shown_);
    onePass();
    ws.holdScriptInput(held);
    return;
  }
  // Before the window shows, input waits for the end of the work as it would
  // for any short job; once it shows, only the window takes input.
  if (!shown_ || clk::elapsed(lastPass_, now) < static_cast<int32_t>(kPassEveryMs)) return;
  onePass();
  lastPass_ = clk::now();
}

void WorkInSteps::onePass() {
  if (!shown_) {
    gui::ws().processPendingMessagesOnce();
    return;
  }
  // One pass of a modal loop over the window: input to any other window is
  // dropped, as while a modal dialog shows.
  bool passed = false;
  gui::ws().runModalLoop(window_.hWnd(), [&passed] { return std::exchange(passed, true); });
}
