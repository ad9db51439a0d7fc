/*
 * Draws a scrolling list of text rows into a window of its own and turns mouse and key input into
 * selection, scrolling and callbacks. Entries and their selected flags are two parallel lists that
 * must grow and shrink together; the caret is an index into them, or -1 for none. Row height, the
 * number of visible rows and the first row shown decide both where rows are painted and which row
 * a click hits. Code that changes what fits or how far the list is scrolled clamps the first row,
 * then repaints.
 */
#include "platform/gfx/TextCuts.h"
#include "platform/listbox/ListBox.h"

#include <algorithm>
#include <cmath>

#include "platform/clock/Clock.h"
#include "platform/gfx/DrawText.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowSystem.h"

namespace plat::listbox {

namespace {

constexpr uint32_t kDoubleClickMs = 500;
constexpr int kWheelRows = 3;
constexpr Pixel kHighlight = rgb(0, 120, 215);
constexpr Pixel kHighlightText = rgb(255, 255, 255);
constexpr Pixel kBarTrack = rgb(225, 225, 225);
constexpr Pixel kBarThumb = rgb(150, 150, 150);
constexpr int kMinThumb = 12;

FontDesc descOf(const ListFont& f) {
  FontDesc d;
  d.face = f.face;
  d.pointSize = static_cast<int>(std::lround(f.points));
  d.bold = f.bold;
  d.italic = f.italic;
  d.underline = f.underline;
  d.strikeout = f.strikeout;
  return d;
}

}  // namespace

ListBox::ListBox(gui::WindowSystem& ws, gui::Hwnd parent, bool multiSelect, bool integralHeight)
    : ws_(ws), multi_(multiSelect), integral_(integralHeight) {
  hwnd_ = ws_.createWindow(parent, Rect::fromSize(0, 0, 100, rowHeight()), parent ? gui::style::Child : 0);
  ws_.setHandler(hwnd_, [this](gui::Message& m) { return handle(m); });
  repaint();
}

ListBox::~ListBox() { ws_.releaseWindow(hwnd_); }

// Returns the new entry's index, or -1 when the list is full. An entry landing out of sight skips
// the repaint unless a scroll bar has been given a width, since the thumb depends on the count.
int ListBox::addString(std::string_view text) {
  if (count() >= kMaxEntries) return -1;
  entries_.emplace_back(text);
  selected_.push_back(false);
  // Filling a long list draws only while the new entries show.
  if (count() - 1 < top_ + visibleRows() + 1 || barWidth_ > 0) repaint();
  return count() - 1;
}

bool ListBox::deleteString(int index) {
  if (index < 0 || index >= count()) return false;
  entries_.erase(entries_.begin() + index);
  selected_.erase(selected_.begin() + index);
  // Deleting the caret's entry leaves no caret in single selection. With multiple selection it
  // stays at the index, now the following entry, unless the last one was deleted. A caret further
  // down moves up by one to stay on its entry. None of this calls the click callback.
  if (caret_ == index)
    caret_ = multi_ && index < count() ? index : -1;
  else if (caret_ > index)
    --caret_;
  clampTop();
  repaint();
  return true;
}

void ListBox::clear() {
  entries_.clear();
  selected_.clear();
  caret_ = -1;
  top_ = 0;
  repaint();
}

std::string ListBox::text(int index) const { return index >= 0 && index < count() ? entries_[index] : std::string(); }

int ListBox::currentIndex() const { return caret_; }

bool ListBox::isSelected(int index) const { return index >= 0 && index < count() && selected_[index]; }

// The callback runs only when the entry was not yet selected. With multiple selection the other
// entries keep their state.
bool ListBox::select(int index) {
  if (index < 0 || index >= count()) return false;
  const bool was = selected_[index];
  if (!multi_) std::fill(selected_.begin(), selected_.end(), false);
  selected_[index] = true;
  caret_ = index;
  repaint();
  if (!was) changed();
  return true;
}

bool ListBox::selectEach(const std::vector<int>& indexes) {
  // Every index is checked before anything changes, so one bad index leaves the selection as it
  // was.
  for (const int index : indexes)
    if (index < 0 || index >= count()) return false;
  if (indexes.empty()) return true;
  bool newly = false;
  for (const int index : indexes) {
    // In single selection each index replaces the one before, so the last one stays. The callback
    // still runs at most once, after the repaint.
    if (!multi_) std::fill(selected_.begin(), selected_.end(), false);
    newly = newly || !selected_[index];
    selected_[index] = true;
    caret_ = index;
  }
  repaint();
  if (newly) changed();
  return true;
}

bool ListBox::setSelected(int index, bool on) {
  if (index < 0 || index >= count()) return false;
  if (on) return select(index);
  if (!selected_[index]) return true;
  selected_[index] = false;
  // Single selection ties the caret to the selected entry; with multiple selection it stays where
  // it was.
  if (!multi_) caret_ = -1;
  repaint();
  changed();
  return true;
}

bool ListBox::setTopIndex(int index) {
  if (index < 0 || index >= count()) return false;
  top_ = index;
  clampTop();
  repaint();
  return true;
}

void ListBox::clampTop() {
  // With 10 entries and 4 visible rows the top can be at most 6, which puts the last entry in the
  // bottom row. A list that fits stays at 0.
  const int last = std::max(0, count() - std::max(1, visibleRows()));
  top_ = std::clamp(top_, 0, last);
}

void ListBox::setFont(const ListFont& font) {
  font_ = font;
  // Sizes snap to whole pixels, as the system's fonts do: 8 points become
  // 11 pixels and are reported as 8.25.
  font_.points = std::max(1.0, std::round(font.points * 96.0 / 72.0)) * 72.0 / 96.0;
  repaint();
}

void ListBox::setColours(Pixel background, Pixel text) {
  back_ = background;
  fore_ = text;
  repaint();
}

// The font's pixel height plus 2 for padding: 8.25 points are 11 pixels, so rows are 13 high.
int ListBox::rowHeight() const { return static_cast<int>(std::lround(font_.points * 96.0 / 72.0)) + 2; }

void ListBox::place(const Rect& placement) {
  Rect r = placement;
  // Cuts the height down to whole rows, but at least one: with rows of 13, a height of 40 becomes
  // 39 and a height of 5 becomes 13.
  if (integral_) r.bottom = r.top + std::max(1, r.height() / rowHeight()) * rowHeight();
  ws_.moveWindow(hwnd_, r);
  // Has to follow the move, because the number of visible rows may be read from the new placement.
  clampTop();
  repaint();
}

Rect ListBox::placement() const { return ws_.placement(hwnd_); }

int ListBox::visibleRows() const {
  // A row whose text fits counts as whole; the host may cut a pixel of its padding.
  if (!shown_.empty()) return std::max(0, (shown_.bottom + 1) / rowHeight());
  return placement().height() / rowHeight();
}

void ListBox::setShownArea(const Rect& area) {
  shown_ = area;
  clampTop();
  repaint();
}

void ListBox::setScrollBar(int width) {
  barWidth_ = std::max(0, width);
  repaint();
}

Rect ListBox::shownArea() const {
  const Rect all = Rect::fromSize(0, 0, placement().width(), placement().height());
  return shown_.empty() ? all : shown_;
}

// Needs both a width from the host and more entries than fit; otherwise the rows use the full
// width.
bool ListBox::scrollBarShown() const { return barWidth_ > 0 && count() > visibleRows(); }

Rect ListBox::scrollBarRect() const {
  const Rect area = shownArea();
  return {area.right - barWidth_, area.top, area.right, area.bottom};
}

Rect ListBox::thumbRect() const {
  const Rect bar = scrollBarRect();
  const int rows = std::max(1, visibleRows());
  const int track = bar.height();
  // The thumb takes the visible share of the track: 5 of 50 rows on a track of 100 would be 10,
  // which the minimum raises to 12.
  const int thumb = std::clamp(track * rows / std::max(1, count()), kMinThumb, track);
  const int range = std::max(1, count() - rows);
  // Spreads the top row over the room the thumb leaves free. In that example the range is 45 and
  // 88 pixels are free, so the last top row, 45, puts the thumb at 88, flush with the end.
  const int at = bar.top + (track - thumb) * std::clamp(top_, 0, range) / range;
  return {bar.left, at, bar.right, at + thumb};
}

// A press on the thumb starts a drag. It remembers where on the thumb the pointer took hold, so
// the thumb does not jump, and captures the mouse so the drag goes on outside the window. A press
// beside it pages towards the pointer, less one row, which stays in view.
void ListBox::barDown(int y) {
  const Rect thumb = thumbRect();
  if (y >= thumb.top && y < thumb.bottom) {
    dragging_ = true;
    dragOffset_ = y - thumb.top;
    ws_.setCapture(hwnd_);
    return;
  }
  const int page = std::max(1, visibleRows() - 1);
  top_ += y < thumb.top ? -page : page;
  clampTop();
  repaint();
}

void ListBox::dragThumb(int y) {
  const Rect bar = scrollBarRect();
  const Rect thumb = thumbRect();
  const int free = bar.height() - thumb.height();
  // A thumb that fills its track cannot move, and the division below would be by zero.
  if (free <= 0) return;
  const int range = count() - std::max(1, visibleRows());
  const int at = std::clamp(y - dragOffset_ - bar.top, 0, free);
  // The reverse of thumbRect, with half the divisor added to round to the nearest row: with 88
  // free and a range of 45, position 44 gives (1980 + 44) / 88 = 23.
  top_ = (at * range + free / 2) / free;
  clampTop();
  repaint();
}

void ListBox::paintScrollBar(Painter& p) {
  const Rect bar = scrollBarRect();
  p.fillRect(bar, kBarTrack);
  p.fillRect(thumbRect(), kBarThumb);
  p.frameRect(bar, fore_);
}

void ListBox::show(bool visible) { ws_.show(hwnd_, visible); }

void ListBox::changed() {
  if (onClick) onClick();
}

bool ListBox::handle(gui::Message& m) {
  switch (m.type) {
    case gui::MessageType::MouseDown:
      if (m.buttons == gui::button::Left) mouseDown(m);
      return true;
    case gui::MessageType::MouseMove:
      // Outside a drag a move serves only the hover callback, and without one it is reported as
      // not handled. The callback gets the row or -1, whether the row's text is cut, and the
      // screen position.
      if (!dragging_) {
        if (!onHover) return false;
        const int row = top_ + m.y / rowHeight();
        const bool on = row >= 0 && row < count() && (shown_.empty() || m.y / rowHeight() < visibleRows());
        const int right = scrollBarShown() ? scrollBarRect().left : ws_.clientRect(hwnd_).width();
        // The 2 is the left inset at which repaint draws the text.
        const bool cut =
            on && fonts().resolve(descOf(font_))->width(entries_[static_cast<std::size_t>(row)]) + 2 > right;
        onHover(on ? row : -1, cut, {m.screenX, m.screenY});
        return true;
      }
      dragThumb(m.y);
      return true;
    case gui::MessageType::MouseUp:
    case gui::MessageType::CaptureLost:
      if (!dragging_) return false;
      // Cleared before the capture is given up, so that a CaptureLost arriving through the release
      // finds no drag left to end.
      dragging_ = false;
      if (ws_.capture() == hwnd_) ws_.releaseCapture();
      return true;
    case gui::MessageType::MouseWheel: {
      // Turning the wheel by one positive WheelDelta gives -3, moving the top three rows towards
      // the start.
      const int rows = -m.wheelDelta * kWheelRows / gui::WheelDelta;
      if (count() > 0) {
        top_ += rows;
        clampTop();
        repaint();
      }
      return true;
    }
    case gui::MessageType::KeyDown:
      // The list acts on the key first, so the callback already sees the new caret and selection.
      keyDown(m.key);
      if (onKeyDown) onKeyDown(m.key, m.shift);
      return true;
    case gui::MessageType::Paint:
      repaint();
      return true;
    default:
      return false;
  }
}

void ListBox::mouseDown(const gui::Message& m) {
  ws_.setFocus(hwnd_);
  // Tested before the rows, because a point on the bar also has a row number.
  if (scrollBarShown() && scrollBarRect().contains({m.x, m.y})) return barDown(m.y);
  // A row the host cuts off is not shown, so it cannot be clicked.
  if (!shown_.empty() && m.y / rowHeight() >= visibleRows()) return;
  const int row = top_ + m.y / rowHeight();
  if (row < 0 || row >= count()) return;
  const uint32_t now = clock::now();
  // Two presses on the same row within 500 ms make a double click. The remembered row is then
  // reset to -1, so a third quick press starts a new pair.
  const bool twice = row == lastDownRow_ && clock::elapsed(lastDownTime_, now) <= static_cast<int32_t>(kDoubleClickMs);
  lastDownRow_ = twice ? -1 : row;
  lastDownTime_ = now;
  if (multi_) {
    toggle(row);
  } else {
    // A click reports even on the entry already selected.
    std::fill(selected_.begin(), selected_.end(), false);
    selected_[row] = true;
    caret_ = row;
    repaint();
    changed();
  }
  // Comes after the selection has been updated and reported, so the double-click handler finds it
  // current. With multiple selection both presses have toggled the row, which is then back as it
  // was.
  if (twice && onDblClick) onDblClick();
}

void ListBox::toggle(int index) {
  selected_[index] = !selected_[index];
  caret_ = index;
  repaint();
  changed();
}

void ListBox::keyDown(int key) {
  if (count() == 0) return;
  const int page = std::max(1, visibleRows() - 1);
  // Without a caret, paging counts from the first entry; the arrow keys go to the first entry
  // itself.
  const int from = std::max(caret_, 0);
  switch (key) {
    case gui::vk::Up:
    case gui::vk::Left:
      moveCaret(caret_ < 0 ? 0 : from - 1);
      break;
    case gui::vk::Down:
    case gui::vk::Right:
      moveCaret(caret_ < 0 ? 0 : from + 1);
      break;
    case gui::vk::Prior:
      moveCaret(from - page);
      break;
    case gui::vk::Next:
      moveCaret(from + page);
      break;
    case gui::vk::Home:
      moveCaret(0);
      break;
    case gui::vk::End:
      moveCaret(count() - 1);
      break;
    case gui::vk::Space:
      if (multi_ && caret_ >= 0) toggle(caret_);
      break;
    default:
      break;
  }
}

// Single selection: the selection follows the caret. Multiple selection:
// only the caret moves; Space toggles.
void ListBox::moveCaret(int to) {
  // Needs at least one entry, since the upper bound would otherwise be -1; keyDown returns early
  // on an empty list. The top then moves only as far as needed: with 5 rows showing from 0, going
  // to entry 7 makes the top 3, so rows 3 to 7 show.
  to = std::clamp(to, 0, count() - 1);
  if (to < top_)
    top_ = to;
  else if (const int rows = std::max(1, visibleRows()); to >= top_ + rows)
    top_ = to - rows + 1;
  if (multi_) {
    caret_ = to;
    repaint();
  } else {
    // Reports a change only if the entry was not selected, so Home on a selected first entry is
    // silent.
    select(to);
    repaint();
  }
}

void ListBox::repaint() {
  Surface* s = ws_.surface(hwnd_);
  if (!s) return;
  Painter p(*s);
  // A row half shown at the bottom is scrolled to.
  const textcuts::Scrolls scrolls(false, true);
  const Rect all = Rect::fromSize(0, 0, s->width(), s->height());
  p.fillRect(all, back_);
  const FontHandle f = fonts().resolve(descOf(font_));
  const int h = rowHeight();
  const bool bar = scrollBarShown();
  const int right = bar ? scrollBarRect().left : all.right;
  // With a shown area set, drawing stops after the rows that count as whole; without one, a partly
  // visible row at the bottom is drawn too.
  const int last = shown_.empty() ? count() : std::min(count(), top_ + visibleRows());
  // The highlights first: a row's descenders may reach into the row below
  // (a font taller than the row keeps its line), and no highlight hides them.
  for (int i = top_, y = 0; i < last && y < all.bottom; ++i, y += h)
    if (selected_[i]) p.fillRect(Rect::fromSize(0, y, right, h), kHighlight);
  for (int i = top_, y = 0; i < last && y < all.bottom; ++i, y += h) {
    const Rect row = Rect::fromSize(0, y, right, h);
    // Centres the line in its row; with a font taller than the row this lies above the row's top.
    const int lineTop = y + (h - f->height()) / 2;
    // Marks stacked over or under the letters beyond the line show whole too.
    const Font::Overhang beyond = f->overhang(entries_[i]);
    // The clip may grow above and below the row, but its right edge stays fixed, which keeps the
    // text out of the scroll bar.
    p.pushClip(Rect{0, std::min(y, lineTop - beyond.above), right,
                    std::max(row.bottom, lineTop + f->height() + beyond.below)});
    // A name longer than the row keeps its beginning, with the ellipsis where it is cut.
    drawFittedLine(p, *f, entries_[i], Rect{2, y, right, row.bottom}, lineTop, selected_[i] ? kHighlightText : fore_);
    p.popClip();
    // Only multiple selection needs the frame, as its caret can rest on an entry that is not
    // selected.
    if (i == caret_ && multi_) p.frameRect(row, fore_);
  }
  if (bar) paintScrollBar(p);
  ws_.contentChanged(hwnd_);
}

}  // namespace plat::listbox
