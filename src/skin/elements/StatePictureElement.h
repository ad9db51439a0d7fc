#pragma once
// What the list and text kinds share: a state behind BStatus whose passive
// and invisible words are kept in the element's settings group, the state
// setters that paint, and the pictures made, loaded and released with the
// element: the invisible one (drawn in state 4), the four resize patterns
// (drawn by none of them) and, for a kind that asks, the passive one with a
// text overlay.
#include <cstdint>
#include <memory>
#include <optional>

#include "skin/elements/ElementBase.h"
#include "skin/elements/MCBitmap.h"

class StatePictureElement : public ElementBase {
 public:
  ~StatePictureElement() override;

  std::optional<int32_t> BStatus() override { return state_; }
  bool BStatus(int32_t value) override;
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void SetLeinwand(ElementCanvas* F) override { canvas_ = F; }
  void SetElementState(int32_t elementState, bool Paintforceflag = false, bool fromfade = false) override;
  void SetElementStateLoud(int32_t elementState, bool Paintforceflag) override;
  // Showing makes an invisible element passive, hiding makes it invisible;
  // either paints.
  void SetElementVisible(bool visiblestate) override;

 protected:
  // The pictures the record names, in its order: invisible, the passive one
  // when `withPassive` (with a text overlay), then the resize patterns.
  void makePictures(const ElementCreateArgs& args, const MCTransferbutton& record, bool withPassive = false);
  // Drops the objects the element was handed, its pictures and its tables.
  void releaseAll();
  // Draws the invisible picture on the canvas when the element is invisible.
  void paintInvisible();

  ElementCanvas* canvas_ = nullptr;
  int32_t state_ = 0;
  HostedPictures pictures_;
};
