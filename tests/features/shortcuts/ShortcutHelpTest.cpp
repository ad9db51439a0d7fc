// The shortcut help pages through its texts with wrap-around and opens on
// page 1; the about page's elements are its own and do nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "support/kit/RecordingMain.h"
#include "support/kit/RecordingSkin.h"
#include "features/about/qb_Impressum.h"
#include "features/shortcuts/qb_ShortCuts.h"

namespace {

// The elements of both scenes share one list, so a test can hand either controller an element of
// the other and expect 0 back for it.
const std::vector<std::string> kElements = {
    "SC_CLOSE",      "SC_BUTTON1",   "SC_BUTTON2",         "SC_BACKGROUND",       "SC_LABEL1", "SC_LABEL2",
    "SC_TITLEMOVER", "IM_TEXT_OBEN", "IM_BACKGROUND_OBEN", "IM_BACKGROUND_UNTEN", "IM_VERSION"};

class ShortcutHelp : public ::testing::Test {
 protected:
  // The names, the skin and the organizer are in place before FirstInit runs. SecondInit is left
  // to each test, which can then set the texts and currentPage first.
  void SetUp() override {
    skin.names = kElements;
    names.skin = &skin;
    app.setSkinEngine(&skin);
    app.setMain(&names);
    app.setOrganizer(&organizer);
    help.FirstInit();
  }
  int32_t index(const std::string& name) { return names.GetNameIndex(name); }
  int32_t click(const std::string& name) { return help.TakeCommand("CMD", "", name, index(name), ""); }
  // LABEL2 comes first because it shows the page's heading, the text stored under the key ending
  // in "_T"; LABEL1 shows the body. Page 1 can thus read "Transport | Space: play".
  std::string page() { return skin.labels[help.LABEL2_I].text + " | " + skin.labels[help.LABEL1_I].text; }
  // How often the help was shown or hidden.
  std::ptrdiff_t toggles() { return std::count(organizer.log.begin(), organizer.log.end(), "ShowShorts"); }

  kit::RecordingSkin skin;
  kit::RecordingMain names;
  kit::RecordingOrganizer organizer;
  AppContext app;
  // Built from app, so it has to be declared after it: members are initialised in this order and
  // destroyed in reverse.
  qb_ShortCuts help{app};
};

TEST_F(ShortcutHelp, PagesWrapAroundTheirCount) {
  struct Case {
    const char* count;  // nullptr: no "T_SHORT" text
    const char* button;
    int32_t pageAfter;
  };
  // One step back from page 1 lands on the last page and so reveals the count in use. Without a
  // text, or with one that is not a number, that is 11; with "3" it is 3.
  const Case cases[] = {
      {nullptr, "SC_BUTTON1", 11}, {nullptr, "SC_BUTTON2", 2}, {"3", "SC_BUTTON1", 3},
      {"3", "SC_BUTTON2", 2},      {"many", "SC_BUTTON1", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.count ? c.count : "none") + " " + c.button);
    skin.konstanten.clear();
    if (c.count) skin.konstanten["T_SHORT"] = c.count;
    // SecondInit opens page 1 only from 0. Any other value is kept as the page last seen, so the
    // case before would leak into this one.
    help.currentPage = 0;
    help.SecondInit();
    EXPECT_EQ(help.currentPage, 1);
    EXPECT_EQ(click(c.button), 1);
    EXPECT_EQ(help.currentPage, c.pageAfter);
  }
  // Forward from the last page is page 1 again.
  skin.konstanten = {{"T_SHORT", "3"}, {"T_SHORT_01", "Space: play"}, {"T_SHORT_01_T", "Transport"}};
  help.currentPage = 0;
  help.SecondInit();
  // With three pages, two steps forward from page 1 reach page 3, for which no texts are stored;
  // the third step wraps to page 1, which has both.
  click("SC_BUTTON2");
  click("SC_BUTTON2");
  EXPECT_EQ(page(), "T_SHORT_03_T | T_SHORT_03") << "a missing text shows its key";
  click("SC_BUTTON2");
  EXPECT_EQ(page(), "Transport | Space: play");
}

TEST_F(ShortcutHelp, OpensOnPageOneAfterBothInitialisations) {
  // At start, then again when its scene is first loaded.
  help.SecondInit();
  // The second call finds currentPage at 1 already and must neither advance it nor blank the
  // labels.
  help.SecondInit();
  EXPECT_EQ(help.currentPage, 1);
  EXPECT_EQ(page(), "T_SHORT_01_T | T_SHORT_01");
  // Closed and opened again it shows the page last seen.
  click("SC_BUTTON2");
  help.SecondInit();
  EXPECT_EQ(help.currentPage, 2);
}

TEST_F(ShortcutHelp, CloseTogglesTheHelpAndOtherElementsDoNothing) {
  help.SecondInit();
  EXPECT_EQ(click("SC_CLOSE"), 1);
  EXPECT_EQ(toggles(), 1);
  // A result of 1 only says that the element belongs to the help. The checks on the page and on
  // the toggles at the end show that these clicks changed nothing.
  for (const char* name : {"SC_BACKGROUND", "SC_LABEL1", "SC_LABEL2", "SC_TITLEMOVER"}) EXPECT_EQ(click(name), 1);
  EXPECT_EQ(click("IM_VERSION"), 0);
  EXPECT_EQ(help.currentPage, 1);
  EXPECT_EQ(toggles(), 1);
}

TEST(AboutPage, KnowsItsFourElements) {
  kit::RecordingSkin skin;
  skin.names = kElements;
  kit::RecordingMain names;
  names.skin = &skin;
  AppContext app;
  app.setMain(&names);
  qb_Impressum about(app);
  about.FirstInit();
  for (const char* name : {"IM_TEXT_OBEN", "IM_BACKGROUND_OBEN", "IM_BACKGROUND_UNTEN", "IM_VERSION"})
    EXPECT_EQ(about.TakeCommand("CMD", "", name, names.GetNameIndex(name), ""), 1) << name;
  EXPECT_EQ(about.TakeCommand("CMD", "", "SC_CLOSE", names.GetNameIndex("SC_CLOSE"), ""), 0);
  // An empty name with index -1, as for an element that is not found, is not taken either.
  EXPECT_EQ(about.TakeCommand("CMD", "", "", -1, ""), 0);
}

}  // namespace
