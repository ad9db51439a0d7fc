/*
 * Keeps a flat list of rows in columns and draws it into a child window of its own. Window
 * messages arrive in handle, which changes the selection, check marks, sorting or scroll position,
 * redraws, and hands mouse and key messages on to the parent. Callers name rows by their present
 * index, but the selection and the last click are held as row ids, so they follow their row
 * through inserting, deleting and sorting. The first shown row is kept in range by clampTop, which
 * has to follow a change of row count, row height or window size.
 */
#include "platform/gfx/TextCuts.h"
#include "platform/treelist/TreeList.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/Picture.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowSystem.h"
#include "platform/text/Text.h"

namespace plat::treelist {

namespace {

constexpr int kIconSize = 16;
constexpr int kCheckSize = 13;
constexpr int kPadding = 3;
constexpr int kWheelRows = 3;
constexpr int kDefaultPixels = 13;  // the list's own font: 10 points
constexpr Pixel kBackground = rgb(255, 255, 255);
constexpr Pixel kHeaderFace = rgb(212, 208, 200);
constexpr Pixel kHeaderFlat = rgb(236, 236, 236);
constexpr Pixel kHeaderShadow = rgb(128, 128, 128);
constexpr Pixel kHighlight = rgb(0, 120, 215);
constexpr Pixel kHighlightText = rgb(255, 255, 255);
constexpr Pixel kGrid = rgb(225, 225, 225);
constexpr Pixel kBlack = rgb(0, 0, 0);

// The height goes into pointSize negated: 16 becomes -16, and a height of 0 or less takes the
// default, -13.
FontDesc descOf(const RowFont& f) {
  FontDesc d;
  d.face = f.face.empty() ? std::string("DejaVu Sans") : f.face;
  d.pointSize = f.height > 0 ? -f.height : -kDefaultPixels;
  d.bold = f.bold;
  d.italic = f.italic;
  return d;
}

// The number a cell starts with ("12 KB" is 12); none for a cell that starts
// with something else.
std::optional<double> leadingNumber(const std::string& cell) {
  // Only checks the start of the cell: spaces, one sign, one point, then a digit is required. So
  // "-.5" counts as a number, while "-" and "- 5" are texts. The value itself comes from
  // text::val.
  const std::size_t at = cell.find_first_not_of(' ');
  if (at == std::string::npos) return std::nullopt;
  std::size_t digit = at;
  if (cell[digit] == '-' || cell[digit] == '+') ++digit;
  if (digit < cell.size() && cell[digit] == '.') ++digit;
  if (digit >= cell.size() || cell[digit] < '0' || cell[digit] > '9') return std::nullopt;
  return text::val(cell);
}

// Cells that start with numbers by value (equal values by their texts), then
// texts without regard to case.
bool cellLess(const std::string& a, const std::string& b) {
  // "9 KB" comes before "12 KB", and both before "abc". "1" and "1.0" are equal by value and fall
  // through to the text comparison, which keeps the order consistent for the sort.
  const auto na = leadingNumber(a), nb = leadingNumber(b);
  if (na && nb && *na != *nb) return *na < *nb;
  if (static_cast<bool>(na) != static_cast<bool>(nb)) return static_cast<bool>(na);
  return text::compareNoCase(a, b) < 0;
}

// A text too wide for its cell ends in an ellipsis, as in the other lists.
void drawFitted(Painter& p, const Rect& box, const Font& f, std::string_view s, Pixel ink) {
  drawFittedLine(p, f, s, box, box.top + (box.height() - f.height()) / 2, ink);
}

}  // namespace

TreeList::TreeList(gui::WindowSystem& ws, gui::Hwnd parent, const Rect& placement, int32_t style, int32_t exStyle,
                   std::string_view backgroundPicture)
    : ws_(ws), style_(style), exStyle_(exStyle) {
  if (!backgroundPicture.empty()) background_ = loadPictureFile(backgroundPicture);
  hwnd_ = ws_.createWindow(parent, placement, gui::style::Child | gui::style::Visible);
  // The handler holds this object's address, so the list must not be moved or copied to another
  // place while its window lives.
  ws_.setHandler(hwnd_, [this](gui::Message& m) { return handle(m); });
  repaint();
}

TreeList::~TreeList() {
  // Once the window has reported its own destruction, the handle is no longer this object's to
  // release.
  if (!detached_) ws_.releaseWindow(hwnd_);
}

// ---- columns

int32_t TreeList::insertColumn(int32_t position, const Column& column) {
  // A position equal to the column count appends. The pictures run parallel to the columns, so
  // both vectors must change together.
  if (position < 0 || position > columnCount()) return -1;
  const int32_t at = position;
  columns_.insert(columns_.begin() + at, column);
  columnPictures_.insert(columnPictures_.begin() + at,
                         column.picturePath.empty() ? std::nullopt : loadPictureFile(column.picturePath));
  // Cells move along with their columns. A row too short to reach the position needs no new cell,
  // because a missing cell reads and draws as empty.
  for (Row& r : rows_)
    if (static_cast<int32_t>(r.cells.size()) > at) r.cells.insert(r.cells.begin() + at, std::string());
  // Keeps the sort mark on the same column: sorted by 2, an insertion at 1 makes it 3.
  if (sortColumn_ >= at) ++sortColumn_;
  repaint();
  return at;
}

bool TreeList::deleteColumn(int32_t position) {
  if (position < 0 || position >= columnCount()) return false;
  columns_.erase(columns_.begin() + position);
  columnPictures_.erase(columnPictures_.begin() + position);
  for (Row& r : rows_)
    if (static_cast<int32_t>(r.cells.size()) > position) r.cells.erase(r.cells.begin() + position);
  // Without its column the sort mark goes (-1), though the rows stay in the order they have.
  // Sorted by 3, deleting column 1 leaves the mark on 2.
  if (sortColumn_ == position)
    sortColumn_ = -1;
  else if (sortColumn_ > position)
    --sortColumn_;
  repaint();
  return true;
}

// The pointer leads into the column vector, so inserting or deleting a column can make it invalid.
const Column* TreeList::column(int32_t position) const {
  return position >= 0 && position < columnCount() ? &columns_[position] : nullptr;
}

// Keeps a copy scaled to 16 x 16. An occupied position is replaced, and a negative one counts as
// 0. A position past the end appends, so with two icons position 5 gives the new one index 2.
bool TreeList::addIcon(const Surface& picture, int32_t position) {
  if (picture.width() <= 0 || picture.height() <= 0) return false;
  Surface icon(kIconSize, kIconSize);
  Painter(icon).stretchBlit(picture, Rect::fromSize(0, 0, picture.width(), picture.height()),
                            Rect::fromSize(0, 0, kIconSize, kIconSize));
  const auto at = static_cast<std::size_t>(std::max(position, 0));
  if (at < icons_.size())
    icons_[at] = std::move(icon);
  else
    icons_.push_back(std::move(icon));
  repaint();
  return true;
}

// ---- rows

int32_t TreeList::indexOf(uint32_t id) const {
  // A deleted row's id is not found and gives -1; this is how selected and lastClicked report none
  // without being cleared on deletion.
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].id == id) return static_cast<int32_t>(i);
  return -1;
}

// An index past the end appends, and the result tells where the row landed. A sorted list is not
// sorted again: the new row stays where the index put it until the next sortBy.
int32_t TreeList::insertItem(int32_t index, std::string_view text, int32_t icon, const RowFont& font, Pixel colour) {
  if (index < 0) return -1;
  const int32_t at = std::min(index, itemCount());
  Row r;
  r.id = nextId_++;
  r.cells.emplace_back(text);
  r.icon = icon;
  r.font = font;
  r.colour = colour;
  rows_.insert(rows_.begin() + at, std::move(r));
  repaint();
  return at;
}

bool TreeList::deleteItem(int32_t row) {
  if (row < 0 || row >= itemCount()) return false;
  rows_.erase(rows_.begin() + row);
  // With fewer rows the old scroll position may lie past the last full page.
  clampTop();
  repaint();
  return true;
}

// Column 0 is accepted even before there are columns, since a list without them still shows one
// cell per row. The row's cells grow only as far as the column written.
bool TreeList::setItemText(int32_t row, int32_t column, std::string_view text) {
  if (row < 0 || row >= itemCount() || column < 0 || column >= std::max(columnCount(), 1)) return false;
  auto& cells = rows_[row].cells;
  if (static_cast<int32_t>(cells.size()) <= column) cells.resize(column + 1);
  cells[column] = std::string(text);
  repaint();
  return true;
}

// Tells an unfilled cell from a column that does not exist: the first gives an empty string, the
// second nothing.
std::optional<std::string> TreeList::itemText(int32_t row, int32_t column) const {
  if (row < 0 || row >= itemCount() || column < 0) return std::nullopt;
  const auto& cells = rows_[row].cells;
  if (column < static_cast<int32_t>(cells.size())) return cells[column];
  return column < columnCount() ? std::optional<std::string>(std::string()) : std::nullopt;
}

bool TreeList::setItemFont(int32_t row, const RowFont& font) {
  if (row < 0 || row >= itemCount()) return false;
  rows_[row].font = font;
  repaint();
  return true;
}

bool TreeList::setItemColour(int32_t row, Pixel colour) {
  if (row < 0 || row >= itemCount()) return false;
  rows_[row].colour = colour;
  repaint();
  return true;
}

int32_t TreeList::itemIcon(int32_t row) const { return row >= 0 && row < itemCount() ? rows_[row].icon : -1; }

void TreeList::setItemHeight(int32_t height) {
  itemHeight_ = std::max(height, 0);
  clampTop();
  repaint();
}

int32_t TreeList::rowHeight() const {
  // An item height of 0 gives max(0, 13) + 4 = 17 pixels, raised to 18 once there are icons or
  // check boxes; a height of 20 gives 24.
  int32_t h = std::max(itemHeight_, kDefaultPixels) + 4;
  if (!icons_.empty() || hasCheckBoxes()) h = std::max(h, kIconSize + 2);
  return h;
}

// ---- selection

bool TreeList::select(int32_t row) {
  // A row out of range is refused and the old selection stays, so -1 does not clear it.
  if (row < 0 || row >= itemCount()) return false;
  selected_ = rows_[row].id;
  ensureVisible(row);
  repaint();
  return true;
}

int32_t TreeList::selected() const { return selected_ ? indexOf(selected_) : -1; }

int32_t TreeList::lastClicked() const { return lastClicked_ ? indexOf(lastClicked_) : -1; }

bool TreeList::checked(int32_t row) const { return row >= 0 && row < itemCount() && rows_[row].checked; }

// Does not call onCheck; the mouse and key handlers do that themselves, so only a user's change is
// reported.
bool TreeList::setChecked(int32_t row, bool on) {
  if (row < 0 || row >= itemCount()) return false;
  rows_[row].checked = on;
  repaint();
  return true;
}

// ---- sorting

void TreeList::sortBy(int32_t column, bool ascending) {
  if (column < 0 || column >= std::max(columnCount(), 1)) return;
  sortColumn_ = column;
  ascending_ = ascending;
  // Returns a reference, so a row too short for the column needs a lasting empty string to refer
  // to.
  auto cell = [column](const Row& r) -> const std::string& {
    static const std::string none;
    return column < static_cast<int32_t>(r.cells.size()) ? r.cells[column] : none;
  };
  std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
    // Descending swaps the two cells instead of negating the result: negated, equal cells would
    // each come before the other, which the sort does not allow. Equal rows keep their present
    // order either way.
    return ascending ? cellLess(cell(a), cell(b)) : cellLess(cell(b), cell(a));
  });
  repaint();
}

// ---- scrolling and geometry

int32_t TreeList::headerHeight() const { return hasHeader() ? kDefaultPixels + 8 : 0; }

int32_t TreeList::itemsPerPage() const {
  // Counts whole rows only: a client height of 200 less a header of 21 leaves 179, which holds ten
  // rows of 17. It can be 0 in a low window, so callers that step or divide by pages raise it to
  // 1.
  const int32_t h = ws_.clientRect(hwnd_).height() - headerHeight();
  return std::max(h, 0) / rowHeight();
}

// Stops at the last full page: 30 rows at 10 a page let the top go from 0 to 20. With no room for
// a whole row the page counts as 1, so the top can still reach the last row.
void TreeList::clampTop() { top_ = std::clamp(top_, 0, std::max(0, itemCount() - std::max(itemsPerPage(), 1))); }

void TreeList::scrollRows(int32_t rows) {
  top_ += rows;
  clampTop();
  repaint();
}

void TreeList::scrollPixels(int32_t dx, int32_t dy) {
  int32_t total = 0;
  for (const Column& c : columns_) total += c.width;
  // Sideways scrolling is in pixels and ends where the last column meets the right edge: 500
  // pixels of columns in a window of 300 allow 0 to 200.
  scrollX_ = std::clamp(scrollX_ + dx, 0, std::max(0, total - ws_.clientRect(hwnd_).width()));
  // Rows move whole: a part of a row scrolls the row.
  const int32_t rows = dy / rowHeight() + (dy % rowHeight() != 0 ? (dy > 0 ? 1 : -1) : 0);
  // With rows of 17 pixels, 20 down moves two rows and 5 up moves one. The call is needed for 0
  // rows too, as its repaint shows the sideways move.
  scrollRows(rows);
}

// Overshoots on purpose, as scrollToBottom does; clampTop brings the position back to the end of
// the range.
void TreeList::scrollToTop() { scrollRows(-itemCount()); }

void TreeList::scrollToBottom() { scrollRows(itemCount()); }

// Both values count rows, not pixels.
void TreeList::scrollRange(int32_t& pos, int32_t& all) const {
  pos = top_;
  all = std::max(0, itemCount() - itemsPerPage());
}

// Moves as little as needed: with 10 rows a page and the top at 0, row 14 gives a top of 5, which
// makes it the last full row. The caller repaints.
void TreeList::ensureVisible(int32_t row) {
  const int32_t page = std::max(itemsPerPage(), 1);
  if (row < top_)
    top_ = row;
  else if (row >= top_ + page)
    top_ = row - page + 1;
  clampTop();
}

void TreeList::place(const Rect& placement) {
  // The window is moved first, because clampTop measures its new client height.
  ws_.moveWindow(hwnd_, placement);
  clampTop();
  repaint();
}

int32_t TreeList::rowAt(Point client) const {
  // The header is ruled out first; the division below rounds toward zero and would take a point
  // just above the rows for the top one. There is no limit on the right, so a click beyond the
  // last column still hits its row.
  if (client.y < headerHeight() || client.x < 0) return -1;
  const int32_t row = top_ + (client.y - headerHeight()) / rowHeight();
  return row < itemCount() ? row : -1;
}

// ---- input

bool TreeList::handle(gui::Message& m) {
  switch (m.type) {
    case gui::MessageType::MouseDown:
      // The list changes before the parent hears of the click, so a parent that then asks for the
      // selection gets the new one. Keys follow the same order.
      mouseDown(m);
      passOn(m);
      return true;
    case gui::MessageType::MouseUp:
    case gui::MessageType::MouseMove:
    case gui::MessageType::KeyUp:
      passOn(m);
      return true;
    case gui::MessageType::MouseWheel:
      // Multiplied before dividing, so half a notch still scrolls one row. A positive delta
      // scrolls up, and the wheel is not passed on.
      scrollRows(-m.wheelDelta * kWheelRows / gui::WheelDelta);
      return true;
    case gui::MessageType::KeyDown:
      keyDown(m.key);
      passOn(m);
      return true;
    case gui::MessageType::Paint:
      repaint();
      return true;
    case gui::MessageType::Destroy:
      // From here on repaint does nothing and the destructor leaves the window alone.
      detached_ = true;
      return false;
    default:
      return false;
  }
}

void TreeList::passOn(const gui::Message& m) {
  const gui::Hwnd parent = ws_.parent(hwnd_);
  if (!parent) return;
  gui::Message up = m;
  up.hwnd = parent;
  // Positions go through screen coordinates: in a list whose client area starts at (10, 20) of the
  // parent's, a click at (3, 4) arrives there as (13, 24).
  const Point at = ws_.screenToClient(parent, ws_.clientToScreen(hwnd_, {m.x, m.y}));
  up.x = at.x;
  up.y = at.y;
  ws_.sendMessage(up);
}

void TreeList::mouseDown(const gui::Message& m) {
  ws_.setFocus(hwnd_);
  // Another button takes the focus but selects nothing; so does the left one while another is
  // held.
  if (m.buttons != gui::button::Left) return;
  if (hasHeader() && m.y < headerHeight()) {
    for (int32_t c = 0, x = xOffset(); c < columnCount(); x += columns_[c].width, ++c) {
      if (m.x < x || m.x >= x + columns_[c].width) continue;
      // A click on the sorted column turns its direction round; another column starts ascending.
      // Header clicks leave the selection and the last click as they were.
      sortBy(c, sortColumn_ == c ? !ascending_ : true);
      return;
    }
    return;
  }
  const int32_t row = rowAt({m.x, m.y});
  // A click below the rows clears the last click but keeps the selection, so the two can differ.
  lastClicked_ = row >= 0 ? rows_[row].id : 0;
  if (row < 0) {
    repaint();
    return;
  }
  selected_ = rows_[row].id;
  // The box's zone is the first 3 + 13 + 3 = 19 pixels of the row at its full height, matching
  // where paintRow starts the icon or text. The row is selected as well.
  if (hasCheckBoxes() && m.x - xOffset() < kPadding + kCheckSize + kPadding) {
    rows_[row].checked = !rows_[row].checked;
    if (onCheck) onCheck(row);
  }
  repaint();
}

void TreeList::keyDown(int key) {
  if (itemCount() == 0) return;
  const int32_t at = selected();
  // A page step is one row short of the page, so a row of the old page stays in view: 9 for a page
  // of 10.
  const int32_t page = std::max(itemsPerPage() - 1, 1);
  switch (key) {
    case gui::vk::Up:
      // With nothing selected the position is -1: Up, Down and Prior then go to the first row, and
      // Next counts its page from there.
      select(at < 0 ? 0 : std::max(at - 1, 0));
      break;
    case gui::vk::Down:
      select(std::min(at + 1, itemCount() - 1));
      break;
    case gui::vk::Prior:
      select(std::max(at - page, 0));
      break;
    case gui::vk::Next:
      select(std::min(std::max(at, 0) + page, itemCount() - 1));
      break;
    case gui::vk::Home:
      select(0);
      break;
    case gui::vk::End:
      select(itemCount() - 1);
      break;
    case gui::vk::Space:
      if (hasCheckBoxes() && at >= 0) {
        setChecked(at, !checked(at));
        if (onCheck) onCheck(at);
      }
      break;
    default:
      break;
  }
}

// ---- drawing

void TreeList::paintHeader(Painter& p, int width) {
  const int h = headerHeight();
  p.fillRect(Rect::fromSize(0, 0, width, h), kHeaderFace);
  for (int32_t c = 0, x = xOffset(); c < columnCount(); x += columns_[c].width, ++c) {
    const Column& col = columns_[c];
    const Rect box = Rect::fromSize(x, 0, col.width, h);
    // A standard header gets shadow lines on its right and bottom. The flat one leaves its last
    // pixel column unfilled, so the face colour behind it parts it from its neighbour.
    if (col.standardHeader) {
      p.drawLine({box.right - 1, 0}, {box.right - 1, h - 1}, kHeaderShadow);
      p.drawLine({box.left, h - 1}, {box.right - 1, h - 1}, kHeaderShadow);
    } else {
      p.fillRect(Rect{box.left, 0, box.right - 1, h}, kHeaderFlat);
    }
    const FontHandle f = fonts().resolve(descOf(col.font));
    std::string title = col.title;
    // The sorted column says which way it runs.
    if (c == sortColumn_) title += ascending_ ? " \u25B2" : " \u25BC";
    drawFitted(p, Rect{box.left + kPadding, 0, box.right - kPadding, h}, *f, title, col.fontColour);
  }
}

void TreeList::paintRow(Painter& p, const Row& row, int y, int width) {
  const int h = rowHeight();
  const bool chosen = row.id == selected_;
  const FontHandle f = fonts().resolve(descOf(row.font));
  int x = xOffset();
  // A list without columns draws one cell as wide as the window.
  const int32_t shown = std::max(columnCount(), 1);
  for (int32_t c = 0; c < shown; ++c) {
    const int w = columnCount() > 0 ? columns_[c].width : width;
    Rect cell = Rect::fromSize(x, y, w, h);
    // Moves on before the visibility test, so a column scrolled out of view still takes up its
    // width.
    x += w;
    if (cell.right <= 0 || cell.left >= width) continue;
    // Black as a column's background means none: the pictures or the white painted by repaint show
    // through.
    if (!chosen && c < columnCount() && columns_[c].background != kBlack) p.fillRect(cell, columns_[c].background);
    if (chosen) p.fillRect(cell, kHighlight);
    if (c == 0) {
      if (hasCheckBoxes()) {
        const Rect box = Rect::fromSize(cell.left + kPadding, y + (h - kCheckSize) / 2, kCheckSize, kCheckSize);
        p.fillRect(box, kBackground);
        p.frameRect(box, kHeaderShadow);
        if (row.checked) {
          p.drawLine({box.left + 3, box.top + 6}, {box.left + 5, box.top + 9}, kBlack);
          p.drawLine({box.left + 5, box.top + 9}, {box.left + 10, box.top + 3}, kBlack);
        }
        // Check box and icon each push the start of the cell to the right. From x = 0 the box
        // covers 3 to 15, the icon starts at 20 and the text at 40.
        cell.left = box.right + kPadding;
      }
      if (row.icon >= 0 && row.icon < iconCount()) {
        // Clipped so that an icon in a narrow column does not spill into the next.
        p.pushClip(cell);
        p.blit(icons_[row.icon], Rect::fromSize(0, 0, kIconSize, kIconSize), {cell.left + 1, y + (h - kIconSize) / 2});
        p.popClip();
        cell.left += kIconSize + 2;
      }
    }
    if (c < static_cast<int32_t>(row.cells.size()))
      drawFitted(p, Rect{cell.left + kPadding, y, cell.right - kPadding, y + h}, *f, row.cells[c],
                 chosen ? kHighlightText : row.colour);
  }
  p.drawLine({0, y + h - 1}, {width - 1, y + h - 1}, kGrid);
}

void TreeList::repaint() {
  // Draws the whole list anew from back to front: white, background picture, column pictures,
  // rows, header. A later layer covers an earlier one, so the order matters.
  if (detached_) return;
  Surface* s = ws_.surface(hwnd_);
  if (!s) return;
  Painter p(*s);
  // A row half shown at the bottom is scrolled to.
  const textcuts::Scrolls scrolls(false, true);
  const int width = s->width();
  p.fillRect(Rect::fromSize(0, 0, width, s->height()), kBackground);
  if (background_)
    for (int y = 0; y < s->height(); y += background_->height())
      for (int x = 0; x < width; x += background_->width())
        p.blit(*background_, Rect::fromSize(0, 0, background_->width(), background_->height()), {x, y});
  for (int32_t c = 0, x = xOffset(); c < columnCount(); x += columns_[c].width, ++c) {
    const auto& picture = columnPictures_[c];
    // A picture without height would keep the tiling loop below from ever advancing.
    if (!picture || picture->width() <= 0 || picture->height() <= 0) continue;
    // The picture repeats downward only and is cut to its column, below the header.
    p.pushClip(Rect{x, headerHeight(), x + columns_[c].width, s->height()});
    for (int y = headerHeight(); y < s->height(); y += picture->height())
      p.blit(*picture, Rect::fromSize(0, 0, picture->width(), picture->height()), {x, y});
    p.popClip();
  }
  // Runs to the bottom of the surface, not to itemsPerPage, so a last row that fits only in part
  // is drawn too.
  for (int32_t i = top_, y = headerHeight(); i < itemCount() && y < s->height(); ++i, y += rowHeight())
    paintRow(p, rows_[i], y, width);
  if (hasHeader()) paintHeader(p, width);
  ws_.contentChanged(hwnd_);
}

}  // namespace plat::treelist
