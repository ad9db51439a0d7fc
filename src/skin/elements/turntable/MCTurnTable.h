#pragma once
// The turntable element (sub-type TURNTABLE): a record on a turntable that the
// user grabs and turns around its centre. It has the rotary knob's value
// model and angle mapping; while held, the picture turns by as much as the
// mouse has turned since the grab and every drag step sends the command; the
// release springs back to value 0 and the first frame without a command. It
// can also turn by itself at a speed in turns per minute, showing and storing
// its value but sending nothing.
#include <cstdint>
#include <optional>

#include "skin/elements/MCTurnButton.h"

class MCTurnTable : public MCTurnButton {
 public:
  void CreateElement(const ElementCreateArgs& args) override;
  std::optional<bool> NoTouch() override { return noTouch_; }
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift, bool itsme = false) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  void Paint() override;
  int32_t GetValueByPromille(int32_t x, int32_t y) const override;
  void SetScrollerByPromille(int32_t promille, bool silent, bool Paintforceflag) override;
  void SetScrollerByPercent(int32_t percent, bool silent, bool Paintforceflag) override;
  std::optional<int32_t> phasenOffset() override { return phasenOffset_; }

  // ---- turning by itself (speed in thousandths of a turn per minute; 0: 33 turns)
  void StartPlaying(double speed) override;
  void SetSpeed(int32_t speed) override;
  void StopPlaying() override;
  bool DoPlayControl() override;
  std::optional<bool> Playing() override { return playing_; }

  int32_t phasenOffsetValue() const { return phasenOffset_; }

 private:
  bool noTouch_ = false;
  int32_t phasenOffset_ = 0;
  bool playing_ = false;
  double turnsPerMinute_ = 0.0;
  uint32_t startTime_ = 0;
  int32_t lastAngle_ = 0;
};
