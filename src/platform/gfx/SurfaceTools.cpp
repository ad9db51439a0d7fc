/*
 * Copies and compares surfaces. Copying goes through Painter, whose clipping copes with rectangles
 * reaching outside the source; comparing reads rows unchecked, so sizes are matched or the
 * rectangle is intersected first.
 */
#include "platform/gfx/SurfaceTools.h"

#include "platform/gfx/Painter.h"

namespace plat {

Surface copyRect(const Surface& src, const Rect& r) {
  // Filled with 0 first, since blit leaves pixels without a source untouched.
  Surface out(r.width(), r.height(), 0);
  Painter p(out);
  p.blit(src, r, {0, 0});
  return out;
}

int64_t countDifferentPixels(const Surface& a, const Surface& b) {
  if (a.width() != b.width() || a.height() != b.height()) return -1;
  int64_t n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.row(y)[x] != b.row(y)[x];
  return n;
}

std::optional<Point> firstDifference(const Surface& a, const Surface& b) {
  if (a.width() != b.width() || a.height() != b.height()) return Point{0, 0};
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.row(y)[x] != b.row(y)[x]) return Point{x, y};
  return std::nullopt;
}

// XOR leaves zero where channels agree and the mask drops alpha: 0x00123456 counts as 0xFF123456.
int64_t countPixels(const Surface& s, const Rect& r, Pixel colour) {
  Rect c = r.intersect(s.bounds());
  int64_t n = 0;
  for (int y = c.top; y < c.bottom; ++y)
    for (int x = c.left; x < c.right; ++x) n += ((s.row(y)[x] ^ colour) & 0x00FFFFFFu) == 0;
  return n;
}

}  // namespace plat
