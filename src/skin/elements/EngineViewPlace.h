#pragma once
// What the two elements that only mark where the audio engine puts a view of
// its own (the track window, the sample pool's list) share: the record's
// state and pattern pictures, a hit test on the open rectangle, a press that
// sends the record's command, and the scene window kept from the paints.
#include <cstdint>
#include <memory>
#include <string>

#include "skin/elements/ElementBase.h"
#include "skin/elements/ResizePatterns.h"

class MCBitmap;

class EngineViewPlace : public ElementBase {
 public:
  EngineViewPlace();
  ~EngineViewPlace() override;

  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  void PushMe(bool DoCalls = true) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  void SetLeinwand(ElementCanvas* F) override;
  std::optional<int32_t> BStatus() override { return state_; }

  ElementCanvas* canvas() const { return canvas_; }
  // The picture a record field names ("Active", "Passive", ...); nullptr when not made.
  MCBitmap* picture(const std::string& field) const;

 protected:
  // The five state pictures, the resize patterns and the state from the record.
  void makePictures(const ElementCreateArgs& args, const MCTransferbutton& record);
  // Only the passive picture and the resize patterns are ever drawn from.
  void loadPictures(MCSourceMaster* sourcemaster);
  // Everything but the element's own menus and picture families.
  void unloadPlace();
  bool HitTest(int32_t x, int32_t y) const;

  int32_t state_ = 0;
  ElementCanvas* canvas_ = nullptr;
  std::unique_ptr<MCBitmap> active_, invisible_, activeRollover_, passive_, passiveRollover_;
  ResizePatterns patterns_;
};
