#pragma once
// A fresh simulated engine on the fake clock, with a headless window system
// and an installation root in a temporary folder (drive C is <temp>/c).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audioengine/AudioEngine.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "support/TempDir.h"
#include "support/world/HeadlessWorld.h"

namespace engine_test {

// A writable 8-bit text buffer for an entry point.
struct Text {
  std::vector<char> bytes;
  explicit Text(std::string_view s) : bytes(s.begin(), s.end()) { bytes.push_back('\0'); }
  static Text spaces(std::size_t n) { return Text(std::string(n, ' ')); }
  char* p() { return bytes.data(); }
  std::string str() const { return std::string(bytes.data()); }
};

// Tiny 16-bit PCM WAV files: mono or stereo at 44100 Hz.
std::string wavBytes(const std::vector<int16_t>& samples, int channels = 1, int rate = 44100);

constexpr int kBeat = 18900;  // frames of one beat at the base tempo

// A sample of one beat: a single click of `value` at its first frame, silence after.
std::string click(int16_t value);

// A WAV file read back as float samples.
struct Wave {
  int rate = 0, channels = 0;
  std::vector<float> samples;
  float at(int64_t frame, int ch) const { return samples[static_cast<std::size_t>(frame * channels + ch)]; }
  int64_t frames() const { return channels ? int64_t(samples.size()) / channels : 0; }
};
Wave readBack(const std::filesystem::path& host);
// The frames of a channel that are not silent, with their values.
std::vector<std::pair<int64_t, float>> sounding(const Wave& w, int ch);

// A sine in both channels of interleaved stereo at 44100 Hz.
std::vector<float> tone(double hz, int64_t frames, float level = 0.25f);
// Root mean square of the left channel over frames [from, to); to below 0: to the end.
double rms(const std::vector<float>& s, int64_t from, int64_t to = -1);

// Pad 3 plays C:\S\a.wav at full volume on steps 0 and 6 of the groove pattern.
void padThreeOnSteps0And6();

// A clip of a wave file of its own on a track, at a beat, for some beats.
void clip(int32_t track, float pos, double length, const char* name, const char* path);

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::files::setRoot(temp_.path());
    for (const char* folder : {"c/Out", "c/Mix", "c/S"}) std::filesystem::create_directories(temp_.path() / folder);
    plat::audioengine::resetForTests();
  }
  void TearDown() override { plat::audioengine::resetForTests(); }

  // Starts the engine with an arranger of 480 x 280 pixels.
  void start() {
    Text modules("C:\\P\\Modules"), layout("ArrangerConstants\\ArrangerConstants_a.txt"), empty("");
    ASSERT_EQ(plat::audioengine::DoAudioProxyInit(modules.p(), layout.p(), empty.p(), 2010, 20, 480, 280, 140.0 / 60.0,
                                                  48, 1, 1, 1),
              1);
  }
  // A shown top-level window the engine's views can sit in.
  plat::gui::Hwnd parentWindow() {
    return ws_->createWindow(0, plat::Rect::fromSize(0, 0, 1000, 700),
                             plat::gui::style::Popup | plat::gui::style::Visible);
  }
  void run(uint32_t ms, uint32_t step = 10) { world_.run(ms, step); }
  void writeFile(const std::string& winRelative, const std::string& bytes) { temp_.write(winRelative, bytes); }

  plat::gui::WindowSystem& ws() { return *ws_; }

 private:
  testsupport::HeadlessWorld world_{5000};

 protected:
  testsupport::TempDir temp_;

 private:
  plat::gui::WindowSystem* ws_ = &world_.ws();
};

}  // namespace engine_test
