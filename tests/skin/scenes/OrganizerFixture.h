/*
 * Builds an organizer and a communication object for a test and gives it several logs to read the
 * outcome from. Router calls end in router.log, controller calls in the fixture's log, skin steps
 * in skin.log and engine calls in the engine's own record. SetUp fills the skin, registers the
 * owners, hands out element numbers and only then lets the organizer read its scenes. A test sets
 * a scene or a flag, makes its calls and compares whole lines, so the wording and order of a log
 * line are part of what the tests expect.
 */
#pragma once
// The scene organizer and the communication object over stand-ins that
// record what they are asked: the test kit's skin holding a scene table and
// elements, controllers that note their members' calls, a command router, a
// foundation context of their own, and an engine proxy that talks to the
// simulated engine with its call recording on.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/qb_AudioProxy.h"
#include "foundation/FoundationContext.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "platform/toollib/ToolLib.h"
#include "skin/scenes/MCCommunicationObject.h"
#include "skin/scenes/MCSceneOrganizer.h"
#include "skin/scenes/SceneOwnerRows.h"
#include "support/kit/EngineCalls.h"
#include "support/kit/RecordingSkin.h"
#include "support/program/ProgramWorld.h"

namespace scenetest {

using Log = std::vector<std::string>;
using namespace skin::scenes;

// Joins with commas and no spaces: 3 and 4 give "3,4", and an empty list gives an empty text.
inline std::string joined(const std::vector<int32_t>& values) {
  std::string out;
  for (int32_t v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
  return out;
}

// ---- the command router

class RecordingRouter : public CommandRouter {
 public:
  Log log;
  // All five fields are written even when they are empty, so a missing last text shows as a
  // trailing bar, as in "DispatchCommand PLAY|1|MA_PLAY|116|". The answer is a fixed 1.
  int32_t DispatchCommand(const std::string& c, const std::string& v, const std::string& n, int32_t i,
                          const std::string& s) override {
    log.push_back("DispatchCommand " + c + "|" + v + "|" + n + "|" + std::to_string(i) + "|" + s);
    return 1;
  }
  // The parameters are int16_t, so whoever calls has to deal with larger numbers before this
  // point; the log cannot show a value that was cut down.
  void OrganizeKeyDown(int16_t k, int16_t s) override { note("OrganizeKeyDown", k, s); }
  void OrganizeKeyUp(int16_t k, int16_t s) override { note("OrganizeKeyUp", k, s); }
  void OrganizeMausDown(int16_t b, int16_t s, float x, float y, const std::string& n, int32_t i) override {
    mouse("OrganizeMausDown", b, s, x, y, n, i);
  }
  void OrganizeMausUp(int16_t b, int16_t s, float x, float y, const std::string& n, int32_t i) override {
    mouse("OrganizeMausUp", b, s, x, y, n, i);
  }
  void OrganizeMausMove(int16_t b, int16_t s, float x, float y, const std::string& n, int32_t i) override {
    mouse("OrganizeMausMove", b, s, x, y, n, i);
  }
  void OrganizeOLEDragDrop(std::shared_ptr<skin::DropData>&, int32_t&, int16_t b, int16_t s, float x, float y,
                           const std::string& n, int32_t i) override {
    mouse("OrganizeOLEDragDrop", b, s, x, y, n, i);
  }
  // The drag state after the position is left out of the line as well.
  void OrganizeOLEDragOver(std::shared_ptr<skin::DropData>&, int32_t&, int16_t b, int16_t s, float x, float y, int16_t,
                           const std::string& n, int32_t i) override {
    mouse("OrganizeOLEDragOver", b, s, x, y, n, i);
  }
  // A value's kind stays visible in the line: text stands in quotes and a number does not, so '51'
  // and 51 are different results for a test.
  int32_t DispatchEvent(const std::string& e, const std::string& n, int32_t i,
                        const skin::VariantList& values) override {
    std::string line = "DispatchEvent " + e + "|" + n + "|" + std::to_string(i) + "|";
    // The comma goes before every value but the first, and an event without values ends with the
    // bar.
    for (std::size_t k = 0; k < values.size(); ++k) {
      const skin::Variant& v = values[k];
      line += (k ? "," : "") + (v.isText() ? "'" + v.text() + "'" : plat::text::numberToText(v.number()));
    }
    log.push_back(line);
    return 1;
  }
  void RefreshKeys() override { log.push_back("RefreshKeys"); }
  void RefreshMatrixDisplays() override { log.push_back("RefreshMatrixDisplays"); }

 private:
  void note(const char* m, int a, int b) {
    log.push_back(std::string(m) + " " + std::to_string(a) + " " + std::to_string(b));
  }
  // Positions go through numberToText because std::to_string would write a float with six
  // decimals: 3.5 would read "3.500000" and 4 would read "4.000000".
  void mouse(const char* m, int b, int s, float x, float y, const std::string& n, int32_t i) {
    log.push_back(std::string(m) + " " + std::to_string(b) + " " + std::to_string(s) + " " +
                  plat::text::numberToText(x) + " " + plat::text::numberToText(y) + " " + n + " " + std::to_string(i));
  }
};

// ---- controllers that note their calls

template <class Base>
class Noted : public Base {
 public:
  // The log is shared and not owned, so it has to outlive the controller. The name becomes the
  // front part of every line.
  Noted(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
  void SecondInit() override { note("SecondInit"); }
  // The flag for staying in the same scene shows as the ending " same", so a test can tell a
  // change of page from a real leaving.
  void LeaveScene(bool samePlace) override { note(samePlace ? "LeaveScene same" : "LeaveScene"); }

 protected:
  // Gives lines such as "qb_Arranger.TuStop": the controller's name, a dot, then the call with its
  // arguments.
  void note(const std::string& what) { log_->push_back(name_ + "." + what); }
  std::string name_;
  Log* log_;
};

// The two ways of stopping are noted as different lines because the tests tell them apart. Neither
// touches isPlaying, so a test that sets it once keeps it through a whole table of cases.
class NotedArranger : public Noted<ArrangerController> {
 public:
  using Noted::Noted;
  void TuStop() override { note("TuStop"); }
  void stopPushed() override { note("stopPushed"); }
};

// A forced change ends in " force", for example "ChangePool FXBOX force". The pool's contents are
// not touched.
class NotedPool : public Noted<SamplePoolController> {
 public:
  using Noted::Noted;
  void ChangePool(const std::string& scene, bool force) override {
    note("ChangePool " + scene + (force ? " force" : ""));
  }
  void SetPoolDefaults() override { note("SetPoolDefaults"); }
  void categoryPushed(int32_t button) override { note("categoryPushed " + std::to_string(button)); }
};

// The flag is set after the first note, so a second call leaves no line. A test can also set the
// flag beforehand to stand for a studio that is already set up.
class NotedRecording : public Noted<RecordingStudioController> {
 public:
  using Noted::Noted;
  // As the studio's own: once only.
  void SecondInit() override {
    if (secondInitFlag) return;
    note("SecondInit");
    secondInitFlag = true;
  }
};

// Same rule as the recording studio's, kept in another flag.
class NotedVoice : public Noted<VoiceGeneratorController> {
 public:
  using Noted::Noted;
  // As the generator's own: once only.
  void SecondInit() override {
    if (gabEsMichSchon) return;
    note("SecondInit");
    gabEsMichSchon = true;
  }
};

// Sets its flag but does not ask for it, so two calls leave two lines. Whether a second call is
// made at all is thus left to the caller and can be seen in the log.
class NotedVideo : public Noted<VideoExportController> {
 public:
  using Noted::Noted;
  void SecondInit() override {
    note("SecondInit");
    gabEsMichSchon = true;
  }
};

// ---- the fixture

class OrganizerTest : public ::testing::Test {
 protected:
  // The scenes of the test skin, indexes from 1. The tests hold these
  // indexes and the buttons' element numbers below: a scene or button
  // added at the end of its list leaves them as they are.
  static std::vector<std::string> sceneNames() {
    // The position in the list plus one is the index: MAIN is 1, HYPERGENERATOR 11, SAMPLEPOOL 16
    // and DIALOGBOX 22.
    return {"MAIN",           "MIXER",           "MIXEREFFECTS",        "FXBOX",          "EQ",
            "TIME",           "RECORDINGSTUDIO", "RECORDINGREC",        "DRUMPADS",       "DRUMMATRIX",
            "HYPERGENERATOR", "BASSGENERATOR",   "NOISEGENERATOR",      "VOICEGENERATOR", "ANIMATOR",
            "SAMPLEPOOL",     "VIDEOEXPORT",     "VIDEOEXPORTADVANCED", "SHORTCUTBOX",    "OPTIONBOX",
            "IMPRESSUM",      "DIALOGBOX"};
  }

  void SetUp() override {
    proxy.audioPI = true;
    skin.scenes = sceneNames();
    // The window values are the index plus 1000, 1016 for the pool, so a window used in place of
    // an index stands out in a log.
    for (int32_t i = 1; i <= static_cast<int32_t>(skin.scenes.size()); ++i) skin.sceneWindows[i] = 1000 + i;
    skin.defaultState = "passive";
    skin.bracketsUnknownTexts = true;
    skin.universalAnswer = skin::Variant(1);

    // The registered names are the same texts the noted controllers put before their lines. Every
    // row has to be in before the scene buttons are looked up further down.
    scenestest::addOwner(controllers, "qb_Arranger", arranger);
    scenestest::addOwner(controllers, "qb_Mixer", mixer);
    scenestest::addOwner(controllers, "qb_SampleEditor", editor);
    scenestest::addOwner(controllers, "qb_RecordingStudio", studio);
    scenestest::addOwner(controllers, "qB_VoiceGenerator", voice);
    scenestest::addOwner(controllers, "qb_HyperGenerator", hyper);
    scenestest::addOwner(controllers, "qb_BassGenerator", bass);
    scenestest::addOwner(controllers, "qb_NoiseGenerator", noise);
    scenestest::addOwner(controllers, "qb_DrumPads", pads);
    scenestest::addOwner(controllers, "qb_DrumMatrix", matrix);
    scenestest::addOwner(controllers, "qb_3DStudio", studio3D);
    scenestest::addOwner(controllers, "qb_VideoExport", video);
    scenestest::addOwner(controllers, "qb_SamplePool", pool);
    scenestest::addOwner(controllers, "qb_ShortCuts", shortCuts);
    scenestest::addOwner(controllers, "qb_Impressum", impressum);
    scenestest::addOtherRows(controllers);

    // The main scene's elements: the scene buttons by the names the rows give them, then the others.
    int32_t next = 101;
    // The order fixes the numbers: MA_MAIN is 101, MA_MIXER 102, MA_HYPERGENERATOR 107 and
    // MA_CHORDGENERATOR 110.
    for (const char* button :
         {"MA_MAIN", "MA_MIXER", "MA_FXSTUDIO", "MA_RECORDINGSTUDIO", "MA_ANIMATOR", "MA_VOICEGENERATOR",
          "MA_HYPERGENERATOR", "MA_BASSGENERATOR", "MA_GROOVEGENERATOR", "MA_CHORDGENERATOR"}) {
      buttons[button] = next;
      skin.elements.insert(next);
      // The caption repeats the element number, so a text found in the caption field names the
      // button it came from.
      skin.specials[next] = {{"CAPTION", "caption " + std::to_string(next)}};
      ++next;
    }
    arranger.MAIN_I = buttons["MA_MAIN"];
    arranger.FXSTUDIO_I = buttons["MA_FXSTUDIO"];
    // Numbering goes on where the buttons stopped: the caption field is 111, the pool's button
    // 112, play 116 and the track window 126. An element put in the middle would shift those after
    // it.
    for (int32_t* e :
         {&arranger.WORKINGAREA_NAME_I, &arranger.SAMPLEPOOL_I, &arranger.START_I, &arranger.END_I, &arranger.LOOP_I,
          &arranger.PLAY_I, &arranger.REWIND_I, &arranger.STOP_I, &arranger.WIND_I, &arranger.DISPLAY_NAME_I,
          &arranger.DISPLAY_TAKT_I, &arranger.DISPLAY_TIME_I, &arranger.DISPLAY_NAME_LAB_I,
          &arranger.DISPLAY_TAKT_LAB_I, &arranger.DISPLAY_TIME_LAB_I, &arranger.TRACKWINDOW_I}) {
      *e = next++;
      skin.elements.insert(*e);
    }
    // The pool's button gets its number in the loop above, so it can join the name table only now,
    // and it must do so before the lookup that follows.
    buttons["MA_SAMPLEPOOL"] = arranger.SAMPLEPOOL_I;
    // A name without a button gives 0. The lookup uses find because the index operator would add
    // an entry for the unknown name.
    arranger.findSceneButtons(controllers, [&](std::string_view name) {
      const auto it = buttons.find(std::string(name));
      return it != buttons.end() ? it->second : 0;
    });
    skin.specials[arranger.TRACKWINDOW_I] = {{"MIXERLEFT", "100"}, {"MIXERWIDTH", "500.5"}};
    // The two colours differ so that a test can tell a previewed caption, drawn in COLOR1, from
    // the current scene's, drawn in COLOR2.
    skin.specials[arranger.WORKINGAREA_NAME_I] = {{"COLOR1", "&H00FFFF"}, {"COLOR2", "&HFFFFFF"}};
    // Feature elements the composers and OrganizePlay use.
    auto element = [&](int32_t& index, int32_t value) {
      index = value;
      skin.elements.insert(value);
    };
    // Feature elements start at 201, clear of the main scene's 101 to 126, and change to a new
    // block of ten with the owner from 211 on, so a number in a log points to its controller.
    element(hyper.HYPERTRACK_I, 201);
    // The three track rectangles differ by one in every value, so taking the wrong generator's
    // track cannot pass unnoticed.
    skin.rects[201] = {10, 20, 300, 200};
    element(bass.BASSTRACK_I, 202);
    skin.rects[202] = {11, 21, 301, 201};
    element(matrix.DRUMTRACK_I, 203);
    skin.rects[203] = {12, 22, 302, 202};
    element(hyper.PLAY_I, 211);
    element(hyper.STOP_I, 212);
    element(hyper.METRO_I, 213);
    element(bass.PLAY_I, 221);
    element(bass.STOP_I, 222);
    element(bass.METRO_I, 223);
    element(noise.PLAY_I, 231);
    element(noise.STOP_I, 232);
    element(matrix.PLAY_I, 241);
    element(matrix.STOP_I, 242);
    element(matrix.METRONOME_I, 243);
    element(editor.STOP_I, 251);
    element(editor.METRO_I, 252);
    element(editor.A_I, 253);
    element(studio.STOP_I, 261);
    element(studio.GRABBING_STOP_I, 262);
    element(studio.METRO_I, 263);
    element(voice.STOP_I, 271);
    element(pool.BEATS_I, 281);
    element(pool.KICK_I, 282);
    element(pool.ACID_I, 283);
    element(pool.SAMPLES_I, 284);
    element(pool.BACKGROUNDS_01_I, 285);
    // These names lead to the same numbers as the pool's fields above; SP_SKYBOX stands for the
    // field BACKGROUNDS_01_I, 285.
    skin.indexes = {{"SP_BEATS", 281}, {"SP_KICK", 282}, {"SP_ACID", 283}, {"SP_SAMPLES", 284}, {"SP_SKYBOX", 285}};

    // The two arranger rectangles differ in all four values, which shows which of them was used.
    app.mainArranger = {0, 100, 800, 400};
    app.animatorArranger = {5, 50, 700, 300};
    // Each owner with pages starts on a page that is in the scene list.
    mixer.actualSubScene = "MIXEREFFECTS";
    editor.actualSubScene = "EQ";
    pads.actualSubScene = "DRUMPADS";
    studio.actualSubScene = "RECORDINGREC";
    // Reading the scenes has to follow the filling of the skin's scene list at the top of SetUp.
    organizer.GetScenes();
    // Written directly rather than reached by a switch, so no leaving or showing steps are run
    // before the test begins.
    organizer.actualScene = "MAIN";
    // Comes last, so engine calls made during the set-up do not show up in a test's own
    // comparison.
    plat::audioengine::clearRecordedCalls();
  }

  int32_t index(const std::string& scene) { return organizer.GetSceneIndex(scene); }
  // The main scene's button of a scene, as its row names it.
  int32_t button(const char* scene) { return arranger.buttonOf(*controllers.scene(scene)); }
  // The engine calls whose names are listed, in order ("Name,arg,arg").
  static Log engineCalls(std::initializer_list<const char*> names) { return kit::takeEngineCalls(names); }
  static void forgetEngineCalls() { plat::audioengine::clearRecordedCalls(); }
  // Compares whole lines: "qb_Arranger.TuStop" is found, a part of it is not.
  bool noted(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
  // Whether an element is shown: every element is until it is hidden.
  bool isShown(int32_t e) const { return skin.visible.count(e) == 0 || skin.visible.at(e); }
  // The element states of the main scene's pool and transport buttons.
  bool poolButtonShown() { return isShown(arranger.SAMPLEPOOL_I); }
  // Two flags follow the seven buttons. If some are shown and others hidden, both end up false,
  // the expectation fails and the answer is false; the test goes on, since the check is not fatal.
  bool transportShown() {
    bool all = true, none = true;
    for (int32_t b : {arranger.START_I, arranger.END_I, arranger.LOOP_I, arranger.PLAY_I, arranger.REWIND_I,
                      arranger.STOP_I, arranger.WIND_I}) {
      all = all && isShown(b);
      none = none && !isShown(b);
    }
    EXPECT_TRUE(all || none) << "the seven transport buttons differ";
    return all;
  }

  // Stands first because the foundation and proxy references further down bind to its services,
  // and members are built in the order of their declaration.
  testsupport::ProgramWorld world{100000, testsupport::HeadlessWorld::Root::Process, true};
  // Declared before the controllers that receive its address, so it is built before them and
  // destroyed after them.
  Log log;
  kit::RecordingSkin skin;
  RecordingRouter router;
  SceneAppValues app;
  FoundationContext& foundationContext = world.services().foundation;
  qb_AudioProxy& proxy = world.services().proxy;
  FeatureRegistry controllers;
  std::map<std::string, int32_t> buttons;  // the main scene's scene buttons by name
  NotedArranger arranger{"qb_Arranger", &log};
  Noted<MixerController> mixer{"qb_Mixer", &log};
  Noted<SampleEditorController> editor{"qb_SampleEditor", &log};
  NotedRecording studio{"qb_RecordingStudio", &log};
  NotedVoice voice{"qB_VoiceGenerator", &log};
  Noted<HyperGeneratorController> hyper{"qb_HyperGenerator", &log};
  Noted<BassGeneratorController> bass{"qb_BassGenerator", &log};
  Noted<NoiseGeneratorController> noise{"qb_NoiseGenerator", &log};
  Noted<DrumPadsController> pads{"qb_DrumPads", &log};
  Noted<DrumMatrixController> matrix{"qb_DrumMatrix", &log};
  Noted<Studio3DController> studio3D{"qb_3DStudio", &log};
  NotedVideo video{"qb_VideoExport", &log};
  NotedPool pool{"qb_SamplePool", &log};
  Noted<FeatureController> shortCuts{"qb_ShortCuts", &log};
  Noted<FeatureController> impressum{"qb_Impressum", &log};
  SceneNeighbours neighbours{skin, controllers, app, router, proxy, foundationContext.toolBox};
  MCSceneOrganizer organizer{neighbours};
  MCCommunicationObject com{neighbours, organizer};
};

}  // namespace scenetest
