#pragma once
// The effect presets the mixer and the effects studio share: the list
// positions of their preset combo boxes, the slots behind them, and what
// choosing an entry in one of those combo boxes does.
#include <cstdint>
#include <string>

class SkinEngineFacade;

class EffectPresetChoice {
 public:
  virtual ~EffectPresetChoice() = default;

  int32_t EQ_ON_I = 0;
  int32_t eqListIndex = 0, cListIndex = 0, eListIndex = 0, rListIndex = 0;
  bool equalOn = false;

  // Stores the effect's present settings in preset slot listIndex.
  virtual std::string WriteString(int32_t comboIndex, int32_t listIndex) {
    (void)comboIndex, (void)listIndex;
    return {};
  }
  virtual void ReadString(int32_t comboIndex, int32_t listIndex) { (void)comboIndex, (void)listIndex; }
  virtual std::string WriteEQString(int32_t listIndex) {
    (void)listIndex;
    return {};
  }
  virtual void ReadEQString(int32_t listIndex) { (void)listIndex; }
  // Turns the equalizer on for a chosen curve: its switch shown on, the engine told.
  virtual void switchEqualizerOn(SkinEngineFacade& skin) = 0;

 protected:
  // The slot being left keeps the effect's present settings; the chosen one is applied.
  void chooseEffectPreset(int32_t comboIndex, int32_t& listIndex, int32_t position);
  // The same for the equalizer's curve, which switches the equalizer on.
  void chooseEqualizerPreset(int32_t position, SkinEngineFacade& skin);
  // The equalizer's preset box names the preset in use, marked while the
  // faders (moved by hand, or brought back so by a mix) draw another curve.
  void showEqualizerPreset(SkinEngineFacade& skin, int32_t comboIndex, bool changed);
};
