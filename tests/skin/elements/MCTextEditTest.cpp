/*
 * Drives a text entry element with typed keys and focus changes, then reads the result from the
 * element, its host window, the edit field inside the host and what the master recorded. The
 * fixture holds one record; create() makes the element from it without painting, and build() also
 * paints it. Tests that need other settings change the record first and build again, because a
 * finished element is not remade by a change to its record. The master's lists keep growing during
 * a test, so a test clears them just before the step it wants to measure.
 */
#include "skin/elements/MCTextEdit.h"

#include <gtest/gtest.h>

#include "platform/gui/VirtualKeys.h"
#include "skin/elements/StyleWords.h"
#include "support/kit/elements/ElementWorld.h"

namespace {

namespace vk = plat::gui::vk;
using plat::editfield::EditField;

class TextEditTest : public ::testing::Test, protected testsupport::ElementWorld<> {
 protected:
  void SetUp() override {
    facade.NotSchrift = "DejaVu Sans";
    record = testsupport::elementRecord({.name = "DB_NAME",
                                         .subtype = "TEXTEDIT",
                                         .function = "NAME",
                                         .scene = "DIALOGBOX",
                                         .place = plat::Rect::fromSize(20, 30, 200, 40)});
  }

  // Made, not yet painted into its scene.
  MCTextEdit& create() { return ElementWorld::create(edit, record, 7); }
  // The commands are dropped because an initial text already counts as a change, so changes()
  // starts from zero here. The recorded events stay.
  MCTextEdit& build() {
    make(edit, record, 7).Paint();
    master.commands.clear();
    return *edit;
  }
  // Works only once create() or build() has run, since it goes through the element's host.
  EditField& field() { return *edit->host()->Text1(); }
  void key(int k, bool focus = true) { tapKey(k, focus ? field().hwnd() : 0); }
  void type(const std::string& text) { typeInto(field().hwnd(), text); }
  // Counts exact matches only: the function and name come from the record and 7 is the number
  // given when the element was made. A command that differs in one part is not counted.
  size_t changes() const { return master.count(RecordedCommand{"NAME", "textChanged", "DB_NAME", 7, ""}); }
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    for (const auto& e : master.events) out.push_back(eventLine(e.name, e.values));
    return out;
  }

  MCTransferbutton record;
  std::unique_ptr<MCTextEdit> edit;
};

}  // namespace

TEST_F(TextEditTest, SpecialsChooseTheWindowAndFillTheSettings) {
  struct Case {
    const char* key;
    const char* value;
    bool multi;
    int size;
    const char* style;
  };
  // Only the word "true" turns on several lines, "1" does not. A size of "0" or "abc" leaves the
  // 8, and "normal" reads back as STANDARD while "Bold" is kept as written.
  for (const Case& c : {Case{"Multiline", "true", true, 8, "STANDARD"}, Case{"Multiline", "1", false, 8, "STANDARD"},
                        Case{"FontSize", "0", false, 8, "STANDARD"}, Case{"FontSize", "abc", false, 8, "STANDARD"},
                        Case{"FontSize", "12", false, 12, "STANDARD"}, Case{"STYLE", "normal", false, 8, "STANDARD"},
                        Case{"STYLE", "Bold", false, 8, "Bold"}}) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    // Without this the specials of earlier cases would still be in the record.
    record.UnloadAll();
    record.AddSpecial(c.key, c.value);
    MCTextEdit& e = build();
    EXPECT_EQ(e.host()->multiLine(), c.multi);
    EXPECT_EQ(e.GetTEFontSize(), c.size);
    EXPECT_EQ(e.GetTEStyle(), c.style);
    // The special under test must not disturb these other settings, so the same defaults are
    // expected in every case.
    EXPECT_EQ(e.GetTEBackcolor(), "&HFFFFFF");
    EXPECT_EQ(e.GetTEForeColor(), "&H000000");
    EXPECT_EQ(e.GetTEAlignment(), "CENTER");
    // The size has to reach the font of the field as well as the getter.
    EXPECT_EQ(field().font().pointSize, c.size);
  }
}

TEST_F(TextEditTest, StyleWordsCountOnlyInTheirOrder) {
  struct Case {
    const char* style;
    bool bold, italic, strikeout, underline;
  };
  // A word counts only when all words before it in the order bold, italic, strikethru, underline
  // are there. "Bold Italic underline" therefore gives no underline, and "Italic" alone gives
  // nothing.
  for (const Case& c : {Case{"bold italic", true, true, false, false}, Case{"Italic", false, false, false, false},
                        Case{"Bold Italic underline", true, true, false, false},
                        Case{"Bold Italic Strikethru underline", true, true, true, true},
                        Case{"Bold underline", true, false, false, false}}) {
    SCOPED_TRACE(c.style);
    plat::FontDesc font;
    applyStyleWords(c.style, font);
    EXPECT_EQ(std::vector<bool>({font.bold, font.italic, font.strikeout, font.underline}),
              std::vector<bool>({c.bold, c.italic, c.strikeout, c.underline}));
  }
  for (const char* plain : {"NORMAL", "standard", ""}) {
    // All four marks start set, so the check shows that a plain style clears them and does not
    // merely leave them alone.
    plat::FontDesc font{"Arial", 8, true, true, true, true};
    applyStyleWords(plain, font);
    EXPECT_FALSE(font.bold || font.italic || font.strikeout || font.underline) << plain;
  }
}

TEST_F(TextEditTest, AOneLineFieldIsCentredInTheElementAndAMultiLineOneFillsIt) {
  MCTextEdit& one = build();
  const int h = field().lineHeight();
  // If the line were as high as the element, a centred field and a filling one would look the
  // same.
  ASSERT_LT(h, 40);
  EXPECT_EQ(field().placement(), plat::Rect::fromSize(0, (40 - h) / 2, 200, h));
  EXPECT_EQ(ws->placement(one.host()->hwnd()), plat::Rect::fromSize(20, 30, 200, 40));
  EXPECT_EQ(ws->parent(one.host()->hwnd()), scene);

  // The element is now two pixels lower than a line. Centring would give a top of -1, but the
  // field is held at 0 and keeps its full line height.
  record.height = h - 2;
  build();
  EXPECT_EQ(field().placement(), plat::Rect::fromSize(0, 0, 200, h));

  record.height = 40;
  record.AddSpecial("Multiline", "TRUE");
  build();
  EXPECT_EQ(field().placement(), plat::Rect::fromSize(0, 0, 200, 40));
}

TEST_F(TextEditTest, ChangesAreReportedUnlessSetSilently) {
  record.AddSpecial("Text", "first");
  create();
  // The initial text is an ordinary change.
  EXPECT_EQ(changes(), 1u);
  EXPECT_EQ(edit->GetEditText(), "first");
  master.commands.clear();

  // Letters typed in a run are told once, after the last of them.
  type("abcdefghijkl");
  EXPECT_EQ(changes(), 1u);
  // The caret stood before "first", so twelve letters bring it to 12 and not to 5 + 12 = 17.
  EXPECT_EQ(edit->host()->SavedSelStart, 12);

  struct Case {
    std::string text;
    int caret;
  };
  // The saved caret of 12 is put back after a silent set but held to the length of the new text: 5
  // for five characters, 12 for twenty.
  for (const Case& c : {Case{"12345", 5}, Case{"12345678901234567890", 12}}) {
    master.commands.clear();
    // The "x" typed in the case before moved the saved caret, so it is set anew.
    edit->host()->SavedSelStart = 12;
    edit->SetEditTextSilent(c.text);
    EXPECT_EQ(field().caret(), c.caret) << c.text;
    EXPECT_EQ(changes(), 0u) << c.text;
    // The silence must cover the one set only; the next edit by the user is reported again.
    type("x");
    EXPECT_EQ(changes(), 1u) << c.text;
  }
}

TEST_F(TextEditTest, ASilentSetWithTheSameTextLeavesNoMarkForTheNextEdit) {
  build();
  edit->SetEditTextSilent("same");
  edit->host()->SavedSelStart = 2;
  master.commands.clear();
  // Setting the same text changes nothing in the field. A mark left waiting for that change would
  // swallow the report of the "x" typed next.
  edit->SetEditTextSilent("same");
  EXPECT_EQ(changes(), 0u);
  EXPECT_EQ(field().caret(), 2);
  type("x");
  EXPECT_EQ(changes(), 1u);
  EXPECT_EQ(edit->GetEditText(), "saxme");
}

TEST_F(TextEditTest, EnterEscAndTheLossOfTheFocus) {
  struct Case {
    bool multi;
    int key;
    std::vector<std::vector<int32_t>> keys;
    std::vector<std::string> events;
    const char* text;
  };
  // Return in a one-line field is passed on and reported as a lost focus, though the focus stays.
  // With several lines it just adds a line break. Escape is passed on in both and leaves the text
  // alone.
  const Case cases[] = {
      {false, vk::Return, {{13, 0}}, {"LostFocus,7"}, "ab"},
      {true, vk::Return, {}, {}, "ab\r\n"},
      {false, vk::Escape, {{27, 0}}, {}, "ab"},
      {true, vk::Escape, {{27, 0}}, {}, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + (c.multi ? " multi-line" : " one-line"));
    record.UnloadAll();
    if (c.multi) record.AddSpecial("Multiline", "TRUE");
    build();
    type("ab");
    master.keysDown.clear();
    master.events.clear();
    key(c.key);
    EXPECT_EQ(master.keysDown, c.keys);
    EXPECT_EQ(events(), c.events);
    EXPECT_EQ(edit->GetEditText(), c.text);
    // The field keeps the focus; leaving it reports once more.
    EXPECT_EQ(ws->focus(), field().hwnd());
    master.events.clear();
    ws->setFocus(scene);
    EXPECT_EQ(events(), std::vector<std::string>{"LostFocus,7"});
  }
}

TEST_F(TextEditTest, SetTETextWithRefreshKeepsTheTextItSet) {
  build();
  type("typed");
  edit->SetTEText("set", true);
  EXPECT_EQ(edit->GetEditText(), "set");
  EXPECT_EQ(edit->GetTEText(), "set");
  // Without refresh the text waits for the next one; typing in between is
  // not undone by a refresh that has no new text.
  edit->SetTEText("later", false);
  EXPECT_EQ(edit->GetEditText(), "set");
  edit->RefreshElement();
  EXPECT_EQ(edit->GetEditText(), "later");
  type("!");
  edit->RefreshElement();
  // The refresh left the caret at the start, so "!" went in front. Setting "later" a second time
  // would have removed it.
  EXPECT_EQ(edit->GetEditText(), "!later");
}

TEST_F(TextEditTest, SettingsApplyAtTheRefreshWithoutMovingTheField) {
  MCTextEdit& e = build();
  // Taken at 8 points. The larger font must not lay the field out again.
  const plat::Rect placed = field().placement();
  e.SetTEFontSize(14, false);
  EXPECT_EQ(field().font().pointSize, 8);
  e.SetTEFontSize(14, true);
  EXPECT_EQ(field().font().pointSize, 14);
  EXPECT_EQ(field().placement(), placed);
  e.SetTEBackcolor("&H0000FF", true);
  EXPECT_EQ(e.GetTEBackcolor(), "&H0000FF");
  // The lowest byte of the colour is red, so &H0000FF is pure red here.
  EXPECT_EQ(field().background(), plat::rgb(255, 0, 0));
}

TEST_F(TextEditTest, SelectionFromTheFacade) {
  build();
  edit->SetEditTextSilent("abcdefg");
  // The numbers are a start and an end, not a length: 2 to 5 covers the characters at 2, 3 and 4.
  edit->SetSelectedText(2, 5);
  EXPECT_EQ(edit->GetEditSelectedText(), "cde");
  EXPECT_EQ(edit->GetSelectedText(), "cde");
  // An end before the start selects nothing and leaves the caret at the start given.
  edit->SetSelectedText(5, 2);
  EXPECT_EQ(edit->GetEditSelectedText(), "");
  EXPECT_EQ(field().caret(), 5);
}

TEST_F(TextEditTest, TheStateShowsOrHidesTheField) {
  record.state = "Active";
  MCTextEdit& e = build();
  const plat::gui::Hwnd w = e.host()->hwnd();
  EXPECT_FALSE(ws->isVisible(w));
  e.SetElementVisible(true);
  EXPECT_TRUE(ws->isVisible(w));
  // Painting applies the element's state again, so showing the field by hand under this state
  // lasts only until the next paint.
  e.Paint();
  EXPECT_FALSE(ws->isVisible(w));
  e.SetElementState(0);
  EXPECT_TRUE(ws->isVisible(w));
  // A field its scene hid stays hidden when the scene is painted again, until it is shown.
  e.SetElementVisible(false);
  e.Paint();
  EXPECT_FALSE(ws->isVisible(w));
  e.SetElementVisible(true);
  e.Paint();
  EXPECT_TRUE(ws->isVisible(w));
  EXPECT_EQ(ws->styleOf(w) & ~plat::gui::style::Visible,
            plat::gui::style::Child | plat::gui::style::ClipSiblings | plat::gui::style::ClipChildren);
}

TEST_F(TextEditTest, AKeptInvisibleStateOutlivesARestart) {
  record.Persistent = "Globale";
  MCTextEdit& e = build();
  e.SetElementState(4);
  EXPECT_FALSE(ws->isVisible(e.host()->hwnd()));
  e.SetElementState(2);  // stores nothing
  // The stored value outlives the element, so the new one starts with the 4 from before.
  MCTextEdit& again = build();
  EXPECT_EQ(again.BStatus(), std::optional<int32_t>(4));
}

TEST_F(TextEditTest, AFieldIsShownOnlyOnceItStandsInItsScene) {
  create();
  edit->SetElementVisible(true);
  EXPECT_FALSE(ws->isVisible(edit->host()->hwnd()));
  edit->SetLeinwand(&canvas);
  edit->Paint();
  // Hidden first, so that the last check sees the effect of SetElementVisible and not that of
  // Paint.
  edit->SetElementVisible(false);
  EXPECT_FALSE(ws->isVisible(edit->host()->hwnd()));
  edit->SetElementVisible(true);
  EXPECT_TRUE(ws->isVisible(edit->host()->hwnd()));
}

TEST_F(TextEditTest, MembersBeforeCreationAndAfterUnloadDoNothing) {
  MCTextEdit e;
  EXPECT_EQ(e.GetEditText(), "");
  EXPECT_EQ(e.GetTEText(), std::nullopt);
  EXPECT_EQ(e.SetEditTextSilent("x"), 0);
  build().UnloadAll();
  EXPECT_EQ(edit->GetEditText(), "");
  // There is no result to compare; painting after the unload only has to return.
  edit->Paint();
}
