/*
 * Checks a list element that shows one of its entries in place of the text of its passive picture.
 * Entries count from 1, and a new list has the top index 0, so the picture's own text is shown
 * until an entry is brought to the top. Adding and removing change the list alone; setting the
 * top, stepping or a fill that finds entries changes the shown text. The file tests write below
 * root(), where the folder c stands for drive C:.
 */
#include "skin/elements/MCTextListBox.h"

#include <gtest/gtest.h>

#include "platform/files/Files.h"
#include "support/TempDir.h"
#include "support/kit/elements/ElementWorld.h"

namespace {

class TextListBoxTest : public ::testing::Test, protected testsupport::ElementWorld<> {
 protected:
  // An empty root leaves it to each test which files the element can find.
  TextListBoxTest() : ElementWorld({.root = testsupport::HeadlessWorld::Root::Empty}) {}
  void SetUp() override {
    MCTransferBitmap b;
    b.name = "pas";
    b.SubTyp = "BMP";
    b.Path = "pas.bmp";
    b.Font = "DejaVu Sans";
    b.Size = 10;
    b.text = "from the picture";
    // The key must be the name the record gives as its passive picture. Without that picture the
    // list has no text to show, as a later test checks.
    bitmaps.add("pas", b);
    record = testsupport::elementRecord({.name = "VG_VOICES",
                                         .subtype = "TEXTLISTBOX",
                                         .function = "Voices",
                                         .place = plat::Rect::fromSize(10, 20, 120, 20),
                                         .passive = "pas"});
  }

  // The entries are added after the element is made and none is brought to the top, so the top
  // index is still 0 on return.
  MCTextListBox& build(std::vector<std::string> entries = {}) {
    make(list, record, 4);
    for (const auto& e : entries) list->AddToList(e);
    return *list;
  }
  std::vector<std::string> entries() {
    std::vector<std::string> got;
    for (int i = 1; i <= list->GetElementNumber(); ++i) got.push_back(list->GetElement(i));
    return got;
  }

  MCTransferbutton record;
  std::unique_ptr<MCTextListBox> list;
};

}  // namespace

TEST_F(TextListBoxTest, StepsWrapAroundTheEntries) {
  struct Case {
    const char* what;
    int count, top;
    bool up;
    int step, shown;
  };
  // Up lowers the index and down raises it, both going round the ends. Up 3 from 2 passes 1 and 5
  // to reach 4; down 10 in a list of five goes round twice. From 0 even a step of 0 lands on the
  // last entry.
  for (const Case& c : {Case{"up 3 from 2", 5, 2, true, 3, 4}, Case{"down 2 from 4", 5, 4, false, 2, 1},
                        Case{"down 10 from 1", 5, 1, false, 10, 1}, Case{"step 0", 5, 3, false, 0, 3},
                        Case{"up 0 from 0", 3, 0, true, 0, 3}, Case{"up 7 from 1", 3, 1, true, 7, 3}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> texts;
    for (int i = 1; i <= c.count; ++i) texts.push_back("entry " + std::to_string(i));
    MCTextListBox& l = build(texts);
    // A top of 0 is not set but left as a new list has it.
    if (c.top > 0) l.SetTopElement(skin::Variant(c.top));
    c.up ? l.SetTopElementUp(c.step) : l.SetTopElementDown(c.step);
    EXPECT_EQ(l.GetTopIndex(), c.shown);
    EXPECT_EQ(l.ShownText(), "entry " + std::to_string(c.shown));
  }
}

TEST_F(TextListBoxTest, AnEmptyListReturnsAtOnceFromEverySettingOfItsTop) {
  MCTextListBox& l = build();
  EXPECT_EQ(l.ShownText(), "from the picture");
  // An empty list does not even store the index, whereas a list with entries keeps one that is out
  // of range.
  l.SetTopElement(skin::Variant(2));
  l.SetTopElementUp(1);
  l.SetTopElementDown(1);
  EXPECT_EQ(l.GetTopIndex(), 0);
  EXPECT_EQ(l.ShownText(), "from the picture");
  EXPECT_EQ(l.GetTopelement(), "");
}

TEST_F(TextListBoxTest, EntriesAreAddedRemovedAndResetWithoutTouchingTheShownText) {
  MCTextListBox& l = build();
  EXPECT_EQ(l.AddToList("a"), 1);
  EXPECT_EQ(l.ShownText(), "from the picture");
  l.AddToList("b");
  l.AddToList("c");
  // The index may come as text holding a number.
  l.SetTopElement(skin::Variant("2"));
  // Valid indexes are 1 to 3 here; -1 reports that nothing was removed.
  EXPECT_EQ(l.RemoveFromList(0), -1);
  EXPECT_EQ(l.RemoveFromList(4), -1);
  EXPECT_EQ(l.RemoveFromList(2), 2);
  EXPECT_EQ(entries(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(l.ShownText(), "b");  // until the next showing
  // The index stayed at 2, which is now "c" since the later entries moved up, while "b" is still
  // on show.
  EXPECT_EQ(l.GetTopelement(), "c");
  // An index without entry is stored and shows nothing new.
  l.SetTopElement(skin::Variant(9));
  EXPECT_EQ(l.GetTopIndex(), 9);
  EXPECT_EQ(l.ShownText(), "b");
  l.ResetList();
  EXPECT_EQ(l.GetElementNumber(), 0);
  // A reset empties the shown text and does not bring back the picture's.
  EXPECT_EQ(l.ShownText(), "");
}

TEST_F(TextListBoxTest, FillFromAWindows1252FileOrKeepTheListWhenItCannotBeRead) {
  const testsupport::TempDir& dir = root();
  // Windows-1252 on disk: 0xE9 is "é", 0x80 the euro sign.
  dir.write("c/voices.txt", "Caf\xE9,\"Bass, deep\"\r\n5 \x80\r\n");
  dir.write("c/folder/inside.txt", "x");
  MCTextListBox& l = build({"kept"});
  // Both commas and line ends separate entries, but the comma inside the quotes belongs to its
  // entry. The fill replaces "kept".
  EXPECT_EQ(l.FillListByTextfile("C:\\voices.txt"), 3);
  const std::vector<std::string> filled{"Caf\u00E9", "Bass, deep", "5 \u20AC"};
  EXPECT_EQ(entries(), filled);
  EXPECT_EQ(l.GetTopIndex(), 1);
  EXPECT_EQ(l.ShownText(), "Caf\u00E9");
  // Moved off 1, so that a failed fill which reset the index would be noticed.
  l.SetTopElement(skin::Variant(2));
  for (const char* bad : {"C:\\missing.txt", "C:\\folder", ""}) {
    SCOPED_TRACE(bad);
    // -1 means the source could not be read; a readable file without entries gives 0 instead.
    EXPECT_EQ(l.FillListByTextfile(bad), -1);
    EXPECT_EQ(entries(), filled);
    EXPECT_EQ(l.GetTopIndex(), 2);
    EXPECT_EQ(l.ShownText(), "Bass, deep");
  }
}

TEST_F(TextListBoxTest, FillFromAFolderListing) {
  const testsupport::TempDir& dir = root();
  dir.write("c/voices/one.wav", "x");
  dir.write("c/voices/two.wav", "x");
  dir.write("c/voices/notes.txt", "x");
  MCTextListBox& l = build({"kept"});
  // Only names matching the pattern are taken, without their folder, and they replace the old
  // entry.
  EXPECT_EQ(l.FillListByScanDir("C:\\voices\\*.wav", true, "ignored"), 2);
  std::vector<std::string> got = entries();
  // Sorted because the test does not depend on the order in which the folder is listed.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"one.wav", "two.wav"}));
  EXPECT_EQ(l.GetTopIndex(), 1);
}

// A fill that found nothing left the top index where it was.
TEST_F(TextListBoxTest, AnEmptyFillSetsTheTopIndexToOneAndKeepsTheShownText) {
  const testsupport::TempDir& dir = root();
  dir.write("c/empty.txt", "");
  dir.write("c/none/notes.txt", "x");
  MCTextListBox& l = build({"kept"});
  EXPECT_EQ(l.GetTopIndex(), 0);
  EXPECT_EQ(l.FillListByTextfile("C:\\empty.txt"), 0);
  // The index moves from 0 to 1 although there is no entry 1, so the shown text has nothing to
  // change to.
  EXPECT_EQ(l.GetTopIndex(), 1);
  l.SetTopElementUp(0);  // an empty list keeps it
  EXPECT_EQ(l.FillListByScanDir("C:\\none\\*.wav", true, ""), 0);
  EXPECT_EQ(l.GetTopIndex(), 1);
  EXPECT_EQ(l.ShownText(), "from the picture");
}

TEST_F(TextListBoxTest, SpecialsAndSettersWorkOnThePicturesText) {
  struct Case {
    const char* key;
    const char* value;
    std::string font, style, colour;  // "" for a setting not checked
    int size;
  };
  // Style words read back as numbers, "bolditalic" as 4 and an unknown word as 0. A size that is
  // no number leaves the picture's 10, and a short colour is filled up to six digits.
  for (const Case& c :
       {Case{"STYLE", "bolditalic", "", "4", "", 10}, Case{"STYLE", "Fancy", "", "0", "", 10},
        Case{"FONT", "DejaVu Serif", "DejaVu Serif", "0", "", 10}, Case{"FontSize", "14", "", "0", "", 14},
        Case{"FontSize", "big", "", "0", "", 10}, Case{"ForeColor", "&HFF", "", "0", "&H0000FF", 10}}) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    record.UnloadAll();
    record.AddSpecial(c.key, c.value);
    MCTextListBox& l = build();
    if (!c.font.empty()) {
      EXPECT_EQ(l.GetTEFont(), c.font);
    }
    EXPECT_EQ(l.GetTEStyle(), c.style);
    EXPECT_EQ(l.GetTEFontSize(), c.size);
    if (!c.colour.empty()) {
      EXPECT_EQ(l.GetTEForeColor(), c.colour);
    }
  }
  MCTextListBox& l = build();
  // Without a refresh the getter still returns the new value at once.
  l.SetTEStyle("6", false);
  l.SetTEStyle("many", false);  // no number: no change
  l.SetTEAlignment("7", true);
  l.SetTEForeColor("&H00FF00", true);
  EXPECT_EQ(l.GetTEStyle(), "6");
  EXPECT_EQ(l.GetTEAlignment(), "7");
  EXPECT_EQ(l.GetTEForeColor(), "&H00FF00");
}

TEST_F(TextListBoxTest, WithoutAPassivePictureOrBeforeCreationNothingAnswers) {
  MCTextListBox before;
  EXPECT_EQ(before.AddToList("x"), 0);
  EXPECT_EQ(before.GetElementNumber(), 0);
  // The list still takes entries without a picture, but settings have nothing to act on: the size
  // reads 0, the font is empty and choosing an entry shows nothing.
  record.Passive.clear();
  MCTextListBox& l = build({"a"});
  l.SetTEFontSize(12, true);
  EXPECT_EQ(l.GetTEFontSize(), 0);
  EXPECT_EQ(l.GetTEFont(), "");
  l.SetTopElement(skin::Variant(1));
  EXPECT_EQ(l.ShownText(), "");
}

TEST_F(TextListBoxTest, AKeptInvisibleStateOutlivesARestart) {
  record.Persistent = "Globale";
  MCTextListBox& l = build();
  l.SetElementVisible(false);
  // Hiding is stored as a word under the element's name, and the next element made from the record
  // reads it as status 4.
  EXPECT_EQ(store.GetPersistantValue("VG_VOICES", 2), "invisible");
  EXPECT_EQ(build().BStatus(), std::optional<int32_t>(4));
}
