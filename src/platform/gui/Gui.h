#pragma once
// The process-wide window system and the choice of its backend.
//   QUELBO_BACKEND=sdl       SDL (falls back to headless when no display opens)
//   QUELBO_BACKEND=headless  headless, on the fake clock
//   unset                    SDL when a display opens, headless otherwise
// QUELBO_SCREEN gives the screen size, QUELBO_INPUT an input script.
#include <memory>

#include "platform/gui/Backend.h"
#include "platform/gui/WindowSystem.h"

namespace plat::gui {

// Starts the window system from the platform settings (once; later calls
// answer the running one).
WindowSystem& init();
// Starts it on a given backend, replacing any running one (tests).
WindowSystem& initWith(std::unique_ptr<Backend> backend);
// The running window system, started from the settings when none runs.
WindowSystem& ws();
bool running();
void shutdown();
// Whether the display went away while the program ran; it is then asked to
// close as by the window manager, and should end with a failure status.
bool displayLost();
// A polling loop's pause: on the running window system, else on the clock.
void sleep(uint32_t ms);

}  // namespace plat::gui
