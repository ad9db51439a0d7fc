#pragma once
// The bar ruler: a row of up to 99 button elements used as LEDs, of which it
// lights one to show the position inside a bar. It steps either from outside
// (a position and the length of a bar) or by its own clock at its tempo, one
// sweep over the LEDs a bar. Lighting and darkening paint the LED buttons
// silently. The LEDs are named by the specials "takt01", "takt02" ... (the
// first missing number ends the row) and must stand before the ruler in the
// skin. The ruler itself has no picture and no mouse.
#include <cstdint>
#include <memory>
#include <vector>

#include "skin/elements/GroupElementBase.h"
#include "skin/elements/ResizePatterns.h"

class MCBitmap;

class MCTaktleiste : public GroupElementBase {
 public:
  MCTaktleiste();
  ~MCTaktleiste() override;

  void CreateElement(const ElementCreateArgs& args) override;
  void SetBPMZahl(double BPMs) override;
  int32_t StartMe(int32_t time) override;
  int32_t StopMe() override;
  void PlayMeExtern(double time, double taktbreite) override;
  void PlayMe() override;
  void PlayElement(int32_t spalte) override;
  void ResetMe() override;
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void UnloadAll() override;

  int32_t ledCount() const { return ledCount_; }
  ElementControl* led(int32_t k) const;
  int32_t litLed() const { return lit_; }
  int32_t bpm() const { return bpm_; }
  double step() const { return step_; }
  int32_t startTime() const { return startTime_; }
  bool running() const { return running_; }

 private:
  // Milliseconds per LED at a tempo: one four-beat bar a sweep, or one second
  // a sweep without a tempo; nullopt without LEDs.
  std::optional<double> stepFor(int32_t bpm) const;
  void switchTo(int32_t k);

  std::vector<ElementControl*> leds_{nullptr};  // position 0 stays empty
  int32_t ledCount_ = 0;
  int32_t bpm_ = 0;
  double step_ = 0;
  int32_t lit_ = 0;
  int32_t startTime_ = 0;
  bool running_ = false;
  std::unique_ptr<MCBitmap> active_, passive_, activeRollover_, passiveRollover_, fade_;
  ResizePatterns patterns_;
};
