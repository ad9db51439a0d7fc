#pragma once
// The tree-list library: report-style lists (TreeList) known by name, with
// the entry points its callers use. Calls that take no name act on the
// current list, which CreateExtendedList and SwitchToList choose. Calls on a
// name the library does not know, or with no current list, do nothing and
// answer 0 or -1 (the row getters). Texts are UTF-8 here; the code page
// conversion is the caller's business.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gui/Types.h"
#include "platform/treelist/TreeList.h"

namespace plat::gui {
class WindowSystem;
}

namespace plat::treelist {

class TreeListLibrary {
 public:
  TreeListLibrary() = default;
  ~TreeListLibrary();
  TreeListLibrary(const TreeListLibrary&) = delete;
  TreeListLibrary& operator=(const TreeListLibrary&) = delete;

  void SwitchToList(std::string_view name);
  // A list of the name already there is replaced. The first zero is the
  // extended style (check boxes: 4), the second is not used.
  int32_t CreateExtendedList(std::string_view name, gui::Hwnd parent, int32_t left, int32_t top, int32_t width,
                             int32_t height, int32_t style, int32_t exStyle, int32_t unused,
                             std::string_view backgroundPicture);
  // Only small (16 x 16) icon lists exist; the values are taken as given.
  int32_t InitImageList(std::string_view name, int32_t width, int32_t height, int32_t flags, int32_t initial,
                        int32_t grow, int32_t which);
  // The picture file (a Windows path; BMP, PNG or JPEG) at `position`. 0 when
  // it cannot be read.
  int32_t AddIcon(std::string_view name, std::string_view path, int32_t& position);
  // The column's position, -1 when there is no current list.
  int32_t InsertColumn(int32_t number, std::string_view title, int32_t width, int32_t position,
                       std::string_view fontName, int32_t fontWidth, int32_t fontHeight, int32_t italic, int32_t bold,
                       int32_t fontRed, int32_t fontGreen, int32_t fontBlue, std::string_view picture,
                       int32_t pictureWidth, int32_t pictureHeight, bool standardHeader, int32_t red, int32_t green,
                       int32_t blue);
  int32_t SetItemHeight(std::string_view name, int32_t height);
  int32_t InsertListItem(int32_t index, std::string_view text, int32_t icon, std::string_view fontName,
                         int32_t fontWidth, int32_t fontHeight, int32_t italic, int32_t bold, int32_t red,
                         int32_t green, int32_t blue);
  int32_t SetListItemText(int32_t index, int32_t column, std::string_view text);
  // Stores the cell's text; leaves `text` as it was for a missing cell.
  int32_t GetListItemText(int32_t index, int32_t column, std::string& text);
  int32_t DeleteColumn(int32_t column);
  int32_t DeleteListItem(int32_t index);
  int32_t SelectListItem(int32_t index);
  int32_t GetSelectedListItem(std::string_view name);
  int32_t LastClickedListItem(std::string_view name);
  int32_t SetListItemFont(int32_t index, std::string_view fontName, int32_t fontWidth, int32_t fontHeight,
                          int32_t italic, int32_t bold);
  int32_t SetListItemColor(int32_t index, int32_t red, int32_t green, int32_t blue);
  int32_t ScrollList(std::string_view name, int32_t x, int32_t y);
  int32_t GetItemCount(std::string_view name);
  int32_t GetItemsPerPage(std::string_view name);
  int32_t ScrollToBottom(std::string_view name, int32_t bar);
  int32_t ScrollToTop(std::string_view name, int32_t bar);
  // Direction -1 up, 0 down.
  int32_t ScrollLine(std::string_view name, int32_t bar, int32_t direction);
  // pos: the first row shown; all: the rows beyond one page.
  int32_t GetScrollRange(std::string_view name, int32_t bar, int32_t& pos, int32_t& all);
  int32_t SetFocus(std::string_view name);
  int32_t ShowWindow(std::string_view name, int32_t command);
  // Releases every list.
  void UnloadAll();

  // The list of a name; nullptr for none (tests and the list's own hosts).
  TreeList* list(std::string_view name);
  TreeList* current();

 private:
  // Lists made under another window system are gone with it.
  void dropStale();

  std::map<std::string, std::unique_ptr<TreeList>, std::less<>> lists_;
  std::string current_;
  gui::WindowSystem* ws_ = nullptr;
};

// The program's one tree-list library, as the DLL would be.
TreeListLibrary& library();

}  // namespace plat::treelist
