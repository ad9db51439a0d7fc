#include "foundation/WorkInSteps.h"

#include <algorithm>
#include <utility>

#include "foundation/ProgressShown.h"
#include "foundation/ProgressWindow.h"
#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"
#include "platform/files/LargePages.h"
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
      realStarted_(clk::realMicros()),
      lastPass_(started_) {}

WorkInSteps::~WorkInSteps() {
  // What long work let go is not kept for the next: the heap would hold it
  // resident for the rest of the run. Short work leaves little, and giving
  // back takes milliseconds (over a hundred after a long sample was read):
  // done while the progress window still shows.
  if (shown_ || shownOnRealClock_ || clk::realMicros() - realStarted_ >= uint64_t(kShowAfterMs) * 1000)
    plat::files::giveBackFreedMemory();
  if (shown_) {
    window_.Beenden();
    progressGoes();
  }
  if (shownOnRealClock_ && !shown_) markProgressHidden();
}

void WorkInSteps::withoutCancel() {
  cancel_ = false;
  if (shown_ && window_.loaded()) window_.HideCancel();
}

bool WorkInSteps::next(std::size_t done) {
  return nextFraction(steps_ == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(steps_));
}

bool WorkInSteps::nextPart(double done) { return nextFraction(std::clamp(done, 0.0, 1.0)); }

bool WorkInSteps::nextFraction(double done) {
  if (stopped_ || !gui::running()) return !stopped_;
  const uint32_t now = clk::now();
  // A step may use the window for itself (an MP3 decoded under its own bar)
  // and close it: it comes back for the rest of the work.
  const bool due = shown_ ? !window_.loaded()
                          : clk::elapsed(started_, now) >= static_cast<int32_t>(kShowAfterMs) || screenHeld() ||
                                (!clk::isFake() && seenToTakeLong(done));
  if (due) show();
  markWhereTheRealClockShows(done);
  if (shown_) {
    window_.SetProzent(done);
    tellTimeLeftAt(now, done);
  }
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

// Said once a second, from the first second on: the part done in the time
// it took tells the time the rest will take.
void WorkInSteps::tellTimeLeftAt(uint32_t now, double done) {
  if (timeLeft_.empty() || done <= 0.0 || (told_ && clk::elapsed(lastTold_, now) < 1000)) return;
  const int32_t spent = clk::elapsed(started_, now);
  if (spent < 1000) return;
  const double left = leftMs(static_cast<uint32_t>(spent), done);
  const std::size_t at = timeLeft_.find("%1");
  const std::string time = timeText(static_cast<uint32_t>(std::min(left, 4.0e9)));
  window_.SetTimeLeft(at == std::string::npos ? timeLeft_ + " " + time
                                              : timeLeft_.substr(0, at) + time + timeLeft_.substr(at + 2));
  lastTold_ = now;
  told_ = true;
}

double WorkInSteps::leftMs(uint32_t spentMs, double done) { return double(spentMs) * (1.0 - done) / done; }

std::string WorkInSteps::timeText(uint32_t ms) {
  const uint32_t seconds = (ms + 999) / 1000;
  // Below a minute to the next five seconds, below an hour to the next
  // minute: a count that goes down, never one that says too little.
  if (seconds <= 55) return std::to_string(std::max<uint32_t>(5, (seconds + 4) / 5 * 5)) + " s";
  const uint32_t minutes = (seconds + 59) / 60;
  if (minutes < 60) return std::to_string(minutes) + " min";
  const uint32_t rest = minutes % 60;
  return std::to_string(minutes / 60) + " h " + (rest < 10 ? "0" : "") + std::to_string(rest) + " min";
}

bool WorkInSteps::screenHeld() const {
  // The fake clock's work shows after the same half second of it on every machine.
  if (clk::isFake() || gui::passStartedAtMicros() == 0) return false;
  return clk::realMicros() - gui::passStartedAtMicros() >= uint64_t(kShowAfterHeldMs) * 1000;
}

// Work whose pace over its first tenth of a second or more says it will take
// half a second in all keeps the screen waiting that long: its window need
// not wait until the screen has.
bool WorkInSteps::seenToTakeLong(double done) const {
  const uint64_t spent = clk::realMicros() - realStarted_;
  return done > 0.0 && spent >= uint64_t(kForeseenAfterMs) * 1000 && double(spent) >= done * kShowAfterMs * 1000.0;
}

// The test clock shows the window after the same half second of it on every
// machine, however long its steps take in real time; a person's clock would
// have shown it once the screen waited for the work, or the work was seen to
// take long. The screen's watch takes the window as shown from there, so
// slow steps on a fast test clock are not a held screen, and nothing seen
// depends on the machine.
void WorkInSteps::markWhereTheRealClockShows(double done) {
  if (shown_ || shownOnRealClock_ || !clk::isFake()) return;
  if (clk::realMicros() - realStarted_ < uint64_t(kShowAfterHeldMs) * 1000 && !seenToTakeLong(done)) return;
  shownOnRealClock_ = true;
  markProgressShown();
}

void WorkInSteps::show() {
  window_.Starten(title_);
  if (!cancel_) window_.HideCancel();
  window_.PlaceAtFootOf(note_);
  gui::WindowSystem& ws = gui::ws();
  ws.setTopmost(window_.hWnd(), true);
  ws.show(window_.hWnd(), true);
  progressAppears();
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
  gui::ws().runModalPass(window_.hWnd());
}
