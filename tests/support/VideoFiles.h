#pragma once
// Small videos for the tests: one flat colour per picture, so a decoded
// picture says which one it is.
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/gfx/Surface.h"
#include "platform/video/VideoWriter.h"

namespace testsupport {

inline bool writeColourVideo(const std::filesystem::path& host, const std::vector<plat::Pixel>& colours,
                             int framesPerSecond, plat::Size size = {64, 48}) {
  auto writer = plat::video::VideoWriter::create(host, size, framesPerSecond);
  if (!writer) return false;
  for (plat::Pixel c : colours)
    if (!writer->add(plat::Surface(size.width, size.height, c))) return false;
  return writer->finish();
}

// Within what the video's lossy pictures keep of a flat colour.
inline bool nearColour(plat::Pixel a, plat::Pixel b, int tolerance = 24) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return (a >> 24) == (b >> 24);
}

}  // namespace testsupport
