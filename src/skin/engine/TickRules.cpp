/*
 * Works out when timed UI actions are due and where dragged or resized things go, from the
 * arguments alone, so the caller supplies clock, cursor and sizes. Resizing takes two calls:
 * resizePermille turns the new frame size into a factor, and scaledByPermille applies it to each
 * recorded size.
 */
#include "skin/engine/TickRules.h"

#include <algorithm>

#include "platform/clock/Clock.h"
#include "platform/text/Text.h"

namespace skin::engine {

bool pushReleaseDue(uint32_t now, uint32_t pushStartTime) {
  return plat::clock::elapsed(pushStartTime, now) > kPushReleaseMs;
}

bool quicktipDue(uint32_t now, uint32_t lastInputTime) {
  return plat::clock::elapsed(lastInputTime, now) >= kQuicktipDelayMs;
}

// With value 50, two notches and a jump step of 6 the result is 50 + 2 * 6 / 3 = 54; negative
// notches lower it. No range is applied here.
double wheelValue(int32_t currentValue, int32_t notches, double jumpStep) {
  return static_cast<double>(currentValue) + static_cast<double>(notches) * jumpStep / 3.0;
}

bool outsideMouseLock(const MouseLockRect& lock, int32_t x, int32_t y) {
  return x > lock.x + lock.xRange || x < lock.x - lock.xRange || y > lock.y + lock.yRange || y < lock.y - lock.yRange;
}

int32_t twipsToPixels(double twips, int32_t twipsPerPixel) {
  if (twipsPerPixel == 0) return 0;
  return plat::text::toInt32(twips / twipsPerPixel);
}

plat::Point freeMoveablePlacement(plat::Point mouse, plat::Point grab, int32_t centerXTwips, int32_t centerYTwips,
                                  int32_t twipsPerPixelX, int32_t twipsPerPixelY, plat::Size window,
                                  plat::Size parent) {
  double cx = twipsPerPixelX ? static_cast<double>(centerXTwips) / twipsPerPixelX : 0.0;
  double cy = twipsPerPixelY ? static_cast<double>(centerYTwips) / twipsPerPixelY : 0.0;
  int32_t x = plat::text::toInt32((mouse.x - grab.x) - cx);
  int32_t y = plat::text::toInt32((mouse.y - grab.y) - cy);
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  // A window larger than its parent ends up with a negative position: 1000 wide in 800 gives x =
  // -200, so its right edge meets the parent's.
  if (x + window.width > parent.width) x = parent.width - window.width;
  if (y + window.height > parent.height) y = parent.height - window.height;
  return {x, y};
}

ResizeFrame resizeFrameFor(int32_t left, int32_t top, int32_t cursorX, int32_t cursorY) {
  const int32_t w = cursorX - left;
  const int32_t h = cursorY - top;
  // The right and bottom edges lie one pixel inside the cursor: from left 10 to cursor 110 the
  // width is 100 and the right edge is at 109.
  return {plat::Rect::fromSize(left, top, 1, h), plat::Rect::fromSize(left, top, w, 1),
          plat::Rect::fromSize(cursorX - 1, top, 1, h), plat::Rect::fromSize(left, cursorY - 1, w, 1)};
}

plat::Size minimumResizeFrame(plat::Size startSize) {
  return {std::max(2, startSize.width / 4), std::max(2, startSize.height / 4)};
}

int32_t resizePermille(int32_t framePixels, int32_t startupPixels) {
  // Without a usable start-up size the factor is 1000, which leaves sizes unchanged in
  // scaledByPermille. Otherwise 960 of 640 pixels gives 1500.
  if (startupPixels <= 0) return 1000;
  return plat::text::toInt32(static_cast<double>(framePixels) * 1000.0 / startupPixels);
}

int32_t scaledByPermille(int32_t recordedPixels, int32_t permille) {
  return plat::text::toInt32(static_cast<double>(recordedPixels) * permille / 1000.0);
}

}  // namespace skin::engine
