// The sample editor's buffer and playback, pad settings read back as set,
// effect values, and the call log.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "AudioEngineFixture.h"

namespace ae = plat::audioengine;
using engine_test::EngineFixture;
using engine_test::Text;

class EditorAndEffects : public EngineFixture {};

TEST_F(EditorAndEffects, EditorBufferIsOnlyHandedOutForALengthItCanHold) {
  start();
  int32_t address = 0;
  ASSERT_EQ(ae::AlocateEditSample(100, &address), 0);
  ASSERT_NE(address, 0);
  int32_t frames = 0;
  int16_t* buffer = ae::editBuffer(address, &frames);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(frames, 100);
  const int32_t first = address;
  for (int32_t bad : {0, -5, ae::kMaxEditFrames + 1}) {
    EXPECT_NE(ae::AlocateEditSample(bad, &address), 0) << bad;
    EXPECT_EQ(address, first) << bad;  // the caller's variable keeps the earlier buffer
  }
  ASSERT_EQ(ae::AlocateEditSample(50, &address), 0);
  EXPECT_NE(address, first);
  EXPECT_EQ(ae::editBuffer(first, &frames), nullptr);  // the earlier buffer is gone
  EXPECT_EQ(ae::editBuffer(0, &frames), nullptr);
}

// The frames the studio shared with the buffer may be the last share of an
// hour's sound: whatever takes their place, they are freed off the caller's
// thread, whose screen would wait for that.
TEST_F(EditorAndEffects, TheFramesABufferLetsGoOfAreFreedOffTheCallersThread) {
  start();
  const struct {
    const char* door;
    void (*letGo)(int32_t& address);
  } doors[] = {
      {"a new buffer", [](int32_t& address) { ae::AlocateEditSample(100, &address); }},
      {"other frames shared",
       [](int32_t& address) {
         ae::shareEditBuffer(address, std::make_shared<const plat::files::Frames16>(200, int16_t(1)), 0, 100);
       }},
  };
  for (const auto& d : doors) {
    SCOPED_TRACE(d.door);
    int32_t address = 0;
    ASSERT_EQ(ae::AlocateEditSample(100, &address), 0);
    std::atomic<bool> freed{false};
    std::atomic<bool> here{false};
    const std::thread::id caller = std::this_thread::get_id();
    plat::files::SharedFrames frames(new plat::files::Frames16(200, int16_t(7)), [&](const plat::files::Frames16* f) {
      here = std::this_thread::get_id() == caller;
      delete f;
      freed = true;
    });
    ASSERT_TRUE(ae::shareEditBuffer(address, std::move(frames), 0, 100));
    d.letGo(address);
    for (int n = 0; n < 1000 && !freed; ++n) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(freed) << "the frames were never freed";
    EXPECT_FALSE(here);
  }
}

TEST_F(EditorAndEffects, EditorPlaybackStreamsAndEnds) {
  start();
  int32_t address = 0;
  ae::AlocateEditSample(44100, &address);
  int32_t frames = 0;
  int16_t* buffer = ae::editBuffer(address, &frames);
  std::fill(buffer, buffer + 2 * frames, int16_t(8192));
  ae::EditPlay(1);
  plat::clock::advance(500);
  EXPECT_EQ(ae::GetNoStreamedSamples(), 22050);
  double l = 0, r = 0;
  ae::GetEditorVolume(&l, &r);
  EXPECT_NEAR(l, 25.0, 1e-4);  // percent of full scale
  plat::clock::advance(600);
  EXPECT_EQ(ae::GetNoStreamedSamples(), -1);
  Text path("C:\\Out\\edit.wav");
  EXPECT_EQ(ae::EditSaveSample(path.p()), 0);
  EXPECT_TRUE(plat::files::fileExists("C:\\Out\\edit.wav"));
}

// A long sample is saved a stretch at a time, its caller asked between the
// stretches how far the save is; a save given up there leaves the file that
// was there, and one gone on with writes the very bytes of a save not asked.
TEST_F(EditorAndEffects, ALongSaveTellsHowFarItIsAndOneGivenUpKeepsTheOldFile) {
  start();
  int32_t address = 0;
  ASSERT_EQ(ae::AlocateEditSample(44100 * 30, &address), 0);
  int32_t frames = 0;
  int16_t* buffer = ae::editBuffer(address, &frames);
  for (int32_t i = 0; i < 2 * frames; ++i) buffer[i] = int16_t((i * 7) % 20000 - 10000);
  const auto bytes = [](const char* winPath) {
    std::ifstream in(plat::files::toHost(winPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  Text plain("C:\\Out\\plain.wav"), asked("C:\\Out\\asked.wav");
  ASSERT_EQ(ae::EditSaveSample(plain.p()), 0);
  ASSERT_TRUE(plat::files::writeAll("C:\\Out\\asked.wav", "an older file"));
  for (const bool goOn : {false, true}) {
    SCOPED_TRACE(goOn ? "gone on" : "given up");
    std::vector<double> told;
    EXPECT_EQ(ae::EditSaveSample(asked.p(),
                                 [&](double done) {
                                   told.push_back(done);
                                   return goOn;
                                 }),
              goOn ? 0 : 2);
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_TRUE(told.front() > 0.0 && told.back() < 1.0);
    EXPECT_EQ(bytes("C:\\Out\\asked.wav"), goOn ? bytes("C:\\Out\\plain.wav") : "an older file");
  }
}

TEST_F(EditorAndEffects, PadSettingsReadBackAsSet) {
  start();
  // The pad reader takes the pitch as result x 24 - 12 semitones of what was sent as semitones / 12.
  for (int semitones = -12; semitones <= 12; ++semitones) {
    ae::GrooveSetPadPitch(2, semitones / 12.0);
    EXPECT_EQ(std::lround(ae::GrooveGetPadPitch(2) * 24 - 12), semitones);
  }
  ae::GrooveSetPadVolume(2, 0.6);
  ae::GrooveSetPadPanorama(2, 0.2);
  ae::GroovePadFx(2, 1);
  ae::GroovePadReverse(2, 1);
  EXPECT_EQ(ae::GrooveGetPadVolume(2), 0.6);
  EXPECT_EQ(ae::GrooveGetPadPanorama(2), 0.2);
  EXPECT_EQ(ae::GrooveGetPadFX(2), 1);
  EXPECT_EQ(ae::GrooveGetPadReverse(2), 1);
  EXPECT_EQ(ae::GrooveGetPadFX(16), 0);  // outside the sixteen pads
}

TEST_F(EditorAndEffects, MatrixCellsFollowTheirEdits) {
  start();
  ae::HyperKeyToggle(24, 15, 1);
  ae::HyperKeyConnect(24, 15, 4);
  ae::HyperKeyAccentToggle(24, 15);
  ae::BassKeyToggle(0, 0, 1);
  ae::BassKeySlideUpToggle(0, 0);
  ae::BassKeySlideDownToggle(0, 1);
  ae::HyperKeyToggle(25, 0, 1);  // outside the keys: nothing
  int32_t hyper[400], bass[400];
  std::fill(hyper, hyper + 400, -1);
  ae::HyperGetMatrixState(hyper, 25, 16);
  ae::BassGetMatrixState(bass, 25, 16);
  EXPECT_EQ(hyper[24 * 16 + 15], 1 | 4 | 8);
  EXPECT_EQ(std::count(hyper, hyper + 400, 0), 399);
  EXPECT_EQ(bass[0], 1 | 16);
  EXPECT_EQ(bass[1], 32);
  int32_t accent = -1, slide = 0;
  ae::HyperGetKeyAccent(24, 15, &accent);
  ae::BassGetKeySlide(0, 0, &slide);
  EXPECT_EQ(accent, 1);
  EXPECT_EQ(slide, 1);
  ae::HyperKeyToggle(24, 15, 0);  // clearing the note clears what it carried
  ae::HyperGetMatrixState(hyper, 25, 16);
  EXPECT_EQ(hyper[24 * 16 + 15], 0);
}

TEST_F(EditorAndEffects, MasterEffectGettersAnswerWhatWasSet) {
  start();
  ae::MReverbSetTime(0.3);
  ae::MReverbSetPredelay(0.4);
  ae::MEchoSetFeedback(0.7);
  ae::MChorusSetSpeed(0.9);
  ae::MChorusSetDrive(0.1);
  ae::MReverbUse(1);
  EXPECT_EQ(ae::MReverbGetTime(0), 0.3);
  EXPECT_EQ(ae::MReverbGetPredelay(0), 0.4);
  EXPECT_EQ(ae::MEchoGetFeedback(0), 0.7);
  EXPECT_EQ(ae::MChorusGetSpeed(0), 0.9);
  EXPECT_EQ(ae::MChorusGetDrive(), 0.1);
  EXPECT_EQ(ae::MReverbUsage(), 1);
  EXPECT_EQ(ae::MEchoUsage(), 0);
  // The sweep curve runs from the cut-off to the direction's end.
  ae::PowerSweepSetCutOff(0.2);
  ae::PowerSweepSetDirection(0.8);
  EXPECT_NEAR(ae::GetSweepSliderValue(0.0, 23), 0.2, 1e-12);
  EXPECT_NEAR(ae::GetSweepSliderValue(1.0, 23), 0.8, 1e-12);
}

TEST_F(EditorAndEffects, EveryCallIsAppendedToTheLogFile) {
  const std::string log = (temp_.path() / "engine.log").string();
  setenv("QUELBO_ENGINE_LOG", log.c_str(), 1);
  Text folder("C:\\Quelbo\\QSB\\");
  ae::SetPathForBlockType(folder.p(), 1);
  start();
  ae::MainPlay(1);
  ae::SetMasterPitch(1.25);
  double pos = 0;
  ae::GetPlayPos(&pos);
  // The setting is read once: a log named no longer is written until the engine is made anew.
  unsetenv("QUELBO_ENGINE_LOG");
  ae::MainPlay(1);
  ae::resetForTests();
  ae::MainPlay(0);  // no longer logged
  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "SetPathForBlockType,C:\\Quelbo\\QSB\\,1",
                       "DoAudioProxyInit,C:\\P\\Modules,ArrangerConstants\\ArrangerConstants_a.txt,,2010,20,480,280,"
                       "2.33333333333333,48,1,1,1",
                       "MainPlay,1", "SetMasterPitch,1.25", "GetPlayPos,out", "MainPlay,1"}));
}

TEST_F(EditorAndEffects, StartFailsWithoutALayoutFileOrArrangerArea) {
  struct Case {
    const char* layout;
    int32_t w, h;
  } cases[] = {{"ArrangerConstants\\", 480, 280}, {"", 480, 280}, {"ArrangerConstants\\a.txt", 0, 280}};
  for (const Case& c : cases) {
    Text modules("C:\\P\\Modules"), layout(c.layout), empty("");
    EXPECT_EQ(ae::DoAudioProxyInit(modules.p(), layout.p(), empty.p(), 0, 0, c.w, c.h, 2.0, 48, 1, 1, 1), 0)
        << c.layout;
    EXPECT_FALSE(ae::isRunning());
  }
  start();
  EXPECT_TRUE(ae::isRunning());
  Text modules("C:\\P\\Modules"), layout("ArrangerConstants\\a.txt"), empty("");
  EXPECT_EQ(ae::DoAudioProxyInit(modules.p(), layout.p(), empty.p(), 0, 0, 10, 10, 2.0, 48, 1, 1, 1), 0);
}
