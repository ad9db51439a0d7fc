#pragma once
// Pictures of any kind the program reads: BMP by our own reader, JPEG, PNG
// and GIF (first frame) through stb_image. PNG is written for screenshots.
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/Surface.h"

namespace plat {

// BMP when the bytes start with "BM", otherwise whatever stb_image knows.
std::optional<Surface> loadPicture(std::string_view bytes);

// PNG of the surface: red, green and blue, opaque (a screenshot), or with
// the alpha channel when keepAlpha. nullopt for an empty surface.
std::optional<std::string> savePng(const Surface& surface, bool keepAlpha = false);

// The same on files named by Windows paths. Writing goes through a temporary
// file, so a failed write leaves the old file as it was.
std::optional<Surface> loadPictureFile(std::string_view winPath);
[[nodiscard]] bool savePngFile(const Surface& surface, std::string_view winPath);
[[nodiscard]] bool saveBmpFile(const Surface& surface, std::string_view winPath, int bitsPerPixel = 24);

}  // namespace plat
