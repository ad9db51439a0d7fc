/*
 * Checks MCInterface by wiring it to a recording FakeAppMaster and comparing what a facade call
 * returns or leaves in the master's lists. Two function members, installedFonts and calcSize, take
 * the place of the system's font list and text measurement, so the font answers rest on fixed
 * numbers. The fixture sets both before it calls FillFontCollection, which takes its names from
 * installedFonts.
 */
#include "skin/elements/MCInterface.h"

#include <gtest/gtest.h>

#include "support/kit/elements/FakeAppMaster.h"

namespace {

class FacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    facade.SetAppMaster(&master);
    facade.installedFonts = [] {
      return std::vector<std::string>{"Arial", "Arial Black", "Wide Font", "Tall Font", ""};
    };
    // Wide Font fails by width alone (101 x 13) and Tall Font by height alone (40 x 51), while
    // other names measure 40 x 13 and pass. The counter shows later whether an answer came from a
    // measurement or from the cache.
    facade.calcSize = [this](const std::string&, int32_t& b, int32_t& h, const std::string& font, float, bool, bool) {
      ++measured[font];
      b = font == "Wide Font" ? 101 : 40;
      h = font == "Tall Font" ? 51 : 13;
    };
    facade.FillFontCollection();
  }
  FakeAppMaster master;
  MCInterface facade;
  std::map<std::string, int> measured;
};

}  // namespace

TEST_F(FacadeTest, BefehlDownFillsInAMissingElementIndex) {
  master.elementIndexes["MA_PLAY"] = 12;
  struct Case {
    const char* name;
    int32_t index;
    int32_t sent;
  };
  // Index 0 and index -1 both count as missing and become the 12 the master knows. An unknown name
  // leaves 0, and a given 5 is sent unchanged although the master holds 12.
  for (const Case c :
       {Case{"MA_PLAY", 0, 12}, Case{"MA_PLAY", -1, 12}, Case{"MA_NOWHERE", 0, 0}, Case{"MA_PLAY", 5, 5}}) {
    master.commands.clear();
    facade.BefehlDown("Play", "1", c.name, c.index, "500");
    ASSERT_EQ(master.commands.size(), 1u) << c.name;
    EXPECT_EQ(master.commands[0], (RecordedCommand{"Play", "1", c.name, c.sent, "500"})) << c.name << c.index;
  }
}

TEST_F(FacadeTest, UniversalEventCarriesValuesUpToTheFirstLeftOut) {
  // The missing third value ends the list, so "late" behind it is dropped too and two values
  // arrive.
  facade.SendUniversalereignis("MouseOverEvent", {7, "MA_X", skin::Variant::missing(), "late"});
  ASSERT_EQ(master.events.size(), 1u);
  EXPECT_EQ(master.events[0].values, (skin::VariantList{7, "MA_X"}));
  facade.SendUniversalereignis("Bare", {});
  EXPECT_TRUE(master.events[1].values.empty());
}

TEST_F(FacadeTest, MatrixEventFormByShortcut) {
  facade.MatrixEvent("DM_MATRIX", 3, 4, 5, 1, 0);
  facade.MatrixEvent("DM_MATRIX", 3, 4, 5, 1, 2);
  ASSERT_EQ(master.matrixEvents.size(), 2u);
  EXPECT_EQ(master.matrixEvents[0].size(), 4u);  // five values with the name
  EXPECT_EQ(master.matrixEvents[1].size(), 5u);  // six
}

// Scene index 0 is the background, so "" and an unknown name both read slot 0 of the master's
// positions.
TEST_F(FacadeTest, EmptyOrUnknownSceneNameMeansTheBackground) {
  master.scenes["MAIN"] = 1;
  master.sceneLeft[0] = 7;
  master.sceneLeft[1] = 200;
  master.sceneTop[0] = 3;
  EXPECT_EQ(facade.GetSceneLeft(""), 7);
  EXPECT_EQ(facade.GetSceneLeft("nowhere"), 7);
  EXPECT_EQ(facade.GetSceneLeft("MAIN"), 200);
  EXPECT_EQ(facade.GetSceneTop(""), 3);
  EXPECT_EQ(facade.GetsceneHwnd(""), 100);
  EXPECT_EQ(facade.GetSceneIndex(""), 0);
}

TEST_F(FacadeTest, ShortcutsAreParsedAndRegistered) {
  facade.SetShorcut(2, 9, "PUSH", "F5+Control Shift");
  ASSERT_EQ(master.shortcuts.size(), 1u);
  // F5 is virtual key 116, and the two modifier words together give 3.
  EXPECT_EQ(master.shortcuts[0], (std::vector<int32_t>{2, 9, 116, 3}));
  EXPECT_EQ(master.shortcutMessages[0], "PUSH");
}

TEST_F(FacadeTest, DroppedDataGoesStraightToTheCommunicationObject) {
  // With no ComObject set the drop must not fall back to the master's events.
  facade.DragDropEvent("OLEDragDrop", "data", 1, 1, 0, 10.5, 20.0);
  EXPECT_TRUE(master.events.empty());
  ComEventRecorder com;
  facade.ComObject = &com;
  facade.DragDropEvent("OLEDragDrop", "data", 1, 1, 0, 10.5, 20.0);
  ASSERT_EQ(com.events.size(), 1u);
  EXPECT_EQ(com.events[0].name, "OLEDragDrop");
  EXPECT_EQ(com.events[0].values, (skin::VariantList{"data", 1, 1, 0, 10.5, 20.0}));
}

TEST_F(FacadeTest, FontCheckAndItsCache) {
  struct Case {
    const char* font;
    bool works;
  };
  const Case cases[] = {
      {"Arial", true},    {"arial", true}, {"Wide Font", false}, {"Tall Font", false},
      {"Courier", false}, {"Arial", true}, {"Wide Font", false},
  };
  for (const auto& c : cases) EXPECT_EQ(facade.CheckFont(c.font), c.works) << c.font;
  // Each installed font is measured once; the answers come from the cache after.
  EXPECT_EQ(measured["Arial"], 1);
  EXPECT_EQ(measured["Wide Font"], 1);
  EXPECT_EQ(measured.count("Courier"), 0u);
}

TEST_F(FacadeTest, FontCacheMatchesWholeNames) {
  // "Arial Black" passed; "Arial" is not installed on this system.
  facade.installedFonts = [] { return std::vector<std::string>{"Arial Black"}; };
  // SetUp has already filled the collection with a list that contains Arial, so it is emptied
  // before the refill.
  facade.FontCollection.clear();
  facade.FillFontCollection();
  EXPECT_TRUE(facade.CheckFont("Arial Black"));
  EXPECT_FALSE(facade.CheckFont("Arial"));
  EXPECT_FALSE(facade.CheckFont("Arial Blac"));
}

TEST_F(FacadeTest, DefaultFontMakesEveryCheckFail) {
  facade.NotSchrift = "Arial";
  // DefaultFont is still empty here, so Arial Black passes its check and both fields take it. From
  // then on a set DefaultFont makes CheckFont answer false even for that font.
  facade.SetDefaultFont("Arial Black");
  EXPECT_EQ(facade.DefaultFont, "Arial Black");
  EXPECT_EQ(facade.NotSchrift, "Arial Black");
  EXPECT_FALSE(facade.CheckFont("Arial Black"));
  EXPECT_FALSE(facade.CheckFont("Arial"));
  // A second default font while one is set: the check fails, so it is cleared.
  facade.SetDefaultFont("Arial");
  EXPECT_EQ(facade.DefaultFont, "");
  EXPECT_EQ(facade.NotSchrift, "Arial Black");
}
