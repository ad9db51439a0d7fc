// The effects studio on screen: a pool sample dropped on it shows its
// waveform; a selection made with the mouse and a fade-out change it; play
// moves the editor's cursor; saving makes a new catalogue sample whose WAV
// holds the edited audio.
#include "EffectsStudioFixture.h"
#include "skin/elements/MCComboBox.h"
#include "features/arranger/qb_Arranger.h"
#include "features/samplepool/qb_SamplePool.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/audioengine/song/Sound.h"
#include "platform/text/Text.h"
#include "platform/files/WorkingFiles.h"
#include "platform/waveeditor/WaveEditor.h"
#include "skin/elements/MCComboBox.h"
#include "skin/elements/MCTimeAndTune.h"
#include "skin/elements/TimeAndTuneForm.h"
#include "support/TempDir.h"
#include "support/WaveFiles.h"
#include "features/message/qb_Message.h"

using namespace programtest;
using studiotest::EffectsStudioTest;
using studiotest::readWave;

namespace {

// A choice in the equalizer's preset list, whose open list covers the
// all-effects list, then a click on that list 400 ms later: the closed list
// takes no further clicks, and the all-effects list opens.
TEST_F(EffectsStudioTest, AClickSoonAfterAListChoiceReachesWhatTheListCovered) {
  started(false);
  clickOn("MA_FXSTUDIO");
  clickOn("FX_FXEQ");
  MCAppMaster2& m = *main->appMaster();
  auto* eq = dynamic_cast<MCComboBox*>(m.element(m.GetElementIndex("FX_EQ_COMBOBOX")));
  auto* all = dynamic_cast<MCComboBox*>(m.element(m.GetElementIndex("FX_COMBOBOX_PRESET")));
  ASSERT_NE(eq, nullptr);
  ASSERT_NE(all, nullptr);
  const auto shown = [](MCComboBox& c) { return plat::gui::ws().isShown(c.host().hwnd()); };
  clickOn("FX_EQ_COMBOBOX");
  ASSERT_TRUE(runFor(200));
  ASSERT_TRUE(shown(*eq));
  const plat::Rect list = plat::gui::ws().windowRect(eq->host().hwnd());
  const plat::Point allEffects = centreOf("FX_COMBOBOX_PRESET");
  ASSERT_TRUE(list.contains(allEffects)) << "the open list covers the all-effects list";
  const int32_t before = studio().eqListIndex;
  script("click " + pointText({list.left + 20, allEffects.y}) + "\nwait 400\nclick " + pointText(allEffects) +
         "\nwait 100\n");
  ASSERT_TRUE(runFor(700));
  EXPECT_FALSE(shown(*eq));
  EXPECT_NE(studio().eqListIndex, before) << "the equalizer's choice was made";
  EXPECT_TRUE(shown(*all)) << "the click on the all-effects list was lost";
}

TEST_F(EffectsStudioTest, DropSelectFadePlayAndSaveAsANewSample) {
  started(false);
  clickOn("MA_FXSTUDIO");
  ASSERT_EQ(main->organizer().actualScene(), "FXBOX");
  ASSERT_NE(studio().mainControl(), nullptr);
  // The skin's own sample shows until one is dropped, with its name and length.
  const int64_t skinSample = control().UserFunction("GetLengthSamples");
  EXPECT_GT(skinSample, 1000);
  EXPECT_EQ(main->state().DisplayTexts[2].NameText, "Lead A");
  EXPECT_EQ(textShown("MA_DISPLAY_NAME"), "LEAD A");
  EXPECT_NE(textShown("MA_DISPLAY_TIME"), "");

  // A pool sample dropped on the studio.
  const plat::Point editorAt = centreOf("FX_WAVEEDITOR");
  std::string name = "Kick";
  main->DropSample(editorAt.x, editorAt.y, name);
  ASSERT_TRUE(runFor(200));
  const int64_t frames = control().UserFunction("GetLengthSamples");
  ASSERT_GT(frames, 1000);
  EXPECT_NE(frames, skinSample);
  EXPECT_GT(wavePixels(), 500);
  EXPECT_FALSE(studio().nullFlag);
  EXPECT_EQ(main->state().DisplayTexts[2].NameText, "Kick");
  EXPECT_EQ(engineCalls({"SetEditorSampleRate"}).back(), "SetEditorSampleRate,44100");
  EXPECT_EQ(engineCalls({"AlocateEditSample"}).back(), "AlocateEditSample," + std::to_string(frames) + ",out");

  // The display's texts for a number of frames: seconds and tenths.
  auto seconds = [](int64_t n) {
    const int64_t ms = n * 1000 / 44100;
    return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + " s";
  };
  EXPECT_EQ(textShown("MA_DISPLAY_TIME"), seconds(frames));

  // The second half selected with the mouse, then faded out; the selection's
  // length shows while it is made.
  const plat::Rect r = plat::gui::ws().windowRect(control().hwnd());
  script("move " + std::to_string(r.left + r.width() / 2) + " " + std::to_string(editorAt.y) + "\ndown left\nmove " +
         std::to_string(r.left + r.width() * 3 / 4) + " " + std::to_string(editorAt.y) + "\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  const int64_t growing = control().UserFunction("GetSelectionEnd") - control().UserFunction("GetSelectionStart");
  ASSERT_GT(growing, 0);
  EXPECT_EQ(textShown("MA_DISPLAY_POS"), seconds(growing));
  script("move " + std::to_string(r.right - 1) + " " + std::to_string(editorAt.y) + "\nmove " +
         std::to_string(r.right + 20) + " " + std::to_string(editorAt.y) + "\nup left\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  const int64_t start = control().UserFunction("GetSelectionStart"), end = control().UserFunction("GetSelectionEnd");
  EXPECT_EQ(textShown("MA_DISPLAY_POS"), seconds(end - start));
  EXPECT_NEAR(double(start), double(frames) / 2, double(frames) / r.width() + 1);
  EXPECT_EQ(end, frames);
  const auto before = control().data().frames();
  clickOn("FX_FADEOUT");
  const auto& after = control().data().frames();
  EXPECT_EQ(std::vector<int16_t>(after.begin(), after.begin() + start * 2),
            std::vector<int16_t>(before.begin(), before.begin() + start * 2));
  EXPECT_EQ(after[std::size_t(end - 1) * 2], 0);
  EXPECT_NE(after, before);
  EXPECT_FALSE(studio().editSaved);
  plat::gui::ws().saveScreenshot((testsupport::binaryDir() / "effects-studio-fadeout.png").string());

  // Play: the working copy is saved, the selection streamed, the cursor moves
  // while the engine plays, and the end of playback stops the studio.
  const plat::Point playAt = centreOf("FX_PLAY");
  script("click " + std::to_string(playAt.x) + " " + std::to_string(playAt.y) + "\n");
  ASSERT_TRUE(runFor(60));
  EXPECT_TRUE(studio().playEditor);
  EXPECT_TRUE(studio().editSaved);
  EXPECT_TRUE(std::filesystem::exists(program() / "SampleEdit.wav"));
  EXPECT_EQ(engineCalls({"EditPlay"}).back(), "EditPlay,1");
  EXPECT_TRUE(control().playing());
  const int64_t cursor = control().playPosition();
  EXPECT_GT(cursor, start);
  ASSERT_TRUE(runFor(60));
  EXPECT_GT(control().playPosition(), cursor);
  EXPECT_GT(main->appMaster()->GetScrollerValue(studio().LEVEL_I), 0) << "the level meter follows the playback";
  ASSERT_TRUE(runFor(500));  // the selection lasts about a fifth of a second
  EXPECT_FALSE(studio().playEditor);
  EXPECT_EQ(engineCalls({"EditPlay"}).back(), "EditPlay,0");
  EXPECT_EQ(main->appMaster()->GetButtonState(studio().PLAY_I), "passive");
  EXPECT_EQ(main->appMaster()->GetScrollerValue(studio().LEVEL_I), 0);

  // Save as a new sample: Ctrl+S, the name typed at once, and Enter.
  auto* pool = main->features().find<qb_SamplePool>();
  const int32_t countBefore = pool->samples.catalogue.count();
  script("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  auto* message = main->features().find<qb_Message>();
  ASSERT_TRUE(message->messageInUse);
  EXPECT_TRUE(message->isEditing) << "the name is asked";
  script("type my effect\nkey down RETURN\nkey up RETURN\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  const std::filesystem::path saved = root.path() / "c/Quelbo/EFFECSAV/my effect.wav";
  ASSERT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(pool->samples.catalogue.count(), countBefore + 1);
  const SampleRecord* added = pool->samples.catalogue.record(pool->samples.catalogue.count());
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->file, "C:\\Quelbo\\EFFECSAV\\my effect.wav");
  EXPECT_EQ(added->displayName, "my effect.wav");
  int channels = 0;
  const auto wav = readWave(saved, channels);
  ASSERT_EQ(channels, 2);
  ASSERT_EQ(wav.size(), std::size_t(end - start) * 2);
  for (std::size_t i = 0; i < wav.size(); ++i) ASSERT_NEAR(wav[i], after[std::size_t(start) * 2 + i], 1) << i;

  // Trim keeps the selection alone: the Length display follows at once.
  clickOn("FX_TRIM");
  ASSERT_EQ(control().UserFunction("GetLengthSamples"), end - start);
  EXPECT_EQ(textShown("MA_DISPLAY_TIME"), seconds(end - start));
  plat::gui::ws().saveScreenshot((testsupport::binaryDir() / "effects-studio-trimmed.png").string());
}

// The import dialogs: the main scene's puts the chosen samples into the pool;
// the studio's opens as the main scene's dialogs do (its title, pending, known
// as the open dialog) and loads its sample into the studio.
TEST_F(EffectsStudioTest, ImportDialogsBringSamplesIntoThePoolAndTheStudio) {
  started(false);
  ASSERT_TRUE(runFor(300));
  allSamples& pool = main->features().find<qb_SamplePool>()->samples;
  for (const char* name : {"one.wav", "two.wav"})
    std::filesystem::copy_file(program() / "TonA.Wav", root.path() / "c" / name);
  plat::files::noteChanged(root.path() / "c");

  menuEntry(5);  // "Import samples..."
  ASSERT_NE(dialog("MA_UNIDLG_SAMPLEIMPORT", "Import samples"), 0u);
  typeName("C:\\one.wav");
  EXPECT_GT(pool.catalogue.find("one.wav"), 0);
  EXPECT_EQ(main->state().LastImportFolder, "C:\\");

  clickOn("MA_FXSTUDIO");
  script("key down CONTROL\nkey down I\nkey up I\nkey up CONTROL\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  ASSERT_NE(dialog("MA_UNIDLG_SAMPLEIMPORT_FX", "Import sample into the FX Studio"), 0u);
  EXPECT_EQ(main->state().FileDialogTitle, "Import sample into the FX Studio");
  EXPECT_TRUE(main->state().FileDialogPending);
  EXPECT_EQ(main->state().OpenFileDialog, main->appMaster()->GetElementIndex("MA_UNIDLG_SAMPLEIMPORT_FX"));
  typeName("C:\\two.wav");
  EXPECT_FALSE(main->state().FileDialogPending);
  ASSERT_GT(pool.catalogue.find("two.wav"), 0);
  plat::audioengine::SoundData tone;
  ASSERT_TRUE(plat::audioengine::readWave("C:\\two.wav", tone));
  EXPECT_FALSE(studio().nullFlag);
  EXPECT_EQ(control().UserFunction("GetLengthSamples"), tone.frames()) << "the studio holds the imported sample";
}

// A file from anywhere on the computer, dropped on the studio's editor in a
// form of its own (24-bit at 48 kHz), opens there as any pool sample does.
TEST_F(EffectsStudioTest, AFileFromOutsideDroppedOnTheEditorShowsItsWaveform) {
  const testsupport::TempDir outside;
  const std::filesystem::path file = outside.path() / "Takes" / "Vocal Take 7.wav";
  ASSERT_TRUE(testsupport::wave::writeSine(file, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 48000, 96000));
  started(false);
  clickOn("MA_FXSTUDIO");
  ASSERT_EQ(main->organizer().actualScene(), "FXBOX");
  const int64_t skinSample = control().UserFunction("GetLengthSamples");
  script("drop " + pointText(centreOf("FX_WAVEEDITOR")) + " " + file.string() + "\nwait 100\n");
  ASSERT_TRUE(runFor(400));
  auto* message = main->features().find<qb_Message>();
  ASSERT_FALSE(message != nullptr && message->messageInUse) << textShown("DB_LABEL2");
  const int64_t frames = control().UserFunction("GetLengthSamples");
  EXPECT_NE(frames, skinSample);
  EXPECT_NEAR(double(frames), 88200.0, 16.0) << "two seconds, at 44.1 kHz";
  EXPECT_GT(wavePixels(), 500);
  EXPECT_FALSE(studio().nullFlag);
  EXPECT_EQ(main->state().DisplayTexts[2].NameText, "Vocal Take 7.wav");
  plat::gui::ws().saveScreenshot((testsupport::binaryDir() / "effects-studio-outside-drop.png").string());
}

TEST_F(EffectsStudioTest, PlayWithNothingLoadedCallsNoEngineAndGoesBackToPassive) {
  started(false);
  clickOn("MA_FXSTUDIO");
  // An editor left empty, though not holding the placeholder.
  control().UserFunction("CloseAndEmptyButHoldGrafix");
  ASSERT_FALSE(studio().nullFlag);
  for (bool placeholder : {false, true}) {
    studio().nullFlag = placeholder;
    testsupport::ProgramWorld::forgetEngineCalls();
    clickOn("FX_PLAY");
    EXPECT_FALSE(studio().playEditor) << placeholder;
    EXPECT_EQ(main->appMaster()->GetButtonState(studio().PLAY_I), "passive") << placeholder;
    EXPECT_TRUE(engineCalls({"EditPlay", "AlocateEditSample"}).empty()) << placeholder;
  }
}

}  // namespace

namespace {

TEST_F(EffectsStudioTest, ALibrarySampleIsUnpackedIntoTheEditorsTemporaryFile) {
  started(false);
  clickOn("MA_FXSTUDIO");
  const plat::Point editorAt = centreOf("FX_WAVEEDITOR");
  for (const char* name : {"Deep Kick", "Warm Pad"}) {
    SCOPED_TRACE(name);
    std::string dropped = name;
    main->DropSample(editorAt.x, editorAt.y, dropped);
    ASSERT_TRUE(runFor(100));
    const std::filesystem::path temp = plat::files::toHost(plat::files::workingFile("qsbEditTemp1.wav"));
    ASSERT_TRUE(std::filesystem::exists(temp));
    plat::waveeditor::WaveData unpacked;
    ASSERT_TRUE(unpacked.load(plat::files::workingFile("qsbEditTemp1.wav")));
    EXPECT_EQ(control().data().frames(), unpacked.frames());
    EXPECT_FALSE(studio().nullFlag);
    EXPECT_EQ(main->state().DisplayTexts[2].NameText, name);
  }
  EXPECT_FALSE(std::filesystem::exists(plat::files::toHost(plat::files::workingFile("qsbEditTemp2.wav"))));
}

// Where the temporary folder takes no file for a library sample dropped on
// the studio (full, or not writable), that is told with the file, and the
// studio keeps the sample it had.
TEST_F(EffectsStudioTest, ALibrarySampleTheTemporaryFolderTakesNoFileForIsTold) {
  started(true);
  clickOn("MA_FXSTUDIO");
  const plat::Point editorAt = centreOf("FX_WAVEEDITOR");
  std::string dropped = "Deep Kick";
  main->DropSample(editorAt.x, editorAt.y, dropped);
  ASSERT_TRUE(runFor(100));
  const std::filesystem::path temp = plat::files::toHost(plat::files::tempFolder());
  std::filesystem::permissions(temp, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  log.clear();
  dropped = "Warm Pad";
  main->DropSample(editorAt.x, editorAt.y, dropped);
  ASSERT_TRUE(runFor(100));
  std::filesystem::permissions(temp, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  const Log shown = entries("ShowMessage");
  EXPECT_TRUE(!shown.empty() &&
              shown.back().find(main->appMaster()->GetKonstante("M_WRITE_FAILED")) != std::string::npos &&
              shown.back().find("qsbEditTemp") != std::string::npos)
      << (shown.empty() ? std::string("nothing was said") : shown.back());
  EXPECT_EQ(main->state().DisplayTexts[2].NameText, "Deep Kick");
}

}  // namespace

namespace {

// Each page's controls reach the engine, and the studio's set-up comes back
// after a restart.
// The studio's displays are its own from the first visit, also when it was
// opened before the start song was in; a sample imported with Ctrl+I shows
// its name and is the studio's sample at the next start; the studio's X
// takes its tab out with it.
TEST_F(EffectsStudioTest, TheDisplaysAnImportedNameAndTheTabFollowTheStudio) {
  copyDemoSong();
  UniMatrix& m = make(false);
  ASSERT_TRUE(m.StartUp());
  m.organizer().SzenenUmschalten("MAIN");
  m.InitLoopState();
  // Before the main loop's first pass has loaded the start song.
  m.appMaster()->PushButton(m.features().find<qb_Arranger>()->FXSTUDIO_I);
  ASSERT_TRUE(runFor(500));
  ASSERT_EQ(m.organizer().actualScene(), "FXBOX");
  ASSERT_EQ(m.state().MixTitle, "Demo Song") << "the start song is in";
  EXPECT_NE(textShown("MA_DISPLAY_NAME"), "start.mix");
  EXPECT_NE(textShown("MA_DISPLAY_POS"), "Bar 1");
  EXPECT_NE(textShown("MA_DISPLAY_TIME"), "0:00:00");

  script("key down CONTROL\nkey down I\nkey up I\nkey up CONTROL\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  ASSERT_NE(dialog("MA_UNIDLG_SAMPLEIMPORT_FX", "Import sample into the FX Studio"), 0u) << "Ctrl+I opened no dialog";
  typeName("C:\\Quelbo\\Morvel4\\Program\\TonA.Wav");
  const std::string imported = m.state().DisplayTexts[2].NameText;
  EXPECT_FALSE(imported.empty()) << "the imported sample has a name";
  EXPECT_NE(main->features().find<qb_SamplePool>()->samples.catalogue.find(imported), 0) << imported;
  EXPECT_EQ(textShown("MA_DISPLAY_NAME"), plat::text::toUpper(imported));
  script("screenshot " + (testsupport::binaryDir() / "effects-studio-imported.png").string() + "\n");
  ASSERT_TRUE(runFor(100));

  clickOn("FX_CLOSE");
  EXPECT_EQ(m.organizer().actualScene(), "MAIN");
  EXPECT_EQ(stateOf("MA_FXSTUDIO"), "passive") << "the studio's tab went out with it";
  EXPECT_EQ(stateOf("MA_MAIN"), "active");

  main->PrepareExit();
  main.reset();
  started(false);
  ASSERT_TRUE(runFor(300));
  clickOn("MA_FXSTUDIO");
  EXPECT_EQ(main->state().DisplayTexts[2].NameText, imported) << "remembered for the next start";
}

TEST_F(EffectsStudioTest, EffectPagesReachTheEngineAndTheirStateSurvivesARestart) {
  started(false);
  clickOn("MA_FXSTUDIO");
  ASSERT_EQ(main->organizer().actualScene(), "FXBOX");
  const std::filesystem::path shots = testsupport::binaryDir();
  testsupport::ProgramWorld::forgetEngineCalls();

  // Equalizer page.
  clickOn("FX_FXEQ");
  clickOn("FX_EQ_ON");
  clickOn("FX_LINKEDFADERS");
  clickOn("FX_EQ_11");
  EXPECT_FALSE(engineCalls({"EQUse"}).empty());
  EXPECT_FALSE(engineCalls({"EQSetFader"}).empty());
  EXPECT_TRUE(studio().eqLinked);
  script("screenshot " + (shots / "effects-studio-eq.png").string() + "\n");
  ASSERT_TRUE(runFor(100));

  // Power-sweep page with echo, reverb, chorus and overdrive.
  clickOn("FX_FXPOWERSWEEP");
  clickOn("FX_ECHO_ON");
  clickOn("FX_ECHO_VIER");
  clickOn("FX_ECHO_TIME");
  EXPECT_EQ(engineCalls({"EchoUse"}).back(), "EchoUse,1");
  EXPECT_EQ(engineCalls({"EchoSetType"}).back(), "EchoSetType,3");
  EXPECT_FALSE(engineCalls({"EchoSetTime"}).empty());
  clickOn("FX_POWERSWEEP_CUTOFF");
  EXPECT_FALSE(engineCalls({"PowerSweepSetCutOff"}).empty());
  script("screenshot " + (shots / "effects-studio-sweep.png").string() + "\n");
  ASSERT_TRUE(runFor(100));

  // Vocoder page: a voice switches the harmonizer on.
  clickOn("FX_FXVOCODER");
  clickOn("FX_HARMONIZER_PLUS7");
  EXPECT_EQ(engineCalls({"AddHarmonizerVoice"}).back(), "AddHarmonizerVoice,7");
  EXPECT_EQ(engineCalls({"UseHarmonizer"}).back(), "UseHarmonizer,1");
  script("screenshot " + (shots / "effects-studio-vocoder.png").string() + "\n");
  ASSERT_TRUE(runFor(100));

  // Time page: a typed tempo, taken when the field loses the focus.
  clickOn("FX_FXTIME");
  clickOn("FX_WS_NEW_TEXT");
  script(
      "key down END\nkey up END\nkey down BACK\nkey up BACK\nkey down BACK\nkey up BACK\nkey down BACK\n"
      "key up BACK\ntype 100\nwait 50\n");
  ASSERT_TRUE(runFor(200));
  clickOn("FX_NEW_TUNE_TEXT");
  EXPECT_EQ(studio().newRate, 100);
  EXPECT_EQ(engineCalls({"TimeTuneSetNewRate"}).back(), "TimeTuneSetNewRate,100");
  EXPECT_EQ(main->appMaster()->GetButtonState(main->appMaster()->GetElementIndex("FX_TIME_ON")), "active");
  script("screenshot " + (shots / "effects-studio-time.png").string() + "\n");
  ASSERT_TRUE(runFor(100));

  main->PrepareExit();
  main.reset();
  started(false);
  ASSERT_TRUE(runFor(200));
  EXPECT_EQ(studio().echoType, 3);
  EXPECT_TRUE(studio().eqLinked);
  EXPECT_EQ(studio().newRate, 100);
  MCAppMaster2& m = *main->appMaster();
  EXPECT_EQ(m.GetButtonState(m.GetElementIndex("FX_ECHO_ON")), "active");
  EXPECT_EQ(m.GetButtonState(m.GetElementIndex("FX_HARMONIZER_PLUS7")), "active");
  // The restored fader mode is the only one lit.
  EXPECT_EQ(stateOf("FX_LINKEDFADERS"), "active");
  EXPECT_EQ(stateOf("FX_INDIVIDUALFADERS"), "passive");

  // Factory all-effects presets do what their names say, and leave the
  // equalizer presets' stored curves as they are.
  clickOn("MA_FXSTUDIO");
  clickOn("FX_FXEQ");
  auto choose = [&](int32_t entry) {
    const int32_t steps = entry - studio().aListIndex;
    const std::string key = steps < 0 ? "UP" : "DOWN";
    clickOn("FX_COMBOBOX_PRESET");
    for (int i = 0; i < std::abs(steps); ++i) {
      script("key down " + key + "\nkey up " + key + "\nwait 50\n");
      ASSERT_TRUE(runFor(100));
    }
    clickOn("FX_COMBOBOX_PRESET");
    ASSERT_EQ(studio().aListIndex, entry);
  };
  choose(1);  // "Radio": a band-pass equalizer and some drive
  EXPECT_EQ(studio().eqListIndex, 2);
  EXPECT_LT(studio().eqBands[1].value, studio().eqBands[11].value) << "the low end is cut";
  EXPECT_LT(studio().eqBands[21].value, studio().eqBands[11].value) << "the top is cut";
  EXPECT_EQ(stateOf("FX_EQ_ON"), "active");
  EXPECT_EQ(stateOf("FX_OVERDRIVE_ON"), "active");
  EXPECT_EQ(stateOf("FX_REVERB_ON"), "passive");
  const auto storedCurves = main->state().FxEqPresets;
  choose(2);  // "Big Room": reverb alone
  EXPECT_EQ(stateOf("FX_REVERB_ON"), "active");
  EXPECT_EQ(stateOf("FX_EQ_ON"), "passive");
  choose(1);
  EXPECT_EQ(main->state().FxEqPresets, storedCurves);
  choose(2);
  script("screenshot " + (shots / "effects-studio-big-room.png").string() + "\n");
  ASSERT_TRUE(runFor(100));
}

TEST_F(EffectsStudioTest, ThePadOnTheTimePageAndTheSweepDisplayFollowTheMouseAndTheEngine) {
  started(false);
  clickOn("MA_FXSTUDIO");
  ASSERT_EQ(main->organizer().actualScene(), "FXBOX");
  const std::filesystem::path shots = testsupport::binaryDir();
  for (const char* page : {"FX_FXEQ", "FX_FXVOCODER", "FX_FXPOWERSWEEP", "FX_FXTIME"}) {
    clickOn(page);
    expectPageLit(page);
  }

  // The pad's knob, dragged from the pad's centre a quarter to the right and
  // a quarter up: x 750 and y 6, so tempo 201 and a tune of 6 semitones.
  MCTimeAndTune* timePad = pad("FX_TIMEANDTUNE");
  ASSERT_NE(timePad, nullptr);
  const plat::Rect r = plat::gui::ws().windowRect(timePad->pad().hwnd());
  ASSERT_FALSE(r.empty());
  ASSERT_TRUE(plat::gui::ws().isShown(timePad->pad().hwnd()));
  const plat::Point c = centreOf("FX_TIMEANDTUNE");
  testsupport::ProgramWorld::forgetEngineCalls();
  script("move " + pointText(c) + "\ndown left\nmove " + pointText({c.x + r.width() / 4, c.y - r.height() / 4}) +
         "\nup left\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  EXPECT_DOUBLE_EQ(studio().padX, 750);
  EXPECT_DOUBLE_EQ(studio().padY, 6);
  EXPECT_EQ(engineCalls({"TimeTuneSetNewRate"}).back(), "TimeTuneSetNewRate,201");
  EXPECT_EQ(engineCalls({"TimeTuneSetTune"}).back(), "TimeTuneSetTune,6");
  EXPECT_EQ(engineCalls({"TimeTuneUse"}).back(), "TimeTuneUse,1");
  EXPECT_EQ(stateOf("FX_TIME_ON"), "active");
  EXPECT_EQ(studio().newRate, 201);
  script("screenshot " + (shots / "effects-studio-pad.png").string() + "\n");
  ASSERT_TRUE(runFor(100));

  // Dragged far past the pad's right edge the knob stops there: double tempo.
  script("move " + pointText(c) + "\ndown left\nmove " + pointText({r.right + 200, c.y}) + "\nup left\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  EXPECT_DOUBLE_EQ(studio().padX, 1000);
  EXPECT_EQ(engineCalls({"TimeTuneSetNewRate"}).back(), "TimeTuneSetNewRate,280");
  // Going to another page and back leaves the knob where it was dragged.
  clickOn("FX_FXEQ");
  clickOn("FX_FXTIME");
  double x = 0, y = 0;
  timePad->GetTTValues(x, y, 1);
  EXPECT_DOUBLE_EQ(x, 1000);

  // The sweep display's 23 points stand on the engine's curve after a slider change.
  clickOn("FX_FXPOWERSWEEP");
  clickOn("FX_POWERSWEEP_CUTOFF");
  MCTimeAndTune* display = pad("FX_POWERSWEEP_DISPLAY");
  ASSERT_NE(display, nullptr);
  const plat::Rect d = plat::gui::ws().windowRect(display->pad().hwnd());
  for (int32_t i = 1; i <= 23; ++i) {
    display->GetTTValues(x, y, i);
    // Within one pixel of the curve.
    EXPECT_NEAR(x, 1000.0 / 24 * i, 1000.0 / d.width()) << i;
    EXPECT_NEAR(y, 1000 * plat::audioengine::GetSweepSliderValue(i / 23.0, 23), 1000.0 / d.height()) << i;
  }
  // A line joins them.
  const plat::Surface* shown = plat::gui::ws().surface(display->pad().hwnd());
  ASSERT_NE(shown, nullptr);
  int line = 0;
  for (int yy = 0; yy < shown->height(); ++yy)
    for (int xx = 0; xx < shown->width(); ++xx) line += shown->at(xx, yy) == plat::fromColorref(0x58D68D);
  EXPECT_GT(line, d.width() / 2);
  script("screenshot " + (shots / "effects-studio-sweep-display.png").string() + "\n");
  ASSERT_TRUE(runFor(100));
}

}  // namespace

namespace {

// What the studio's controls show is what is in force: Time/Tune switched on
// by a typed tempo shows lit and goes off with one click, and the equalizer's
// preset box stops naming a preset once the faders are moved by hand.
TEST_F(EffectsStudioTest, TheControlsShowTheStateInForce) {
  started(false);
  clickOn("MA_FXSTUDIO");
  clickOn("FX_FXTIME");
  testsupport::ProgramWorld::forgetEngineCalls();
  clickOn("FX_WS_ORG_TEXT");
  script(
      "key down END\nkey up END\nkey down BACK\nkey up BACK\nkey down BACK\nkey up BACK\nkey down BACK\n"
      "key up BACK\ntype 120\nkey down RETURN\nkey up RETURN\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  EXPECT_EQ(studio().originalRate, 120);
  ASSERT_FALSE(engineCalls({"TimeTuneUse"}).empty());
  EXPECT_EQ(engineCalls({"TimeTuneUse"}).back(), "TimeTuneUse,1");
  EXPECT_EQ(stateOf("FX_TIME_ON"), "active") << "switched on, and shown so";
  clickOn("FX_TIME_ON");
  EXPECT_EQ(engineCalls({"TimeTuneUse"}).back(), "TimeTuneUse,0");
  EXPECT_EQ(stateOf("FX_TIME_ON"), "passive");

  clickOn("FX_FXEQ");
  MCAppMaster2& m = *main->appMaster();
  const int32_t combo = m.GetElementIndex("FX_EQ_COMBOBOX");
  const std::string preset = m.ComboBox2_GetItemText(combo, studio().eqListIndex);
  ASSERT_FALSE(preset.empty());
  auto shown = [&] { return dynamic_cast<MCComboBox&>(*m.element(combo)).shownText(); };
  EXPECT_EQ(shown(), preset);
  // A middle band, which every named curve leaves in the middle, moved up.
  m.SetScrollerValue(m.GetElementIndex("FX_EQ_11"), 900);
  ASSERT_TRUE(runFor(100));
  EXPECT_NE(shown(), preset) << "moved by hand, the curve is no longer the preset";
  EXPECT_EQ(shown().rfind(preset, 0), 0u) << "the preset it started from";
  clickOn("FX_CLEAR");
  EXPECT_EQ(shown(), preset) << "the preset's own curve again";

  // A fader that moves up from the bottom leaves nothing below its track.
  const int32_t top = m.GetElementIndex("FX_EQ_21");
  for (double value : {0.0, 500.0}) {
    m.SetScrollerValue(top, value);
    ASSERT_TRUE(runFor(100));
  }
  const plat::Point below = pointIn("FX_EQ_21", 0.5, 1.0), beside = pointIn("FX_EQ_21", 1.0, 1.0);
  const plat::Surface& screen = plat::gui::ws().screen();
  EXPECT_EQ(screen.at(below.x, below.y), screen.at(beside.x + 3, below.y));
}

}  // namespace
