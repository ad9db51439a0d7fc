/*
 * Hosts a list of the tree-list library in a hidden window of its own and translates between the
 * element and that library. The Init methods fill tables of fonts, columns and icons, which
 * CreateElement turns into the real list, so they have to run before it. Later calls find the list
 * by the caller's BName, and Zeigen shows it. Mouse and key messages of the window run through
 * handle and forward to the caller's UniversalObjectBefehl. The tree host further down shares the
 * window helpers but makes no list.
 */
#include "skin/elements/PendrelListForm.h"

#include <cmath>

#include "foundation/Guarded.h"
#include "platform/gui/Gui.h"
#include "platform/gui/WindowSystem.h"
#include "platform/treelist/TreeListLibrary.h"
#include "skin/elements/ElementContract.h"
#include "skin/elements/MCInterface.h"

namespace {

namespace tl = plat::treelist;

// Report view with single selection; without a column header.
constexpr int32_t kListStyle = tl::liststyle::Report | tl::liststyle::SingleSelect;
constexpr int32_t kListStyleNoHeader = kListStyle | tl::liststyle::NoHeader;
// The window-frame system colour behind the list.
constexpr plat::Pixel kFrameColour = plat::rgb(0, 0, 0);

// The library's truth values.
int32_t truth(bool b) { return b ? -1 : 0; }

// A borderless, hidden top-level window that takes no activation.
plat::gui::Hwnd makeHostWindow() {
  // With no window system the handle is 0, which the helpers and both forms take as having no
  // window.
  if (!plat::gui::running()) return 0;
  auto& ws = plat::gui::ws();
  // The size of one pixel is a placeholder until PendrelListForm::CreateElement sets the real
  // rectangle.
  const plat::gui::Hwnd h = ws.createWindow(0, plat::Rect::fromSize(0, 0, 1, 1), 0, {},
                                            plat::gui::exstyle::ToolWindow | plat::gui::exstyle::NoActivate);
  ws.setBackground(h, kFrameColour);
  return h;
}

void destroyHostWindow(plat::gui::Hwnd window) {
  if (window && plat::gui::running() && plat::gui::ws().isWindow(window)) {
    // The handler captures the form, so it is removed first; messages sent during the destruction
    // then cannot reach a form that is going away.
    plat::gui::ws().setHandler(window, nullptr);
    plat::gui::ws().destroyWindow(window);
  }
}

void hideWindow(plat::gui::Hwnd window) {
  if (window && plat::gui::running()) plat::gui::ws().show(window, false);
}

}  // namespace

// ---- list host

PendrelListForm::PendrelListForm() : window_(makeHostWindow()) {
  // Messages may arrive before CreateElement has run; forward drops them while caller_ is null.
  if (window_) plat::gui::ws().setHandler(window_, [this](plat::gui::Message& m) { return handle(m); });
}

PendrelListForm::~PendrelListForm() {
  // Clears caller_ and interface_ first, so nothing is forwarded while the window goes down.
  UnloadAll();
  destroyHostWindow(window_);
}

// Window and tables stay, so CreateElement can run again on the same form. Until then listName()
// is empty and no longer names the list.
void PendrelListForm::UnloadAll() {
  hideWindow(window_);
  caller_ = nullptr;
  look_ = nullptr;
  persistence_ = nullptr;
  tool_ = nullptr;
  interface_ = nullptr;
}

std::string PendrelListForm::listName() const { return caller_ ? caller_->BName : std::string(); }

// An index below 0 or past the end gives nullptr, which the callers take as a reason to do
// nothing. The pointer goes into the vector, so it must not be kept across a call of InitFont,
// which may move the entries.
const ListViewFont* PendrelListForm::font(int32_t index) const {
  return index >= 0 && static_cast<std::size_t>(index) < tables_.fonts.size() ? &tables_.fonts[index] : nullptr;
}

void PendrelListForm::ScrollListPixels(int32_t x, int32_t y) { tl::library().ScrollList(listName(), x, y); }

int32_t PendrelListForm::GetListItemCount() { return tl::library().GetItemCount(listName()); }

int32_t PendrelListForm::GetListItemsPerPage() { return tl::library().GetItemsPerPage(listName()); }

void PendrelListForm::ScrollListToBottom() { tl::library().ScrollToBottom(listName(), 1); }

void PendrelListForm::ScrollListToTop() { tl::library().ScrollToTop(listName(), 1); }

// The last argument is the direction as a library truth value: -1 scrolls up, 0 scrolls down.
void PendrelListForm::ScrollListLineUp() { tl::library().ScrollLine(listName(), 1, -1); }

void PendrelListForm::ScrollListLineDown() { tl::library().ScrollLine(listName(), 1, 0); }

void PendrelListForm::SetListItemText(int32_t elementindex, int32_t subindex, const std::string& text) {
  // The item and column calls of the library carry no list name and act on its current list, so
  // the switch has to come directly before them. Calls that take the name need no switch.
  tl::library().SwitchToList(listName());
  tl::library().SetListItemText(elementindex, subindex, text);
}

void PendrelListForm::GetListScrollRange(int32_t& pos, int32_t& all) {
  tl::library().GetScrollRange(listName(), 1, pos, all);
}

std::string PendrelListForm::GetListItemText(int32_t elementindex, int32_t subindex) {
  tl::library().SwitchToList(listName());
  // Stays empty if the library writes nothing into it.
  std::string t;
  tl::library().GetListItemText(elementindex, subindex, t);
  return t;
}

void PendrelListForm::DeleteColumn(int32_t colindex) {
  tl::library().SwitchToList(listName());
  // Only a deletion the library confirms lowers the count, because columnsMade_ gives the position
  // of the next column. The definition stays in tables_.columns.
  if (tl::library().DeleteColumn(colindex) != 0) --columnsMade_;
}

void PendrelListForm::DeleteListItem(int32_t elementindex) {
  tl::library().SwitchToList(listName());
  tl::library().DeleteListItem(elementindex);
}

void PendrelListForm::SelectListItem(int32_t elementindex) {
  tl::library().SwitchToList(listName());
  tl::library().SelectListItem(elementindex);
}

// Makes one column in the library's current list, so the caller has to see to the right list
// first. Entry 0 of the table is never a column, and for it or an index past the end the result is
// 0 without a library call.
int32_t PendrelListForm::insertColumnDefinition(std::size_t n, int32_t number) {
  if (n == 0 || n >= tables_.columns.size()) return 0;
  const ListViewColumn& c = tables_.columns[n];
  const ListViewFont* f = font(c.fontIndex);
  // A column whose font is no definition is not made.
  if (!f) return 0;
  const bool standard = look_ && look_->UseStandardHeader;
  // The number comes from the caller, the position from columnsMade_. If definition 2 of three has
  // no valid font, definition 1 gets number 1 at position 0 and definition 3 gets number 3 at
  // position 1.
  const int32_t made = tl::library().InsertColumn(
      number, c.title, c.width, columnsMade_, f->name, f->width, f->height, truth(f->italic), truth(f->bold), f->red,
      f->green, f->blue, c.picture, c.pictureWidth, c.pictureHeight, standard, c.red, c.green, c.blue);
  // A negative answer is a failure and takes no position.
  if (made >= 0) ++columnsMade_;
  return made;
}

// Appends a definition and makes the column from it. With three columns made and one deleted,
// columnsMade_ is 2, so the new one gets number 3 and position 2. The definition stays in the
// table even if its font index is invalid and no column appears.
int32_t PendrelListForm::InsertColumn(const std::string& coltitle, int32_t colwidth, int32_t colFontindex,
                                      const std::string& colBGPicture, int32_t colBGPictureHeight,
                                      int32_t colBGPictureWidth, int32_t colBGBlue, int32_t colBGGreen,
                                      int32_t colBGRed) {
  tl::library().SwitchToList(listName());
  InitColumn(coltitle, colwidth, colFontindex, colBGPicture, colBGPictureHeight, colBGPictureWidth, colBGBlue,
             colBGGreen, colBGRed);
  // The definitions of deleted columns stay in the table, but the new column
  // is numbered and placed after the columns the list still has.
  return insertColumnDefinition(tables_.columns.size() - 1, columnsMade_ + 1);
}

int32_t PendrelListForm::GetSelectedListItem() { return tl::library().GetSelectedListItem(listName()); }

int32_t PendrelListForm::LastClickedListItem() { return tl::library().LastClickedListItem(listName()); }

// An unknown font index leaves both font and colour of the item unchanged. The colour needs a
// second call, since the library's font call does not take one.
void PendrelListForm::SetListItemFont(int32_t elementindex, int32_t Font) {
  const ListViewFont* f = font(Font);
  if (!f) return;
  tl::library().SwitchToList(listName());
  tl::library().SetListItemFont(elementindex, f->name, f->width, f->height, truth(f->italic), truth(f->bold));
  SetListItemColor(elementindex, f->red, f->green, f->blue);
}

void PendrelListForm::SetListItemColor(int32_t elementindex, int32_t Red, int32_t Green, int32_t Blue) {
  tl::library().SwitchToList(listName());
  tl::library().SetListItemColor(elementindex, Red, Green, Blue);
}

// With an unknown font index no item is inserted at all.
void PendrelListForm::InsertListItem(int32_t elementindex, const std::string& itemtext, int32_t icon, int32_t Font) {
  const ListViewFont* f = font(Font);
  if (!f) return;
  const std::string name = listName();
  tl::library().SwitchToList(name);
  // The height is set for the list by name, not for one item, so the font of the latest insertion
  // decides it.
  tl::library().SetItemHeight(name, f->height);
  tl::library().InsertListItem(elementindex, itemtext, icon, f->name, f->width, f->height, truth(f->italic),
                               truth(f->bold), f->red, f->green, f->blue);
}

void PendrelListForm::InitColumn(const std::string& columnTitle, int32_t columnWidth, int32_t columnFontindex,
                                 const std::string& columnBGPicture, int32_t columnBGPictureHeight,
                                 int32_t columnBGPictureWidth, int32_t columnBGBlue, int32_t columnBGGreen,
                                 int32_t columnBGRed) {
  // The parameters come as height before width and blue before red, while the table entry holds
  // width before height and red first; the order here must follow the entry.
  tables_.columns.push_back({columnTitle, columnWidth, columnFontindex, columnBGPicture, columnBGPictureWidth,
                             columnBGPictureHeight, columnBGRed, columnBGGreen, columnBGBlue});
}

void PendrelListForm::InitFont(const std::string& NewFontName, int32_t fontRed, int32_t fontGreen, int32_t fontBlue,
                               bool fontBold, bool fontItalic, int32_t FontHeight, int32_t fontWidth) {
  // Fonts are addressed by their place in this table, so the order of the InitFont calls fixes the
  // indexes that columns and items use.
  tables_.fonts.push_back({NewFontName, fontRed, fontGreen, fontBlue, fontBold, fontItalic, FontHeight, fontWidth});
}

void PendrelListForm::InitIcon(const std::string& iconName, const std::string& iconPath, const std::string& iconType) {
  tables_.icons.push_back({iconName, iconPath, iconType});
}

// Builds the list in the order window, list, icons, columns, each step needing the one before. The
// offsets are added to the caller's rectangle, so a BWidth of 200 with a wOffset of -4 gives a
// list 196 wide.
void PendrelListForm::CreateElement(ElementControl* caller, const ListViewLook* look,
                                    MCPersistanceMaster2* PersistanceMaster, MCToolBox2* toolobject,
                                    MCInterface* interfaceobject, int32_t elementindex,
                                    const std::string& applikationsPath, int32_t xOffset, int32_t yOffset,
                                    int32_t wOffset, int32_t hOffset) {
  caller_ = caller;  // 1
  look_ = look;
  persistence_ = PersistanceMaster;
  tool_ = toolobject;
  interface_ = interfaceobject;
  elementindex_ = elementindex;
  applikationsPath_ = applikationsPath;
  // The pointers are already stored at this point, but without a window no list is made.
  if (!caller_ || !window_ || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  const int32_t width = caller_->BWidth + wOffset, height = caller_->BHeight + hOffset;
  guarded([&] {  // 2
    ws.setWindowPos(window_, plat::gui::HwndTop, caller_->BLeft + xOffset, caller_->BTop + yOffset, width, height, 0);
  });
  auto& lib = tl::library();
  const std::string name = listName();
  const bool noHeader = look_ && look_->NoHeader;
  // The list is registered under the caller's name, the key the other methods use, so BName must
  // not change afterwards.
  lib.CreateExtendedList(name, window_, 0, 0, width, height, noHeader ? kListStyleNoHeader : kListStyle, 0, 0,  // 3
                         look_ ? look_->BGPicPath : std::string());
  // Entry 0 is not an icon, so a table with one entry needs no image list.
  if (tables_.icons.size() > 1) {  // 4
    lib.InitImageList(name, 16, 16, 33, 0, 4, 1);
    for (std::size_t i = 1; i < tables_.icons.size(); ++i) {
      // Table entry 1 becomes icon 0 of the list, entry 2 becomes icon 1, and so on.
      int32_t position = static_cast<int32_t>(i - 1);
      lib.AddIcon(name, tables_.icons[i].path, position);
    }
  }
  // Counting starts again, so a repeated CreateElement places its first column at position 0.
  columnsMade_ = 0;
  if (tables_.columns.size() > 1) {  // 5
    // A column left out (its font is no definition) takes no position.
    for (std::size_t i = 1; i < tables_.columns.size(); ++i) insertColumnDefinition(i, static_cast<int32_t>(i));
  } else {
    // With no column defined, one untitled column takes the full client width, measured after the
    // window has its final size. It is counted in columnsMade_ but has no entry in the table.
    const int32_t w = ws.clientRect(window_).width();
    const bool standard = look_ && look_->UseStandardHeader;
    if (lib.InsertColumn(0, "", w, 0, "", 0, 0, 0, 0, 0, 0, 0, "", 0, 0, standard, 0, 0, 0) >= 0) ++columnsMade_;
  }
}

void PendrelListForm::ListSetListFocus() { tl::library().SetFocus(listName()); }

// The list becomes the library's current one even when it is being hidden.
void PendrelListForm::Zeigen(bool visiblestate) {
  const std::string name = listName();
  tl::library().SwitchToList(name);  // 1
  if (!window_ || !plat::gui::running()) return;
  plat::gui::ws().show(window_, visiblestate);  // 2, 3
  if (!visiblestate) return;
  // The list is shown and focused only after its host window is visible, since a window cannot
  // usefully take the keyboard while its parent is hidden.
  tl::library().ShowWindow(name, 1);
  tl::library().SetFocus(name);
}

// ---- events

bool PendrelListForm::handle(plat::gui::Message& m) {
  using plat::gui::MessageType;
  // The coordinates are passed on as floating-point values, while buttons, shift state and key
  // codes stay integers.
  const auto x = static_cast<float>(m.x), y = static_cast<float>(m.y);
  switch (m.type) {
    case MessageType::MouseDown:
      forward("ListMouseDown", {m.buttons, m.shift, x, y});
      return true;
    case MessageType::MouseMove:
      forward("ListMouseMove", {m.buttons, m.shift, x, y});
      return true;
    case MessageType::MouseUp:
      forward("ListMouseUp", {m.buttons, m.shift, x, y});
      return true;
    case MessageType::KeyDown:
      // Scene shortcuts keep working while the list has the keyboard focus.
      if (interface_) guarded([&] { interface_->KeyDown(m.key, m.shift); });
      forward("ListKeyDown", {m.key, m.shift});
      return true;
    case MessageType::KeyUp:
      forward("ListKeyUp", {m.key, m.shift});
      return true;
    default:
      // Messages not listed above are left unhandled for the window system.
      return false;
  }
}

void PendrelListForm::forward(const std::string& name, skin::VariantList codes) {
  // The local copy keeps the target the same for the whole call, even if the command it triggers
  // leads to UnloadAll and clears caller_.
  ElementControl* caller = caller_;
  if (!caller) return;
  guarded([&] {
    const std::string scene = caller->scene;
    const int32_t sceneIndex = interface_ ? interface_->GetSceneIndex(scene) : 0;
    // The receiver reads the values by position: element index, event codes, scene name, scene
    // index, element name. A mouse event therefore carries eight values and a key event six.
    // Without an interface the scene index is 0.
    skin::VariantList values{elementindex_};
    values.insert(values.end(), codes.begin(), codes.end());
    values.insert(values.end(), {scene, sceneIndex, caller->BName});
    caller->UniversalObjectBefehl(name, values);
  });
}

// ---- tree host

PendrelTreeForm::PendrelTreeForm() : window_(makeHostWindow()) {}

PendrelTreeForm::~PendrelTreeForm() {
  // The pointers are cleared and the window hidden before it is destroyed, as in the list host.
  UnloadAll();
  destroyHostWindow(window_);
}

void PendrelTreeForm::UnloadAll() {
  hideWindow(window_);
  caller_ = nullptr;
  tool_ = nullptr;
  interface_ = nullptr;
}

// Only stores the pointers. The window keeps its initial size and stays hidden, and no message
// handler is set on it.
void PendrelTreeForm::CreateElement(ElementControl* caller, MCToolBox2* toolobject, MCInterface* interfaceobject) {
  caller_ = caller;
  tool_ = toolobject;
  interface_ = interfaceobject;
}
