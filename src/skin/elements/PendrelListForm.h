#pragma once
// The borderless windows that host the list-view kinds. PendrelListForm holds
// one report-style list of the tree-list library, known there by its
// element's name: it keeps the column, font and icon definitions its element
// hands it, creates and fills the list, turns the element's list operations
// into library calls, and forwards mouse and key input in its client area
// (the list passes its own on to it) to the element as named words.
// PendrelTreeForm only keeps its references and never shows.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/Types.h"
#include "skin/elements/Variant.h"

class ElementControl;
class MCInterface;
class MCPersistanceMaster2;
class MCToolBox2;

// What a list host reads of its element besides the contract's variables.
struct ListViewLook {
  std::string BGPicPath;
  bool UseStandardHeader = false;
  bool NoHeader = false;
};

// Colour parts are single components 0 to 255.
struct ListViewColumn {
  std::string title;
  int32_t width = 0;
  int32_t fontIndex = 0;
  std::string picture;
  int32_t pictureWidth = 0;
  int32_t pictureHeight = 0;
  int32_t red = 0, green = 0, blue = 0;
};

struct ListViewFont {
  std::string name;
  int32_t red = 0, green = 0, blue = 0;
  bool bold = false;
  bool italic = false;
  int32_t height = 0;
  int32_t width = 0;
};

struct ListViewIcon {
  std::string name, path, type;
};

// The three definition tables of a list view: slot 0 is an empty record,
// definitions follow from 1 and are never removed.
struct ListViewTables {
  std::vector<ListViewColumn> columns{1};
  std::vector<ListViewFont> fonts{1};
  std::vector<ListViewIcon> icons{1};
};

class PendrelListForm {
 public:
  PendrelListForm();
  ~PendrelListForm();
  PendrelListForm(const PendrelListForm&) = delete;
  PendrelListForm& operator=(const PendrelListForm&) = delete;

  void UnloadAll();
  void ScrollListPixels(int32_t x, int32_t y);
  int32_t GetListItemCount();
  int32_t GetListItemsPerPage();
  void ScrollListToBottom();
  void ScrollListToTop();
  void ScrollListLineUp();
  void ScrollListLineDown();
  void SetListItemText(int32_t elementindex, int32_t subindex, const std::string& text);
  void GetListScrollRange(int32_t& pos, int32_t& all);
  std::string GetListItemText(int32_t elementindex, int32_t subindex);
  void DeleteColumn(int32_t colindex);
  void DeleteListItem(int32_t elementindex);
  void SelectListItem(int32_t elementindex);
  int32_t InsertColumn(const std::string& coltitle, int32_t colwidth, int32_t colFontindex,
                       const std::string& colBGPicture, int32_t colBGPictureHeight, int32_t colBGPictureWidth,
                       int32_t colBGBlue, int32_t colBGGreen, int32_t colBGRed);
  int32_t GetSelectedListItem();
  int32_t LastClickedListItem();
  void SetListItemFont(int32_t elementindex, int32_t Font);
  void SetListItemColor(int32_t elementindex, int32_t Red, int32_t Green, int32_t Blue);
  void InsertListItem(int32_t elementindex, const std::string& itemtext, int32_t icon, int32_t Font);
  // Height before width and blue before red, as the callers hand them.
  void InitColumn(const std::string& columnTitle, int32_t columnWidth, int32_t columnFontindex,
                  const std::string& columnBGPicture, int32_t columnBGPictureHeight, int32_t columnBGPictureWidth,
                  int32_t columnBGBlue, int32_t columnBGGreen, int32_t columnBGRed);
  void InitFont(const std::string& NewFontName, int32_t fontRed, int32_t fontGreen, int32_t fontBlue, bool fontBold,
                bool fontItalic, int32_t FontHeight, int32_t fontWidth);
  void InitIcon(const std::string& iconName, const std::string& iconPath, const std::string& iconType);
  void CreateElement(ElementControl* caller, const ListViewLook* look, MCPersistanceMaster2* PersistanceMaster,
                     MCToolBox2* toolobject, MCInterface* interfaceobject, int32_t elementindex,
                     const std::string& applikationsPath, int32_t xOffset = 0, int32_t yOffset = 0, int32_t wOffset = 0,
                     int32_t hOffset = 0);
  void ListSetListFocus();
  void Zeigen(bool visiblestate);

  plat::gui::Hwnd hwnd() const { return window_; }
  const ListViewTables& tables() const { return tables_; }

 private:
  std::string listName() const;
  // Library InsertColumn for column definition n as column `number`, after
  // the columns made so far; 0 when its font index names no font definition.
  int32_t insertColumnDefinition(std::size_t n, int32_t number);
  const ListViewFont* font(int32_t index) const;
  bool handle(plat::gui::Message& m);
  void forward(const std::string& name, skin::VariantList codes);

  ElementControl* caller_ = nullptr;
  const ListViewLook* look_ = nullptr;
  MCInterface* interface_ = nullptr;
  MCPersistanceMaster2* persistence_ = nullptr;
  MCToolBox2* tool_ = nullptr;
  int32_t elementindex_ = 0;
  std::string applikationsPath_;
  ListViewTables tables_;
  // The columns the list holds: its positions count these, not definitions.
  int32_t columnsMade_ = 0;
  plat::gui::Hwnd window_ = 0;
};

class PendrelTreeForm {
 public:
  PendrelTreeForm();
  ~PendrelTreeForm();
  PendrelTreeForm(const PendrelTreeForm&) = delete;
  PendrelTreeForm& operator=(const PendrelTreeForm&) = delete;

  void UnloadAll();
  void CreateElement(ElementControl* caller, MCToolBox2* toolobject, MCInterface* interfaceobject);
  // It never shows.
  void Zeigen(bool) {}

  plat::gui::Hwnd hwnd() const { return window_; }

 private:
  ElementControl* caller_ = nullptr;
  MCToolBox2* tool_ = nullptr;
  MCInterface* interface_ = nullptr;
  plat::gui::Hwnd window_ = 0;
};
