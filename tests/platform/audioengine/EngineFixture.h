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
#include "platform/gui/HeadlessBackend.h"
#include "support/TempDir.h"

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

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::clock::useFakeClock(5000);
    ws_ = &plat::gui::initWith(std::make_unique<plat::gui::HeadlessBackend>(plat::Size{1024, 768}));
    plat::files::setRoot(temp_.path());
    for (const char* folder : {"c/Out", "c/Mix", "c/S"}) std::filesystem::create_directories(temp_.path() / folder);
    plat::audioengine::resetForTests();
  }
  void TearDown() override {
    plat::audioengine::resetForTests();
    plat::gui::shutdown();
    plat::clock::useRealClock();
  }

  // Starts the engine with an arranger of 480 x 280 pixels.
  void start() {
    Text modules("C:\\P\\Modules"), layout("ArrangerConstants\\ArrangerConstants_a.txt"), empty("");
    ASSERT_EQ(plat::audioengine::DoAudioProxyInit(modules.p(), layout.p(), empty.p(), 2010, 20, 480, 280,
                                                  140.0 / 60.0, 48, 1, 1, 1),
              1);
  }
  // A shown top-level window the engine's views can sit in.
  plat::gui::Hwnd parentWindow() {
    return ws_->createWindow(0, plat::Rect::fromSize(0, 0, 1000, 700),
                             plat::gui::style::Popup | plat::gui::style::Visible);
  }
  void run(uint32_t ms, uint32_t step = 10) {
    ws_->processPendingMessagesOnce();
    for (uint32_t t = 0; t < ms; t += step) {
      plat::clock::advance(step);
      ws_->processPendingMessagesOnce();
    }
  }
  void writeFile(const std::string& winRelative, const std::string& bytes) { temp_.write(winRelative, bytes); }

  plat::gui::WindowSystem& ws() { return *ws_; }
  testsupport::TempDir temp_;

 private:
  plat::gui::WindowSystem* ws_ = nullptr;
};

}  // namespace engine_test
