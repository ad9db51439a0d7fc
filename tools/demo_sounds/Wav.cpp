/*
 * Builds a WAV file in memory, header first and then the samples, with each number written low
 * byte first. Both sizes in the header derive from the same data length.
 */
#include "Wav.h"

namespace demo {
namespace {

void put16(std::string& out, uint16_t v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char(v >> 8));
}

void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string encodeWav(const Sound& sound) {
  const uint16_t channels = uint16_t(sound.channels);
  const uint16_t blockAlign = uint16_t(channels * 2);
  const uint32_t dataBytes = uint32_t(sound.frames() * blockAlign);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // Counts what follows this field: 36 header bytes plus the data. A mono quarter bar of 18900
  // frames has 37800 data bytes, giving 37836.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, channels);
  put32(out, uint32_t(sound.sampleRate));
  put32(out, uint32_t(sound.sampleRate) * blockAlign);
  put16(out, blockAlign);
  put16(out, 16);
  out += "data";
  put32(out, dataBytes);
  for (std::size_t i = 0; i < sound.frames() * channels; ++i) put16(out, uint16_t(sound.samples[i]));
  return out;
}

}  // namespace demo
