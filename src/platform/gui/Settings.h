#pragma once
// The platform's own settings, read from the environment. Everyone checking
// the program from outside relies on these names:
//   QUELBO_BACKEND  "sdl" or "headless"; default: SDL when a display that
//                   shows a window opens
//   QUELBO_SCREEN   screen size "WIDTHxHEIGHT", default 1024x768
//   QUELBO_WINVER   the Windows version reported (a version word or number)
//   QUELBO_INPUT    an input script replayed as if a person used the program
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/Geometry.h"

namespace plat::gui::settings {

enum class BackendChoice { Auto, Sdl, Headless };

BackendChoice backendChoice();
std::optional<BackendChoice> parseBackend(std::string_view text);

// QUELBO_SCREEN, or 1024x768 when it is not set or cannot be read (which is
// said on standard error).
Size screenSize();
// "800x600" (also "800X600", blanks around allowed); sizes from 1 to 16384.
std::optional<Size> parseScreen(std::string_view text);

// The host path of the input script, "" when none is given.
std::string inputScript();

// The 32-bit version value the system reports: major version in the lowest
// byte, minor in the next, build in the high word, 0xC0 in the top byte on the
// Windows 95 family. QUELBO_WINVER takes a version word (WINNT, WIN2000,
// WINXP, WIN95, WIN98, WINME, VISTA, WIN7, any case), "major.minor" of the NT
// family ("6.1") or the value itself (decimal, or hexadecimal with "0x");
// the default is WINXP, of the NT family.
uint32_t windowsVersion();
std::optional<uint32_t> parseWindowsVersion(std::string_view text);

}  // namespace plat::gui::settings
