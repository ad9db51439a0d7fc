#pragma once
// The members the command facade calls on the list-view kinds: the list view
// element's list members, and the item members of the combo box whose
// drop-down is a list view. Rows, columns, icons and fonts are passed through
// as the tree-list library counts them (rows and columns from 0). Every
// member defaults to "not answered", so the facade gives its caller's default
// for a kind that lacks it.
#include <cstdint>
#include <string>

class ListViewMembers {
 public:
  virtual ~ListViewMembers() = default;

  // ---- list view
  virtual void ListViewSetListItemText(int32_t item, int32_t subItem, const std::string& text) {
    (void)item, (void)subItem, (void)text;
  }
  virtual std::string ListViewGetListItemText(int32_t item, int32_t subItem) {
    (void)item, (void)subItem;
    return {};
  }
  virtual void ListViewDeleteColumn(int32_t column) { (void)column; }
  virtual void ListViewDeleteListItem(int32_t item) { (void)item; }
  virtual void ListViewSelectListItem(int32_t item) { (void)item; }
  virtual int32_t ListViewInsertColumn(const std::string& title, int32_t width, int32_t fontIndex,
                                       const std::string& picturePath, int32_t pictureHeight, int32_t pictureWidth,
                                       int32_t blue, int32_t green, int32_t red) {
    (void)title, (void)width, (void)fontIndex, (void)picturePath, (void)pictureHeight, (void)pictureWidth, (void)blue,
        (void)green, (void)red;
    return 0;
  }
  virtual int32_t ListViewGetSelectedListItem() { return 0; }
  virtual int32_t ListViewLastClickedListItem() { return 0; }
  virtual void ListViewSetListItemFont(int32_t item, int32_t fontIndex) { (void)item, (void)fontIndex; }
  virtual void ListViewSetListItemColor(int32_t item, int32_t red, int32_t green, int32_t blue) {
    (void)item, (void)red, (void)green, (void)blue;
  }
  virtual void ListViewInsertListItem(int32_t item, const std::string& text, int32_t iconIndex, int32_t fontIndex) {
    (void)item, (void)text, (void)iconIndex, (void)fontIndex;
  }
  virtual void ListViewScrollListPixels(int32_t x, int32_t y) { (void)x, (void)y; }
  virtual int32_t ListViewGetListItemCount() { return 0; }
  virtual int32_t ListViewGetListItemsPerPage() { return 0; }
  virtual void ListViewScrollListToBottom() {}
  virtual void ListViewScrollListToTop() {}
  virtual void ListViewScrollListLineUp() {}
  virtual void ListViewScrollListLineDown() {}
  // ---- the combo box with a list-view drop-down
  virtual void AddListEntry(int32_t item, const std::string& text, int32_t iconIndex, int32_t fontIndex) {
    (void)item, (void)text, (void)iconIndex, (void)fontIndex;
  }
  virtual void SetItemText(int32_t item, int32_t subItem, const std::string& text) {
    (void)item, (void)subItem, (void)text;
  }
  // The list-view drop-down's two-argument form.
  virtual std::string GetItemText(int32_t item, int32_t subItem) {
    (void)item, (void)subItem;
    return {};
  }
  virtual void DeleteItem(int32_t item) { (void)item; }
  virtual void SelectItem(int32_t item) { (void)item; }
  virtual int32_t GetSelectedItem() { return 0; }
  virtual int32_t LastClickedItem() { return 0; }
  virtual void SetItemFont(int32_t item, int32_t fontIndex) { (void)item, (void)fontIndex; }
  virtual void SetItemColor(int32_t item, int32_t red, int32_t green, int32_t blue) {
    (void)item, (void)red, (void)green, (void)blue;
  }
};
