#pragma once
// The waveform-picture library: draws the whole of a wave file's waveform
// into a picture's 32-bit pixels (0xAARRGGBB, `pitch` bytes a row), plain or
// in three colours. A path that names no readable sound file leaves the
// background with its zero line. Nothing is written outside width x height.
#include <cstdint>
#include <string_view>

namespace plat::waveanzeige {

// Plain: the waveform over the picture as it is (its pixels stay behind the wave).
int32_t WaveAnzeige(std::string_view winPath, void* pixels, int32_t width, int32_t height, int32_t pitch);
// Colours are BGR Longs ("&H" + six hex digits); contrast 0 draws full scale
// at the edges, 1 doubles the height.
int32_t WaveAnzeigeFarbig(std::string_view winPath, void* pixels, int32_t width, int32_t height, int32_t pitch,
                          int32_t foreColour, int32_t zeroColour, int32_t backColour, float contrast);

}  // namespace plat::waveanzeige
