// The demo installation's list controls in the running program: a preset
// combo box of the mixer opens, moves and commits its choice, by click,
// double click, scroll bar and keys, and keeps its keys to itself; a menu
// over an open list works with the mouse and the keys; an empty combo box
// does not open; the voice list scrolls with the wheel; the main scene's
// title tag spells its word.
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
  void clickOn(plat::Point at) {
    script("click " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nwait 100\n");
  }
  // The mixer's effects page on screen, its echo presets as the mixer filled them.
  MCComboBox& echoPresets() {
    started();
    clickOn(centreOf("MA_MIXER"));
    EXPECT_TRUE(runFor(300));
    return *element<MCComboBox>("MX_COMBOBOX_ECHO");
  }
  bool listShown(MCComboBox& c) { return plat::gui::ws().isShown(c.host().hwnd()); }
  plat::Rect listRect(MCComboBox& c) { return plat::gui::ws().windowRect(c.host().List1->hwnd()); }
  // The screen point of the open list's row `row` counted from its top row.
  plat::Point rowPoint(MCComboBox& c, int row) {
    const int h = c.host().List1->rowHeight();
    return {listRect(c).left + 20, listRect(c).top + row * h + h / 2};
  }
  void keys(std::initializer_list<const char*> names) {
    std::string text;
    for (const char* k : names) text += std::string("key down ") + k + "\nkey up " + k + "\n";
    script(text + "wait 100\n");
    ASSERT_TRUE(runFor(200));
  }
  qb_Mixer& mixer() { return *main->features().find<qb_Mixer>(); }
  bool questionShown() {
    for (const std::string& l : log)
      if (l.rfind("ShowMessage", 0) == 0) return true;
    return false;
  }
  size_t menusOpen() { return main->appMaster()->InterfaceObject.activeContextFormColl.size(); }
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

// The mixer and the studio fill their preset lists without raising combo-box
// events, and a combo box has every message pass its filter only while its
// list is open or a double click's second press on its list may still come.
TEST_F(ListControlsTest, TheScenesFillSilentlyAndAComboWatchesMessagesOnlyWhileItsListIsOpen) {
  MCComboBox& combo = echoPresets();
  for (const std::string& line : log) EXPECT_EQ(line.find("COMBOBOXEVENT"), std::string::npos) << line;
  EXPECT_EQ(master().ComboBox2_GetSelectedIndex(index("MX_COMBOBOX_ECHO")), 0);

  // The names of the combo boxes whose filter stands.
  const auto watching = [&] {
    std::vector<std::string> names;
    for (std::size_t i = 1; i < master().ElementRecords.size(); ++i)
      if (auto* c = dynamic_cast<MCComboBox*>(master().element(int32_t(i))); c && c->watchesMessages())
        names.push_back(c->BName);
    return names;
  };
  const std::vector<std::string> none, echo{"MX_COMBOBOX_ECHO"};
  EXPECT_EQ(watching(), none);
  const auto open = [&] {
    clickOn(centreOf("MX_COMBOBOX_ECHO"));
    ASSERT_TRUE(runFor(200));
    ASSERT_TRUE(listShown(combo));
    EXPECT_EQ(watching(), echo);
  };
  open();
  keys({"ESCAPE"});
  EXPECT_FALSE(listShown(combo));
  EXPECT_EQ(watching(), none);

  // Chosen by a click, the list waits for a second press; the next press
  // anywhere ends that.
  open();
  clickOn(rowPoint(combo, 1));
  ASSERT_TRUE(runFor(200));
  ASSERT_FALSE(listShown(combo));
  EXPECT_EQ(mixer().eListIndex, 1);
  EXPECT_EQ(watching(), echo);
  open();
  keys({"ESCAPE"});
  EXPECT_EQ(watching(), none);
}

// A click on "Long tail" left the list open, scrolled that row to the top
// and reached no engine; a double click then chose another row; after a
// choice the next click on the combo box did nothing.
TEST_F(ListControlsTest, AClickOrADoubleClickChoosesTheEntryUnderThePointer) {
  MCComboBox& combo = echoPresets();
  const int32_t echo = index("MX_COMBOBOX_ECHO");
  clickOn(centreOf("MX_COMBOBOX_ECHO"));
  ASSERT_TRUE(runFor(200));
  ASSERT_TRUE(listShown(combo));
  ASSERT_EQ(combo.GetTopIndex(), 0);
  ASSERT_EQ(master().ComboBox2_GetElement(echo, 4), "Long tail");
  engineCalls({});
  clickOn(rowPoint(combo, 4));
  ASSERT_TRUE(runFor(200));
  EXPECT_FALSE(listShown(combo));
  EXPECT_EQ(mixer().eListIndex, 4);
  EXPECT_EQ(master().ComboBox2_GetItemText(echo, 0), "Long tail");
  EXPECT_FALSE(engineCalls({"MEchoSetTime", "MEchoSetFeedback", "MEchoSetVolume", "MSetEchoType"}).empty());

  // The next click opens it again; a double click on the row that lies over
  // the chorus combo box chooses that row, and its second press opens nothing.
  clickOn(centreOf("MX_COMBOBOX_ECHO"));
  ASSERT_TRUE(runFor(200));
  ASSERT_TRUE(listShown(combo));
  MCComboBox& chorus = *element<MCComboBox>("MX_COMBOBOX_CHORUS");
  const plat::Point over = {rowPoint(combo, 0).x, centreOf("MX_COMBOBOX_CHORUS").y};
  ASSERT_LT(over.y, listRect(combo).bottom);
  const int32_t expected = combo.GetTopIndex() + (over.y - listRect(combo).top) / combo.host().List1->rowHeight();
  const int32_t chorusPreset = mixer().cListIndex;
  script("click " + pointText(over) + "\nclick " + pointText(over) + "\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_FALSE(listShown(combo));
  EXPECT_EQ(mixer().eListIndex, expected);
  EXPECT_FALSE(listShown(chorus));
  EXPECT_EQ(mixer().cListIndex, chorusPreset);
}

// The preset lists showed 10 of their 15 or 20 entries with no way to scroll
// but the wheel and keys; End in an open list also moved the song to its
// end, and Esc brought up the end-program question.
TEST_F(ListControlsTest, ALongListScrollsByMouseAndKeepsItsKeysToItself) {
  MCComboBox& combo = echoPresets();
  const int32_t echo = index("MX_COMBOBOX_ECHO");
  clickOn(centreOf("MX_COMBOBOX_ECHO"));
  ASSERT_TRUE(runFor(200));
  ASSERT_EQ(master().ComboBox2_GetListCount(echo), 15);
  plat::gui::Hwnd list = combo.host().List1->hwnd();
  // The scroll bar stands at the right of the shown list; its track below
  // the thumb pages down.
  const plat::Rect shown = plat::gui::ws().windowRect(combo.host().hwnd());
  clickOn({shown.right - 5, shown.bottom - 4});
  ASSERT_TRUE(runFor(200));
  ASSERT_TRUE(plat::gui::ws().isShown(list));
  const int32_t top = combo.GetTopIndex();
  ASSERT_GT(top, 0);
  ASSERT_EQ(master().ComboBox2_GetElement(echo, 14), "User 5");
  clickOn(rowPoint(combo, 14 - top));
  ASSERT_TRUE(runFor(200));
  EXPECT_EQ(mixer().eListIndex, 14);
  EXPECT_EQ(master().ComboBox2_GetItemText(echo, 0), "User 5");

  // End and Esc in the open reverb list.
  MCComboBox& reverb = *element<MCComboBox>("MX_COMBOBOX_REVERB");
  const int32_t committed = mixer().rListIndex;
  clickOn(centreOf("MX_COMBOBOX_REVERB"));
  ASSERT_TRUE(runFor(200));
  ASSERT_TRUE(listShown(reverb));
  log.clear();
  keys({"END"});
  EXPECT_EQ(reverb.GetSelectedIndex(), reverb.GetElementNumber() - 1);
  for (const std::string& l : log) EXPECT_EQ(l.find("MA_END"), std::string::npos) << l;
  keys({"ESCAPE"});
  EXPECT_FALSE(listShown(reverb));
  EXPECT_EQ(reverb.GetSelectedIndex(), committed);
  EXPECT_EQ(mixer().rListIndex, committed);
  EXPECT_FALSE(questionShown());

  // A click outside an open list closes it.
  clickOn(centreOf("MX_COMBOBOX_REVERB"));
  ASSERT_TRUE(runFor(200));
  ASSERT_TRUE(listShown(reverb));
  clickOn({700, 600});
  ASSERT_TRUE(runFor(200));
  EXPECT_FALSE(listShown(reverb));
  EXPECT_TRUE(master().OpenComboLists.items().empty());
}

// A right-click menu over an open list flashed and was gone; in the menu,
// Down ran "Load mix..." at once and Esc did not close it.
TEST_F(ListControlsTest, AMenuOverAnOpenListOpensAndTakesItsKeys) {
  MCComboBox& combo = echoPresets();
  clickOn(centreOf("MX_COMBOBOX_ECHO"));
  ASSERT_TRUE(runFor(200));
  ASSERT_TRUE(listShown(combo));
  script("move 700 500\ndown right\nup right\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  EXPECT_FALSE(listShown(combo));
  ASSERT_EQ(menusOpen(), 1u) << "the menu did not open";
  keys({"DOWN"});
  EXPECT_EQ(menusOpen(), 1u) << "a key that moves the highlight ran its entry";
  EXPECT_EQ(dialog("MA_UNIDLG_LOADMIX", "Load mix"), 0u);
  keys({"ESCAPE"});
  EXPECT_EQ(menusOpen(), 0u);
  EXPECT_EQ(dialog("MA_UNIDLG_LOADMIX", "Load mix"), 0u);
  EXPECT_FALSE(questionShown());

  script("move 700 500\ndown right\nup right\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  ASSERT_EQ(menusOpen(), 1u);
  keys({"DOWN", "DOWN", "RETURN"});
  EXPECT_NE(dialog("MA_UNIDLG_SAVEMIX", "Save mix"), 0u) << "Enter did not run the second entry";
}

// A combo box without entries opened a blank list that could not be closed.
TEST_F(ListControlsTest, AnEmptyComboBoxOpensNoList) {
  MCComboBox& combo = echoPresets();
  const int32_t echo = index("MX_COMBOBOX_ECHO");
  while (master().ComboBox2_GetListCount(echo) > 0) master().ComboBox2_DeleteElement(echo, 0);
  ASSERT_EQ(combo.GetElementNumber(), 0);
  clickOn(pointIn("MX_COMBOBOX_ECHO", 0.95, 0.5));
  ASSERT_TRUE(runFor(200));
  EXPECT_FALSE(listShown(combo));
  EXPECT_EQ(combo.BStatus(), ElementState::Passive);
  EXPECT_TRUE(master().OpenComboLists.items().empty());
}

TEST_F(ListControlsTest, AListBoxScrollsWithTheWheel) {
  started();
  clickOn(centreOf("MA_VOICEGENERATOR"));
  ASSERT_TRUE(runFor(300));
  const int32_t list = index("VG_VOICELIST");
  ASSERT_GT(list, 0);
  for (int i = 1; i <= 40; ++i) master().List_AddElement(list, "Voice " + std::to_string(i));
  const int32_t visible = master().List_GetElementsVisible(list);
  EXPECT_GT(visible, 5);
  const int32_t top = master().List_GetTopElement(list);
  const plat::Point at = centreOf("VG_VOICELIST");
  script("move " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nwheel -2\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_EQ(master().List_GetTopElement(list), top + 6);  // three rows a notch
  script("wheel 1\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_EQ(master().List_GetTopElement(list), top + 3);
  // A turn larger than any wheel gives goes as far as the list goes, the
  // same way as the largest a wheel gives, every time.
  script("wheel -273\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  const int32_t bottom = master().List_GetTopElement(list);
  EXPECT_GT(bottom, top + 3);
  for (const char* turn : {"1e9", "-1e9", "1e9", "-1e9"}) {
    script(std::string("wheel ") + turn + "\nwait 100\n");
    ASSERT_TRUE(runFor(200));
    EXPECT_EQ(master().List_GetTopElement(list), turn[0] == '-' ? bottom : 0) << turn;
  }
}

TEST_F(ListControlsTest, TheMainTitleTagSpellsItsWord) {
  started();
  MCTaggenerator* tag = element<MCTaggenerator>("MA_TITLE_TAG");
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->host().currentText(), "QUELBO4");
  EXPECT_TRUE(plat::gui::ws().isShown(tag->host().hwnd()));
}
