/*
 * Builds a 16-bit PCM WAV image in memory, header first and then the samples, writing each number
 * low byte first whatever the host's byte order.
 */
#include "EngineFixture.h"

namespace engine_test {

std::string wavBytes(const std::vector<int16_t>& samples, int channels, int rate) {
  std::string out;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
  };
  auto put16 = [&](uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
  };
  const auto data = uint32_t(samples.size() * 2);
  out += "RIFF";
  // The RIFF size leaves out its own 8-byte start: 36 header bytes follow, then the samples, so
  // three samples give 42.
  put32(36 + data);
  out += "WAVEfmt ";
  put32(16);
  put16(1);
  put16(uint16_t(channels));
  put32(uint32_t(rate));
  put32(uint32_t(rate * channels * 2));
  put16(uint16_t(channels * 2));
  put16(16);
  out += "data";
  put32(data);
  for (int16_t s : samples) put16(uint16_t(s));
  return out;
}

}  // namespace engine_test
