#include "platform/editfield/EditField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/SurfaceTools.h"
#include "platform/gfx/TextCuts.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowSystem.h"
#include "platform/text/Text.h"
#include "support/world/HeadlessWorld.h"

namespace {

using namespace plat;
using plat::editfield::EditField;
namespace vk = plat::gui::vk;
namespace sh = plat::gui::shift;

class EditFieldTest : public ::testing::Test {
 protected:
  void SetUp() override { parent_ = ws_->createWindow(0, Rect::fromSize(0, 0, 320, 240), gui::style::Visible); }
  void TearDown() override { field_.reset(); }
  EditField& make(bool multi, const std::string& text, Rect at = Rect::fromSize(10, 10, 200, 60)) {
    field_ = std::make_unique<EditField>(*ws_, parent_, multi);
    field_->place(at);
    field_->show(true);
    field_->setText(text);
    changes_ = 0;
    field_->onChange = [this] { ++changes_; };
    ws_->setActiveWindow(parent_);
    ws_->setFocus(field_->hwnd());
    return *field_;
  }
  // A key pressed with the modifiers held, as the keyboard gives it.
  void key(int k, int mods = 0) {
    for (auto [bit, vkey] : {std::pair{sh::Shift, vk::Shift}, std::pair{sh::Ctrl, vk::Control}})
      if (mods & bit) ws_->injectKey(vkey, true);
    ws_->injectKey(k, true);
    ws_->injectKey(k, false);
    for (auto [bit, vkey] : {std::pair{sh::Shift, vk::Shift}, std::pair{sh::Ctrl, vk::Control}})
      if (mods & bit) ws_->injectKey(vkey, false);
    ws_->processPendingMessagesOnce();
  }
  void type(const std::string& utf8) {
    ws_->injectText(utf8);
    ws_->processPendingMessagesOnce();
  }

  testsupport::HeadlessWorld world_{1000, testsupport::HeadlessWorld::Root::Process, {320, 240}};
  gui::WindowSystem* ws_ = &world_.ws();
  gui::Hwnd parent_ = 0;
  std::unique_ptr<EditField> field_;
  int changes_ = 0;
};

struct Key {
  int key;
  int mods;
};

// From a caret placed in "hello big world", keys move the caret or extend the
// selection from the place it was put.
TEST_F(EditFieldTest, CaretAndSelectionKeysOfAOneLineField) {
  struct Case {
    const char* name;
    int caret;
    std::vector<Key> keys;
    int selStart, selLength, caretAfter;
  };
  const int S = sh::Shift, C = sh::Ctrl;
  const Case cases[] = {
      {"left", 5, {{vk::Left, 0}}, 4, 0, 4},
      {"right", 5, {{vk::Right, 0}}, 6, 0, 6},
      {"left at the start stays", 0, {{vk::Left, 0}}, 0, 0, 0},
      {"right at the end stays", 15, {{vk::Right, 0}}, 15, 0, 15},
      {"home", 7, {{vk::Home, 0}}, 0, 0, 0},
      {"end", 7, {{vk::End, 0}}, 15, 0, 15},
      {"up acts as left", 7, {{vk::Up, 0}}, 6, 0, 6},
      {"down acts as right", 7, {{vk::Down, 0}}, 8, 0, 8},
      {"shift right twice", 6, {{vk::Right, S}, {vk::Right, S}}, 6, 2, 8},
      {"shift left selects backwards", 6, {{vk::Left, S}, {vk::Left, S}}, 4, 2, 4},
      {"shift end", 6, {{vk::End, S}}, 6, 9, 15},
      {"shift home", 6, {{vk::Home, S}}, 0, 6, 0},
      {"left collapses a selection to its start", 6, {{vk::Right, S}, {vk::Right, S}, {vk::Left, 0}}, 6, 0, 6},
      {"right collapses a selection to its end", 6, {{vk::Left, S}, {vk::Left, S}, {vk::Right, 0}}, 6, 0, 6},
      {"ctrl right to the next word", 1, {{vk::Right, C}}, 6, 0, 6},
      {"ctrl left to the word's start", 8, {{vk::Left, C}}, 6, 0, 6},
      {"ctrl left from a word's start", 6, {{vk::Left, C}}, 0, 0, 0},
      {"ctrl shift right selects a word", 6, {{vk::Right, S | C}}, 6, 4, 10},
      {"ctrl A selects all", 3, {{'A', C}}, 0, 15, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditField& f = make(false, "hello big world");
    f.setSelStart(c.caret);
    for (const Key& k : c.keys) key(k.key, k.mods);
    EXPECT_EQ(f.selStart(), c.selStart);
    EXPECT_EQ(f.selLength(), c.selLength);
    EXPECT_EQ(f.caret(), c.caretAfter);
    EXPECT_EQ(f.text(), "hello big world");
    EXPECT_EQ(changes_, 0);
  }
}

TEST_F(EditFieldTest, EditingKeysAndTypedCharacters) {
  struct Case {
    const char* name;
    int selStart, selLength;
    std::vector<Key> keys;
    const char* typed;
    const char* text;
    int caret;
  };
  const int S = sh::Shift, C = sh::Ctrl;
  const Case cases[] = {
      {"typing inserts at the caret", 5, 0, {}, "!!", "hello!! big world", 7},
      {"typing replaces the selection", 6, 3, {}, "small", "hello small world", 11},
      {"backspace", 5, 0, {{vk::Back, 0}}, "", "hell big world", 4},
      {"backspace at the start", 0, 0, {{vk::Back, 0}}, "", "hello big world", 0},
      {"delete", 5, 0, {{vk::Delete, 0}}, "", "hellobig world", 5},
      {"delete at the end", 15, 0, {{vk::Delete, 0}}, "", "hello big world", 15},
      {"delete takes the selection", 5, 4, {{vk::Delete, 0}}, "", "hello world", 5},
      {"ctrl backspace takes the word", 9, 0, {{vk::Back, C}}, "", "hello  world", 6},
      {"cut and paste moves a word", 6, 4, {{'X', C}, {vk::End, 0}, {'V', C}}, "", "hello worldbig ", 15},
      {"copy and paste doubles it", 0, 5, {{'C', C}, {vk::Home, 0}, {'V', C}}, "", "hellohello big world", 5},
      {"shift delete cuts, shift insert pastes",
       0,
       6,
       {{vk::Delete, S}, {vk::End, 0}, {vk::Insert, S}},
       "",
       "big worldhello ",
       15},
      {"accented letters are taken",
       0,
       0,
       {},
       "\xC3\xA9\xE2\x82\xAC",
       "\xC3\xA9\xE2\x82\xAC"
       "hello big world",
       2},
      {"so is every other letter, one position each",
       5,
       0,
       {},
       " \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\xA5\x81",
       "hello \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\xA5\x81 big world",
       10},
      {"enter makes no line in a one-line field", 5, 0, {{vk::Return, 0}}, "", "hello big world", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditField& f = make(false, "hello big world");
    f.setSelStart(c.selStart);
    f.setSelLength(c.selLength);
    for (const Key& k : c.keys) key(k.key, k.mods);
    type(c.typed);
    EXPECT_EQ(f.text(), c.text);
    EXPECT_EQ(f.caret(), c.caret);
    EXPECT_EQ(changes_ > 0, f.text() != "hello big world");
  }
}

TEST_F(EditFieldTest, AMultiLineFieldBreaksLinesAndMovesBetweenThem) {
  EditField& f = make(true, "abc\r\nabc");
  f.setSelStart(2);
  key(vk::Down);
  EXPECT_EQ(f.caret(), 7);
  key(vk::Home);
  EXPECT_EQ(f.caret(), 5);
  key(vk::Left);  // over the line break at once
  EXPECT_EQ(f.caret(), 3);
  key(vk::Right);
  EXPECT_EQ(f.caret(), 5);
  key(vk::Back);  // takes the whole line break
  EXPECT_EQ(f.text(), "abcabc");
  key(vk::Return);
  EXPECT_EQ(f.text(), "abc\r\nabc");
  EXPECT_EQ(f.caret(), 5);
  key(vk::Up, sh::Shift);
  EXPECT_EQ(f.selStart(), 0);
  EXPECT_EQ(f.selectedText(), "abc\r\n");
}

TEST_F(EditFieldTest, SelectionFromCodeAndTheChangeReport) {
  EditField& f = make(false, "abcdefg");
  f.setSelStart(2);
  f.setSelLength(3);
  EXPECT_EQ(f.selectedText(), "cde");
  // A negative length leaves the caret at the start with nothing selected.
  f.setSelLength(-2);
  EXPECT_EQ(f.selStart(), 2);
  EXPECT_EQ(f.selLength(), 0);
  f.setSelStart(40);
  EXPECT_EQ(f.caret(), 7);
  // Setting the same text reports nothing; another text reports once.
  f.setText("abcdefg");
  EXPECT_EQ(changes_, 0);
  f.setText("xyz");
  EXPECT_EQ(changes_, 1);
}

TEST_F(EditFieldTest, AClickPutsTheCaretAndTakesTheFocus) {
  EditField& f = make(false, "abc", Rect::fromSize(10, 10, 200, 20));
  ws_->setFocus(parent_);
  bool lost = false;
  f.onKillFocus = [&] { lost = true; };
  const Rect r = ws_->windowRect(f.hwnd());
  ws_->injectMouseMove(Point{r.right - 2, r.top + 5});
  ws_->injectMouseButton(gui::button::Left, true);
  ws_->injectMouseButton(gui::button::Left, false);
  ws_->processPendingMessagesOnce();
  EXPECT_EQ(ws_->focus(), f.hwnd());
  EXPECT_EQ(f.caret(), 3);
  ws_->setFocus(parent_);
  EXPECT_TRUE(lost);
}

// A name written right to left ("wav." shows at its left end): a click on a
// place puts the caret there, which is before the letter in stored order; the
// keys step and delete in stored order; typing puts a letter back; the
// selected word is lit where it is drawn, at the right.
TEST_F(EditFieldTest, ARightToLeftNameIsEditedInTheOrderItIsStored) {
  const std::string name = "\u0628\u062A.wav";  // beh teh
  EditField& f = make(false, name, Rect::fromSize(10, 10, 200, 20));
  const FontHandle font = fonts().resolve(f.font());
  const std::vector<int> carets = font->caretOffsets(name);
  ASSERT_EQ(carets.size(), 7u);
  const Rect r = ws_->windowRect(f.hwnd());
  const int left = 1 + (r.width() - 2 - font->width(name)) / 2;  // lines are centred
  const auto clickAt = [&](int x) {
    ws_->injectMouseMove(Point{r.left + x, r.top + 5});
    ws_->injectMouseButton(gui::button::Left, true);
    ws_->injectMouseButton(gui::button::Left, false);
    ws_->processPendingMessagesOnce();
  };
  for (int position = 0; position <= 6; ++position) {
    clickAt(left + carets[std::size_t(position)]);
    EXPECT_EQ(f.caret(), position) << "clicked at " << carets[std::size_t(position)];
  }
  clickAt(left + font->width(name) - 1);
  EXPECT_EQ(f.caret(), 0) << "the right end is before the first letter";
  key(vk::Right);
  EXPECT_EQ(f.caret(), 1) << "one letter on in stored order";
  key(vk::Back);
  EXPECT_EQ(f.text(), "\u062A.wav");
  type("\u0628");
  EXPECT_EQ(f.text(), name);
  EXPECT_EQ(f.caret(), 1);

  const auto lit = [&](int from, int to) {
    return countPixels(*ws_->surface(f.hwnd()), Rect{left + from, 0, left + to, r.height()}, rgb(0, 120, 215));
  };
  f.setSelStart(0);
  f.setSelLength(2);
  ws_->processPendingMessagesOnce();  // the field is drawn at the end of the pass
  EXPECT_EQ(f.selectedText(), "\u0628\u062A");
  EXPECT_GT(lit(carets[2], carets[0]), 0) << "the word is lit";
  EXPECT_EQ(lit(0, carets[6]), 0) << "\"wav\" is not";
}

// Where the lines of a multi-line field end, found by pressing End again and
// again (End goes to the end of the caret's line, where a wrapped line's next
// one begins), against the lines measured letter by letter: each takes the
// most letters that fit the field's width less its margins, cut after its
// last blank, inside a word only when it has none.
TEST_F(EditFieldTest, AMultiLineFieldWrapsAfterTheLastBlankThatFits) {
  std::string word;
  for (int i = 0; i < 60; ++i) word += "abcdefghij";
  std::string words, arabic;
  for (int i = 0; i < 40; ++i) words += (i % 3 ? "wave " : "sample ") + std::to_string(i * 37) + " ";
  for (int i = 0; i < 30; ++i) arabic += "\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 ";
  const struct {
    const char* what;
    std::string text;
  } kCases[] = {
      {"one long word", word},
      {"words", words},
      {"blanks only before a long word", "a b " + word},
      {"joined letters", arabic},
  };
  for (const auto& c : kCases) {
    EditField& f = make(true, c.text, Rect::fromSize(10, 10, 200, 200));
    const FontHandle font = fonts().resolve(f.font());
    const std::u32string t = text::toCharacters(c.text);
    const auto widthOf = [&](int from, int to) { return font->width(text::fromCharacters(t.substr(from, to - from))); };
    const int width = 200 - 2;
    std::vector<int> expected;
    const int len = static_cast<int>(t.size());
    for (int s = 0; s < len;) {
      int cut = len;
      if (widthOf(s, len) > width) {
        int e = s + 1;
        while (e < len && widthOf(s, e + 1) <= width) ++e;
        cut = e;
        for (int k = e; k > s + 1; --k)
          if (t[std::size_t(k - 1)] == ' ') {
            cut = k;
            break;
          }
      }
      expected.push_back(cut);
      s = cut;
    }
    ASSERT_GT(expected.size(), 3u) << c.what << " wraps";
    std::vector<int> ends;
    f.setSelStart(0);
    while (f.caret() < len && ends.size() <= expected.size()) {
      key(vk::End);
      ends.push_back(f.caret());
    }
    EXPECT_EQ(ends, expected) << c.what;
  }
}

// A letter as a person sees it is one step of the caret and of Backspace or
// Delete: an emoji sequence, a flag, a conjunct, a Thai letter with its
// stacked vowel and tone. The caret stands before "x" in each text.
TEST_F(EditFieldTest, ArrowsAndErasingTakeAWholeLetterAsItShows) {
  const struct {
    const char* what;
    std::u32string letter;
  } cases[] = {
      {"singer with a skin tone", U"\U0001F469\U0001F3FD\u200D\U0001F3A4"},
      {"flag", U"\U0001F1FB\U0001F1F3"},
      {"Devanagari conjunct", U"\u0917\u094D\u0930\u0942"},
      {"Thai letter, vowel and tone", U"\u0E09\u0E34\u0E48"},
      {"accent typed apart", U"e\u0301"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string letter = plat::text::fromCharacters(c.letter);
    const int n = static_cast<int>(c.letter.size());
    EditField& f = make(false, "x" + letter + "x");
    f.setSelStart(1);
    key(vk::Right);
    EXPECT_EQ(f.caret(), 1 + n);
    key(vk::Left);
    EXPECT_EQ(f.caret(), 1);
    key(vk::Delete);
    EXPECT_EQ(f.text(), "xx");
    f.setText("x" + letter + "x");
    f.setSelStart(1 + n);
    key(vk::Back);
    EXPECT_EQ(f.text(), "xx");
  }
}

TEST_F(EditFieldTest, AOneLineFieldIsNeverLowerThanOneLine) {
  EditField& f = make(false, "abc", Rect::fromSize(0, 0, 100, 1));
  EXPECT_EQ(f.placement().height(), f.lineHeight());
  EXPECT_GT(f.lineHeight(), 5);
  EditField& m = make(true, "abc", Rect::fromSize(0, 0, 100, 1));
  EXPECT_EQ(m.placement().height(), 1);
}

// Marks stacked over and under the letters (a Thai tone over a vowel, a
// Devanagari vowel sign under a letter, Tibetan letters subjoined)
// show whole however low the field's place: a one-line field one line high
// grows over them, keeping its place; a taller place and a field of several
// lines hold them within.
TEST_F(EditFieldTest, MarksStackedOverAndUnderTheLettersShowWhole) {
  struct Place {
    const char* what;
    bool multi;
    Rect at;  // a top of -1: one line high, on its parent's bottom edge
  };
  const Place places[] = {
      {"one line, one line high", false, Rect::fromSize(10, 10, 200, 1)},
      {"one line, with no room under it in its parent", false, Rect::fromSize(10, -1, 200, 1)},
      {"one line, in a taller place", false, Rect::fromSize(10, 10, 200, 40)},
      {"several lines", true, Rect::fromSize(10, 10, 200, 60)},
  };
  const char* const texts[] = {"\u0E01\u0E34\u0E48\u0E07", "\u092A\u093F\u0924\u0944\u0928\u094D",
                               "\u0F56\u0F66\u0F92\u0FB2\u0F74\u0F56\u0F66"};
  textcuts::watch(true);
  for (const Place& p : places)
    for (const char* text : texts) {
      SCOPED_TRACE(std::string(p.what) + ": " + text);
      EditField& f = make(p.multi, text, p.at);
      // The skins' fields' font.
      f.setFont({"DejaVu Sans", 11});
      const Rect at = p.at.top >= 0 ? p.at : Rect::fromSize(10, 240 - f.lineHeight(), 200, f.lineHeight());
      f.place(at);
      const Font::Overhang marks = fonts().resolve(f.font())->overhang(text);
      ASSERT_GT(marks.above + marks.below, 0) << "no marks beyond the line";
      textcuts::take();
      ws_->processPendingMessagesOnce();
      ws_->processPendingMessagesOnce();
      for (const textcuts::Cut& c : textcuts::take())
        ADD_FAILURE() << "cut: reaches " << c.ink.top << " to " << c.ink.bottom << " of " << c.place.top << " to "
                      << c.place.bottom;
      const std::vector<textcuts::Shown> shown = textcuts::takeShown();
      ASSERT_FALSE(shown.empty());
      // The window lies within its parent: what it shows, the screen shows.
      const Rect window = ws_->windowRect(f.hwnd());
      EXPECT_EQ(window.intersect(ws_->windowRect(parent_)), window);
      EXPECT_EQ(f.placement().top, at.top) << "the place stays";
    }
  textcuts::watch(false);
}

}  // namespace
