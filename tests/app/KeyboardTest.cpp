// The global keyboard: each key of each scene and what it pushes or calls,
// the dialog gate, the modifier masks, and the drum pad keys going up.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/ControllerRecorders.h"
#include "app/MainModuleFixture.h"
#include "support/kit/RecordingSkin.h"
#include "app/UniMatrix.h"
#include "support/program/ProgramWorld.h"

using namespace programtest;

namespace {

// Controllers that write down the entry points the keys reach.
template <class T>
class Keyed : public T {
 public:
  Keyed(AppContext& app, std::string name, Log& log) : T(app), name_(std::move(name)), log_(log) {}
  // The entry point is replaced, not extended: T's own handling does not run, so the log shows
  // that the key got this far and with which menu key.
  void OrganizeContextMenu(const std::string& key) override { write("menu " + key); }

 protected:
  void write(const std::string& what) { log_.push_back(name_ + " " + what); }
  std::string name_;
  Log& log_;
};
// Both overrides only log, so no pad is really triggered and the pad number the keyboard chose can
// be compared.
class Pads : public Keyed<qb_DrumPads> {
 public:
  using Keyed::Keyed;
  void MakeDrumActive(int32_t pad) override { write("active " + std::to_string(pad)); }
  void MakeDrumPassive(int32_t pad) override { write("passive " + std::to_string(pad)); }
};
class Pool : public Keyed<qb_SamplePool> {
 public:
  using Keyed::Keyed;
  void LineUpPool() override { write("up"); }
  void LineDownPool() override { write("down"); }
};
class Noise : public Keyed<qb_NoiseGenerator> {
 public:
  using Keyed::Keyed;
  void OrganizeKeyEvent() override { write("key"); }
};
// TuStop only logs, so the arranger's own stop is not carried out and the tests set isPlaying
// themselves where it matters.
class Arranger : public Keyed<qb_Arranger> {
 public:
  using Keyed::Keyed;
  void TuStop() override { write("stop"); }
};

// Bits of the shift argument, so they can be joined: kCtrl | kShift is 3.
constexpr int16_t kShift = 1, kCtrl = 2, kAlt = 4;

// A UniMatrix runs with its controllers swapped in through a hook and with a recording organizer
// and skin. Controllers, organizer and skin write into one log; press sends a single key and
// returns that log with the engine's calls behind it.
class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    UniMatrix::Hooks hooks;
    // Rows are picked by exact name, including the capital B of qB_VoiceGenerator, and a row not
    // named here gets the controller of makeRecording. The lambda captures this so that the
    // controllers write to the fixture's log.
    hooks.makeController = [this](const FeatureRow& row, AppContext& app) -> std::unique_ptr<FeatureController> {
      const std::string name(row.name);
      if (name == "qb_DrumPads") return std::make_unique<Pads>(app, "pads", log);
      if (name == "qb_SamplePool") return std::make_unique<Pool>(app, "pool", log);
      if (name == "qb_SampleEditor") return std::make_unique<Keyed<qb_SampleEditor>>(app, "editor", log);
      if (name == "qb_NoiseGenerator") return std::make_unique<Noise>(app, "noise", log);
      if (name == "qb_Arranger") return std::make_unique<Arranger>(app, "arranger", log);
      if (name == "qb_HyperGenerator") return std::make_unique<Keyed<qb_HyperGenerator>>(app, "hyper", log);
      if (name == "qb_BassGenerator") return std::make_unique<Keyed<qb_BassGenerator>>(app, "bass", log);
      if (name == "qB_VoiceGenerator") return std::make_unique<Keyed<qB_VoiceGenerator>>(app, "voice", log);
      if (name == "qb_RecordingStudio") return std::make_unique<Keyed<qb_RecordingStudio>>(app, "recording", log);
      return makeRecording(row, app, log);
    };
    main = std::make_unique<UniMatrix>(std::move(hooks));
    organizer.onNote = [this](const std::string& line) { log.push_back(line); };
    // The buttons the keys push, show pushed and set join the log.
    skin.onNote = [this](const std::string& line) {
      // Only these four kinds of skin call are kept. Adding another would lengthen the expected
      // lists of the tests that cause it.
      for (const char* member : {"PushButton ", "ShowButtonPushed ", "SetButtonStateAndSend ", "SetButtonStateSilent "})
        if (line.rfind(member, 0) == 0) log.push_back(line);
    };
    main->setOrganizer(&organizer);
    main->InitProdukt();
    main->app().setSkinEngine(&skin);
    main->services().proxy.audioPI = true;
    // The controllers must exist from here on, because find() dereferences its result unchecked;
    // the naming therefore follows the program's set-up.
    name(find<qb_Arranger>().START_I, "START", 1);
    name(find<qb_Arranger>().END_I, "END", 2);
    name(find<qb_Arranger>().PLAY_I, "PLAY", 3);
    name(find<qb_Arranger>().STOP_I, "STOP", 4);
    // The scene buttons under the names their rows give them.
    int32_t at = 10;
    // The order of this list matters. Numbers run up from 10, so MA_MAIN is 10, MA_FXSTUDIO 13 and
    // MA_SAMPLEPOOL 16, the values written out below, and MA_HELP then gets 21. An entry put in
    // the middle shifts those after it.
    for (const char* button :
         {"MA_MAIN", "MA_BASSGENERATOR", "MA_ANIMATOR", "MA_FXSTUDIO", "MA_GROOVEGENERATOR", "MA_HYPERGENERATOR",
          "MA_SAMPLEPOOL", "MA_MIXER", "MA_RECORDINGSTUDIO", "MA_VOICEGENERATOR", "MA_CHORDGENERATOR"}) {
      // name() needs a field to write to; here the number goes to a throwaway and only the skin's
      // list keeps the button.
      int32_t element = 0;
      name(element, button, at++);
    }
    find<qb_Arranger>().MAIN_I = 10;
    find<qb_Arranger>().FXSTUDIO_I = 13;
    find<qb_Arranger>().SAMPLEPOOL_I = 16;
    name(find<qb_Arranger>().HELP_I, "MA_HELP", at++);
    // The lookup turns a button name into its one-based place in skin.names, or 0 when it is not
    // there, so the list has to be filled first.
    find<qb_Arranger>().findSceneButtons(main->features(), [&](std::string_view n) {
      for (std::size_t i = 0; i < skin.names.size(); ++i)
        if (skin.names[i] == n) return int32_t(i + 1);
      return 0;
    });
    qb_Options& options = find<qb_Options>();
    name(options.STARTHELP_I, "OB_STARTHELP", 30);
    name(options.STARTSHORTCUT_I, "OB_STARTSHORTCUT", 31);
    name(options.ANIMATION_I, "OB_ANIMATION", 32);
    name(options.PICTURE_I, "OB_PICTURE", 33);
    qb_SampleEditor& editor = find<qb_SampleEditor>();
    name(editor.PLAY_I, "FX_PLAY", 40);
    name(editor.STOP_I, "FX_STOP", 41);
    name(editor.COPY_I, "FX_COPY", 42);
    name(editor.PASTE_I, "FX_PASTE", 43);
    name(editor.CUT_I, "FX_CUT", 44);
    name(editor.REDO_I, "FX_REDO", 45);
    name(editor.UNDO_I, "FX_UNDO", 46);
    name(find<qb_RecordingStudio>().RECORD_I, "RS_RECORD", 50);
    name(find<qb_3DStudio>().FULLSCREEN_I, "AN_FULLSCREEN", 51);
    state().CurrentBar = 5;
    // Whatever set-up sent to the engine or wrote to the log is dropped, so a test starts with
    // both empty.
    testsupport::ProgramWorld::forgetEngineCalls();
    log.clear();
  }
  // The program holds pointers to organizer and skin, and its controllers a reference to log, so
  // it is destroyed while all of these are still alive.
  void TearDown() override { main.reset(); }

  template <class T>
  T& find() {
    // T is the program's own class, such as qb_Arranger, even where the hook made a recording
    // subclass of it.
    return *main->features().find<T>();
  }
  void name(int32_t& field, const char* label, int32_t index) {
    field = index;
    // index counts from one and must not be 0, since the label goes to index - 1. The list only
    // grows: OB_STARTHELP at 30 comes after 21 entries, extends them to 30 and leaves the places
    // between empty.
    if (skin.names.size() < std::size_t(index)) skin.names.resize(std::size_t(index));
    skin.names[std::size_t(index - 1)] = label;
  }
  AppState& state() { return main->state(); }
  // What a key did: the controllers' and skin's log, then the engine's calls.
  Log press(int16_t key, int16_t shift = 0, const std::string& scene = "MAIN") {
    // The scene is set and both records are emptied before the key goes down. The rest of the
    // program's state is not reset, so a flag set by a test or by an earlier key still holds for
    // the next press.
    organizer.scene = scene;
    log.clear();
    testsupport::ProgramWorld::forgetEngineCalls();
    main->OrganizeKeyDown(key, shift);
    Log out = log;
    // Engine calls are appended behind the log lines, so the result keeps the order inside each
    // group but does not show how the two interleaved. MousePointer commands are left out, so no
    // expected list needs to mention them.
    for (const std::string& call : testsupport::ProgramWorld::engineCalls())
      if (call.rfind("SendProxyCommand,MousePointer", 0) != 0) out.push_back("engine " + call);
    return out;
  }

  // Members are destroyed in reverse order, so world, declared first, outlives the log, the
  // recorders and main.
  testsupport::ProgramWorld world{100000, testsupport::HeadlessWorld::Root::Process, true};
  Log log;
  kit::RecordingOrganizer organizer;
  kit::RecordingSkin skin;
  std::unique_ptr<UniMatrix> main;
};

// One key press: the key code, the modifier bits, the scene shown and the exact log expected,
// empty where the key must do nothing.
struct KeyCase {
  int16_t key;
  int16_t shift;
  const char* scene;
  Log does;
};

TEST_F(Keyboard, PlainKeysActInEveryScene) {
  // A digit plays pad digit + 6, with 0 counting as ten: '1' is pad 7, '5' pad 11, '0' pad 16. The
  // number pad's codes start at 96, so 101 is its 5 and plays pad 11 as well. Delete (46) depends
  // on the scene: clips go in MAIN and MIXER, a recording is asked about in the studio.
  const KeyCase cases[] = {
      // Home and End do their buttons' work, the buttons shown pushed.
      {36,
       0,
       "MAIN",
       {"ShowButtonPushed START", "engine AudioSeekToBar,0", "engine AudioSeekToBar,0", "engine SeekToBar,0",
        "engine SendProxyCommand,UpdateArranger,0", "engine GetNewPositions,out,out"}},
      {35,
       0,
       "MIXER",
       {"ShowButtonPushed END", "engine GetMixLength", "engine AudioSeekToBar,0", "engine AudioSeekToBar,0",
        "engine SeekToBar,0", "engine SendProxyCommand,UpdateArranger,0", "engine GetNewPositions,out,out"}},
      // The view scrolled by a page of bars (none are visible here, so it stays at bar 0).
      {33,
       0,
       "MAIN",
       {"engine SeekToBar,0", "engine SendProxyCommand,UpdateArranger,0", "engine GetNewPositions,out,out"}},
      {34,
       0,
       "MAIN",
       {"engine SeekToBar,0", "engine SendProxyCommand,UpdateArranger,0", "engine GetNewPositions,out,out"}},
      {37, 0, "MAIN", {}},
      {39, 0, "MAIN", {}},
      {38, 0, "MAIN", {}},  // the pool is not shown
      {112,
       0,
       "ANIMATOR",
       {"ShowButtonPushed OB_STARTHELP", "ShowMessage enter 0 esc 0|M_TITLE|M_NO_HELPFILE\r\n\\Plenko4.hlp|M_OK|"}},
      {'E', 0, "MAIN", {"pads active 1"}},
      {'V', 0, "FXBOX", {"pads active 6"}},
      {'1', 0, "MAIN", {"pads active 7"}},
      {'5', 0, "MAIN", {"pads active 11"}},
      {101, 0, "MAIN", {"pads active 11"}},  // the number pad's 5
      {'0', 0, "DRUMPADS", {"pads active 16"}},
      {96, 0, "MAIN", {"pads active 16"}},
      {'Q', 0, "MAIN", {}},
      {46, 0, "MAIN", {"engine DeleteClips"}},
      {46, 0, "MIXER", {"engine DeleteClips"}},
      {46, 0, "RECORDINGSTUDIO", {"recording menu K_DELETE_REC"}},
      {46, 0, "FXBOX", {}},  // the studio's wave editor cuts; it has none here
      {46, 0, "SAMPLEPOOL", {}},
  };
  // All cases run in one program without a new set-up, so what one key changes is there for the
  // next.
  for (const KeyCase& c : cases) {
    // Each key comes with no notice up: F1's notice would keep the keys after it.
    find<qb_Message>().messageInUse = false;
    EXPECT_EQ(press(c.key, c.shift, c.scene), c.does) << c.key << " in " << c.scene;
  }
}

TEST_F(Keyboard, TransportAndPoolKeysFollowTheScreen) {
  organizer.locked = true;  // a scene that hides the transport
  // 33 to 36 are Page Up, Page Down, End and Home, which scroll or seek in the plain-key test but
  // must do nothing while the transport is locked.
  for (int16_t key : {33, 34, 35, 36}) EXPECT_EQ(press(key, 0, "FXBOX"), Log{}) << key;
  organizer.locked = false;
  organizer.pool = true;
  EXPECT_EQ(press(38), Log{"pool up"});
  EXPECT_EQ(press(40), Log{"pool down"});
  // Delete in the user's own group asks about the sample instead of deleting clips.
  find<qb_SamplePool>().actualGroupNum = 12;
  EXPECT_EQ(press(46), Log{"pool menu M_DELETE_SAMPLE"});
  // The pool is still open here; only the group number has changed, and that alone turns Delete
  // back to the clips.
  find<qb_SamplePool>().actualGroupNum = 3;
  EXPECT_EQ(press(46), Log{"engine DeleteClips"});
}

TEST_F(Keyboard, SpaceTogglesTheArrangerOrTheEditor) {
  qb_Arranger& arranger = find<qb_Arranger>();
  // Set directly, without starting playback, so that Space takes the stopping branch.
  arranger.isPlaying = true;
  EXPECT_EQ(press(32), (Log{"SetButtonStateSilent PLAY passive force", "arranger stop"}));
  organizer.locked = true;
  EXPECT_EQ(press(32, 0, "RECORDINGSTUDIO"), Log{});
  // With the transport locked, Space in FXBOX goes by playEditor: false starts the editor, true
  // stops it, and the arranger is not touched although its isPlaying is still true.
  find<qb_SampleEditor>().playEditor = false;
  // Play is lit and its work done: with nothing loaded it goes out again.
  EXPECT_EQ(press(32, 0, "FXBOX"),
            (Log{"SetButtonStateSilent FX_PLAY active force", "SetButtonStateSilent FX_PLAY passive force"}));
  find<qb_SampleEditor>().playEditor = true;
  EXPECT_EQ(press(32, 0, "FXBOX"), (Log{"ShowButtonPushed FX_STOP", "SetButtonStateSilent FX_PLAY passive force",
                                        "engine EditPlay,0", "engine GetMasterVolume,out,out"}));
  organizer.locked = false;
  arranger.isPlaying = false;
  const Log started = press(32);
  // The check for an empty log guards front(). Only the first line is compared, so the calls that
  // follow a start may vary without failing this test.
  ASSERT_FALSE(started.empty());
  EXPECT_EQ(started.front(), "SetButtonStateSilent PLAY active force");
}

TEST_F(Keyboard, ShiftLettersSwitchScenes) {
  // Each letter's button is shown pushed and its work done: a scene switched,
  // the options or the shortcut help shown.
  const std::tuple<char, const char*, const char*> cases[] = {
      {'A', "MA_MAIN", "SzenenUmschalten MAIN"},
      {'B', "MA_BASSGENERATOR", "SzenenUmschalten BASSGENERATOR"},
      {'D', "MA_ANIMATOR", "SzenenUmschalten ANIMATOR"},
      {'F', "MA_FXSTUDIO", "SzenenUmschalten FXBOX"},
      {'G', "MA_GROOVEGENERATOR", "SzenenUmschalten GrooveGenerator"},
      {'H', "MA_HYPERGENERATOR", "SzenenUmschalten HYPERGENERATOR"},
      {'K', "OB_STARTSHORTCUT", "ShowShorts"},
      {'L', "MA_SAMPLEPOOL", "SzenenUmschalten SAMPLEPOOL"},
      {'M', "MA_MIXER", "SzenenUmschalten MIXER"},
      {'O', "MA_HELP", "ShowOptions"},
      {'R', "MA_RECORDINGSTUDIO", "SzenenUmschalten RECORDINGSTUDIO"},
      {'V', "MA_VOICEGENERATOR", "SzenenUmschalten VOICEGENERATOR"},
      {'P', "MA_CHORDGENERATOR", "SzenenUmschalten NOISEGENERATOR"},
  };
  // Exactly two lines are expected, the button shown pushed and then the action. The button's name
  // does not always match the scene: MA_CHORDGENERATOR leads to NOISEGENERATOR.
  for (const auto& [letter, element, does] : cases)
    EXPECT_EQ(press(letter, kShift), (Log{std::string("ShowButtonPushed ") + element, does})) << letter;
  // E alone plays pad 1, so this shows that a modifier takes the key away from the pads and that a
  // letter without a scene does nothing.
  EXPECT_EQ(press('E', kShift), Log{}) << "Shift+E plays no pad";
  EXPECT_EQ(press('E', kAlt), Log{});
  EXPECT_EQ(press('Z', kCtrl | kShift), Log{}) << "two modifiers do nothing";
}

TEST_F(Keyboard, CtrlKeysActByScene) {
  // The same combination changes its receiver with the scene. Ctrl+S opens the save entry of the
  // arranger, hyper, bass, pads, editor, recording or voice menu, and does nothing in SAMPLEPOOL.
  // Generators share the engine's undo but not its clip copy: Ctrl+C in HYPERGENERATOR stays
  // silent.
  const KeyCase cases[] = {
      {'A', kCtrl, "MAIN", {"engine SendProxyCommand,SelectAll,1"}},
      {'D', kCtrl, "MIXER", {"engine SendProxyCommand,SelectAll,0"}},
      {'C', kCtrl, "MAIN", {"engine CopyClips"}},
      {'X', kCtrl, "ANIMATOR", {"engine CutClips"}},
      {'V', kCtrl, "MAIN", {"engine PasteClips,16"}},
      {'E', kCtrl, "MAIN", {"arranger menu K_EXPORT_SONG"}},
      {'I', kCtrl, "MAIN", {"arranger menu K_IMPORT_SAMPLES"}},
      {'N', kCtrl, "MAIN", {"arranger menu K_RESET_ALL"}},
      {'O', kCtrl, "MIXER", {"arranger menu K_LOAD_MIX"}},
      {'S', kCtrl, "MAIN", {"arranger menu K_SAVE_MIX"}},
      {'Y', kCtrl, "MAIN", {"engine MainRedo"}},
      {'Z', kCtrl, "MAIN", {"engine MainUndo"}},
      {'F', kCtrl, "ANIMATOR", {"ShowButtonPushed AN_FULLSCREEN"}},
      {'F', kCtrl, "MAIN", {}},
      {'A', kCtrl, "HYPERGENERATOR", {"engine SendProxyCommand,SelectAll,1"}},
      {'S', kCtrl, "HYPERGENERATOR", {"hyper menu K_SAVE"}},
      {'S', kCtrl, "BASSGENERATOR", {"bass menu K_SAVE"}},
      {'S', kCtrl, "DRUMMATRIX", {"pads menu K_SAVE"}},
      {'S', kCtrl, "DRUMPADS", {"pads menu K_SAVE"}},
      {'Z', kCtrl, "DRUMPADS", {"engine MainUndo"}},
      {'C', kCtrl, "HYPERGENERATOR", {}},
      {'C', kCtrl, "FXBOX", {"ShowButtonPushed FX_COPY"}},
      // An edit lets the engine go of its share of the sample as it was.
      {'V', kCtrl, "FXBOX", {"ShowButtonPushed FX_PASTE", "engine AlocateEditSample,1,out"}},
      {'X', kCtrl, "FXBOX", {"ShowButtonPushed FX_CUT", "engine AlocateEditSample,1,out"}},
      {'Y', kCtrl, "FXBOX", {"ShowButtonPushed FX_REDO", "engine AlocateEditSample,1,out"}},
      {'Z', kCtrl, "FXBOX", {"ShowButtonPushed FX_UNDO", "engine AlocateEditSample,1,out"}},
      {'I', kCtrl, "FXBOX", {"editor menu K_IMPORT_SAMPLE"}},
      {'S', kCtrl, "FXBOX", {"editor menu K_SAVE_SAMPLE"}},
      {'S', kCtrl, "RECORDINGSTUDIO", {"recording menu K_SAVE_REC"}},
      {32, kCtrl, "RECORDINGSTUDIO", {"SetButtonStateSilent RS_RECORD active force"}},
      {32, kCtrl, "NOISEGENERATOR", {"noise key"}},
      {'S', kCtrl, "VOICEGENERATOR", {"voice menu K_SAVE_SAMPLE"}},
      {'S', kCtrl, "SAMPLEPOOL", {}},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(press(c.key, c.shift, c.scene), c.does) << char(c.key) << " in " << c.scene;

  // Undo in the arranger stops playback first; in a generator it does not.
  find<qb_Arranger>().isPlaying = true;
  EXPECT_EQ(press('Z', kCtrl), (Log{"ShowButtonPushed STOP", "SetButtonStateSilent PLAY passive force", "arranger stop",
                                    "engine MainUndo"}));
  // isPlaying is still set from the line before the last press, so the missing stop comes from the
  // scene and not from a silent arranger.
  EXPECT_EQ(press('Z', kCtrl, "HYPERGENERATOR"), Log{"engine MainUndo"});
  // While it records, Record's work lights it again: only Stop ends a take.
  find<qb_RecordingStudio>().rec = true;
  // The key first puts the button out, then the work behind it lights it again because rec is set;
  // both lines must appear in this order.
  EXPECT_EQ(press(32, kCtrl, "RECORDINGSTUDIO"),
            (Log{"SetButtonStateSilent RS_RECORD passive force", "SetButtonStateSilent RS_RECORD active force"}));
  EXPECT_TRUE(find<qb_RecordingStudio>().rec);
}

TEST_F(Keyboard, CtrlF12SwapsTheBackground) {
  // 123 is F12. Each direction sends its engine command twice, with 0 and with 1, after lighting
  // the button of the background chosen.
  EXPECT_EQ(press(123, kCtrl),
            (Log{"SetButtonStateSilent OB_PICTURE active force", "engine SendProxyCommand,AnimationOff,0",
                 "engine SendProxyCommand,AnimationOff,1"}));
  // Set by hand so that the second press surely starts from the picture and goes back to the
  // animation.
  state().PictureBackground = true;
  EXPECT_EQ(press(123, kCtrl), (Log{"SetButtonStateSilent OB_ANIMATION active force",
                                    "engine SendProxyCommand,AnimationOn,0", "engine SendProxyCommand,AnimationOn,1"}));
}

TEST_F(Keyboard, ADialogHoldsBackEveryOtherKey) {
  // Two flags are up: the general dialog flag and the one of a message box. Under both, pad keys
  // and Ctrl combinations are held back.
  state().DialogModalFlag = true;
  find<qb_Message>().messageInUse = true;
  EXPECT_EQ(press('E'), Log{});
  EXPECT_EQ(press('Z', kCtrl), Log{});
  // The last press emptied the log, so what is in it after this key-up can only come from the
  // key-up itself.
  main->OrganizeKeyUp('E', 0);
  EXPECT_EQ(log, Log{}) << "no pad label is released under a dialog";
  // With the message gone but DialogModalFlag still set, Esc must be swallowed too.
  find<qb_Message>().messageInUse = false;
  EXPECT_EQ(press(27), Log{}) << "a file dialog or an export takes even Esc";
}

TEST_F(Keyboard, PadLabelsGoPassiveOnAPlainKeyUp) {
  log.clear();
  // C is pad 3, and 103 is the number pad's 7, so 7 + 6 = 13. The shifted C and the Q, which
  // belongs to no pad, must add nothing.
  main->OrganizeKeyUp('C', 0);
  main->OrganizeKeyUp(103, 0);
  main->OrganizeKeyUp('C', kShift);
  main->OrganizeKeyUp('Q', 0);
  EXPECT_EQ(log, (Log{"pads passive 3", "pads passive 13"}));
}

}  // namespace
