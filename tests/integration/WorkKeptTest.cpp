// Nothing a person made goes without their word: each kind of work (a take,
// the effects studio's edits, the voice generator's text and settings, the
// noise generator's sound and pattern, the hyper, bass and groove patterns,
// the mixer's settings, a sample the pool took in) met by each way it could
// go, as the program's own work-kept promise checks it after every step, at
// the end of every run and at the next start. A row whose fault is still
// being mended names the allowed break that lets it pass: it must still
// break so (an entry that no longer breaks goes from the list), and becomes
// an ordinary row once it is mended. And what a scene keeps from one run to
// the next (the voice's text and settings, the noise generator's sound and
// pattern, the generators' Clicks, the studio's effects) stays as it was
// read through starts that never open that scene.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "SampleList.h"
#include "control/KeptWork.h"
#include "engine/EngineFacts.h"
#include "features/groove/qb_DrumPads.h"
#include "features/generators/qB_VoiceGenerator.h"
#include "features/generators/qb_NoiseGenerator.h"
#include "features/message/qb_Message.h"
#include "foundation/MCPersistanceMaster2.h"
#include "features/samplepool/qb_SamplePool.h"
#include "platform/audioengine/entry/EngineState.h"
#include "skin/elements/matrices/MCDrumMatrix.h"
#include "support/FullDisk.h"
#include "support/WaveFiles.h"

using namespace programtest;

namespace {

namespace ae = plat::audioengine;

// ---- the kinds of work and the ways it could go

enum class Kind { Take, StudioEdit, Voice, Hyper, Bass, Groove, Mixer, PoolSample, Noise };
enum class Way {
  RecordAgain,
  RecordAgainByKey,
  CloseButton,
  Esc,
  Killed,
  LoadMix,
  NewMix,
  ScriptEnd,
  StartNotOpening,
  DeleteOtherSelected,
  OtherSample,
  OtherSampleImported
};

struct Row {
  Kind kind;
  Way way;
  // The allowed break the row meets while its fault is being mended (its
  // entry's text); nullptr: nothing breaks.
  const char* allowed;
};

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Take:
      return "Take";
    case Kind::StudioEdit:
      return "StudioEdit";
    case Kind::Voice:
      return "VoiceTextAndSettings";
    case Kind::Hyper:
      return "HyperPattern";
    case Kind::Bass:
      return "BassPattern";
    case Kind::Groove:
      return "GroovePattern";
    case Kind::Mixer:
      return "MixerSetting";
    case Kind::PoolSample:
      return "PoolSample";
    case Kind::Noise:
      return "NoiseSoundAndPattern";
  }
  return "";
}
const char* wayName(Way w) {
  switch (w) {
    case Way::RecordAgain:
      return "RecordingAgain";
    case Way::RecordAgainByKey:
      return "RecordingAgainByCtrlSpace";
    case Way::CloseButton:
      return "TheCloseButton";
    case Way::Esc:
      return "Esc";
    case Way::Killed:
      return "Kill9";
    case Way::LoadMix:
      return "LoadMix";
    case Way::NewMix:
      return "NewMix";
    case Way::ScriptEnd:
      return "TheInputScriptsEnd";
    case Way::StartNotOpening:
      return "AStartThatDoesNotOpenIt";
    case Way::DeleteOtherSelected:
      return "DeleteFromTheMenuOfAnotherSample";
    case Way::OtherSample:
      return "AnotherSampleOpenedInTheStudio";
    case Way::OtherSampleImported:
      return "AnotherSampleImportedIntoTheStudio";
  }
  return "";
}

constexpr const char* kWithoutQuestion = "as the run ended without a question";

const Row kRows[] = {
    {Kind::Take, Way::CloseButton, nullptr},
    {Kind::Take, Way::Esc, nullptr},
    {Kind::Take, Way::Killed, nullptr},
    {Kind::Take, Way::LoadMix, nullptr},
    {Kind::Take, Way::NewMix, nullptr},
    {Kind::Take, Way::ScriptEnd, kWithoutQuestion},
    {Kind::Take, Way::RecordAgain, nullptr},
    {Kind::Take, Way::RecordAgainByKey, nullptr},
    {Kind::StudioEdit, Way::CloseButton, nullptr},
    {Kind::StudioEdit, Way::Esc, nullptr},
    {Kind::StudioEdit, Way::Killed, nullptr},
    {Kind::StudioEdit, Way::LoadMix, nullptr},
    {Kind::StudioEdit, Way::NewMix, nullptr},
    {Kind::StudioEdit, Way::ScriptEnd, kWithoutQuestion},
    {Kind::StudioEdit, Way::OtherSample, nullptr},
    {Kind::StudioEdit, Way::OtherSampleImported, nullptr},
    {Kind::Voice, Way::CloseButton, nullptr},
    {Kind::Voice, Way::Esc, nullptr},
    {Kind::Voice, Way::Killed, nullptr},
    {Kind::Voice, Way::LoadMix, nullptr},
    {Kind::Voice, Way::NewMix, nullptr},
    {Kind::Voice, Way::ScriptEnd, nullptr},
    {Kind::Voice, Way::StartNotOpening, nullptr},
    {Kind::Hyper, Way::CloseButton, nullptr},
    {Kind::Hyper, Way::Esc, nullptr},
    {Kind::Hyper, Way::Killed, nullptr},
    {Kind::Hyper, Way::LoadMix, nullptr},
    {Kind::Hyper, Way::NewMix, nullptr},
    {Kind::Hyper, Way::ScriptEnd, kWithoutQuestion},
    {Kind::Bass, Way::CloseButton, nullptr},
    {Kind::Bass, Way::Esc, nullptr},
    {Kind::Bass, Way::Killed, nullptr},
    {Kind::Bass, Way::LoadMix, nullptr},
    {Kind::Bass, Way::NewMix, nullptr},
    {Kind::Groove, Way::CloseButton, nullptr},
    {Kind::Groove, Way::Esc, nullptr},
    {Kind::Groove, Way::Killed, nullptr},
    {Kind::Groove, Way::LoadMix, nullptr},
    {Kind::Groove, Way::NewMix, nullptr},
    {Kind::Mixer, Way::CloseButton, nullptr},
    {Kind::Mixer, Way::Esc, nullptr},
    {Kind::Mixer, Way::Killed, nullptr},
    {Kind::Mixer, Way::LoadMix, nullptr},
    {Kind::Mixer, Way::NewMix, nullptr},
    {Kind::Mixer, Way::ScriptEnd, kWithoutQuestion},
    {Kind::PoolSample, Way::CloseButton, nullptr},
    {Kind::PoolSample, Way::Esc, nullptr},
    {Kind::PoolSample, Way::Killed, nullptr},
    {Kind::PoolSample, Way::LoadMix, nullptr},
    {Kind::PoolSample, Way::NewMix, nullptr},
    {Kind::PoolSample, Way::StartNotOpening, nullptr},
    {Kind::PoolSample, Way::DeleteOtherSelected, nullptr},
    {Kind::Noise, Way::CloseButton, nullptr},
    {Kind::Noise, Way::Killed, nullptr},
    {Kind::Noise, Way::NewMix, nullptr},
};

// A song the used installation's week saved, loaded over the person's work.
const std::string kWeekMix = "\xE7\xAC\xAC\xE4\xBA\x8C\xE3\x81\xAE\xE6\x9B\xB2 the second song of the week.mix";

class PersonsWork : public DemoSongProgramTest {
 protected:
  void run(const std::string& lines, uint32_t ms = 400) {
    script(lines + "wait 100\n");
    ASSERT_TRUE(runFor(ms));
  }
  void clickAt(plat::Point p) { run("click " + pointText(p) + "\n"); }
  void clickOn(const std::string& element) { clickAt(centreOf(element)); }
  // A cell (column, row from 1) of a step matrix.
  plat::Point cell(const std::string& name, int32_t x, int32_t y) {
    MCAppMaster2* m = main->appMaster();
    auto& mx = *dynamic_cast<MCDrumMatrix*>(m->element(m->GetElementIndex(name)));
    return pointIn(name, (x - 0.5) * mx.cellWidth() / mx.BWidth, (y - 0.5) * mx.cellHeight() / mx.BHeight);
  }
  std::filesystem::path sound(const std::string& name, int frames) {
    const std::filesystem::path file = root.path() / "mine" / (name + ".wav");
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(testsupport::wave::writeSine(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, frames));
    return file;
  }
  bool holds(const char* kind) {
    const std::vector<KeptWork> held = keptwork::held(main->app());
    return std::any_of(held.begin(), held.end(), [&](const KeptWork& w) { return w.kind == kind; });
  }
  void showGrooveMatrix() {
    main->features().find<qb_DrumPads>()->actualSubScene = "DRUMMATRIX";
    showScene("GrooveGenerator");
  }

 public:
  // For the tables' gestures.
  using ProgramTest::pointIn;
  void showScenePublic(const std::string& scene) { showScene(scene); }
  void clickOnPublic(const std::string& element) { clickOn(element); }
  void clickAtPublic(plat::Point p) { clickAt(p); }
  void runPublic(const std::string& lines) { run(lines); }
  void showGrooveMatrixPublic() { showGrooveMatrix(); }
  plat::Point cellPublic(const std::string& name, int32_t x, int32_t y) { return cell(name, x, y); }

 protected:
  // Ctrl+S on the scene shown, the name offered taken: a take or a studio
  // sample saved as the person saves it.
  void saveShown() {
    run("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
    run("key down RETURN\nkey up RETURN\nwait 300\n", 800);
    if (main->features().find<qb_Message>()->messageInUse) run("key down RETURN\nkey up RETURN\n", 800);
  }

  // The person makes the work of the kind, try `n`; the work an earlier
  // try left is saved first, as it is not the row's.
  void make(Kind kind, int n) {
    const std::string mark = std::to_string(n);
    // The notice of the work a killed run left is read first.
    if (auto* message = main->features().find<qb_Message>(); message != nullptr && message->messageInUse)
      run("key down RETURN\nkey up RETURN\n");
    switch (kind) {
      case Kind::Take: {
        if (holds("take")) {
          showScene("RECORDINGSTUDIO");
          saveShown();
          ASSERT_FALSE(holds("take")) << "the earlier take was not saved";
        }
        setenv("QUELBO_RECORD_INPUT", sound("input", 3 * 44100).c_str(), 1);
        showScene("RECORDINGSTUDIO");
        clickOn("RS_RECORD");
        ASSERT_TRUE(runFor(1500));
        clickOn("RS_STOP");
        unsetenv("QUELBO_RECORD_INPUT");
        ASSERT_TRUE(holds("take")) << "no take was recorded";
        break;
      }
      case Kind::StudioEdit:
        showScene("FXBOX");
        if (holds("studio edit")) {
          saveShown();
          ASSERT_FALSE(holds("studio edit")) << "the earlier edit was not saved";
        }
        run("drop " + pointText(centreOf("FX_WAVEEDITOR")) + " " + sound("edited " + mark, 88200).string() + "\n", 800);
        clickOn("FX_NORMALIZE");
        ASSERT_TRUE(holds("studio edit")) << "the studio holds no edit";
        break;
      case Kind::Voice:
        showScene("VOICEGENERATOR");
        clickOn("VG_TEXTFELD");
        run("key down CONTROL\nkey down A\nkey up A\nkey up CONTROL\ntype These words are mine " + mark + "\n");
        clickAt(pointIn("VG_SPEED", 0.5, n == 1 ? 0.2 : 0.8));
        ASSERT_NE(main->features().find<qB_VoiceGenerator>()->text().find("mine " + mark), std::string::npos);
        break;
      case Kind::Hyper:
      case Kind::Bass:
      case Kind::Groove: {
        const int32_t generator = kind == Kind::Hyper ? 1 : kind == Kind::Bass ? 2 : 3;
        const std::string before = enginefacts::workPrint(generator).value_or("");
        if (kind == Kind::Groove) {
          showGrooveMatrix();
          clickAt(cell("DM_MATRIX", 3 + n, 2));
        } else {
          showScene(kind == Kind::Hyper ? "HYPERGENERATOR" : "BASSGENERATOR");
          clickAt(cell(kind == Kind::Hyper ? "HG_MATRIX" : "BG_MATRIX", 3 + n, 9));
        }
        ASSERT_NE(enginefacts::workPrint(generator).value_or(""), before) << "the pattern did not change";
        break;
      }
      case Kind::Mixer: {
        const std::string before = enginefacts::workPrint(0).value_or("");
        // Its page shows while its button is down.
        showScene("MAIN");
        clickOn("MA_MIXER");
        clickOn("MX_ECHO_ON");
        ASSERT_NE(enginefacts::workPrint(0).value_or(""), before) << "the mixer did not change";
        break;
      }
      case Kind::Noise: {
        showScene("NOISEGENERATOR");
        auto& noise = *main->features().find<qb_NoiseGenerator>();
        const std::string before = noise.KeptSet();
        clickAt(cell("NG_MATRIX", 3 + n, 1));
        // The cut-off knob turned by a hand, to its left the first time and its right the second.
        const plat::Point knob = centreOf("NG_CUT_OFF");
        const int dx = n == 1 ? -60 : 60;
        run("move " + pointText({knob.x + dx / 6, knob.y}) + "\ndown left\nwait 50\nmove " +
            pointText({knob.x + dx, knob.y}) + "\nwait 50\nup left\n");
        ASSERT_NE(noise.KeptSet(), before) << "the sound and pattern did not change";
        break;
      }
      case Kind::PoolSample:
        showScene("MAIN");
        clickOn("MA_SAMPLEPOOL");
        for (const char* name : {"kept ", "meant "})
          run("drop " + pointText(centreOf("SP_SAMPLE_WINDOW")) + " " + sound(name + mark, 44100).string() + "\n", 600);
        ASSERT_TRUE(holds("pool sample")) << "the pool took no sample in";
        clickOn("MA_SAMPLEPOOL");
        break;
    }
    showScene("MAIN");
  }

  // The questions a way brings up answered Yes, as a person who wants to go
  // on answers them; true when the program ended meanwhile.
  bool answeredYes(const std::string& lines) {
    script(lines + "wait 300\n");
    if (!runFor(600)) return true;
    for (int i = 0; i < 3 && main->features().find<qb_Message>()->messageInUse; ++i) {
      script("key down RETURN\nkey up RETURN\nwait 300\n");
      if (!runFor(600)) return true;
    }
    return false;
  }
  // The run ended (as ApplicationLoop ends it once its loop is left, or
  // killed: nothing written), the program started again on what it left,
  // and a first step looked at.
  void startAgain(bool ended) {
    if (ended) main->PrepareExit();
    main.reset();
    // The close request was the run's that ended.
    plat::gui::ws().clearQuitRequest();
    ae::resetForTests();
    started(recording_);
    ASSERT_TRUE(runFor(300));
    run("move 5 5\n");
  }

  // The work goes the way of the row, try `n`.
  void letGo(Kind kind, Way way, int n) {
    switch (way) {
      case Way::CloseButton:
        ASSERT_TRUE(answeredYes("quit\n")) << "the close button did not end the program";
        return startAgain(true);
      case Way::Esc:
        ASSERT_TRUE(answeredYes("key down ESCAPE\nkey up ESCAPE\n")) << "Esc did not end the program";
        return startAgain(true);
      case Way::ScriptEnd:
        return startAgain(true);
      case Way::StartNotOpening:
        // Twice: a start that does nothing, and one that opens another scene.
        startAgain(true);
        showScene("MIXER");
        showScene("MAIN");
        return startAgain(true);
      case Way::LoadMix:
        menuEntry(1);
        if (main->features().find<qb_Message>()->messageInUse) run("key down RETURN\nkey up RETURN\n");
        typeName(kWeekMix);
        ASSERT_TRUE(runFor(800));
        return;
      case Way::NewMix:
        menuEntry(7);
        if (main->features().find<qb_Message>()->messageInUse) run("key down RETURN\nkey up RETURN\n");
        EXPECT_NE(main->app().state.CurrentMixPath.find("new.mix"), std::string::npos);
        return;
      case Way::RecordAgain:
      case Way::RecordAgainByKey:
        setenv("QUELBO_RECORD_INPUT", sound("again", 3 * 44100).c_str(), 1);
        showScene("RECORDINGSTUDIO");
        if (way == Way::RecordAgain)
          clickOn("RS_RECORD");
        else
          run("key down CONTROL\nkey down SPACE\nkey up SPACE\nkey up CONTROL\n");
        // The take not saved goes by the person's Yes.
        EXPECT_TRUE(main->features().find<qb_Message>()->messageInUse) << "Record asked nothing";
        letWorkGo();
        ASSERT_TRUE(runFor(1500));
        clickOn("RS_STOP");
        unsetenv("QUELBO_RECORD_INPUT");
        return showScene("MAIN");
      case Way::OtherSample:
      case Way::OtherSampleImported:
        showScene("FXBOX");
        if (way == Way::OtherSample) {
          run("drop " + pointText(centreOf("FX_WAVEEDITOR")) + " " + sound("other", 44100).string() + "\n", 800);
        } else {
          run("key down CONTROL\nkey down I\nkey up I\nkey up CONTROL\n");
          typeName(sound("other", 44100).string());
        }
        // The edits not saved go by the person's Yes.
        EXPECT_TRUE(main->features().find<qb_Message>()->messageInUse) << "another sample opened unasked";
        letWorkGo();
        EXPECT_EQ(main->state().DisplayTexts[2].NameText.rfind("other", 0), 0u) << "Yes opened nothing";
        return showScene("MAIN");
      case Way::DeleteOtherSelected: {
        clickOn("MA_SAMPLEPOOL");
        const std::string mark = std::to_string(n);
        const auto kept = sampleInList("kept " + mark + ".wav"), meant = sampleInList("meant " + mark + ".wav");
        ASSERT_TRUE(kept && meant) << "the dropped samples are not listed";
        clickAt(*kept);
        run("move " + pointText(*meant) + "\ndown right\nup right\n");
        auto& menus = main->appMaster()->InterfaceObject.activeContextFormColl;
        ASSERT_EQ(menus.size(), 1u) << "no menu on the sample";
        const plat::Rect r = plat::gui::ws().windowRect(static_cast<plat::gui::Hwnd>(menus[0]));
        const int height = (r.height() - 1) / 6;
        clickAt({r.left + 10, r.top + height * 5 + height / 2});
        ASSERT_TRUE(main->features().find<qb_Message>()->messageInUse) << "Delete sample asked nothing";
        run("key down RETURN\nkey up RETURN\n");
        return clickOn("MA_SAMPLEPOOL");
      }
      case Way::Killed: {
        // Made and held in a run of its own that is then killed: nothing
        // of the end of a run is written.
        const pid_t killed = ::fork();
        if (killed == 0) {
          ::alarm(120);
          make(kind, n);
          ::kill(::getpid(), SIGKILL);
        }
        ASSERT_GT(killed, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(killed, &status, 0), killed);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run was not killed";
        return startAgain(false);
      }
    }
  }
};

class WorkKept : public PersonsWork, public ::testing::WithParamInterface<Row> {};

TEST_P(WorkKept, GoesOnlyByThePersonsWord) {
  // Twice on a used installation, the second time over what the first left.
  const Row& row = GetParam();
  usedInstallation();
  started(false);
  ASSERT_TRUE(runFor(300));
  repeated(timesOn(Installation::Used), [&](int n) {
    allowed.clear();
    if (row.way != Way::Killed) make(row.kind, n);
    if (HasFatalFailure()) return;
    letGo(row.kind, row.way, n);
    if (HasFatalFailure()) return;
    // What a killed run left unsaved is opened again, unsaved, and said so
    // once; what went by the person's word (or ended with the run) is not.
    auto* message = main->features().find<qb_Message>();
    const std::string told = message->messageInUse ? textShown("DB_LABEL2") : std::string();
    const bool toldBack = told.find(main->appMaster()->GetKonstante("M_WORK_KEPT")) != std::string::npos;
    const bool opened =
        row.way == Way::Killed && (row.kind == Kind::StudioEdit || row.kind == Kind::Hyper || row.kind == Kind::Bass ||
                                   row.kind == Kind::Groove || row.kind == Kind::Mixer);
    EXPECT_EQ(toldBack, opened) << told;
    if (opened) {
      EXPECT_NE(main->app().main().WorkToLose(true), "") << "the work opened again counts as saved";
    }
    // A row still breaking is allowed by its entry, and by no other.
    std::set<std::string> met;
    for (const BrokenPromise& b : allowed) met.insert(b.allowedBy->what);
    if (row.allowed == nullptr) {
      for (const BrokenPromise& b : allowed) ADD_FAILURE() << "broken (allowed elsewhere): " << b.differs;
    } else {
      EXPECT_TRUE(met.contains(row.allowed))
          << "the allowed break \"" << row.allowed << "\" no longer breaks here: take it out of the list";
      for (const BrokenPromise& b : allowed)
        if (b.allowedBy->what != std::string(row.allowed)) ADD_FAILURE() << "broken: " << b.differs;
    }
  });
}

INSTANTIATE_TEST_SUITE_P(EachKindEachWay, WorkKept, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return std::string(kindName(info.param.kind)) + "By" + wayName(info.param.way);
                         });

// ---- a sample the pool took in while its catalogue could not be written

// The pool holds the sample for the run, but only the catalogue keeps it for
// the next start: one taken in on a disk with room for small files only (the
// record of the run's work, not the catalogue) is kept if room comes back
// before the end, else it goes by the person's word or with the run.
struct FullDiskEnd {
  const char* what;
  bool fullAtEnd;
  bool closeButton;  // else the input script's end
  bool asked;        // the discard question names the sample
  bool keptNext;     // the next start's pool holds it
  const char* allowed;
  friend void PrintTo(const FullDiskEnd& e, std::ostream* os) { *os << e.what; }
};

const FullDiskEnd kFullDiskEnds[] = {
    {"RoomBackThenTheCloseButton", false, true, false, true, nullptr},
    {"RoomBackThenTheInputScriptsEnd", false, false, false, true, nullptr},
    {"StillFullThenTheCloseButton", true, true, true, false, nullptr},
    {"StillFullThenTheInputScriptsEnd", true, false, false, false, kWithoutQuestion},
};

class PoolSampleOnAFullDisk : public PersonsWork, public ::testing::WithParamInterface<FullDiskEnd> {};

TEST_P(PoolSampleOnAFullDisk, IsKeptOrGoesByThePersonsWord) {
  const FullDiskEnd& e = GetParam();
  started(false);
  ASSERT_TRUE(runFor(300));
  const std::filesystem::path file = sound("taken in", 44100);
  // The notices of what could not be written, each answered by Enter: the
  // pool's list, filled after a notice came up, leaves it the keys.
  const auto closeNotice = [&] {
    for (int i = 0; i < 4 && main->features().find<qb_Message>()->messageInUse; ++i)
      run("key down RETURN\nkey up RETURN\n");
    EXPECT_FALSE(main->features().find<qb_Message>()->messageInUse) << "Enter left a notice standing";
  };
  std::optional<testsupport::FullDisk> full(std::in_place, 1000);
  showScene("MAIN");
  clickOn("MA_SAMPLEPOOL");
  run("drop " + pointText(centreOf("SP_SAMPLE_WINDOW")) + " " + file.string() + "\n", 600);
  closeNotice();
  ASSERT_TRUE(holds("pool sample")) << "the pool took no sample in";
  KeptWork sample;
  for (const KeptWork& w : keptwork::held(main->app()))
    if (w.kind == "pool sample") sample = w;
  clickOn("MA_SAMPLEPOOL");
  closeNotice();
  if (!e.fullAtEnd) full.reset();
  bool asked = false;
  if (e.closeButton) {
    script("quit\nwait 300\n");
    bool ended = !runFor(600);
    std::string shown;
    for (int i = 0; i < 3 && !ended && main->features().find<qb_Message>()->messageInUse; ++i) {
      shown += textShown("DB_LABEL2") + "\n";
      asked = asked ||
              textShown("DB_LABEL2").find(main->appMaster()->GetKonstante("M_KILLPOOLSAMPLE")) != std::string::npos;
      script("click " + pointText(centreOf("DB_BUTTON1")) + "\nwait 300\n");
      ended = !runFor(600);
    }
    ASSERT_TRUE(ended) << "the close button did not end the program; asked:\n" << shown;
  }
  EXPECT_EQ(asked, e.asked);
  main->PrepareExit();
  full.reset();
  startAgain(false);
  EXPECT_EQ(keptwork::holdsFromBefore(main->app(), sample), e.keptNext);
  if (e.allowed == nullptr) {
    for (const BrokenPromise& b : allowed) ADD_FAILURE() << "broken (allowed): " << b.differs;
  } else {
    EXPECT_TRUE(std::any_of(allowed.begin(), allowed.end(),
                            [&](const BrokenPromise& b) { return b.allowedBy->what == std::string(e.allowed); }))
        << "the allowed break \"" << e.allowed << "\" no longer breaks here";
  }
}

INSTANTIATE_TEST_SUITE_P(EachEnd, PoolSampleOnAFullDisk, ::testing::ValuesIn(kFullDiskEnds),
                         [](const ::testing::TestParamInfo<FullDiskEnd>& info) { return info.param.what; });

// The list of allowed breaks holds only breaks a row above still meets.
TEST(AllowedBreaks, EachIsMetByARowOfTheWholeProgram) {
  for (const AllowedBreak& entry : allowedBreaks()) {
    SCOPED_TRACE(entry.what);
    EXPECT_NE(entry.reason, std::string());
    EXPECT_TRUE(std::any_of(std::begin(kRows), std::end(kRows), [&](const Row& r) {
      return r.allowed != nullptr && r.allowed == std::string(entry.what);
    })) << "no row shows that it still breaks";
  }
}

// ---- what a scene keeps across runs, through starts that never open it

struct KeptSetting {
  const char* scene;
  // The family of systems that sets the scene up only when it is first
  // shown ("": the default one, which sets up all but the voice at start).
  const char* windowsVersion;
  std::vector<const char*> keys;  // what it keeps in the settings
  std::function<void(PersonsWork&)> change;
  friend void PrintTo(const KeptSetting& k, std::ostream* os) { *os << k.scene; }
};

class SceneSettingsKept : public PersonsWork, public ::testing::WithParamInterface<KeptSetting> {
 protected:
  void TearDown() override {
    unsetenv("QUELBO_WINVER");
    PersonsWork::TearDown();
  }
  std::map<std::string, std::string> stored() {
    MCPersistanceMaster2 ini;
    EXPECT_EQ(ini.ReadIni(std::string(kProgramFolder) + "Quelbo_Settings.ini"), 1);
    std::map<std::string, std::string> out;
    for (const char* key : GetParam().keys) out[key] = ini.GetPersistantValue(key, 2);
    return out;
  }
  void endAndStart() {
    main->PrepareExit();
    main.reset();
    ae::resetForTests();
    started(false);
    ASSERT_TRUE(runFor(300));
  }
};

void clickIn(PersonsWork& w, const char* scene, const char* element) {
  w.showScenePublic(scene);
  w.clickOnPublic(element);
}

const KeptSetting kKeptSettings[] = {
    {"VOICEGENERATOR",
     "",
     {"vgText", "vgVoice", "vgSpeed", "vgTune", "vgVol"},
     [](PersonsWork& w) {
       w.showScenePublic("VOICEGENERATOR");
       w.clickOnPublic("VG_TEXTFELD");
       w.runPublic("key down CONTROL\nkey down A\nkey up A\nkey up CONTROL\ntype Lyrics of my own\n");
       w.clickAtPublic(w.pointIn("VG_SPEED", 0.5, 0.2));
       w.clickAtPublic(w.pointIn("VG_TUNE", 0.5, 0.7));
       w.clickAtPublic(w.pointIn("VG_VOICELIST", 0.5, 0.3));
     }},
    {"HYPERGENERATOR", "WIN98", {"hgMetro"}, [](PersonsWork& w) { clickIn(w, "HYPERGENERATOR", "HG_METRO"); }},
    {"BASSGENERATOR", "WIN98", {"bgMetro"}, [](PersonsWork& w) { clickIn(w, "BASSGENERATOR", "BG_METRO"); }},
    {"DRUMMATRIX",
     "WIN98",
     {"dmMetro"},
     [](PersonsWork& w) {
       w.showGrooveMatrixPublic();
       w.clickOnPublic("DM_METRONOME");
     }},
    {"NOISEGENERATOR",
     "WIN98",
     {"ngWork"},
     [](PersonsWork& w) {
       w.showScenePublic("NOISEGENERATOR");
       w.clickAtPublic(w.cellPublic("NG_MATRIX", 5, 1));
     }},
    {"FXBOX",
     "WIN98",
     {"ledCollFX", "fxEchoOn", "fxEchoTime", "fxRevOn", "fxVol", "fxEQString"},
     [](PersonsWork& w) {
       clickIn(w, "FXBOX", "FX_FXPOWERSWEEP");
       w.clickOnPublic("FX_ECHO_ON");
     }},
};

TEST_P(SceneSettingsKept, ThroughStartsThatDoNotOpenTheScene) {
  const KeptSetting& k = GetParam();
  usedInstallation();
  if (*k.windowsVersion != 0) setenv("QUELBO_WINVER", k.windowsVersion, 1);
  started(false);
  ASSERT_TRUE(runFor(300));
  const std::map<std::string, std::string> before = stored();
  // The run ends with the scene shown: leaving it turns a Click off.
  k.change(*this);
  if (HasFatalFailure()) return;
  endAndStart();
  const std::map<std::string, std::string> kept = stored();
  ASSERT_NE(kept, before) << "the person's change was not kept at all";
  const std::pair<const char*, std::function<void()>> starts[] = {
      {"a start that does nothing", [] {}},
      {"a start that loads a mix",
       [&] {
         menuEntry(1);
         if (main->features().find<qb_Message>()->messageInUse) runPublic("key down RETURN\nkey up RETURN\n");
         typeName(kWeekMix);
         ASSERT_TRUE(runFor(800));
       }},
      {"a start that opens another scene",
       [&] {
         showScene("MIXER");
         showScene("MAIN");
       }},
  };
  for (const auto& [what, use] : starts)
    for (int time = 1; time <= 2; ++time) {
      SCOPED_TRACE(std::string(what) + ", time " + std::to_string(time));
      use();
      if (HasFatalFailure()) return;
      endAndStart();
      EXPECT_EQ(stored(), kept);
    }
  // Opened at last, the scene shows what the person left.
  if (k.scene == std::string("VOICEGENERATOR")) {
    showScene("VOICEGENERATOR");
    EXPECT_EQ(main->features().find<qB_VoiceGenerator>()->text(), "Lyrics of my own");
  }
  if (k.scene == std::string("NOISEGENERATOR")) {
    showScene("NOISEGENERATOR");
    EXPECT_EQ(main->features().find<qb_NoiseGenerator>()->stepPitch[5], 25) << "the step set is not shown";
  }
}

INSTANTIATE_TEST_SUITE_P(EachSceneSetting, SceneSettingsKept, ::testing::ValuesIn(kKeptSettings),
                         [](const ::testing::TestParamInfo<KeptSetting>& info) {
                           return std::string(info.param.scene);
                         });

}  // namespace
