#pragma once
// Small videos for the tests: one flat colour per picture, so a decoded
// picture says which one it is; the bytes of a written one, and how far
// apart two pictures are.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

// The bytes of a file, to tell two files apart.
inline std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The mean difference of two pictures of one size, per colour channel.
inline double meanDifference(const plat::Surface& a, const plat::Surface& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      for (int shift : {0, 8, 16})
        sum += std::abs(int((a.row(y)[x] >> shift) & 0xFF) - int((b.row(y)[x] >> shift) & 0xFF));
  return sum / (3.0 * a.width() * a.height());
}

// Within what the video's lossy pictures keep of a flat colour.
inline bool nearColour(plat::Pixel a, plat::Pixel b, int tolerance = 24) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return (a >> 24) == (b >> 24);
}

}  // namespace testsupport
