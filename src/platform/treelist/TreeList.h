#pragma once
// The tree-list control, as a widget of our own on the window system: a
// report-style list view of rows under columns. Each row has a cell per
// column (the first holds the item text), an icon from the list's 16 x 16
// icon list, a font and a text colour. A header over the columns shows their
// titles unless the list is made without one; a click on a title sorts the
// rows by that column, a second click on it reverses the order. With check
// boxes each row has one in front of its first cell: a click on the box or
// Space toggles it.
//
// Rows and columns count from 0; -1 is "no row". The selected row and the
// row clicked last follow their rows through sorting, inserts and deletes.
//
// Input the list takes (mouse, wheel, keys) goes on to its parent window
// after the list has acted on it, in the parent's client coordinates, so the
// window that hosts the list sees what the user does in it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"
#include "platform/gui/Types.h"

namespace plat {
class Painter;
}
namespace plat::gui {
class WindowSystem;
}

namespace plat::treelist {

// List-view style bits the list takes.
namespace liststyle {
constexpr int32_t Report = 0x1;
constexpr int32_t SingleSelect = 0x4;
constexpr int32_t NoHeader = 0x4000;
}  // namespace liststyle
// Extended style bits.
namespace listexstyle {
constexpr int32_t CheckBoxes = 0x4;
}  // namespace listexstyle

struct RowFont {
  std::string face;  // "" for the list's own font
  int32_t width = 0;
  int32_t height = 0;  // pixels; 0 for the list's own size
  bool italic = false;
  bool bold = false;
};

struct Column {
  std::string title;
  int32_t width = 0;
  RowFont font;  // the title's font
  Pixel fontColour = rgb(0, 0, 0);
  std::string picturePath;  // a picture tiled behind the column's cells
  int32_t pictureWidth = 0;
  int32_t pictureHeight = 0;
  bool standardHeader = true;  // a plain raised title; false: a flat one
  // The cells' background; black stands for "none of its own", so a column
  // made without colours shows the list's background.
  Pixel background = rgb(0, 0, 0);
};

class TreeList {
 public:
  // A visible child of `parent` over `placement` (parent client pixels).
  TreeList(gui::WindowSystem& ws, gui::Hwnd parent, const Rect& placement, int32_t style, int32_t exStyle,
           std::string_view backgroundPicture);
  ~TreeList();
  TreeList(const TreeList&) = delete;
  TreeList& operator=(const TreeList&) = delete;

  gui::Hwnd hwnd() const { return hwnd_; }
  // Its window system is gone: the list no longer touches it.
  void detach() { detached_ = true; }
  // Its window was destroyed (with the window that hosts it).
  bool gone() const { return detached_; }
  bool hasHeader() const { return !(style_ & liststyle::NoHeader); }
  bool hasCheckBoxes() const { return exStyle_ & listexstyle::CheckBoxes; }

  // ---- columns: the new column's position; -1 for a position outside 0 to
  // the column count (nothing is inserted).
  int32_t insertColumn(int32_t position, const Column& column);
  bool deleteColumn(int32_t position);
  int32_t columnCount() const { return static_cast<int32_t>(columns_.size()); }
  const Column* column(int32_t position) const;

  // ---- icons: the icon takes `position` (a position past the end appends).
  // False for a missing picture.
  bool addIcon(const Surface& picture, int32_t position);
  int32_t iconCount() const { return static_cast<int32_t>(icons_.size()); }

  // ---- rows. An index past the end appends; the new row's index, -1 when
  // the index is negative.
  int32_t insertItem(int32_t index, std::string_view text, int32_t icon, const RowFont& font, Pixel colour);
  bool deleteItem(int32_t row);
  int32_t itemCount() const { return static_cast<int32_t>(rows_.size()); }
  bool setItemText(int32_t row, int32_t column, std::string_view text);
  std::optional<std::string> itemText(int32_t row, int32_t column) const;
  bool setItemFont(int32_t row, const RowFont& font);
  bool setItemColour(int32_t row, Pixel colour);
  int32_t itemIcon(int32_t row) const;
  // Every row's height (pixels, at least the font's line).
  void setItemHeight(int32_t height);
  int32_t rowHeight() const;

  // ---- selection
  bool select(int32_t row);
  int32_t selected() const;
  int32_t lastClicked() const;
  bool checked(int32_t row) const;
  bool setChecked(int32_t row, bool on);

  // ---- sorting: by the cells of `column`; cells that start with a number
  // ("12 KB") by its value, before the others, which go by their texts
  // without regard to case. Rows of equal cells keep their order.
  void sortBy(int32_t column, bool ascending);
  int32_t sortColumn() const { return sortColumn_; }
  bool sortAscending() const { return ascending_; }

  // ---- scrolling
  int32_t topRow() const { return top_; }
  int32_t itemsPerPage() const;
  void scrollRows(int32_t rows);
  void scrollPixels(int32_t dx, int32_t dy);
  void scrollToTop();
  void scrollToBottom();
  // The first visible row and the rows beyond one page (0 when all show).
  void scrollRange(int32_t& pos, int32_t& all) const;

  void place(const Rect& placement);
  // The row under a client point; -1 for none (the header, below the rows).
  int32_t rowAt(Point client) const;
  int32_t headerHeight() const;

  // ---- notifications, after the list acted on the input
  std::function<void(int32_t row)> onCheck;

 private:
  struct Row {
    uint32_t id = 0;
    std::vector<std::string> cells;
    int32_t icon = -1;
    RowFont font;
    Pixel colour = rgb(0, 0, 0);
    bool checked = false;
  };
  int32_t indexOf(uint32_t id) const;
  bool handle(gui::Message& m);
  void mouseDown(const gui::Message& m);
  void keyDown(int key);
  void passOn(const gui::Message& m);
  void ensureVisible(int32_t row);
  void clampTop();
  int32_t xOffset() const { return -scrollX_; }
  void repaint();
  void paintHeader(Painter& p, int width);
  void paintRow(Painter& p, const Row& row, int y, int width);

  gui::WindowSystem& ws_;
  gui::Hwnd hwnd_ = 0;
  int32_t style_ = 0;
  int32_t exStyle_ = 0;
  std::optional<Surface> background_;
  std::vector<Column> columns_;
  std::vector<std::optional<Surface>> columnPictures_;
  std::vector<Surface> icons_;
  std::vector<Row> rows_;
  uint32_t nextId_ = 1;
  uint32_t selected_ = 0;  // row ids; 0 for none
  uint32_t lastClicked_ = 0;
  int32_t itemHeight_ = 0;
  int32_t top_ = 0;
  int32_t scrollX_ = 0;
  int32_t sortColumn_ = -1;
  bool ascending_ = true;
  bool detached_ = false;
};

}  // namespace plat::treelist
