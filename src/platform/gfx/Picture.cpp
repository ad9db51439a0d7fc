/*
 * Converts between encoded picture bytes and surfaces in memory; the functions taking a path only
 * add the file read or write around that. stb's libraries order a pixel as the bytes R, G, B, A
 * while a Surface holds 0xAARRGGBB, so both directions reorder the channels pixel by pixel. A
 * failed read, decode or encode comes back as nullopt or false, and no file is written unless
 * encoding succeeded.
 */
#include "platform/gfx/Picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <vector>

#include "platform/files/Files.h"
#include "platform/gfx/Bmp.h"

namespace plat {

namespace {

// stb_image allocates as much as the header claims; a garbled header must
// not ask for more than any real picture of ours has.
constexpr long long kMaxDecodedPixels = 1LL << 26;

// Matches stb_image_write's callback; `context` is savePng's output string, and appending lets the
// PNG arrive in several pieces.
void appendBytes(void* context, void* data, int size) {
  if (size > 0) static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
}

}  // namespace

std::optional<Surface> loadPicture(std::string_view bytes) {
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return loadBmp(bytes);
  if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) return std::nullopt;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = int(bytes.size());
  int w = 0, h = 0, comp = 0;
  // Only the header is read here, so the size is judged before the full decode allocates. The
  // product is taken in long long because 65536 x 65536 would overflow an int; 8192 x 8192 just
  // passes.
  if (!stbi_info_from_memory(data, length, &w, &h, &comp) || w <= 0 || h <= 0 || (long long)w * h > kMaxDecodedPixels)
    return std::nullopt;
  // The final 4 forces four bytes per pixel whatever the file holds, which the step of `p` below
  // relies on; `comp` still reports the file's own channel count.
  stbi_uc* rgba = stbi_load_from_memory(data, length, &w, &h, &comp, 4);
  if (!rgba) return std::nullopt;
  Surface s(w, h);
  const stbi_uc* p = rgba;
  for (int y = 0; y < h; ++y) {
    Pixel* out = s.row(y);
    for (int x = 0; x < w; ++x, p += 4)
      out[x] = (Pixel(p[3]) << 24) | (Pixel(p[0]) << 16) | (Pixel(p[1]) << 8) | Pixel(p[2]);
  }
  stbi_image_free(rgba);
  return s;
}

std::optional<std::string> savePng(const Surface& surface, bool keepAlpha) {
  if (surface.empty()) return std::nullopt;
  const int comp = keepAlpha ? 4 : 3;
  std::vector<unsigned char> buffer(std::size_t(surface.width()) * std::size_t(surface.height()) * std::size_t(comp));
  unsigned char* q = buffer.data();
  for (int y = 0; y < surface.height(); ++y) {
    const Pixel* row = surface.row(y);
    for (int x = 0; x < surface.width(); ++x) {
      Pixel p = row[x];
      *q++ = (p >> 16) & 0xFF;
      *q++ = (p >> 8) & 0xFF;
      *q++ = p & 0xFF;
      if (keepAlpha) *q++ = p >> 24;
    }
  }
  std::string out;
  if (!stbi_write_png_to_func(appendBytes, &out, surface.width(), surface.height(), comp, buffer.data(),
                              surface.width() * comp))
    return std::nullopt;
  return out;
}

std::optional<Surface> loadPictureFile(std::string_view winPath) {
  std::string bytes;
  if (!files::readAll(winPath, bytes)) return std::nullopt;
  return loadPicture(bytes);
}

bool savePngFile(const Surface& surface, std::string_view winPath) {
  std::optional<std::string> png = savePng(surface);
  return png && files::writeAll(winPath, *png);
}

bool saveBmpFile(const Surface& surface, std::string_view winPath, int bitsPerPixel) {
  std::optional<std::string> bmp = saveBmp(surface, bitsPerPixel);
  return bmp && files::writeAll(winPath, *bmp);
}

}  // namespace plat
