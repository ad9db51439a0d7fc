#pragma once
// Drawing on a 32-bit surface: a handful of plain verbs over a Surface, with a
// stack of clip rectangles and a translation. Rectangles exclude their right
// and bottom edges. Every verb clips both against the destination's clip and
// against its source surfaces: no rectangle, however large, negative or empty,
// makes a verb read or write outside a surface.
#include <cstdint>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"

namespace plat {

class Painter {
 public:
  explicit Painter(Surface& target);

  Surface& target() { return target_; }

  // Clip rectangles are given in the current (translated) coordinates; each
  // pushed one is intersected with the one before.
  void pushClip(const Rect& r);
  void popClip();
  // The current clip in the current (translated) coordinates.
  Rect clip() const;

  // Moves the origin of everything drawn afterwards by (dx, dy).
  void translate(int dx, int dy);
  Point translation() const { return offset_; }

  void setPixel(Point p, Pixel colour);
  void fillRect(const Rect& r, Pixel colour);
  // A frame of `thickness` pixels inside the rectangle.
  void frameRect(const Rect& r, Pixel colour, int thickness = 1);
  // As GDI's LineTo: the end point itself is not drawn.
  void drawLine(Point a, Point b, Pixel colour);
  // Inverts red, green and blue; alpha stays.
  void invertRect(const Rect& r);

  void blit(const Surface& src, const Rect& srcRect, Point dst);
  // Pixels equal to `key` in red, green and blue (alpha ignored) are skipped.
  void blitColorKey(const Surface& src, const Rect& srcRect, Point dst, Pixel key);
  // Nearest-neighbour scaling of srcRect onto dst. A negative width or height
  // of either rectangle mirrors, as StretchBlt does.
  void stretchBlit(const Surface& src, const Rect& srcRect, const Rect& dst);
  // Per channel (a * (255 - weight) + b * weight) / 255: weight 0 copies a,
  // 255 copies b. srcRect is read from both a and b.
  void blend(const Surface& a, const Surface& b, const Rect& srcRect, Point dst, int weight);
  // Source over destination with the source's own (straight) alpha, scaled
  // by `opacity` 0..255.
  void blitAlpha(const Surface& src, const Rect& srcRect, Point dst, int opacity = 255);
  // Blends `colour` onto the surface through an 8-bit coverage mask (glyphs).
  void drawCoverage(Point dst, int width, int height, const uint8_t* coverage, int pitch, Pixel colour);

 private:
  struct Span;  // a clipped copy: source and destination origin and size
  bool clipCopy(const Rect& srcBounds, const Rect& srcRect, Point dst, Span& out) const;
  Rect toDevice(const Rect& r) const;

  Surface& target_;
  std::vector<Rect> clips_;  // device coordinates; the back one is in force
  Point offset_;
};

}  // namespace plat
