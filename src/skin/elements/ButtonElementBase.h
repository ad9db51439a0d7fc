#pragma once
// What the button and the window mover share: the five state pictures read
// from the record, the state they show, the words of the sub-type, the links
// to a radio group or player control, and context menus made from records of
// the element collection. Each kind keeps its own pressing, painting and fading.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/CF.h"
#include "skin/elements/ElementBase.h"
#include "skin/elements/MCBitmap.h"

class ButtonElementBase : public ElementBase {
 public:
  ~ButtonElementBase() override;

  int32_t GetDBIndex() override { return elementIndex_; }
  void SetLeinwand(ElementCanvas* F) override { canvas_ = F; }
  void SetText(const std::string& text, const std::string& Textcolor, const std::string& Buttonstate) override;
  void SetRadioGroup(ElementControl* RGroup, int32_t mindex) override;
  void SetPlayerGroup(ElementControl* Group, int32_t mindex) override;
  std::optional<int32_t> BStatus() override { return state_; }
  bool BStatus(int32_t value) override {
    state_ = value;
    return true;
  }
  void PaintSilent(int32_t elementState) override;
  void SetElementVisible(bool visiblestate) override;
  void ResetElement() override;
  void ResetRadioGroup(const std::string& RadioGroupName = {}) override;

  // What the element was built with, for its owners and tests.
  MCBitmap* picture(int32_t state) const;
  const ButtonModeFlags& modes() const { return modes_; }

 protected:
  // The opening of CreateElement: the handed objects, the record's common
  // attributes, the words of the sub-type and the five state pictures. The
  // record, or null when there is none.
  const MCTransferbutton* createStateElement(const ElementCreateArgs& args);
  // A context menu from the named record of the element collection; none when
  // the record is missing or the facade makes no menus.
  std::unique_ptr<ElementControl> makeMenu(const std::string& recordName);
  // Inside the element's rectangle, its edges excluded.
  bool inside(int32_t x, int32_t y) const;
  int32_t now() const;
  // Drops the links, the five pictures and the record tables.
  void releaseStateElement();

  const skin::ElementRecordCollection* buttoncoll_ = nullptr;
  int32_t state_ = 0;
  ButtonModeFlags modes_;
  std::unique_ptr<MCBitmap> passive_, passiveRollover_, active_, activeRollover_, invisible_;
  ElementCanvas* canvas_ = nullptr;
  ElementControl* radio_ = nullptr;
  bool radioMember_ = false;
  int32_t radioIndex_ = 0;
  ElementControl* player_ = nullptr;
  bool playerMember_ = false;
  int32_t playerIndex_ = 0;
};
