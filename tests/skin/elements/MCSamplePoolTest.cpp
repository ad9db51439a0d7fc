/*
 * Checks a sample pool element by its answer to a press, its numbered context menus and its
 * picture lookup. SetUp gives the facade a factory for recording menus and registers the pictures
 * and menu records that the specials may name. Each test passes its specials to build, which puts
 * them into the record before it creates the element, and then reads back commands, shown menus or
 * pictures.
 */
#include "skin/elements/MCSamplePool.h"

#include <gtest/gtest.h>

#include "support/kit/elements/ElementWorld.h"
#include "support/kit/elements/RecordingMenu.h"

namespace {

using kit::RecordingMenu;

class SamplePoolElementTest : public ::testing::Test, protected testsupport::ElementWorld<> {
 protected:
  void SetUp() override {
    // Ownership of the menu goes to the caller; the list keeps a plain pointer beside it.
    facade.MakeContextMenu = [this](const MCTransferbutton& tb, ElementControl*) -> std::unique_ptr<ElementControl> {
      auto m = std::make_unique<RecordingMenu>(tb.buttonname);
      menus.push_back(m.get());
      return m;
    };
    // NO_SUCH_PICTURE is absent here, and the bg02 case of the picture test depends on that.
    testsupport::addPictures(bitmaps, {"SP_LIST_P", "SP_ICON_FILE", "SP_ICON_WEB", "SP_ICON_FOUR", "SP_BG"}, "");
    for (const char* name : {"MENU_A", "MENU_B", "MENU_C"})
      records.add(name, testsupport::elementRecord({.name = name}));
    record = testsupport::elementRecord({.name = "SP_SAMPLE_WINDOW",
                                         .subtype = "SAMPLEPOOL",
                                         .function = "SAMPLELIST",
                                         .place = plat::Rect::fromSize(10, 175, 360, 190),
                                         .passive = "SP_LIST_P"});
  }

  MCSamplePool& build(std::vector<std::pair<std::string, std::string>> specials) {
    for (const auto& [k, v] : specials) record.AddSpecial(k, v);
    return create(element, record, 42);
  }
  // Needs a built element. A number without a menu gives null, because dynamic_cast passes a null
  // pointer through.
  RecordingMenu* menu(int32_t number) { return dynamic_cast<RecordingMenu*>(element->menu(number)); }

  MCTransferbutton record;
  std::unique_ptr<MCSamplePool> element;
  std::vector<RecordingMenu*> menus;
};

TEST_F(SamplePoolElementTest, APressSendsTheCommandAndOpensNoMenu) {
  MCSamplePool& e = build({{"CONTEXTMENU1", "MENU_A"}});
  // The rectangle runs from x = 10 to 370 and from y = 175 to 365, so x = 10 is exactly its edge
  // and 100, 300 is inside.
  EXPECT_FALSE(e.MausDownCheck(10, 300, 2, 0)) << "the left edge lies outside";
  ASSERT_TRUE(e.MausDownCheck(100, 300, 2, 0));
  ASSERT_EQ(master.commands.size(), 1u);
  EXPECT_EQ(master.commands[0], (RecordedCommand{"SAMPLELIST", "", "SP_SAMPLE_WINDOW", 42, ""}));
  EXPECT_TRUE(menu(1)->shown.empty());
}

TEST_F(SamplePoolElementTest, MenusByNumberAndTheLaterSpecialWins) {
  // CONTEXTMENU without a number means menu 1 as well, so the first two specials compete for the
  // same place.
  MCSamplePool& e = build({{"CONTEXTMENU", "MENU_A"}, {"CONTEXTMENU1", "MENU_B"}, {"ContextMenu2", "MENU_C"}});
  ASSERT_NE(menu(1), nullptr);
  EXPECT_EQ(menu(1)->record, "MENU_B");
  EXPECT_EQ(menu(2)->record, "MENU_C");
  EXPECT_EQ(menu(3), nullptr);
  // The numbers 0 and 7 fall back to menu 1, but 3, which has no menu either, opens nothing.
  const struct {
    int32_t asked;
    int32_t opened;  // 0: none
  } cases[] = {{0, 1}, {1, 1}, {7, 1}, {2, 2}, {3, 0}};
  for (const auto& c : cases) {
    // The menus keep their records through the loop, so each case compares the growth and not the
    // total.
    const std::size_t before1 = menu(1)->shown.size(), before2 = menu(2)->shown.size();
    EXPECT_EQ(e.CallContextmenu(c.asked), 0);
    EXPECT_EQ(menu(1)->shown.size() - before1, c.opened == 1 ? 1u : 0u) << c.asked;
    EXPECT_EQ(menu(2)->shown.size() - before2, c.opened == 2 ? 1u : 0u) << c.asked;
  }
}

TEST_F(SamplePoolElementTest, PicturesByNameEndAtTheFirstMissingNumber) {
  // Without icon03 the row ends at two, and icon04 is left out. The key icon1 lacks the second
  // digit and does not count as icon01.
  MCSamplePool& e = build({{"icon01", "SP_ICON_FILE"},
                           {"icon02", "SP_ICON_WEB"},
                           {"icon04", "SP_ICON_FOUR"},
                           {"icon1", "SP_ICON_FOUR"},
                           {"bg01", "SP_BG"},
                           {"bg02", "NO_SUCH_PICTURE"}});
  EXPECT_EQ(e.iconCount(), 2);
  EXPECT_EQ(e.backgroundCount(), 2) << "a picture without its record keeps its key";
  // The lookup ignores case but wants the whole key, so myicon01 misses. The record sets a passive
  // picture and no active one, hence the different answers for those two names.
  const struct {
    const char* name;
    bool found;
  } cases[] = {{"icon01", true},    {"ICON01", true},  {"Icon02", true}, {"icon04", false}, {"icon03", false},
               {"myicon01", false}, {"bg01", true},    {"BG01", true},   {"bg02", true},    {"passive", true},
               {"Passive", true},   {"active", false}, {"", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(e.hasPicture(c.name), c.found) << c.name;
    // Nothing is loaded here: every context and offset is still empty.
    EXPECT_EQ(e.GetMemDC(c.name), nullptr) << c.name;
    EXPECT_EQ(e.GetMemDCHeight(c.name), 0) << c.name;
  }
}

}  // namespace
