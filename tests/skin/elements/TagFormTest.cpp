/*
 * Checks how a tag host and the element around it turn text changes, settings and exports into
 * calls on a tag control. The control is replaced by one that writes each call as a line of text
 * into a vector owned by the fixture, so a test compares whole call lists and thereby fixes order,
 * arguments and the absence of extra calls. The host tests create the host directly, while the
 * element tests fill a record with specials first and then build, since the specials are read
 * during creation. Calls made while setting up stay in the vector until a test clears it.
 */
#include "skin/elements/TagForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/elements/MCTaggenerator.h"
#include "support/kit/elements/ElementWorld.h"
#include "support/world/HeadlessWorld.h"

namespace {

using Calls = std::vector<std::string>;

// Stands in for the tag control: notes every call the host makes.
class RecordingControl : public TagControl {
 public:
  RecordingControl(Calls& calls, plat::gui::Hwnd host) : calls_(calls), host_(host) {}
  // Answers with the host's own handle, so the control has no window of its own and visibility can
  // be checked on the host alone.
  plat::gui::Hwnd hwnd() const override { return host_; }
  void place(const plat::Rect& r) override {
    note("place " + std::to_string(r.width()) + "x" + std::to_string(r.height()));
  }
  void show(bool v) override { note(v ? "show" : "hide"); }
  void TagTempPath(const std::string& f) override { note("TempPath " + f); }
  void TagMaxLetters(int32_t n) override { note("MaxLetters " + std::to_string(n)); }
  void TagLetterCount(int32_t n) override { note("Count " + std::to_string(n)); }
  // The cast cuts off the fraction, so a width of 200.0 is noted as "Width 200" and the expected
  // texts need no decimals.
  void TagWidth(float w) override { note("Width " + std::to_string(int(w))); }
  void TagHeight(float h) override { note("Height " + std::to_string(int(h))); }
  void TagTransparentColor(int32_t c) override { note("Transparent " + hex(c)); }
  void TagInit() override { note("Init"); }
  void TagAddLetter(const std::string& b, int32_t p, const std::string& l) override {
    note("Add " + b + " " + std::to_string(p) + " " + l);
  }
  void TagRemoveLetter(int32_t p) override { note("Remove " + std::to_string(p)); }
  void TagClear() override { note("Clear"); }
  void TagDistort(int16_t m) override { note("Distort " + std::to_string(m)); }
  void TagUndo() override { note("Undo"); }
  void TagRedo() override { note("Redo"); }
  // The comma operator notes the call first and then yields the fixed id, which lets a test see
  // that the control's answer comes back through the host.
  std::string TagLoad(const std::string& p) override { return note("Load " + p), "id7"; }
  bool TagSave(const std::string& p, const std::string& id) override {
    note("Save " + p + " " + id);
    return true;
  }
  void TagLoadBackground(const std::string& p) override { note("Background '" + p + "'"); }
  void TagSetColor(int32_t c) override { note("Color " + hex(c)); }
  void TagSetMarkColors(int32_t i, int32_t o, int32_t p) override {
    note("Marks " + hex(i) + " " + hex(o) + " " + hex(p));
  }
  // The window handle differs from run to run, so only whether it is non-zero goes into the text.
  bool TagExport(int16_t x, int16_t y, float w, float h, const std::string& p, plat::gui::Hwnd win) override {
    note("Export " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(int(w)) + "x" +
         std::to_string(int(h)) + " " + p + (win ? " window" : " none"));
    return true;
  }

 private:
  static std::string hex(int32_t c) { return plat::text::colourToText(uint32_t(c)); }
  void note(const std::string& s) { calls_.push_back(s); }
  // A reference, not a copy: the vector must outlive the control. Both fixtures declare it before
  // the object that owns the control, and members are destroyed in reverse order.
  Calls& calls_;
  plat::gui::Hwnd host_;
};

class TagFormTest : public ::testing::Test {
 protected:
  testsupport::HeadlessWorld world;
  Calls calls;
  // Has to stay above the form, because members are initialised in declaration order and the form
  // takes this maker in its initialiser.
  TagControlMaker maker = [this](plat::gui::Hwnd h) { return std::make_unique<RecordingControl>(calls, h); };
  TagForm form{maker};

  void SetUp() override { form.make(); }
  // The host with `text` spelled and the font path set, the calls so far forgotten.
  void startFrom(const std::string& text) {
    // The path comes before the text because the picture names are built from it: "F\" and the
    // letter S give F\S.bmp.
    form.ChangeFontPath("F\\");
    form.Set_Text(text);
    calls.clear();
  }
};

// Change_Text sends the new count first and then just the differences. TAG to TAGS gives "Count 4"
// and one Add at 3, counted from zero. Removing the last letter of TAGS names 4, the old length,
// while taking out the A inside it names 1, its place counted from zero. An unchanged text still
// sends its count.
TEST_F(TagFormTest, AChangedTextReachesTheControlAsSingleLetters) {
  struct Case {
    const char* from;
    const char* to;
    Calls calls;
  };
  for (const Case& k : {
           Case{"TAG", "", {"Clear"}},
           Case{"TAG", "TAGS", {"Count 4", "Add F\\S.bmp 3 S"}},
           Case{"TAGS", "TAG", {"Count 3", "Remove 4"}},
           Case{"TAGS", "TGS", {"Count 3", "Remove 1"}},
           Case{"TAGS", "TA", {"Count 2", "Count 3", "Remove 3", "Count 2", "Remove 3"}},
           Case{"TA", "TAGS", {"Count 4", "Add F\\G.bmp 2 G", "Add F\\S.bmp 3 S"}},
           Case{"", "A", {"Count 1", "Add F\\A.bmp 0 A"}},
           Case{"TAG", "TAG", {"Count 3"}},
           // Same length: the changed letters are drawn anew, case included.
           Case{"TAG", "TIG", {"Count 3", "Remove 1", "Add F\\I.bmp 1 I"}},
           Case{"tag", "tAG", {"Count 3", "Remove 1", "Add F\\A.bmp 1 A", "Remove 2", "Add F\\G.bmp 2 G"}},
           Case{"ÄB", "ÄBC", {"Count 3", "Add F\\C.bmp 2 C"}},
       }) {
    // Every row starts from its own text, so the rows don't depend on their order.
    startFrom(k.from);
    form.Change_Text(k.to);
    // The row with the umlaut expects "Count 3" and place 2 for the C. A count of UTF-8 bytes
    // would give 4 and 3, so letters are what is counted.
    EXPECT_EQ(calls, k.calls) << k.from << " -> " << k.to;
    EXPECT_EQ(form.currentText(), k.to) << k.from << " -> " << k.to;
  }
}

// Unlike Change_Text, Set_Text compares nothing: it removes the old letters from the back, sends
// no count and adds the new ones at places counted from 1. XYZ to AB is therefore three removals,
// 3 down to 1, and two adds at 1 and 2.
TEST_F(TagFormTest, SetTextRebuildsWithEachLettersPicture) {
  startFrom("XYZ");
  form.Set_Text("AB");
  EXPECT_EQ(calls, (Calls{"Remove 3", "Remove 2", "Remove 1", "Add F\\A.bmp 1 A", "Add F\\B.bmp 2 B"}));
  form.ChangeFontPath("");
  calls.clear();
  form.Set_Text("C");
  // Two removals, because the text standing at this point is the AB of the first call.
  EXPECT_EQ(calls, (Calls{"Remove 2", "Remove 1", "Add C.bmp 1 C"}));
}

// The host keeps its own text for comparison, and undo, redo and load don't touch it. After all
// three it still holds TAG, so changing to TAGS adds just the S at 3. Clearing is different: it
// empties the kept text along with the control.
TEST_F(TagFormTest, UndoAndLoadLeaveTheCurrentText) {
  startFrom("TAG");
  form.Undo();
  form.Redo();
  EXPECT_EQ(form.LoadTagFromFile("C:\\t.qbt"), "id7");
  form.Change_Text("TAGS");  // compared with the text from before them
  EXPECT_EQ(calls, (Calls{"Undo", "Redo", "Load C:\\t.qbt", "Count 4", "Add F\\S.bmp 3 S"}));
  calls.clear();
  form.ClearTag();
  EXPECT_EQ(form.currentText(), "");
  EXPECT_EQ(calls, (Calls{"Clear"}));
}

// The temp path loses one trailing backslash at most, so two at the end leave one. A distort mode
// must fit 16 bits: -32768 passes, 40000 is above 32767 and makes no call. The mini export takes
// height before width, so 50 and 200 reach the control as 200x50.
TEST_F(TagFormTest, OperationsPassTheirArgumentsAsTheControlTakesThem) {
  struct Case {
    const char* name;
    std::function<void()> run;
    Calls calls;
  };
  for (const Case& k : {
           Case{"temp path without its last backslash",
                [&] { form.SetTempPath("C:\\tmp\\\\"); },
                {"TempPath C:\\tmp\\"}},
           Case{"temp path without one", [&] { form.SetTempPath("C:\\tmp"); }, {"TempPath C:\\tmp"}},
           Case{"a backslash alone", [&] { form.SetTempPath("\\"); }, {"TempPath "}},
           Case{"concave", [&] { form.Distort_Concave(); }, {"Distort 1"}},
           Case{"a 16-bit mode", [&] { form.Distort(-32768); }, {"Distort -32768"}},
           Case{"a mode beyond 16 bits", [&] { form.Distort(40000); }, {}},
           Case{"mini export: width first",
                [&] { EXPECT_TRUE(form.ExportMiniTag(50, 200, "C:\\m.bmp")); },
                {"Export 0,0 200x50 C:\\m.bmp window"}},
           Case{"save", [&] { EXPECT_TRUE(form.SaveTagAsFile("C:\\t.qbt", "me")); }, {"Save C:\\t.qbt me"}},
           Case{"colour", [&] { form.ChangeTagColor(0x0000FF); }, {"Color &H0000FF"}},
       }) {
    calls.clear();
    // The checks on return values sit inside the lambdas and run here, after the clearing and
    // before the call list is compared.
    k.run();
    EXPECT_EQ(calls, k.calls) << k.name;
  }
}

TEST_F(TagFormTest, AMissingBackgroundPictureIsPassedOnEmpty) {
  MCToolBox2 tool;
  std::string applicationFolder = "unchanged";
  form.CreateElement(nullptr, nullptr, nullptr, &tool, applicationFolder, 0, 20, 0, 0, 0);
  calls.clear();
  // Needs a named string, since LoadBGPic writes back into its argument: the path of a picture
  // that can't be found comes back empty, and the control gets the same empty path.
  std::string path = "C:\\no such picture.bmp";
  form.LoadBGPic(path);
  EXPECT_EQ(path, "");
  EXPECT_EQ(calls, (Calls{"Background ''"}));
}

// ---- the element

class TagElementTest : public ::testing::Test, protected testsupport::ElementWorld<> {
 protected:
  TagElementTest() : ElementWorld({.screen = {1024, 768}}) {}
  testsupport::HeadlessWorld& world = headless();
  MCPersistanceMaster2& persistence = store;
  Calls calls;
  MCTransferbutton record;
  // Declared after the call list, so the element and its control go first when the fixture is
  // destroyed.
  std::unique_ptr<MCTaggenerator> tag;

  // One test also calls this by hand between its rows to get the plain record back.
  void SetUp() override {
    facade.appPath = "C:\\Quelbo\\";
    record = testsupport::elementRecord({.name = "MA_TITLE",
                                         .subtype = "TAGEDIT",
                                         .function = "Title",
                                         .place = plat::Rect::fromSize(20, 10, 200, 40)});
  }
  MCTaggenerator& build() {
    // Each call replaces the element, so a reference from an earlier build must not be used
    // afterwards.
    tag = std::make_unique<MCTaggenerator>(
        [this](plat::gui::Hwnd h) { return std::make_unique<RecordingControl>(calls, h); });
    tag->CreateElement(argsFor(record, 4));
    tag->SetLeinwand(&canvas);
    return *tag;
  }
  bool shown() { return world.ws().isShown(tag->host().hwnd()); }
};

}  // namespace

// Short values are filled with zeros on the left to six digits, so "FF" becomes &H0000FF. An
// existing prefix is kept once with a capital H, while the digits keep their case.
TEST(TagColourText, SpecialsBecomeColourTexts) {
  struct Case {
    const char* value;
    const char* text;
  };
  for (const Case k : {Case{"00FF00", "&H00FF00"}, Case{"FF", "&H0000FF"}, Case{"", "&H000000"}, Case{"7", "&H000007"},
                       Case{"&h00ff00", "&H00ff00"}, Case{"0x12", "&H&H0x12"}})
    EXPECT_EQ(tagColourText(k.value), k.text) << k.value;
}

TEST_F(TagElementTest, SetsUpItsControlFromTheSpecials) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> specials;
    Calls calls;
  };
  // The control is placed and sized before Init, with height ahead of width.
  const Calls size{"place 200x40", "Height 40", "Width 200", "Init"};
  // Builds the full expected list from the three parts that vary: letter limit and transparent
  // colour before the sizes and Init, mark colours after Init, and "show" last.
  auto setUp = [&](const char* max, const char* transparent, const char* marks) {
    Calls c{std::string("MaxLetters ") + max, std::string("Transparent ") + transparent};
    c.insert(c.end(), size.begin(), size.end());
    c.push_back(std::string("Marks ") + marks);
    c.push_back("show");
    return c;
  };
  // The marks are passed as inside, outside, point, whatever order the specials were added in, and
  // special names match in any letter case. A letter limit that is no number falls back to 20, but
  // a colour that is no number stops the whole setup, so even the calls that normally come earlier
  // are missing.
  for (const Case& k : {
           Case{"defaults", {}, setUp("20", "&H1B1A02", "&HD7C88A &HFF0000 &HD7C88A")},
           Case{"colours in small letters",
                {{"markoutside", "00FF00"}, {"MarkInside", "FF"}, {"MARKPOINT", "7"}, {"TransparentColor", ""}},
                setUp("20", "&H000000", "&H0000FF &H00FF00 &H000007")},
           Case{"letters", {{"MAXLETTERS", "12"}}, setUp("12", "&H1B1A02", "&HD7C88A &HFF0000 &HD7C88A")},
           Case{"letters that are no number",
                {{"MAXLETTERS", "many"}},
                setUp("20", "&H1B1A02", "&HD7C88A &HFF0000 &HD7C88A")},
           Case{"a colour that is no number: nothing set up", {{"MARKPOINT", "#FF0000"}}, {}},
           Case{"a colour with 0x: nothing set up", {{"MARKINSIDE", "0x12"}}, {}},
       }) {
    calls.clear();
    record = MCTransferbutton{};
    SetUp();
    for (auto [key, value] : k.specials) record.AddSpecial(key, value);
    MCTaggenerator& t = build();
    EXPECT_EQ(calls, k.calls) << k.name;
    // Without setup the host keeps its initial one-pixel window. Otherwise the edges are 20, 10,
    // 20 + 200 = 220 and 10 + 40 = 50.
    const plat::Rect placed = k.calls.empty() ? plat::Rect{0, 0, 1, 1} : plat::Rect{20, 10, 220, 50};
    EXPECT_EQ(world.ws().placement(t.host().hwnd()), placed) << k.name;
  }
}

TEST_F(TagElementTest, PaintShowsTheHostInItsSceneInEveryStateButInvisible) {
  record.Persistent = "Globale";
  MCTaggenerator& t = build();
  // The control has already been told to show during creation, but the host window stays hidden
  // until the first Paint.
  EXPECT_FALSE(shown());
  t.Paint();
  EXPECT_TRUE(shown());
  EXPECT_EQ(world.ws().parent(t.host().hwnd()), scene);
  // The visible bit is masked out because showing and hiding change it; the remaining style has to
  // match exactly.
  EXPECT_EQ(world.ws().styleOf(t.host().hwnd()) & ~plat::gui::style::Visible,
            plat::gui::style::Child | plat::gui::style::ClipSiblings | plat::gui::style::ClipChildren);
  t.SetElementVisible(false);
  EXPECT_FALSE(shown());
  EXPECT_EQ(persistence.GetPersistantValue("MA_TITLE", 2), "invisible");
  t.SetElementVisible(true);
  EXPECT_TRUE(shown());
  EXPECT_EQ(persistence.GetPersistantValue("MA_TITLE", 2), "passive");
  t.SetElementStateLoud(2, false);
  EXPECT_TRUE(shown());
  // Fatal on purpose, as the next line reads the first command.
  ASSERT_EQ(master.commands.size(), 1u);
  EXPECT_EQ(master.commands[0].befehl, "Title");
  EXPECT_EQ(persistence.GetPersistantValue("MA_TITLE", 2), "passive");  // state 2 is not kept
  // The point lies inside the element's rectangle, 20 to 220 by 10 to 50, and is still refused:
  // the element takes no press.
  EXPECT_FALSE(t.MausDownCheck(50, 20, 1, 0));
}

TEST_F(TagElementTest, TagMembersReachTheHost) {
  MCTaggenerator& t = build();
  calls.clear();
  t.ChangeFontPath("C:\\strip\\");
  t.Change_Text("QB");
  // The two extra arguments leave no trace in the expected calls; just the text reaches the
  // control, by the removing and adding of Set_Text.
  t.Set_Text("Z", "&HFFFFFF", "1");
  EXPECT_TRUE(t.Tag_ExportMiniTag(50, 200, "C:\\m.bmp"));
  // No size is given here, so the export uses the element's own 200x40.
  EXPECT_TRUE(t.Tag_ExportTag("C:\\t.bmp"));
  EXPECT_EQ(calls, (Calls{"Count 2", "Add C:\\strip\\Q.bmp 0 Q", "Add C:\\strip\\B.bmp 1 B", "Remove 2", "Remove 1",
                          "Add C:\\strip\\Z.bmp 1 Z", "Export 0,0 200x50 C:\\m.bmp window",
                          "Export 0,0 200x40 C:\\t.bmp window"}));
}

TEST_F(TagElementTest, ASkinsOwnTagSpellsItsWordFromItsLetterStrip) {
  facade.GrafikPath = "C:\\Skin\\grafike\\";
  // The value is a prefix and not a folder: graphics folder, "tag_" and the letter join into
  // C:\Skin\grafike\tag_Q.bmp.
  record.AddSpecial("FONTPATH", "tag_");
  record.AddSpecial("TEXT", "QB");
  MCTaggenerator& t = build();
  // Just the last two calls are compared, since the setup calls come first. The places start at 1,
  // as with Set_Text.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
            (Calls{"Add C:\\Skin\\grafike\\tag_Q.bmp 1 Q", "Add C:\\Skin\\grafike\\tag_B.bmp 2 B"}));
  EXPECT_EQ(t.host().currentText(), "QB");
}
