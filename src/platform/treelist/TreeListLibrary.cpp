/*
 * Keeps tree lists in a map by name and turns flat calls with integer arguments into calls on a
 * TreeList. Each lookup goes through list(), which first runs dropStale(), so a list whose window
 * or window system is gone reads as unknown. The current list is remembered by its name and looked
 * up anew each time, so a replacement made under the same name is picked up. The TreeList pointers
 * stay owned by the map and are fetched again in each call, not kept.
 */
#include "platform/treelist/TreeListLibrary.h"

#include <algorithm>

#include "platform/gfx/Picture.h"
#include "platform/gui/Gui.h"
#include "platform/gui/WindowSystem.h"

namespace plat::treelist {

namespace {

// Clamps each part before narrowing it: 300 becomes 255 and -5 becomes 0, where a bare cast to a
// byte would turn 300 into 44.
Pixel colourOf(int32_t red, int32_t green, int32_t blue) {
  auto part = [](int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
  return rgb(part(red), part(green), part(blue));
}

RowFont fontOf(std::string_view name, int32_t width, int32_t height, int32_t italic, int32_t bold) {
  return RowFont{std::string(name), width, height, italic != 0, bold != 0};
}

}  // namespace

// At exit the window system may already be gone.
TreeListLibrary::~TreeListLibrary() {
  // This runs before the map member destroys the lists, so each one is already detached when its
  // own destructor starts.
  for (auto& [name, list] : lists_) list->detach();
}

// Runs before each lookup. It leaves ws_ either null or pointing at the window system that is
// running now, which the callers rely on when they use ws_ directly.
void TreeListLibrary::dropStale() {
  // A list whose host window was destroyed went with it.
  std::erase_if(lists_, [](const auto& entry) { return entry.second->gone(); });
  // The lists stay only while the same window system is still running; a stopped one or another
  // one in its place drops them all.
  if (ws_ && gui::running() && &gui::ws() == ws_) return;
  // The windows went with their window system: forget them without touching it.
  for (auto& [name, list] : lists_) list->detach();
  lists_.clear();
  // Only this path forgets the current name. When just the current list's window was destroyed,
  // the name stays and finds nothing until a list of that name is made again.
  current_.clear();
  ws_ = gui::running() ? &gui::ws() : nullptr;
}

TreeList* TreeListLibrary::list(std::string_view name) {
  dropStale();
  const auto it = lists_.find(name);
  return it == lists_.end() ? nullptr : it->second.get();
}

TreeList* TreeListLibrary::current() { return list(current_); }

// The name is not checked, so a list may be chosen before it exists; until then current() gives
// nullptr.
void TreeListLibrary::SwitchToList(std::string_view name) { current_ = std::string(name); }

int32_t TreeListLibrary::CreateExtendedList(std::string_view name, gui::Hwnd parent, int32_t left, int32_t top,
                                            int32_t width, int32_t height, int32_t style, int32_t exStyle, int32_t,
                                            std::string_view backgroundPicture) {
  dropStale();
  // ws_ is null here when no window system is running. A refusal leaves both the map and the
  // current list as they were.
  if (!ws_ || !ws_->isWindow(parent)) return 0;
  auto made =
      std::make_unique<TreeList>(*ws_, parent, Rect::fromSize(left, top, std::max(width, 0), std::max(height, 0)),
                                 style, exStyle, backgroundPicture);
  // The new list is complete before an older one of the same name is destroyed by this assignment,
  // so pointers to the old one end here.
  lists_.insert_or_assign(std::string(name), std::move(made));
  current_ = std::string(name);
  return 1;
}

// Creates nothing: the answer only tells whether the list exists.
int32_t TreeListLibrary::InitImageList(std::string_view name, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  return list(name) ? 1 : 0;
}

int32_t TreeListLibrary::AddIcon(std::string_view name, std::string_view path, int32_t& position) {
  TreeList* l = list(name);
  if (!l) return 0;
  const auto picture = loadPictureFile(path);
  // `position` is only read, although it comes by reference; where the icon lands is not reported
  // back.
  return picture && l->addIcon(*picture, position) ? 1 : 0;
}

int32_t TreeListLibrary::InsertColumn(int32_t, std::string_view title, int32_t width, int32_t position,
                                      std::string_view fontName, int32_t fontWidth, int32_t fontHeight, int32_t italic,
                                      int32_t bold, int32_t fontRed, int32_t fontGreen, int32_t fontBlue,
                                      std::string_view picture, int32_t pictureWidth, int32_t pictureHeight,
                                      bool standardHeader, int32_t red, int32_t green, int32_t blue) {
  TreeList* l = current();
  if (!l) return -1;
  Column c;
  c.title = std::string(title);
  // Only the column width is kept from going below 0; the picture sizes pass through unchanged.
  c.width = std::max(width, 0);
  c.font = fontOf(fontName, fontWidth, fontHeight, italic, bold);
  c.fontColour = colourOf(fontRed, fontGreen, fontBlue);
  c.picturePath = std::string(picture);
  c.pictureWidth = pictureWidth;
  c.pictureHeight = pictureHeight;
  c.standardHeader = standardHeader;
  // Negative parts clamp to black, and black means "no background of its own" to the column, so
  // -1, -1, -1 acts like 0, 0, 0.
  c.background = colourOf(red, green, blue);
  return l->insertColumn(position, c);
}

int32_t TreeListLibrary::SetItemHeight(std::string_view name, int32_t height) {
  TreeList* l = list(name);
  if (l) l->setItemHeight(height);
  return l ? 1 : 0;
}

int32_t TreeListLibrary::InsertListItem(int32_t index, std::string_view text, int32_t icon, std::string_view fontName,
                                        int32_t fontWidth, int32_t fontHeight, int32_t italic, int32_t bold,
                                        int32_t red, int32_t green, int32_t blue) {
  TreeList* l = current();
  return l ? l->insertItem(index, text, icon, fontOf(fontName, fontWidth, fontHeight, italic, bold),
                           colourOf(red, green, blue))
           : -1;
}

int32_t TreeListLibrary::SetListItemText(int32_t index, int32_t column, std::string_view text) {
  TreeList* l = current();
  return l && l->setItemText(index, column, text) ? 1 : 0;
}

int32_t TreeListLibrary::GetListItemText(int32_t index, int32_t column, std::string& text) {
  TreeList* l = current();
  // An empty optional stands for both no current list and no such cell, so the caller gets 0 in
  // either case.
  const auto cell = l ? l->itemText(index, column) : std::nullopt;
  if (cell) text = *cell;
  return cell ? 1 : 0;
}

int32_t TreeListLibrary::DeleteColumn(int32_t column) {
  TreeList* l = current();
  return l && l->deleteColumn(column) ? 1 : 0;
}

int32_t TreeListLibrary::DeleteListItem(int32_t index) {
  TreeList* l = current();
  return l && l->deleteItem(index) ? 1 : 0;
}

int32_t TreeListLibrary::SelectListItem(int32_t index) {
  TreeList* l = current();
  return l && l->select(index) ? 1 : 0;
}

int32_t TreeListLibrary::GetSelectedListItem(std::string_view name) {
  TreeList* l = list(name);
  // -1 covers an unknown list as well as a list without a selection.
  return l ? l->selected() : -1;
}

int32_t TreeListLibrary::LastClickedListItem(std::string_view name) {
  TreeList* l = list(name);
  return l ? l->lastClicked() : -1;
}

int32_t TreeListLibrary::SetListItemFont(int32_t index, std::string_view fontName, int32_t fontWidth,
                                         int32_t fontHeight, int32_t italic, int32_t bold) {
  TreeList* l = current();
  return l && l->setItemFont(index, fontOf(fontName, fontWidth, fontHeight, italic, bold)) ? 1 : 0;
}

int32_t TreeListLibrary::SetListItemColor(int32_t index, int32_t red, int32_t green, int32_t blue) {
  TreeList* l = current();
  return l && l->setItemColour(index, colourOf(red, green, blue)) ? 1 : 0;
}

int32_t TreeListLibrary::ScrollList(std::string_view name, int32_t x, int32_t y) {
  TreeList* l = list(name);
  if (l) l->scrollPixels(x, y);
  return l ? 1 : 0;
}

int32_t TreeListLibrary::GetItemCount(std::string_view name) {
  TreeList* l = list(name);
  return l ? l->itemCount() : 0;
}

int32_t TreeListLibrary::GetItemsPerPage(std::string_view name) {
  TreeList* l = list(name);
  return l ? l->itemsPerPage() : 0;
}

int32_t TreeListLibrary::ScrollToBottom(std::string_view name, int32_t) {
  TreeList* l = list(name);
  if (l) l->scrollToBottom();
  return l ? 1 : 0;
}

int32_t TreeListLibrary::ScrollToTop(std::string_view name, int32_t) {
  TreeList* l = list(name);
  if (l) l->scrollToTop();
  return l ? 1 : 0;
}

int32_t TreeListLibrary::ScrollLine(std::string_view name, int32_t, int32_t direction) {
  TreeList* l = list(name);
  // Moves one row whatever the size of `direction`: -5 goes up one, 0 and 3 go down one.
  if (l) l->scrollRows(direction < 0 ? -1 : 1);
  return l ? 1 : 0;
}

int32_t TreeListLibrary::GetScrollRange(std::string_view name, int32_t, int32_t& pos, int32_t& all) {
  TreeList* l = list(name);
  // For an unknown name `pos` and `all` keep the caller's values.
  if (l) l->scrollRange(pos, all);
  return l ? 1 : 0;
}

int32_t TreeListLibrary::SetFocus(std::string_view name) {
  TreeList* l = list(name);
  // A list that was found implies a valid ws_, because list() has just run dropStale(). Looking at
  // ws_ before the lookup would lose that guarantee.
  if (l) ws_->setFocus(l->hwnd());
  return l ? 1 : 0;
}

int32_t TreeListLibrary::ShowWindow(std::string_view name, int32_t command) {
  TreeList* l = list(name);
  // Not a set of show modes: 0 hides the window, any other value shows it.
  if (l) ws_->show(l->hwnd(), command != 0);
  return l ? 1 : 0;
}

void TreeListLibrary::UnloadAll() {
  // Lists of a window system that is gone must be detached before they are destroyed; the ones
  // still left are destroyed by the clear below.
  dropStale();
  lists_.clear();
  current_.clear();
}

TreeListLibrary& library() {
  // Built on the first call and destroyed at exit, which is why the destructor has to detach the
  // lists.
  static TreeListLibrary instance;
  return instance;
}

}  // namespace plat::treelist
