// The program's promises, as it checks them itself after every step: each is
// found broken when something behind the program's back breaks it, and the
// gestures where a person met one broken keep them (the fixture fails a
// test at any step that breaks one).
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <vector>

#include "features/arranger/qb_Arranger.h"
#include "features/generators/qB_VoiceGenerator.h"
#include "features/generators/qb_NoiseGenerator.h"
#include "features/groove/qb_DrumPads.h"
#include "features/video/qb_3DStudio.h"
#include "features/message/qb_Message.h"
#include "features/recording/TakeFile.h"
#include "features/recording/qb_RecordingStudio.h"
#include "features/samplepool/SampleListFill.h"
#include "features/samplepool/qb_SamplePool.h"
#include "foundation/ExplorerHost.h"
#include "platform/analogsynth/AnalogSynth.h"
#include "platform/analogsynth/StepSynth.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/audioengine/Facts.h"
#include "platform/audioengine/entry/EngineState.h"
#include "platform/files/Changes.h"
#include "platform/files/Files.h"
#include "platform/files/SoundFrames.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/Gui.h"
#include "platform/media/WaveFile.h"
#include "platform/toollib/ToolLib.h"
#include "platform/waveeditor/WaveEditor.h"
#include "platform/xvoice/SpeechControl.h"
#include "skin/elements/MCWaveEditor2.h"
#include "ArchivePage.h"
#include "ProgramFixture.h"
#include "support/FullDisk.h"
#include "support/WaveFiles.h"

using namespace programtest;

namespace {

// ---- each promise found broken when the state breaks it

// Memory a breach holds until its test ends.
std::vector<char>& ballast() {
  static std::vector<char> held;
  return held;
}

struct Breach {
  const char* name;
  const char* promise;
  std::function<void(UniMatrix&, const testsupport::TempDir&)> breakIt;
  friend void PrintTo(const Breach& b, std::ostream* os) { *os << b.name; }
};

// A line drawn into a window of its own, as an element draws its text.
void drawLineOn(plat::gui::Hwnd h, const char* text) {
  const plat::FontHandle font = plat::fonts().resolve({"DejaVu Sans", 12});
  ASSERT_TRUE(font);
  plat::Painter painter(*plat::gui::ws().surface(h));
  font->drawLine(painter, {10, 10}, text, 0);
  plat::gui::ws().contentChanged(h);
}

// A switch or light of a scene lit behind the program's back while the scene
// (or the groove generator's page) shows.
std::function<void(UniMatrix&, const testsupport::TempDir&)> litOnItsScene(const char* scene, const char* element) {
  return [scene, element](UniMatrix& m, const testsupport::TempDir&) {
    if (std::string(scene) == "DRUMMATRIX") {
      m.features().find<qb_DrumPads>()->actualSubScene = scene;
      m.organizer().SzenenUmschalten("GrooveGenerator");
    } else {
      m.organizer().SzenenUmschalten(scene);
    }
    MCAppMaster2& skin = *m.appMaster();
    const int32_t index = skin.GetElementIndex(element);
    ASSERT_GT(index, 0) << element;
    ASSERT_NE(skin.GetButtonState(index), "active") << element;
    skin.SetButtonStateSilent(index, "active", true);
  };
}

const Breach kBreaches[] = {
    {"PlayLitWithNothingPlaying", promise::kPlayLight,
     [](UniMatrix& m, const testsupport::TempDir&) {
       MCAppMaster2& skin = *m.appMaster();
       skin.SetButtonStateSilent(skin.GetElementIndex("MA_PLAY"), "active", true);
     }},
    {"TwoClipsOnOnePlace", promise::kClipsOverlap,
     [](UniMatrix&, const testsupport::TempDir& root) {
       ASSERT_TRUE(testsupport::wave::writeSine(root.path() / "c" / "tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2,
                                                44100, 44100));
       // Laid into the song behind the engine's own placing, which keeps clips apart.
       for (double at : {0.0, 2.0}) {
         plat::audioengine::Clip clip;
         clip.track = 0;
         clip.pos = at;
         clip.sound.name = "tone.wav";
         clip.sound.file = "C:\\tone.wav";
         ASSERT_NE(plat::audioengine::detail::state().model.addClip(clip), 0);
       }
     }},
    {"TheMixersEchoLitAgainstTheEngine", promise::kControlValue,
     [](UniMatrix& m, const testsupport::TempDir&) {
       MCAppMaster2& skin = *m.appMaster();
       const int32_t echo = skin.GetElementIndex("MX_ECHO_ON");
       skin.SetButtonStateSilent(echo, skin.GetButtonState(echo) == "active" ? "passive" : "active", true);
     }},
    {"AWriteFailedAndNobodyWasTold", promise::kFailureTold,
     [](UniMatrix&, const testsupport::TempDir&) { EXPECT_FALSE(plat::files::writeAll("C:\\Quelbo", "x")); }},
    {"TheMasterVolumeMovedBehindItsSlider", promise::kControlValue,
     [](UniMatrix&, const testsupport::TempDir&) {
       int32_t left = 0, right = 0;
       plat::toollib::AMixerVol(left, right, 2);
       left = right = left > 30000 ? 1000 : 60000;
       plat::toollib::AMixerVol(left, right, 3);
     }},
    {"TheStudiosMetroLitAndSilent", promise::kControlValue,
     [](UniMatrix& m, const testsupport::TempDir&) {
       m.organizer().SzenenUmschalten("FXBOX");
       MCAppMaster2& skin = *m.appMaster();
       skin.SetButtonStateSilent(skin.GetElementIndex("FX_METRO"), "active", true);
     }},
    {"TheNoiseCutOffTurnedBehindItsKnob", promise::kControlValue,
     [](UniMatrix&, const testsupport::TempDir&) {
       const int32_t cutOff = plat::analogsynth::currentParams().cutOff;
       plat::analogsynth::fnSetCutOffFreq(cutOff > 30000 ? 1000 : 60000);
     }},
    {"ANoiseStepLengthenedBehindItsSlider", promise::kControlValue,
     [](UniMatrix&, const testsupport::TempDir&) {
       const int32_t length = plat::analogsynth::currentParams().length[2];
       plat::analogsynth::fnSetStepLength(3, length == 16000 ? 1000 : 16000);
     }},
    {"The3DScaleChangedBehindItsSlider", promise::kControlValue,
     [](UniMatrix&, const testsupport::TempDir&) {
       plat::audioengine::SetTrackScale(52, plat::audioengine::trackScale(52) > 1.5 ? 0.6 : 1.9);
     }},
    {"The3DLightChangedBehindItsColour", promise::kControlValue,
     [](UniMatrix&, const testsupport::TempDir&) {
       const std::array<int32_t, 3> rgb = plat::audioengine::ambientColour();
       plat::audioengine::SetAmbientColors(rgb[0] > 128 ? 0 : 255, rgb[1], rgb[2]);
     }},
    {"TheRecordingLevelMovedBehindItsSlider", promise::kControlValue,
     [](UniMatrix&, const testsupport::TempDir&) {
       plat::toollib::AMixerInput(plat::toollib::AMixerInput(0, 0) > 30000 ? 1000 : 60000, 1);
     }},
    {"AVoiceSpokenFasterThanItsSliderShows", promise::kControlValue,
     [](UniMatrix& m, const testsupport::TempDir&) {
       m.organizer().SzenenUmschalten("VOICEGENERATOR");
       qB_VoiceGenerator* generator = m.features().find<qB_VoiceGenerator>();
       generator->PlayRobotVoice();
       plat::xvoice::SpeechControl* voice = generator->control();
       ASSERT_NE(voice, nullptr);
       voice->setSpeed(voice->speedAtMax());
       voice->speak("Faster");
       // Heard or not, it was made so.
       generator->StopRobotVoice();
     }},
    {"TheHyperPlayLitAndSilent", promise::kPlayLight, litOnItsScene("HYPERGENERATOR", "HG_PLAY")},
    {"TheGroovePlayLitAndSilent", promise::kPlayLight, litOnItsScene("DRUMMATRIX", "DM_PLAY")},
    {"TheNoisePlayLitAndSilent", promise::kPlayLight, litOnItsScene("NOISEGENERATOR", "NG_PLAY")},
    {"TheStudiosPlayLitAndSilent", promise::kPlayLight, litOnItsScene("FXBOX", "FX_PLAY")},
    {"TheVoicesPlayLitAndSilent", promise::kPlayLight, litOnItsScene("VOICEGENERATOR", "VG_PLAY")},
    {"RecordLitAndNoTakeRecorded", promise::kPlayLight, litOnItsScene("RECORDINGSTUDIO", "RS_RECORD")},
    {"TheSongsLoopLitAndNotLooping", promise::kControlValue, litOnItsScene("MAIN", "MA_LOOP")},
    {"TheStudiosLoopLitAndNotLooping", promise::kControlValue, litOnItsScene("FXBOX", "FX_LOOP")},
    {"TheGroovesRecordLitAndPadsNotRecorded", promise::kControlValue, litOnItsScene("DRUMMATRIX", "DM_RECORD")},
    {"TheMixersEchoTypeChosenBehindItsButtons", promise::kControlValue,
     [](UniMatrix&, const testsupport::TempDir&) {
       double type = 0.0;
       ASSERT_TRUE(plat::audioengine::masterEffect("MEchoType", type));
       plat::audioengine::MSetEchoType(type == 0.0 ? 1 : 0);
     }},
    {"TheStudiosEchoTypeChosenBehindItsButtons", promise::kControlValue,
     [](UniMatrix&, const testsupport::TempDir&) {
       double type = 0.0;
       ASSERT_TRUE(plat::audioengine::editorEffect("EchoType", type));
       plat::audioengine::EchoSetType(type == 0.0 ? 1 : 0);
     }},
    {"TheStudiosReverbTypeChosenBehindItsButtons", promise::kControlValue,
     [](UniMatrix&, const testsupport::TempDir&) {
       double type = 0.0;
       ASSERT_TRUE(plat::audioengine::editorEffect("ReverbType", type));
       plat::audioengine::ReverbSetType(type == 0.0 ? 1 : 0);
     }},
    {"AMixOfThePersonsRewrittenUnasked", promise::kFileUntouched,
     [](UniMatrix&, const testsupport::TempDir&) {
       EXPECT_TRUE(plat::files::writeAll("C:\\Quelbo\\Mix\\a.mix", "x"));
     }},
    {"AFileOutsideTheInstallationRemovedUnasked", promise::kFileUntouched,
     [](UniMatrix&, const testsupport::TempDir& root) {
       const std::filesystem::path outside = root.path().parent_path() / (root.path().filename().string() + "-outside");
       std::filesystem::create_directories(outside);
       std::ofstream(outside / "keep.wav") << "x";
       EXPECT_TRUE(plat::files::deleteFile(plat::files::toWindows(outside / "keep.wav")));
       std::filesystem::remove_all(outside);
     }},
    // A door's word for a new file says nothing for one that lies there (in
    // any capitals): only the person's Yes does; and it holds for the file
    // the disk names so, not for one beside it in other capitals.
    {"AMixReplacedUnderANewFilesWord", promise::kFileUntouched,
     [](UniMatrix&, const testsupport::TempDir& root) {
       std::ofstream(root.path() / "c/Quelbo/Mix/kept.mix") << "the person's";
       plat::files::confirmChange("C:\\Quelbo\\Mix\\kept.mix");
       EXPECT_TRUE(plat::files::writeAll("C:\\Quelbo\\Mix\\kept.mix", "x"));
     }},
    {"AMixInOtherCapitalsReplacedUnderANewFilesWord", promise::kFileUntouched,
     [](UniMatrix&, const testsupport::TempDir& root) {
       std::ofstream(root.path() / "c/Quelbo/Mix/Kept.mix") << "the person's";
       plat::files::confirmChange("C:\\Quelbo\\Mix\\KEPT.MIX");
       EXPECT_TRUE(plat::files::writeAll("C:\\Quelbo\\Mix\\KEPT.MIX", "x"));
     }},
    {"AMixInOtherCapitalsBesideTheOneAnsweredForRemoved", promise::kFileUntouched,
     [](UniMatrix&, const testsupport::TempDir& root) {
       std::ofstream(root.path() / "c/Quelbo/Mix/both.mix") << "the person's";
       std::ofstream(root.path() / "c/Quelbo/Mix/Both.mix") << "the person's too";
       plat::files::confirmReplace("C:\\Quelbo\\Mix\\both.mix");
       EXPECT_TRUE(plat::files::deleteFile("C:\\Quelbo\\Mix\\Both.mix"));
     }},
    {"AFileOfThePersonsNamedInsideALetter", promise::kFileUntouched,
     [](UniMatrix&, const testsupport::TempDir&) {
       // Asked for as a new file, under a name whose last letter lost its last byte.
       const std::string cut = "C:\\Quelbo\\Mix\\long \xE9\x9F (2).mix";
       plat::files::confirmChange(cut);
       EXPECT_TRUE(plat::files::writeAll(cut, "x"));
     }},
    {"ATextUnderAWindowThatDoesNotCoverItOnPurpose", promise::kTextWhole,
     [](UniMatrix&, const testsupport::TempDir&) {
       auto& ws = plat::gui::ws();
       const plat::gui::Hwnd below =
           ws.createWindow(0, plat::Rect::fromSize(100, 100, 200, 40), plat::gui::style::Visible, "Below");
       ws.createWindow(0, plat::Rect::fromSize(150, 90, 40, 60), plat::gui::style::Visible, "Over");
       drawLineOn(below, "Read me whole");
     }},
    {"ATextBeyondTheScreensEdge", promise::kTextWhole,
     [](UniMatrix&, const testsupport::TempDir&) {
       auto& ws = plat::gui::ws();
       const plat::gui::Hwnd h = ws.createWindow(0, plat::Rect::fromSize(ws.screenSize().width - 60, 100, 200, 40),
                                                 plat::gui::style::Visible, "Edge");
       drawLineOn(h, "Read me whole");
     }},
    {"MemoryHeldWithNoSoundToHoldItFor", promise::kMemory,
     [](UniMatrix&, const testsupport::TempDir&) { ballast().assign(std::size_t(256) << 20, 1); }},
    {"APoolSampleOfThisRunGoneUnasked", promise::kWorkKept,
     [](UniMatrix& m, const testsupport::TempDir& root) {
       ASSERT_TRUE(testsupport::wave::writeSine(root.path() / "c/Quelbo/WEBWAVES/mine.wav",
                                                SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100));
       allSamples& samples = m.features().find<qb_SamplePool>()->samples;
       const int32_t item = samples.InsertNewSample("C:\\Quelbo\\WEBWAVES\\mine.wav", false, "mine", 12);
       ASSERT_NE(item, 0);
       EXPECT_EQ(m.promises().broken(), std::vector<BrokenPromise>{}) << "taken in, it is held";
       samples.catalogue.retire(item);
     }},
};

class PromiseBreach : public ProgramTest, public ::testing::WithParamInterface<Breach> {};

TEST_P(PromiseBreach, IsFoundBrokenWithWhatDiffers) {
  struct Release {
    ~Release() { std::vector<char>().swap(ballast()); }
  } release;
  started(false);
  ASSERT_TRUE(runFor(300));
  EXPECT_EQ(main->promises().broken(), std::vector<BrokenPromise>{}) << "all hold after the start";
  GetParam().breakIt(*main, root);
  const std::vector<BrokenPromise> broken = main->promises().broken();
  std::string said;
  for (const BrokenPromise& b : broken) said += "\n  " + b.promise + ": " + b.differs;
  ASSERT_EQ(broken.size(), 1u) << said;
  EXPECT_EQ(broken[0].promise, GetParam().promise) << said;
  EXPECT_FALSE(broken[0].differs.empty());
}

INSTANTIATE_TEST_SUITE_P(Promises, PromiseBreach, ::testing::ValuesIn(kBreaches),
                         [](const auto& info) { return std::string(info.param.name); });

// What the promises found broken, a line each.
std::string said(const std::vector<BrokenPromise>& broken) {
  std::string out;
  for (const BrokenPromise& b : broken) out += "\n  " + b.promise + ": " + b.differs;
  return out;
}

// ---- what a control shows is what the engine holds after each door that
// sets many at once: the start, a noise set loaded over another (a value a
// control showed already sent nothing), the animation reset with its scales
// moved.
struct ShownDoor {
  const char* name;
  std::function<void(UniMatrix&)> through;
  friend void PrintTo(const ShownDoor& d, std::ostream* os) { *os << d.name; }
};

const ShownDoor kShownDoors[] = {
    {"TheStart", [](UniMatrix&) {}},
    {"NoiseSetsLoadedOneOverAnother",
     [](UniMatrix& m) {
       auto* noise = m.features().find<qb_NoiseGenerator>();
       for (const char* set :
            {"acid_line.qbm", "noise_drums.qbm", "acid_line.qbm", "acid_line.qbm", "ring_bells.qbm"}) {
         noise->LoadNoisyPresets(std::string("C:\\Quelbo\\NOISESAV\\") + set);
         EXPECT_EQ(said(m.promises().broken()), "") << set;
       }
     }},
    {"TheAnimationResetWithItsScalesMoved",
     [](UniMatrix& m) {
       m.organizer().SzenenUmschalten("ANIMATOR");
       MCAppMaster2& skin = *m.appMaster();
       skin.SetScrollerValue(skin.GetElementIndex("AN_SCALE02"), 800);
       EXPECT_EQ(said(m.promises().broken()), "") << "the scale moved";
       m.features().find<qb_3DStudio>()->OrganizeContextMenu("K_RESET_VIDEO");
     }},
};

class ShownAfter : public ProgramTest, public ::testing::WithParamInterface<ShownDoor> {};

TEST_P(ShownAfter, EachControlShowsWhatTheEngineHolds) {
  started(false);
  ASSERT_TRUE(runFor(300));
  GetParam().through(*main);
  ASSERT_TRUE(runFor(100));
  EXPECT_EQ(said(main->promises().broken()), "");
}

INSTANTIATE_TEST_SUITE_P(Promises, ShownAfter, ::testing::ValuesIn(kShownDoors),
                         [](const auto& info) { return std::string(info.param.name); });

// In ordinary use nobody looks at the steps: the files the program writes
// then leave no record behind, which would grow by every one of them for as
// long as the program runs.
class PromisesUnlooked : public ProgramTest {};

TEST_F(PromisesUnlooked, FilesWrittenLeaveNoRecord) {
  make(false, false);
  ASSERT_TRUE(main->StartUp());
  main->organizer().SzenenUmschalten("MAIN");
  main->InitLoopState();
  ASSERT_TRUE(runFor(300));
  for (int n = 0; n < 200; ++n) {
    const std::string path = "C:\\Quelbo\\Mix\\written " + std::to_string(n) + ".mix";
    ASSERT_TRUE(plat::files::writeAll(path, "x"));
    plat::files::confirmChange(path);
  }
  ASSERT_TRUE(runFor(300));
  const plat::files::Changes kept = plat::files::takeChanges();
  EXPECT_EQ(kept.changed.size(), 0u);
  EXPECT_EQ(kept.confirmed.size(), 0u);
}

// ---- gestures where a person met a promise broken

class PromiseGestures : public DemoSongProgramTest {
 protected:
  void SetUp() override {
    DemoSongProgramTest::SetUp();
    if (IsSkipped()) return;
    copyDemoLibrary(std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
};

struct Gesture {
  const char* name;
  std::function<void(PromiseGestures&)> make;
  // Made a second time too; for the suite's time, the longest are made once
  // where a shorter row makes the same second time.
  bool twice = true;
  friend void PrintTo(const Gesture& g, std::ostream* os) { *os << g.name; }
};

class PromiseGesture : public PromiseGestures, public ::testing::WithParamInterface<Gesture> {
 public:
  using PromiseGestures::centreOf;
  using PromiseGestures::clickOn;
  using PromiseGestures::keys;
  using PromiseGestures::menuEntry;
  using PromiseGestures::pointText;
  using PromiseGestures::progressCancelButton;
  using PromiseGestures::runFor;
  using PromiseGestures::saveMixAs;
  using PromiseGestures::script;
  using PromiseGestures::started;
  UniMatrix& program() { return *main; }
  const testsupport::TempDir& installation() const { return root; }
};

TEST_P(PromiseGesture, KeepsEveryPromise) {
  started(false);
  ASSERT_TRUE(runFor(300));
  GetParam().make(*this);
}

// Scenes that stop the song, and back in the main scene.
void playThenScene(PromiseGestures& base, const char* sceneButton) {
  auto& t = static_cast<PromiseGesture&>(base);
  t.clickOn("MA_PLAY");
  t.clickOn(sceneButton);
  t.clickOn("MA_MAIN");
}

// A recording of some minutes among the library's files, shown in the pool's
// explorer: the point of its row on the screen.
plat::Point longWaveInTheExplorer(PromiseGesture& t, int minutes) {
  EXPECT_TRUE(testsupport::wave::writeLongSine16(t.installation().path() / "c/Quelbo/Morvel4/QSB/A Long One.wav",
                                                 minutes * 60));
  t.clickOn("MA_SAMPLEPOOL");
  t.clickOn("SP_EXPLORER");
  plat::explorer::QBExplorer& qbe = t.program().services().windows.explorerHost().qbe();
  const auto& entries = qbe.entries();
  const auto it =
      std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.name == "A Long One.wav"; });
  EXPECT_NE(it, entries.end());
  const plat::Rect r = plat::gui::ws().windowRect(qbe.hWnd());
  const int row = int(it - entries.begin()) - qbe.topRow();
  return {r.left + 20, r.top + row * qbe.rowHeight() + qbe.rowHeight() / 2};
}

// It picked there, and heard.
void preListenLongWave(PromiseGestures& base) {
  auto& t = static_cast<PromiseGesture&>(base);
  const plat::Point row = longWaveInTheExplorer(t, 10);
  t.script("click " + PromiseGesture::pointText(row) + "\nwait 300\n");
  ASSERT_TRUE(t.runFor(600));
  const qb_Arranger* arranger = t.program().features().find<qb_Arranger>();
  EXPECT_TRUE(arranger->mp3_Player && arranger->mp3_Player->imPlaying()) << "the long wave sounds";
}

// The script of a drag from that row onto the tracks, released there.
std::string dragOntoTheTracks(PromiseGesture& t, plat::Point row) {
  const plat::Point tracks = t.centreOf("MA_TRACKWINDOW");
  std::string drag = "move " + PromiseGesture::pointText(row) + "\ndown left\nwait 100\n";
  for (int step = 1; step <= 8; ++step)
    drag += "move " + std::to_string(row.x + (tracks.x - row.x) * step / 8) + " " +
            std::to_string(row.y + (tracks.y - row.y) * step / 8) + "\nwait 50\n";
  return drag + "up left\n";
}
bool longWaveOnTheTracks() {
  const std::vector<plat::audioengine::ClipPlace> clips = plat::audioengine::songClips();
  return std::any_of(clips.begin(), clips.end(), [](const auto& c) { return c.name == "A Long One.wav"; });
}

// It dragged from there onto the tracks, and laid there as a clip: long
// enough that a read in one go holds the screen past the limit even here.
void dragLongWaveOntoTheTracks(PromiseGestures& base) {
  auto& t = static_cast<PromiseGesture&>(base);
  const plat::Point row = longWaveInTheExplorer(t, 45);
  t.script(dragOntoTheTracks(t, row) + "wait 300\n");
  ASSERT_TRUE(t.runFor(1200));
  EXPECT_TRUE(longWaveOnTheTracks()) << "the long wave lies on the tracks";
}

// The same drop given up with the progress window's Cancel while the wave
// is read: no clip, nothing of its sound held, nothing to tell.
void dragLongWaveOntoTheTracksAndCancel(PromiseGestures& base) {
  auto& t = static_cast<PromiseGesture&>(base);
  const plat::Point row = longWaveInTheExplorer(t, 45);
  const plat::Point cancel = t.progressCancelButton();
  const plat::audioengine::HeldSounds before = plat::audioengine::heldSounds();
  t.script(dragOntoTheTracks(t, row) + "wait 700\nclick " + PromiseGesture::pointText(cancel) + "\nwait 300\n");
  ASSERT_TRUE(t.runFor(1500));
  const VerlaufForm& window = t.program().services().windows.progressWindow();
  EXPECT_TRUE(window.CancelClick) << "the progress window was not there to cancel";
  EXPECT_GT(window.awert, 0.0) << "the bar did not move";
  EXPECT_FALSE(window.loaded());
  EXPECT_FALSE(longWaveOnTheTracks()) << "a drop given up laid its clip";
  const plat::audioengine::HeldSounds after = plat::audioengine::heldSounds();
  EXPECT_EQ(after.sounds, before.sounds) << "a sound given up is held";
  EXPECT_EQ(after.bytes, before.bytes);
  EXPECT_FALSE(t.program().features().find<qb_Message>()->messageInUse) << "a drop given up is no failure to tell of";
}

// Ten minutes of a WAV at 48 kHz dropped from outside on the tracks: brought
// to the program's form first, under the progress window, and laid as a
// clip; or given up with the window's Cancel while it is converted, which
// takes nothing in, leaves no copy and tells nothing.
std::filesystem::path aWaveAtAnotherRate(PromiseGesture& t) {
  const std::filesystem::path file = t.installation().path() / "outside" / "At Another Rate.wav";
  EXPECT_TRUE(testsupport::wave::writeLongSine16(file, 10 * 60, 48000));
  return file;
}
std::size_t clipsOnTheTracks() { return plat::audioengine::songClips().size(); }
std::size_t webWavesCopies(PromiseGesture& t) {
  std::error_code ec;
  return std::size_t(
      std::distance(std::filesystem::directory_iterator(t.installation().path() / "c" / "Quelbo" / "WEBWAVES", ec),
                    std::filesystem::directory_iterator()));
}
void aWaveAtAnotherRateDroppedOnTheTracks(PromiseGestures& base) {
  auto& t = static_cast<PromiseGesture&>(base);
  const std::filesystem::path file = aWaveAtAnotherRate(t);
  const std::size_t before = clipsOnTheTracks();
  t.script("drop " + PromiseGesture::pointText(t.centreOf("MA_TRACKWINDOW")) + " " + file.string() + "\nwait 300\n");
  ASSERT_TRUE(t.runFor(400));
  EXPECT_EQ(clipsOnTheTracks(), before + 1) << "the wave was not laid on the tracks";
}
void aWaveAtAnotherRateDroppedOnTheTracksAndCancelled(PromiseGestures& base) {
  auto& t = static_cast<PromiseGesture&>(base);
  const std::filesystem::path file = aWaveAtAnotherRate(t);
  const plat::Point cancel = t.progressCancelButton();
  const std::size_t before = clipsOnTheTracks(), copies = webWavesCopies(t);
  t.script("drop " + PromiseGesture::pointText(t.centreOf("MA_TRACKWINDOW")) + " " + file.string() +
           "\nwait 700\nclick " + PromiseGesture::pointText(cancel) + "\nwait 300\n");
  ASSERT_TRUE(t.runFor(1100));
  const VerlaufForm& window = t.program().services().windows.progressWindow();
  EXPECT_TRUE(window.CancelClick) << "the progress window was not there to cancel";
  EXPECT_GT(window.awert, 0.0) << "the bar did not move";
  EXPECT_EQ(clipsOnTheTracks(), before) << "a drop given up laid its clip";
  EXPECT_EQ(webWavesCopies(t), copies) << "a conversion given up left its copy";
  EXPECT_FALSE(t.program().features().find<qb_Message>()->messageInUse) << "a drop given up is no failure to tell of";
}

// Half a minute of MP3 dropped on the tracks, the promises looked at every
// tenth of a second while it is decoded under its window: the decoded copy,
// a save the drop confirmed, is put in place steps after the drop.
void anMp3LookedAtWhileDecoded(PromiseGestures& base) {
  auto& t = static_cast<PromiseGesture&>(base);
  const std::filesystem::path file = t.installation().path() / "outside" / "half a minute.mp3";
  ASSERT_TRUE(testsupport::wave::writeSine(file, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, 44100, 30 * 44100));
  const std::size_t before = clipsOnTheTracks();
  std::string looks;
  for (int n = 0; n < 30; ++n) looks += "wait 100\n";
  t.script("drop " + PromiseGesture::pointText(t.centreOf("MA_TRACKWINDOW")) + " " + file.string() + "\n" + looks);
  ASSERT_TRUE(t.runFor(3100));
  EXPECT_EQ(clipsOnTheTracks(), before + 1) << "the MP3 was not laid on the tracks";
}

// Two takes recorded over the same bars, each saved with Ctrl+S and Enter.
void twoTakesOnTheSameBars(PromiseGestures& base) {
  auto& t = static_cast<PromiseGesture&>(base);
  plat::media::Pcm16 input;
  input.rate = 44100;
  input.channels = 2;
  for (int32_t i = 0; i < 3 * 44100; ++i) input.samples.insert(input.samples.end(), 2, int16_t(i % 20000));
  ASSERT_TRUE(plat::media::writeWaveFile("C:\\input.wav", input));
  setenv("QUELBO_RECORD_INPUT", (t.installation().path() / "c" / "input.wav").c_str(), 1);
  t.clickOn("MA_RECORDINGSTUDIO");
  t.clickOn("RS_PLAYBACK");
  for (int take = 1; take <= 2; ++take) {
    SCOPED_TRACE("take " + std::to_string(take));
    t.program().services().proxy.R_AudioSeekToBar(1, false);
    ASSERT_TRUE(t.runFor(100));
    t.clickOn("RS_RECORD");
    ASSERT_TRUE(t.runFor(1500));
    t.clickOn("RS_STOP");
    t.keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
    t.keys("key down RETURN\nkey up RETURN\n");
  }
  unsetenv("QUELBO_RECORD_INPUT");
}

// On a disk that takes no file: an edit played in the effects studio (its
// working copy is written first), and sounds from outside dropped one after
// another on the studio (the catalogue is written at each). A notice is closed as it comes.
void closeNotice(PromiseGesture& t) {
  if (t.program().features().find<qb_Message>()->messageInUse) t.keys("key down RETURN\nkey up RETURN\n");
}
void anEditPlayedOnAFullDisk(PromiseGestures& base) {
  auto& t = static_cast<PromiseGesture&>(base);
  t.clickOn("MA_FXSTUDIO");
  const testsupport::FullDisk full(1);
  for (int round = 1; round <= 2; ++round) {
    t.clickOn("FX_FADEOUT");
    t.clickOn("FX_PLAY");
    ASSERT_TRUE(t.runFor(100));
    closeNotice(t);
    t.clickOn("FX_STOP");
  }
}
void soundsDroppedOnAFullDisk(PromiseGestures& base) {
  auto& t = static_cast<PromiseGesture&>(base);
  std::vector<std::filesystem::path> files;
  for (const char* name : {"one.wav", "two.wav", "three.wav"}) {
    files.push_back(t.installation().path() / "outside" / name);
    ASSERT_TRUE(testsupport::wave::writeSine(files.back(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100));
  }
  t.clickOn("MA_FXSTUDIO");
  const testsupport::FullDisk full(1);
  for (const std::filesystem::path& file : files) {
    t.script("drop " + PromiseGesture::pointText(t.centreOf("FX_WAVEEDITOR")) + " " + file.string() + "\nwait 300\n");
    ASSERT_TRUE(t.runFor(500));
    closeNotice(t);
  }
}

// The song saved as a mix, then saved under a new name on a disk that fills
// while the mix is copied into place: the save tells of it while it still
// holds the file it could not finish.
void aMixSavedAsTheDiskFills(PromiseGestures& base) {
  auto& t = static_cast<PromiseGesture&>(base);
  t.saveMixAs("whole");
  const std::filesystem::path whole = t.installation().path() / "c" / "Quelbo" / "Mix" / "whole.mix";
  ASSERT_TRUE(std::filesystem::exists(whole));
  const testsupport::FullDisk full(std::filesystem::file_size(whole) - 1);
  t.saveMixAs("cut short");
  EXPECT_TRUE(t.program().features().find<qb_Message>()->messageInUse) << "the failed save was not told";
  closeNotice(t);
  EXPECT_FALSE(std::filesystem::exists(whole.parent_path() / "cut short.mix"));
}

// A ten-minute sample dropped on the effects studio, normalised, saved with
// Ctrl+S and Enter, played and stopped, then a short one dropped in its
// place: each long work waited for.
void aLongSampleEditedSavedPlayedAndReplaced(PromiseGestures& base) {
  auto& t = static_cast<PromiseGesture&>(base);
  const std::filesystem::path file = t.installation().path() / "outside" / "ten minutes.wav";
  ASSERT_TRUE(testsupport::wave::writeLongSine16(file, 10 * 60));
  t.clickOn("MA_FXSTUDIO");
  // Each step waits for its long work (its progress window) to end.
  const std::string waitForIt = "wait 8000\n";
  t.script("drop " + PromiseGesture::pointText(t.centreOf("FX_WAVEEDITOR")) + " " + file.string() + "\n" + waitForIt);
  ASSERT_TRUE(t.runFor(8100));
  t.script("click " + PromiseGesture::pointText(t.centreOf("FX_NORMALIZE")) + "\n" + waitForIt);
  ASSERT_TRUE(t.runFor(8100));
  t.keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
  t.keys("key down RETURN\nkey up RETURN\n" + waitForIt);
  closeNotice(t);
  t.clickOn("FX_PLAY");
  ASSERT_TRUE(t.runFor(300));
  t.clickOn("FX_STOP");
  const std::filesystem::path shortOne = t.installation().path() / "outside" / "short.wav";
  ASSERT_TRUE(testsupport::wave::writeSine(shortOne, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100));
  t.script("drop " + PromiseGesture::pointText(t.centreOf("FX_WAVEEDITOR")) + " " + shortOne.string() + "\n" +
           waitForIt);
  ASSERT_TRUE(t.runFor(8100));
}

// A ten-minute sample dropped where it is read under a progress window, the
// promises looked at every tenth of a second while it is read: the frames it
// has read by then are a sound held, whichever reader takes it in.
void aLongSampleLookedAtWhileRead(PromiseGestures& base, const char* sceneButton, const char* target) {
  auto& t = static_cast<PromiseGesture&>(base);
  const std::filesystem::path file = t.installation().path() / "outside" / "ten minutes.wav";
  ASSERT_TRUE(testsupport::wave::writeLongSine16(file, 10 * 60));
  t.clickOn(sceneButton);
  std::string looks;
  for (int n = 0; n < 60; ++n) looks += "wait 100\n";
  t.script("drop " + PromiseGesture::pointText(t.centreOf(target)) + " " + file.string() + "\n" + looks);
  ASSERT_TRUE(t.runFor(6100));
}

// A long sample dropped on the effects studio, changed by the cheapest edit
// (an Undo with nothing to undo) and played at once: the working copy
// written before the play is long work too, long enough here that written
// in one go it holds the screen past the limit even with the sanitizers.
void aLongSampleChangedAndPlayedAtOnce(PromiseGestures& base) {
  auto& t = static_cast<PromiseGesture&>(base);
  const std::filesystem::path file = t.installation().path() / "outside" / "long.wav";
  ASSERT_TRUE(testsupport::wave::writeLongSine16(file, 45 * 60));
  t.clickOn("MA_FXSTUDIO");
  t.script("drop " + PromiseGesture::pointText(t.centreOf("FX_WAVEEDITOR")) + " " + file.string() + "\nwait 30000\n");
  ASSERT_TRUE(t.runFor(30100));
  t.clickOn("FX_UNDO");
  t.clickOn("FX_PLAY");
  ASSERT_TRUE(t.runFor(300));
  t.clickOn("FX_STOP");
}

// A sample of minutes in the effects studio on a disk that takes no file: a
// part of it selected, copied and pasted, the part faded out, and played
// (its working copy refused) after each edit. The states of its history
// stay in memory beside the sample and the clipboard, all of them sound
// held, however little of it the engine was handed to play.
void aLongSampleEditedInMemoryOnAFullDisk(PromiseGestures& base) {
  auto& t = static_cast<PromiseGesture&>(base);
  const std::filesystem::path file = t.installation().path() / "outside" / "five minutes.wav";
  ASSERT_TRUE(testsupport::wave::writeLongSine16(file, 5 * 60));
  t.clickOn("MA_FXSTUDIO");
  const plat::Point editor = t.centreOf("FX_WAVEEDITOR");
  t.script("drop " + PromiseGesture::pointText(editor) + " " + file.string() + "\nwait 3000\n");
  ASSERT_TRUE(t.runFor(3100));
  const testsupport::FullDisk full(1);
  const auto at = [&](int dx) { return PromiseGesture::pointText({editor.x + dx, editor.y}); };
  t.script("move " + at(0) + "\ndown left\nwait 50\nmove " + at(100) + "\nwait 50\nup left\nwait 100\n");
  ASSERT_TRUE(t.runFor(300));
  t.clickOn("FX_COPY");
  auto* element = dynamic_cast<MCWaveEditor2*>(t.program().appMaster()->GetWaveeditorElement("FX_WAVEEDITOR"));
  ASSERT_TRUE(element && element->editor && element->editor->editCtrl());
  EXPECT_GT(element->editor->editCtrl()->data().clipboard().size(), std::size_t(44100) * 2) << "nothing copied";
  t.script("click " + at(-150) + "\nwait 100\n");
  ASSERT_TRUE(t.runFor(200));
  for (const char* edit : {"FX_PASTE", "FX_FADEOUT"}) {
    t.clickOn(edit);
    t.clickOn("FX_PLAY");
    ASSERT_TRUE(t.runFor(100));
    closeNotice(t);
    t.clickOn("FX_STOP");
  }
}

// A second of input, as a microphone gives it, for the takes to come.
void aSecondOfInput(PromiseGesture& t) {
  plat::media::Pcm16 input;
  input.rate = 44100;
  input.channels = 2;
  for (int32_t i = 0; i < 44100; ++i) input.samples.insert(input.samples.end(), 2, int16_t(i % 20000));
  ASSERT_TRUE(plat::media::writeWaveFile("C:\\input.wav", input));
  setenv("QUELBO_RECORD_INPUT", (t.installation().path() / "c" / "input.wav").c_str(), 1);
}

// A take recorded at the fastest tempo until it ends by itself: told a
// minute before, it stops where, saved at that tempo, it is as long as a
// sound can be, and is saved and placed like any other.
void aTakeToItsEnd(PromiseGestures& base) {
  auto& t = static_cast<PromiseGesture&>(base);
  aSecondOfInput(t);
  t.program().appMaster()->SetScrollerValue(t.program().features().find<qb_Arranger>()->PITCH_SCROLL_I, 200);
  t.clickOn("MA_RECORDINGSTUDIO");
  const auto& studio = *t.program().features().find<qb_RecordingStudio>();
  const auto& message = *t.program().features().find<qb_Message>();
  t.clickOn("RS_RECORD");
  ASSERT_TRUE(studio.rec);
  const int64_t end = recording::mostTakeFrames(200, 140, studio.recordLead);
  int64_t toldAt = -1;
  // The input of minutes comes in a few passes, as after a program that
  // could not pass for a while; the person waits meanwhile (the clock goes
  // on while the take is stopped and its picture read).
  t.script("");
  for (int n = 0; n < 400 && studio.rec; ++n) {
    plat::clock::advance(10000);
    ASSERT_TRUE(t.runFor(20));
    if (toldAt < 0 && message.messageInUse) toldAt = plat::toollib::takeFrames();
  }
  unsetenv("QUELBO_RECORD_INPUT");
  EXPECT_FALSE(studio.rec) << "the take did not end by itself";
  EXPECT_TRUE(toldAt >= end - 61 * 44100 && toldAt < end) << "told at frame " << toldAt << " of " << end;
  t.keys("key down RETURN\nkey up RETURN\n");
  int64_t frames = 0;
  int32_t rate = 0, channels = 0;
  ASSERT_TRUE(plat::media::waveFileInfo(studio.takeFile, frames, rate, channels));
  EXPECT_EQ(frames, end) << "the take is whole up to its end";
  t.keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
  t.keys("key down RETURN\nkey up RETURN\n");
  ASSERT_TRUE(t.runFor(500));
  EXPECT_FALSE(message.messageInUse) << "the save was refused";
  EXPECT_NE(studio.newSampleIndex, 0) << "the take was not added";
  ASSERT_TRUE(plat::media::waveFileInfo(studio.savePath, frames, rate, channels));
  EXPECT_LE(frames, plat::files::kMostSoundFrames);
}

// A voice text of 20,000 letters (about 25 minutes of speech) saved as a
// sample with Ctrl+S and the proposed name, waited for to its end.
void aLongVoiceTextSavedAsASample(PromiseGestures& base) {
  auto& t = static_cast<PromiseGesture&>(base);
  t.clickOn("MA_VOICEGENERATOR");
  auto& voice = *t.program().features().find<qB_VoiceGenerator>();
  std::string text;
  while (text.size() < 20000) text += "abcdefg hijklmn opqrstu vwxyz ";
  text.resize(20000);
  voice.UpdateText(text);
  t.keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
  t.keys("key down RETURN\nkey up RETURN\n");
  for (int n = 0; n < 600 && voice.isSaving; ++n) ASSERT_TRUE(t.runFor(1000));
  EXPECT_FALSE(voice.isSaving) << "the save did not end";
  EXPECT_NE(voice.newSample(), 0) << "the sample was not added";
}

// A sample whose name starts with a combining mark, shown in a name field
// and then another text shown there: the mark, which hangs before the first
// letter, was left on the scene's background beside the field.
void aNameStartingWithAMarkShownThenAnother(PromiseGesture& t, const char* scene, const char* target,
                                            const std::vector<const char*>& after) {
  const std::filesystem::path file = t.installation().path() / "outside" / "\u0301accent.wav";
  ASSERT_TRUE(testsupport::wave::writeSine(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100));
  t.clickOn(scene);
  t.script("drop " + PromiseGesture::pointText(t.centreOf(target)) + " " + file.string() + "\nwait 1000\n");
  ASSERT_TRUE(t.runFor(1500));
  for (const char* button : after) t.clickOn(button);
}

const Gesture kGestures[] = {
    {"ANameStartingWithAMarkInTheStudioThenTheArranger",
     [](PromiseGestures& t) {
       aNameStartingWithAMarkShownThenAnother(static_cast<PromiseGesture&>(t), "MA_FXSTUDIO", "FX_WAVEEDITOR",
                                              {"MA_MAIN"});
     }},
    {"ANameStartingWithAMarkOnAPadThenAnotherPad",
     [](PromiseGestures& t) {
       aNameStartingWithAMarkShownThenAnother(static_cast<PromiseGesture&>(t), "MA_GROOVEGENERATOR", "DP_PAD01",
                                              {"DP_ED02", "DP_GG_MATRIX", "DM_GG_DRUMPADS"});
     }},

    {"PlayAndTheMixer", [](PromiseGestures& t) { playThenScene(t, "MA_MIXER"); }},
    {"PlayAndTheHyperGenerator", [](PromiseGestures& t) { playThenScene(t, "MA_HYPERGENERATOR"); }},
    {"PlayAndTheEffectsStudio", [](PromiseGestures& t) { playThenScene(t, "MA_FXSTUDIO"); }},
    {"PlayAndTheRecordingStudio", [](PromiseGestures& t) { playThenScene(t, "MA_RECORDINGSTUDIO"); }},
    {"TwoTakesOnTheSameBars", twoTakesOnTheSameBars},
    {"AnEditPlayedOnAFullDisk", anEditPlayedOnAFullDisk},
    {"SoundsDroppedOnAFullDisk", soundsDroppedOnAFullDisk},
    {"AMixSavedAsTheDiskFills", aMixSavedAsTheDiskFills},
    {"ALongWavePreListenedInThePoolsExplorer", preListenLongWave},
    {"ALongWaveDraggedFromThePoolsExplorerOntoTheTracks", dragLongWaveOntoTheTracks, false},
    {"ALongWaveDraggedOntoTheTracksAndCancelledWhileRead", dragLongWaveOntoTheTracksAndCancel},
    {"AWaveAtAnotherRateDroppedOnTheTracks", aWaveAtAnotherRateDroppedOnTheTracks, false},
    {"AWaveAtAnotherRateDroppedOnTheTracksAndCancelled", aWaveAtAnotherRateDroppedOnTheTracksAndCancelled},
    {"AnMp3LookedAtWhileDecoded", anMp3LookedAtWhileDecoded, false},
    {"ALongSampleEditedSavedPlayedAndReplaced", aLongSampleEditedSavedPlayedAndReplaced, false},
    {"ALongSampleChangedAndPlayedAtOnce", aLongSampleChangedAndPlayedAtOnce},
    {"ALongSampleEditedInMemoryOnAFullDisk", aLongSampleEditedInMemoryOnAFullDisk, false},
    {"ALongSampleLookedAtWhileTheEffectsStudioReadsIt",
     [](PromiseGestures& t) { aLongSampleLookedAtWhileRead(t, "MA_FXSTUDIO", "FX_WAVEEDITOR"); }, false},
    {"ALongSampleLookedAtWhileTheTracksReadIt",
     [](PromiseGestures& t) { aLongSampleLookedAtWhileRead(t, "MA_MAIN", "MA_TRACKWINDOW"); }, false},
    {"ATakeToItsEnd", aTakeToItsEnd, false},
    {"ALongVoiceTextSavedAsASample", aLongVoiceTextSavedAsASample, false},
};
INSTANTIATE_TEST_SUITE_P(Promises, PromiseGesture, ::testing::ValuesIn(kGestures),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Play is lit exactly while the song plays, whichever door started or
// stopped it: each door, then the main scene (the fixture looks at the
// promise after every step), where Space stops or plays as Play shows.

bool songPlays() { return plat::audioengine::songPlaying(); }

// The recording page, a second's input ready for a take.
void takeReady(PromiseGesture& t) {
  aSecondOfInput(t);
  t.clickOn("MA_RECORDINGSTUDIO");
}

void takeBegun(PromiseGesture& t) {
  takeReady(t);
  t.clickOn("RS_RECORD");
}

struct PlayDoor {
  const char* name;
  std::function<void(PromiseGesture&)> through;
};
const PlayDoor kPlayDoors[] = {
    {"ATakeStoppedOnItsPage",
     [](PromiseGesture& t) {
       takeBegun(t);
       EXPECT_TRUE(songPlays()) << "the song plays along with the take";
       t.clickOn("RS_STOP");
       EXPECT_FALSE(songPlays()) << "the song stops with the take";
     }},
    {"ATakeStoppedByTheCdPage",
     [](PromiseGesture& t) {
       takeBegun(t);
       t.clickOn("RS_REC_GRABBING");
       EXPECT_FALSE(songPlays()) << "the song the take started stops with it";
     }},
    {"ATakeLeftForTheMainScene", [](PromiseGesture& t) { takeBegun(t); }},
    {"ATakesSongPlayedAgainFromTheMainScene",
     [](PromiseGesture& t) {
       takeBegun(t);
       t.clickOn("MA_MAIN");
       t.clickOn("MA_PLAY");
     }},
    {"ATakeLeftForTheVideoExport",
     [](PromiseGesture& t) {
       takeBegun(t);
       t.clickOn("RS_REC_GRABBING");
       t.clickOn("MA_MAIN");
       t.menuEntry(4);
     }},
    {"TheSongPlayedThenATakeOnTheCdPage",
     [](PromiseGesture& t) {
       takeReady(t);
       t.clickOn("MA_PLAY");
       t.clickOn("RS_REC_GRABBING");
       t.clickOn("RS_RECORD");
       t.clickOn("RS_STOP");
     }},
    {"APatternLoopedWithTheSong",
     [](PromiseGesture& t) {
       t.clickOn("MA_HYPERGENERATOR");
       t.clickOn("HG_PLAY");
     }},
    {"ASampleHeardInThePool",
     [](PromiseGesture& t) {
       t.clickOn("MA_PLAY");
       t.clickOn("MA_SAMPLEPOOL");
       t.clickOn("SP_SAMPLE_WINDOW");
       t.clickOn("MA_SAMPLEPOOL");
     }},
};

void playLightFollows(PromiseGesture& t, const std::function<void(PromiseGesture&)>& door) {
  door(t);
  unsetenv("QUELBO_RECORD_INPUT");
  t.clickOn("MA_MAIN");
  MCAppMaster2& m = *t.program().appMaster();
  const auto lit = [&] { return m.GetButtonState(m.GetElementIndex("MA_PLAY")) == "active"; };
  EXPECT_EQ(lit(), songPlays()) << "back in the main scene";
  for (int press = 1; press <= 2; ++press) {
    const bool before = songPlays();
    t.keys("key down SPACE\nkey up SPACE\n");
    EXPECT_NE(songPlays(), before) << "Space " << press << " neither played nor stopped";
    EXPECT_EQ(lit(), songPlays()) << "after Space " << press;
  }
  t.clickOn("MA_STOP");
  EXPECT_FALSE(songPlays());
  EXPECT_FALSE(lit());
}

std::vector<Gesture> playDoors() {
  std::vector<Gesture> out;
  for (const PlayDoor& d : kPlayDoors)
    out.push_back(
        {d.name, [door = d.through](PromiseGestures& t) { playLightFollows(static_cast<PromiseGesture&>(t), door); }});
  return out;
}
INSTANTIATE_TEST_SUITE_P(PlayLight, PromiseGesture, ::testing::ValuesIn(playDoors()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a combo box's list, open, lies over the elements below it as a menu
// does, the texts it covers included, also where one of them is drawn anew
// while the list is open: each combo box of the skin opened on its page (the
// fixture looks at the promises after every step), an entry chosen by a key,
// and the list of the combo box above it opened over it.

struct ComboDoor {
  const char* name;
  std::vector<const char*> path;  // the scene button and tab that show its page
  const char* combo;
  const char* above = nullptr;  // a combo box whose list drops over this one's face
};
const ComboDoor kComboDoors[] = {
    {"TheMixersChorusUnderItsEcho", {"MA_MIXER", "MX_EFF_FXBOX"}, "MX_COMBOBOX_CHORUS", "MX_COMBOBOX_ECHO"},
    {"TheMixersReverbUnderItsChorus", {"MA_MIXER", "MX_EFF_FXBOX"}, "MX_COMBOBOX_REVERB", "MX_COMBOBOX_CHORUS"},
    {"TheMixersBoosterEqualizer", {"MA_MIXER", "MX_EFF_BOOSTER"}, "MX_COMBOBOX_EQ"},
    {"TheStudiosPresetsUnderItsEqualizer", {"MA_FXSTUDIO", "FX_FXEQ"}, "FX_COMBOBOX_PRESET", "FX_EQ_COMBOBOX"},
    {"TheStudiosSweep", {"MA_FXSTUDIO", "FX_FXPOWERSWEEP"}, "FX_POWERSWEEP_COMBOBOX"},
    {"TheStudiosChorus", {"MA_FXSTUDIO", "FX_FXPOWERSWEEP"}, "FX_CHORUS_COMBOBOX"},
    {"TheStudiosReverbUnderItsEcho", {"MA_FXSTUDIO", "FX_FXPOWERSWEEP"}, "FX_REVERB_COMBOBOX", "FX_ECHO_COMBOBOX"},
    {"TheNoiseGeneratorsLength", {"MA_CHORDGENERATOR"}, "NG_LENGTH_COMBO"},
};

std::vector<Gesture> comboDoors() {
  std::vector<Gesture> out;
  for (const ComboDoor& d : kComboDoors)
    out.push_back({d.name, [d](PromiseGestures& base) {
                     auto& t = static_cast<PromiseGesture&>(base);
                     for (const char* button : d.path) t.clickOn(button);
                     t.clickOn(d.combo);
                     t.keys("key down LEFT\nkey up LEFT\n");
                     const char* over = d.above != nullptr ? d.above : d.combo;
                     t.clickOn(over);
                     t.clickOn(over);
                   }});
  return out;
}
INSTANTIATE_TEST_SUITE_P(ComboLists, PromiseGesture, ::testing::ValuesIn(comboDoors()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a slider whose feature takes whole steps stands on the step the
// engine was given, whichever door moves it: the pad's pitch (whole
// semitones, about four pixels each) dragged a part of a step, pressed on its
// track, and dragged with the pool open beside the pads (the fixture looks at
// the promises after every step).

struct SliderDoor {
  const char* name;
  std::vector<const char*> path;  // the buttons that show its page
  const char* slider;
  std::function<std::string(plat::Point centre)> gesture;
};

std::string dragBy(plat::Point from, std::initializer_list<int> offsets) {
  std::string out = "move " + PromiseGesture::pointText(from) + "\ndown left\nwait 50\n";
  for (int dx : offsets) out += "move " + PromiseGesture::pointText({from.x + dx, from.y}) + "\nwait 50\n";
  return out + "up left\nwait 100\n";
}

const SliderDoor kSliderDoors[] = {
    {"ThePadsPitchDraggedAPartOfAStep",
     {"MA_GROOVEGENERATOR", "DP_GG_DRUMPADS"},
     "DP_PAD01_PITCH_SCROLL",
     [](plat::Point c) {
       return dragBy(c, {1, 2, 6, 7, 12, 3});
     }},
    {"ThePadsPitchPressedOnItsTrack",
     {"MA_GROOVEGENERATOR", "DP_GG_DRUMPADS"},
     "DP_PAD01_PITCH_SCROLL",
     [](plat::Point c) {
       return "click " + PromiseGesture::pointText({c.x + 23, c.y}) + "\nwait 100\n";
     }},
    {"ThePadsPitchDraggedWithThePoolBeside",
     {"MA_GROOVEGENERATOR", "DP_GG_DRUMPADS", "MA_SAMPLEPOOL"},
     "DP_PAD01_PITCH_SCROLL",
     [](plat::Point c) {
       return dragBy(c, {6, 12});
     }},
};

std::vector<Gesture> sliderDoors() {
  std::vector<Gesture> out;
  for (const SliderDoor& d : kSliderDoors)
    out.push_back({d.name, [d](PromiseGestures& base) {
                     auto& t = static_cast<PromiseGesture&>(base);
                     for (const char* button : d.path) t.clickOn(button);
                     t.script(d.gesture(t.centreOf(d.slider)));
                     ASSERT_TRUE(t.runFor(800));
                   }});
  return out;
}
INSTANTIATE_TEST_SUITE_P(WholeSteps, PromiseGesture, ::testing::ValuesIn(sliderDoors()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a category of many records shown in the pool's list, by each door
// that fills the list: a list made whole in one pass held the screen for
// seconds.

class ManyRecords : public PromiseGesture {
 protected:
  // Enough records that the list of them, made in one go, takes the
  // sanitizer build well over half a second.
  static constexpr int kRecords = 200000;
  void SetUp() override {
    PromiseGesture::SetUp();
    if (IsSkipped()) return;
    // Library records of the first category, one bar each, as the catalogue holds them.
    std::ofstream out(root.path() / "c/Quelbo/Morvel4/QSB/Morvel40.inf", std::ios::binary | std::ios::app);
    for (int i = 0; i < kRecords; ++i) {
      const std::string name = "Many " + std::to_string(i);
      out << 21500 + i % 15000 << "\r\n0\r\n\"" << name << "$C\"\r\n0\r\n75600\r\n\"" << name
          << "\"\r\n\"\"\r\n1\r\n1\r\n\"\"\r\n0\r\n\"\"\r\n";
    }
    ASSERT_TRUE(out.good());
  }
};

TEST_P(ManyRecords, FillTheListWithoutHoldingTheScreen) {
  started(false);
  ASSERT_TRUE(runFor(300));
  GetParam().make(*this);
  // The list is whole: a row for at most ten records.
  auto& pool = *program().features().find<qb_SamplePool>();
  const int32_t group = pool.ShownSampleGroup();
  ASSERT_TRUE(group >= 0 && group < SampleListFill::kCountedGroups);
  EXPECT_GE(pool.samples.fill.rowsPerGroup[std::size_t(group)], kRecords / SampleListFill::kRowSlots);
}

const Gesture kListDoors[] = {
    {"PoolOpened", [](PromiseGestures& t) { static_cast<PromiseGesture&>(t).clickOn("MA_SAMPLEPOOL"); }},
    {"CategoryShownAgain",
     [](PromiseGestures& base) {
       auto& t = static_cast<PromiseGesture&>(base);
       t.clickOn("MA_SAMPLEPOOL");
       t.clickOn("SP_BASS");
       t.clickOn("SP_BEATS");
     }},
    {"PoolClosedAndOpenedAgain",
     [](PromiseGestures& base) {
       auto& t = static_cast<PromiseGesture&>(base);
       t.clickOn("MA_SAMPLEPOOL");
       t.clickOn("MA_SAMPLEPOOL");
       t.clickOn("MA_SAMPLEPOOL");
     }},
};
INSTANTIATE_TEST_SUITE_P(Promises, ManyRecords, ::testing::ValuesIn(kListDoors),
                         [](const auto& info) { return std::string(info.param.name); });

// Each gesture again at once, and on an installation a day of use left,
// each time from the main scene.
class PromiseGestureAgain : public PromiseGesture {};

TEST_P(PromiseGestureAgain, KeepsEveryPromiseTheSecondTime) {
  started(false);
  ASSERT_TRUE(runFor(300));
  secondTime([&](int) {
    main->organizer().SzenenUmschalten("MAIN");
    ASSERT_TRUE(runFor(300));
    // The pool a gesture opened is closed by its button, as a person does.
    if (main->organizer().poolInUse()) clickOn("MA_SAMPLEPOOL");
    GetParam().make(*this);
  });
}

std::vector<Gesture> gesturesMadeTwice() {
  std::vector<Gesture> out;
  std::copy_if(std::begin(kGestures), std::end(kGestures), std::back_inserter(out),
               [](const Gesture& g) { return g.twice; });
  return out;
}
INSTANTIATE_TEST_SUITE_P(Promises, PromiseGestureAgain, ::testing::ValuesIn(gesturesMadeTwice()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the step log names every file a person asked for, by whichever door
// they asked: the walk's look at the disk from outside takes the program's
// word for them, so a door missing there makes the walk find a file made
// that nobody saved (the archive's download once did).
struct StepLogSetting {
  explicit StepLogSetting(const std::filesystem::path& p) { setenv("QUELBO_STEP_LOG", p.c_str(), 1); }
  ~StepLogSetting() { unsetenv("QUELBO_STEP_LOG"); }
};

// Each file of the installation's folder (the product folder aside), with its
// size and time of change.
using FileStates = std::map<std::filesystem::path, std::pair<uintmax_t, std::filesystem::file_time_type>>;
FileStates personsFiles(const std::filesystem::path& installation) {
  FileStates out;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(installation, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path().filename() == "Morvel4") {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file(ec)) out[it->path()] = {it->file_size(ec), it->last_write_time(ec)};
  }
  return out;
}

class StepLogged : public PromiseGesture {};

TEST_P(StepLogged, NamesEveryFileThePersonAskedFor) {
  const std::filesystem::path logFile = root.path() / "steps.log";
  const StepLogSetting logged(logFile);
  started(false);
  ASSERT_TRUE(runFor(300));
  const std::filesystem::path installation = root.path() / "c" / "Quelbo";
  const FileStates before = personsFiles(installation);
  GetParam().make(*this);
  ASSERT_TRUE(runFor(300));
  std::set<std::string> confirmed;
  std::ifstream in(logFile);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("confirmed ", 0) == 0) confirmed.insert(line.substr(line.find(' ', 10) + 1));
  int changed = 0;
  for (const auto& [path, state] : personsFiles(installation)) {
    const auto it = before.find(path);
    if (it != before.end() && it->second == state) continue;
    ++changed;
    EXPECT_TRUE(confirmed.count(plat::files::Changes::key(path)))
        << path << " was written and the step log names no request for it";
  }
  EXPECT_GT(changed, 0) << "the door wrote no file of the person's";
}

// A line of the archive page clicked, by its first words.
void archiveLineClicked(PromiseGestures& base, const char* words) {
  auto& t = static_cast<PromiseGesture&>(base);
  t.clickOn("MA_SAMPLEPOOL");
  t.clickOn("SP_WWWARCHIVE");
  const std::optional<plat::Point> line = archiveLine(t.program(), words);
  ASSERT_TRUE(line.has_value());
  t.script("click " + PromiseGesture::pointText(*line) + "\nwait 600\n");
  ASSERT_TRUE(t.runFor(900));
}

// A file from outside dropped on the tracks.
void droppedOnTheTracks(PromiseGestures& base, const std::string& name, int format, int rate) {
  auto& t = static_cast<PromiseGesture&>(base);
  const std::filesystem::path file = t.installation().path() / "outside" / name;
  ASSERT_TRUE(testsupport::wave::writeSine(file, format, 2, rate, rate));
  t.script("drop " + PromiseGesture::pointText(t.centreOf("MA_TRACKWINDOW")) + " " + file.string() + "\nwait 300\n");
  ASSERT_TRUE(t.runFor(1500));
}

// The song saved by "Save mix..." under a name typed as given, where a mix
// of the person's lies (its name perhaps in other capitals): the question
// whether it may be replaced is answered Yes, and it is.
void savedOverAMix(PromiseGestures& base, const std::string& there, const std::string& typed) {
  auto& t = static_cast<PromiseGesture&>(base);
  const std::filesystem::path earlier = t.installation().path() / "c" / "Quelbo" / "Mix" / there;
  std::ofstream(earlier) << "the person's earlier mix";
  t.menuEntry(2);
  t.script("type " + typed + "\nkey down RETURN\nkey up RETURN\nwait 300\nkey down RETURN\nkey up RETURN\nwait 100\n");
  ASSERT_TRUE(t.runFor(800));
  EXPECT_GT(std::filesystem::file_size(earlier), 100u) << "the earlier mix was not replaced";
}

const Gesture kFileDoors[] = {
    {"TheArchivesSoundClicked", [](PromiseGestures& t) { archiveLineClicked(t, "Wood Block"); }},
    {"TheArchivesTwoSoundsClicked", [](PromiseGestures& t) { archiveLineClicked(t, "Both sounds"); }},
    {"AWaveAtAnotherRateDropped",
     [](PromiseGestures& t) { droppedOnTheTracks(t, "other rate.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000); }},
    {"AnMp3Dropped",
     [](PromiseGestures& t) {
       droppedOnTheTracks(t, "a second.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100);
     }},
    {"TheSongSavedAs", [](PromiseGestures& t) { static_cast<PromiseGesture&>(t).saveMixAs("asked for"); }},
    {"TheSongSavedOverAMixThePersonSaidYesTo", [](PromiseGestures& t) { savedOverAMix(t, "taken.mix", "taken"); }},
    {"TheSongSavedOverAMixInOtherCapitalsThePersonSaidYesTo",
     [](PromiseGestures& t) { savedOverAMix(t, "Taken Song.mix", "TAKEN SONG"); }},
};
INSTANTIATE_TEST_SUITE_P(Promises, StepLogged, ::testing::ValuesIn(kFileDoors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
