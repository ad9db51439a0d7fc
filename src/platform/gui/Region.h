#pragma once
// A window's shape: a 1-bit mask in window coordinates. A window with a region
// shows, and takes the mouse, only where the mask is set; outside the mask's
// size nothing is set.
#include <cstdint>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"

namespace plat::gui {

class Region {
 public:
  Region() = default;
  Region(int width, int height, bool set = false);

  // Set where the picture's pixel differs from the transparent colour (the
  // alpha byte is not compared).
  static Region fromPicture(const Surface& picture, Pixel transparent);
  // Set where the picture's pixel has a non-zero alpha.
  static Region fromAlpha(const Surface& picture);
  // The union of the rectangles, clipped to width x height.
  static Region fromRects(int width, int height, const std::vector<Rect>& rects);
  // The union of rectangles given on a sourceWidth x sourceHeight plane,
  // stretched to width x height as scaled() would (nearest point).
  static Region fromRectsScaled(int sourceWidth, int sourceHeight, const std::vector<Rect>& rects, int width,
                                int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool contains(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    const std::size_t i = std::size_t(y) * std::size_t(width_) + std::size_t(x);
    return (bits_[i >> 6] >> (i & 63)) & 1u;
  }
  bool contains(Point p) const { return contains(p.x, p.y); }
  void set(int x, int y, bool on = true);
  void addRect(const Rect& r);
  // The smallest rectangle holding every set point (empty when none is set).
  Rect bounds() const;
  bool empty() const { return bounds().empty(); }
  // The same shape stretched to another size (nearest point).
  Region scaled(int width, int height) const;

  friend bool operator==(const Region&, const Region&) = default;

 private:
  // Sets the bits [from, to) of the row-major bit array.
  void setSpan(std::size_t from, std::size_t to);

  int width_ = 0;
  int height_ = 0;
  std::vector<uint64_t> bits_;
};

}  // namespace plat::gui
