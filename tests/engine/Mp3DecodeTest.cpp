// MP3 to WAV under the progress window: steps on the form's 100 ms timer,
// the window's bar, cancel, and sources that do not convert.
#include <memory>
#include <string>
#include <vector>

#include "engine/MP3Decode.h"
#include "foundation/FoundationContext.h"
#include "foundation/ProgressWindow.h"
#include "platform/gui/Gui.h"
#include "platform/media/MediaFixture.h"
#include "platform/files/WorkingFiles.h"
#include "platform/media/QsbKom.h"
#include "support/world/HeadlessWorld.h"

namespace {

namespace files = plat::files;
namespace gui = plat::gui;

// The library's calls written down, answering from a script of step results.
struct ScriptedQsbKom {
  int32_t startResult = 1;
  std::vector<int32_t> steps;  // results of SoundSchritt(0), the last repeated
  std::vector<std::string> calls;
  QsbKomCalls calls_() {
    return {[this](const char* s, int32_t, const char* d) {
              calls.push_back(std::string("SoundPlay ") + s + " " + d);
              return startResult;
            },
            [this](int32_t v) {
              calls.push_back("SoundSchritt " + std::to_string(v));
              if (v != 0 || steps.empty()) return 1000;
              const int32_t r = steps.front();
              if (steps.size() > 1) steps.erase(steps.begin());
              return r;
            },
            // Every conversion here writes its sound.
            [] { return false; }};
  }
};

class Mp3Decode : public MediaFixture {
 protected:
  void SetUp() override {
    MediaFixture::SetUp();
    ASSERT_TRUE(mediatest::writeMp3(host("C:\\w\\song.mp3"), 44100, 2, 6 * 44100));
  }
  void TearDown() override {
    plat::media::SoundSchritt(plat::media::kSoundStepDone);
    MediaFixture::TearDown();
  }
  // Presses the progress window's Cancel after `ms` of the modal loop.
  void cancelAfter(uint32_t ms) {
    gui::ws().setTimer(0, 77, ms, [this](uint32_t) {
      gui::ws().killTimer(0, 77);
      window_.Cancel_Click();
    });
  }

  testsupport::HeadlessWorld world_;
  FoundationContext foundation_;
  VerlaufForm window_;
};

TEST_F(Mp3Decode, ConvertsUnderTheProgressWindow) {
  MP3Decode decoder(foundation_, window_);
  const uint32_t start = plat::clock::now();
  decoder.StartFile("C:\\w\\song.mp3", "C:\\w\\song.wav", true);
  EXPECT_FALSE(window_.CancelClick);
  EXPECT_FALSE(window_.loaded());
  EXPECT_FALSE(decoder.loaded());
  EXPECT_EQ(decoder.progress(), 1000);
  EXPECT_DOUBLE_EQ(window_.awert, 1.0);
  EXPECT_GE(plat::clock::now() - start, 200u);  // more than one tick of the timer
  plat::media::Pcm16 wav;
  ASSERT_TRUE(plat::media::readWaveFile("C:\\w\\song.wav", wav));
  EXPECT_NEAR(double(wav.frames()), 6.0 * 44100, 1152.0);
  EXPECT_EQ(decoder.WhoAmI(), "MP3Decode");
}

TEST_F(Mp3Decode, CancelStopsTheConversion) {
  MP3Decode decoder(foundation_, window_);
  cancelAfter(150);  // after the first tick's steps, before the end
  decoder.StartFile("C:\\w\\song.mp3", "C:\\w\\song.wav", true);
  EXPECT_TRUE(window_.CancelClick);
  EXPECT_EQ(decoder.progress(), 1000);
  EXPECT_GT(window_.awert, 0.0);
  EXPECT_LT(window_.awert, 1.0);
  EXPECT_FALSE(files::fileExists("C:\\w\\song.wav"));
  EXPECT_EQ(plat::media::SoundSchritt(0), 1000);  // nothing runs any more
}

// What the drop and the imports tell the user: a file with no sound in it is
// refused with a word, the user's own Cancel is not, and a decoding the disk
// had no room for in the program's form is no success; none leaves a wave.
TEST_F(Mp3Decode, TheOutcomeTellsAFileWithoutSoundFromTheUsersCancel) {
  temp_.write("c/w/text.mp3", "This is a plain text file, no sound at all.\n");
  temp_.write("c/w/empty.mp3", "");
  ASSERT_TRUE(mediatest::writeMp3(host("C:\\w\\low.mp3"), 22050, 1, 44100));
  struct Case {
    const char* source;
    bool cancel;
    int64_t writeBudget;  // bytes the disk takes; -1 for no limit
    MP3Decode::Outcome outcome;
  } cases[] = {
      {"C:\\w\\low.mp3", false, -1, MP3Decode::Outcome::Decoded},
      {"C:\\w\\song.mp3", true, -1, MP3Decode::Outcome::Cancelled},
      {"C:\\w\\text.mp3", false, -1, MP3Decode::Outcome::NoSound},
      {"C:\\w\\empty.mp3", false, -1, MP3Decode::Outcome::NoSound},
      // Its 22.05 kHz wave (88 KB) is written, the 44.1 kHz one is not.
      {"C:\\w\\low.mp3", false, 120000, MP3Decode::Outcome::NotWritten},
      // The decoder's own wave finds no room, from the start or part of the way: no sound missing.
      {"C:\\w\\song.mp3", false, 0, MP3Decode::Outcome::NotWritten},
      {"C:\\w\\song.mp3", false, 300000, MP3Decode::Outcome::NotWritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    MP3Decode decoder(foundation_, window_);
    if (c.cancel) cancelAfter(150);
    files::setWriteBudget(c.writeBudget);
    EXPECT_EQ(decoder.DecodeToProgramForm(c.source, "C:\\w\\out.wav"), c.outcome);
    files::setWriteBudget(-1);
    int64_t frames = 0;
    int32_t rate = 0, channels = 0;
    const bool wave = plat::media::waveFileInfo("C:\\w\\out.wav", frames, rate, channels);
    EXPECT_EQ(wave, c.outcome == MP3Decode::Outcome::Decoded);
    if (wave) {
      EXPECT_EQ(rate, 44100) << "in the program's own form";
    }
    EXPECT_TRUE(files::deleteFile("C:\\w\\out.wav"));
  }
}

TEST_F(Mp3Decode, StepsAndTheirResults) {
  ScriptedQsbKom lib;
  lib.steps = {100, 200, 1500};  // a result above 1000 counts as 1000
  MP3Decode decoder(foundation_, window_, lib.calls_());
  decoder.StartFile("C:\\w\\song.mp3", "C:\\w\\out.wav", true);
  EXPECT_FALSE(window_.CancelClick);
  EXPECT_EQ(lib.calls, (std::vector<std::string>{"SoundPlay C:\\w\\song.mp3 C:\\w\\out.wav", "SoundSchritt 0",
                                                 "SoundSchritt 0", "SoundSchritt 0", "SoundSchritt 1000"}));
  EXPECT_DOUBLE_EQ(window_.awert, 1.0);
}

TEST_F(Mp3Decode, SourcesThatDoNotConvert) {
  temp_.write("c/w/nine.mp3", std::string(9, 'x'));
  temp_.write("c/w/ten.mp3", std::string(10, 'x'));
  struct Case {
    const char* source;
    int32_t startResult;
    bool soundPlayCalled;
    bool formStaysLoaded;
  } cases[] = {
      {"C:\\w\\missing.mp3", 1, false, false},
      {"C:\\w\\nine.mp3", 1, false, false},
      {"C:\\w\\ten.mp3", 2000, true, true},
      {"C:\\w\\song.mp3", 0, true, true},
  };
  for (const Case& c : cases) {
    ScriptedQsbKom lib;
    lib.startResult = c.startResult;
    MP3Decode decoder(foundation_, window_, lib.calls_());
    decoder.StartFile(c.source, "C:\\w\\out.wav", true);
    EXPECT_TRUE(window_.CancelClick) << c.source;
    EXPECT_EQ(decoder.progress(), 1000) << c.source;
    EXPECT_EQ(!lib.calls.empty(), c.soundPlayCalled) << c.source;
    EXPECT_EQ(decoder.loaded(), c.formStaysLoaded) << c.source;
    EXPECT_FALSE(window_.loaded()) << c.source;
  }
}

TEST_F(Mp3Decode, WithoutTheWindowItRunsToTheEnd) {
  MP3Decode decoder(foundation_, window_);
  decoder.StartFile("C:\\w\\song.mp3", "C:\\w\\song.wav", false);
  EXPECT_FALSE(window_.CancelClick);
  EXPECT_TRUE(files::fileExists("C:\\w\\song.wav"));
  EXPECT_FALSE(decoder.loaded());
}

}  // namespace
