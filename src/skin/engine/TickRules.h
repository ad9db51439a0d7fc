#pragma once
// The timing and geometry rules of the UI tick, window drags, the resize
// frame and quicktips, kept apart from the windows they act on.
#include <cstdint>

#include "platform/gfx/Geometry.h"

namespace skin::engine {

inline constexpr int32_t kPushReleaseMs = 250;
inline constexpr int32_t kQuicktipDelayMs = 500;

// A pushed button springs back once strictly more than 250 ms have passed.
bool pushReleaseDue(uint32_t now, uint32_t pushStartTime);
// A quicktip shows once at least 500 ms have passed since the last input.
bool quicktipDue(uint32_t now, uint32_t lastInputTime);

// The value a scroller takes for wheel notches: each notch moves a third of
// its jump step.
double wheelValue(int32_t currentValue, int32_t notches, double jumpStep);

// The mouse-lock rectangle, bounds inclusive.
struct MouseLockRect {
  int32_t x = 0, y = 0, xRange = 0, yRange = 0;
};
bool outsideMouseLock(const MouseLockRect& lock, int32_t x, int32_t y);

// Twips to whole pixels, halves to even.
int32_t twipsToPixels(double twips, int32_t twipsPerPixel);

// Where a dragged free-moveable child scene goes inside its parent: the grab
// point stays under the cursor, the left and top clamps come first, then the
// right and bottom ones.
plat::Point freeMoveablePlacement(plat::Point mouse, plat::Point grab, int32_t centerXTwips, int32_t centerYTwips,
                                  int32_t twipsPerPixelX, int32_t twipsPerPixelY, plat::Size window, plat::Size parent);

// The four one-pixel edges of the resize frame spanning (left, top) to the cursor.
struct ResizeFrame {
  plat::Rect left, top, right, bottom;
};
ResizeFrame resizeFrameFor(int32_t left, int32_t top, int32_t cursorX, int32_t cursorY);
// The smallest frame a resize may shrink to: a quarter of the start size, so
// a frame dragged back onto its corner never scales the scenes to nothing.
plat::Size minimumResizeFrame(plat::Size startSize);

// New size per thousand of the start-up size, halves to even.
int32_t resizePermille(int32_t framePixels, int32_t startupPixels);
// A recorded window size scaled by a per-mille factor, halves to even.
int32_t scaledByPermille(int32_t recordedPixels, int32_t permille);

}  // namespace skin::engine
