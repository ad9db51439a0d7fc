// The application master on the demo installation's skin, headless: start-up
// builds every scene window and one control per element record, and a click
// on a main-scene element reaches the communication object.
#include <filesystem>

#include "EngineFixture.h"

using namespace enginetest;

namespace {

constexpr const char* kProgramFolder = "C:\\Quelbo\\Morvel4\\Program\\";

// Starts the master once per test and keeps the return value of init in result, so that each test
// asserts on it before touching a scene or element.
class DemoSkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves master null. GoogleTest then passes over the test body but still runs
    // TearDown, which is why TearDown checks the pointer.
    if (!world.demoInstalled()) GTEST_SKIP() << "demo installation not assembled";
    master = std::make_unique<MCAppMaster2>(foundation);
    for (const char* flag :
         {"UseContextList", "GrafikBlockBearbeitung", "NoLoadBreakEvents", "NoSleep", "riseThreadPriority", "NOINTRO"})
      master->SetFlags(flag);
    result = master->init("Quelbo_AM.ini", "Quelbo", kProgramFolder, "icon.ico", true, "", false, 0);
  }
  void TearDown() override {
    if (master) master->UnloadAll();
    // The master has to go before the members are destroyed: com is declared after it and would
    // otherwise die first, while the master was given its address by SetComObject.
    master.reset();
  }
  // Shows the main scene with its pictures, talking to the recording object.
  int32_t showMain() {
    master->SetComObject(&com);
    const int32_t main = master->GetSceneIndex("MAIN");
    master->ShowScene(main);
    master->LoadSources(main);
    master->PaintScene(main);
    return main;
  }
  ElementControl* named(const std::string& name) { return master->element(master->GetElementIndex(name)); }

  testsupport::HeadlessWorld world{100000, testsupport::HeadlessWorld::Root::Demo};
  FoundationContext foundation;
  std::unique_ptr<MCAppMaster2> master;
  int32_t result = 0;
  RecordingCom com;
};

TEST_F(DemoSkinTest, StartsWithEverySceneWindowAndOneControlPerRecord) {
  ASSERT_NE(result, -1);
  ASSERT_GT(master->GetSceneNumber(), 0);
  // Scenes count from 1 up to and including GetSceneNumber. Looking a scene up by its own name
  // must lead back to the same index, so two scenes sharing a name would fail here.
  for (int32_t s = 1; s <= master->GetSceneNumber(); ++s) {
    ASSERT_NE(master->sceneWindow(s), nullptr) << s;
    EXPECT_EQ(master->GetSceneIndex(master->SceneRecords[s]->name), s);
  }
  ASSERT_GT(master->GetElementNumber(), 0);
  for (int32_t i = 1; i <= master->GetElementNumber(); ++i) EXPECT_NE(master->element(i), nullptr) << i;
  EXPECT_GT(master->GetSceneIndex("MAIN"), 0);
  EXPECT_GT(master->HitTestLists[master->GetSceneIndex("MAIN")].count(), 0);
}

TEST_F(DemoSkinTest, AClickOnAMainSceneButtonReachesTheCommunicationObject) {
  ASSERT_NE(result, -1);
  const int32_t main = showMain();
  ElementControl* play = named("MA_PLAY");
  ASSERT_NE(play, nullptr);
  const int32_t index = master->GetElementIndex("MA_PLAY");
  // Aims at the middle of the control, so the click still hits if the skin moves or resizes the
  // button.
  const int32_t x = play->BLeft + play->BWidth / 2;
  const int32_t y = play->BTop + play->BHeight / 2;
  master->mausDown(1, 0, x, y, "MAIN", main);
  master->MausUp(1, 0, x, y, "MAIN", main);
  ASSERT_FALSE(com.commands().empty());
  // The arguments are the command, its value, the element's name and its index as text. Only the
  // first command is compared, since other elements may report after it.
  EXPECT_EQ(com.commands().front(),
            (ComCall{"MCBefehl", {"PLAY", play->BFunctionValue, "MA_PLAY", std::to_string(index)}}));

  // A command list on the element goes out pair by pair.
  com.calls.clear();
  // The control is changed after start-up, so this also shows that the texts are read at the time
  // of the click and not copied beforehand.
  play->BFunctionName = "PLAY%&%STOP";
  play->BFunctionValue = "1%&%2";
  master->mausDown(1, 0, x, y, "MAIN", main);
  master->MausUp(1, 0, x, y, "MAIN", main);
  // Play belongs to the transport group, whose stop member may report too.
  std::vector<ComCall> fromPlay;
  // Keeps only calls sent by the button itself; the size check guards the access to the third
  // argument.
  for (const ComCall& c : com.commands())
    if (c.args.size() > 2 && c.args[2] == "MA_PLAY") fromPlay.push_back(c);
  EXPECT_EQ(fromPlay, (std::vector<ComCall>{{"MCBefehl", {"PLAY", "1", "MA_PLAY", std::to_string(index)}},
                                            {"MCBefehl", {"STOP", "2", "MA_PLAY", std::to_string(index)}}}));
}

TEST_F(DemoSkinTest, AnInjectedClickTravelsThroughTheSceneWindow) {
  ASSERT_NE(result, -1);
  const int32_t main = showMain();
  ElementControl* play = named("MA_PLAY");
  ASSERT_NE(play, nullptr);
  auto& ws = plat::gui::ws();
  // The control's position is relative to the scene window, while the cursor is set in screen
  // coordinates, so the point is converted first.
  const plat::Point at = ws.clientToScreen(static_cast<plat::gui::Hwnd>(master->sceneWindow(main)->hWnd()),
                                           {play->BLeft + play->BWidth / 2, play->BTop + play->BHeight / 2});
  ws.setCursorPos(at);
  // Press and release are each delivered to the window and followed by a MainLoop pass, so the
  // master handles the press before the release exists.
  ws.injectMouseButton(plat::gui::button::Left, true);
  ws.processPendingMessagesOnce();
  master->MainLoop();
  ws.injectMouseButton(plat::gui::button::Left, false);
  ws.processPendingMessagesOnce();
  master->MainLoop();
  ASSERT_FALSE(com.commands().empty());
  EXPECT_EQ(com.commands().front().args.at(2), "MA_PLAY");
}

}  // namespace
