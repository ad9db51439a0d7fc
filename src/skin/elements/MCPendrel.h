#pragma once
// The list view element (sub-types "LISTVIEW" and "TREEVIEW"). A LISTVIEW is
// a report-style list drawn by the tree-list library in a list host window
// placed over the element's rectangle: its columns, fonts and icons come
// from numbered specials (COLUMN1, FONTNAME1, ICONNAME1, ...), it is filled
// and scrolled through the ListView members, and the mouse and key input in
// it goes out as the universal events "ListMouseDown", "ListMouseMove",
// "ListMouseUp", "ListKeyDown" and "ListKeyUp". A TREEVIEW gets a host that
// never shows, so it shows only its state picture.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "skin/elements/ElementBase.h"
#include "skin/elements/ListViewMembers.h"
#include "skin/elements/ListViewSettings.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/PendrelListForm.h"
#include "skin/elements/StateBitmaps.h"

class MCPendrel : public ElementBase, public ListViewMembers, public ListViewLook {
 public:
  MCPendrel();
  ~MCPendrel() override;

  // ---- list members
  void ListViewSetListItemText(int32_t elementindex, int32_t subindex, const std::string& text) override;
  std::string ListViewGetListItemText(int32_t elementindex, int32_t subindex) override;
  void ListViewDeleteColumn(int32_t colindex) override;
  void ListViewDeleteListItem(int32_t elementindex) override;
  void ListViewSelectListItem(int32_t elementindex) override;
  int32_t ListViewInsertColumn(const std::string& coltitle, int32_t colwidth, int32_t colFontindex,
                               const std::string& colBGPicture, int32_t colBGPictureHeight, int32_t colBGPictureWidth,
                               int32_t colBGBlue, int32_t colBGGreen, int32_t colBGRed) override;
  int32_t ListViewGetSelectedListItem() override;
  int32_t ListViewLastClickedListItem() override;
  void ListViewSetListItemFont(int32_t elementindex, int32_t Font) override;
  void ListViewSetListItemColor(int32_t elementindex, int32_t Red, int32_t Green, int32_t Blue) override;
  void ListViewInsertListItem(int32_t elementindex, const std::string& itemtext, int32_t icon, int32_t Font) override;
  void ListViewScrollListPixels(int32_t x, int32_t y) override;
  int32_t ListViewGetListItemCount() override;
  int32_t ListViewGetListItemsPerPage() override;
  void ListViewScrollListToBottom() override;
  void ListViewScrollListToTop() override;
  void ListViewScrollListLineUp() override;
  void ListViewScrollListLineDown() override;
  void ListViewGetListScrollRange(int32_t& pos, int32_t& all);

  // ---- element contract
  skin::Variant UniversalObjectBefehl(const std::string& FunctionName, const skin::VariantList& values) override;
  void PaintSilent(int32_t elementState) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift, bool itsme = false) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  void PushMe(bool DoCalls = true) override;
  std::optional<int32_t> BStatus() override { return state_; }
  bool BStatus(int32_t value) override;
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void CreateElement(const ElementCreateArgs& args) override;
  void UnloadAll() override;
  void SetLeinwand(ElementCanvas* F) override { canvas_ = F; }
  // Acts only for a sub-type holding "invisible", which these never do.
  void SetElementVisible(bool) override {}
  void Paint() override;
  void SetElementState(int32_t elementState, bool Paintforceflag = false, bool fromfade = false) override;
  void SetElementStateLoud(int32_t elementState, bool Paintforceflag) override;

  // The list host of a LISTVIEW; nullptr otherwise.
  PendrelListForm* listHost() const { return list_.get(); }
  PendrelTreeForm* treeHost() const { return tree_.get(); }
  const ListViewTables& definitions() const { return definitions_; }

 private:
  bool HitTest(int32_t x, int32_t y) const;
  void readListSpecials();
  plat::gui::Hwnd hostWindow() const;

  std::unique_ptr<PendrelListForm> list_;
  std::unique_ptr<PendrelTreeForm> tree_;
  ElementCanvas* canvas_ = nullptr;
  std::string appPath_;
  int32_t state_ = 0;
  ListViewTables definitions_;
  StateBitmaps pictures_;
};
