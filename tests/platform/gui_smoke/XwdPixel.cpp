// Reads one pixel of an XWD screen dump (as Xvfb keeps its screen with
// -fbdir) and prints it as RRGGBB, so the smoke test can check from outside
// the program what the X screen shows.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

uint32_t word(const std::vector<unsigned char>& b, std::size_t at, bool bigEndian) {
  if (at + 4 > b.size()) return 0;
  return bigEndian ? (uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3])
                   : (uint32_t(b[at + 3]) << 24 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 1]) << 8 | b[at]);
}

int channel(uint32_t pixel, uint32_t mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  return int((pixel & mask) >> shift);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: xwd_pixel FILE X Y\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const long x = std::stol(argv[2]), y = std::stol(argv[3]);
  // The header is written in the byte order of its writer; version 7 tells which.
  const bool be = word(b, 4, true) == 7;
  if (!be && word(b, 4, false) != 7) {
    std::fprintf(stderr, "xwd_pixel: not an XWD file\n");
    return 1;
  }
  auto field = [&](int i) { return word(b, std::size_t(i) * 4, be); };
  const uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7);
  const uint32_t bitsPerPixel = field(11), bytesPerLine = field(12);
  const uint32_t redMask = field(14), greenMask = field(15), blueMask = field(16), colours = field(19);
  if (bitsPerPixel != 32 || x < 0 || y < 0 || uint32_t(x) >= width || uint32_t(y) >= height) {
    std::fprintf(stderr, "xwd_pixel: only 32-bit pixels inside %ux%u\n", width, height);
    return 1;
  }
  const std::size_t at = headerSize + std::size_t(colours) * 12 + std::size_t(y) * bytesPerLine + std::size_t(x) * 4;
  if (at + 4 > b.size()) {
    std::fprintf(stderr, "xwd_pixel: the file is short\n");
    return 1;
  }
  const uint32_t pixel = word(b, at, byteOrder == 1);
  std::printf("%02X%02X%02X\n", channel(pixel, redMask), channel(pixel, greenMask), channel(pixel, blueMask));
  return 0;
}
