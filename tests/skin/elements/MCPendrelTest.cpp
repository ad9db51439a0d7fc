/*
 * Tests MCPendrel as a list view: numbered specials become column, font and icon definitions, and
 * from these a list is made in the treelist library under the element's name. The tests compare
 * the definitions held by the element with the list found in the library, then call the ListView
 * methods or inject input and read the events recorded by the master. The library is shared
 * between tests, so a view is destroyed before the next one with the same name is built.
 */
#include "skin/elements/MCPendrel.h"

#include <gtest/gtest.h>

#include "platform/gui/VirtualKeys.h"
#include "platform/treelist/TreeListLibrary.h"
#include "support/kit/elements/ElementWorld.h"

namespace {

namespace tl = plat::treelist;

// Records the keys handed to the skin engine's key handling.
struct KeyRecordingMaster : FakeAppMaster {
  std::vector<int32_t> keys;
  // Keeps the key alone; the second argument plays no part in these tests.
  void KeyDown(int32_t key, int32_t) override { keys.push_back(key); }
};

class ListViewTest : public ::testing::Test, protected testsupport::ElementWorld<KeyRecordingMaster> {
 protected:
  ListViewTest() : ElementWorld({.scene = {0, 0, 500, 400}}) {}
  void SetUp() override {
    facade.appPath = "C:\\Q\\";
    master.scenes["SAMPLEPOOL"] = 3;
    freshRecord();
  }
  // Assigns a whole new record. The loops below need this because AddSpecial adds to what the
  // previous round left.
  void freshRecord() {
    record = testsupport::elementRecord({.name = "SP_FILES",
                                         .subtype = "LISTVIEW",
                                         .scene = "SAMPLEPOOL",
                                         .place = plat::Rect::fromSize(20, 30, 240, 150)});
  }
  void TearDown() override {
    // The view goes first, while the library still holds its list. Unloading the library
    // afterwards keeps a list named SP_FILES from reaching the next test.
    view.reset();
    tl::library().UnloadAll();
  }
  void specials(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    for (auto [key, value] : pairs) record.AddSpecial(key, value);
  }
  MCPendrel& build() { return make(view, record, 12); }
  // Looked up by name on each call, so the answer follows a rebuilt or destroyed view instead of
  // being a stale pointer.
  tl::TreeList* list() { return tl::library().list("SP_FILES"); }
  std::vector<std::string> titles() {
    std::vector<std::string> out;
    // Without a list the loop does not start and the result is empty, which a comparison reports
    // as a plain mismatch.
    for (int32_t c = 0; list() && c < list()->columnCount(); ++c) out.push_back(list()->column(c)->title);
    return out;
  }
  const RecordedEvent* lastEvent() { return master.events.empty() ? nullptr : &master.events.back(); }

  MCTransferbutton record;
  std::unique_ptr<MCPendrel> view;
};

TEST_F(ListViewTest, ColumnsAreReadFromNumberedSpecialsUpToTheFirstGap) {
  // 500 per mille halves the sizes given in the specials: column width 200 becomes 100 and picture
  // width 40 becomes 20.
  master.coordinateFactorPermille = 500;
  // Keys match without case and the first entry wins, so "K_NAME" stays the title of column 1. A
  // font index that is no number reads as 0. &HFF8000 holds blue, green, red, which gives red 0,
  // green 128, blue 255. COLUMN4 is not reached because there is no COLUMN3.
  specials({{"Column1", "K_NAME"},
            {"COLUMNWIDTH1", "200"},
            {"COLUMNFONTINDEX1", "x"},
            {"COLUMNBGCOLOR1", "&HFF8000"},
            {"COLUMN1", "second spelling"},
            {"COLUMN2", "Size"},
            {"COLUMNFONTINDEX2", "1"},
            {"COLUMNBGPICTURE2", "col.bmp"},
            {"COLUMNBGPICTUREWIDTH2", "40"},
            {"COLUMN4", "Ignored"}});
  const auto& columns = build().definitions().columns;
  ASSERT_EQ(columns.size(), 3u);  // slot 0 and two columns
  struct Case {
    std::string title;
    int32_t width, font;
    std::string picture;
    int32_t pictureWidth, red, green, blue;
  };
  const Case expected[] = {{"K_NAME", 100, 0, "", 0, 0, 128, 255},
                           {"Size", 0, 1, "C:\\Q\\pics\\grafika\\col.bmp", 20, 0, 0, 0}};
  for (std::size_t i = 0; i < 2; ++i) {
    // Slot 0 is a filler so that the numbers in the specials serve as indexes; the first real
    // column is at 1.
    const ListViewColumn& c = columns[i + 1];
    const Case& e = expected[i];
    EXPECT_EQ(c.title, e.title) << i;
    EXPECT_EQ(c.width, e.width) << i;
    EXPECT_EQ(c.fontIndex, e.font) << i;
    EXPECT_EQ(c.picture, e.picture) << i;
    EXPECT_EQ(c.pictureWidth, e.pictureWidth) << i;
    EXPECT_EQ((std::vector<int32_t>{c.red, c.green, c.blue}), (std::vector<int32_t>{e.red, e.green, e.blue})) << i;
  }
}

TEST_F(ListViewTest, FontsAndIconsTakeTheirDefaults) {
  // A flag is on only when its text is "true" in either case, so BOLD2 with "1" stays off.
  // ICONNAME3 is lost because ICONNAME2 is missing.
  specials({{"FONTNAME1", "DejaVu Sans"},
            {"BOLD1", "True"},
            {"FONTCOLOR1", "&HFF"},
            {"FONTNAME2", "Serif"},
            {"BOLD2", "1"},
            {"ITALIC2", "true"},
            {"FONTSIZE2", "14"},
            {"ICONNAME1", "wave"},
            {"REG1", "ico"},
            {"ICONNAME3", "skipped"}});
  MCPendrel& v = build();
  const auto& fonts = v.definitions().fonts;
  ASSERT_EQ(fonts.size(), 3u);
  EXPECT_EQ(fonts[1].height, 10);  // no size: 10
  EXPECT_TRUE(fonts[1].bold);
  EXPECT_EQ((std::vector<int32_t>{fonts[1].red, fonts[1].green, fonts[1].blue}), (std::vector<int32_t>{255, 0, 0}));
  EXPECT_FALSE(fonts[2].bold);
  EXPECT_TRUE(fonts[2].italic);
  EXPECT_EQ(fonts[2].height, 14);
  const auto& icons = v.definitions().icons;
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[1].path, "C:\\Q\\pics\\grafika\\");  // no ICONPATH1: the folder alone
  EXPECT_EQ(icons[1].type, "ico");
}

TEST_F(ListViewTest, AtMostAHundredColumnsAreRead) {
  for (int i = 1; i <= 101; ++i) record.AddSpecial("COLUMN" + std::to_string(i), "c" + std::to_string(i));
  // The definitions hold slot 0 and a hundred columns, while the list itself has no filler column
  // and shows 100.
  EXPECT_EQ(build().definitions().columns.size(), 101u);
  EXPECT_EQ(list()->columnCount(), 100);
}

TEST_F(ListViewTest, TheListIsMadeFromTheDefinitions) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> specials;
    std::vector<std::string> titles;
    bool header;
  };
  const Case cases[] = {
      // No column: one untitled column as wide as the element.
      {{}, {""}, true},
      {{{"NOHEADER", "true"}}, {""}, false},
      // A column whose font is no definition is left out; the others still come.
      {{{"FONTNAME1", "DejaVu Sans"},
        {"COLUMN1", "Name"},
        {"COLUMNFONTINDEX1", "1"},
        {"COLUMN2", "Bad"},
        {"COLUMNFONTINDEX2", "7"},
        {"COLUMN3", "Kind"}},
       {"Name", "Kind"},
       true},
  };
  for (const Case& c : cases) {
    freshRecord();
    for (auto [key, value] : c.specials) record.AddSpecial(key, value);
    build();
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(titles(), c.titles);
    EXPECT_EQ(list()->hasHeader(), c.header);
    // The two cases without a column special end up here, and their single column takes the
    // element's width of 240.
    if (c.titles.size() == 1) {
      EXPECT_EQ(list()->column(0)->width, 240);
    }
    // The next round builds a list with the same name, so this one has to be gone first.
    view.reset();
  }
}

TEST_F(ListViewTest, AColumnInsertedAfterADeleteGoesAfterTheColumnsLeft) {
  struct Case {
    int deletes;
    std::vector<std::string> titles;
  };
  for (const Case& c : {Case{0, {"A", "B", "New"}}, Case{1, {"B", "New"}}, Case{2, {"New"}}}) {
    freshRecord();
    specials({{"FONTNAME1", "DejaVu Sans"},
              {"COLUMN1", "A"},
              {"COLUMNFONTINDEX1", "1"},
              {"COLUMN2", "B"},
              {"COLUMNFONTINDEX2", "1"}});
    MCPendrel& v = build();
    // Deleting index 0 again works because the columns left move down by one.
    for (int i = 0; i < c.deletes; ++i) v.ListViewDeleteColumn(0);
    // The result is the index of the new column: 2 after no delete, 1 after one and 0 after two.
    EXPECT_EQ(v.ListViewInsertColumn("New", 50, 1, "", 0, 0, 0, 0, 0), 2 - c.deletes) << c.deletes;
    EXPECT_EQ(titles(), c.titles) << c.deletes;
    view.reset();
  }
}

TEST_F(ListViewTest, RowsTakeTheirFontAndAnUnknownFontInsertsNothing) {
  specials({{"FONTNAME1", "DejaVu Sans"}, {"FONTCOLOR1", "&H0000FF"}, {"FONTSIZE1", "16"}});
  MCPendrel& v = build();
  // The last argument picks a font definition. 1 is the only one defined, 0 is accepted without a
  // definition, and 2 names none, so "lost" is not inserted and position 1 is still free for the
  // next row.
  v.ListViewInsertListItem(0, "kick.wav", -1, 1);
  v.ListViewInsertListItem(1, "lost", -1, 2);
  v.ListViewInsertListItem(1, "snare.wav", -1, 0);
  EXPECT_EQ(v.ListViewGetListItemCount(), 2);
  EXPECT_EQ(v.ListViewGetListItemText(0, 0), "kick.wav");
  EXPECT_EQ(v.ListViewGetListItemText(1, 0), "snare.wav");
  // A 16 high font must fit into its row.
  EXPECT_GE(list()->rowHeight(), 16);
  v.ListViewSetListItemText(1, 0, "clap.wav");
  v.ListViewSelectListItem(1);
  EXPECT_EQ(v.ListViewGetSelectedListItem(), 1);
  EXPECT_EQ(v.ListViewGetListItemText(1, 0), "clap.wav");
  v.ListViewDeleteListItem(0);
  EXPECT_EQ(v.ListViewGetListItemCount(), 1);
}

TEST_F(ListViewTest, PaintShowsTheListUnlessTheElementIsInvisible) {
  MCPendrel& v = build();
  const plat::gui::Hwnd host = v.listHost()->hwnd();
  EXPECT_FALSE(ws->isShown(host));  // hidden until painted
  struct Case {
    int32_t state;
    bool shown;
  };
  for (const Case c :
       {Case{ElementState::Passive, true}, {ElementState::Invisible, false}, {ElementState::Active, true}}) {
    // Setting the state with true also repaints, which is what shows or hides the host.
    v.SetElementState(c.state, true);
    EXPECT_EQ(ws->isShown(host), c.shown) << c.state;
  }
  EXPECT_EQ(ws->parent(host), scene);
  EXPECT_EQ(ws->placement(host), plat::Rect::fromSize(20, 30, 240, 150));
  EXPECT_TRUE(ws->isDescendant(host, ws->focus()));  // the list has the keyboard focus
}

TEST_F(ListViewTest, ATreeViewShowsNoListAndAnswersNothing) {
  record.Buttonsubtyp = "treeview";
  specials({{"COLUMN1", "Name"}});
  MCPendrel& v = build();
  v.Paint();
  ASSERT_NE(v.treeHost(), nullptr);
  EXPECT_FALSE(ws->isShown(v.treeHost()->hwnd()));
  // Slot 0 alone: a tree view does not read COLUMN1 even though the special is there.
  EXPECT_EQ(v.definitions().columns.size(), 1u);
  // The list methods must stand being called without a list. The insert does nothing and the
  // queries answer 0 and an empty text.
  v.ListViewInsertListItem(0, "x", 0, 0);
  EXPECT_EQ(v.ListViewGetListItemCount(), 0);
  EXPECT_EQ(v.ListViewGetListItemText(0, 0), "");
}

TEST_F(ListViewTest, InputInTheListGoesOutAsUniversalEvents) {
  MCPendrel& v = build();
  // Position 99 lies past the end of such a short list, yet the rows are still added.
  for (const char* name : {"kick.wav", "snare.wav", "hat.wav"}) v.ListViewInsertListItem(99, name, -1, 0);
  v.Paint();
  const tl::TreeList& l = *list();
  const plat::Rect r = ws->windowRect(l.hwnd());
  // Skips the header and one row, which puts the pointer 3 pixels into row 1.
  const int y = l.headerHeight() + l.rowHeight() + 3;
  ws->injectMouseMove({r.left + 30, r.top + y});
  ws->injectMouseButton(plat::gui::button::Left, true);
  ws->processPendingMessagesOnce();
  // The press may cause other events too, so the wanted one is searched for by name instead of by
  // position.
  const RecordedEvent* down = nullptr;
  for (const auto& e : master.events)
    if (e.name == "ListMouseDown") down = &e;
  ASSERT_NE(down, nullptr);
  // The values start with the element index 12 and end with the row that was hit, 1. The pointer
  // position is relative to the list window.
  EXPECT_EQ(down->values, (skin::VariantList{12, 1, 0, 30.0, static_cast<double>(y), "SAMPLEPOOL", 3, "SP_FILES", 1}));
  ws->injectMouseButton(plat::gui::button::Left, false);
  ws->injectKey(plat::gui::vk::Down, true);
  ws->processPendingMessagesOnce();
  ASSERT_NE(lastEvent(), nullptr);
  EXPECT_EQ(lastEvent()->name, "ListKeyDown");
  EXPECT_EQ(lastEvent()->values, (skin::VariantList{12, plat::gui::vk::Down, 0, "SAMPLEPOOL", 3, "SP_FILES"}));
  // The press selected row 1, and Down moved the selection on to row 2.
  EXPECT_EQ(v.ListViewGetSelectedListItem(), 2);
  // The scene's shortcuts see the key as well.
  EXPECT_EQ(master.keys, std::vector<int32_t>{plat::gui::vk::Down});
}

TEST_F(ListViewTest, InboundWordsMatchWithoutCaseAndGoOutAsWritten) {
  MCPendrel& v = build();
  // Drops whatever the build may have sent, so that only the words below are counted.
  master.events.clear();
  // The word is recognised in lower case and leaves in exactly that spelling.
  v.UniversalObjectBefehl("listmouseup", {12, 2, 1, 5.0, 6.0, "SAMPLEPOOL", 3, "SP_FILES"});
  v.UniversalObjectBefehl("ListKeyUp", {12, "not a key", 0, "SAMPLEPOOL", 3, "SP_FILES"});  // does not convert
  v.UniversalObjectBefehl("OLEDragDrop", {"data", 1, 1, 0, 5, 6});                          // drag-and-drop is off
  ASSERT_EQ(master.events.size(), 1u);
  EXPECT_EQ(master.events[0].name, "listmouseup");
}

}  // namespace
