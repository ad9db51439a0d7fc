#pragma once
// WAV files for tests: built chunk by chunk (any layout, right or broken),
// or written by libsndfile in a given form, and read back.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace testsupport::wave {

inline std::string le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
inline std::string le16(uint16_t v) { return {char(v), char(v >> 8)}; }

// A chunk with its id and size, padded to an even length.
inline std::string chunk(const std::string& id, const std::string& body) {
  std::string c = id + le32(uint32_t(body.size())) + body;
  if (body.size() % 2 == 1) c.push_back('\0');
  return c;
}

// A format chunk; `extra` bytes past the 16 (a size word and zeros).
inline std::string fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, int extra = 0) {
  const uint16_t align = uint16_t(channels * bits / 8);
  std::string body = le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
  if (extra > 0) body += le16(uint16_t(extra - 2)) + std::string(std::size_t(extra - 2), '\0');
  return chunk("fmt ", body);
}

inline std::string riff(const std::string& chunks) {
  return "RIFF" + le32(uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

// 16-bit samples of a sine, interleaved, as the bytes of a data chunk's body.
inline std::string sine16(int frames, int channels) {
  std::string out;
  for (int i = 0; i < frames; ++i)
    for (int ch = 0; ch < channels; ++ch) out += le16(uint16_t(int16_t(12000 * std::sin(i * 0.05))));
  return out;
}

// Minutes or an hour of a 16-bit stereo WAV (at 44.1 kHz unless told): a
// second of a sine over and over, written a second at a time, so that
// neither the test's memory nor its time grows much with the length.
inline bool writeLongSine16(const std::filesystem::path& host, int seconds, int rate = 44100) {
  std::filesystem::create_directories(host.parent_path());
  std::ofstream out(host, std::ios::binary);
  const std::string second = sine16(rate, 2), format = fmt(1, 2, uint32_t(rate), 16);
  const auto data = uint32_t(second.size() * std::size_t(seconds));
  out << "RIFF" << le32(uint32_t(4 + format.size() + 8 + data)) << "WAVE" << format << "data" << le32(data);
  for (int s = 0; s < seconds; ++s) out << second;
  return out.good();
}

// A sine written by libsndfile in the given form (SF_FORMAT_...).
inline bool writeSine(const std::filesystem::path& host, int format, int channels, int rate, int frames) {
  std::filesystem::create_directories(host.parent_path());
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(host.c_str(), SFM_WRITE, &info);
  if (f == nullptr) return false;
  std::vector<double> s(std::size_t(frames) * std::size_t(channels));
  for (int i = 0; i < frames; ++i)
    for (int ch = 0; ch < channels; ++ch) s[std::size_t(i * channels + ch)] = 0.5 * std::sin(i * 0.05);
  const sf_count_t n = sf_writef_double(f, s.data(), frames);
  sf_close(f);
  return n == frames;
}

// Interleaved float samples written as they are into a 32-bit float WAV at
// 44.1 kHz (no clipping: a damaged file's NaN and infinities stay).
inline bool writeFloats(const std::filesystem::path& host, int channels, const std::vector<float>& values) {
  std::filesystem::create_directories(host.parent_path());
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* f = sf_open(host.c_str(), SFM_WRITE, &info);
  if (f == nullptr) return false;
  const sf_count_t frames = sf_count_t(values.size()) / channels;
  const sf_count_t n = sf_writef_float(f, values.data(), frames);
  sf_close(f);
  return n == frames;
}

// Samples of a damaged float file, and what a reader holds of each, as a
// float and as a 16-bit sample: what is no number is silence, the rest is
// held to full scale.
struct DamagedSample {
  float stored, held;
  int16_t held16;
};
inline std::vector<DamagedSample> damagedSamples() {
  const float inf = std::numeric_limits<float>::infinity();
  return {{0.5f, 0.5f, 16384}, {std::nanf(""), 0.0f, 0}, {inf, 0.0f, 0},          {-inf, 0.0f, 0},
          {1.5f, 1.0f, 32767}, {-3.0f, -1.0f, -32768},   {-0.25f, -0.25f, -8192}, {std::nanf(""), 0.0f, 0}};
}
// Those samples as a mono float file.
inline bool writeDamagedFloats(const std::filesystem::path& host) {
  std::vector<float> stored;
  for (const DamagedSample& d : damagedSamples()) stored.push_back(d.stored);
  return writeFloats(host, 1, stored);
}

struct Samples {
  int rate = 0, channels = 0;
  std::vector<float> values;  // interleaved
  int64_t frames() const { return channels > 0 ? int64_t(values.size()) / channels : 0; }
  float peak() const {
    float p = 0.0f;
    for (float v : values) p = std::max(p, std::fabs(v));
    return p;
  }
};

// What libsndfile reads from a file; nothing when it reads nothing.
inline Samples read(const std::filesystem::path& host) {
  Samples out;
  SF_INFO info{};
  if (SNDFILE* f = sf_open(host.c_str(), SFM_READ, &info)) {
    out.rate = info.samplerate;
    out.channels = info.channels;
    out.values.resize(std::size_t(info.frames * info.channels));
    out.values.resize(std::size_t(sf_readf_float(f, out.values.data(), info.frames) * info.channels));
    sf_close(f);
  }
  return out;
}

}  // namespace testsupport::wave
