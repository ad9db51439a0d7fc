#pragma once
// The 3D studio's colour palette "regenbogen.raw": 256 colours of 3 bytes
// (red, green, blue) running once round the colour wheel, red first.
#include <string>

namespace demo {

inline constexpr const char* kPalettePath = "Quelbo\\Morvel4\\Program\\regenbogen.raw";

std::string rainbowPalette();

}  // namespace demo
