// The scenes layer on the demo installation's skin, headless: a press on a
// main-scene element travels from the element through the skin engine and
// the communication object to the command router, and switches by scene
// name show and hide the right scene windows.
#include <set>

#include "OrganizerFixture.h"
#include "platform/files/Files.h"
#include "skin/engine/MCAppMaster2.h"
#include "skin/scenes/MCSceneWindow.h"
#include "skin/scenes/SceneOwnerRows.h"
#include "skin/scenes/ScenesInstall.h"
#include "support/program/ProgramWorld.h"

using namespace scenetest;

namespace {

constexpr const char* kProgramFolder = "C:\\Quelbo\\Morvel4\\Program\\";

// Builds the real skin engine on the demo skin and puts the organizer and the communication object
// on top of it. The controllers are plain ones and the router is the recording one, so a test can
// act through the engine and read the outcome from the router's log or from the visible windows.
class DemoScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, but TearDown still runs, which is why it
    // checks the master for null.
    if (!world.demoInstalled()) GTEST_SKIP() << "demo installation not assembled";
    EngineClasses classes;
    // The scene classes have to be in the table before the master is made, because the table is
    // moved into it.
    skin::scenes::installSceneClasses(classes);
    master = std::make_unique<MCAppMaster2>(world.services().foundation, std::move(classes));
    for (const char* flag : {"UseContextList", "GrafikBlockBearbeitung", "NoLoadBreakEvents", "NoSleep", "NOINTRO"})
      master->SetFlags(flag);
    // An init result of -1 is a failure. The fatal assertion leaves SetUp at once, and the test
    // body is then not run.
    ASSERT_NE(master->init("Quelbo_AM.ini", "Quelbo", kProgramFolder, "icon.ico", true, "", false, 0), -1);

    // The order from here on follows the dependencies: the neighbours bind the finished master,
    // the organizer takes the neighbours, and the communication object takes both.
    neighbours = std::make_unique<SceneNeighbours>(
        SceneNeighbours{*master, controllers, app, router, proxy, foundationContext.toolBox});
    organizer = std::make_unique<MCSceneOrganizer>(*neighbours);
    com = std::make_unique<MCCommunicationObject>(*neighbours, *organizer);
    resolveArranger();
    scenestest::addOwner(controllers, "qb_Arranger", arranger);
    scenestest::addOwner(controllers, "qb_SampleEditor", editor);
    scenestest::addOwner(controllers, "qb_Mixer", mixer);
    scenestest::addOtherRows(controllers);
    // This comes after the rows have been added, because the buttons are looked up from the
    // registry's rows, and after init, because the lookup asks the loaded skin for element
    // numbers.
    arranger.findSceneButtons(controllers,
                              [&](std::string_view name) { return master->GetElementIndex(std::string(name)); });
    // These two pages decide which extra window appears with a scene: FXBOX comes with EQ, and the
    // mixer with MIXEREFFECTS.
    editor.actualSubScene = "EQ";
    mixer.actualSubScene = "MIXEREFFECTS";
    // The master gets a bare pointer while the fixture keeps ownership, so the object has to
    // outlive the master; TearDown sees to that.
    master->SetComObject(com.get());
    organizer->GetScenes();
    for (const char* scene : {"MAIN", "SAMPLEPOOL", "ANIMATOR", "DIALOGBOX"})
      organizer->SzeneLaden(organizer->GetSceneIndex(scene), true);
    // Set directly, without a switch, so that a test's first switch starts from a known scene.
    organizer->actualScene = "MAIN";
  }
  // Members are destroyed in reverse order, which would take the communication object before the
  // master that points to it. Resetting the master here turns that round.
  void TearDown() override {
    if (master) master->UnloadAll();
    master.reset();
  }
  void resolveArranger() {
    const std::pair<int32_t*, const char*> names[] = {
        {&arranger.MAIN_I, "MA_MAIN"},
        {&arranger.FXSTUDIO_I, "MA_FXSTUDIO"},
        {&arranger.SAMPLEPOOL_I, "MA_SAMPLEPOOL"},
        {&arranger.PLAY_I, "MA_PLAY"},
        {&arranger.STOP_I, "MA_STOP"},
        {&arranger.WORKINGAREA_NAME_I, "MA_WORKINGAREA_NAME"},
    };
    // Each number is written through the pointer into the controller's own field, so this can run
    // only once the skin has been loaded.
    for (const auto& [index, name] : names) *index = master->GetElementIndex(name);
  }
  // The scenes whose windows are visible, by name.
  std::set<std::string> shown() {
    // A set makes the comparison independent of the order in which windows were opened. Scene
    // numbers start at 1, and a scene without a window is passed over.
    std::set<std::string> out;
    for (int32_t s = 1; s <= master->GetSceneNumber(); ++s)
      if (SceneWindow* w = master->sceneWindow(s); w && w->Visible()) out.insert(master->GetSceneName(s));
    return out;
  }

  // The world comes first because the proxy and foundation references below bind to its services.
  testsupport::ProgramWorld world{100000, testsupport::HeadlessWorld::Root::Demo};
  std::unique_ptr<MCAppMaster2> master;
  FeatureRegistry controllers;
  SceneAppValues app;
  RecordingRouter router;
  qb_AudioProxy& proxy = world.services().proxy;
  FoundationContext& foundationContext = world.services().foundation;
  std::unique_ptr<SceneNeighbours> neighbours;
  std::unique_ptr<MCSceneOrganizer> organizer;
  std::unique_ptr<MCCommunicationObject> com;
  ArrangerController arranger;
  SampleEditorController editor;
  MixerController mixer;
};

// The cast gives null for a window of another class and for a missing window, so both would fail
// with the scene's number.
TEST_F(DemoScenes, EveryWindowIsASceneWindowOfTheScenesLayer) {
  for (int32_t s = 1; s <= master->GetSceneNumber(); ++s)
    EXPECT_NE(dynamic_cast<MCSceneWindow*>(master->sceneWindow(s)), nullptr) << s;
}

TEST_F(DemoScenes, APressOnAMainElementReachesTheCommandRouter) {
  organizer->SzenenUmschalten("MAIN");
  const int32_t play = master->GetElementIndex("MA_PLAY");
  ElementControl* button = master->element(play);
  ASSERT_NE(button, nullptr);
  auto& ws = plat::gui::ws();
  // The middle of the button, turned from the main window's client coordinates into screen
  // coordinates, because the cursor is set on the screen.
  const plat::Point at = ws.clientToScreen(static_cast<plat::gui::Hwnd>(master->sceneWindow(1)->hWnd()),
                                           {button->BLeft + button->BWidth / 2, button->BTop + button->BHeight / 2});
  router.log.clear();
  ws.setCursorPos(at);
  // The press is worked through, messages first and then the engine's loop, before the release is
  // injected, so that the engine meets them as two separate steps.
  ws.injectMouseButton(plat::gui::button::Left, true);
  ws.processPendingMessagesOnce();
  master->MainLoop();
  ws.injectMouseButton(plat::gui::button::Left, false);
  ws.processPendingMessagesOnce();
  master->MainLoop();
  // The router also logs keys, mouse moves and events, so the command lines are picked out before
  // comparing.
  const Log commands = [&] {
    Log out;
    for (const auto& l : router.log)
      if (l.rfind("DispatchCommand", 0) == 0) out.push_back(l);
    return out;
  }();
  EXPECT_EQ(commands, Log{"DispatchCommand PLAY||MA_PLAY|" + std::to_string(play) + "|"});
}

// One long walk: every step starts from the windows the step before left open, so moving or
// removing a step changes what the later ones must expect.
TEST_F(DemoScenes, SwitchesByNameShowAndHideTheRightSceneWindows) {
  organizer->SzenenUmschalten("MAIN");
  EXPECT_EQ(shown(), (std::set<std::string>{"MAIN"}));
  organizer->SzenenUmschalten("HYPERGENERATOR");
  EXPECT_EQ(shown(), (std::set<std::string>{"MAIN", "HYPERGENERATOR"}));
  organizer->SzenenUmschalten("fxbox");
  // The lower-case name finds the scene, the hyper generator's window is gone, and EQ joins as the
  // editor's current page.
  EXPECT_EQ(shown(), (std::set<std::string>{"MAIN", "FXBOX", "EQ"}));

  // The pool's button is put down silently first, so the switch finds it active without a command
  // having been sent by the press.
  master->SetButtonStateSilent(arranger.SAMPLEPOOL_I, "active", true);
  organizer->SzenenUmschalten("SAMPLEPOOL");
  EXPECT_EQ(shown(), (std::set<std::string>{"MAIN", "FXBOX", "EQ", "SAMPLEPOOL"}));
  // The hit order ends with the pool, the topmost scene.
  EXPECT_EQ(master->sceneBatch.items().back(), organizer->GetSceneIndex("SAMPLEPOOL"));

  // The mixer closes the pool and shows its page while its button is down.
  master->SetButtonStateSilent(master->GetElementIndex("MA_MIXER"), "active", true);
  organizer->SzenenUmschalten("MIXER");
  EXPECT_EQ(shown(), (std::set<std::string>{"MAIN", "MIXEREFFECTS"}));
  // ... and takes its button away (invisible: neither passive nor active).
  EXPECT_EQ(master->element(arranger.SAMPLEPOOL_I)->BStatus().value_or(0), ElementState::Invisible);

  // The impressum lies over what is open: the windows below stay, and destroying it brings back
  // exactly the earlier set.
  organizer->SzenenUmschalten("IMPRESSUM");
  EXPECT_EQ(shown(), (std::set<std::string>{"MAIN", "MIXEREFFECTS", "IMPRESSUM"}));
  organizer->DestroyImpressum();
  EXPECT_EQ(shown(), (std::set<std::string>{"MAIN", "MIXEREFFECTS"}));

  // With the index -1 and no name, the last argument shows the dialog box or takes it away. The
  // other windows stay as they were.
  organizer->SceneSwitch(-1, {}, true);
  EXPECT_EQ(shown(), (std::set<std::string>{"MAIN", "MIXEREFFECTS", "DIALOGBOX"}));
  organizer->SceneSwitch(-1, {}, false);
  organizer->SzenenUmschalten("MAIN");
  EXPECT_EQ(shown(), (std::set<std::string>{"MAIN"}));
}

}  // namespace
