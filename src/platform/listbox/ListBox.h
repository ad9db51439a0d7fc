#pragma once
// The standard list box control, as a widget of our own on the window
// system: unsorted text entries, single or simple multiple selection (a click
// or Space toggles the entry under the caret), integral height (the height
// snaps down to whole rows) or free height, a top index, and 0-based indexes
// that fit 16 bits (-1: no entry).
//
// The click notification fires whenever the selection changes: a user click,
// keys moving the selection, and a selection made from code, at once, inside
// the selecting call. Selecting an entry that is already selected changes
// nothing and notifies nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"
#include "platform/gui/Types.h"

namespace plat {
class Painter;
}
namespace plat::gui {
class WindowSystem;
}

namespace plat::listbox {

// The largest entry count: indexes are 16-bit signed.
constexpr int kMaxEntries = 32767;

struct ListFont {
  std::string face = "Arial";
  double points = 8.25;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
};

class ListBox {
 public:
  // A hidden child of `parent` (top-level when parent is 0).
  ListBox(gui::WindowSystem& ws, gui::Hwnd parent, bool multiSelect, bool integralHeight);
  ~ListBox();
  ListBox(const ListBox&) = delete;
  ListBox& operator=(const ListBox&) = delete;

  gui::Hwnd hwnd() const { return hwnd_; }
  bool multiSelect() const { return multi_; }
  bool integralHeight() const { return integral_; }

  // ---- entries
  // The new entry's index; -1 when the list is full.
  int addString(std::string_view text);
  // False for an index without entry.
  bool deleteString(int index);
  void clear();
  int count() const { return static_cast<int>(entries_.size()); }
  // "" for an index without entry.
  std::string text(int index) const;

  // ---- selection
  // The selected entry (single) or the entry with the caret (multiple); -1.
  int currentIndex() const;
  bool isSelected(int index) const;
  // Selects the entry (single: instead of the old one; multiple: in
  // addition, and the caret moves to it). False for an index without entry.
  bool select(int index);
  // Sets one entry's selection on or off; a single-selection list takes on
  // as select and off as clearing the selection when that entry holds it.
  bool setSelected(int index, bool on);
  // Selects every entry listed as select does one by one, with one repaint
  // and at most one change report: a folder of thousands of files is
  // selected at once. False when one has no entry (nothing is selected then).
  bool selectEach(const std::vector<int>& indexes);

  // ---- scrolling: the first visible entry. An index outside the list is
  // refused; near the end the list scrolls as far as it can.
  int topIndex() const { return top_; }
  bool setTopIndex(int index);

  // ---- look and geometry
  void setFont(const ListFont& font);
  const ListFont& font() const { return font_; }
  void setColours(Pixel background, Pixel text);
  Pixel background() const { return back_; }
  Pixel foreground() const { return fore_; }
  int rowHeight() const;
  // Places it in its parent; an integral-height list takes whole rows only.
  void place(const Rect& placement);
  Rect placement() const;
  int visibleRows() const;
  void show(bool visible);
  // The part of the list its host lets show, in the list's own pixels (the
  // host may cut off its border and its right and bottom edges); from then
  // on only whole rows are drawn and counted as visible. Empty: all of it.
  void setShownArea(const Rect& area);
  // A scroll bar of that width at the right of the shown area, drawn while
  // the list holds more entries than it shows (0: none).
  void setScrollBar(int width);
  bool scrollBarShown() const;
  Rect scrollBarRect() const;

  // ---- notifications
  std::function<void()> onClick;
  std::function<void()> onDblClick;
  // Every key the list received, after it moved its selection for it.
  std::function<void(int key, int shift)> onKeyDown;
  // The pointer moved over the list: the entry under it (-1: none), whether
  // its row cuts it off at the right, and the pointer's screen point.
  std::function<void(int index, bool cut, Point screen)> onHover;

 private:
  bool handle(gui::Message& m);
  void mouseDown(const gui::Message& m);
  // A press on the scroll bar: pages, or starts dragging its thumb.
  void barDown(int y);
  void dragThumb(int y);
  Rect thumbRect() const;
  Rect shownArea() const;
  void paintScrollBar(Painter& p);
  void keyDown(int key);
  void moveCaret(int to);
  void toggle(int index);
  void changed();
  void clampTop();
  void repaint();

  gui::WindowSystem& ws_;
  gui::Hwnd hwnd_ = 0;
  bool multi_;
  bool integral_;
  std::vector<std::string> entries_;
  std::vector<bool> selected_;
  int caret_ = -1;
  int top_ = 0;
  ListFont font_;
  Pixel back_ = rgb(255, 255, 255);
  Pixel fore_ = rgb(0, 0, 0);
  Rect shown_{};
  int barWidth_ = 0;
  bool dragging_ = false;
  int dragOffset_ = 0;
  uint32_t lastDownTime_ = 0;
  int lastDownRow_ = -1;
};

}  // namespace plat::listbox
