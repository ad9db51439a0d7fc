// The recording studio on screen: a take recorded from the sound input (the
// QUELBO_RECORD_INPUT file) while the song plays with count-in and
// metronome, saved as a pool sample on the target track, and deleted; the
// CD page with no disc in the drive (Play and Pause ask for one); the
// studio's own right-click menu.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include "features/arranger/qb_Arranger.h"
#include "features/message/qb_Message.h"
#include "foundation/ProgressWindow.h"
#include "features/recording/qb_RecordingStudio.h"
#include "features/samplepool/qb_SamplePool.h"
#include "platform/files/Files.h"
#include "platform/files/WorkingFiles.h"
#include "platform/media/WaveFile.h"
#include "platform/scratch/Scratch.h"
#include "platform/toollib/ToolLib.h"
#include "platform/waveeditor/WaveEditor.h"
#include "ProgramFixture.h"
#include "skin/elements/MCWaveEditor2.h"
#include "skin/elements/turntable/MCScratchModul.h"
#include "platform/audioengine/entry/EngineState.h"
#include "support/WaveFiles.h"

using namespace programtest;

namespace {

using plat::media::Pcm16;
namespace ae = plat::audioengine;

// Four seconds of a ramp that never repeats within them: frame i holds
// (i % 30000) left and -(i % 30000) / 2 right.
Pcm16 inputSignal() {
  Pcm16 p;
  p.rate = 44100;
  p.channels = 2;
  for (int32_t i = 0; i < 4 * 44100; ++i) {
    p.samples.push_back(int16_t(i % 30000));
    p.samples.push_back(int16_t(-(i % 30000) / 2));
  }
  return p;
}

class RecordingStudioTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    plat::toollib::reset();
    ASSERT_TRUE(plat::media::writeWaveFile("C:\\input.wav", input));
    setenv("QUELBO_RECORD_INPUT", (root.path() / "c" / "input.wav").c_str(), 1);
  }
  // The program started and its studio shown, with a temporary folder that
  // takes no file (a take then runs into memory) until what it answers goes.
  std::shared_ptr<const std::filesystem::path> studioWhereTheTemporaryFolderTakesNoFile() {
    started(false);
    if (!runFor(300)) return nullptr;
    showScene("RECORDINGSTUDIO");
    const std::filesystem::path temp = plat::files::toHost(plat::files::tempFolder());
    std::filesystem::permissions(temp, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    return {new std::filesystem::path(temp), [](const std::filesystem::path* folder) {
              std::filesystem::permissions(*folder, std::filesystem::perms::owner_write,
                                           std::filesystem::perm_options::add);
              delete folder;
            }};
  }
  void TearDown() override {
    unsetenv("QUELBO_RECORD_INPUT");
    ProgramTest::TearDown();
    plat::toollib::reset();
  }
  qb_RecordingStudio& studio() { return *main->features().find<qb_RecordingStudio>(); }
  allSamples& samples() { return main->features().find<qb_SamplePool>()->samples; }
  std::string timeText() { return main->state().DisplayTexts[3].TimeText; }
  static bool has(const Log& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  // Records with a count-in for about `ms` after it and stops.
  void recordTake(uint32_t ms) {
    clickOn("RS_COUNTIN");
    clickOn("RS_RECORD");
    letWorkGo();
    ASSERT_TRUE(studio().rec);
    bool countedIn = false;
    int32_t loudest = 0;
    const uint32_t until = plat::clock::now() + 1800 + ms;
    while (!plat::clock::reached(plat::clock::now(), until)) {
      ASSERT_TRUE(runFor(50));
      countedIn = countedIn || timeText().rfind("-", 0) == 0;
      loudest = std::max(loudest, main->appMaster()->GetScrollerValue(studio().VOLUME_PEGEL01_I));
    }
    EXPECT_TRUE(countedIn) << "the time display counts the count-in up to 0";
    EXPECT_GT(loudest, 300) << "the meter follows the input";
    clickOn("RS_STOP");
    EXPECT_FALSE(studio().rec);
  }
  const Pcm16 input = inputSignal();
};

TEST_F(RecordingStudioTest, ATakeRecordedWhileTheSongPlaysBecomesASampleOnTheTargetTrack) {
  started(false);
  clickOn("MA_RECORDINGSTUDIO");
  ASSERT_EQ(main->organizer().actualScene(), "RECORDINGSTUDIO");
  EXPECT_EQ(plat::toollib::inputSource(), "file");
  for (const char* b : {"RS_PLAYBACK", "RS_METRO", "RS_UP", "RS_UP"}) clickOn(b);
  EXPECT_EQ(studio().recordTrack, 2);
  const int32_t startBar = main->state().CurrentBar;
  testsupport::ProgramWorld::forgetEngineCalls();

  recordTake(1500);
  const Log calls = testsupport::ProgramWorld::engineCalls();
  EXPECT_TRUE(inOrder(calls, {"SetPlaybackType,7", "MainPlay,1", "MainPlay,0"}));
  EXPECT_EQ(studio().recordBar, startBar - 1);

  // Ctrl+S, and the proposed name taken with Enter.
  keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
  keys("key down RETURN\nkey up RETURN\n");
  const std::string path = "C:\\Quelbo\\RECSAV\\record_001.wav";
  Pcm16 take;
  ASSERT_TRUE(plat::media::readWaveFile(path, take));
  // The take begins at the downbeat: the count-in bar (4 beats at 140) of the input is not in it.
  ASSERT_GT(take.frames(), 44100);
  // It is saved with silence up to its clip's whole bars.
  EXPECT_EQ(take.frames() % 75600, 0);
  auto recorded = take.samples.end();
  while (recorded != take.samples.begin() && *(recorded - 1) == 0) --recorded;
  const int64_t downbeat = 75600;
  int64_t offset = -1;
  for (int64_t o = downbeat - 3; o <= downbeat + 3; ++o)
    if (std::equal(take.samples.begin(), recorded, input.samples.begin() + o * 2)) offset = o;
  EXPECT_NE(offset, -1) << "the take is the input from the downbeat on, unchanged at the song's tempo 140";

  const int32_t item = samples().catalogue.find("record_001.wav");
  ASSERT_GT(item, 0);
  const SampleRecord* record = samples().catalogue.record(item);
  EXPECT_EQ(record->group, 12);
  EXPECT_TRUE(plat::text::equalsNoCase(record->file, path));
  // Target track 2 is the arranger's second row; the clip starts where the recording did.
  const std::string clip = "ArrangerCreateNewClip,1," + plat::text::numberToText(double(studio().recordBar * 4)) + "," +
                           std::to_string(plat::text::toInt32(record->length)) + ",record_001.wav," + path +
                           ",1,12,0,0,0,0,-1";
  EXPECT_TRUE(has(testsupport::ProgramWorld::engineCalls(), clip)) << clip;
  EXPECT_EQ(main->state().DisplayTexts[3].NameText, "");
}

// Space while the target field holds the keyboard is typed into the field:
// the song does not start, and what is typed is taken when the field lets go
// of the keyboard.
TEST_F(RecordingStudioTest, SpaceInTheTargetFieldIsTypedThereAndPlaysNothing) {
  started(false);
  clickOn("MA_RECORDINGSTUDIO");
  auto& arranger = *main->features().find<qb_Arranger>();
  MCAppMaster2& m = *main->appMaster();
  const int32_t field = m.GetElementIndex("RS_RECORDTRACK");
  clickOn("RS_RECORDTRACK");
  ASSERT_TRUE(m.TextEdit_HoldsKeyboard(field));
  m.TextEdit_SetTextSilent(field, "");
  // The space bar as a keyboard gives it: the key, and the character it types.
  keys("type 1\nkey down SPACE\ntype  \nkey up SPACE\ntype 2\nwait 500\n");
  EXPECT_EQ(m.TextEdit_GetText(field), "1 2") << "the space is in the field";
  EXPECT_FALSE(arranger.isPlaying);
  EXPECT_FALSE(ae::detail::state().transport.playing) << "the song did not start";
  // "1 2" names no track: the target is off, as the field then shows.
  clickOn("RS_BACKGROUND");
  EXPECT_FALSE(m.TextEdit_HoldsKeyboard(field));
  EXPECT_EQ(studio().recordTrack, 0);
  EXPECT_EQ(m.TextEdit_GetText(field), m.GetKonstante("T_OFF"));
}

// A take lands where it was heard, at any tempo: the song waits for the
// count-in, the take begins on the bar where recording started, on the row
// the target names, and in the song it lasts as long as the phrase did.
TEST_F(RecordingStudioTest, ATakeLandsOnItsBarAndRowAndKeepsItsLengthAtEveryTempo) {
  started(false);
  clickOn("MA_RECORDINGSTUDIO");
  for (const char* b : {"RS_PLAYBACK", "RS_COUNTIN"}) clickOn(b);
  const struct { int32_t bpm, target; } cases[] = {{90, 2}, {114, 8}, {140, 3}, {180, 5}};
  int32_t saved = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bpm) + " BPM, target " + std::to_string(c.target));
    ASSERT_EQ(proxy().R_ClearAll(), 0);
    main->appMaster()->SetScrollerValue(main->features().find<qb_Arranger>()->PITCH_SCROLL_I, c.bpm);
    while (studio().recordTrack != c.target) clickOn(studio().recordTrack < c.target ? "RS_UP" : "RS_DOWN");
    proxy().R_AudioSeekToBar(1, false);
    ASSERT_TRUE(runFor(100));
    ASSERT_EQ(main->state().CurrentBar, 2);
    // The input: silence while the bar is counted in, then a phrase of one second.
    const double beat = 44100.0 * 60.0 / c.bpm;
    const auto countIn = static_cast<int32_t>(std::lround(4 * beat));
    Pcm16 phrase;
    phrase.rate = 44100;
    phrase.channels = 2;
    phrase.samples.assign(std::size_t(countIn + 2 * 44100) * 2, 0);
    for (int32_t i = 0; i < 44100; ++i)
      phrase.samples[std::size_t(countIn + i) * 2] = phrase.samples[std::size_t(countIn + i) * 2 + 1] =
          int16_t(9000 * std::sin(i * 2 * M_PI * 441 / 44100.0));
    ASSERT_TRUE(plat::media::writeWaveFile("C:\\input.wav", phrase));

    clickOn("RS_RECORD");
    letWorkGo();
    bool counted = false;
    const uint32_t until = plat::clock::now() + uint32_t(countIn / 44.1) + 1500;
    while (!plat::clock::reached(plat::clock::now(), until)) {
      ASSERT_TRUE(runFor(50));
      if (timeText().rfind("-", 0) == 0) {
        counted = true;
        EXPECT_EQ(main->state().CurrentBar, 2) << "the song waits while the bar is counted in";
      }
    }
    EXPECT_TRUE(counted);
    clickOn("RS_STOP");
    testsupport::ProgramWorld::forgetEngineCalls();
    keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
    keys("key down RETURN\nkey up RETURN\n");
    ++saved;
    Log clips;
    for (const std::string& call : testsupport::ProgramWorld::engineCalls())
      if (call.rfind("ArrangerCreateNewClip,", 0) == 0) clips.push_back(call);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].rfind("ArrangerCreateNewClip," + std::to_string(c.target - 1) + ",4,", 0), 0u) << clips[0];

    const std::string song = "C:\\song" + std::to_string(saved) + ".wav";
    ASSERT_EQ(proxy().R_ExportAudioMix(song), 0);
    Pcm16 heard;
    ASSERT_TRUE(plat::media::readWaveFile(song, heard));
    // The phrase: from the first sound to the last one before a fifth of a second of silence.
    int64_t first = -1, last = -1;
    for (int64_t i = 0; i < heard.frames() && (last < 0 || i - last < 8820); ++i)
      if (std::abs(heard.samples[std::size_t(i) * 2]) > 300) {
        if (first < 0) first = i;
        last = i;
      }
    EXPECT_NEAR(double(first), 4 * beat, 441.0) << "the take begins on bar 2";
    EXPECT_NEAR(double(last - first), 44100.0, 441.0) << "and lasts as long as the phrase";
    ASSERT_TRUE(runFor(100));
  }
}

// A long take saved at a tempo other than the base one is re-pitched under
// the progress window: its Cancel gives the save up with nothing written and
// nothing said, the take still held; saved again it is written whole, on
// whole bars, as long as it was played at that tempo.
TEST_F(RecordingStudioTest, ALongTakeIsSavedUnderTheProgressWindowAndCancelKeepsTheTake) {
  Pcm16 phrase;
  phrase.rate = 44100;
  phrase.channels = 2;
  for (int32_t i = 0; i < 70 * 44100; ++i) {
    phrase.samples.push_back(int16_t(9000 * std::sin(i * 2 * M_PI * 441 / 44100.0)));
    phrase.samples.push_back(int16_t(i % 20000));
  }
  ASSERT_TRUE(plat::media::writeWaveFile("C:\\input.wav", phrase));
  started(false);
  clickOn("MA_RECORDINGSTUDIO");
  ASSERT_EQ(proxy().R_ClearAll(), 0);
  main->appMaster()->SetScrollerValue(main->features().find<qb_Arranger>()->PITCH_SCROLL_I, 97);
  const plat::Point cancel = progressCancelButton();
  clickOn("RS_RECORD");
  letWorkGo();
  ASSERT_TRUE(runFor(60000));
  clickOn("RS_STOP");
  const VerlaufForm& window = main->services().windows.progressWindow();
  const std::string path = "C:\\Quelbo\\RECSAV\\record_001.wav";
  auto* message = main->features().find<qb_Message>();

  keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
  script("key down RETURN\nkey up RETURN\nwait 700\nclick " + pointText(cancel) + "\nwait 300\n");
  ASSERT_TRUE(runFor(1500));
  EXPECT_TRUE(window.CancelClick) << "the progress window was not there to cancel";
  EXPECT_GT(window.awert, 0.05) << "the bar did not move";
  EXPECT_FALSE(window.loaded());
  EXPECT_FALSE(plat::files::fileExists(path)) << "a stopped save wrote the take";
  EXPECT_FALSE(message != nullptr && message->messageInUse) << "a stopped save is no failure to tell of";
  EXPECT_TRUE(plat::files::fileExists(studio().takeFile)) << "the take is still held";

  // A click on the studio first: the keys went to the progress window, which is gone.
  keys("click " + pointText(freeSpot("RS_BACKGROUND")) + "\nkey down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
  EXPECT_TRUE(message != nullptr && message->messageInUse) << "the name is asked for again";
  script("key down RETURN\nkey up RETURN\nwait 3000\n");
  ASSERT_TRUE(runFor(4000));
  EXPECT_FALSE(window.CancelClick);
  EXPECT_FALSE(window.loaded()) << "the window went with the end of the save";
  Pcm16 take;
  ASSERT_TRUE(plat::media::readWaveFile(path, take));
  EXPECT_EQ(take.frames() % 75600, 0);
  // Sixty seconds played at 97 last 97/140 of them at the base tempo.
  int64_t last = take.frames() - 1;
  while (last > 0 && take.samples[std::size_t(last) * 2 + 1] == 0) --last;
  EXPECT_NEAR(double(last), 60.0 * 44100 * 97 / 140, 2 * 75600.0) << "the whole take, re-pitched";
}

// A clip takes whole bars and repeats a shorter sample, yet a take is heard
// once: its start does not come again before the clip ends.
TEST_F(RecordingStudioTest, ATakeShorterThanItsClipIsHeardOnce) {
  started(false);
  clickOn("MA_RECORDINGSTUDIO");
  for (const char* b : {"RS_PLAYBACK", "RS_COUNTIN"}) clickOn(b);
  ASSERT_EQ(proxy().R_ClearAll(), 0);
  main->appMaster()->SetScrollerValue(main->features().find<qb_Arranger>()->PITCH_SCROLL_I, 114);
  proxy().R_AudioSeekToBar(1, false);
  ASSERT_TRUE(runFor(100));
  // The input: silence while the bar is counted in, then a fifth of a second of a tone.
  const double beat = 44100.0 * 60.0 / 114.0;
  const auto countIn = static_cast<int32_t>(std::lround(4 * beat));
  Pcm16 phrase;
  phrase.rate = 44100;
  phrase.channels = 2;
  phrase.samples.assign(std::size_t(countIn + 4 * 44100) * 2, 0);
  for (int32_t i = 0; i < 8820; ++i)
    phrase.samples[std::size_t(countIn + i) * 2] = phrase.samples[std::size_t(countIn + i) * 2 + 1] =
        int16_t(9000 * std::sin(i * 2 * M_PI * 441 / 44100.0));
  ASSERT_TRUE(plat::media::writeWaveFile("C:\\input.wav", phrase));
  // About 5.7 beats after the count-in: the clip takes 8.
  clickOn("RS_RECORD");
  letWorkGo();
  ASSERT_TRUE(runFor(uint32_t(countIn / 44.1) + 3000));
  clickOn("RS_STOP");
  keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
  keys("key down RETURN\nkey up RETURN\n");
  ASSERT_GT(samples().catalogue.find("record_001.wav"), 0);

  ASSERT_EQ(proxy().R_ExportAudioMix("C:\\song.wav"), 0);
  Pcm16 heard;
  ASSERT_TRUE(plat::media::readWaveFile("C:\\song.wav", heard));
  std::vector<int64_t> sounding;
  for (int64_t i = 0; i < heard.frames(); ++i)
    if (std::abs(heard.samples[std::size_t(i) * 2]) > 300) sounding.push_back(i);
  ASSERT_FALSE(sounding.empty()) << "the take is in the song";
  EXPECT_NEAR(double(sounding.front()), 4 * beat, 441.0) << "the take begins on bar 2";
  EXPECT_GT(double(heard.frames()), 4 * beat + 7 * beat) << "the song holds the whole clip";
  EXPECT_LT(double(sounding.back() - sounding.front()), 8820 * 1.1) << "the tone is heard once";
}

TEST_F(RecordingStudioTest, ADeletedTakeIsGoneAndTheDisplaysAreReset) {
  started(false);
  clickOn("MA_RECORDINGSTUDIO");
  auto* wave = dynamic_cast<MCWaveEditor2*>(main->appMaster()->GetWaveeditorElement("RS_WAVEGRAPH"));
  ASSERT_TRUE(wave != nullptr && wave->editor && wave->editor->editCtrl());
  const auto picture = [&] { return *world.ws().surface(wave->editor->editCtrl()->hwnd()); };
  const plat::Surface empty = picture();
  // Long enough for the picture's columns to take whole blocks of its frames.
  recordTake(3000);
  const std::filesystem::path takeFile = plat::files::toHost(studio().takeFile);
  ASSERT_TRUE(std::filesystem::exists(takeFile));
  EXPECT_EQ(main->state().DisplayTexts[3].NameText, "record_001.wav");
  const plat::Surface shown = picture();
  EXPECT_FALSE(shown == empty) << "the take is shown";
  // Drawn from what was kept as the take came, the picture is the one its file gives.
  plat::waveeditor::WaveEditor& editor = *wave->editor->editCtrl();
  editor.LoadMix(studio().takeFile);
  editor.UserFunction("CloseAndEmptyButHoldGrafix");
  EXPECT_TRUE(picture() == shown) << "the take's picture is not its file's";

  keys("key down DELETE\nkey up DELETE\n");
  keys("key down RETURN\nkey up RETURN\n");
  EXPECT_FALSE(std::filesystem::exists(takeFile));
  EXPECT_EQ(main->state().DisplayTexts[3].NameText, "");
  EXPECT_EQ(timeText(), "0.0 s");
  EXPECT_EQ(samples().catalogue.find("record_001.wav"), 0);
  EXPECT_TRUE(picture() == empty) << "the display is empty again";
}

TEST_F(RecordingStudioTest, TheStudiosRightClickMenuSavesTheTakeAndOpensItInTheEffectsStudio) {
  started(false);
  clickOn("MA_RECORDINGSTUDIO");
  recordTake(500);
  chooseFromMenu(freeSpot("RS_BACKGROUND"), 2, 3);  // "Edit recording"
  keys("key down RETURN\nkey up RETURN\n");
  EXPECT_GT(samples().catalogue.find("record_001.wav"), 0);
  EXPECT_EQ(main->organizer().actualScene(), "FXBOX") << "the take opens in the effects studio";
}

TEST_F(RecordingStudioTest, NoTakeRegistersNothingAndATakeWithTheTargetOffGoesOnTheFirstTrack) {
  started(false);
  clickOn("MA_RECORDINGSTUDIO");
  const int32_t before = samples().catalogue.count();
  testsupport::ProgramWorld::forgetEngineCalls();
  // Saving before anything was recorded: no file, so no sample and no clip.
  keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
  keys("key down RETURN\nkey up RETURN\n");
  EXPECT_EQ(samples().catalogue.count(), before);
  for (const std::string& call : testsupport::ProgramWorld::engineCalls())
    EXPECT_NE(call.rfind("ArrangerCreateNewClip", 0), 0u) << call;

  recordTake(500);
  keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
  keys("key down RETURN\nkey up RETURN\n");
  Log clips;
  for (const std::string& call : testsupport::ProgramWorld::engineCalls())
    if (call.rfind("ArrangerCreateNewClip,", 0) == 0) clips.push_back(call);
  ASSERT_EQ(clips.size(), 1u);
  // The first row.
  EXPECT_EQ(clips[0].rfind("ArrangerCreateNewClip,0,", 0), 0u) << clips[0];

  // Saved again after the take is gone: nothing is written, so the sample
  // saved before is not placed a second time as if it were this take.
  testsupport::ProgramWorld::forgetEngineCalls();
  ASSERT_TRUE(std::filesystem::remove(plat::files::toHost(plat::files::workingFile("RecordTemp.wav"))));
  keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
  keys("key down RETURN\nkey up RETURN\n");
  for (const std::string& call : testsupport::ProgramWorld::engineCalls())
    EXPECT_NE(call.rfind("ArrangerCreateNewClip", 0), 0u) << call;
}

// A take of minutes at any tempo is heard where it was played, to the
// sample: the song plays every sound at its tempo's share of the base speed,
// and the take is kept at the base tempo by exactly that share, however far
// from a whole number of hertz the share puts it.
TEST_F(RecordingStudioTest, EveryClickOfALongTakeIsHeardWhereItWasPlayedAtEveryTempo) {
  constexpr int64_t kEvery = 5 * 44100;  // a click every five seconds
  constexpr int64_t kClicks = 37;        // three minutes of them
  Pcm16 clicks;
  clicks.rate = 44100;
  clicks.channels = 2;
  clicks.samples.assign(std::size_t((kClicks + 1) * kEvery) * 2, 0);
  // A click: a short rounded pulse, its peak on its middle frame.
  for (int64_t k = 0; k < kClicks; ++k)
    for (int64_t i = -16; i <= 16; ++i)
      clicks.samples[std::size_t((k * kEvery + kEvery / 2 + i) * 2)] =
          clicks.samples[std::size_t((k * kEvery + kEvery / 2 + i) * 2 + 1)] =
              int16_t(std::lround(20000.0 * (0.5 + 0.5 * std::cos(M_PI * double(i) / 17.0))));
  ASSERT_TRUE(plat::media::writeWaveFile("C:\\input.wav", clicks));
  started(false);
  clickOn("MA_RECORDINGSTUDIO");
  int32_t saved = 0;
  for (const int32_t bpm : {97, 132, 140, 180}) {
    SCOPED_TRACE(std::to_string(bpm) + " BPM");
    ASSERT_EQ(proxy().R_ClearAll(), 0);
    main->appMaster()->SetScrollerValue(main->features().find<qb_Arranger>()->PITCH_SCROLL_I, bpm);
    ASSERT_TRUE(runFor(100));
    clickOn("RS_RECORD");
    ASSERT_TRUE(studio().rec);
    plat::clock::advance(uint32_t((kClicks + 1) * kEvery / 44100 * 1000));
    clickOn("RS_STOP");
    keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
    keys("key down RETURN\nkey up RETURN\n");
    const std::string song = "C:\\long" + std::to_string(++saved) + ".wav";
    ASSERT_EQ(proxy().R_ExportAudioMix(song), 0);
    Pcm16 heard;
    ASSERT_TRUE(plat::media::readWaveFile(song, heard));
    // Each click where its pulse peaks: the loudest frame of its stretch.
    std::vector<int64_t> peaks;
    for (int64_t f = 0; f < heard.frames(); ++f) {
      if (std::abs(heard.samples[std::size_t(f) * 2]) < 4000) continue;
      int64_t peak = f;
      for (int64_t g = f; g < std::min(heard.frames(), f + 200); ++g)
        if (std::abs(heard.samples[std::size_t(g) * 2]) > std::abs(heard.samples[std::size_t(peak) * 2])) peak = g;
      peaks.push_back(peak);
      f += 200;
    }
    ASSERT_GE(peaks.size(), std::size_t(kClicks - 1)) << "the clicks of three minutes are heard";
    for (std::size_t k = 1; k < peaks.size(); ++k)
      EXPECT_NEAR(double(peaks[k] - peaks[0]), double(int64_t(k) * kEvery), 1.0)
          << "click " << k << ", " << double(int64_t(k) * kEvery) / 44100.0 << " s after the first";
  }
}

// Where a take goes when its bars are taken, on a fresh and on a used
// installation, each take made twice: every take shows on a row of its own.
class TakePlaces : public RecordingStudioTest, public ::testing::WithParamInterface<Installation> {
 protected:
  static const ae::Song& song() { return ae::detail::state().model.song(); }
  // A take recorded from bar `bar` (from 0) for half a second and saved: the clip it became.
  ae::Clip take(int32_t bar) {
    proxy().R_AudioSeekToBar(bar, false);
    EXPECT_TRUE(runFor(100));
    clickOn("RS_RECORD");
    EXPECT_TRUE(runFor(600));
    clickOn("RS_STOP");
    keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
    keys("key down RETURN\nkey up RETURN\n");
    EXPECT_FALSE(song().clips.empty());
    return song().clips.empty() ? ae::Clip{} : song().clips.back();
  }
  // No two clips of the song lie on one another.
  static void noClipsOnOneAnother() {
    const auto& clips = song().clips;
    for (std::size_t i = 0; i < clips.size(); ++i)
      for (std::size_t j = i + 1; j < clips.size(); ++j)
        EXPECT_FALSE(clips[i].track == clips[j].track && clips[i].pos < clips[j].end() && clips[j].pos < clips[i].end())
            << clips[i].sound.name << " and " << clips[j].sound.name << " on track " << clips[i].track;
  }
};
INSTANTIATE_TEST_SUITE_P(Installations, TakePlaces, ::testing::ValuesIn(kBothInstallations), installationName);

TEST_P(TakePlaces, ATakeWhoseBarsAreTakenGoesOnTheNearestFreeTrack) {
  startedOn(GetParam(), false);
  clickOn("MA_RECORDINGSTUDIO");
  clickOn("RS_PLAYBACK");
  while (studio().recordTrack != 3) clickOn("RS_UP");
  struct Lying {
    int32_t track;
    float pos;  // beats
    double length;
  };
  struct Row {
    const char* what;
    std::vector<Lying> before;  // the clips on the song before the take
    int32_t track;              // where the take from bar 2 goes (from 0)
  };
  const Row rows[] = {
      {"a free place", {}, 2},
      {"a free place between two clips", {{2, 0.0f, 4.0}, {2, 8.0f, 4.0}}, 2},
      {"an occupied track", {{2, 4.0f, 8.0}}, 3},
      {"the tracks below and above it taken", {{2, 0.0f, 8.0}, {3, 6.0f, 4.0}}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    repeated(2, [&](int) {
      ASSERT_EQ(proxy().R_ClearAll(), 0);
      char name[] = "Other";
      char file[] = "C:\\Quelbo\\Morvel4\\Program\\TonA.Wav";
      for (const Lying& c : row.before)
        ASSERT_EQ(ae::ArrangerCreateNewClip(c.track, c.pos, c.length, name, file, 1, 0, 0, 0, 0, 0, -1), 0);
      const ae::Clip first = take(1);
      EXPECT_EQ(first.track, row.track);
      EXPECT_EQ(first.pos, 4.0) << "on the bar where recording started";
      // The same bars recorded again: the next take goes on the nearest free track, below first.
      const ae::Clip again = take(1);
      EXPECT_EQ(again.pos, 4.0);
      EXPECT_NE(again.track, first.track);
      noClipsOnOneAnother();
    });
  }
}

// Before anything is recorded (and with the take file an earlier run left
// behind, which the studio does not show), and after a take stopped during
// its count-in (nothing recorded), whatever acts on the take says that there
// is none yet and opens nothing else; Esc then just closes that.
TEST_F(RecordingStudioTest, WithNoTakeEveryTakeGestureSaysThereIsNoneYet) {
  startedOn(Installation::Used, false);
  ASSERT_TRUE(plat::media::writeWaveFile(plat::files::workOfThisRun("RecordTemp.wav"), input));
  clickOn("MA_RECORDINGSTUDIO");
  auto* message = main->features().find<qb_Message>();
  const std::string noTake = main->appMaster()->GetKonstante("M_NO_TAKE_YET");
  const int32_t before = samples().catalogue.count();
  const struct {
    const char* gesture;
    std::function<void()> make;
  } gestures[] = {
      {"Delete", [&] { keys("key down DELETE\nkey up DELETE\n"); }},
      {"Ctrl+S", [&] { keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n"); }},
      {"Play take", [&] { clickOn("RS_PLAY"); }},
      {"Save recording", [&] { chooseFromMenu(freeSpot("RS_BACKGROUND"), 1, 3); }},
      {"Edit recording", [&] { chooseFromMenu(freeSpot("RS_BACKGROUND"), 2, 3); }},
      {"Delete recording", [&] { chooseFromMenu(freeSpot("RS_BACKGROUND"), 3, 3); }},
  };
  const struct {
    const char* situation;
    int tries;
    std::function<void()> make;
  } situations[] = {
      {"before anything is recorded", 2, [] {}},
      {"after a take stopped during its count-in", 1,
       [&] {
         if (!studio().countIn) clickOn("RS_COUNTIN");
         clickOn("RS_RECORD");
         ASSERT_TRUE(studio().rec);
         ASSERT_TRUE(timeText().rfind("-", 0) == 0) << "counting in";
         clickOn("RS_STOP");
         EXPECT_EQ(main->state().DisplayTexts[3].NameText, "") << "no take's name";
       }},
  };
  testsupport::ProgramWorld::forgetEngineCalls();
  for (const auto& s : situations) {
    SCOPED_TRACE(s.situation);
    s.make();
    for (const auto& g : gestures)
      repeated(s.tries, [&](int) {
        SCOPED_TRACE(g.gesture);
        g.make();
        ASSERT_TRUE(message->messageInUse) << "a word on screen";
        EXPECT_EQ(textShown("DB_LABEL2"), noTake);
        EXPECT_TRUE(message->question().isNotice()) << "no question and no name dialog";
        keys("key down ESCAPE\nkey up ESCAPE\n");
        EXPECT_FALSE(message->messageInUse) << "Esc closes it and opens nothing else";
        EXPECT_FALSE(studio().Playing);
        EXPECT_EQ(main->organizer().actualScene(), "RECORDINGSTUDIO");
      });
    if (&s == &situations[0]) {
      EXPECT_TRUE(std::filesystem::exists(plat::files::toHost(plat::files::workOfThisRun("RecordTemp.wav"))))
          << "nothing deleted";
    }
  }
  EXPECT_EQ(samples().catalogue.count(), before);
  EXPECT_TRUE(engineCalls({"ArrangerCreateNewClip"}).empty()) << "no clip";
}

// A click heard: the output frame it starts at and its peak.
struct Heard {
  int64_t frame = 0;
  float peak = 0.0f;
};
// The clicks of an output that holds nothing else: a sound after 50 ms of silence starts one.
std::vector<Heard> clicksIn(const testsupport::wave::Samples& s) {
  std::vector<Heard> out;
  int64_t lastLoud = INT64_MIN / 2;
  for (int64_t f = 0; f < s.frames(); ++f) {
    const float v = std::fabs(s.values[std::size_t(f * s.channels)]);
    if (v < 0.01f) continue;
    if (f - lastLoud > 2205) out.push_back({f, 0.0f});
    lastLoud = f;
    out.back().peak = std::max(out.back().peak, v);
  }
  return out;
}

// The metronome is heard on every beat of the song's tempo, the bar's first
// beat louder, exactly while a lit Click or Metronome shows it: the bass
// synth's Click with its bar played once (twice in a row) and looped,
// nothing once it is off, one bar of count-in before a take, and nothing on
// the main scene. At 140 BPM
// on a fresh installation and at 96 on a used one, whose last end left the
// bass synth's Click lit (the main scene, showing none, plays no click).
TEST_F(RecordingStudioTest, TheMetronomeIsHeardOnTheBeatsExactlyWhileItsLightShows) {
  struct Phase {
    const char* name;
    uint32_t from, to;       // clock
    int clicks, mostClicks;  // heard while it played; 0: none
  };
  const struct {
    const char* start;
    int32_t bpm;
  } rounds[] = {{"fresh", 140}, {"used", 96}};
  for (const auto& round : rounds) {
    SCOPED_TRACE(std::string(round.start) + " installation, " + std::to_string(round.bpm) + " BPM");
    const std::filesystem::path played = root.path() / (std::string("played-") + round.start + ".wav");
    std::optional<AudioOutSetting> out(played);
    started(false);
    ASSERT_TRUE(runFor(300));
    main->appMaster()->SetScrollerValue(main->features().find<qb_Arranger>()->PITCH_SCROLL_I, round.bpm);
    ASSERT_TRUE(runFor(100));
    const double beatMs = 60000.0 / round.bpm;
    std::vector<Phase> phases;
    const auto light = [&](const char* element, bool on) {
      MCAppMaster2& m = *main->appMaster();
      if ((m.GetButtonState(m.GetElementIndex(element)) == "active") != on) clickOn(element);
      EXPECT_EQ(m.GetButtonState(m.GetElementIndex(element)), on ? "active" : "passive") << element;
    };
    // Played for `ms` after the start's click has been given its 300 ms:
    // every beat in that time clicks (`clicking`) after `before` clicks
    // counting in or of a bar played once.
    const auto play = [&](const char* name, const char* start, const char* stop, uint32_t ms, bool clicking,
                          int before = 0) {
      proxy().R_AudioSeekToBar(0, false);
      const uint32_t from = plat::clock::now();
      clickOn(start);
      letWorkGo();
      ASSERT_TRUE(runFor(ms));
      clickOn(stop);
      const int beats = clicking ? int(std::floor((ms + 300 - before * beatMs) / beatMs)) : 0;
      phases.push_back({name, from, plat::clock::now(), before + beats, before + (clicking ? beats + 2 : 0)});
      ASSERT_TRUE(runFor(300));
    };

    play("the main scene's Play", "MA_PLAY", "MA_STOP", 1500, false);
    clickOn("MA_BASSGENERATOR");
    ASSERT_EQ(main->organizer().actualScene(), "BASSGENERATOR");
    light("BG_METRO", true);
    // Play alone plays the bar once: its four beats click.
    const uint32_t barMs = uint32_t(4 * beatMs);
    play("the bass synth's bar with its Click", "BG_PLAY", "BG_STOP", barMs + 600, false, 4);
    play("the same again", "BG_PLAY", "BG_STOP", barMs + 600, false, 4);
    light("BG_LOOP", true);
    play("the bass synth's Play with Loop and Click", "BG_PLAY", "BG_STOP", 2500, true);
    light("BG_LOOP", false);
    light("BG_METRO", false);
    play("the bass synth's Play without its Click", "BG_PLAY", "BG_STOP", 1500, false);

    clickOn("MA_RECORDINGSTUDIO");
    ASSERT_EQ(main->organizer().actualScene(), "RECORDINGSTUDIO");
    light("RS_COUNTIN", true);
    light("RS_METRO", true);
    play("a take with Count-in and Metronome", "RS_RECORD", "RS_STOP", uint32_t(4 * beatMs) + 2500, true, 4);
    light("RS_METRO", false);
    play("a take with Count-in only", "RS_RECORD", "RS_STOP", uint32_t(4 * beatMs) + 1500, false, 4);
    clickOn("MA_MAIN");
    play("the main scene's Play after the studio", "MA_PLAY", "MA_STOP", 1500, false);

    // The next start finds the bass synth's Click lit.
    clickOn("MA_BASSGENERATOR");
    light("BG_METRO", true);
    const uint32_t end = plat::clock::now();
    main->PrepareExit();
    main.reset();
    out.reset();

    const testsupport::wave::Samples heard = testsupport::wave::read(played);
    ASSERT_EQ(heard.channels, 2);
    // The output follows the clock: its last frame is the end.
    const auto frameAt = [&](uint32_t clock) { return heard.frames() - int64_t(end - clock) * 44100 / 1000; };
    const std::vector<Heard> clicks = clicksIn(heard);
    const double beat = 44100.0 * 60.0 / round.bpm;
    for (const Phase& p : phases) {
      SCOPED_TRACE(p.name);
      std::vector<Heard> in;
      for (const Heard& h : clicks)
        if (h.frame >= frameAt(p.from) - 441 && h.frame < frameAt(p.to) + 441) in.push_back(h);
      if (p.clicks == 0) {
        EXPECT_TRUE(in.empty()) << in.size() << " clicks";
        continue;
      }
      ASSERT_GE(int(in.size()), p.clicks);
      ASSERT_LE(int(in.size()), p.mostClicks);
      for (std::size_t i = 1; i < in.size(); ++i)
        EXPECT_NEAR(double(in[i].frame - in[i - 1].frame), beat, 2.0) << "click " << i;
      // The song starts at bar 1: its first beat, and with a count-in the one counting in, is the bar's first.
      for (std::size_t i = 0; i < in.size(); ++i) {
        if (i % 4 == 0) {
          EXPECT_GT(in[i].peak, 1.5f * in[1].peak) << "click " << i << " begins a bar";
        } else {
          EXPECT_NEAR(in[i].peak, in[1].peak, 0.1f * in[1].peak) << "click " << i;
        }
      }
    }
  }
}

// A take sounds in the song where it was played, and the count-in leads into
// the start on the song's beats, from any stopped position: on a bar's line,
// inside a bar (where Stop left the song 2.33 beats into it) and a tenth of a
// beat before a line, with and without the count-in, at 140 and 96 BPM. The
// input holds a burst a quarter of a second after the song starts; the take
// is saved on the bar where recording started, and the song played from the
// start's place must sound it a quarter of a second later. While recording,
// every click (count-in and metronome) is a beat from the next, and the
// song's first beat is on its beat, not a beat after the start.
TEST_F(RecordingStudioTest, ATakeSoundsWhereItWasPlayedAndTheCountInKeepsTheSongsBeat) {
  struct Row {
    int32_t bpm;
    const char* where;
    double start;  // beats
    bool countIn;
    // Found while the program runs, checked after its end: clocks in ms.
    double downbeat = 0, replayed = 0;
    uint32_t recordFrom = 0, recordTo = 0, replayTo = 0;
  };
  std::vector<Row> rows;
  for (const int32_t bpm : {140, 96})
    for (const auto& [where, start] : {std::pair<const char*, double>{"on a bar's line", 4.0},
                                       {"inside a bar", 7.0 / 3.0},
                                       {"just before a bar's line", 7.9}})
      for (const bool countIn : {false, true}) rows.push_back({bpm, where, start, countIn});
  const std::filesystem::path played = root.path() / "played.wav";
  std::optional<AudioOutSetting> out(played);
  started(false);
  clickOn("MA_RECORDINGSTUDIO");
  MCAppMaster2& m = *main->appMaster();
  const auto light = [&](const char* element, bool on) {
    if ((m.GetButtonState(m.GetElementIndex(element)) == "active") != on) clickOn(element);
  };
  light("RS_PLAYBACK", true);
  light("RS_METRO", true);
  constexpr double kBurstAfter = 0.25;  // seconds after the song starts
  const auto soonAfterPass = [&](const std::function<bool()>& done) {
    for (int pass = 0; pass < 100 && !done(); ++pass) ASSERT_TRUE(main->LoopPass());
  };
  for (Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.bpm) + " BPM, " + row.where + (row.countIn ? ", count-in" : ""));
    const double beatSeconds = 60.0 / row.bpm;
    ASSERT_EQ(proxy().R_ClearAll(), 0);
    m.SetScrollerValue(main->features().find<qb_Arranger>()->PITCH_SCROLL_I, row.bpm);
    light("RS_COUNTIN", row.countIn);
    // The input: silence up to the burst, a square wave of 50 ms.
    Pcm16 burst;
    burst.rate = 44100;
    burst.channels = 2;
    const auto at = std::lround(((row.countIn ? 4 * beatSeconds : 0.0) + kBurstAfter) * 44100);
    burst.samples.assign(std::size_t(at + 3 * 44100) * 2, 0);
    for (int64_t i = 0; i < 2205; ++i)
      burst.samples[std::size_t(at + i) * 2] = burst.samples[std::size_t(at + i) * 2 + 1] =
          int16_t((i / 50) % 2 == 0 ? 24000 : -24000);
    ASSERT_TRUE(plat::media::writeWaveFile("C:\\input.wav", burst));
    proxy().R_AudioSeekToBar(row.start / 4.0, false);
    ASSERT_TRUE(runFor(200));
    double pos = -1;
    proxy().R_GetPlayPos(pos);
    ASSERT_NEAR(pos, row.start, 1e-9);

    // Record: the song's downbeat is where the engine's count-in position is 0.
    row.recordFrom = plat::clock::now();
    script("click " + pointText(centreOf("RS_RECORD")) + "\nwait 100\n");
    soonAfterPass([&] { return studio().rec; });
    ASSERT_TRUE(studio().rec);
    double sinceDownbeat = 0;
    proxy().R_GetCountInPlayPos(sinceDownbeat);
    row.downbeat = plat::clock::now() - sinceDownbeat * 1000.0;
    // Long enough for two of the song's beats at 96 BPM after a start two thirds of a beat before one.
    ASSERT_TRUE(runFor(uint32_t((row.countIn ? 4 * beatSeconds : 0.0) * 1000) + 1300));
    clickOn("RS_STOP");
    row.recordTo = plat::clock::now();
    ASSERT_TRUE(runFor(300));
    testsupport::ProgramWorld::forgetEngineCalls();
    keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
    keys("key down RETURN\nkey up RETURN\n");
    const int32_t bar = int32_t(std::floor(row.start / 4.0));
    const Log clips = engineCalls({"ArrangerCreateNewClip"});
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].rfind("ArrangerCreateNewClip,0," + std::to_string(bar * 4) + ",", 0), 0u)
        << clips[0] << ": placed on the bar where it started";

    // Played from where recording started.
    proxy().R_AudioSeekToBar(row.start / 4.0, false);
    proxy().R_SetPlaybackType(1);
    proxy().R_MainPlay(1);
    double sincePlay = 0;
    proxy().R_GetCountInPlayPos(sincePlay);
    row.replayed = plat::clock::now() - sincePlay * 1000.0;
    ASSERT_TRUE(runFor(uint32_t(kBurstAfter * 1000) + 300));
    proxy().R_MainPlay(0);
    row.replayTo = plat::clock::now();
    ASSERT_TRUE(runFor(200));
  }
  const uint32_t end = plat::clock::now();
  main->PrepareExit();
  main.reset();
  out.reset();

  const testsupport::wave::Samples heard = testsupport::wave::read(played);
  ASSERT_EQ(heard.channels, 2);
  // The output follows the clock: its last frame is the end.
  const auto frameAt = [&](double clock) { return double(heard.frames()) - (end - clock) * 44.1; };
  const std::vector<Heard> clicks = clicksIn(heard);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.bpm) + " BPM, " + row.where + (row.countIn ? ", count-in" : ""));
    const double beat = 44100.0 * 60.0 / row.bpm;
    std::vector<int64_t> in;
    for (const Heard& h : clicks)
      if (h.frame >= frameAt(row.recordFrom) && h.frame < frameAt(row.recordTo)) in.push_back(h.frame);
    const std::size_t counting = row.countIn ? 4 : 0;
    ASSERT_GT(in.size(), counting + 1);
    for (std::size_t i = 1; i < in.size(); ++i)
      EXPECT_NEAR(double(in[i] - in[i - 1]), beat, 2.0) << "click " << i << " a beat after the one before";
    // The song's first beat: on the start when it is on a beat, else on the next beat.
    const double firstBeat = frameAt(row.downbeat) + (std::ceil(row.start - 1e-9) - row.start) * beat;
    EXPECT_NEAR(double(in[counting]), firstBeat, 220.0) << "the song's first beat";

    // The burst in the song played from the start's place.
    int64_t sounded = -1;
    for (auto f = int64_t(frameAt(row.replayed)); f < int64_t(frameAt(row.replayTo)) && sounded < 0; ++f)
      if (std::fabs(heard.values[std::size_t(f * 2)]) > 0.1f) sounded = f;
    ASSERT_GE(sounded, 0) << "the take sounds";
    const double expected = frameAt(row.replayed) + kBurstAfter * 44100.0;
    EXPECT_NEAR(double(sounded), expected, 220.0) << "heard " << (double(sounded) - expected) / 44.1 << " ms off";
  }
}

TEST_F(RecordingStudioTest, TheCdPageSaysThereIsNoDisc) {
  started(false);
  clickOn("MA_RECORDINGSTUDIO");
  clickOn("RS_REC_GRABBING");
  ASSERT_EQ(studio().actualSubScene, "RECORDINGGRAB");
  ASSERT_TRUE(runFor(2500));  // a poll of the drive on the way
  MCAppMaster2* m = main->appMaster();
  EXPECT_EQ(m->List_GetListCount(studio().TITELLIST_I), 1);
  EXPECT_EQ(m->List_GetElement(studio().TITELLIST_I, skin::Variant(0)), "No CD");
  EXPECT_EQ(plat::toollib::selectedLine(), "CD Audio");

  // Play or Pause without a disc asks for one and leaves its button off,
  // the second time as the first.
  const std::string insert = m->GetKonstante("M_INSERT_AUDIOCD");
  const struct {
    const char* button;
    int32_t element;
  } buttons[] = {{"RS_GRABBING_PLAY", studio().GRABBING_PLAY_I}, {"RS_GRABBING_PAUSE", studio().GRABBING_PAUSE_I}};
  for (const auto& b : buttons)
    for (int time = 1; time <= 2; ++time) {
      SCOPED_TRACE(std::string(b.button) + ", time " + std::to_string(time));
      clickOn(b.button);
      EXPECT_FALSE(studio().grabPlay);
      EXPECT_FALSE(studio().grabPause);
      EXPECT_EQ(m->GetButtonState(b.element), "passive");
      auto* message = main->features().find<qb_Message>();
      ASSERT_TRUE(message != nullptr && message->messageInUse) << "no disc asked for";
      EXPECT_NE(textShown("DB_LABEL2").find(insert), std::string::npos) << textShown("DB_LABEL2");
      keys("key down RETURN\nkey up RETURN\n");
    }
}

TEST_F(RecordingStudioTest, ScratchingASampleMovesTheLineAndReachesTheEngine) {
  plat::scratch::reset();
  started(false);
  clickOn("MA_RECORDINGSTUDIO");
  MCAppMaster2* m = main->appMaster();
  const int32_t index = m->GetElementIndex("RS_SCRATCH");
  auto* scratch = dynamic_cast<MCScratchModul*>(m->element(index));
  ASSERT_NE(scratch, nullptr);
  // Nothing was ever stored under its name: the sample its special names stays.
  EXPECT_TRUE(plat::text::endsWithNoCase(scratch->Samplepath, "TonA.Wav")) << scratch->Samplepath;
  EXPECT_GT(scratch->Scratchform().waveLength(), 0);

  // Dragging moves the line only.
  const plat::Point c = centreOf("RS_SCRATCH");
  const int32_t middle = m->GetScratchFadenPosition(index);
  script("move " + std::to_string(c.x) + " " + std::to_string(c.y) + "\ndown left\nmove " + std::to_string(c.x + 100) +
         " " + std::to_string(c.y) + "\nup left\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  EXPECT_EQ(m->GetScratchFadenPosition(index), middle + 100);
  EXPECT_EQ(plat::scratch::liveSoundsPlayed(), 0);

  // A live scratch follows the hand: the line moves and the wave sounds through the engine.
  const int32_t width = scratch->BWidth;
  m->SetScratchFlowFaktor(index, 1000);
  m->ScratchSetVolume(index, 32767);
  EXPECT_TRUE(m->ScratchStartLiveScratch(index, 0, 1024, 0, 768));
  const int32_t before = m->GetScratchFadenPosition(index);
  for (int step = 1; step <= 5; ++step) {
    script("move " + std::to_string(c.x + 10 * step) + " " + std::to_string(c.y) + "\n");
    ASSERT_TRUE(runFor(30));
    m->Scratch_DoLiveScratchControl(index);
  }
  EXPECT_NE(m->GetScratchFadenPosition(index), before);
  EXPECT_GE(m->GetScratchFadenPosition(index), 0);
  EXPECT_LE(m->GetScratchFadenPosition(index), width);
  EXPECT_GT(plat::scratch::liveSoundsPlayed(), 0);
  m->ScratchStopLiveScratch(index);
  EXPECT_FALSE(plat::scratch::liveOpen());
}

TEST_F(RecordingStudioTest, TheTurntableFollowsTheHandAndSpringsBack) {
  started(false);
  clickOn("MA_RECORDINGSTUDIO");
  MCAppMaster2* m = main->appMaster();
  const int32_t table = m->GetElementIndex("RS_TURNTABLE");
  const plat::Point c = centreOf("RS_TURNTABLE");
  // Grabbed below the centre and turned to its left: a quarter turn.
  script("move " + std::to_string(c.x) + " " + std::to_string(c.y + 40) + "\ndown left\nwait 50\nmove " +
         std::to_string(c.x - 40) + " " + std::to_string(c.y) + "\nwait 50\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_EQ(m->GetScrollerValue(table), 250);
  script("up left\nwait 50\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_EQ(m->GetScrollerValue(table), 0);
  // Turning by itself: the value goes round without the hand.
  m->UniversalBefehl("UB_StartTurntable", {skin::Variant(table), skin::Variant(0)});
  ASSERT_TRUE(runFor(1000));
  EXPECT_TRUE(m->TurnTable_IsPlaying(table));
  EXPECT_GT(m->GetScrollerValue(table), 0);
  m->UniversalBefehl("UB_StopTurntable", {skin::Variant(table)});
  ASSERT_TRUE(runFor(100));
  EXPECT_EQ(m->GetScrollerValue(table), 0);
}

// A notice told at Record (the temporary folder takes no file: the take is
// kept in memory) lies over the studio while the take runs: the person's
// Stop then still ends the take, its lights go out with it, and the notice
// waits to be answered. The click on Record that brought the notice ends
// with its release, as any click does.
TEST_F(RecordingStudioTest, StopEndsATakeWhileANoticeAboutItIsUp) {
  const auto writable = studioWhereTheTemporaryFolderTakesNoFile();
  ASSERT_NE(writable, nullptr);
  auto& message = *main->features().find<qb_Message>();
  clickOn("RS_RECORD");
  ASSERT_TRUE(studio().rec);
  ASSERT_TRUE(message.messageInUse) << "the take is told held at Record";
  EXPECT_FALSE(main->appMaster()->Busy) << "the press that brought the notice is held on";
  ASSERT_TRUE(runFor(500));
  clickOn("RS_STOP");
  EXPECT_FALSE(studio().rec) << "the take still records after Stop";
  EXPECT_EQ(main->appMaster()->GetButtonState(studio().RECORD_I), "passive") << "Record stays lit";
  EXPECT_FALSE(main->state().DisplayTexts[3].NameText.empty()) << "the take was let go";
  EXPECT_TRUE(message.messageInUse) << "the notice went unanswered";
  keys("key down RETURN\nkey up RETURN\n");
  EXPECT_FALSE(message.messageInUse);
}

// Play pressed while a take runs into memory (the temporary folder takes no
// file, told at Record) ends the take; the take cannot be played back from a
// file, and Play says so instead of going dark without a word.
TEST_F(RecordingStudioTest, PlayOfATakeHeldInMemoryTellsWhyItDoesNotPlay) {
  const auto writable = studioWhereTheTemporaryFolderTakesNoFile();
  ASSERT_NE(writable, nullptr);
  auto& message = *main->features().find<qb_Message>();
  for (const int round : {1, 2}) {
    SCOPED_TRACE("round " + std::to_string(round));
    clickOn("RS_RECORD");
    letWorkGo();
    ASSERT_TRUE(studio().rec);
    ASSERT_TRUE(message.messageInUse) << "the take is told held at Record";
    keys("key down RETURN\nkey up RETURN\n");
    ASSERT_FALSE(message.messageInUse);
    ASSERT_TRUE(runFor(500));
    clickOn("RS_PLAY");
    EXPECT_FALSE(studio().rec) << "the take still records after Play";
    EXPECT_NE(main->appMaster()->GetButtonState(studio().PLAY_I), "active") << "Play lit with nothing playing";
    EXPECT_TRUE(message.messageInUse) << "Play did nothing and said nothing";
    keys("key down RETURN\nkey up RETURN\n");
  }
}

// A take the temporary folder cannot take (the disk full, the folder not
// writable, gone with no room for another) is kept in memory: the person is
// told so in one notice naming that folder, never the take's working file
// (at Stop, or at Record where the folder takes no file from the start),
// and the picture shows the take as it was recorded, the one its file gives
// once written. Play while the folder still refuses says why; once there is
// room again, Play plays the take and Ctrl+S saves it. Twice in a row on
// each installation.
class HeldTake : public RecordingStudioTest, public ::testing::WithParamInterface<Installation> {};
INSTANTIATE_TEST_SUITE_P(Installations, HeldTake, ::testing::ValuesIn(kBothInstallations), installationName);

TEST_P(HeldTake, IsShownToldOnceAndPlaysAndSavesOnceThereIsRoom) {
  namespace fs = std::filesystem;
  startedOn(GetParam(), true);
  ASSERT_TRUE(runFor(300));
  showScene("RECORDINGSTUDIO");
  auto* wave = dynamic_cast<MCWaveEditor2*>(main->appMaster()->GetWaveeditorElement("RS_WAVEGRAPH"));
  ASSERT_TRUE(wave != nullptr && wave->editor && wave->editor->editCtrl());
  plat::waveeditor::WaveEditor& editor = *wave->editor->editCtrl();
  const auto picture = [&] { return *world.ws().surface(editor.hwnd()); };
  auto& message = *main->features().find<qb_Message>();
  const auto answered = [&] {
    if (message.messageInUse) keys("key down RETURN\nkey up RETURN\n");
  };
  const fs::path temp = plat::files::toHost(plat::files::tempFolder());
  const std::string heldText = main->appMaster()->GetKonstante("M_TAKE_HELD");
  // The notice names the folder that takes no file, by its place on the computer.
  const auto toldHeld = [&](const Log& shown) {
    const std::string folder = plat::files::toHost("C:\\WINDOWS\\TEMP\\").string();
    return shown.size() == 1 && shown[0].find(heldText) != std::string::npos &&
           shown[0].find(folder) != std::string::npos && shown[0].find("RecordTemp") == std::string::npos;
  };
  const auto said = [](const Log& shown) {
    std::string all;
    for (const std::string& s : shown) all += "\n  " + s;
    return shown.empty() ? std::string("nothing was said") : all;
  };
  const std::string system = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp";
  const struct {
    const char* what;
    bool fromRecord;  // the folder refuses from Record on, else from Stop on
    std::function<void(bool)> refusing;
  } refusals[] = {
      {"a full disk at Stop", false, [](bool on) { plat::files::setWriteBudget(on ? 0 : -1); }},
      {"the temporary folder not writable from Record on", true,
       [&](bool on) {
         fs::permissions(temp, fs::perms::owner_write, on ? fs::perm_options::remove : fs::perm_options::add);
       }},
      // The folder went, and no other can be made: the system's folder takes
      // none, nor does the installation, where a file has its name.
      {"the temporary folder gone at Stop with no room for another", false,
       [&](bool on) {
         const fs::path installations = root.path() / "c" / "WINDOWS" / "TEMP";
         std::error_code ec;
         if (on) {
           fs::remove_all(temp, ec);
           ::setenv("TMPDIR", "/proc", 1);
           fs::create_directories(installations.parent_path(), ec);
           std::ofstream(installations) << "not a folder";
         } else {
           if (!fs::is_directory(installations, ec)) fs::remove(installations, ec);
           ::setenv("TMPDIR", system.c_str(), 1);
         }
       }},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    repeated(2, [&](int) {
      const std::shared_ptr<void> room(nullptr, [&](void*) { refusal.refusing(false); });
      const plat::Surface empty = picture();
      if (refusal.fromRecord) refusal.refusing(true);
      log.clear();
      clickOn("RS_RECORD");
      letWorkGo();
      ASSERT_TRUE(studio().rec);
      const Log atRecord = entries("ShowMessage");
      answered();
      ASSERT_TRUE(runFor(1500));
      if (!refusal.fromRecord) refusal.refusing(true);
      log.clear();
      clickOn("RS_STOP");
      const Log atStop = entries("ShowMessage");
      if (refusal.fromRecord) {
        EXPECT_TRUE(toldHeld(atRecord)) << "at Record: " << said(atRecord);
        EXPECT_EQ(atStop, Log{}) << "told again at Stop";
      } else {
        EXPECT_EQ(atRecord, Log{}) << "told at Record";
        EXPECT_TRUE(toldHeld(atStop)) << "at Stop: " << said(atStop);
      }
      answered();
      ASSERT_GT(plat::toollib::AHeldTakeFrames(), 44100) << "the take is not held in memory";
      const plat::Surface shown = picture();
      EXPECT_FALSE(shown == empty) << "the take held in memory shows no wave";

      log.clear();
      clickOn("RS_PLAY");
      EXPECT_FALSE(studio().Playing) << "a take with no file plays";
      EXPECT_TRUE(toldHeld(entries("ShowMessage"))) << "at Play: " << said(entries("ShowMessage"));
      answered();

      refusal.refusing(false);
      log.clear();
      clickOn("RS_PLAY");
      EXPECT_EQ(entries("ShowMessage"), Log{}) << "at Play with room again";
      EXPECT_TRUE(studio().Playing && studio().RS && studio().RS->isPlaying) << "the take does not play";
      answered();
      clickOn("RS_STOP");
      EXPECT_FALSE(studio().Playing);
      editor.LoadMix(studio().takeFile);
      editor.UserFunction("CloseAndEmptyButHoldGrafix");
      EXPECT_TRUE(picture() == shown) << "the picture drawn from memory is not the take's";

      const int32_t before = samples().catalogue.count();
      keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
      keys("key down RETURN\nkey up RETURN\n");
      EXPECT_EQ(samples().catalogue.count(), before + 1) << "the take was not saved";
      answered();
    });
  }
}

}  // namespace

// A run killed while it records a take, or after its Stop before the take
// was saved, leaves the take: the next start keeps it under a free name
// beside the person's takes, whole as a WAV as far as it was recorded, and
// says where. A take saved before the kill is not offered again. Each twice
// in a row (a second kill, a second offer), on a used installation too.
class TakeOfAKilledRun : public RecordingStudioTest, public ::testing::WithParamInterface<Installation> {};
INSTANTIATE_TEST_SUITE_P(Installations, TakeOfAKilledRun, ::testing::ValuesIn(kBothInstallations), installationName);

TEST_P(TakeOfAKilledRun, IsKeptBesideThePersonsTakesAndToldAtTheNextStart) {
  namespace fs = std::filesystem;
  if (GetParam() == Installation::Used) usedInstallation();
  if (HasFatalFailure()) return;
  const fs::path takes = root.path() / "c" / "Quelbo" / "RECSAV";
  const fs::path temp = plat::files::toHost(plat::files::tempFolder());
  const auto filesIn = [](const fs::path& folder) {
    std::set<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) out.insert(e.path());
    return out;
  };
  const struct Row {
    const char* when;
    bool stopped, saved;
  } rows[] = {
      {"killed while it records", false, false},
      {"killed after Stop, before the save", true, false},
      {"killed after the take was saved", true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.when);
    repeated(2, [&](int) {
      const pid_t run = ::fork();
      if (run == 0) {
        ::alarm(600);  // a run that never gets there ends by another signal
        [&] {
          started(false);
          clickOn("MA_RECORDINGSTUDIO");
          clickOn("RS_RECORD");
          ASSERT_TRUE(runFor(2000));
          if (row.stopped) clickOn("RS_STOP");
          if (row.saved) {
            keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
            keys("key down RETURN\nkey up RETURN\n");
          }
        }();
        ::kill(::getpid(), SIGKILL);
      }
      ASSERT_GT(run, 0);
      int status = 0;
      ASSERT_EQ(::waitpid(run, &status, 0), run);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run did not get to its kill";
      const std::set<fs::path> before = filesIn(takes);

      started(false);
      ASSERT_TRUE(runFor(300));
      std::vector<fs::path> added;
      for (const fs::path& p : filesIn(takes))
        if (!before.count(p)) added.push_back(p);
      auto* message = main->features().find<qb_Message>();
      const std::string kept = main->appMaster()->GetKonstante("M_TAKE_KEPT");
      const std::string told = message->messageInUse ? textShown("DB_LABEL2") : std::string();
      if (!row.saved) {
        ASSERT_EQ(added.size(), 1u) << "the take is kept beside the person's takes";
        EXPECT_EQ(told.rfind(kept + "\r\n", 0), 0u) << told;
        EXPECT_NE(told.find("\\RECSAV\\" + added[0].filename().string()), std::string::npos) << told;
        // Whole as a WAV: its header names every frame on disk, and each is
        // the input's as it came (the ramp runs on unbroken).
        const testsupport::wave::Samples heard = testsupport::wave::read(added[0]);
        EXPECT_EQ(heard.rate, 44100);
        ASSERT_EQ(heard.channels, 2);
        EXPECT_GT(heard.frames(), 44100) << "the two seconds recorded";
        EXPECT_EQ(fs::file_size(added[0]), uint64_t(44 + heard.frames() * 4));
        int64_t broken = 0;
        for (int64_t f = 1; f < heard.frames(); ++f) {
          const auto at = [&](int64_t frame, int channel) {
            return int32_t(std::lround(heard.values[std::size_t(frame * 2 + channel)] * 32768.0f));
          };
          broken += at(f, 0) != (at(f - 1, 0) + 1) % 30000 || at(f, 1) != -at(f, 0) / 2;
        }
        EXPECT_EQ(broken, 0) << "frames that are not the input's";
        int64_t frames = 0;
        int32_t rate = 0, channels = 0;
        EXPECT_TRUE(
            plat::media::waveFileInfo("C:\\Quelbo\\RECSAV\\" + added[0].filename().string(), frames, rate, channels));
        EXPECT_EQ(frames, heard.frames()) << "the program reads it whole";
      } else {
        EXPECT_TRUE(added.empty()) << "a saved take is offered again";
        EXPECT_EQ(told.find(kept), std::string::npos) << told;
      }
      if (message->messageInUse) keys("key down RETURN\nkey up RETURN\n");
      ended();
      // This run keeps copies of the song the killed one left while it runs;
      // once it ends, nothing of either run is left.
      for (const fs::path& p : filesIn(temp))
        EXPECT_EQ(p.filename().string().find(".work~"), std::string::npos) << "left in the temporary folder: " << p;
    });
  }
}
