#pragma once
// The cross-fader library (fader.dll): blends two pictures into a third.
// Callers hand over, for every blend, the size of the rectangle, two sources
// and a destination (each a picture with the position of the rectangle in
// it), then Begin, SetParam("Mode", 16), Blend(weight) and End.
//
// A picture is a surface; the rectangle is clipped to all three pictures, so
// nothing is read or written outside them. End forgets the pictures, so a
// sequence that hands over no new source or destination blends nothing
// rather than pixels of the previous caller.
#include <cstdint>
#include <string_view>

#include "platform/gfx/Surface.h"

namespace plat::fader {

void SetDimensions(int32_t width, int32_t height);
// pitch is in bytes per row, as the caller knows it; the surface's own pitch
// is what counts.
void SetSource1(const Surface* data, int32_t pitch, int32_t left, int32_t top);
void SetSource0(const Surface* data, int32_t pitch, int32_t left, int32_t top);
void SetDestination(Surface* data, int32_t pitch, int32_t left, int32_t top);
void Begin();
// "Mode" (any case) is the only parameter; every mode blends linearly.
void SetParam(std::string_view name, int32_t value);
// Weight 0 leaves source 0 in the destination, 1 source 1, in between the
// linear mix (clamped to 0..1). Answers the number of pixels written.
int32_t Blend(float weight);
void End();

// Forgets a fade under way: a fresh start (tests).
void reset();

}  // namespace plat::fader
