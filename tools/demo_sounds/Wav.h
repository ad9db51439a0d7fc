#pragma once
// A minimal RIFF WAVE writer: 16-bit PCM with the 16-byte format chunk, the
// form every reader of the program accepts.
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

struct Sound {
  int channels = 1;
  int sampleRate = 44100;
  std::vector<int16_t> samples;  // interleaved frames

  std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
};

// The complete file: "RIFF" header, "fmt " chunk of 16 bytes, "data" chunk.
std::string encodeWav(const Sound& sound);

}  // namespace demo
