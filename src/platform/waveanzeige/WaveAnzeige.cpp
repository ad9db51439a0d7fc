/*
 * Both entry points only fill in a look and hand it to one shared routine, which checks the
 * buffer, loads the file and draws its full length; the answer is 0 when the file loaded and 1
 * otherwise.
 */
#include "platform/waveanzeige/WaveAnzeige.h"

#include "platform/gfx/Surface.h"
#include "platform/waveeditor/WaveDraw.h"

namespace plat::waveanzeige {

namespace {

using waveeditor::WaveData;
using waveeditor::WaveLook;

int32_t draw(std::string_view winPath, void* pixels, int32_t width, int32_t height, int32_t pitch, WaveLook look,
             bool keepBackground) {
  // A row must fit in the pitch: at width 100, a pitch of 399 is refused before any pixel is
  // touched and 400 passes.
  if (pixels == nullptr || width <= 0 || height <= 0 || pitch < width * 4) return 1;
  auto* px = static_cast<Pixel*>(pixels);
  const int pitchPixels = pitch / 4;
  // The plain drawing keeps the picture behind the wave: a copy of it is its backdrop.
  Surface backdrop;
  if (keepBackground) {
    backdrop = Surface(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) backdrop.row(y)[x] = px[std::size_t(y) * std::size_t(pitchPixels) + x];
    // `look` is a by-value copy, so the caller's own never holds this pointer to a local.
    look.background = &backdrop;
  }
  WaveData wave;
  const bool loaded = wave.load(winPath);
  // Runs after a failed load too; only the answer tells the caller.
  waveeditor::drawWaveform(wave, 0, wave.length(), px, width, height, pitchPixels, look);
  return loaded ? 0 : 1;
}

}  // namespace

int32_t WaveAnzeige(std::string_view winPath, void* pixels, int32_t width, int32_t height, int32_t pitch) {
  WaveLook look;
  look.wave = rgb(0, 0, 0);
  look.zero = rgb(0x80, 0x80, 0x80);
  return draw(winPath, pixels, width, height, pitch, look, true);
}

int32_t WaveAnzeigeFarbig(std::string_view winPath, void* pixels, int32_t width, int32_t height, int32_t pitch,
                          int32_t foreColour, int32_t zeroColour, int32_t backColour, float contrast) {
  WaveLook look;
  look.wave = fromColorref(uint32_t(foreColour));
  look.zero = fromColorref(uint32_t(zeroColour));
  look.back = fromColorref(uint32_t(backColour));
  look.contrast = contrast;
  return draw(winPath, pixels, width, height, pitch, look, false);
}

}  // namespace plat::waveanzeige
