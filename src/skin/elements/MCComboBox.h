#pragma once
// The combo box element: a closed face drawn from the state pictures (a text
// field and a drop button), and a drop-down list in a list host window. A
// press on the face opens the list (state 2) or closes it; a click on an
// entry, or Enter, picks it: the list closes, the entry shows in the text
// field and "COMBOBOXEVENT" goes out (value0 the element index, value4 the
// list index). Esc, or a press outside the list, closes it as it was. A combo
// box without entries does not open and shows its drop button greyed. The engine's open
// combo-list collection holds every combo whose list is open; "CloseList"
// with "NOEVENT" closes a list and restores the last committed selection.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/gui/Types.h"
#include "skin/elements/ComboFade.h"
#include "skin/elements/ElementBase.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/MCListBoxForm.h"

class MCComboBox : public ElementBase {
 public:
  MCComboBox();
  ~MCComboBox() override;

  // ---- drop-down link
  std::string GetListScrollerName() override { return listScrollerName_; }
  void SetListScroller(ElementControl* scroller) override;
  void List_SetListFocus() override;

  // ---- list members
  int32_t AddToList(const std::string& text) override;
  int32_t GetSelectedIndex() override;
  int32_t SetSelectedElement(int32_t entry, bool report = true) override;
  int32_t SetSelectedElementSilent(int32_t entry) override;
  int32_t GetElementsVisible() override;
  // Answers -1 when the entry is the top entry, else 0; scrolls nothing.
  int32_t SetTopElement(const skin::Variant& entry) override;
  int32_t GetTopIndex() override;
  std::string GetElement(int32_t entry) override;
  int32_t GetElementNumber() override;
  int32_t RemoveFromList(int32_t entry) override;
  // The selected entry's text, whatever the argument.
  std::string GetItemText(int32_t entry) override;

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
  void Paint() override;
  void SetElementState(int32_t elementState, bool Paintforceflag = false, bool fromfade = false) override;
  void SetElementStateLoud(int32_t elementState, bool Paintforceflag) override;
  void StartFade() override;
  bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override;
  std::optional<int32_t> ActualPhase() override { return actualPhase_; }
  bool ActualPhase(int32_t v) override {
    actualPhase_ = v;
    return true;
  }

  MCListBoxForm& host() { return *host_; }
  // True while every message passes its filter (see watchPresses).
  bool watchesMessages() const { return pressFilter_ != 0; }
  int32_t lastListIndex() const { return lastListIndex_; }
  // The text its field shows.
  std::string shownText() const;

 private:
  struct Box {
    int32_t left = 0, top = 0, width = 0, height = 0;
  };
  plat::listbox::ListBox* list() const { return host_->List1.get(); }
  bool HitTest(int32_t x, int32_t y) const;
  void placeList();
  void paintPart(const Box& part);
  void openList();
  void ShowScroller();
  void scrollerChanged(double value);
  // Closes the list; with `withText` the selected entry goes to the text field.
  void closingSteps(int32_t selected, bool withText);
  // "ListClick", Enter and "Zuklappen": close on a selection, then report.
  void pick(const skin::VariantList& values);
  void sendPick(const skin::VariantList& values, int32_t selected);
  void closeList(const skin::VariantList& values);
  void PaintTextField();
  MCBitmap* picture(int32_t state) const;
  void dimDropButton();
  combofade::Element fade();
  void repaintFace();
  // The state picture whole, without the text.
  void paintFace();
  // A press outside the open list closes it; the second press of a double
  // click that chose an entry is swallowed. The filter that sees every
  // message stands only while the list is open or such a press may come.
  void watchPresses();
  void dropPressFilter();
  void dropPressFilterWhenDone();
  bool press(const plat::gui::Message& m);
  void rememberClosingClick(const plat::Rect& listRect);
  struct ClosingClick {
    bool armed = false;
    uint32_t time = 0;
    plat::Rect listRect;
    plat::Point at;  // where the pointer chose the entry, screen pixels
  };
  ClosingClick closingClick_;
  bool swallowRelease_ = false;
  int pressFilter_ = 0;

  std::unique_ptr<MCListBoxForm> host_;
  ElementCanvas* canvas_ = nullptr;
  skin::ElementIndexList* openComboLists_ = nullptr;
  ElementControl* listScroller_ = nullptr;
  std::string listScrollerName_;
  // Forwards a list window's key or mouse report as the element's own event.
  void forwardListEvent(const std::string& name, const skin::VariantList& values);
  int32_t state_ = 0;
  int32_t actualPhase_ = 0;
  int32_t lastListIndex_ = 0;
  bool integralItem_ = false;
  bool listPlaced_ = false;
  bool listShiftPending_ = false;
  bool buttonlocked_ = false;
  Box textField_, startButton_, listBox_;
  std::unique_ptr<MCBitmap> passive_, passiveRollover_, active_, activeRollover_, invisible_;
};
