#pragma once
// The combo box whose drop-down is a list view: a text field and a start
// button drawn from the state pictures, and a one-column list without a
// header in a list host window (PendrelListForm) placed below it once, at
// the first paint. Pressing the start button opens the list (state 2) or
// closes it; a click on an item, Enter on the selected item, and the skin
// engine's "CloseList" close it and show the item's text in the text field.
// Picks go out as "ListMouseDown" universal events carrying the item; the
// element has no list scroller and sends no combo-box event.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "skin/elements/ComboFade.h"
#include "skin/elements/ElementBase.h"
#include "skin/elements/ListViewMembers.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/PendrelListForm.h"
#include "skin/elements/StateBitmaps.h"

class MCComboboxPendrel : public ElementBase, public ListViewMembers, public ListViewLook {
 public:
  MCComboboxPendrel();
  ~MCComboboxPendrel() override;

  // ---- items: indexes, columns, icons and font slots pass through unchanged
  void AddListEntry(int32_t itemindex, const std::string& text, int32_t iconIndex, int32_t Fontindex) override;
  void SetItemText(int32_t itemindex, int32_t subindex, const std::string& text) override;
  using ElementControl::GetItemText;  // the plain list's one-argument form stays reachable
  std::string GetItemText(int32_t itemindex, int32_t subindex) override;
  void DeleteItem(int32_t itemindex) override;
  void SelectItem(int32_t itemindex) override;
  int32_t GetSelectedItem() override;
  int32_t LastClickedItem() override;
  void SetItemFont(int32_t itemindex, int32_t Font) override;
  void SetItemColor(int32_t itemindex, int32_t Red, int32_t Green, int32_t Blue) override;
  void List_SetListFocus() override;

  // ---- element contract
  skin::Variant UniversalObjectBefehl(const std::string& FunctionName, const skin::VariantList& values) override;
  void SetText(const std::string& text, const std::string& Textcolor, const std::string& Buttonstate) override;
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
  void SetElementVisible(bool visiblestate) override;
  void Paint() override { paintPart(-1, -1, -1, -1); }
  void SetElementState(int32_t elementState, bool Paintforceflag = false, bool fromfade = false) override;
  void SetElementStateLoud(int32_t elementState, bool Paintforceflag) override;
  // The rollover fade, as the combo box element's, with its own hit test.
  void StartFade() override { combofade::start(fade()); }
  bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override {
    return combofade::control(fade(), HitTest(actualMouseX, actualMouseY));
  }
  std::optional<int32_t> ActualPhase() override { return actualPhase_; }
  bool ActualPhase(int32_t v) override {
    actualPhase_ = v;
    return true;
  }

  PendrelListForm* listHost() const { return host_.get(); }
  const ListViewTables& definitions() const { return definitions_; }
  std::string shownText() const;

 private:
  struct Box {
    int32_t left = 0, top = 0, width = 0, height = 0;
  };
  bool HitTest(int32_t x, int32_t y) const;
  // The whole picture when any value is -1, else that part of it.
  void paintPart(int32_t left, int32_t top, int32_t width, int32_t height);
  void place();
  void closeWith(int32_t item);
  // Hides the list and leaves the open combo lists; passive when it was active.
  void hideList();
  void readSpecials(const MCTransferbutton& record);
  combofade::Element fade() {
    return {state_,
            Phases,
            BFadestarttime,
            actualPhase_,
            [this](int32_t state) { SetElementState(state, true); },
            [this] { Paint(); }};
  }
  int32_t actualPhase_ = 0;

  std::unique_ptr<PendrelListForm> host_;
  ElementCanvas* canvas_ = nullptr;
  skin::ElementIndexList* openComboLists_ = nullptr;
  std::string appPath_;
  int32_t state_ = 0;
  bool placed_ = false;
  Box textField_, startButton_, list_;
  ListViewTables definitions_;
  StateBitmaps pictures_;
};
