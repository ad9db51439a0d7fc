/*
 * Changes preset slots by saving the slot being left before loading the chosen one; the storage
 * itself is left to the virtual Read and Write methods.
 */
#include "features/mixer/EffectPresetChoice.h"

#include "skin/engine/SkinEngineFacade.h"

void EffectPresetChoice::chooseEffectPreset(int32_t comboIndex, int32_t& listIndex, int32_t position) {
  // Runs while listIndex still names the old slot; later, it would overwrite the chosen preset.
  WriteString(comboIndex, listIndex);
  listIndex = position;
  ReadString(comboIndex, listIndex);
}

void EffectPresetChoice::chooseEqualizerPreset(int32_t position, SkinEngineFacade& skin) {
  WriteEQString(eqListIndex);
  eqListIndex = position;
  ReadEQString(eqListIndex);
  if (!equalOn) switchEqualizerOn(skin);
}

void EffectPresetChoice::showEqualizerPreset(SkinEngineFacade& skin, int32_t comboIndex, bool changed) {
  const std::string name = skin.ComboBox2_GetItemText(comboIndex, eqListIndex);
  if (name.empty()) return;
  const std::string mark = changed ? skin.GetKonstante("T_EQ_CHANGED") : std::string();
  // Without a T_EQ_CHANGED text, a changed "Rock" shows as "Rock *".
  skin.ComboBox2_SetText(comboIndex, changed ? name + " " + (mark.empty() ? "*" : mark) : name, "");
}
