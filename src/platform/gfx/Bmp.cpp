/*
 * Turns the bytes of a BMP picture into a Surface and a Surface back into such bytes. Loading goes
 * in two steps: the header is checked and brought to one form whatever its kind, then the rows are
 * decoded by palette index or by channel masks, relying on the bounds checked before. Saving
 * builds the palette first, since its size decides where the pixels start, then writes headers,
 * palette and rows. Both directions give nothing instead of a partial picture when the input
 * cannot be handled.
 */
#include "platform/gfx/Bmp.h"

#include <array>
#include <bit>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace plat {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
// Nothing the program shows comes near this; it keeps a garbled header from
// asking for gigabytes (a 1-bit picture is 32 pixels per byte of file).
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;

// Numbers are put together byte by byte, low byte first, so neither alignment nor the machine's
// byte order matters. The readers check no bounds: ask has() for the range first.
class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  // Subtracts instead of adding offset and length, whose sum could wrap round for huge values and
  // pass.
  bool has(uint64_t offset, uint64_t length) const { return offset <= b_.size() && length <= b_.size() - offset; }
  uint8_t u8(uint64_t o) const { return uint8_t(b_[o]); }
  uint16_t u16(uint64_t o) const { return uint16_t(u8(o) | (u8(o + 1) << 8)); }
  uint32_t u32(uint64_t o) const { return uint32_t(u16(o)) | (uint32_t(u16(o + 2)) << 16); }
  int32_t i32(uint64_t o) const { return int32_t(u32(o)); }

 private:
  std::string_view b_;
};

// A channel described by a bit mask, scaled to 8 bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  // Finds the lowest set bit and the length of the run from there: 0x03E0 gives shift 5 and bits
  // 5. A zero mask returns early, as the search for a set bit would not end.
  explicit Channel(uint32_t m = 0) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
  }
  // Wide channels keep their top 8 bits; narrow ones are stretched with rounding so that their
  // full value becomes 255. With 5 bits, 31 gives 255 and 16 gives (16 * 255 + 15) / 31 = 132.
  uint32_t get(uint32_t v) const {
    if (!mask) return 0;
    uint32_t c = (v & mask) >> shift;
    if (bits >= 8) return c >> (bits - 8);
    uint32_t max = (1u << bits) - 1;
    return (c * 255 + max / 2) / max;
  }
};

struct Header {
  int64_t width = 0;
  int64_t height = 0;  // positive, with topDown telling the order
  bool topDown = false;
  int bpp = 0;
  uint32_t compression = kBiRgb;
  uint64_t paletteOffset = 0;
  uint32_t paletteEntrySize = 4;
  uint64_t paletteCount = 0;
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  uint64_t pixelOffset = 0;
};

std::optional<Header> readHeader(const Reader& r) {
  Header h;
  // The 4 bytes past the file header are the info header's size, read just below.
  if (!r.has(0, kFileHeaderSize + 4) || r.u8(0) != 'B' || r.u8(1) != 'M') return std::nullopt;
  h.pixelOffset = r.u32(10);
  uint32_t infoSize = r.u32(14);
  // From here every fixed offset inside the stated info header can be read without a further
  // check.
  if (infoSize < kCoreHeaderSize || !r.has(kFileHeaderSize, infoSize)) return std::nullopt;
  int64_t rawHeight = 0;
  // The 12-byte header has unsigned 16-bit sizes, 3-byte palette entries and neither a compression
  // nor a palette count field, so those keep their defaults.
  if (infoSize == kCoreHeaderSize) {
    h.width = r.u16(18);
    rawHeight = r.u16(20);
    h.bpp = r.u16(24);
    h.paletteEntrySize = 3;
  } else {
    if (infoSize < kInfoHeaderSize) return std::nullopt;
    h.width = r.i32(18);
    rawHeight = r.i32(22);
    h.bpp = r.u16(28);
    h.compression = r.u32(30);
    h.paletteCount = r.u32(46);
  }
  // Held in 64 bits, so even the lowest 32-bit height can be negated.
  if (rawHeight < 0) {
    h.topDown = true;
    rawHeight = -rawHeight;
  }
  h.height = rawHeight;
  // Each side is at most 2^31 here, so the 64-bit product cannot overflow before it is compared.
  if (h.width <= 0 || h.height <= 0 || uint64_t(h.width) * uint64_t(h.height) > kMaxPixels) return std::nullopt;
  h.paletteOffset = kFileHeaderSize + infoSize;

  switch (h.bpp) {
    case 1:
    case 4:
    case 8:
      if (h.compression != kBiRgb) return std::nullopt;
      // A count of 0 stands for the full palette, 256 entries at 8 bits; a count too large for the
      // depth is brought down to the same.
      if (h.paletteCount == 0 || h.paletteCount > (1u << h.bpp)) h.paletteCount = 1u << h.bpp;
      // A palette cut short by the pixel offset is taken as far as it goes.
      if (h.pixelOffset > h.paletteOffset)
        h.paletteCount = std::min<uint64_t>(h.paletteCount, (h.pixelOffset - h.paletteOffset) / h.paletteEntrySize);
      if (!r.has(h.paletteOffset, h.paletteCount * h.paletteEntrySize)) return std::nullopt;
      break;
    case 16:
    case 24:
    case 32:
      h.paletteCount = 0;
      if (h.compression == kBiRgb) {
        if (h.bpp == 16) {
          h.masks[0] = 0x7C00;
          h.masks[1] = 0x03E0;
          h.masks[2] = 0x001F;
        } else {
          h.masks[0] = 0xFF0000;
          h.masks[1] = 0xFF00;
          h.masks[2] = 0xFF;
          // Many writers leave the fourth byte 0 in 32-bit pictures; loadBmp makes the picture
          // opaque when no pixel has any alpha.
          h.masks[3] = 0xFF000000u;
        }
      } else if (h.compression == kBiBitfields && h.bpp != 24) {
        // The masks follow a 40-byte header; larger headers carry them inside.
        uint64_t at = kFileHeaderSize + kInfoHeaderSize;
        // The alpha mask is the fourth, at bytes 52 to 55 of the info header, so only a header of
        // 56 bytes or more has it.
        int count = infoSize >= 56 ? 4 : 3;
        if (!r.has(at, uint64_t(count) * 4)) return std::nullopt;
        for (int i = 0; i < count; ++i) h.masks[i] = r.u32(at + 4 * uint64_t(i));
        if (!h.masks[0] && !h.masks[1] && !h.masks[2]) return std::nullopt;
        // A channel is one run of bits; with gaps its value would spill into
        // its neighbour's bits, so such masks are garbled.
        for (const uint32_t m : h.masks)
          if (m != 0 && ((m >> std::countr_zero(m)) & ((m >> std::countr_zero(m)) + 1)) != 0) return std::nullopt;
      } else {
        return std::nullopt;
      }
      break;
    default:
      return std::nullopt;
  }
  return h;
}

}  // namespace

std::optional<Surface> loadBmp(std::string_view bytes) {
  Reader r(bytes);
  std::optional<Header> hdr = readHeader(r);
  if (!hdr) return std::nullopt;
  const Header& h = *hdr;
  // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, which makes 16 bytes.
  const uint64_t stride = ((uint64_t(h.width) * uint64_t(h.bpp) + 31) / 32) * 4;
  // This one check covers every pixel read below, in both loops.
  if (!r.has(h.pixelOffset, stride * uint64_t(h.height))) return std::nullopt;

  std::vector<Pixel> palette;
  for (uint64_t i = 0; i < h.paletteCount; ++i) {
    uint64_t o = h.paletteOffset + i * h.paletteEntrySize;
    // Palette entries are stored blue, green, red.
    palette.push_back(rgb(r.u8(o + 2), r.u8(o + 1), r.u8(o)));
  }
  const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]), alpha(h.masks[3]);

  Surface s(int(h.width), int(h.height));
  // The common case, a plain 24-bit picture, in one pass: it has no alpha.
  if (h.bpp == 24 && h.compression == kBiRgb) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (int64_t y = 0; y < h.height; ++y) {
      const unsigned char* in = data + h.pixelOffset + uint64_t(y) * stride;
      Pixel* out = s.row(int(h.topDown ? y : h.height - 1 - y));
      for (int64_t x = 0; x < h.width; ++x, in += 3)
        out[x] = 0xFF000000u | (uint32_t(in[2]) << 16) | (uint32_t(in[1]) << 8) | uint32_t(in[0]);
    }
    return s;
  }
  bool anyAlpha = false;
  for (int64_t y = 0; y < h.height; ++y) {
    const uint64_t row = h.pixelOffset + uint64_t(y) * stride;
    Pixel* out = s.row(int(h.topDown ? y : h.height - 1 - y));
    for (int64_t x = 0; x < h.width; ++x) {
      Pixel p = 0xFF000000u;
      if (h.bpp <= 8) {
        uint64_t bit = uint64_t(x) * uint64_t(h.bpp);
        uint32_t byte = r.u8(row + bit / 8);
        // The leftmost pixel sits in the highest bits. At 4 bits, pixel 2 starts at bit 8 and is
        // shifted down by 4, pixel 3 starts at bit 12 and by 0.
        uint32_t index = (byte >> (8 - h.bpp - bit % 8)) & ((1u << h.bpp) - 1);
        // An index past the palette shows black rather than reading past it.
        p = index < palette.size() ? palette[index] : 0xFF000000u;
      } else {
        uint32_t v = h.bpp == 16 ? r.u16(row + uint64_t(x) * 2)
                     : h.bpp == 24
                         ? uint32_t(r.u8(row + uint64_t(x) * 3)) | (uint32_t(r.u8(row + uint64_t(x) * 3 + 1)) << 8) |
                               (uint32_t(r.u8(row + uint64_t(x) * 3 + 2)) << 16)
                         : r.u32(row + uint64_t(x) * 4);
        uint32_t a = h.masks[3] ? alpha.get(v) : 0;
        anyAlpha = anyAlpha || a != 0;
        p = (a << 24) | (red.get(v) << 16) | (green.get(v) << 8) | blue.get(v);
      }
      out[x] = p;
    }
  }
  // Needs the whole picture read first: a single pixel with alpha means the zeros elsewhere are
  // meant as transparent.
  if (h.bpp > 8 && !anyAlpha)
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) s.row(y)[x] |= 0xFF000000u;
  return s;
}

namespace {

void put16(std::string& o, uint32_t v) {
  o += char(v & 0xFF);
  o += char((v >> 8) & 0xFF);
}
void put32(std::string& o, uint32_t v) {
  put16(o, v & 0xFFFF);
  put16(o, v >> 16);
}

}  // namespace

// Gives nothing for an empty surface, a depth not listed, or more colours than a palette depth can
// hold; colours are never merged to fit.
std::optional<std::string> saveBmp(const Surface& surface, int bitsPerPixel, bool topDown) {
  const int bpp = bitsPerPixel;
  if (surface.empty() || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)) return std::nullopt;
  const int w = surface.width(), h = surface.height();

  std::vector<Pixel> palette;
  std::unordered_map<Pixel, uint32_t> indexOf;
  if (bpp <= 8) {
    const std::size_t limit = std::size_t(1) << bpp;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Alpha is dropped, so pixels that differ only in it share one entry.
        Pixel c = surface.row(y)[x] & 0x00FFFFFFu;
        if (indexOf.count(c)) continue;
        // Reached only by a colour not yet listed: at 4 bits the 17th one ends the save.
        if (palette.size() == limit) return std::nullopt;
        indexOf.emplace(c, uint32_t(palette.size()));
        palette.push_back(c);
      }
  }

  const uint64_t stride = ((uint64_t(w) * uint64_t(bpp) + 31) / 32) * 4;
  const uint64_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + palette.size() * 4;
  const uint64_t fileSize = pixelOffset + stride * uint64_t(h);
  // The header's size field has 32 bits.
  if (fileSize > 0xFFFFFFFFu) return std::nullopt;

  std::string o;
  o.reserve(std::size_t(fileSize));
  o += "BM";
  put32(o, uint32_t(fileSize));
  put32(o, 0);
  put32(o, uint32_t(pixelOffset));
  put32(o, kInfoHeaderSize);
  put32(o, uint32_t(w));
  // A negative height marks rows stored from the top down, as readHeader takes it.
  put32(o, uint32_t(topDown ? -h : h));
  put16(o, 1);
  put16(o, uint16_t(bpp));
  put32(o, kBiRgb);
  put32(o, uint32_t(stride * uint64_t(h)));
  put32(o, 3780);  // 96 dpi in pixels per metre
  put32(o, 3780);
  put32(o, uint32_t(palette.size()));
  put32(o, 0);
  for (Pixel c : palette) put32(o, c);  // blue, green, red, 0 in file order

  for (int i = 0; i < h; ++i) {
    const Pixel* row = surface.row(topDown ? i : h - 1 - i);
    // Starts as zeros, which serve as the row's padding and let the palette indexes be or-ed in.
    std::string line(std::size_t(stride), '\0');
    for (int x = 0; x < w; ++x) {
      Pixel p = row[x];
      if (bpp <= 8) {
        // Always found, because the first pass listed every pixel's colour under the same mask.
        uint32_t index = indexOf[p & 0x00FFFFFFu];
        std::size_t bit = std::size_t(x) * std::size_t(bpp);
        // At 1 bit, pixel 10 goes into byte 1, shifted up by 8 - 1 - 2 = 5.
        line[bit / 8] = char(uint8_t(line[bit / 8]) | (index << (8 - bpp - bit % 8)));
      } else {
        std::size_t at = std::size_t(x) * std::size_t(bpp / 8);
        line[at] = char(p & 0xFF);
        line[at + 1] = char((p >> 8) & 0xFF);
        line[at + 2] = char((p >> 16) & 0xFF);
        // Only 32 bits keep alpha. A surface with zero alpha throughout comes back opaque from
        // loadBmp.
        if (bpp == 32) line[at + 3] = char(p >> 24);
      }
    }
    o += line;
  }
  return o;
}

}  // namespace plat
