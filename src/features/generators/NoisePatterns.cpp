// The noise generator's RANDOM and PERMUTATE: a new melody from a two-octave
// scale with a new rhythm, or the notes moved to new places in their order.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ProgramServices.h"
#include "features/generators/qb_NoiseGenerator.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/analogsynth/AnalogSynth.h"

namespace {

// Matrix rows of the scale from the top: two octaves of a natural minor
// scale, entry 8 (row 13, pitch 13) in the middle.
constexpr std::array<int32_t, 16> kScaleRows{0, 1, 3, 5, 6, 8, 10, 11, 13, 15, 17, 18, 20, 22, 23, 25};
constexpr int32_t kCentre = 8;

}  // namespace

void qb_NoiseGenerator::InitScaleTable() { scaleTable = kScaleRows; }

void qb_NoiseGenerator::RandomStepLengths() {
  FoundationContext* f = foundation();
  if (f == nullptr) return;
  int32_t r = f->toolBox.Zufall(4) - 1;
  for (int s = 1; s <= 16; ++s) stepLength[std::size_t(s)] = r;
  for (int p = 1; p <= 3; ++p) {
    r = f->toolBox.Zufall(4) - 1;
    const int stride = 1 << p;
    for (int j = 0; j <= 16 / stride - 1; ++j) stepLength[std::size_t(stride * j + 1)] = r;
  }
}

void qb_NoiseGenerator::RandomPattern() {
  FoundationContext* f = foundation();
  if (f == nullptr) return;
  const int32_t spread = f->toolBox.Zufall(7);  // 1
  RandomStepLengths();                          // 2
  int32_t skip = 0;                             // 3
  for (int i = 1; i <= 16; ++i) {
    if (skip > 0) {
      stepPitch[std::size_t(i)] = 0;
    } else if (i == 1) {
      stepPitch[1] = 26 - scaleTable[kCentre];
    } else {
      // With spread 8 the offset can reach 8 either way: entry 16 lies past
      // the table and entry 0 holds no note, so the step takes the outermost
      // scale note on that side instead.
      const int32_t offset = std::clamp(f->toolBox.ZufallMinusMax2MaxQUAD(spread, true), -(kCentre - 1), kCentre - 1);
      stepPitch[std::size_t(i)] = 26 - scaleTable[std::size_t(kCentre + offset)];
    }
    skip -= 1;
    if (skip < 0) {
      if (stepLength[std::size_t(i)] == 3)
        skip = 1;
      else if (stepLength[std::size_t(i)] == 4)
        skip = 3;
    }
  }
  refreshPattern();  // 4
}

void qb_NoiseGenerator::moveStep(std::array<int32_t, 17>& pos, int32_t k, int32_t q) {
  const auto from = std::size_t(pos[std::size_t(k)]);
  const int32_t pitch = stepPitch[from];
  stepPitch[from] = 0;
  stepPitch[std::size_t(q)] = pitch;
  std::swap(stepLength[from], stepLength[std::size_t(q)]);
  pos[std::size_t(k)] = q;
}

void qb_NoiseGenerator::PermutateSteps() {
  FoundationContext* f = foundation();
  std::array<int32_t, 17> pos{};  // 1
  int32_t c = 0;
  for (int s = 1; s <= 16; ++s)
    if (stepPitch[std::size_t(s)] != 0) pos[std::size_t(++c)] = s;
  if (c < 2 || f == nullptr) return;  // 2
  int32_t k = 2;                      // 4
  while (k <= 15 && pos[std::size_t(k + 1)] != 0) {
    const int32_t r = f->toolBox.ZufallMin2Max(1, pos[std::size_t(k + 1)] - pos[std::size_t(k - 1)] - 1);
    if (r > 0) moveStep(pos, k, pos[std::size_t(k - 1)] + r);
    ++k;
  }
  const int32_t r = f->toolBox.ZufallMin2Max(1, 16 - pos[std::size_t(c - 1)]);  // 5
  if (r > 0) moveStep(pos, c, pos[std::size_t(c - 1)] + r);
}

void qb_NoiseGenerator::PermutatePattern() {
  PermutateSteps();
  refreshPattern();
}

void qb_NoiseGenerator::refreshPattern() {
  guarded([&] { facade().UniversalBefehl("UB_ResetDrumMatrix", {skin::Variant(MATRIX_I)}); });
  for (int x = 1; x <= 16; ++x) {
    const int32_t p = stepPitch[std::size_t(x)];
    if (p != 0) {
      guarded([&] { facade().SetDrumMatrixElement(MATRIX_I, x, 26 - p, 1); });
      guarded([&] { plat::analogsynth::fnSetStepPitch(x, p); });
    } else {
      guarded([&] { plat::analogsynth::fnSetStepPitch(x, 0); });
    }
    char name[32];
    std::snprintf(name, sizeof name, "NG_%02d_16TH_SCROLL", x);
    const int32_t scroller = guardedOr(0, [&] { return facade().GetElementIndex(name); });
    guarded([&] { facade().SetScrollerValue(scroller, stepLength[std::size_t(x)]); });
  }
}
