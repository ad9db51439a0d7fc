#pragma once
// The standard edit control, as a widget of our own on the window system:
// one-line or multi-line (word-wrapped, Enter starts a new line), borderless,
// every line centred horizontally, with a caret, a selection, the clipboard
// keys and typed characters.
//
// The text is held character by character: a position counts characters,
// whatever their script. The members speak UTF-8.
//
// The change notification fires for every change of the text, typed or set
// from code, inside the changing call; setting the text it already has
// changes nothing and notifies nothing.
//
// A change only marks what it leaves to do: the field lays its lines out,
// follows the caret and draws once a pass, when it is painted (or asked
// where a point or a line is), and then draws only the letters that show.
// A long text typed or pasted letter by letter costs a letter's work each.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"
#include "platform/gui/Types.h"

namespace plat::gui {
class WindowSystem;
}

namespace plat::editfield {

class EditField {
 public:
  // A hidden child of `parent` (top-level when parent is 0).
  EditField(gui::WindowSystem& ws, gui::Hwnd parent, bool multiLine);
  ~EditField();
  EditField(const EditField&) = delete;
  EditField& operator=(const EditField&) = delete;

  gui::Hwnd hwnd() const { return hwnd_; }
  bool multiLine() const { return multi_; }

  // ---- text
  std::string text() const;
  void setText(std::string_view utf8);
  int length() const { return static_cast<int>(text_.size()); }

  // ---- caret and selection, in characters (0: before the first)
  int caret() const { return caret_; }
  int selStart() const;
  int selLength() const;
  // Puts the caret at `start` (clamped to the text) and selects nothing.
  void setSelStart(int start);
  // Selects `length` characters from the selection start; a negative length
  // is refused and leaves the caret at the start with nothing selected.
  void setSelLength(int length);
  std::string selectedText() const;
  // Replaces the selection (or inserts at the caret).
  void replaceSelection(std::string_view utf8);

  // ---- look and geometry
  void setFont(const FontDesc& font);
  const FontDesc& font() const { return font_; }
  void setColours(Pixel background, Pixel text);
  Pixel background() const { return back_; }
  Pixel foreground() const { return fore_; }
  // The least height a one-line field takes: one line of its font.
  int lineHeight() const;
  // Places it in its parent; a one-line field is never lower than one line.
  // Where the marks stacked over or under the letters of its line reach
  // beyond that place, its window grows over them (within its parent).
  void place(const Rect& placement);
  // Where it was placed.
  Rect placement() const;
  void show(bool visible);
  // Drawn at once (not at the end of the pass).
  void redraw();

  // ---- notifications
  std::function<void()> onChange;
  std::function<void()> onKillFocus;

 private:
  struct Line {
    int start;
    int end;  // the line's characters end here (before a line break)
  };
  // A line measured once for all its uses until the text, font or width
  // changes: where the caret stands before each of its characters, as it is
  // drawn, and its width.
  struct Measure {
    bool done = false;
    bool shaped = false;
    int width = 0;
    std::string utf8;
    std::vector<int> carets;
  };
  bool handle(gui::Message& m);
  bool keyDown(int key, int shift);
  void typed(const gui::Message& m);
  void mouseAt(int x, int y, bool extend);
  int stepped(int from, int direction) const;
  void moveTo(int position, bool extend);
  void insert(const std::u32string& characters);
  void eraseRange(int from, int to);
  // Where a character starts in the text's UTF-8.
  std::size_t byteAt(int position);
  void copy();
  void paste();
  void changed();
  // Whether the two characters before `position` are a CR LF line break.
  bool lineBreakBefore(int position) const;
  int wordLeft(int from) const;
  int wordRight(int from) const;
  int lineOf(int position) const;
  int verticalMove(int lines);
  int positionAt(int line, int x);
  int lineX(int line);
  int widthOf(int from, int to) const;
  std::vector<Line> layout() const;
  const Measure& measured(int line);
  void keepCaretShown();
  // The text, font or size changed: lines and scroll are found again when
  // next needed, and the field is painted at the end of the pass.
  void textChanged();
  // The caret or selection moved: the scroll follows it now.
  void caretMoved();
  void askPaint();
  // Lines laid out and the caret followed, where a change left them to do.
  void settle();
  // The lines' top and the window around the place, so that the marks over
  // and under the letters show whole.
  void holdMarks();
  void draw();

  gui::WindowSystem& ws_;
  gui::Hwnd hwnd_ = 0;
  bool multi_;
  std::u32string text_;
  // The same text as the callers read it, kept in step with every edit,
  // and a character's place in it known from the last edit.
  std::string utf8_;
  int markChar_ = 0;
  std::size_t markByte_ = 0;
  int anchor_ = 0;
  int caret_ = 0;
  int scrollX_ = 0;     // one-line: pixels scrolled to the left
  int scrollLine_ = 0;  // multi-line: the first line shown
  Rect place_;          // as placed; the window may reach beyond it
  int lineTop_ = 1;     // the (first shown) line's top in the window
  std::vector<Line> lines_;
  std::vector<Measure> measures_;  // by line
  bool laidOut_ = false;
  bool following_ = false;  // the scroll has yet to follow the caret
  FontDesc font_{"Arial", 8};
  Pixel back_ = rgb(255, 255, 255);
  Pixel fore_ = rgb(0, 0, 0);
};

}  // namespace plat::editfield
