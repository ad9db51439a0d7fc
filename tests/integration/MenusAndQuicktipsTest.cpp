// Context menus and quicktips in the running program: a right press on free
// space in the arranger's track window opens its menu, a click on an entry
// reaches the arranger as "Kontextmenu" with the entry's key; a main-scene
// button rested on shows its quicktip, which goes when the pointer moves on.
// Every other scene's work area opens that scene's own menu on a right press,
// and its entries run.
#include <set>

#include "ProgramFixture.h"
#include "platform/audioengine/AudioEngine.h"

using namespace programtest;

namespace {

class MenusAndQuicktips : public ProgramTest {
 protected:
  MCAppMaster2& skin() { return *main->appMaster(); }
  void ready() {
    started();
    ASSERT_TRUE(runFor(300));
  }
  // A point of a main-scene element in screen pixels, `dx`, `dy` in from its
  // bottom-right corner.
  plat::Point nearBottomRight(const std::string& name, int dx, int dy) {
    ElementControl* e = skin().element(skin().GetElementIndex(name));
    SceneWindow* scene = skin().sceneWindow(skin().GetSceneIndex("MAIN"));
    return plat::gui::ws().clientToScreen(static_cast<plat::gui::Hwnd>(scene->hWnd()),
                                          {e->BLeft + e->BWidth - dx, e->BTop + e->BHeight - dy});
  }
  static std::string at(plat::Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
  std::vector<int32_t>& openMenus() { return skin().InterfaceObject.activeContextFormColl; }
  bool logged(const std::string& part) {
    for (const std::string& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(MenusAndQuicktips, ARightPressOnTheTrackWindowOpensItsMenuAndAnEntrySendsItsKey) {
  ready();
  const plat::Point spot = nearBottomRight("MA_TRACKWINDOW", 40, 30);
  script("move " + at(spot) + "\ndown right\nup right\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  ASSERT_EQ(openMenus().size(), 1u);
  const auto menu = static_cast<plat::gui::Hwnd>(openMenus()[0]);
  auto& ws = plat::gui::ws();
  EXPECT_TRUE(ws.isVisible(menu));
  const plat::Rect r = ws.windowRect(menu);
  // Opened at the pointer, or pulled back where it would leave the screen.
  EXPECT_EQ(r.top, spot.y);
  EXPECT_LE(r.left, spot.x);
  EXPECT_EQ(ws.windowFromPoint({r.left + 5, r.top + 5}), ws.children(menu).at(0)) << "the menu lies on top";
  EXPECT_FALSE(logged("|Kontextmenu|")) << "nothing is chosen yet";

  // Seven entries, one row each; the second is "Save mix...".
  const int row = (r.height() - 1) / 7;
  script("click " + at({r.left + 10, r.top + row + row / 2}) + "\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  EXPECT_TRUE(logged("|Kontextmenu|K_SAVE_MIX|MA_ARRANGER_CM|")) << ::testing::PrintToString(entries("TakeCommand"));
  EXPECT_TRUE(openMenus().empty());
  EXPECT_FALSE(ws.isVisible(menu));
}

TEST_F(MenusAndQuicktips, APressBesideTheOpenMenuClosesItWithoutAChoice) {
  ready();
  script("move " + at(nearBottomRight("MA_TRACKWINDOW", 300, 200)) + "\ndown right\nup right\nwait 100\n" +
         "click 5 5\nwait 100\n");
  ASSERT_TRUE(runFor(500));
  EXPECT_TRUE(openMenus().empty());
  EXPECT_TRUE(logged("|Kontextmenu||MA_ARRANGER_CM|"));
}

TEST_F(MenusAndQuicktips, RestingOnAMainSceneButtonShowsItsQuicktipAndMovingOnHidesIt) {
  ready();
  const plat::Point play = nearBottomRight("MA_PLAY", 10, 10);
  script("move " + at(play) + "\nmove " + at({play.x + 1, play.y}) + "\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_FALSE(skin().Quicktip.Visible) << "not before the quicktip delay";
  ASSERT_TRUE(runFor(800));
  EXPECT_TRUE(skin().Quicktip.Visible);
  EXPECT_EQ(skin().Quicktip.Text, "Play");
  SceneWindow* scene = skin().sceneWindow(skin().GetSceneIndex("MAIN"));
  EXPECT_NE(plat::gui::ws().windowFromPoint({play.x + 4, play.y - 14}), static_cast<plat::gui::Hwnd>(scene->hWnd()))
      << "the tip lies above the pointer, over the scene";

  script("move " + at(nearBottomRight("MA_TRACKWINDOW", 300, 200)) + "\n");
  ASSERT_TRUE(runFor(100));
  EXPECT_FALSE(skin().Quicktip.Visible);
}

TEST_F(MenusAndQuicktips, EachScenesWorkAreaOpensItsOwnMenuOnARightPress) {
  ready();
  struct Case {
    const char* scene;
    const char* page;  // a button clicked after the switch (the mixer's shows its page), or none
    const char* background;
    const char* menu;
    int entries;
  };
  for (const Case& c : {Case{"MIXER", "MA_MIXER", "MX_EFF_BACKGROUND", "MA_MIXER_CM", 4},
                        Case{"FXBOX", nullptr, "FX_BACKGROUND", "MA_SAMPLEEDITOR_CM", 2},
                        Case{"RECORDINGSTUDIO", nullptr, "RS_BACKGROUND", "MA_RECORDINGSTUDIO_CM", 3},
                        Case{"ANIMATOR", nullptr, "AN_BACKGROUND", "MA_DREIDSTUDIO_CM", 2},
                        Case{"VOICEGENERATOR", nullptr, "VG_BACKGROUND", "MA_VOICEGENERATOR_CM", 4},
                        Case{"GrooveGenerator", nullptr, "DP_BACKGROUND", "MA_GROOVEGENERATOR_CM", 1},
                        Case{"GrooveGenerator", "DP_GG_MATRIX", "DM_BACKGROUND", "MA_GROOVEGENERATOR_CM", 1},
                        Case{"HYPERGENERATOR", nullptr, "HG_BACKGROUND", "MA_HYPERGENERATOR_CM", 1},
                        Case{"BASSGENERATOR", nullptr, "BG_BACKGROUND", "MA_BASSGENERATOR_CM", 1},
                        Case{"NOISEGENERATOR", nullptr, "NG_BACKGROUND", "MA_NOISEGENERATOR_CM", 2}}) {
    SCOPED_TRACE(c.background);
    showScene(c.scene, c.page);
    log.clear();
    chooseFromMenu(freeSpot(c.background), 0, c.entries);
    EXPECT_TRUE(logged(std::string("|Kontextmenu||") + c.menu + "|"))
        << ::testing::PrintToString(entries("TakeCommand"));
  }
}

TEST_F(MenusAndQuicktips, TheMixersMenuResetsItAndTheNoiseGeneratorsLoadsASet) {
  ready();
  showScene("MIXER", "MA_MIXER");
  script("click " + at(centreOf("MX_ECHO_ON")) + "\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  const int32_t echo = skin().GetElementIndex("MX_ECHO_ON");
  ASSERT_EQ(skin().GetButtonState(echo), "active");
  testsupport::ProgramWorld::forgetEngineCalls();
  chooseFromMenu(freeSpot("MX_EFF_BACKGROUND"), 4, 4);  // "Reset mixer"
  const Log calls = engineCalls({"SendProxyCommand"});
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SendProxyCommand,ResetMixer,0"), calls.end());
  EXPECT_EQ(skin().GetButtonState(echo), "passive") << "the echo is off again";

  showScene("NOISEGENERATOR");
  chooseFromMenu(freeSpot("NG_BACKGROUND"), 1, 2);
  EXPECT_NE(dialog("MA_UNIDLG_LOADSET", "Load noise set"), 0u) << "the set dialog shows";
}

// The engine's own tip for a clip goes when the pointer leaves the track
// window, also onto a button that has a tip of its own.
TEST_F(MenusAndQuicktips, AClipTipGoesWhenThePointerLeavesTheTrackWindow) {
  copyDemoSong();
  ready();
  const plat::Point clip =
      plat::gui::ws().clientToScreen(static_cast<plat::gui::Hwnd>(plat::audioengine::arrangerWindow()), {20, 32});
  script("move " + at(clip) + "\nmove " + at({clip.x + 1, clip.y}) + "\n");
  ASSERT_TRUE(runFor(1000));
  ASSERT_TRUE(skin().FreeQuicktipShown) << "resting on a clip shows its name";
  const plat::Point play = nearBottomRight("MA_PLAY", 10, 10);
  script("move " + at(play) + "\n");
  ASSERT_TRUE(runFor(1000));
  EXPECT_FALSE(skin().FreeQuicktipShown);
  EXPECT_TRUE(skin().Quicktip.Visible) << "the button shows its own tip alone";
}

// A hand that jumps from one button to another and presses there at once
// (the press comes before the move is seen), with the first button's tip
// shown or still waiting: resting there shows the second button's own tip,
// never the first's over it.
TEST_F(MenusAndQuicktips, AfterAQuickPressElsewhereTheTipIsOfWhatThePointerRestsOn) {
  ready();
  MCAppMaster2& m = skin();
  struct Door {
    const char* gesture;  // at the second button, %s its point
    int restedBefore;     // ms on the first button: its tip shows, or still waits
  };
  const Door doors[] = {
      {"click %s\n", 900},
      {"click %s\n", 200},
      {"click %s right\n", 900},
      {"move %s\ndown left\nwait 700\nup left\n", 900},
  };
  for (const Door& door : doors) {
    main->organizer().SzenenUmschalten("MAIN");
    script("move 1 1\nwait 100\n");
    ASSERT_TRUE(runFor(200));
    std::string gesture = door.gesture;
    gesture.replace(gesture.find("%s"), 2, at(centreOf("MA_FXSTUDIO")));
    SCOPED_TRACE(gesture + " after " + std::to_string(door.restedBefore) + " ms on the Mixer button");
    const plat::Point first = centreOf("MA_MIXER");
    script("move " + at({first.x - 1, first.y}) + "\nmove " + at(first) + "\n");
    ASSERT_TRUE(runFor(uint32_t(door.restedBefore)));
    script(gesture + "wait 900\n");
    ASSERT_TRUE(runFor(1700));
    const std::string wanted = m.element(m.GetElementIndex("MA_FXSTUDIO"))->QuickTip;
    EXPECT_TRUE(m.Quicktip.Visible);
    EXPECT_EQ(m.Quicktip.Visible ? m.Quicktip.Text : std::string(), wanted);
  }
}

// In every scene and page, resting on each element that has a quicktip shows
// it whole and on the screen (the program's own check of each step finds a
// tip's text cut).
TEST_F(MenusAndQuicktips, EveryElementsQuicktipShowsWholeOnTheScreen) {
  ready();
  auto& ws = plat::gui::ws();
  MCAppMaster2& m = skin();
  const plat::Size screen = ws.screenSize();
  std::set<std::string> rested, shown;
  struct Page {
    const char* scene;
    const char* button;
  };
  for (const Page& page :
       {Page{"MAIN", nullptr}, Page{"MAIN", "MA_HELP"}, Page{"MIXER", "MA_MIXER"}, Page{"FXBOX", nullptr},
        Page{"RECORDINGSTUDIO", nullptr}, Page{"ANIMATOR", nullptr}, Page{"VOICEGENERATOR", nullptr},
        Page{"GrooveGenerator", nullptr}, Page{"GrooveGenerator", "DP_GG_MATRIX"}, Page{"HYPERGENERATOR", nullptr},
        Page{"BASSGENERATOR", nullptr}, Page{"NOISEGENERATOR", nullptr}}) {
    main->organizer().SzenenUmschalten(page.scene);
    ASSERT_TRUE(runFor(300));
    if (page.button != nullptr) {
      script("click " + at(centreOf(page.button)) + "\nwait 100\n");
      ASSERT_TRUE(runFor(300));
    }
    for (std::size_t i = 1; i < m.ElementRecords.size(); ++i) {
      ElementControl* e = m.element(int32_t(i));
      if (e == nullptr || !m.ElementRecords[i] || e->QuickTip.empty() || rested.count(e->BName)) continue;
      SceneWindow* scene = m.sceneWindow(m.GetSceneIndex(m.ElementRecords[i]->scene));
      const auto window = scene != nullptr ? static_cast<plat::gui::Hwnd>(scene->hWnd()) : 0;
      if (window == 0 || !ws.isShown(window) || e->BStatus() == ElementState::Invisible) continue;
      const plat::Point p = centreOf(e->BName);
      if (ws.windowFromPoint(p) != window) continue;  // under another element's window or scene
      rested.insert(e->BName);
      SCOPED_TRACE(e->BName + ": " + e->QuickTip);
      script("move " + at({p.x - 1, p.y}) + "\nmove " + at(p) + "\nwait 700\n");
      ASSERT_TRUE(runFor(800));
      if (!m.Quicktip.Visible) continue;  // a tip held back over a list or a field
      shown.insert(e->BName);
      for (const plat::gui::Hwnd h : ws.children(0))
        for (const plat::gui::Hwnd tip : ws.children(h))
          if (ws.isShown(tip) && ws.caption(tip) == m.Quicktip.Text) {
            const plat::Rect r = ws.windowRect(tip);
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= screen.width && r.bottom <= screen.height)
                << r.left << "," << r.top << " to " << r.right << "," << r.bottom;
          }
    }
    script("move 1 1\nwait 100\n");
    ASSERT_TRUE(runFor(200));
  }
  EXPECT_GT(shown.size(), rested.size() / 2) << "few of the " << rested.size() << " elements rested on showed a tip";
}

// Recent mixes with names longer than the screen is wide: the File menu
// stays on the screen, each such name ending in an ellipsis.
TEST_F(MenusAndQuicktips, TheFileMenuStaysOnTheScreenWithLongRecentMixes) {
  ready();
  std::string latin, arabic;
  while (latin.size() < 400) latin += "the second night of the long weekend ";
  while (arabic.size() < 600)
    arabic += "\u0627\u0644\u0644\u064A\u0644\u0629 \u0627\u0644\u062B\u0627\u0646\u064A\u0629 ";
  main->state().RecentMixes = {"C:\\Quelbo\\Mix\\" + latin + ".mix", "C:\\Quelbo\\Mix\\" + arabic + ".mix"};
  auto& ws = plat::gui::ws();
  // The screen is read from a timer while the menu waits for a choice.
  std::vector<plat::Rect> menus;
  ws.setTimer(0, 78, 50, [&](uint32_t) {
    constexpr uint32_t popup = plat::gui::exstyle::Topmost | plat::gui::exstyle::ToolWindow;
    for (const plat::gui::Hwnd h : ws.children(0))
      if (ws.isShown(h) && (ws.exStyleOf(h) & popup) == popup && menus.empty()) menus.push_back(ws.windowRect(h));
  });
  script("click " + at(centreOf("MA_CONTEXT")) + "\nwait 300\nkey down ESCAPE\nkey up ESCAPE\nwait 100\n");
  ASSERT_TRUE(runFor(600));
  ws.killTimer(0, 78);
  ASSERT_EQ(menus.size(), 1u) << "the menu did not open";
  const plat::Size screen = ws.screenSize();
  EXPECT_TRUE(menus[0].left >= 0 && menus[0].right <= screen.width)
      << "the menu reaches " << menus[0].left << " to " << menus[0].right << " on a screen " << screen.width << " wide";
}

// A one-line label shortened to its place (a long mix name, the name of the
// background picture) shows its whole text on resting on it; whole, it
// shows none, having no tip of its own.
TEST_F(MenusAndQuicktips, ALabelShortenedToItsPlaceShowsItsWholeTextOnResting) {
  ready();
  struct Case {
    const char* page;  // the button that shows it, or none
    const char* element;
    const char* close;
  };
  const std::string longName =
      "\u0623\u063A\u0646\u064A\u0629 the second night of the long weekend, live at the club \U0001F3A4 & "
      "friends.mix";
  for (const Case& c : {Case{nullptr, "MA_DISPLAY_NAME", nullptr}, Case{"MA_HELP", "OB_LABEL_PATH", "OB_CLOSE"}}) {
    SCOPED_TRACE(c.element);
    if (c.page != nullptr) {
      script("click " + at(centreOf(c.page)) + "\nwait 100\n");
      ASSERT_TRUE(runFor(300));
    }
    const int32_t label = skin().GetElementIndex(c.element);
    for (const std::string& text : {std::string("short.mix"), longName}) {
      skin().SetText(label, text, "", "");
      skin().RefreshElement(label);
      const plat::Point p = centreOf(c.element);
      script("move " + at({p.x - 2, p.y}) + "\nwait 100\nmove " + at(p) + "\nwait 900\n");
      ASSERT_TRUE(runFor(1100));
      EXPECT_EQ(skin().Quicktip.Visible ? skin().Quicktip.Text : std::string(), text == longName ? text : "") << text;
      script("move 5 5\nwait 100\n");
      ASSERT_TRUE(runFor(200));
    }
    if (c.close != nullptr) {
      script("click " + at(centreOf(c.close)) + "\nwait 100\n");
      ASSERT_TRUE(runFor(300));
    }
  }
}

}  // namespace
