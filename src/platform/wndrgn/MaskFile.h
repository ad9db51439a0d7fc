#pragma once
// The region mask cache file (".msk"): the horizontal runs of a shaped
// picture, so that a window outline is read back instead of scanned again.
//
// Bytes, little-endian: a 2-byte length L, the magic text "QuelboMask" (L
// bytes), a signed 32-bit count N, then N + 1 records of four signed 16-bit
// values x1, x2, y1, y2 (a run covers columns x1..x2-1 of row y1; y2 = y1 + 1).
// Record 0 belongs to no run: it is all zero, or (0, width, 0, height) of the
// picture when the writer knows the size (the region library uses it to
// scale). Runs go row by row from the top, left to right within a row.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"

namespace plat::wndrgn {

inline constexpr std::string_view kMaskMagic = "QuelboMask";

struct MaskRuns {
  Size size;               // from record 0; 0 x 0 when the file does not say
  std::vector<Rect> runs;  // records 1..N
  friend bool operator==(const MaskRuns&, const MaskRuns&) = default;
};

// The runs of the first width x height pixels of a picture: each horizontal
// stretch whose colour (red + 256 green + 65536 blue) differs from
// `transparent`. Pixels outside the picture count as transparent.
std::vector<Rect> runsFromPicture(const Surface& picture, int width, int height, uint32_t transparent);

// The file's bytes. Coordinates must fit 16 bits (pictures are smaller than
// 32768 pixels each way); runs beyond that are left out.
std::string maskFileBytes(const MaskRuns& mask);

// nullopt when the bytes are no mask file: another magic text (compared
// without case), a negative count, or a count that does not match the
// number of bytes there are.
std::optional<MaskRuns> parseMaskFile(std::string_view bytes);

// Through the files layer (temporary file and rename); false when the file
// could not be written.
[[nodiscard]] bool writeMaskFile(std::string_view winPath, const MaskRuns& mask);
std::optional<MaskRuns> readMaskFile(std::string_view winPath);

}  // namespace plat::wndrgn
