#pragma once
// The waveform-picture element: a private copy of its passive picture with
// the waveform of one wave file drawn into it (plain, or in three colours when
// the skin asks for it), painted like any picture. A click toggles its state
// and sends no command.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "skin/elements/ElementBase.h"

class MCBitmap;

class MCWaveGraph : public ElementBase {
 public:
  MCWaveGraph();
  ~MCWaveGraph() override;

  void CreateElement(const ElementCreateArgs& args) override;
  void SetLeinwand(ElementCanvas* F) override { canvas_ = F; }
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void Paint() override;
  void UnloadAll() override;
  bool MausMoveCheck(int32_t x, int32_t y, int32_t = 0, int32_t = 0) override { return IsInside(x, y); }
  bool MausDownCheck(int32_t x, int32_t y, int32_t, int32_t, bool = false) override;
  bool MausUpCheck(int32_t x, int32_t y, bool = false) override { return IsInside(x, y); }
  void PushMe(bool DoCalls = true) override;
  void StartFade() override;
  bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override;
  void ResetRadioGroup(const std::string& RadioGroupName = {}) override;
  void ResetElement() override;
  void SetElementState(int32_t elementState, bool Paintforceflag = false, bool fromfade = false) override;
  std::optional<int32_t> BStatus() override { return state_; }
  bool BStatus(int32_t value) override {
    state_ = value;
    return true;
  }
  void DoScrollControl(int32_t, int32_t) override {}

  // Draws the waveform of `path` and paints it (UB_LoadSample).
  using ElementControl::LoadSample;
  void LoadSample(const std::string& path, MCSourceMaster*& sourcemaster) override;
  const std::string& Samplepath() const { return samplePath_; }
  void Samplepath(const std::string& path) { samplePath_ = path; }

  // The drawing settings as the specials left them.
  bool coloured() const { return coloured_; }
  double contrast() const { return contrast_; }
  MCBitmap* passive() const { return passive_.get(); }

 private:
  bool IsInside(int32_t x, int32_t y) const {
    return BLeft < x && x < BLeft + BWidth && BTop < y && y < BTop + BHeight;
  }
  void special(const std::string& key, const std::string& value);
  void RenderWaveform();

  ElementCanvas* canvas_ = nullptr;
  std::string appPath_;
  std::string samplePath_;
  int32_t state_ = 0;
  bool coloured_ = false;
  std::string foreColour_, zeroColour_, backColour_;  // decimal texts of the colour Longs
  double contrast_ = 0.0;
  std::unique_ptr<MCBitmap> passive_, patternP_, patternA_, patternPR_, patternAR_;
};
