#pragma once
// BMP pictures, read and written by us. Reading takes 1, 4 and 8-bit
// palette pictures, 16-bit (5-5-5 or bit fields), 24 and 32-bit (plain or bit
// fields), bottom-up and top-down, uncompressed. Every size and offset is
// checked against the bytes there are: a short or garbled file gives nullopt.
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/Surface.h"

namespace plat {

// A 32-bit picture whose alpha bytes are all zero (the usual case: Windows
// leaves that byte unused) loads opaque; otherwise its alpha is kept.
std::optional<Surface> loadBmp(std::string_view bytes);

// Writes 1, 4, 8, 24 or 32 bits per pixel. For 1, 4 and 8 bits the palette is
// made of the picture's colours (alpha ignored) in order of appearance;
// nullopt when there are more than the depth holds, for another depth, or
// for an empty picture. 32 bits keep the alpha byte.
std::optional<std::string> saveBmp(const Surface& surface, int bitsPerPixel, bool topDown = false);

}  // namespace plat
