#pragma once
// Small helpers on whole surfaces, mostly for checking what was drawn.
#include <cstdint>
#include <optional>

#include "platform/gfx/Surface.h"

namespace plat {

// A copy of a part of a surface; what lies outside the source is 0.
Surface copyRect(const Surface& src, const Rect& r);

// Pixels that differ (all four channels compared); -1 when the sizes differ.
int64_t countDifferentPixels(const Surface& a, const Surface& b);
// The first differing pixel in reading order; nullopt when equal. Surfaces of
// different sizes differ at (0, 0).
std::optional<Point> firstDifference(const Surface& a, const Surface& b);

// Pixels equal to `colour` in red, green and blue within r.
int64_t countPixels(const Surface& s, const Rect& r, Pixel colour);

}  // namespace plat
