#pragma once
// Long work on the interface's thread (an import of many files, a rebuild of
// the catalogue), done in steps. Once it has gone on for half a second, or
// the screen has waited for it and what came before it in the same pass
// for most of that, or its first tenth of a second and the part it did then
// say that it will take half a second in all, the progress window shows it
// with its bar and Cancel; window messages are
// passed between steps, so the screen is drawn and the Cancel button
// answers, while every other window ignores input until the work is over.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gui/Types.h"

class VerlaufForm;

class WorkInSteps {
 public:
  static constexpr uint32_t kShowAfterMs = 500;
  // On the real clock: the screen not brought up to date for this long.
  static constexpr uint32_t kShowAfterHeldMs = 300;
  // On the real clock: work this far on that will take kShowAfterMs in all.
  static constexpr uint32_t kForeseenAfterMs = 100;
  // The screen is brought up to date this often while the work goes on.
  static constexpr uint32_t kPassEveryMs = 25;

  // With a note shown for the same work, the window shows at the note's foot.
  WorkInSteps(VerlaufForm& window, std::string title, std::size_t steps, plat::gui::Hwnd note = 0);
  ~WorkInSteps();
  WorkInSteps(const WorkInSteps&) = delete;
  WorkInSteps& operator=(const WorkInSteps&) = delete;

  // Called before each step with the number of steps done: false once Cancel
  // was pressed (or the program is asked to end), and the work stops there.
  bool next(std::size_t done);
  // The same for work that knows the part of it done (0 to 1) rather than
  // its steps: made with kParts steps.
  static constexpr std::size_t kParts = 1000;
  bool nextPart(double done);
  bool stopped() const { return stopped_; }
  // A save goes on to its end through a close request (which also closes
  // the window: it comes back); only Cancel stops it. The request is still
  // there when the work is done.
  void finishBeforeQuit() { finishBeforeQuit_ = true; }
  // Work that cannot be given up shows no Cancel; work that can be given up
  // only at first loses it from here on.
  void withoutCancel();
  bool shown() const { return shown_; }
  // Work long enough for a person to plan around says how long it will
  // still take, from how fast it went so far: `pattern` with "%1" where
  // the time goes ("%1 left").
  void tellTimeLeft(std::string pattern) { timeLeft_ = std::move(pattern); }
  // The milliseconds the work will still take, `done` of it (above 0) done in `spentMs`.
  static double leftMs(uint32_t spentMs, double done);
  // The time left as the window says it ("1 h 05 min", "12 min", "40 s").
  static std::string timeText(uint32_t ms);

 private:
  bool nextFraction(double done);
  void show();
  void tellTimeLeftAt(uint32_t now, double done);
  bool screenHeld() const;
  bool seenToTakeLong(double done) const;
  void markWhereTheRealClockShows(double done);
  void passMessages(uint32_t now);
  void onePass();

  VerlaufForm& window_;
  std::string title_;
  std::size_t steps_;
  plat::gui::Hwnd note_;
  uint32_t started_;
  uint64_t realStarted_;
  uint32_t lastPass_;
  bool shown_ = false;
  // On the test clock: past where the real clock would have shown the window.
  bool shownOnRealClock_ = false;
  bool stopped_ = false;
  bool finishBeforeQuit_ = false;
  std::string timeLeft_;
  uint32_t lastTold_ = 0;
  bool told_ = false;
  bool cancel_ = true;
};
