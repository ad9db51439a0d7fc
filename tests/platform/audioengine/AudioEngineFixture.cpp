/*
 * Supplies the engine tests with input and with ways to measure output. Wave files are built as
 * bytes in memory and tones as float samples, files the engine has written are read back through
 * libsndfile, and levels or sounding frames are taken from the result. Two further helpers place a
 * pad pattern or an arranger clip through the engine's own entry points.
 */
#include "AudioEngineFixture.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine_test {

std::string wavBytes(const std::vector<int16_t>& samples, int channels, int rate) {
  std::string out;
  auto put32 = [&](uint32_t v) {
    // Shifting writes the lowest byte first whatever the host's byte order, as RIFF requires.
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
  };
  auto put16 = [&](uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
  };
  const auto data = uint32_t(samples.size() * 2);
  out += "RIFF";
  // The size leaves out the 8 bytes of this tag and size field: 36 more header bytes, then the
  // samples. One mono beat of 18900 samples gives 37800 + 36 = 37836.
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

std::vector<float> tone(double hz, int64_t frames, float level) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  for (int64_t i = 0; i < frames; ++i)
    out[i * 2] = out[i * 2 + 1] = level * float(std::sin(2.0 * std::numbers::pi * hz * double(i) / 44100.0));
  return out;
}

double rms(const std::vector<float>& s, int64_t from, int64_t to) {
  // An end past the last frame is clamped to it, so callers may ask for more than there is.
  const int64_t end = to < 0 ? int64_t(s.size() / 2) : std::min<int64_t>(to, int64_t(s.size() / 2));
  double sum = 0;
  for (int64_t i = from; i < end; ++i) sum += double(s[i * 2]) * s[i * 2];
  return std::sqrt(sum / double(std::max<int64_t>(end - from, 1)));
}

std::string click(int16_t value) {
  std::vector<int16_t> s(kBeat, 0);
  s[0] = value;
  return wavBytes(s);
}

Wave readBack(const std::filesystem::path& host) {
  Wave w;
  SF_INFO info{};
  SNDFILE* f = sf_open(host.c_str(), SFM_READ, &info);
  // A file that cannot be opened gives a Wave with no channels, whose frames() is 0.
  if (f == nullptr) return w;
  w.rate = info.samplerate;
  w.channels = info.channels;
  w.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
  sf_readf_float(f, w.samples.data(), info.frames);
  sf_close(f);
  return w;
}

std::vector<std::pair<int64_t, float>> sounding(const Wave& w, int ch) {
  std::vector<std::pair<int64_t, float>> out;
  for (int64_t i = 0; i < w.frames(); ++i)
    if (std::abs(w.at(i, ch)) > 1e-4) out.emplace_back(i, w.at(i, ch));
  return out;
}

void padThreeOnSteps0And6() {
  namespace ae = plat::audioengine;
  Text name("a"), file("C:\\S\\a.wav");
  ae::GrooveSetPadSound(3, name.p(), file.p(), 1, 4, 0, 0, 0, 0, -1);
  ae::GrooveSetPadVolume(3, 1.0);
  ae::GroovePadInMatrixToggle(3, 0, 1);
  ae::GroovePadInMatrixToggle(3, 6, 1);
}

void clip(int32_t track, float pos, double length, const char* name, const char* path) {
  Text n(name), f(path);
  // A failed ASSERT returns only from this helper; the calling test carries on.
  ASSERT_EQ(plat::audioengine::ArrangerCreateNewClip(track, pos, length, n.p(), f.p(), 1, 2, 0, 0, 0, 0, -1), 0);
}

}  // namespace engine_test
