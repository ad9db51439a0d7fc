/*
 * Reduces a picture to horizontal runs and converts lists of runs to and from the mask bytes. On
 * the way out, maskFileBytes serialises a MaskRuns for writeMaskFile; on the way in, readMaskFile
 * loads the bytes and parseMaskFile checks them before it builds anything. The put and get helpers
 * handle values byte by byte, so the layout does not depend on the machine's byte order.
 */
#include "platform/wndrgn/MaskFile.h"

#include <cstring>
#include <limits>

#include "platform/files/Files.h"
#include "platform/text/Text.h"

namespace plat::wndrgn {
namespace {

constexpr std::size_t kRecordSize = 8;

bool fits16(int v) { return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max(); }

void put16(std::string& out, int v) {
  // Going through the unsigned type keeps the two's complement pattern: -2 becomes 0xFFFE and is
  // stored as FE FF.
  const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
  out.push_back(char(u & 0xFF));
  out.push_back(char(u >> 8));
}

void put32(std::string& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(char((u >> (8 * i)) & 0xFF));
}

// Each char passes through uint8_t first, or a byte above 0x7F could be sign-extended and spill
// into the other half. The caller makes sure that at + 1 is in range.
int16_t get16(std::string_view b, std::size_t at) {
  return static_cast<int16_t>(uint16_t(uint8_t(b[at])) | uint16_t(uint8_t(b[at + 1])) << 8);
}

int32_t get32(std::string_view b, std::size_t at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(b[at + std::size_t(i)])) << (8 * i);
  return static_cast<int32_t>(u);
}

void putRecord(std::string& out, int x1, int x2, int y1, int y2) {
  put16(out, x1);
  put16(out, x2);
  put16(out, y1);
  put16(out, y2);
}

}  // namespace

std::vector<Rect> runsFromPicture(const Surface& picture, int width, int height, uint32_t transparent) {
  std::vector<Rect> runs;
  transparent &= 0xFFFFFFu;
  auto isShape = [&](int x, int y) {
    // The requested area may be larger than the picture, so this test must come before the row is
    // touched.
    if (x >= picture.width() || y >= picture.height()) return false;
    return toColorref(picture.row(y)[x]) != transparent;
  };
  for (int y = 0; y < height; ++y) {
    int x = 0;
    while (x < width) {
      while (x < width && !isShape(x, y)) ++x;
      if (x == width) break;
      // x stops one past the run. With width 6 and shape pixels at 1, 2 and 4 of row 0, the runs
      // are {1, 0, 3, 1} and {4, 0, 5, 1}.
      const int start = x;
      while (x < width && isShape(x, y)) ++x;
      runs.push_back({start, y, x, y + 1});
    }
  }
  return runs;
}

std::string maskFileBytes(const MaskRuns& mask) {
  std::vector<const Rect*> kept;
  // Filtering comes before the count is written, so that the count matches the records.
  // Unfiltered, put16 would wrap 40000 to -25536.
  for (const auto& r : mask.runs)
    if (fits16(r.left) && fits16(r.right) && fits16(r.top) && fits16(r.bottom)) kept.push_back(&r);
  std::string out;
  put16(out, int(kMaskMagic.size()));
  out.append(kMaskMagic);
  put32(out, int32_t(kept.size()));
  // One dimension out of range zeroes both, which readers take as an unknown size.
  const bool sized = fits16(mask.size.width) && fits16(mask.size.height);
  putRecord(out, 0, sized ? mask.size.width : 0, 0, sized ? mask.size.height : 0);
  for (const Rect* r : kept) putRecord(out, r->left, r->right, r->top, r->bottom);
  return out;
}

std::optional<MaskRuns> parseMaskFile(std::string_view bytes) {
  if (bytes.size() < 2) return std::nullopt;
  // At most 65535, so the offsets derived from it cannot overflow.
  const std::size_t magicLength = uint16_t(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8);
  const std::size_t countAt = 2 + magicLength;
  if (bytes.size() < countAt + 4) return std::nullopt;
  if (!plat::text::equalsNoCase(bytes.substr(2, magicLength), kMaskMagic)) return std::nullopt;
  const int32_t n = get32(bytes, countAt);
  if (n < 0) return std::nullopt;
  const std::size_t recordsAt = countAt + 4;
  // The count must account for every byte: a short or padded file is refused.
  if ((bytes.size() - recordsAt) % kRecordSize != 0 || (bytes.size() - recordsAt) / kRecordSize != std::size_t(n) + 1)
    return std::nullopt;
  MaskRuns mask;
  mask.size = {get16(bytes, recordsAt + 2), get16(bytes, recordsAt + 6)};
  // The count has already been matched against the bytes present, so a forged huge count cannot
  // cause a huge reservation.
  mask.runs.reserve(std::size_t(n));
  for (std::size_t i = 1; i <= std::size_t(n); ++i) {
    const std::size_t at = recordsAt + i * kRecordSize;
    // Records hold x1, x2, y1, y2 but Rect takes left, top, right, bottom, hence the offsets 0, 4,
    // 2, 6.
    mask.runs.push_back({get16(bytes, at), get16(bytes, at + 4), get16(bytes, at + 2), get16(bytes, at + 6)});
  }
  return mask;
}

bool writeMaskFile(std::string_view winPath, const MaskRuns& mask) {
  return plat::files::writeAll(winPath, maskFileBytes(mask));
}

std::optional<MaskRuns> readMaskFile(std::string_view winPath) {
  std::string bytes;
  if (!plat::files::readAll(winPath, bytes)) return std::nullopt;
  return parseMaskFile(bytes);
}

}  // namespace plat::wndrgn
