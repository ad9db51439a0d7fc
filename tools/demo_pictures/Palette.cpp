#include "demo_pictures/Palette.h"

#include <cmath>

namespace demo {

std::string rainbowPalette() {
  std::string bytes;
  bytes.reserve(768);
  for (int i = 0; i < 256; ++i) {
    // Full saturation and value; six sectors of the hue circle.
    const double h = i * 6.0 / 256.0;
    const int sector = static_cast<int>(h);
    const double f = h - sector;
    const int up = static_cast<int>(std::lround(255 * f)), down = 255 - up;
    const int rgb[6][3] = {{255, up, 0}, {down, 255, 0}, {0, 255, up}, {0, down, 255}, {up, 0, 255}, {255, 0, down}};
    for (int c : rgb[sector]) bytes.push_back(static_cast<char>(c));
  }
  return bytes;
}

}  // namespace demo
