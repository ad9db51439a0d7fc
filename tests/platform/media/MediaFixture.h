#pragma once
// A fresh installation root on the fake clock, with helpers that make wave
// and MP3 files for the media stand-ins.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/media/Mci.h"
#include "platform/media/WaveFile.h"
#include "support/TempDir.h"

namespace mediatest {

// A sine of `frames` frames, every channel the same.
inline plat::media::Pcm16 tone(int32_t rate, int32_t channels, int64_t frames, double hz = 440.0) {
  plat::media::Pcm16 pcm;
  pcm.rate = rate;
  pcm.channels = channels;
  pcm.samples.resize(static_cast<std::size_t>(frames * channels));
  for (int64_t i = 0; i < frames; ++i)
    for (int32_t c = 0; c < channels; ++c)
      pcm.samples[static_cast<std::size_t>(i * channels + c)] =
          static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * double(i) / rate));
  return pcm;
}

// An MP3 file (libsndfile's MPEG layer III writer) of a tone.
inline bool writeMp3(const std::filesystem::path& host, int32_t rate, int32_t channels, int64_t frames) {
  const plat::media::Pcm16 pcm = tone(rate, channels, frames);
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  SNDFILE* f = sf_open(host.string().c_str(), SFM_WRITE, &info);
  if (f == nullptr) return false;
  const sf_count_t written = sf_writef_short(f, pcm.samples.data(), frames);
  sf_close(f);
  return written == frames;
}

struct Answer {
  int32_t error;
  std::string text;
};

// Sends with a buffer of 128 spaces, as the players do; the text up to the zero.
inline Answer send(const std::string& command) {
  char buffer[129];
  std::memset(buffer, ' ', 128);
  buffer[128] = '\0';
  const int32_t error = plat::media::mciSendString(command.c_str(), buffer, 127, 0);
  return {error, std::string(buffer)};
}

}  // namespace mediatest

class MediaFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::clock::useFakeClock(1000);
    plat::files::setRoot(temp_.path());
    std::filesystem::create_directories(temp_.path() / "c" / "w");
    plat::media::resetMciForTests();
  }
  void TearDown() override {
    plat::media::resetMciForTests();
    plat::clock::useRealClock();
  }
  std::filesystem::path host(const std::string& winPath) const { return plat::files::toHost(winPath); }
  void writeTone(const std::string& winPath, int32_t rate, int32_t channels, int64_t frames) {
    ASSERT_TRUE(plat::media::writeWaveFile(winPath, mediatest::tone(rate, channels, frames))) << winPath;
  }

  testsupport::TempDir temp_;
};
