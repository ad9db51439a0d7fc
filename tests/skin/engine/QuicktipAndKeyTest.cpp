/*
 * Checks when quicktips appear and disappear, and where a key press ends up. The quicktip tests
 * move the clock by hand and run MainLoop to let the rest time take effect. The keyboard tests
 * swap in scene windows with fixed answers to the shortcut check; a key that no scene takes goes
 * to the communication object, or into the key ring once UseKeyStack is set.
 */
#include "EngineFixture.h"

using namespace enginetest;

namespace {

class QuicktipTest : public EngineTest {
 protected:
  // Shows MAIN and rests the cursor over the element "B" at (20, 20).
  void restOverElement() {
    showMain();
    const plat::Point origin = plat::gui::ws().clientToScreen(master->sceneWindow(1)->hWnd(), {0, 0});
    // The cursor is set in screen coordinates, hence the added window origin. The point (20, 20)
    // lies inside the rectangle from (10, 10) to (50, 30) that the tests give their element.
    plat::gui::ws().setCursorPos({origin.x + 20, origin.y + 20});
    master->MainLoop();  // the move prepares the quicktip
    // Read after the pass that notices the move, as the 500 ms are measured from here.
    restStart = plat::clock::now();
  }
  // QTVisible may hold no value, which counts as not shown.
  bool backgroundTipShown() { return master->Hintergrund->QTVisible().value_or(false); }
  uint32_t restStart = 0;
};

TEST_F(QuicktipTest, ShownAfter500MsOfRestOverItsElement) {
  addElement(skin, ElementDef("B", "button").at(plat::Rect{10, 10, 50, 30}).tip("Play"));
  start();
  restOverElement();
  EXPECT_EQ(master->Quicktip.Text, "Play");
  EXPECT_EQ(master->Quicktip.Scene, 1);
  // Steps to exactly 499 ms after the rest began, whatever time has already passed. The clock must
  // not be beyond that moment, as the difference is unsigned and would wrap to a huge step.
  advance(restStart + 499 - plat::clock::now());
  master->MainLoop();
  EXPECT_FALSE(backgroundTipShown());
  advance(restStart + 500 - plat::clock::now());
  master->MainLoop();
  EXPECT_TRUE(backgroundTipShown());
  EXPECT_TRUE(master->Quicktip.Visible);
}

TEST_F(QuicktipTest, AKeyHidesItAndItComesBack500MsAfterTheRelease) {
  addElement(skin, ElementDef("B", "button").at(plat::Rect{10, 10, 50, 30}).tip("Play"));
  start();
  restOverElement();
  advance(600);
  master->MainLoop();
  ASSERT_TRUE(backgroundTipShown());
  master->KeyDown(65, 0);
  // The key hides the tip at once, without a MainLoop pass.
  EXPECT_FALSE(backgroundTipShown());
  advance(1000);
  master->MainLoop();
  EXPECT_FALSE(backgroundTipShown());  // blocked while the key is down
  master->KeyUp(65, 0);
  // The cursor has not moved, so the release alone starts a new wait: still hidden after 499 ms,
  // shown 1 ms later.
  const uint32_t up = plat::clock::now();
  advance(up + 499 - plat::clock::now());
  master->MainLoop();
  EXPECT_FALSE(backgroundTipShown());
  advance(1);
  master->MainLoop();
  EXPECT_TRUE(backgroundTipShown());
}

TEST_F(QuicktipTest, FreeSceneShowsItInItsOwnWindow) {
  // Replaces the record of MAIN. With PARENT set to FALSE the scene's own window shows the tip and
  // the background shows none.
  skin.scenes[0] = sceneRecord("MAIN", plat::Rect::fromSize(100, 100, 300, 200), {{"PARENT", "FALSE"}});
  addElement(skin, ElementDef("B", "button").at(plat::Rect{10, 10, 50, 30}).tip("Play"));
  start();
  restOverElement();
  advance(500);
  master->MainLoop();
  EXPECT_TRUE(master->sceneWindow(1)->QTVisible().value_or(false));
  EXPECT_FALSE(backgroundTipShown());
}

TEST_F(QuicktipTest, SpyModeShowsElementNamesAndQuicktipsOffHidesWithoutDroppingIt) {
  // No tip text is given, so the text expected below can only be the element name from spy mode.
  addElement(skin, ElementDef("MA_NoTip", "button").at(plat::Rect{10, 10, 50, 30}));
  start();
  master->Debug_SetSpyMode(true);
  restOverElement();
  EXPECT_EQ(master->Quicktip.Text, "MA_NoTip");
  advance(500);
  master->MainLoop();
  ASSERT_TRUE(backgroundTipShown());
  // The clock stands still from here on. Switching off hides the tip but keeps its text, so
  // switching on brings it back in the next pass without another 500 ms.
  master->UniversalBefehl("UB_QuicktipsOff", {});
  master->MainLoop();
  EXPECT_FALSE(backgroundTipShown());
  EXPECT_EQ(master->Quicktip.Text, "MA_NoTip");
  master->UniversalBefehl("UB_QuicktipsOn", {});
  master->MainLoop();
  EXPECT_TRUE(backgroundTipShown());
}

// A free quicktip window that records what happens to it.
struct RecordedTip {
  std::string text;
  bool visible = false;
  bool unloaded = false;
};
// Writes into a record that the test owns, so the test can follow a window that it has handed over
// to the master.
class RecordingTipWindow : public QuicktipWindow {
 public:
  explicit RecordingTipWindow(RecordedTip& r) : r_(r) {}
  void SetAppMaster(MCAppMaster2*) override {}
  void SetInterfaceobject(MCInterface*) override {}
  void LoadFreeQuickColors(const std::string&, int32_t, const std::string&, const std::string&) override {}
  void ShowFreeQuicktip(const std::string& text, int32_t, int32_t) override {
    r_.text = text;
    // Showing an empty text counts as hidden.
    r_.visible = !text.empty();
  }
  bool Visible() override { return r_.visible; }
  void Visible(bool v) override { r_.visible = v; }
  void UnloadAll() override {
    r_.visible = false;
    r_.unloaded = true;
  }

 private:
  RecordedTip& r_;
};

TEST_F(QuicktipTest, ASecondFreeQuicktipHidesTheFirst) {
  // The windows keep references to these records. Held by pointer, each record stays at its
  // address when the vector grows; plain records could be moved by the second push_back.
  std::vector<std::unique_ptr<RecordedTip>> tips;
  classes.quicktipWindow = [&] {
    tips.push_back(std::make_unique<RecordedTip>());
    return std::make_unique<RecordingTipWindow>(*tips.back());
  };
  start();
  master->FreeQuicktip_Show("first", 100, 100);
  // Showing again creates a new window through the factory, so the first one has to be hidden
  // separately.
  master->FreeQuicktip_Show("second", 200, 100);
  ASSERT_EQ(tips.size(), 2u);
  EXPECT_FALSE(tips[0]->visible);
  EXPECT_TRUE(tips[1]->visible);
  master->FreeQuicktip_Hide();
  EXPECT_FALSE(tips[1]->visible);
  EXPECT_FALSE(master->FreeQuicktipShown);
  master->FreeQuicktip_Hide();  // nothing shown: only the switch is cleared
  EXPECT_FALSE(master->FreeQuicktipShown);
}

// ---- keys

// A scene window that answers the shortcut check as told.
class ShortcutWindow : public SceneWindow {
 public:
  ShortcutWindow(std::optional<int32_t> answer, std::vector<int>& asked, int id)
      : answer_(answer), asked_(asked), id_(id), hwnd_(plat::gui::ws().createWindow(0, {})) {}
  ~ShortcutWindow() override {
    // A window object that outlives the running gui leaves its handle alone.
    if (plat::gui::running()) plat::gui::ws().destroyWindow(hwnd_);
  }
  int32_t hWnd() const override { return static_cast<int32_t>(hwnd_); }
  plat::Surface* hDC() override { return nullptr; }
  void invalidate(const plat::Rect&) override {}
  std::optional<int32_t> CheckShortcuts(int32_t, int32_t, float, float) override {
    // Noted before the answer is given, so asked also lists scenes that decline, in the order they
    // were asked.
    asked_.push_back(id_);
    return answer_;
  }

 private:
  // No value means that the scene cannot be asked, 0 that it leaves the key, and 1 that it takes
  // it.
  std::optional<int32_t> answer_;
  std::vector<int>& asked_;
  int id_;
  plat::gui::Hwnd hwnd_;
};

class KeyboardTest : public EngineTest {
 protected:
  // Scenes 1..n answer as given; all of them shown.
  void startWith(std::vector<std::optional<int32_t>> answers) {
    // Starts at 1 because the fixture already holds the MAIN scene, to which answers[0] belongs.
    for (std::size_t i = 1; i < answers.size(); ++i)
      skin.scenes.push_back(sceneRecord("S" + std::to_string(i), plat::Rect::fromSize(0, 0, 10, 10)));
    std::size_t made = 0;
    // Holds its own copies of answers and made, so it does not depend on the locals of startWith.
    // The first window made gets answers[0] and id 1, the next answers[1] and id 2; there must be
    // an answer for each window, as the index is not checked.
    classes.sceneWindow = [this, answers, made]() mutable {
      ++made;
      return std::make_unique<ShortcutWindow>(answers[made - 1], asked, static_cast<int>(made));
    };
    start();
    for (auto& link : master->SceneLinks) link.shown = true;
  }
  std::vector<int> asked;
};

TEST_F(KeyboardTest, LowestSceneTakesTheKeyAndTheReleaseStillGoesOut) {
  startWith({0, 1, 1});
  master->KeyDown(65, 2);
  // Scene 1 answers 0 and the search goes on; scene 2 answers 1 and ends it, so scene 3 is not
  // asked although it would take the key too.
  EXPECT_EQ(asked, (std::vector<int>{1, 2}));
  EXPECT_TRUE(com.calls.empty());
  master->KeyUp(65, 2);
  EXPECT_EQ(com.calls, (std::vector<ComCall>{{"KeyUpEvent", {"65", "2"}}}));
}

TEST_F(KeyboardTest, AKeyNoSceneTakesGoesToTheCommunicationObject) {
  startWith({0, 0});
  master->KeyDown(13, 0);
  EXPECT_EQ(com.calls, (std::vector<ComCall>{{"KeyDownEvent", {"13", "0"}}}));
  EXPECT_TRUE(master->QuicktipBlock);
}

TEST_F(KeyboardTest, ASceneThatCannotBeAskedDoesNotSwallowTheKey) {
  startWith({std::nullopt, 0});
  master->KeyDown(13, 0);
  // The missing answer of scene 1 works like a 0: scene 2 is still asked, and as it declines, the
  // key is sent on.
  EXPECT_EQ(asked, (std::vector<int>{1, 2}));
  EXPECT_EQ(com.calls, (std::vector<ComCall>{{"KeyDownEvent", {"13", "0"}}}));
}

TEST_F(KeyboardTest, KeyRingTakesKeysInsteadOfTheCommunicationObject) {
  startWith({0});
  master->SetFlags("UseKeyStack");
  master->KeyDown(65, 1);
  master->KeyUp(65, 1);
  EXPECT_TRUE(com.calls.empty());
  // One key stroke makes two entries that differ in the last value, -1 for the press and 1 for the
  // release. The 1 in the middle is the second argument of KeyDown and KeyUp.
  EXPECT_EQ(master->keyStack.at(1), (skin::engine::KeyStackEntry{65, 1, -1}));
  EXPECT_EQ(master->keyStack.at(2), (skin::engine::KeyStackEntry{65, 1, 1}));
}

// Runs without the fixed answers of ShortcutWindow, so the key has to match what SetShortcut
// stored for scene 1. The element gets the shortcut, and the key is not sent on.
TEST_F(EngineTest, ShortcutOfAShownSceneReachesItsElement) {
  addElement(skin, ElementDef("MA_Play", "button"));
  start();
  master->SetShortcut(1, idx("MA_Play"), "PUSH", 32, 0);
  master->SceneLinks[1].shown = true;
  master->KeyDown(32, 0);
  EXPECT_TRUE(logged("shortcut MA_Play PUSH"));
  EXPECT_TRUE(com.calls.empty());
}

}  // namespace
