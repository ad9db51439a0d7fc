/*
 * Keeps a window shape as one bit per point, row after row with no padding between rows, packed
 * into 64-bit words. Shapes are built point by point from pictures or span by span from
 * rectangles, and both ways clip to the mask's size first. Scaling reads the source point behind
 * each target point; the rectangle version reaches the same result from the edges alone.
 */
#include "platform/gui/Region.h"

#include <algorithm>

namespace plat::gui {

// Negative sizes become 0. The word count rounds up: 100 x 2 points are 200 bits, and (200 + 63) /
// 64 gives 4 words.
Region::Region(int width, int height, bool set)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      bits_((std::size_t(width_) * std::size_t(height_) + 63) / 64, set ? ~uint64_t(0) : 0) {}

void Region::set(int x, int y, bool on) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Widened before multiplying, so a large mask does not overflow int. At width 100, point (5, 2)
  // is bit 205: word 3, bit 13.
  const std::size_t i = std::size_t(y) * std::size_t(width_) + std::size_t(x);
  if (on)
    bits_[i >> 6] |= uint64_t(1) << (i & 63);
  else
    bits_[i >> 6] &= ~(uint64_t(1) << (i & 63));
}

// Needs from <= to, both within the mask: the unsigned to - from would wrap otherwise. Bits 60 to
// 200 go as 60-63 singly, two whole words, then 192-199 singly.
void Region::setSpan(std::size_t from, std::size_t to) {
  // Whole words at a time: a large rectangle costs its rows, not its pixels.
  while (from < to && (from & 63) != 0) bits_[from >> 6] |= uint64_t(1) << (from & 63), ++from;
  while (to - from >= 64) bits_[from >> 6] = ~uint64_t(0), from += 64;
  while (from < to) bits_[from >> 6] |= uint64_t(1) << (from & 63), ++from;
}

void Region::addRect(const Rect& r) {
  const Rect c = r.intersect({0, 0, width_, height_});
  if (c.empty()) return;
  for (int y = c.top; y < c.bottom; ++y) {
    const std::size_t row = std::size_t(y) * std::size_t(width_);
    setSpan(row + std::size_t(c.left), row + std::size_t(c.right));
  }
}

Region Region::fromPicture(const Surface& picture, Pixel transparent) {
  Region r(picture.width(), picture.height());
  for (int y = 0; y < picture.height(); ++y) {
    const Pixel* row = picture.row(y);
    for (int x = 0; x < picture.width(); ++x)
      if ((row[x] & 0xFFFFFFu) != (transparent & 0xFFFFFFu)) r.set(x, y);
  }
  return r;
}

Region Region::fromAlpha(const Surface& picture) {
  Region r(picture.width(), picture.height());
  for (int y = 0; y < picture.height(); ++y) {
    const Pixel* row = picture.row(y);
    for (int x = 0; x < picture.width(); ++x)
      if (row[x] >> 24) r.set(x, y);
  }
  return r;
}

Region Region::fromRects(int width, int height, const std::vector<Rect>& rects) {
  Region r(width, height);
  for (const Rect& rect : rects) r.addRect(rect);
  return r;
}

namespace {

// The first target coordinate whose nearest source point is at or after v.
int scaledEdge(int v, int source, int target) { return int((int64_t(v) * target + source - 1) / source); }

}  // namespace

Region Region::fromRectsScaled(int sourceWidth, int sourceHeight, const std::vector<Rect>& rects, int width,
                               int height) {
  Region r(width, height);
  // The sizes divide in scaledEdge, so zero must not get there.
  if (sourceWidth <= 0 || sourceHeight <= 0) return r;
  // Each rectangle is mapped on its own, so the source size, whatever a file
  // claims, is never allocated; the result equals fromRects(...).scaled(...).
  for (const Rect& rect : rects) {
    const Rect c = rect.intersect({0, 0, sourceWidth, sourceHeight});
    if (c.empty()) continue;
    // Going from width 10 to 4, columns 3 to 6 become 2 to 3, as target column 2 reads source
    // column 5. Columns 3 to 5 become 2 to 2, which addRect drops: no target column reads them.
    r.addRect({scaledEdge(c.left, sourceWidth, r.width_), scaledEdge(c.top, sourceHeight, r.height_),
               scaledEdge(c.right, sourceWidth, r.width_), scaledEdge(c.bottom, sourceHeight, r.height_)});
  }
  return r;
}

Rect Region::bounds() const {
  // The edges start inside out, so right stays 0 when no bit is set and the result is an empty
  // Rect.
  int left = width_, top = height_, right = 0, bottom = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (contains(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x + 1);
        top = std::min(top, y);
        // Rows come in rising order, so the latest hit is the lowest.
        bottom = y + 1;
      }
  return right > left ? Rect{left, top, right, bottom} : Rect{};
}

Region Region::scaled(int width, int height) const {
  Region r(width, height);
  if (width_ == 0 || height_ == 0) return r;
  for (int y = 0; y < r.height_; ++y) {
    // Rounds down, so sy stays below height_: 10 rows shown in 4 read rows 0, 2, 5 and 7.
    const int sy = int(int64_t(y) * height_ / r.height_);
    for (int x = 0; x < r.width_; ++x)
      if (contains(int(int64_t(x) * width_ / r.width_), sy)) r.set(x, y);
  }
  return r;
}

}  // namespace plat::gui
