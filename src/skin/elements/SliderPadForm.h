#pragma once
// What a pad form with movable knobs offers the free knob windows that stand
// for its knobs: moving knob `knob` by the offsets from its current place,
// within the pad's window (SetSliderTo) or with the pad's own limits at its
// edges (SetSliderToMove), each reporting the knob's new value pair.
#include <cstdint>

class SliderPadForm {
 public:
  virtual ~SliderPadForm() = default;
  virtual void SetSliderTo(int32_t xOffset, int32_t yOffset, int32_t knob) = 0;
  virtual void SetSliderToMove(int32_t xOffset, int32_t yOffset, int32_t knob) = 0;
};
