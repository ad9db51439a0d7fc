// The demo installation's list controls in the running program: a preset
// combo box of the mixer opens, moves and commits its choice; the sample
// pool's list box scrolls with the wheel; the main scene's title tag spells
// its word.
#include <string>

#include "ProgramFixture.h"
#include "platform/gui/VirtualKeys.h"
#include "skin/elements/MCComboBox.h"
#include "skin/elements/MCListBox.h"
#include "skin/elements/MCTaggenerator.h"

using namespace programtest;

namespace {

class ListControlsTest : public ProgramTest {
 protected:
  MCAppMaster2& master() { return *main->appMaster(); }
  int32_t index(const std::string& name) { return master().GetElementIndex(name); }
  template <class Kind>
  Kind* element(const std::string& name) {
    return dynamic_cast<Kind*>(master().element(index(name)));
  }
  void clickOn(plat::Point at) { script("click " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nwait 100\n"); }
  // The mixer's effects page on screen, its echo presets as the mixer filled them.
  MCComboBox& echoPresets() {
    started();
    clickOn(centreOf("MA_MIXER"));
    EXPECT_TRUE(runFor(300));
    return *element<MCComboBox>("MX_COMBOBOX_ECHO");
  }
  bool listShown(MCComboBox& c) { return plat::gui::ws().isShown(c.host().hwnd()); }
};

}  // namespace

TEST_F(ListControlsTest, AMixerPresetComboOpensMovesAndCommitsOnTheSecondClick) {
  MCComboBox& combo = echoPresets();
  const int32_t echo = index("MX_COMBOBOX_ECHO");
  ASSERT_GT(echo, 0);
  log.clear();
  clickOn(centreOf("MX_COMBOBOX_ECHO"));
  ASSERT_TRUE(runFor(200));
  ASSERT_TRUE(listShown(combo));
  // It opens under its combo, though the mixer's scene lies off the screen's corner.
  const plat::Point centre = centreOf("MX_COMBOBOX_ECHO");
  EXPECT_EQ(plat::gui::ws().windowRect(combo.host().hwnd()).top, centre.y - combo.BHeight / 2 + combo.BHeight);
  script("key down DOWN\nkey up DOWN\nkey down DOWN\nkey up DOWN\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_EQ(master().ComboBox2_GetSelectedIndex(echo), 2);
  EXPECT_TRUE(listShown(combo));  // moving does not close it
  EXPECT_EQ(main->features().find<qb_Mixer>()->eListIndex, 0);
  clickOn(centreOf("MX_COMBOBOX_ECHO"));
  ASSERT_TRUE(runFor(200));
  EXPECT_FALSE(listShown(combo));
  EXPECT_EQ(combo.BStatus(), ElementState::Passive);
  EXPECT_EQ(combo.lastListIndex(), 2);
  EXPECT_EQ(master().ComboBox2_GetItemText(echo, 0), "Quarter echo");
  // The pick reached the mixer as its current echo preset.
  EXPECT_EQ(main->features().find<qb_Mixer>()->eListIndex, 2);
}

TEST_F(ListControlsTest, TheSamplePoolListScrollsWithTheWheel) {
  started();
  clickOn(centreOf("MA_SAMPLEPOOL"));
  ASSERT_TRUE(runFor(300));
  const int32_t list = index("SP_LIST");
  ASSERT_GT(list, 0);
  for (int i = 1; i <= 40; ++i) master().List_AddElement(list, "Sample " + std::to_string(i));
  const int32_t visible = master().List_GetElementsVisible(list);
  EXPECT_GT(visible, 5);
  const plat::Point at = centreOf("SP_LIST");
  script("move " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nwheel -2\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_EQ(master().List_GetTopElement(list), 6);  // three rows a notch
  script("wheel 1\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_EQ(master().List_GetTopElement(list), 3);
}

TEST_F(ListControlsTest, TheMainTitleTagSpellsItsWord) {
  started();
  MCTaggenerator* tag = element<MCTaggenerator>("MA_TITLE_TAG");
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->host().currentText(), "QUELBO4");
  EXPECT_TRUE(plat::gui::ws().isShown(tag->host().hwnd()));
}
