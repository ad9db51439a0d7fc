// The shortcut help pages through its texts with wrap-around and opens on
// page 1; the about page's elements are its own and do nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "skin/engine/SkinEngineFacade.h"
#include "ui/qb_Impressum.h"
#include "ui/qb_ShortCuts.h"

namespace {

// Checks the paging of qb_ShortCuts and the elements qb_Impressum accepts, both through
// TakeCommand. The fake skin engine supplies texts by key and keeps the last text set for each
// element, so a page turn is read back from what was shown. Tests that need their own texts put
// them in place before SecondInit. Indexes are positions in the list below plus one.
const std::vector<std::string> kElements = {"SC_CLOSE",  "SC_BUTTON1", "SC_BUTTON2",    "SC_BACKGROUND",
                                            "SC_LABEL1", "SC_LABEL2",  "SC_TITLEMOVER", "IM_TEXT_OBEN",
                                            "IM_BACKGROUND_OBEN", "IM_BACKGROUND_UNTEN", "IM_VERSION"};

class Skin : public SkinEngineFacade {
 public:
  std::map<std::string, std::string> texts;
  std::map<int32_t, std::string> shown;
  int32_t refreshes = 0;
  std::string GetKonstante(const std::string& key) override {
    const auto it = texts.find(key);
    // A key without a text comes back as itself, so with no "T_SHORT" text the help gets the word
    // "T_SHORT" where a page count is expected.
    return it != texts.end() ? it->second : key;
  }
  std::string SetText(int32_t index, const std::string& text, const std::string&, const std::string&) override {
    shown[index] = text;
    return {};
  }
  void RefreshElement(int32_t) override { ++refreshes; }
};

class Names : public MainModuleCalls {
 public:
  int32_t GetNameIndex(std::string_view name) override {
    for (std::size_t i = 0; i < kElements.size(); ++i)
      if (kElements[i] == name) return static_cast<int32_t>(i + 1);
    return -1;
  }
};

class Organizer : public SceneOrganizerCalls {
 public:
  int32_t toggles = 0;
  void ShowShorts() override { ++toggles; }
};

class ShortcutHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    app.setSkinEngine(&skin);
    app.setMain(&names);
    app.setOrganizer(&organizer);
    help.FirstInit();
  }
  int32_t index(const std::string& name) { return names.GetNameIndex(name); }
  int32_t click(const std::string& name) { return help.TakeCommand("CMD", "", name, index(name), ""); }
  // LABEL2 shows the text of "T_SHORT_01_T" and LABEL1 that of "T_SHORT_01". An element that was
  // never given a text reads as empty, because operator[] adds the entry.
  std::string page() { return skin.shown[help.LABEL2_I] + " | " + skin.shown[help.LABEL1_I]; }

  Skin skin;
  Names names;
  Organizer organizer;
  AppContext app;
  qb_ShortCuts help{app};
};

TEST_F(ShortcutHelp, PagesWrapAroundTheirCount) {
  struct Case {
    const char* count;  // nullptr: no "T_SHORT" text
    const char* button;
    int32_t pageAfter;
  };
  // Without a usable number the help counts 11 pages, so one step back from page 1 lands on 11;
  // with "3" it lands on 3.
  const Case cases[] = {
      {nullptr, "SC_BUTTON1", 11}, {nullptr, "SC_BUTTON2", 2}, {"3", "SC_BUTTON1", 3},
      {"3", "SC_BUTTON2", 2},      {"many", "SC_BUTTON1", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.count ? c.count : "none") + " " + c.button);
    skin.texts.clear();
    if (c.count) skin.texts["T_SHORT"] = c.count;
    // Page 0 makes SecondInit open on page 1; without the reset, the page reached by the case
    // before would stay.
    help.currentPage = 0;
    help.SecondInit();
    EXPECT_EQ(help.currentPage, 1);
    EXPECT_EQ(click(c.button), 1);
    EXPECT_EQ(help.currentPage, c.pageAfter);
  }
  // Forward from the last page is page 1 again.
  skin.texts = {{"T_SHORT", "3"}, {"T_SHORT_01", "Space: play"}, {"T_SHORT_01_T", "Transport"}};
  help.currentPage = 0;
  help.SecondInit();
  click("SC_BUTTON2");
  click("SC_BUTTON2");
  EXPECT_EQ(page(), "T_SHORT_03_T | T_SHORT_03") << "a missing text shows its key";
  click("SC_BUTTON2");
  EXPECT_EQ(page(), "Transport | Space: play");
}

TEST_F(ShortcutHelp, OpensOnPageOneAfterBothInitialisations) {
  // At start, then again when its scene is first loaded.
  help.SecondInit();
  // The page is already 1 here, and a repeated call must not move it on.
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
  EXPECT_EQ(organizer.toggles, 1);
  for (const char* name : {"SC_BACKGROUND", "SC_LABEL1", "SC_LABEL2", "SC_TITLEMOVER"}) EXPECT_EQ(click(name), 1);
  // The help answers 1 for its own elements, even the idle ones, and 0 for one of the about
  // page's.
  EXPECT_EQ(click("IM_VERSION"), 0);
  EXPECT_EQ(help.currentPage, 1);
  EXPECT_EQ(organizer.toggles, 1);
}

// The app is given names but no skin engine or organizer, which is enough for these commands.
TEST(AboutPage, KnowsItsFourElements) {
  Names names;
  AppContext app;
  app.setMain(&names);
  qb_Impressum about(app);
  about.FirstInit();
  for (const char* name : {"IM_TEXT_OBEN", "IM_BACKGROUND_OBEN", "IM_BACKGROUND_UNTEN", "IM_VERSION"})
    EXPECT_EQ(about.TakeCommand("CMD", "", name, names.GetNameIndex(name), ""), 1) << name;
  EXPECT_EQ(about.TakeCommand("CMD", "", "SC_CLOSE", names.GetNameIndex("SC_CLOSE"), ""), 0);
  // -1 is also the index Names gives an unknown name, and it must not match an element.
  EXPECT_EQ(about.TakeCommand("CMD", "", "", -1, ""), 0);
}

}  // namespace
