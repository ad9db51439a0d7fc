#pragma once
// Drawing a waveform into 32-bit pixels: one column per pixel, each the
// lowest and highest sample of the frames it stands for (read from the
// sample's summary, so a long sample costs no more than a short one), over a
// background and with the zero line.
#include <cstdint>
#include <functional>

#include "platform/gfx/Surface.h"
#include "platform/waveeditor/WaveData.h"

namespace plat::waveeditor {

struct WaveLook {
  Pixel back = rgb(0, 0, 0);
  Pixel wave = rgb(0, 200, 0);
  Pixel zero = rgb(0xd4, 0xd4, 0xd4);
  // Pictures stretched over the whole area: the backdrop, and the one the
  // waveform's pixels are taken from. Either may be null.
  const Surface* background = nullptr;
  const Surface* foreground = nullptr;
  // Gain of the drawing: 0 draws full scale at the edges; 1 doubles the height.
  double contrast = 0.0;
};

// The first frame column x of `width` columns shows when `frames` frames from `start` are visible.
int64_t frameAtColumn(int x, int width, int64_t start, int64_t frames);
// The column a frame falls in (may lie outside 0..width-1).
int columnOfFrame(int64_t frame, int width, int64_t start, int64_t frames);

// Draws frames [start, start + frames) of the sample across `width` x `height`
// pixels at `pitch` pixels a row; writes nothing outside them.
void drawWaveform(const WaveData& wave, int64_t start, int64_t frames, Pixel* pixels, int width, int height, int pitch,
                  const WaveLook& look);
// The same for a sample of `length` frames known by the peaks of its frames
// (WaveData::peak's): the very pixels the sample itself draws.
using PeakOf = std::function<Peak(int64_t from, int64_t to)>;
void drawWaveform(int64_t length, const PeakOf& peakOf, int64_t start, int64_t frames, Pixel* pixels, int width,
                  int height, int pitch, const WaveLook& look);

}  // namespace plat::waveeditor
