#include "platform/gfx/TextCuts.h"
#include "platform/editfield/EditField.h"

#include <algorithm>

#include "platform/gfx/Clusters.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowSystem.h"
#include "platform/text/Text.h"

namespace plat::editfield {

namespace {

constexpr int kMargin = 1;
constexpr Pixel kHighlight = rgb(0, 120, 215);
constexpr Pixel kHighlightText = rgb(255, 255, 255);

bool isWordChar(char32_t c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }

// Letter keys are their capital letters' codes.
constexpr int keyOf(char letter) { return gui::vk::KeyA + (letter - 'A'); }

}  // namespace

EditField::EditField(gui::WindowSystem& ws, gui::Hwnd parent, bool multiLine) : ws_(ws), multi_(multiLine) {
  place_ = Rect::fromSize(0, 0, 100, lineHeight());
  hwnd_ = ws_.createWindow(parent, place_, parent ? gui::style::Child : 0);
  ws_.setHandler(hwnd_, [this](gui::Message& m) { return handle(m); });
  textChanged();
}

EditField::~EditField() { ws_.releaseWindow(hwnd_); }

// ---- text

std::string EditField::text() const { return utf8_; }

void EditField::setText(std::string_view utf8) {
  std::u32string characters = text::toCharacters(utf8);
  if (characters == text_) return;
  text_ = std::move(characters);
  utf8_ = text::fromCharacters(text_);
  markChar_ = 0;
  markByte_ = 0;
  anchor_ = caret_ = 0;
  scrollX_ = scrollLine_ = 0;
  textChanged();
  changed();
}

// ---- caret and selection

int EditField::selStart() const { return std::min(anchor_, caret_); }

int EditField::selLength() const { return std::abs(caret_ - anchor_); }

void EditField::setSelStart(int start) {
  anchor_ = caret_ = std::clamp(start, 0, length());
  caretMoved();
}

void EditField::setSelLength(int length) {
  const int start = selStart();
  anchor_ = caret_ = start;
  if (length > 0) caret_ = std::min(start + length, this->length());
  caretMoved();
}

std::string EditField::selectedText() const {
  return text::fromCharacters(std::u32string_view(text_).substr(selStart(), selLength()));
}

void EditField::replaceSelection(std::string_view utf8) { insert(text::toCharacters(utf8)); }

void EditField::insert(const std::u32string& characters) {
  std::u32string taken = characters;
  // A one-line field takes a pasted text up to its first line break.
  if (!multi_) taken = taken.substr(0, taken.find_first_of(U"\r\n"));
  const int from = selStart();
  if (taken.empty() && selLength() == 0) return;
  const std::size_t byteFrom = byteAt(from), byteTo = byteAt(from + selLength());
  utf8_.replace(byteFrom, byteTo - byteFrom, text::fromCharacters(taken));
  text_.replace(from, selLength(), taken);
  markChar_ = from;
  markByte_ = byteFrom;
  anchor_ = caret_ = from + static_cast<int>(taken.size());
  textChanged();
  changed();
}

// Counted on from the last edit's place: letters typed one after another
// cost one step each, however long the text.
std::size_t EditField::byteAt(int position) {
  const auto bytes = [](char32_t c) { return c < 0x80 ? 1u : c < 0x800 ? 2u : c < 0x10000 ? 3u : 4u; };
  while (markChar_ < position) markByte_ += bytes(text_[std::size_t(markChar_++)]);
  while (markChar_ > position) markByte_ -= bytes(text_[std::size_t(--markChar_)]);
  return markByte_;
}

void EditField::eraseRange(int from, int to) {
  anchor_ = std::clamp(from, 0, length());
  caret_ = std::clamp(to, 0, length());
  insert({});
}

void EditField::changed() {
  if (onChange) onChange();
}

// ---- look and geometry

void EditField::setFont(const FontDesc& font) {
  // The field keeps its size: only a later placement takes the new line
  // height into account.
  font_ = font;
  textChanged();
}

void EditField::setColours(Pixel background, Pixel text) {
  back_ = background;
  fore_ = text;
  askPaint();
}

int EditField::lineHeight() const { return fonts().resolve(font_)->height() + 2 * kMargin; }

void EditField::place(const Rect& placement) {
  Rect r = placement;
  if (!multi_ && r.height() < lineHeight()) r.bottom = r.top + lineHeight();
  place_ = r;
  ws_.moveWindow(hwnd_, r);
  textChanged();
}

Rect EditField::placement() const { return place_; }

void EditField::show(bool visible) { ws_.show(hwnd_, visible); }

// ---- input

bool EditField::handle(gui::Message& m) {
  switch (m.type) {
    case gui::MessageType::MouseDown:
      if (m.buttons == gui::button::Left) {
        ws_.setFocus(hwnd_);
        mouseAt(m.x, m.y, (m.shift & gui::shift::Shift) != 0);
      }
      return true;
    case gui::MessageType::MouseMove:
      if (m.held & gui::button::Left) mouseAt(m.x, m.y, true);
      return true;
    case gui::MessageType::KeyDown:
      return keyDown(m.key, m.shift);
    case gui::MessageType::Char:
      typed(m);
      return true;
    case gui::MessageType::SetFocus:
      caretMoved();
      return true;
    case gui::MessageType::KillFocus:
      caretMoved();
      if (onKillFocus) onKillFocus();
      return true;
    case gui::MessageType::Paint:
      redraw();
      return true;
    default:
      return false;
  }
}

void EditField::typed(const gui::Message& m) {
  // Control characters come as keys; every other character is taken, from
  // whatever script the keyboard writes.
  if (m.key < 0x20 || m.key == 0x7F) return;
  const std::u32string characters = text::toCharacters(m.text);
  if (characters.size() != 1 || characters[0] < 0x20 || characters[0] == 0x7F) return;
  insert(characters);
}

bool EditField::keyDown(int key, int shift) {
  namespace vk = gui::vk;
  const bool withShift = (shift & gui::shift::Shift) != 0;
  const bool withCtrl = (shift & gui::shift::Ctrl) != 0;
  const bool selected = selLength() > 0;
  switch (key) {
    case vk::Left:
    case vk::Right: {
      const bool left = key == vk::Left;
      // Without Shift a selection collapses to the side the arrow points to.
      if (selected && !withShift)
        moveTo(left ? selStart() : selStart() + selLength(), false);
      else if (withCtrl)
        moveTo(left ? wordLeft(caret_) : wordRight(caret_), withShift);
      else
        moveTo(stepped(caret_, left ? -1 : 1), withShift);
      return true;
    }
    case vk::Up:
    case vk::Down: {
      const int step = key == vk::Up ? -1 : 1;
      // A one-line field takes them as Left and Right.
      moveTo(multi_ ? verticalMove(step) : stepped(caret_, step), withShift);
      return true;
    }
    case vk::Home:
      settle();
      moveTo(withCtrl || !multi_ ? 0 : lines_[lineOf(caret_)].start, withShift);
      return true;
    case vk::End:
      settle();
      moveTo(withCtrl || !multi_ ? length() : lines_[lineOf(caret_)].end, withShift);
      return true;
    case vk::Back:
      if (selected)
        insert({});
      else if (caret_ > 0)
        eraseRange(withCtrl ? wordLeft(caret_) : lineBreakBefore(caret_) ? caret_ - 2 : stepped(caret_, -1), caret_);
      return true;
    case vk::Delete:
      if (withShift && selected) {
        copy();
        insert({});
      } else if (selected) {
        insert({});
      } else if (caret_ < length()) {
        eraseRange(caret_, lineBreakBefore(caret_ + 2) ? caret_ + 2 : stepped(caret_, 1));
      }
      return true;
    case vk::Insert:
      if (withCtrl)
        copy();
      else if (withShift)
        paste();
      return true;
    case vk::Return:
      if (multi_) insert(U"\r\n");
      return true;
    case vk::Tab:
      // No field moves the focus on: the tab is taken as typed, so that
      // whoever reads the text sees it (a name refuses it with the reason)
      // rather than losing it unseen.
      if (withCtrl || (shift & gui::shift::Alt) != 0) return false;
      insert(U"\t");
      return true;
    default:
      break;
  }
  if (!withCtrl) return false;
  switch (key) {
    case keyOf('A'):
      anchor_ = 0;
      caret_ = length();
      caretMoved();
      return true;
    case keyOf('C'):
      copy();
      return true;
    case keyOf('X'):
      if (selected) {
        copy();
        insert({});
      }
      return true;
    case keyOf('V'):
      paste();
      return true;
    default:
      return false;
  }
}

void EditField::copy() {
  if (selLength() > 0) ws_.setClipboardText(selectedText());
}

void EditField::paste() { insert(text::toCharacters(ws_.clipboardText())); }

// One letter as a person sees it: an emoji sequence, a conjunct or a letter
// with its marks is stepped over, and erased, whole.
int EditField::stepped(int from, int direction) const {
  const std::u32string_view all(text_);
  return static_cast<int>(direction < 0 ? clusters::previous(all, static_cast<std::size_t>(std::max(from, 0)))
                                        : clusters::next(all, static_cast<std::size_t>(std::max(from, 0))));
}

void EditField::moveTo(int position, bool extend) {
  position = std::clamp(position, 0, length());
  // The caret never stands inside a line break.
  if (lineBreakBefore(position + 1)) position += position > caret_ ? 1 : -1;
  caret_ = position;
  if (!extend) anchor_ = caret_;
  caretMoved();
}

void EditField::mouseAt(int x, int y, bool extend) {
  settle();
  if (lines_.empty()) return;
  const int fh = fonts().resolve(font_)->height();
  const int row = multi_ ? scrollLine_ + (y - lineTop_) / std::max(1, fh) : 0;
  moveTo(positionAt(std::clamp(row, 0, static_cast<int>(lines_.size()) - 1), x), extend);
}

bool EditField::lineBreakBefore(int position) const {
  return position >= 2 && position <= length() && text_.compare(position - 2, 2, U"\r\n") == 0;
}

int EditField::wordLeft(int from) const {
  int i = from;
  while (i > 0 && !isWordChar(text_[i - 1])) --i;
  while (i > 0 && isWordChar(text_[i - 1])) --i;
  return i;
}

int EditField::wordRight(int from) const {
  int i = from;
  while (i < length() && isWordChar(text_[i])) ++i;
  while (i < length() && !isWordChar(text_[i])) ++i;
  return i;
}

// ---- layout

int EditField::widthOf(int from, int to) const {
  if (to <= from) return 0;
  return fonts().resolve(font_)->width(text::fromCharacters(std::u32string_view(text_).substr(from, to - from)));
}

const EditField::Measure& EditField::measured(int line) {
  Measure& m = measures_[std::size_t(line)];
  if (m.done) return m;
  const Line& l = lines_[std::size_t(line)];
  const FontHandle f = fonts().resolve(font_);
  m.utf8 = text::fromCharacters(std::u32string_view(text_).substr(l.start, l.end - l.start));
  m.shaped = f->shapes(m.utf8);
  m.carets = f->caretOffsets(m.utf8);
  // Letters drawn one by one end where the last caret stands.
  m.width = m.shaped ? f->width(m.utf8) : m.carets.back();
  m.done = true;
  return m;
}

// Lines end at the field's line breaks and, in a multi-line field, wrap at the
// last blank that lets them fit (inside a word when none does). Each line is
// found by measuring about its own length of text, never all that follows
// it: a paragraph of millions of letters is laid out in one walk.
std::vector<EditField::Line> EditField::layout() const {
  const int len = length();
  if (!multi_) return {{0, len}};
  const int width = std::max(1, placement().width() - 2 * kMargin);
  const FontHandle font = fonts().resolve(font_);
  std::vector<Line> out;
  int i = 0;
  while (true) {
    int end = i;
    while (end < len && text_[end] != '\r' && text_[end] != '\n') ++end;
    // Letters drawn one by one have widths that add up: the paragraph's
    // running widths, measured once, give every stretch of it. A shaped
    // paragraph is measured a stretch at a time.
    const std::string paragraph = text::fromCharacters(std::u32string_view(text_).substr(i, end - i));
    const std::vector<int> running = font->shapes(paragraph) ? std::vector<int>{} : font->caretOffsets(paragraph);
    const auto span = [&](int from, int to) {
      return running.empty() ? widthOf(from, to) : running[std::size_t(to - i)] - running[std::size_t(from - i)];
    };
    int s = i;
    int reach = 64;  // how far ahead a shaped line is first measured
    do {
      int cut = end;
      // The first end past which the line cannot fit, if any before the paragraph's.
      int over = -1;
      if (!running.empty()) {
        if (span(s, end) > width) over = end;
      } else {
        for (int probe = std::min(end, s + reach);; probe = std::min(end, s + 2 * (probe - s))) {
          if (span(s, probe) > width) {
            over = probe;
            break;
          }
          if (probe == end) break;
        }
      }
      if (over >= 0) {
        // The most letters that fit, at least one.
        int e = s + 1;
        if (!running.empty()) {
          while (e < end && span(s, e + 1) <= width) ++e;
        } else {
          int low = s + 1, high = over - 1;  // the answer lies in [low, high]
          while (low < high) {
            const int mid = low + (high - low + 1) / 2;
            if (span(s, mid) <= width)
              low = mid;
            else
              high = mid - 1;
          }
          e = std::max(s + 1, low);
        }
        cut = e;
        for (int k = e; k > s + 1; --k)
          if (text_[k - 1] == ' ') {
            cut = k;
            break;
          }
        reach = std::max(64, 2 * (e - s));
      }
      out.push_back({s, cut});
      s = cut;
    } while (s < end);
    if (end >= len) break;
    i = end + (text_[end] == '\r' && end + 1 < len && text_[end + 1] == '\n' ? 2 : 1);
    if (i >= len) {
      out.push_back({len, len});
      break;
    }
  }
  return out;
}

// The last line that starts at or before the position.
int EditField::lineOf(int position) const {
  const auto after =
      std::upper_bound(lines_.begin(), lines_.end(), position, [](int p, const Line& l) { return p < l.start; });
  return std::max(0, static_cast<int>(after - lines_.begin()) - 1);
}

int EditField::lineX(int line) {
  const int width = placement().width() - 2 * kMargin;
  const int w = measured(line).width;
  if (w > width) return kMargin - scrollX_;
  return kMargin + (width - w) / 2;
}

int EditField::positionAt(int line, int x) {
  const Line& l = lines_[static_cast<std::size_t>(line)];
  const int rel = x - lineX(line);
  // The letter boundary nearest to x, wherever the line's order puts it;
  // never inside an emoji sequence or a conjunct.
  const std::vector<int>& carets = measured(line).carets;
  int best = 0;
  for (int p = 1; p < static_cast<int>(carets.size()); ++p)
    if ((l.start + p >= length() || stepped(stepped(l.start + p, -1), 1) == l.start + p) &&
        std::abs(carets[std::size_t(p)] - rel) < std::abs(carets[std::size_t(best)] - rel))
      best = p;
  return l.start + best;
}

int EditField::verticalMove(int lines) {
  settle();
  const int from = lineOf(caret_);
  const int to = from + lines;
  if (to < 0) return 0;
  if (to >= static_cast<int>(lines_.size())) return length();
  const Line& l = lines_[static_cast<std::size_t>(from)];
  return positionAt(to, lineX(from) + measured(from).carets[std::size_t(caret_ - l.start)]);
}

void EditField::keepCaretShown() {
  const int width = placement().width() - 2 * kMargin;
  if (!multi_) {
    const int all = measured(0).width;
    if (all <= width) {
      scrollX_ = 0;
      return;
    }
    const int cx = measured(0).carets[std::size_t(caret_)];
    if (cx < scrollX_) scrollX_ = cx;
    if (cx > scrollX_ + width - 1) scrollX_ = cx - width + 1;
    scrollX_ = std::clamp(scrollX_, 0, all - width + 1);
    return;
  }
  const int rows = std::max(1, (placement().height() - 2 * kMargin) / std::max(1, fonts().resolve(font_)->height()));
  const int line = lineOf(caret_);
  if (line < scrollLine_) scrollLine_ = line;
  if (line >= scrollLine_ + rows) scrollLine_ = line - rows + 1;
}

// ---- drawing

void EditField::textChanged() {
  laidOut_ = false;
  following_ = true;
  askPaint();
}

void EditField::caretMoved() {
  following_ = true;
  settle();
  askPaint();
}

// Once a pass: a screen brought up to date between two letters (a cursor
// shown again after each command) would otherwise composite the field anew
// for each, before it has drawn anything new.
void EditField::askPaint() {
  if (!ws_.paintPending(hwnd_)) ws_.invalidate(hwnd_);
}

void EditField::settle() {
  if (!laidOut_) {
    lines_ = layout();
    measures_.assign(lines_.size(), Measure{});
    laidOut_ = true;
  }
  if (following_) keepCaretShown();
  following_ = false;
}

void EditField::redraw() {
  following_ = true;
  settle();
  holdMarks();
  draw();
}

// A line's marks (a Thai tone over a vowel, a Tibetan letter subjoined)
// may reach beyond the face's ascent and descent: a one-line field's line
// stays in the middle of its place, and where its letters reach beyond the
// place the window grows over them; where its parent has no room for that
// on one side, the line moves towards the other. A multi-line field's first
// shown line stands below the marks over it. The field's own margin counts.
void EditField::holdMarks() {
  const FontHandle f = fonts().resolve(font_);
  const int fh = f->height();
  // Only a shaped line stacks marks.
  const auto beyond = [&](int line) {
    if (line >= static_cast<int>(lines_.size())) return Font::Overhang{};
    const Measure& m = measured(line);
    return m.shaped ? f->overhang(m.utf8) : Font::Overhang{};
  };
  if (multi_) {
    lineTop_ = kMargin + std::max(0, beyond(scrollLine_).above - kMargin);
    return;
  }
  const Font::Overhang marks = beyond(0);
  // From the place's top: where the line stands, where its letters reach,
  // and the room the parent has.
  int line = (place_.height() - fh) / 2;
  int top = line - marks.above, bottom = line + fh + marks.below;
  const gui::Hwnd parent = ws_.parent(hwnd_);
  const Rect room = parent != 0 ? ws_.clientRect(parent).offset(-place_.left, -place_.top) : Rect{0, top, 0, bottom};
  if (bottom > room.bottom) {
    const int up = std::min(bottom - room.bottom, std::max(0, top - room.top));
    line -= up, top -= up, bottom -= up;
  } else if (top < room.top) {
    const int down = std::min(room.top - top, std::max(0, room.bottom - bottom));
    line += down, top += down, bottom += down;
  }
  const int over = std::max(0, -top);
  const int under = std::max(0, bottom - place_.height());
  lineTop_ = line + over;
  const Rect window{place_.left, place_.top - over, place_.right, place_.bottom + under};
  if (ws_.placement(hwnd_) != window) ws_.moveWindow(hwnd_, window);
}

void EditField::draw() {
  Surface* s = ws_.surface(hwnd_);
  if (!s) return;
  Painter p(*s);
  // Its text scrolls, the caret kept in view: a one-line field's across only.
  const textcuts::Scrolls scrolls(true, multi_);
  const Rect all = Rect::fromSize(0, 0, s->width(), s->height());
  p.fillRect(all, back_);
  const FontHandle f = fonts().resolve(font_);
  const int fh = f->height();
  // A letter's ink may reach past its advance, more than a line's height never.
  const int overhang = 2 * fh + 2;
  const bool focused = ws_.focus() == hwnd_;
  const int from = selStart(), to = selStart() + selLength();
  const int caretLine = lineOf(caret_);
  p.pushClip(all);
  for (int i = multi_ ? scrollLine_ : 0; i < static_cast<int>(lines_.size()); ++i) {
    const int y = multi_ ? lineTop_ + (i - scrollLine_) * fh : lineTop_;
    if (y >= all.bottom) break;
    const Line& l = lines_[static_cast<std::size_t>(i)];
    const Measure& m = measured(i);
    const int x = lineX(i);
    // The selection shows while the field has the focus.
    const int a = focused ? std::clamp(from, l.start, l.end) : l.end;
    const int b = focused ? std::clamp(to, l.start, l.end) : l.end;
    const auto piece = [&](int s0, int s1) {
      return text::fromCharacters(std::u32string_view(text_).substr(s0, s1 - s0));
    };
    if (m.shaped) {
      // Joined letters and mixed directions are drawn as one line: the
      // selection may show in several stretches, each pixel inked once in
      // the colour of the stretch it lies in.
      // A stretch that shows nothing of the field draws nothing.
      const auto stretch = [&](const Rect& r, Pixel colour) {
        if (r.intersect(all).empty()) return;
        p.pushClip(r);
        f->drawLine(p, Point{x, y}, m.utf8, colour);
        p.popClip();
      };
      int left = all.left;
      for (const auto& [s0, s1] : f->spansOf(m.utf8, a - l.start, b - l.start)) {
        const Rect lit{x + s0, y, x + s1, y + fh};
        p.fillRect(lit, kHighlight);
        stretch(Rect{lit.left, all.top, lit.right, all.bottom}, kHighlightText);
        stretch(Rect{left, all.top, lit.left, all.bottom}, fore_);
        left = lit.right;
      }
      stretch(Rect{left, all.top, all.right, all.bottom}, fore_);
    } else {
      // Letters drawn one by one stand where the whole line puts them: only
      // those that reach into the field are drawn.
      const auto at = [&](int k) { return x + m.carets[std::size_t(k - l.start)]; };
      const auto caretsFrom = m.carets.begin();
      const int first =
          l.start +
          std::max(0,
                   int(std::upper_bound(m.carets.begin(), m.carets.end(), all.left - x - overhang) - caretsFrom) - 1);
      const int last =
          l.start + int(std::lower_bound(m.carets.begin(), m.carets.end(), all.right - x + overhang) - caretsFrom);
      const int shownEnd = std::min(last, l.end);
      const int sa = std::clamp(a, first, shownEnd), sb = std::clamp(b, first, shownEnd);
      if (b > a) p.fillRect(Rect{at(a), y, at(b), y + fh}, kHighlight);
      f->drawLine(p, Point{at(first), y}, piece(first, sa), fore_);
      f->drawLine(p, Point{at(sa), y}, piece(sa, sb), kHighlightText);
      f->drawLine(p, Point{at(sb), y}, piece(sb, shownEnd), fore_);
    }
    if (focused && caret_ >= l.start && caret_ <= l.end && caretLine == i) {
      const int cx = x + m.carets[std::size_t(caret_ - l.start)];
      p.fillRect(Rect{cx, y, cx + 1, y + fh}, fore_);
    }
  }
  p.popClip();
  ws_.contentChanged(hwnd_);
}

}  // namespace plat::editfield
