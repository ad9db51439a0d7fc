/*
 * Draws into a Surface: fills, frames, lines, copies, blends and glyph masks. Callers' coordinates
 * are moved by offset_ into the surface's own and cut to the last entry of clips_ before a pixel
 * is written. The first entry is the surface's bounds and each later one lies within the one
 * before, which is what lets the loops index rows directly. Copies without scaling get their cut
 * area from clipCopy; stretchBlit works out its own. Clips are kept in surface coordinates, so
 * translate moves later drawing but not the clips already pushed.
 */
#include "platform/gfx/Painter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gfx/PixelRows.h"

namespace plat {

namespace {

// Coordinates are kept far inside int so that no sum or width overflows;
// no surface comes near this size.
constexpr int64_t kCoordLimit = int64_t(1) << 28;

// Two clamped values differ by at most 2^29, so widths and heights taken from them fit an int.
int clampCoord(int64_t v) { return int(std::clamp(v, -kCoordLimit, kCoordLimit)); }

// Mixes one 8-bit channel and leaves it in its place. w = 0 gives a and w = 255 gives b exactly;
// between them the result is rounded down: 100 and 200 at w = 128 give 38300 / 255 = 150.
uint32_t mixChannel(uint32_t a, uint32_t b, uint32_t w, int shift) {
  uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
  return ((ca * (255 - w) + cb * w) / 255) << shift;
}

Pixel mixPixel(Pixel a, Pixel b, uint32_t w) {
  return mixChannel(a, b, w, 24) | mixChannel(a, b, w, 16) | mixChannel(a, b, w, 8) | mixChannel(a, b, w, 0);
}

// Source over destination with coverage `alpha` 0..255; the result's alpha
// grows as it would on a layered window.
Pixel overPixel(Pixel dst, Pixel src, uint32_t alpha) {
  if (alpha == 0) return dst;
  // Full coverage makes the pixel opaque, whatever the top byte of src holds.
  if (alpha >= 255) return src | 0xFF000000u;
  Pixel rgb = mixChannel(dst, src, alpha, 16) | mixChannel(dst, src, alpha, 8) | mixChannel(dst, src, alpha, 0);
  uint32_t da = dst >> 24;
  // Coverage 128 over an alpha of 128 gives 128 + 63 = 191. The sum cannot pass 255, since the
  // second term is at most 255 - alpha.
  uint32_t outA = alpha + da * (255 - alpha) / 255;
  return (outA << 24) | rgb;
}

}  // namespace

// A cut copy: where it starts in the source (sx, sy) and in the target (dx, dy, surface
// coordinates), and its size, which is positive whenever clipCopy answers true.
struct Painter::Span {
  int sx = 0, sy = 0, dx = 0, dy = 0, w = 0, h = 0;
};

Painter::Painter(Surface& target) : target_(target) { clips_.push_back(target.bounds()); }

Rect Painter::toDevice(const Rect& r) const {
  return {clampCoord(int64_t(r.left) + offset_.x), clampCoord(int64_t(r.top) + offset_.y),
          clampCoord(int64_t(r.right) + offset_.x), clampCoord(int64_t(r.bottom) + offset_.y)};
}

void Painter::pushClip(const Rect& r) { clips_.push_back(clips_.back().intersect(toDevice(r))); }

// The surface's bounds stay at the bottom however often this is called, so clips_.back() is always
// there to use.
void Painter::popClip() {
  if (clips_.size() > 1) clips_.pop_back();
}

Rect Painter::clip() const {
  const Rect& c = clips_.back();
  // An empty clip is answered as the zero rectangle, not moved by the offset.
  if (c.empty()) return {};
  return c.offset(-offset_.x, -offset_.y);
}

void Painter::translate(int dx, int dy) {
  offset_.x = clampCoord(int64_t(offset_.x) + dx);
  offset_.y = clampCoord(int64_t(offset_.y) + dy);
}

void Painter::setPixel(Point p, Pixel colour) {
  // Added in 64 bits, so a far point cannot wrap round into the clip.
  int64_t x = int64_t(p.x) + offset_.x, y = int64_t(p.y) + offset_.y;
  const Rect& c = clips_.back();
  if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) target_.row(int(y))[x] = colour;
}

void Painter::fillRect(const Rect& r, Pixel colour) {
  Rect d = toDevice(r).intersect(clips_.back());
  for (int y = d.top; y < d.bottom; ++y) fillPixels(target_.row(y) + d.left, std::size_t(d.width()), colour);
}

void Painter::frameRect(const Rect& r, Pixel colour, int thickness) {
  if (r.empty() || thickness <= 0) return;
  // Capped so that no bar leaves the rectangle. In one 3 pixels high with thickness 2, the top and
  // bottom bars overlap, and the sides would run from top + 2 to top + 1, which is empty and draws
  // nothing.
  int t = std::min({thickness, r.width(), r.height()});
  fillRect({r.left, r.top, r.right, r.top + t}, colour);
  fillRect({r.left, r.bottom - t, r.right, r.bottom}, colour);
  fillRect({r.left, r.top + t, r.left + t, r.bottom - t}, colour);
  fillRect({r.right - t, r.top + t, r.right, r.bottom - t}, colour);
}

// The pixel at b is left out, so joined lines do not draw their shared point twice, and a line
// from a point to itself draws nothing.
void Painter::drawLine(Point a, Point b, Pixel colour) {
  int64_t x0 = int64_t(a.x) + offset_.x, y0 = int64_t(a.y) + offset_.y;
  int64_t x1 = int64_t(b.x) + offset_.x, y1 = int64_t(b.y) + offset_.y;
  int64_t dx = x1 - x0, dy = y1 - y0;
  int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
  if (steps == 0) return;
  const Rect& c = clips_.back();
  if (c.empty()) return;
  // Walk the major axis only over the part that lies inside the clip, and
  // work out the minor coordinate directly, so a huge line costs no more
  // than the clip is wide.
  bool xMajor = std::llabs(dx) >= std::llabs(dy);
  int64_t major0 = xMajor ? x0 : y0;
  int64_t dir = (xMajor ? dx : dy) > 0 ? 1 : -1;
  int64_t lo = xMajor ? c.left : c.top, hi = (xMajor ? c.right : c.bottom) - 1;
  // i in [0, steps) with major0 + dir * i in [lo, hi]
  int64_t iFirst = 0, iLast = steps - 1;
  // Solves the range of i for which the major coordinate is inside the clip; when there is none,
  // iFirst ends up above iLast and the loop does not run.
  if (dir > 0) {
    iFirst = std::max(iFirst, lo - major0);
    iLast = std::min(iLast, hi - major0);
  } else {
    // Walking backwards, the far edge of the clip is met first. From 10 to 0 with a clip of [0,
    // 5), i runs from 10 - 4 = 6 to 9, which draws 4, 3, 2 and 1.
    iFirst = std::max(iFirst, major0 - hi);
    iLast = std::min(iLast, major0 - lo);
  }
  int64_t minorDelta = xMajor ? dy : dx;
  int64_t minor0 = xMajor ? y0 : x0;
  for (int64_t i = iFirst; i <= iLast; ++i) {
    // Rounded to the nearest pixel, halves away from the start.
    // 128 bits: both factors may be near 2^32 for a line across the whole int range.
    __int128 num = __int128(2 * i) * std::llabs(minorDelta) + steps;
    // With 4 steps and a minor distance of 2, i = 1 lies at 0.5: (2 * 1 * 2 + 4) / 8 = 1. The sign
    // is applied after the division, so rising and falling lines round alike.
    int64_t minor = minor0 + (minorDelta < 0 ? -1 : 1) * int64_t(num / (2 * steps));
    int64_t x = xMajor ? major0 + dir * i : minor;
    int64_t y = xMajor ? minor : major0 + dir * i;
    // Only the major axis was cut beforehand; the minor one may still be outside the clip.
    if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) target_.row(int(y))[x] = colour;
  }
}

void Painter::invertRect(const Rect& r) {
  Rect d = toDevice(r).intersect(clips_.back());
  for (int y = d.top; y < d.bottom; ++y) {
    Pixel* p = target_.row(y);
    // Flips the colour bits and keeps the alpha, so a second call over the same area restores it.
    for (int x = d.left; x < d.right; ++x) p[x] ^= 0x00FFFFFFu;
  }
}

// Cuts the source rectangle to srcBounds, then the target to the clip, moving both starts together
// so that each source pixel keeps its target place. out is written only when something is left to
// copy.
bool Painter::clipCopy(const Rect& srcBounds, const Rect& srcRect, Point dst, Span& out) const {
  int64_t sl = srcRect.left, st = srcRect.top, sr = srcRect.right, sb = srcRect.bottom;
  int64_t dx = int64_t(dst.x) + offset_.x, dy = int64_t(dst.y) + offset_.y;
  // With a source left of -3, bounds from 0 and a target x of 10, the copy starts at source 0 and
  // target 13.
  if (sl < srcBounds.left) {
    dx += srcBounds.left - sl;
    sl = srcBounds.left;
  }
  if (st < srcBounds.top) {
    dy += srcBounds.top - st;
    st = srcBounds.top;
  }
  sr = std::min<int64_t>(sr, srcBounds.right);
  sb = std::min<int64_t>(sb, srcBounds.bottom);
  int64_t w = sr - sl, h = sb - st;
  const Rect& c = clips_.back();
  // Going on with that example, a clip from 20 skips 7 more source columns: sl = 7, dx = 20, and w
  // is 7 less.
  if (dx < c.left) {
    sl += c.left - dx;
    w -= c.left - dx;
    dx = c.left;
  }
  if (dy < c.top) {
    st += c.top - dy;
    h -= c.top - dy;
    dy = c.top;
  }
  w = std::min<int64_t>(w, c.right - dx);
  h = std::min<int64_t>(h, c.bottom - dy);
  if (w <= 0 || h <= 0) return false;
  out = {int(sl), int(st), int(dx), int(dy), int(w), int(h)};
  return true;
}

void Painter::blit(const Surface& src, const Rect& srcRect, Point dst) {
  Span s;
  if (!clipCopy(src.bounds(), srcRect, dst, s)) return;
  // When src is the target itself (scrolling), rows are taken in the order
  // that reads each before it is overwritten.
  bool upward = &src == &target_ && s.dy > s.sy;
  for (int i = 0; i < s.h; ++i) {
    // Moving rows 0 to 2 down by one copies row 2 first, then 1, then 0. A shift within the same
    // row is left to memmove, which allows overlap.
    int row = upward ? s.h - 1 - i : i;
    std::memmove(target_.row(s.dy + row) + s.dx, src.row(s.sy + row) + s.sx, std::size_t(s.w) * sizeof(Pixel));
  }
}

void Painter::blitColorKey(const Surface& src, const Rect& srcRect, Point dst, Pixel key) {
  Span s;
  if (!clipCopy(src.bounds(), srcRect, dst, s)) return;
  // The key is compared by colour alone; the pixels that are copied keep their own alpha.
  key &= 0x00FFFFFFu;
  for (int y = 0; y < s.h; ++y) {
    const Pixel* from = src.row(s.sy + y) + s.sx;
    Pixel* to = target_.row(s.dy + y) + s.dx;
    for (int x = 0; x < s.w; ++x)
      if ((from[x] & 0x00FFFFFFu) != key) to[x] = from[x];
  }
}

void Painter::stretchBlit(const Surface& src, const Rect& srcRect, const Rect& dst) {
  int64_t sw = int64_t(srcRect.right) - srcRect.left, sh = int64_t(srcRect.bottom) - srcRect.top;
  int64_t dl = int64_t(dst.left) + offset_.x, dt = int64_t(dst.top) + offset_.y;
  int64_t dw = int64_t(dst.right) - dst.left, dh = int64_t(dst.bottom) - dst.top;
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return;
  // A negative width or height mirrors that axis; when source and target are both negative, the
  // two cancel out.
  bool flipX = (sw < 0) != (dw < 0), flipY = (sh < 0) != (dh < 0);
  int64_t sl = std::min<int64_t>(srcRect.left, srcRect.right), st = std::min<int64_t>(srcRect.top, srcRect.bottom);
  // Makes dl the left edge again: a target from 50 with width -10 covers 40 to 50.
  if (dw < 0) dl += dw;
  if (dh < 0) dt += dh;
  sw = std::llabs(sw);
  sh = std::llabs(sh);
  dw = std::llabs(dw);
  dh = std::llabs(dh);
  const Rect& c = clips_.back();
  int64_t x0 = std::max<int64_t>(dl, c.left), x1 = std::min<int64_t>(dl + dw, c.right);
  int64_t y0 = std::max<int64_t>(dt, c.top), y1 = std::min<int64_t>(dt + dh, c.bottom);
  if (x0 >= x1 || y0 >= y1) return;
  // Sample at pixel centres; pixels whose sample falls outside the source stay.
  auto sample = [](int64_t i, int64_t n, int64_t sn, bool flip) {
    // Two source pixels stretched over four give k = 0, 0, 1, 1, and flipped 1, 1, 0, 0.
    int64_t k = int64_t((__int128(2 * i + 1) * sn) / (2 * n));
    return flip ? sn - 1 - k : k;
  };
  // The source column is the same for each row, so it is worked out once. It may lie outside the
  // source and is tested before use.
  std::vector<int64_t> xs(size_t(x1 - x0));
  for (int64_t x = x0; x < x1; ++x) xs[size_t(x - x0)] = sl + sample(x - dl, dw, sw, flipX);
  for (int64_t y = y0; y < y1; ++y) {
    int64_t sy = st + sample(y - dt, dh, sh, flipY);
    if (sy < 0 || sy >= src.height()) continue;
    const Pixel* from = src.row(int(sy));
    Pixel* to = target_.row(int(y));
    for (int64_t x = x0; x < x1; ++x) {
      int64_t sx = xs[size_t(x - x0)];
      if (sx >= 0 && sx < src.width()) to[x] = from[sx];
    }
  }
}

// Mixes a and b into the target, whose earlier pixels are replaced. Weight 0 shows a, 255 shows b,
// and alpha is mixed like the colours. Only the area both sources have is drawn.
void Painter::blend(const Surface& a, const Surface& b, const Rect& srcRect, Point dst, int weight) {
  Span s;
  if (!clipCopy(a.bounds().intersect(b.bounds()), srcRect, dst, s)) return;
  uint32_t w = uint32_t(std::clamp(weight, 0, 255));
  for (int y = 0; y < s.h; ++y) {
    const Pixel* pa = a.row(s.sy + y) + s.sx;
    const Pixel* pb = b.row(s.sy + y) + s.sx;
    Pixel* to = target_.row(s.dy + y) + s.dx;
    for (int x = 0; x < s.w; ++x) to[x] = mixPixel(pa[x], pb[x], w);
  }
}

void Painter::blitAlpha(const Surface& src, const Rect& srcRect, Point dst, int opacity) {
  Span s;
  if (!clipCopy(src.bounds(), srcRect, dst, s)) return;
  uint32_t o = uint32_t(std::clamp(opacity, 0, 255));
  for (int y = 0; y < s.h; ++y) {
    const Pixel* from = src.row(s.sy + y) + s.sx;
    Pixel* to = target_.row(s.dy + y) + s.dx;
    // The source's alpha is scaled by the opacity: 128 at opacity 128 covers 128 * 128 / 255 = 64.
    for (int x = 0; x < s.w; ++x) to[x] = overPixel(to[x], from[x], (from[x] >> 24) * o / 255);
  }
}

// Paints one colour through a mask of a byte per pixel, 0 leaving the target as it is and 255
// replacing it. The top byte of colour has no effect.
void Painter::drawCoverage(Point dst, int width, int height, const uint8_t* coverage, int pitch, Pixel colour) {
  if (!coverage || width <= 0 || height <= 0) return;
  Span s;
  if (!clipCopy({0, 0, width, height}, {0, 0, width, height}, dst, s)) return;
  for (int y = 0; y < s.h; ++y) {
    // pitch is the distance in bytes between mask rows and may differ from width; the product is
    // taken as ptrdiff_t so that it does not overflow an int.
    const uint8_t* m = coverage + std::ptrdiff_t(s.sy + y) * pitch + s.sx;
    Pixel* to = target_.row(s.dy + y) + s.dx;
    for (int x = 0; x < s.w; ++x) to[x] = overPixel(to[x], colour, m[x]);
  }
}

}  // namespace plat
