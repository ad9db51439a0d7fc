#pragma once
// The XY pad element: reads its limits, start values, knob count and size,
// pictures and keyboard steps from the skin specials, hosts one pad window
// (TimeAndTuneForm) in the scene window, shapes the knobs from the knob
// picture and hands every move on to the skin engine as "SliderChanged" (from
// the mouse) or "sliderchanged" (from a shortcut), with the element index as
// text and the value pair.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Surface.h"
#include "skin/elements/ElementBase.h"

class MCBitmap;
class TimeAndTuneForm;

class MCTimeAndTune : public ElementBase {
 public:
  MCTimeAndTune();
  ~MCTimeAndTune() override;

  void CreateElement(const ElementCreateArgs& args) override;
  void SetLeinwand(ElementCanvas* F) override { canvas_ = F; }
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void Paint() override;
  void UnloadAll() override;
  skin::Variant UniversalObjectBefehl(const std::string& FunctionName, const skin::VariantList& values) override;
  void ShortcutEvent(const std::string& message, int32_t key, int32_t shift, int32_t x, int32_t y) override;

  void SetTTValues(double x, double y, int32_t knob) override;
  void SetTTValuesByPromille(int32_t x, int32_t y, int32_t knob) override;
  void SetTTValuesByPercent(int32_t x, int32_t y, int32_t knob) override;
  void GetTTValues(double& x, double& y, int32_t knob) override;
  void GetTTValuesByPromille(int32_t& x, int32_t& y, int32_t knob) override;
  void GetTTValuesByPercent(int32_t& x, int32_t& y, int32_t knob) override;

  // The step operations of the shortcuts; each moves knob 1 silently.
  void MINX_Event();
  void MINY_Event();
  void MAXX_Event();
  void MAXY_Event();
  void MINUSX_Event();
  void MINUSY_Event();
  void PLUSX_Event();
  void PLUSY_Event();
  void NEUTRALX_Event();
  void NEUTRALY_Event();
  void NEUTRAL_Event();

  TimeAndTuneForm& pad() { return *pad_; }
  int32_t knobCount() const { return knobs_; }
  bool noTouch() const { return noTouch_; }

 private:
  // One axis's keyboard settings: steps down and up in value units and in
  // promille, the neutral value in both and which of the two is in force.
  struct Axis {
    int32_t down = 0, up = 0, downPromille = 0, upPromille = 0;
    int32_t neutral = 0, neutralPromille = 0;
    bool neutralInPromille = false;
  };
  void special(const std::string& name, const std::string& value);
  // Moves knob 1 by a step on one axis (x when `onX`), `sign` -1 down, +1 up.
  void step(bool onX, int32_t sign);
  void neutralOn(bool onX);
  // Moves knob 1 by promille to `promille` on one axis.
  void toEdge(bool onX, int32_t promille);

  ElementCanvas* canvas_ = nullptr;
  MCSourceMaster* source_ = nullptr;
  std::unique_ptr<TimeAndTuneForm> pad_;
  std::unique_ptr<MCBitmap> background_, slider_;
  bool placed_ = false;
  // A program placed knob 1 before the first paint: the start values then
  // do not overrule it.
  bool knobOnePlaced_ = false;
  int32_t knobs_ = 1;
  int32_t minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
  int32_t startX_ = 0, startY_ = 0;
  int32_t knobWidth_ = 0, knobHeight_ = 0;
  bool shaping_ = false;
  int32_t transparent_ = 0;
  bool killRegionHandle_ = false;
  bool noTouch_ = false;
  std::optional<plat::Pixel> lineColour_;  // "LINECOLOR": a line joins the knobs
  Axis x_, y_;
};
