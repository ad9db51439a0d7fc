// Nothing a person made goes without their word: a take not saved, a sample
// edited in the effects studio and not saved, and every change of what the
// mix keeps (a step of the hyper, bass or groove pattern, a mixer setting)
// bring the discard question at each door that would lose them: the
// window's close, Esc, "Load mix..." and "New mix"; for a take each way of
// starting a new one over it (Record, Ctrl+Space, Record with the count-in,
// Record on the CD page), for the studio's edits each way of opening another
// sample there (a drop, the studio's import). The question names what would
// be lost; No keeps it, Yes goes on. Work a door does not lose (a take when
// another song is loaded) lets the door go on at once and stays.
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

#include "ProgramFixture.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "features/message/qb_Message.h"
#include "features/recording/qb_RecordingStudio.h"
#include "platform/media/WaveFile.h"
#include "platform/toollib/ToolLib.h"
#include "platform/waveeditor/WaveEditor.h"
#include "skin/elements/matrices/MCDrumMatrix.h"

using namespace programtest;

namespace {

enum class Work { Nothing, Take, StudioEdit, HyperPattern, BassPattern, GroovePattern, MixerSetting };
enum class EndDoor { Quit, Esc };

struct WorkRow {
  Work work;
  const char* name;
  const char* textKey;  // the line that names it in the question; nullptr: nothing is asked
  bool lostByAnotherSong;
};
const WorkRow kWork[] = {
    {Work::Nothing, "Nothing", nullptr, false},
    {Work::Take, "Take", "M_KILLTAKE", false},
    {Work::StudioEdit, "StudioEdit", "M_KILLSAMPLEEDIT", false},
    {Work::HyperPattern, "HyperPattern", "M_KILLMIX", true},
    {Work::BassPattern, "BassPattern", "M_KILLMIX", true},
    {Work::GroovePattern, "GroovePattern", "M_KILLMIX", true},
    {Work::MixerSetting, "MixerSetting", "M_KILLMIX", true},
};

using Param = std::tuple<Installation, WorkRow, EndDoor>;

// The doors that put something new in the place of one piece of work.
struct WorkDoor {
  const char* name;
  Work loses;
};
const WorkDoor kWorkDoors[] = {
    {"Record", Work::Take},
    {"Ctrl+Space", Work::Take},
    {"Record on the CD page", Work::Take},
    {"Record with the count-in", Work::Take},
    {"a drop on the studio", Work::StudioEdit},
    {"the studio's import", Work::StudioEdit},
};
const WorkDoor* workDoor(const std::string& name) {
  for (const WorkDoor& d : kWorkDoors)
    if (name == d.name) return &d;
  return nullptr;
}

class DiscardQuestion : public ProgramTest, public ::testing::WithParamInterface<Param> {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    // The groove's pads and the studio's sample come from the sound library.
    copyDemoLibrary(std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    plat::toollib::reset();
    const std::filesystem::path input = root.path() / "c" / "input.wav";
    ASSERT_TRUE(testsupport::wave::writeSine(input, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 3 * 44100));
    setenv("QUELBO_RECORD_INPUT", input.c_str(), 1);
    other_ = root.path() / "c" / "another sample.wav";
    ASSERT_TRUE(testsupport::wave::writeSine(other_, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100));
  }
  // The sample a studio door opens.
  std::filesystem::path other_;
  void TearDown() override {
    unsetenv("QUELBO_RECORD_INPUT");
    ProgramTest::TearDown();
    plat::toollib::reset();
  }

  const WorkRow& row() const { return std::get<1>(GetParam()); }
  qb_Message& message() { return *main->features().find<qb_Message>(); }
  bool dialogShown() {
    MCAppMaster2* m = main->appMaster();
    SceneWindow* w = m->sceneWindow(m->GetSceneIndex("DIALOGBOX"));
    return w != nullptr && w->Visible() && message().messageInUse;
  }
  std::string text(const char* key) { return main->skinEngine().GetKonstante(key); }
  void clickCell(const std::string& matrix, int32_t x, int32_t y) {
    MCAppMaster2* m = main->appMaster();
    auto* mx = dynamic_cast<MCDrumMatrix*>(m->element(m->GetElementIndex(matrix)));
    ASSERT_NE(mx, nullptr) << matrix;
    const plat::Point p =
        pointIn(matrix, (x - 0.5) * mx->cellWidth() / mx->BWidth, (y - 0.5) * mx->cellHeight() / mx->BHeight);
    script("click " + pointText(p) + "\nwait 100\n");
    ASSERT_TRUE(runFor(300));
  }

  // The row's work made as a person makes it, from the main screen, and the
  // main screen shown again. `n` makes each try's work its own.
  void make(int n) {
    main->organizer().SzenenUmschalten("MAIN");
    ASSERT_TRUE(runFor(200));
    switch (row().work) {
      case Work::Nothing:
        // Every scene of the kinds of work looked at, nothing changed.
        for (const char* scene : {"MA_HYPERGENERATOR", "MA_BASSGENERATOR", "MA_GROOVEGENERATOR", "MA_MIXER",
                                  "MA_FXSTUDIO", "MA_ANIMATOR"}) {
          clickOn(scene);
          main->organizer().SzenenUmschalten("MAIN");
          ASSERT_TRUE(runFor(200));
        }
        showScene("RECORDINGSTUDIO");
        break;
      case Work::Take:
        showScene("RECORDINGSTUDIO");
        clickOn("RS_RECORD");
        // Shorter than the take a week of use left in the temporary folder.
        ASSERT_TRUE(runFor(1000));
        clickOn("RS_STOP");
        break;
      case Work::StudioEdit:
        clickOn("MA_FXSTUDIO");
        keys("key down CONTROL\nkey down A\nkey up A\nkey up CONTROL\n");
        clickOn(n % 2 == 1 ? "FX_FADEIN" : "FX_FADEOUT");
        break;
      case Work::HyperPattern:
        clickOn("MA_HYPERGENERATOR");
        clickCell("HG_MATRIX", n, 1);
        break;
      case Work::BassPattern:
        clickOn("MA_BASSGENERATOR");
        clickCell("BG_MATRIX", n, 2);
        break;
      case Work::GroovePattern:
        clickOn("MA_GROOVEGENERATOR");
        clickOn("DP_GG_MATRIX");
        clickCell("DM_MATRIX", n, 1);
        break;
      case Work::MixerSetting:
        clickOn("MA_MIXER");
        clickOn("MX_ECHO_ON");
        break;
    }
    main->organizer().SzenenUmschalten("MAIN");
    ASSERT_TRUE(runFor(200));
  }
  // What the person would find of the work: it is kept while this stays.
  std::string work() {
    MCAppMaster2* m = main->appMaster();
    switch (row().work) {
      case Work::Nothing:
        return {};
      case Work::Take: {
        const std::string take = main->features().find<qb_RecordingStudio>()->takeFile;
        int64_t frames = 0;
        int32_t rate = 0, channels = 0;
        return plat::media::waveFileInfo(take, frames, rate, channels) ? std::to_string(frames) : "no take";
      }
      case Work::StudioEdit:
        return std::to_string(main->features().find<qb_SampleEditor>()->mainControl()->data().revision());
      case Work::MixerSetting:
        return m->GetButtonState(m->GetElementIndex("MX_ECHO_ON"));
      default:
        return std::to_string(proxy().R_MixDigest());
    }
  }

  qb_RecordingStudio& studio() { return *main->features().find<qb_RecordingStudio>(); }
  std::string sampleInStudio() { return main->state().DisplayTexts[2].NameText; }
  // The recording studio shown on its page for recording (or the CD's).
  void recordingPage(bool cd) {
    showScene("RECORDINGSTUDIO");
    if ((studio().actualSubScene == "RECORDINGGRAB") != cd) clickOn(cd ? "RS_REC_GRABBING" : "RS_GRAB_RECORDING");
    ASSERT_EQ(studio().actualSubScene, cd ? "RECORDINGGRAB" : "RECORDINGREC");
  }
  void openWorkDoor(const std::string& door) {
    if (door == "a drop on the studio" || door == "the studio's import") {
      clickOn("MA_FXSTUDIO");
      if (door == "a drop on the studio") {
        script("drop " + pointText(centreOf("FX_WAVEEDITOR")) + " " + other_.string() + "\nwait 300\n");
        ASSERT_TRUE(runFor(800));
      } else {
        keys("key down CONTROL\nkey down I\nkey up I\nkey up CONTROL\n");
        ASSERT_NE(dialog("MA_UNIDLG_SAMPLEIMPORT_FX", "Import sample into the FX Studio"), 0u);
        typeName(other_.string());
      }
      return;
    }
    recordingPage(door == "Record on the CD page");
    const bool countIn = door == "Record with the count-in";
    MCAppMaster2* m = main->appMaster();
    if ((m->GetButtonState(m->GetElementIndex("RS_COUNTIN")) == "active") != countIn) clickOn("RS_COUNTIN");
    if (door == "Ctrl+Space")
      keys("key down CONTROL\nkey down SPACE\nkey up SPACE\nkey up CONTROL\n");
    else
      clickOn("RS_RECORD");
  }

  // The door opened from the main screen: true when it asked the discard
  // question, which then names the row's work.
  bool opens(const std::string& door) {
    if (workDoor(door) != nullptr) {
      openWorkDoor(door);
      if (!dialogShown()) return false;
      EXPECT_EQ(message().question().esc, 2) << "Esc keeps the work";
      const std::string asked = textShown("DB_LABEL2");
      if (row().textKey != nullptr) {
        EXPECT_NE(asked.find(text(row().textKey)), std::string::npos) << asked;
      }
      return true;
    }
    if (door == "quit") {
      script("quit\nwait 100\n");
      if (!runFor(300)) return false;
    } else if (door == "Esc") {
      keys("key down ESCAPE\nkey up ESCAPE\n");
    } else if (door == "Load mix") {
      menuEntry(1);
    } else {
      keys("key down CONTROL\nkey down N\nkey up N\nkey up CONTROL\n");
    }
    const bool ends = door == "quit" || door == "Esc";
    if (ends) {
      // The end-program question first, as ever; its Yes leads on.
      EXPECT_TRUE(dialogShown()) << door << ": no question";
      if (!dialogShown()) return false;
      EXPECT_EQ(textShown("DB_LABEL2"), text("M_ENDPROGRAMM"));
      script("key down RETURN\nkey up RETURN\nwait 100\n");
      if (!runFor(300)) return false;
    }
    if (!dialogShown()) return false;
    // Esc answers No but to the new song's question, which it only closes.
    EXPECT_EQ(message().question().esc, door == "New mix" ? 0 : 2);
    const std::string asked = textShown("DB_LABEL2");
    plat::gui::ws().saveScreenshot(
        (testsupport::binaryDir() / ("discard-question-" + std::string(row().name) + ".png")).string());
    if (row().textKey != nullptr) {
      EXPECT_NE(asked.find(text(row().textKey)), std::string::npos) << asked;
    }
    return true;
  }
  bool loadDialogOpen() { return dialog("MA_UNIDLG_LOADMIX", "Load mix") != 0; }
};

TEST_P(DiscardQuestion, NamesTheWorkAtEveryDoorNoKeepsItYesGoesOn) {
  const auto [installation, workRow, endDoor] = GetParam();
  startedOn(installation, false);
  ASSERT_TRUE(runFor(300));
  const bool asks = workRow.textKey != nullptr;
  const std::string before = work();
  int made = 0, newTakes = 0;
  ASSERT_NO_FATAL_FAILURE(make(++made));
  std::string kept = work();
  if (asks) {
    ASSERT_NE(kept, before) << "the work was not made";
  }

  for (const char* door : {"Load mix", "New mix", "quit", "Esc", "Record", "Ctrl+Space", "Record on the CD page",
                           "Record with the count-in", "a drop on the studio", "the studio's import"}) {
    SCOPED_TRACE(door);
    const bool ends = std::string(door) == "quit" || std::string(door) == "Esc";
    // With nothing to lose the end's door ends the program: it is tried once, at the end.
    if (ends && !asks) continue;
    const WorkDoor* replaces = workDoor(door);
    // A door that puts new work in the place of another kind's makes work of its own: not tried.
    if (replaces != nullptr && replaces->loses != workRow.work) continue;
    const bool lost = ends || workRow.lostByAnotherSong || replaces != nullptr;
    repeated(timesOn(installation) + 1, [&](int) {
      const std::string shownBefore = sampleInStudio();
      const bool asked = opens(door);
      ASSERT_FALSE(main->state().ExitFlag) << "ended without the discard question";
      EXPECT_EQ(asked, asks && lost);
      if (asked) {
        keys("key down ESCAPE\nkey up ESCAPE\n");  // No
        EXPECT_FALSE(dialogShown());
        EXPECT_FALSE(main->state().ExitFlag);
        EXPECT_FALSE(loadDialogOpen()) << "No loads nothing";
        EXPECT_FALSE(studio().rec) << "No records nothing";
        EXPECT_EQ(sampleInStudio(), shownBefore) << "No opens nothing";
      } else if (std::string(door) == "Load mix") {
        EXPECT_TRUE(loadDialogOpen()) << "the door did not go on at once";
        keys("key down ESCAPE\nkey up ESCAPE\n");
      }
      EXPECT_EQ(work(), kept) << "the work did not stay";
      if (replaces != nullptr) {
        main->organizer().SzenenUmschalten("MAIN");
        ASSERT_TRUE(runFor(200));
      }
    });
    if (!lost || !asks) continue;
    if (replaces != nullptr) {
      // Yes records the new take over it, or opens the other sample in its place.
      ASSERT_TRUE(opens(door));
      keys("key down RETURN\nkey up RETURN\n");
      if (replaces->loses == Work::Take) {
        EXPECT_TRUE(studio().rec) << "Yes did not go on";
        // Past the count-in's bar, so that the take holds sound; each new
        // take of its own length, so that it is told from the one before.
        ASSERT_TRUE(runFor((std::string(door) == "Record with the count-in" ? 3500 : 1600) + 300 * ++newTakes));
      } else {
        EXPECT_EQ(sampleInStudio().rfind("another sample", 0), 0u) << "Yes did not go on";
      }
      // Leaving the studio stops the take.
      main->organizer().SzenenUmschalten("MAIN");
      ASSERT_TRUE(runFor(200));
      EXPECT_NE(work(), kept) << "the work stayed";
      if (replaces->loses == Work::StudioEdit) {
        ASSERT_NO_FATAL_FAILURE(make(++made));
      }
      kept = work();
      continue;
    }
    if (std::string(door) == "Load mix") {
      // Yes opens the dialog; the song is lost only to the mix chosen there.
      ASSERT_TRUE(opens(door));
      keys("key down RETURN\nkey up RETURN\n");
      EXPECT_TRUE(loadDialogOpen()) << "Yes did not go on";
      keys("key down ESCAPE\nkey up ESCAPE\n");
      EXPECT_EQ(work(), kept);
    } else if (std::string(door) == "New mix") {
      ASSERT_TRUE(opens(door));
      keys("key down RETURN\nkey up RETURN\n");
      EXPECT_EQ(main->state().DisplayTexts[1].NameText, "new.mix") << "Yes did not go on";
      EXPECT_NE(work(), kept) << "the new song kept the work";
      // The new song is unchanged: the next door asks nothing, until new work is made.
      EXPECT_FALSE(opens(door));
      ASSERT_NO_FATAL_FAILURE(make(++made));
      kept = work();
    }
  }

  // Yes to the end's door ends the program.
  const std::string door = endDoor == EndDoor::Quit ? "quit" : "Esc";
  SCOPED_TRACE("Yes at " + door);
  EXPECT_EQ(opens(door), asks);
  if (dialogShown()) script("key down RETURN\nkey up RETURN\nwait 100\n");
  EXPECT_FALSE(runFor(300)) << "the program goes on";
  EXPECT_TRUE(main->state().ExitFlag);
  main->PrepareExit();
}

std::string paramName(const ::testing::TestParamInfo<Param>& info) {
  const auto& [installation, workRow, endDoor] = info.param;
  return std::string(installation == Installation::Fresh ? "Fresh" : "Used") + workRow.name +
         (endDoor == EndDoor::Quit ? "Quit" : "Esc");
}

INSTANTIATE_TEST_SUITE_P(Doors, DiscardQuestion,
                         ::testing::Combine(::testing::ValuesIn(kBothInstallations), ::testing::ValuesIn(kWork),
                                            ::testing::Values(EndDoor::Quit, EndDoor::Esc)),
                         paramName);

}  // namespace
