/*
 * Drives MCListBox, its host form and the listFillFields splitter in a headless window world. A
 * test fills a record with specials, builds the element from it and then works either through the
 * element's methods or through injected mouse and key input. Results are read from the real list
 * window, from the commands recorded by the master and from the persistent store. Specials are
 * read while the element is made, so a changed record needs another build before it shows.
 */
#include "skin/elements/MCListBox.h"

#include <gtest/gtest.h>

#include "platform/files/Files.h"
#include "platform/gui/VirtualKeys.h"
#include "support/TempDir.h"
#include "support/kit/elements/ElementWorld.h"

namespace {

namespace vk = plat::gui::vk;

// A user element of the host window that records the inbound words.
struct RecordingUser : ElementControl {
  // One line per inbound word, with the name first and the values joined by commas, as in
  // "ListClick,12,SAMPLEPOOL,3,MX_PRESET".
  std::vector<std::string> words;
  skin::Variant UniversalObjectBefehl(const std::string& name, const skin::VariantList& values) override {
    words.push_back(eventLine(name, values));
    return skin::Variant::empty();
  }
};

class ListBoxTest : public ::testing::Test, protected testsupport::ElementWorld<> {
 protected:
  ListBoxTest() : ElementWorld({.root = testsupport::HeadlessWorld::Root::Empty}) {}
  void SetUp() override {
    facade.NotSchrift = "DejaVu Sans";
    // The 3 comes back as the scene number behind "SAMPLEPOOL" in the words a list sends to its
    // parent.
    master.scenes["SAMPLEPOOL"] = 3;
    record = testsupport::elementRecord({.name = "SP_LIST",
                                         .subtype = "LISTBOX",
                                         .function = "Pool",
                                         .scene = "SAMPLEPOOL",
                                         .place = plat::Rect::fromSize(20, 30, 200, 100)});
  }

  // Makes a new element in the shared pointer, so a reference returned by an earlier build must
  // not be used after the next one. The 9 is the element index that clicks() looks for.
  MCListBox& build(int entries = 0) {
    make(list, record, 9).Paint();
    for (int i = 0; i < entries; ++i) list->AddToList("entry " + std::to_string(i));
    return *list;
  }
  plat::listbox::ListBox& box() { return *list->host().List1; }
  void key(int k) { tapKey(k, box().hwnd()); }
  // Aims 5 pixels in and 4 pixels below the top of the row, counted from the first visible row.
  // The row number equals the entry index only while the list is not scrolled.
  void clickRow(int row) {
    const plat::Rect r = ws->windowRect(box().hwnd());
    clickAt({r.left + 5, r.top + row * box().rowHeight() + 4});
  }
  // Compares the whole command, so a ListClicked with another element name or index is not
  // counted.
  size_t clicks() const { return master.count(RecordedCommand{"Pool", "ListClicked", "SP_LIST", 9, ""}); }

  MCTransferbutton record;
  std::unique_ptr<MCListBox> list;
};

}  // namespace

TEST_F(ListBoxTest, HostSizesTheListFromTheRectangleAndCountsTheRowsThatFit) {
  struct Case {
    const char* integral;
    int width, height;
    plat::Rect list;  // inside the host window
    int windowWidth, windowHeight, rows;
  };
  // Rows of 8 points (shown as 8.25) are 13 pixels high.
  for (const Case c :
       {Case{"", 200, 100, {-1, -1, 229, 101}, 200, 99, 6}, Case{"TRUE", 200, 100, {-1, -1, 229, 90}, 200, 88, 6},
        Case{"TRUE", 50, 30, {-1, -1, 79, 25}, 50, 23, 1}, Case{"", 50, 30, {-1, -1, 79, 31}, 50, 29, 2}}) {
    // Specials pile up in the record, so the INTEGRALITEM of an earlier round has to go before the
    // next case.
    record.UnloadAll();
    if (*c.integral) record.AddSpecial("INTEGRALITEM", c.integral);
    record.width = c.width;
    record.height = c.height;
    MCListBox& l = build();
    const std::string name = std::string(c.integral) + " " + std::to_string(c.height);
    EXPECT_EQ(box().placement(), c.list) << name;
    EXPECT_EQ(ws->placement(l.host().hwnd()), plat::Rect::fromSize(20, 30, c.windowWidth, c.windowHeight)) << name;
    EXPECT_EQ(l.GetElementsVisible(), c.rows) << name;
  }
}

TEST_F(ListBoxTest, SpecialsPickTheListAndFillTheTextSettings) {
  // Built without specials first, to read the defaults before the second build replaces them.
  MCListBox& plain = build();
  EXPECT_FALSE(box().multiSelect());
  EXPECT_FALSE(box().integralHeight());
  EXPECT_EQ(plain.GetTEBackcolor(), "&HFFFFFF");
  EXPECT_EQ(plain.GetTEForeColor(), "&H000000");
  EXPECT_EQ(plain.GetTEStyle(), "STANDARD");
  EXPECT_EQ(plain.GetTEAlignment(), "CENTER");
  EXPECT_EQ(plain.GetTEFontSize(), 8);

  record.AddSpecial("MULTISELECT", "true");
  record.AddSpecial("INTEGRALITEM", "TRUE");
  record.AddSpecial("BACKCOLOR", "&HFF0000");
  record.AddSpecial("STYLE", "Bold Italic underline");
  build();
  EXPECT_TRUE(box().multiSelect());
  EXPECT_TRUE(box().integralHeight());
  EXPECT_EQ(box().background(), plat::rgb(0, 0, 255));  // blue, green, red
  EXPECT_TRUE(box().font().bold);
  EXPECT_TRUE(box().font().italic);
  EXPECT_FALSE(box().font().underline);  // Strikethru missing ends the search
}

TEST_F(ListBoxTest, StyleWordsCountInOrderUntilOneIsMissing) {
  struct Case {
    const char* style;
    bool bold, italic, strikeout, underline;
  };
  // The words are looked for in the order Bold, Italic, Strikethru, Underline, without regard to
  // case, and the first one absent ends the search. "bold strikethru" therefore gives bold only,
  // because Italic is absent, and "ITALIC" alone gives nothing.
  for (const Case c :
       {Case{"Bold Italic underline", true, true, false, false}, Case{"bold strikethru", true, false, false, false},
        Case{"ITALIC", false, false, false, false}, Case{"NORMAL", false, false, false, false},
        Case{"Bold Italic Strikethru Underline", true, true, true, true}}) {
    plat::listbox::ListFont f;
    // NORMAL starts with all four flags on, which proves that it switches them off. The other
    // styles start from a cleared font, so a flag that is on afterwards was set by the words.
    f.bold = f.italic = f.strikeout = f.underline = true;
    if (!plat::text::equalsNoCase(c.style, "NORMAL")) f = {};
    MCListBoxForm::applyStyleWords(c.style, f);
    EXPECT_EQ(f.bold, c.bold) << c.style;
    EXPECT_EQ(f.italic, c.italic) << c.style;
    EXPECT_EQ(f.strikeout, c.strikeout) << c.style;
    EXPECT_EQ(f.underline, c.underline) << c.style;
  }
}

TEST_F(ListBoxTest, SelectionFromCodeSendsListClickedUnlessSilent) {
  MCListBox& l = build(20);
  // Selecting from code also scrolls the chosen entry to the top row. The false argument further
  // down silences the command but not the scrolling.
  l.SetSelectedElement(2);
  EXPECT_EQ(clicks(), 1u);
  EXPECT_EQ(l.GetTopIndex(), 2);
  l.SetSelectedElement(4, false);
  EXPECT_EQ(clicks(), 1u);
  EXPECT_EQ(l.GetTopIndex(), 4);
  EXPECT_EQ(l.GetSelectedElement(), "entry 4");

  // clicks() counts over the whole recording, so the earlier command is dropped before the second
  // list is tested.
  master.commands.clear();
  MCListBox& four = build(4);
  // With four entries, -1 sends four ListClicked commands and ends on the last entry, index 3.
  four.SetSelectedElement(-1);
  EXPECT_EQ(clicks(), 4u);
  EXPECT_EQ(four.GetSelectedIndex(), 3);
}

TEST_F(ListBoxTest, UserClicksAndKeysOfAListBoxGoOutAsCommands) {
  build(5);
  clickRow(1);
  // The click has selected row 1, so Down moves to row 2 and sends the second command.
  key(vk::Down);
  EXPECT_EQ(clicks(), 2u);
  EXPECT_EQ(list->GetSelectedIndex(), 2);
}

TEST_F(ListBoxTest, DropDownKeysSendNoClickAndLeaveNoSuppressionBehind) {
  RecordingUser user;
  user.BName = "MX_PRESET";
  user.scene = "SAMPLEPOOL";
  user.BWidth = 100;
  user.BHeight = 60;
  // The form is used without an MCListBox around it. With comboBoxListe and SendEventsToParent
  // set, its input reaches the user element as words and not the master as commands.
  MCListBoxForm form;
  form.CreateElement(&user, nullptr, &facade, 12);
  form.comboBoxListe = true;
  form.SendEventsToParent = true;
  ws->show(form.hwnd(), true);
  for (int i = 0; i < 3; ++i) form.List1->addString("p" + std::to_string(i));
  // Starts silently on the last of three rows, so Up goes to 1, the first Down returns to 2 and
  // the second Down has nowhere to go.
  form.SetSelectedIndex(2, false);
  ws->setFocus(form.List1->hwnd());
  for (int k : {vk::Up, vk::Down, vk::Down}) {  // the last moves nothing
    ws->injectKey(k, true);
    ws->processPendingMessagesOnce();
  }
  // Up is 38 and Down is 40. A key that moves the selection brings no ListClick with it, and the
  // key that moves nothing is still reported.
  EXPECT_EQ(user.words, (std::vector<std::string>{"ListKeyDown,12,38,0,SAMPLEPOOL,3,MX_PRESET",
                                                  "ListKeyDown,12,40,0,SAMPLEPOOL,3,MX_PRESET",
                                                  "ListKeyDown,12,40,0,SAMPLEPOOL,3,MX_PRESET"}));
  user.words.clear();
  // The last Down changed no selection, so a click suppression set for it would still be waiting
  // here and would swallow this press. The ListClick has to arrive.
  const plat::Rect r = ws->windowRect(form.List1->hwnd());
  ws->injectMouseMove({r.left + 5, r.top + 4});
  ws->injectMouseButton(plat::gui::button::Left, true);
  ws->processPendingMessagesOnce();
  EXPECT_EQ(user.words, (std::vector<std::string>{"ListClick,12,SAMPLEPOOL,3,MX_PRESET"}));
}

TEST_F(ListBoxTest, EntriesAddRemoveAndScrollWithWrapAround) {
  MCListBox& l = build();
  EXPECT_EQ(l.SetTopElement(0), 0);  // an empty list returns at once
  EXPECT_EQ(l.SetTopElementUp(1), 0);
  for (int i = 0; i < 3; ++i) l.AddToList("x");
  // AddToList returns the new number of entries. RemoveFromList answers -1 on either side of the
  // valid range, here for -1 and for 4 with four entries.
  EXPECT_EQ(l.AddToList("x"), 4);
  EXPECT_EQ(l.RemoveFromList(-1), -1);
  EXPECT_EQ(l.RemoveFromList(4), -1);
  EXPECT_EQ(l.RemoveFromList(0), 0);
  EXPECT_EQ(l.GetElementNumber(), 3);
  l.ResetList();
  for (int i = 0; i < 10; ++i) l.AddToList("entry " + std::to_string(i));

  struct Case {
    bool up;
    int step, asked;
  };
  // From top index 2 the list is asked for `asked`; 7 rows show (the last
  // one cut), so it stops at 3.
  for (const Case c : {Case{true, 3, 9}, Case{false, 9, 1}, Case{false, 25, 7}, Case{true, 1, 1}}) {
    l.SetTopElement(2);
    c.up ? l.SetTopElementUp(c.step) : l.SetTopElementDown(c.step);
    EXPECT_EQ(l.GetTopIndex(), std::min(c.asked, 3)) << c.up << c.step;
  }
  // The last case stepped up by one from 2 and left the top at 1.
  EXPECT_EQ(l.GetTopelement(), "entry 1");
}

// A blank after a comma began the next entry: " two, three" and " four".
TEST(ListFillFields, BlanksAroundAFieldAreNotPartOfIt) {
  // Quotes protect commas and blanks inside them, and text between the closing quote and the next
  // comma is dropped. Two commas in a row give an empty field, while an empty line gives no field
  // at all.
  struct Case {
    const char* line;
    std::vector<std::string> fields;
  } cases[] = {
      {"one, \"two, three\", four", {"one", "two, three", "four"}},
      {"one,\"two, three\",four", {"one", "two, three", "four"}},
      {"  a  ,\t b\r\n c ", {"a", "b", "c"}},
      {"\" kept inside \"  , x", {" kept inside ", "x"}},
      {"a b,,c", {"a b", "", "c"}},
      {"\"q\" tail,next", {"q", "next"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(listFillFields(c.line), c.fields) << c.line;
}

TEST_F(ListBoxTest, FillFromATextFileByFieldsAndFailCleanlyOnAMissingOne) {
  const testsupport::TempDir& dir = root();
  // Windows-1252 on disk: 0xB0 is the degree sign.
  dir.write("c/list.txt", "one,\"two, three\",four\r\n5\xB0\r\n");
  const std::string path = "C:\\list.txt";
  MCListBox& l = build();
  l.AddToList("kept");
  // The result counts the added entries, not the total: four fields follow the "kept" entry, which
  // makes five.
  EXPECT_EQ(l.FillListByTextfile(path), 4);
  std::vector<std::string> got;
  for (int i = 0; i < l.GetElementNumber(); ++i) got.push_back(l.GetElement(i));
  EXPECT_EQ(got, (std::vector<std::string>{"kept", "one", "two, three", "four", "5\u00B0"}));
  // A missing file answers -1 and leaves the entries as they were.
  EXPECT_EQ(l.FillListByTextfile(path + ".missing"), -1);
  EXPECT_EQ(l.GetElementNumber(), 5);
}

TEST_F(ListBoxTest, VisibilityHidesTheHostAndKeepsTheState) {
  // This setting makes the element keep its state in the store, where slot 2 holds the state word.
  record.Persistent = "Globale";
  MCListBox& l = build();
  const plat::gui::Hwnd host = l.host().hwnd();
  EXPECT_EQ(ws->parent(host), scene);
  EXPECT_TRUE(ws->isShown(host));
  l.SetElementVisible(false);
  EXPECT_FALSE(ws->isShown(host));
  EXPECT_EQ(store.GetPersistantValue("SP_LIST", 2), "invisible");
  build();  // a kept "invisible" starts hidden
  EXPECT_FALSE(ws->isShown(list->host().hwnd()));
  list->SetElementVisible(true);
  EXPECT_TRUE(ws->isShown(list->host().hwnd()));
  EXPECT_EQ(store.GetPersistantValue("SP_LIST", 2), "passive");
  list->SetElementState(ElementState::Active);
  // Showing an element that is already visible must not reset it. Only the step out of invisible
  // sets the state to passive.
  list->SetElementVisible(true);
  EXPECT_EQ(list->BStatus(), ElementState::Active);
}

TEST_F(ListBoxTest, TheHostWindowGoesWithTheElement) {
  // The handle is copied because the host object goes with the element. UnloadAll merely hides the
  // window; destroying the element destroys it.
  const plat::gui::Hwnd host = build().host().hwnd();
  list->UnloadAll();
  EXPECT_TRUE(ws->isWindow(host));
  EXPECT_FALSE(ws->isShown(host));
  list.reset();
  EXPECT_FALSE(ws->isWindow(host));
}

TEST_F(ListBoxTest, BackColourSetWithoutRefreshWaitsForRefreshElement) {
  MCListBox& l = build();
  // With false, only the stored setting changes, and the list window keeps its white background
  // until the refresh.
  l.SetTEBackcolor("&H00FF00", false);
  EXPECT_EQ(l.GetTEBackcolor(), "&H00FF00");
  EXPECT_EQ(box().background(), plat::rgb(255, 255, 255));
  l.RefreshElement();
  EXPECT_EQ(box().background(), plat::rgb(0, 255, 0));
}

namespace {

// The menu the CONTEXTMENU special names: made from that record, opened by a
// right press in the list at the press, not by a left one.
class ShownMenu : public ElementControl {
 public:
  std::vector<plat::Point> shown;
  void ShowContext(int32_t x, int32_t y) override { shown.push_back({x, y}); }
};

class ListBoxMenuTest : public ListBoxTest {
 protected:
  void SetUp() override {
    // The base SetUp comes first because it assigns a new record, which would wipe out the
    // CONTEXTMENU special. The menu is made during build, so its record and the maker function
    // must be in place before that call.
    ListBoxTest::SetUp();
    menuRecord.buttonname = "SP_SAMPLE_CM";
    records.add("SP_SAMPLE_CM", menuRecord);
    facade.MakeContextMenu = [this](const MCTransferbutton& tb, ElementControl*) -> std::unique_ptr<ElementControl> {
      madeFrom.push_back(tb.buttonname);
      auto m = std::make_unique<ShownMenu>();
      // Only an observer: the element owns the menu, and this pointer must not be followed once
      // UnloadAll has run.
      menu = m.get();
      return m;
    };
    record.AddSpecial("CONTEXTMENU", "SP_SAMPLE_CM");
    build(1);
  }
  void press(int button) {
    const plat::Rect r = ws->windowRect(box().hwnd());
    ws->injectMouseMove({r.left + 5, r.top + 4});
    ws->injectMouseButton(button, true);
    ws->injectMouseButton(button, false);
    ws->processPendingMessagesOnce();
  }
  MCTransferbutton menuRecord;
  std::vector<std::string> madeFrom;
  ShownMenu* menu = nullptr;
};

TEST_F(ListBoxMenuTest, ARightPressInTheListOpensTheMenuItsSpecialNames) {
  EXPECT_EQ(madeFrom, std::vector<std::string>{"SP_SAMPLE_CM"});
  ASSERT_NE(menu, nullptr);
  press(plat::gui::button::Left);
  EXPECT_TRUE(menu->shown.empty());
  press(plat::gui::button::Right);
  const plat::Rect r = ws->windowRect(box().hwnd());
  // The menu receives the point of the press in the same coordinates as the injected pointer, not
  // relative to the list.
  EXPECT_EQ(menu->shown, (std::vector<plat::Point>{{r.left + 5, r.top + 4}}));
  list->UnloadAll();
  EXPECT_EQ(list->menu(), nullptr) << "the menu goes with its element";
}

}  // namespace
