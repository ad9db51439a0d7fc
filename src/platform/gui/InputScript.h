#pragma once
// An input script replayed as if a person used the program (QUELBO_INPUT).
// One command a line, "#" starts a comment, coordinates are screen pixels:
//   wait MS                  let the program run that long
//   move X Y
//   down left|right|middle   up left|right|middle
//   click X Y [left|right|middle]     move, down, up
//   wheel NOTCHES            120 per notch; fractions give finer steps
//   key down|up KEY          a virtual-key number or name (see VirtualKeys.h)
//   type TEXT                typed characters (the rest of the line)
//   drop X Y PATH            a file dropped from outside (host path)
//   screenshot FILE.png      the screen as PNG (relative to the current folder)
//   quit                     the close request a window manager sends
//   disk BYTES|free          from here on the disk takes only BYTES more
//                            (0: it is full), or as much as it has room for
// The script runs as the program passes its message loop: each pass runs the
// commands that are due, up to a wait that has not run out. A screenshot is
// taken at the start of a pass, after the program has handled the input
// before it. When the last command has run, the end of the run is requested
// (once, WindowSystem::requestEnd, which asks nothing), so a replay always
// ends. On the fake clock, a pass that finds a wait running
// and the clock unmoved since the previous pass moves it on by up to 10 ms,
// so waits end (and timers fire) even when the program never sleeps.
// While the program holds script input (WindowSystem::holdScriptInput), the
// commands that give input wait where they stand; waits run on.
// Commands carried out are told (StepWatch.h's stepsDone) before the
// next one starts, with nothing of the same pass's input before it, and once
// more after the last: a command followed at once by another is told with it
// after their input was handled; one followed by a wait, when the wait ends.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat::gui {

class WindowSystem;

struct ScriptCommand {
  enum class Kind { Wait, Move, Down, Up, Click, Wheel, KeyDown, KeyUp, Type, Drop, Screenshot, Quit, Disk };
  Kind kind = Kind::Wait;
  int line = 0;
  int x = 0;
  int y = 0;
  int value = 0;  // ms, button, wheel delta, virtual key or bytes (-1: any)
  std::string text;
  friend bool operator==(const ScriptCommand&, const ScriptCommand&) = default;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

class InputScript {
 public:
  // Lines that cannot be read are left out and reported in `errors`.
  static InputScript parse(std::string_view text, std::vector<ScriptError>* errors = nullptr);
  // nullptr when the file cannot be read.
  static std::unique_ptr<InputScript> load(const std::string& hostPath, std::vector<ScriptError>* errors = nullptr);

  const std::vector<ScriptCommand>& commands() const { return commands_; }
  bool finished() const { return next_ >= commands_.size() && quitSent_; }
  // Runs what is due; called by the window system at the start of a pass.
  void step(WindowSystem& ws);
  // Tells of the commands carried out and not yet told (a record kept
  // beside the script's own progress).
  void tellDone() const;

 private:
  std::vector<ScriptCommand> commands_;
  std::size_t next_ = 0;
  mutable std::size_t told_ = 0;  // the commands told as done
  bool waiting_ = false;
  uint32_t waitUntil_ = 0;
  bool clockSeen_ = false;
  uint32_t lastClock_ = 0;
  bool quitSent_ = false;
};

}  // namespace plat::gui
