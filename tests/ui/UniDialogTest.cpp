// The universal file-dialog element and its host window: how a definition's
// specials become the dialog's user controls, how the dialog's events become
// element commands behind the owner prefix, and what a showing hands over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/filedialog/FileDialog.h"
#include "platform/gui/VirtualKeys.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/dialogs/MCUnidialog.h"
#include "support/kit/elements/FakeAppMaster.h"
#include "skin/elements/MCInterface.h"
#include "support/world/HeadlessWorld.h"

namespace {

using ui::MCUnidialog;

// Builds MCUnidialog elements from records and follows them both ways: definition text into names,
// fields and a shown dialog, and dialog events back out as commands. The fixture puts a fake app
// master behind an MCInterface and reads the commands that master recorded. Events are passed
// straight to the host or come from a showing on the headless window system. Splitting keeps empty
// items, so later fields hold their positions, but an empty text gives no items.
TEST(UniDialogDefinitions, ValuesSplitAtEveryPercentSign) {
  struct Case {
    const char* text;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a%b", {"a", "b"}},
      {"a%b%", {"a", "b", ""}},
      {"10%35%300%20%%FALSE%%NONE", {"10", "35", "300", "20", "", "FALSE", "", "NONE"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> items;
    EXPECT_EQ(MCUnidialog::ParseCntlValues(c.text, items), int32_t(c.items.size())) << c.text;
    EXPECT_EQ(items, c.items) << c.text;
  }
}

class UniDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { facade.SetAppMaster(&master); }
  // Replaces the element of an earlier call, so a reference returned before is dead from then on.
  // The record exists only while this function runs.
  MCUnidialog& make(const std::string& name, const std::vector<std::pair<std::string, std::string>>& specials) {
    MCTransferbutton record;
    record.buttonname = name;
    record.Buttonsubtyp = "qb_unidialog";
    for (const auto& [k, v] : specials) record.AddSpecial(k, v);
    element = std::make_unique<MCUnidialog>();
    ElementCreateArgs args;
    args.TB = &record;
    args.interfaceobject = &facade;
    element->CreateElement(args);
    return *element;
  }
  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    // The fields are command, value, element name, element index and scroller value, so a line
    // ending in "|0|" has an empty scroller value.
    for (const RecordedCommand& c : master.commands)
      out.push_back(c.befehl + "|" + c.befehlvalue + "|" + c.Elementname + "|" + std::to_string(c.elementindex) + "|" +
                    c.scrollerValue);
    return out;
  }

  // The element is declared last and so destroyed first, while the facade and master it was
  // created with still exist.
  testsupport::HeadlessWorld world;
  FakeAppMaster master;
  MCInterface facade;
  std::unique_ptr<MCUnidialog> element;
};

// The prefix matches in any case and also inside a key, and the name starts at the match:
// "MyEdit_1" gives "Edit_1", while "edit_A" keeps its own spelling.
TEST_F(UniDialogTest, ControlNamesAreFoundByTheirTypePrefixInRecordOrder) {
  MCUnidialog& d = make(
      "MA_UNIDLG_X",
      {{"TYP", "open"}, {"Edit_B", "1%2%3%4%%FALSE%%NONE"}, {"MyEdit_1", "x"}, {"edit_A", "1%2%3%4%%FALSE%%NONE"}});
  std::vector<std::string> names;
  EXPECT_EQ(d.ParseCntlNames("Edit_", names), 3);
  EXPECT_EQ(names, (std::vector<std::string>{"Edit_B", "Edit_1", "edit_A"}));
  EXPECT_EQ(d.ParseCntlNames("ListBox_", names), 0);
}

TEST_F(UniDialogTest, EventsGoOutBehindTheOwnerPrefix) {
  struct Case {
    const char* word;
    const char* parameter;
    int32_t number;
    const char* sent;
  };
  // DIALOGEND matches in lower case too; 1 means OK and 7 gives CANCEL. A check box sends its
  // state as the value and its name as the scroller value, combo and list box changes drop both
  // parameter and number, and an unknown word goes out without prefix or parameter.
  const Case cases[] = {
      {"DIALOGEND", "", 1, "MA_UNIFDLG_DIALOGEND|OK|MA_UNIDLG_X|0|"},
      {"dialogend", "", 7, "MA_UNIFDLG_DIALOGEND|CANCEL|MA_UNIDLG_X|0|"},
      {"DIRECTORYCHANGED", "C:\\Mix\\", 0, "MA_UNIFDLG_DIRCHANGED|C:\\Mix\\|MA_UNIDLG_X|0|"},
      {"FILECHANGED", "C:\\Mix\\a.mix", 0, "MA_UNIFDLG_FILECHANGED|C:\\Mix\\a.mix|MA_UNIDLG_X|0|"},
      {"BUTTONCLICK", "BUTTON_SPIEL", 0, "MA_UNIFDLG_BUTTONCLICK|BUTTON_SPIEL|MA_UNIDLG_X|0|"},
      {"CHECKBOXCLICK", "CHECKBOX_A", 1, "MA_UNIFDLG_CHECKBOXCLICK|CHECKED|MA_UNIDLG_X|0|CHECKBOX_A"},
      {"CHECKBOXCLICK", "CHECKBOX_A", 0, "MA_UNIFDLG_CHECKBOXCLICK|UNCHECKED|MA_UNIDLG_X|0|CHECKBOX_A"},
      {"COMBOBOXCHANGE", "x", 3, "MA_UNIFDLG_COMBOBOXCHANGE||MA_UNIDLG_X|0|"},
      {"LISTBOXCHANGE", "x", 3, "MA_UNIFDLG_LISTBOXCHANGE||MA_UNIDLG_X|0|"},
      {"DIALOGINITIALIZED", "", 0, "MA_UNIFDLG_DIALOGINITIALIZED||MA_UNIDLG_X|0|"},
      {"SOMETHINGELSE", "p", 0, "SOMETHINGELSE||MA_UNIDLG_X|0|"},
  };
  MCUnidialog& d = make("MA_UNIDLG_X", {{"TITEL", "Pick"}});
  d.host()->SetComObject(&facade);
  d.host()->SetTitle("Pick");
  for (const Case& c : cases) {
    master.commands.clear();
    d.host()->DialogEvent(c.word, c.parameter, c.number);
    EXPECT_EQ(sent(), (std::vector<std::string>{c.sent})) << c.word;
  }
  // The table's DIALOGINITIALIZED case may have left the name set; without clearing it, the next
  // check could pass on that old value.
  facade.findDialogName.clear();
  d.host()->DialogEvent("DIALOGINITIALIZED", "", 0);
  EXPECT_EQ(facade.findDialogName, "Pick") << "the engine adopts the dialog by its caption";
  d.host()->DialogEvent("DIALOGEND", "", 0);
  EXPECT_EQ(facade.findDialogName, "");

  // A name shorter than three letters answers behind "UB_".
  MCUnidialog& shortName = make("X", {});
  shortName.host()->SetComObject(&facade);
  master.commands.clear();
  shortName.host()->DialogEvent("DIALOGEND", "", 1);
  EXPECT_EQ(sent(), (std::vector<std::string>{"UB_UNIFDLG_DIALOGEND|OK|X|0|"}));
}

TEST_F(UniDialogTest, AShowingHandsOverModeFilterTitleAndControlsAndIsFoundByItsWindow) {
  // "10%10%150%20%%FALSE%%T_BOX" splits into eight fields with the caption last; Edit_Short has
  // one number fewer, which makes seven.
  MCUnidialog& d = make("MA_UNIDLG_SAVEMIX", {{"TYP", "save"},
                                              {"TITEL", "T_SAVE"},
                                              {"CheckBox_A", "10%10%150%20%%FALSE%%T_BOX"},
                                              {"Edit_Short", "1%2%3%%FALSE%%NONE"},
                                              {"Static_L", "10%40%80%20%%FALSE%%none"}});
  EXPECT_EQ(d.GetDialogHwnd(), skin::Variant(int32_t{0})) << "no window before the first showing";
  // Returns with the dialog still open, so its window can be examined below.
  d.ShowUniDialogSave();
  plat::filedialog::FileDialog& w = d.host()->control().widget();
  ASSERT_TRUE(w.showing());
  EXPECT_EQ(d.GetDialogHwnd(), skin::Variant(int32_t(w.hwnd())));
  EXPECT_EQ(world.ws().caption(w.hwnd()), "T_SAVE") << "the title key's text (the fake shows keys as they are)";
  EXPECT_TRUE(w.hasCheck("CheckBox_A"));
  EXPECT_EQ(w.getText("CheckBox_A"), "T_BOX");
  EXPECT_EQ(w.getText("Static_L"), "") << "NONE in any case is no caption";
  EXPECT_FALSE(w.hasCheck("Edit_Short")) << "seven fields: skipped";
  // This command goes out without the "MA_" that the end event carries.
  EXPECT_EQ(sent(), (std::vector<std::string>{"UNIFDLG_DIALOGLOADED||MA_UNIDLG_SAVEMIX|0|"}));

  // Cancelled from outside: the end goes out as CANCEL behind the prefix.
  master.commands.clear();
  // Closing from outside still sends the end event, and afterwards the window handle reads 0
  // again, as before the showing.
  d.KillDialogByCancel();
  EXPECT_FALSE(w.showing());
  EXPECT_EQ(sent(), (std::vector<std::string>{"MA_UNIFDLG_DIALOGEND|CANCEL|MA_UNIDLG_SAVEMIX|0|"}));
  EXPECT_EQ(d.GetDialogHwnd(), skin::Variant(int32_t{0}));
}

}  // namespace
