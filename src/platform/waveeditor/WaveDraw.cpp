/*
 * Maps a range of frames onto pixel columns and paints in layers: background, zero line, then a
 * vertical bar per column from its lowest to its highest sample. The overload for a WaveData only
 * wraps its peak function and hands over to the general one. Both column functions use
 * whole-number arithmetic on the same visible range, so drawing and hit testing follow one scale.
 */
#include "platform/waveeditor/WaveDraw.h"

#include <algorithm>
#include <cmath>

namespace plat::waveeditor {

namespace {

Pixel pictureAt(const Surface& picture, int x, int y, int width, int height) {
  if (picture.empty() || width <= 0 || height <= 0) return 0;
  // Widened to 64 bits before multiplying. A picture 100 wide over 200 columns gives column 150
  // its own column 75.
  const int px = int(int64_t(x) * picture.width() / width), py = int(int64_t(y) * picture.height() / height);
  return picture.at(std::clamp(px, 0, picture.width() - 1), std::clamp(py, 0, picture.height() - 1));
}

}  // namespace

int64_t frameAtColumn(int x, int width, int64_t start, int64_t frames) {
  if (width <= 0) return start;
  // Multiplying first spreads the remainder: 1000 frames over 300 columns start at 0, 3, 6, 10.
  return start + static_cast<int64_t>(x) * frames / width;
}

int columnOfFrame(int64_t frame, int width, int64_t start, int64_t frames) {
  if (frames <= 0) return 0;
  const int64_t rel = frame - start;
  // Rounded down, also for frames before the start.
  const int64_t scaled = rel * width;
  // Plain division would round towards zero: one frame before the start, with 1000 frames over 200
  // columns, must give -1, not 0.
  return static_cast<int>(scaled >= 0 ? scaled / frames : -((-scaled + frames - 1) / frames));
}

void drawWaveform(const WaveData& wave, int64_t start, int64_t frames, Pixel* pixels, int width, int height, int pitch,
                  const WaveLook& look) {
  drawWaveform(
      wave.length(), [&wave](int64_t from, int64_t to) { return wave.peak(from, to); }, start, frames, pixels, width,
      height, pitch, look);
}

void drawWaveform(int64_t length, const PeakOf& peakOf, int64_t start, int64_t frames, Pixel* pixels, int width,
                  int height, int pitch, const WaveLook& look) {
  if (pixels == nullptr || width <= 0 || height <= 0 || pitch < width) return;
  for (int y = 0; y < height; ++y) {
    Pixel* row = pixels + std::size_t(y) * std::size_t(pitch);
    if (look.background != nullptr && !look.background->empty())
      for (int x = 0; x < width; ++x) row[x] = pictureAt(*look.background, x, y, width, height);
    else
      std::fill(row, row + width, look.back);
  }
  const int mid = height / 2;
  // At height 80 the middle is 40 and half is 39, so a sample of -32768 lands on row 79.
  const double half = std::max(1, height / 2 - 1);
  const double gain = std::max(0.0, 1.0 + look.contrast);
  auto yOf = [&](int sample) {
    return std::clamp(mid - static_cast<int>(std::lround(sample / 32768.0 * half * gain)), 0, height - 1);
  };
  // The zero line first: the waveform stands over it.
  std::fill(pixels + std::size_t(mid) * std::size_t(pitch), pixels + std::size_t(mid) * std::size_t(pitch) + width,
            look.zero);
  if (length > 0 && frames > 0) {
    for (int x = 0; x < width; ++x) {
      const int64_t from = frameAtColumn(x, width, start, frames);
      // Zoomed in past one frame a pixel, neighbouring columns start on the same frame; each still
      // needs one to read.
      const int64_t to = std::max(from + 1, frameAtColumn(x + 1, width, start, frames));
      if (from >= length) break;
      const Peak p = peakOf(from, to);
      const int top = yOf(p.high), bottom = yOf(p.low);
      for (int y = top; y <= bottom; ++y)
        pixels[std::size_t(y) * std::size_t(pitch) + std::size_t(x)] =
            look.foreground != nullptr && !look.foreground->empty() ? pictureAt(*look.foreground, x, y, width, height)
                                                                    : look.wave;
    }
  }
}

}  // namespace plat::waveeditor
