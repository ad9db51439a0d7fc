/*
 * Blends two surfaces pixel by pixel into a third, by a weight from 0 to 1. The setters store
 * size, pictures and positions in one State shared by the whole process, so two blends cannot be
 * prepared side by side. Blend needs Begin and all three pictures, and otherwise writes nothing
 * and answers 0. End drops the pictures and the begun mark but keeps size and mode.
 */
#include "platform/fader/Fader.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Text.h"

namespace plat::fader {
namespace {

struct Picture {
  const Surface* source = nullptr;
  Surface* destination = nullptr;
  int32_t left = 0;
  int32_t top = 0;
};

struct State {
  int32_t width = 0;
  int32_t height = 0;
  Picture source1;
  Picture source0;
  Picture destination;
  int32_t mode = 16;
  bool begun = false;
};

State& state() {
  static State s;
  return s;
}

// Mixes all four bytes of a pixel alike, the top one included; w runs from 0 (a) to 255 (b).
// Adding 127 before the division rounds to nearest: bytes 0 and 200 at w 128 give (25600 + 127) /
// 255 = 100.
uint32_t mix(uint32_t a, uint32_t b, int w) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int ca = int((a >> shift) & 0xFF);
    const int cb = int((b >> shift) & 0xFF);
    out |= uint32_t((ca * (255 - w) + cb * w + 127) / 255) << shift;
  }
  return out;
}

// Shrinks the blend rectangle (origin 0, 0, size w x h) so that it lies inside
// a picture whose rectangle starts at (left, top).
void clipTo(const Surface& s, int32_t left, int32_t top, int& x0, int& y0, int& x1, int& y1) {
  // Left 30 in a picture 100 wide ends the columns at 70; left -5 starts them at 5.
  x0 = std::max(x0, -left);
  y0 = std::max(y0, -top);
  x1 = std::min(x1, s.width() - left);
  y1 = std::min(y1, s.height() - top);
}

}  // namespace

void SetDimensions(int32_t width, int32_t height) {
  state().width = width;
  state().height = height;
}

void SetSource1(const Surface* data, int32_t, int32_t left, int32_t top) {
  state().source1 = {data, nullptr, left, top};
}

void SetSource0(const Surface* data, int32_t, int32_t left, int32_t top) {
  state().source0 = {data, nullptr, left, top};
}

void SetDestination(Surface* data, int32_t, int32_t left, int32_t top) {
  state().destination = {nullptr, data, left, top};
}

void Begin() { state().begun = true; }

void SetParam(std::string_view name, int32_t value) {
  if (plat::text::equalsNoCase(name, "Mode")) state().mode = value;
}

int32_t Blend(float weight) {
  State& s = state();
  const Picture& p1 = s.source1;
  const Picture& p0 = s.source0;
  const Picture& d = s.destination;
  if (!s.begun || !p1.source || !p0.source || !d.destination) return 0;
  // NaN would pass through clamp unchanged, and lround has no defined result for it.
  if (!std::isfinite(weight)) return 0;
  const int w = int(std::lround(std::clamp(weight, 0.0f, 1.0f) * 255.0f));
  int x0 = 0, y0 = 0, x1 = s.width, y1 = s.height;
  clipTo(*p1.source, p1.left, p1.top, x0, y0, x1, y1);
  clipTo(*p0.source, p0.left, p0.top, x0, y0, x1, y1);
  clipTo(*d.destination, d.left, d.top, x0, y0, x1, y1);
  if (x1 <= x0 || y1 <= y0) return 0;
  for (int y = y0; y < y1; ++y) {
    const Pixel* r1 = p1.source->row(p1.top + y) + p1.left;
    const Pixel* r0 = p0.source->row(p0.top + y) + p0.left;
    Pixel* rd = d.destination->row(d.top + y) + d.left;
    for (int x = x0; x < x1; ++x) rd[x] = mix(r0[x], r1[x], w);
  }
  return int32_t((x1 - x0) * (y1 - y0));
}

void End() {
  State& s = state();
  s.source1 = {};
  s.source0 = {};
  s.destination = {};
  s.begun = false;
}

void reset() { state() = State{}; }

}  // namespace plat::fader
