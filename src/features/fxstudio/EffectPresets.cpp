// The effects studio's presets: the four effects' preset lists, the
// equalizer's and the all-effects presets with their file, and the studio's
// state in the settings.
#include <algorithm>
#include <iterator>
#include <optional>
#include <span>

#include "control/FeatureEvents.h"
#include "engine/ProgramServices.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "features/fxstudio/ElementChecks.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/files/Files.h"
#include "platform/files/WholeRead.h"
#include "platform/text/Text.h"

namespace {

namespace t = plat::text;

constexpr int32_t kGroup = 2;  // the settings' global group

using fxstudio::active;
using fxstudio::kEqSlots;
using fxstudio::numeric;

}  // namespace

// ---------------------------------------------------------------- effect presets

namespace {

// Ties one effect's combo box, list position, run of slots in EffectPresetList, sliders and type
// buttons together, so that WriteString, ReadString and showPresetsThatHold share one code path
// for the four effects. The entries are member pointers because the element numbers belong to the
// studio object while the table itself is static.
struct PresetEffect {
  int32_t qb_SampleEditor::*combo;
  int32_t qb_SampleEditor::*listIndex;
  // firstSlot is the table slot of list position 0, and entries counts the factory rows plus the
  // five user rows behind them. With 1 and 15, positions 0 to 9 are factory rows and position 10,
  // the first user row, is slot 11.
  int32_t firstSlot, entries;
  // The order is that of the numbers in the preset text. A null pointer ends the list, so nulls
  // may stand only at the end: a slider behind one would be neither written nor read.
  std::array<int32_t qb_SampleEditor::*, 4> sliders;
  int32_t qb_SampleEditor::*type;
  std::array<int32_t, 5> qb_SampleEditor::*typeButtons;
};

}  // namespace

// List positions are the indices the rest of the studio works with, factory rows first and user
// rows behind them. For the four effects a changed row count has to be matched in presetEffects,
// SetPresetStrings and kUserKeys, or a chosen row would lead to another row's slot.
void qb_SampleEditor::FillPresetComboBoxes() {
  SkinEngineFacade& f = facade();
  std::string user;
  guarded([&] { user = f.GetKonstante("T_USER"); });
  auto fill = [&](int32_t combo, const std::vector<std::string>& keys, int32_t users, int32_t selected) {
    guarded([&] {
      for (const std::string& key : keys) f.ComboBox2_AddElement(combo, f.GetKonstante(key));
      for (int32_t i = 1; i <= users; ++i) f.ComboBox2_AddElement(combo, user + " " + std::to_string(i));
      // Silent: the fill is no choice of the user's, and the text is set below.
      f.ComboBox2_SetSelectedIndexSilent(combo, selected);
    });
  };
  // Counts from 1: the prefix T_P_PRESET with 5 gives the keys T_P_PRESET1 to T_P_PRESET5.
  auto numbered = [](const char* prefix, int32_t n) {
    std::vector<std::string> keys;
    for (int32_t i = 1; i <= n; ++i) keys.push_back(prefix + std::to_string(i));
    return keys;
  };
  // Three named curves and five user rows make positions 0 to 7, the kEqSlots slots that hold
  // curves. The order of the names matters too, because defaultBand picks its curve by slot 0, 1
  // or 2.
  fill(EQ_COMBOBOX_I, {"T_HI_PASS", "T_LO_PASS", "T_BAND_PASS"}, 5, eqListIndex);
  fill(POWERSWEEP_COMBOBOX_I, numbered("T_P_PRESET", 5), 5, pListIndex);
  fill(CHORUS_COMBOBOX_I, numbered("T_C_PRESET", 5), 5, cListIndex);
  fill(ECHO_COMBOBOX_I, numbered("T_E_PRESET", 10), 5, eListIndex);
  fill(REVERB_COMBOBOX_I, numbered("T_R_PRESET", 10), 5, rListIndex);
  // Positions 0 to 19 here stand for rows 1 to 20 of AllFXPresetTable; choosePreset adds the one.
  fill(COMBOBOX_PRESET_I, numbered("T_A_PRESET", 10), 10, aListIndex);
  const std::pair<int32_t, int32_t> shown[] = {{EQ_COMBOBOX_I, eqListIndex},    {POWERSWEEP_COMBOBOX_I, pListIndex},
                                               {CHORUS_COMBOBOX_I, cListIndex}, {ECHO_COMBOBOX_I, eListIndex},
                                               {REVERB_COMBOBOX_I, rListIndex}, {COMBOBOX_PRESET_I, aListIndex}};
  for (const auto& [combo, entry] : shown)
    guarded(
        [&, &combo = combo, &entry = entry] { f.ComboBox2_SetText(combo, f.ComboBox2_GetItemText(combo, entry), ""); });
}

// Lays the table out anew with the factory texts and leaves the user slots empty. It therefore has
// to run before SetUserStringsGlobal fills those slots; run afterwards it would drop the user's
// presets from memory.
void qb_SampleEditor::SetPresetStrings() {
  std::vector<std::string>& table = app_.state.EffectPresetList;
  // Slot 0 belongs to no effect, and slots 1 to 50 hold echo (1 to 15), reverb (16 to 30), power
  // sweep (31 to 40) and chorus (41 to 50), as presetEffects describes them.
  table.assign(51, std::string());
  SkinEngineFacade& f = facade();
  // A lookup that fails puts the key itself into the slot, so the slot is not empty and ReadString
  // does not take it for a missing preset.
  auto text = [&](const std::string& key) { return guardedOr(key, [&] { return f.GetKonstante(key); }); };
  for (int32_t i = 1; i <= 10; ++i) table[std::size_t(i)] = text("T_E_SET" + std::to_string(i));
  for (int32_t i = 1; i <= 10; ++i) table[std::size_t(15 + i)] = text("T_R_SET" + std::to_string(i));
  for (int32_t i = 1; i <= 5; ++i) table[std::size_t(30 + i)] = text("T_P_SET" + std::to_string(i));
  for (int32_t i = 1; i <= 5; ++i) table[std::size_t(40 + i)] = text("T_C_SET" + std::to_string(i));
}

namespace {
// The number is the slot just before the effect's first user slot, so that adding 1 to 5 reaches
// the user rows: 25 + 1 is slot 26, the reverb's position 10. It equals firstSlot + entries - 6 in
// presetEffects and must move with it.
constexpr std::pair<const char*, int32_t> kUserKeys[] = {
    {"FXEchoUser", 10}, {"FXReverbUser", 25}, {"FXPowersweepUser", 35}, {"FXChorusUser", 45}};
}

// Copies the user presets from the settings into the table; GetUserStringsGlobal goes the other
// way. The direction is the reverse of what the name suggests to a reader who thinks of the
// settings as the target.
void qb_SampleEditor::SetUserStringsGlobal() {
  std::vector<std::string>& table = app_.state.EffectPresetList;
  // The highest slot written below is 45 + 5 = 50, so a table with fewer than 51 slots, as before
  // SetPresetStrings, is left alone rather than written past its end.
  if (!app_.persistenceMaster || table.size() < 51) return;
  for (const auto& [prefix, base] : kUserKeys)
    for (int32_t i = 1; i <= 5; ++i)
      guarded([&, &base = base, &prefix = prefix] {
        // The number in the key has two digits: slot 11 is read from FXEchoUser01 and slot 50 from
        // FXChorusUser05.
        table[std::size_t(base + i)] = app_.persistenceMaster->GetPersistantValue(prefix + t::zeroPadded(i, 2), kGroup);
      });
}

// Writes the table's user slots to the settings under the keys SetUserStringsGlobal reads; both
// walk kUserKeys, so the two cannot drift apart. Factory texts are not stored.
void qb_SampleEditor::GetUserStringsGlobal() {
  const std::vector<std::string>& table = app_.state.EffectPresetList;
  if (!app_.persistenceMaster || table.size() < 51) return;
  for (const auto& [prefix, base] : kUserKeys)
    for (int32_t i = 1; i <= 5; ++i)
      guarded([&, &base = base, &prefix = prefix] {
        // The group comes first here but last in GetPersistantValue.
        app_.persistenceMaster->SetPersistantValue(kGroup, prefix + t::zeroPadded(i, 2), table[std::size_t(base + i)]);
      });
}

namespace {
// The span points into a function-local static table, so the entries and pointers to them, such as
// presetEffectOf returns, stay valid after the call.
const std::span<const PresetEffect> presetEffects() {
  using S = qb_SampleEditor;
  // The slot runs 1 to 15, 16 to 30, 31 to 40 and 41 to 50 adjoin without overlapping. The order
  // of the sliders fixes the format of stored presets: swapping two of them would make texts
  // already in the settings load into the wrong sliders.
  static const PresetEffect kEffects[] = {
      {&S::ECHO_COMBOBOX_I,
       &S::eListIndex,
       1,
       15,
       {&S::ECHO_TIME_I, &S::ECHO_FEEDBACK_I, &S::ECHO_VOLUME_I, nullptr},
       &S::echoType,
       &S::ECHO_TYPE_I},
      {&S::REVERB_COMBOBOX_I,
       &S::rListIndex,
       16,
       15,
       {&S::REVERB_PREDELAY_I, &S::REVERB_TIME_I, &S::REVERB_VOLUME_I, nullptr},
       &S::reverbType,
       &S::REVERB_TYPE_I},
      {&S::POWERSWEEP_COMBOBOX_I,
       &S::pListIndex,
       31,
       10,
       {&S::POWERSWEEP_CUTOFF_I, &S::POWERSWEEP_RESONANCE_I, &S::POWERSWEEP_SWEEPDIR_I, &S::POWERSWEEP_TIME_I},
       nullptr,
       nullptr},
      {&S::CHORUS_COMBOBOX_I,
       &S::cListIndex,
       41,
       10,
       {&S::CHORUS_SPEED_I, &S::CHORUS_DRIVE_I, nullptr, nullptr},
       nullptr,
       nullptr},
  };
  return kEffects;
}

// Finds the effect a combo box belongs to, or null for the equalizer's and the all-effects list,
// whose presets are kept elsewhere.
const PresetEffect* presetEffectOf(const qb_SampleEditor& s, int32_t combo) {
  // An element the skin lacks has the number 0; without this check, a 0 passed in would match the
  // first effect whose combo box is missing.
  if (combo <= 0) return nullptr;
  for (const PresetEffect& e : presetEffects())
    if (s.*e.combo == combo) return &e;
  return nullptr;
}

// Whether two preset texts set the same values: "0250 0700 1000 3" and
// "250 700 1000 3" do, one value more or less does not.
bool sameSettings(std::string_view a, std::string_view b) {
  // Splits at blanks and compares numbers instead of characters, so leading zeros do not count. A
  // field that is no number becomes an empty optional, which keeps its place in the list and
  // matches only another such field.
  auto values = [](std::string_view text) {
    std::vector<std::optional<double>> out;
    std::size_t at = 0;
    while (at < text.size()) {
      // Without a further blank, find gives npos, and the minimum turns that into the end of the
      // text. Several blanks in a row give end equal to at and add no field.
      const std::size_t end = std::min(text.find(' ', at), text.size());
      if (end > at) out.push_back(t::parseNumber(text.substr(at, end - at)));
      at = end + 1;
    }
    return out;
  };
  // Comparing the vectors also compares their lengths, which is why a missing type or an extra
  // value makes the texts differ.
  return values(a) == values(b);
}
}  // namespace

// Reads the effect's sliders and its type into a preset text and returns it for whichever list
// position is given; only a user position also stores it. Callers can thus use a factory position
// to ask what shows now without changing the table.
std::string qb_SampleEditor::WriteString(int32_t comboIndex, int32_t listIndex) {
  const PresetEffect* e = presetEffectOf(*this, comboIndex);
  std::vector<std::string>& table = app_.state.EffectPresetList;
  if (e == nullptr) {
    if (!table.empty()) table[0].clear();
    return {};
  }
  std::string text;
  // An echo with 250, 700 and 1000 on its sliders and type 3 gives "0250 0700 1000 3".
  for (auto slider : e->sliders) {
    if (slider == nullptr) break;
    if (!text.empty()) text += ' ';
    const int32_t v = guardedOr(0, [&] { return facade().GetScrollerValue(this->*slider); });
    // Four digits keep the fields at fixed places, 0, 5, 10 and 15, where ReadString cuts them
    // out. The top slider value, 1000, just fits.
    text += t::zeroPadded(v, 4);
  }
  // Only echo and reverb have a type. With three sliders before it the digit lands at character
  // 15, where ReadString looks for it.
  if (e->type != nullptr) text += ' ' + std::to_string(this->*e->type);
  // A position outside the list would land in another effect's slots, and
  // a factory row (all but the last five) keeps its values: left with other
  // sliders, it would no longer do what its name says.
  if (listIndex < e->entries - 5 || listIndex >= e->entries) return text;
  // Only user rows get this far: echo position 12 is slot 13, reverb position 12 is slot 28.
  const std::size_t slot = std::size_t(e->firstSlot + listIndex);
  if (slot >= table.size()) return text;
  table[slot] = text;
  return table[slot];
}

// Drops the selection of an effect whose factory preset no longer matches its sliders. It compares
// with what the elements show, so it has to run after the sliders and types are restored, as it
// does near the end of SetFXPresetsGlobal.
void qb_SampleEditor::showPresetsThatHold() {
  const std::vector<std::string>& table = app_.state.EffectPresetList;
  for (const PresetEffect& e : presetEffects()) {
    // A reference, so that the -1 below reaches the studio's own member and not a copy.
    int32_t& listIndex = this->*e.listIndex;
    // A user row is what its effect was last set to; only a factory row can be left behind.
    if (listIndex < 0 || listIndex >= e.entries - 5) continue;
    const std::size_t slot = std::size_t(e.firstSlot + listIndex);
    if (slot >= table.size()) continue;
    // WriteString stores nothing for a factory row: it gives the text of what shows.
    if (sameSettings(table[slot], WriteString(this->*e.combo, listIndex))) continue;
    // The -1 is also what GetFXPresetsGlobal stores, and SetFXPresetsGlobal reads it back as -1,
    // so an effect without a preset name starts without one again.
    listIndex = -1;
    selectSilently(this->*e.combo, -1);
  }
}

// Moves the effect's sliders and type to a stored preset, the counterpart of WriteString. A
// position outside the list or an empty slot gives the neutral setting: sliders at 500 and type 0.
void qb_SampleEditor::ReadString(int32_t comboIndex, int32_t listIndex) {
  const PresetEffect* e = presetEffectOf(*this, comboIndex);
  if (e == nullptr) return;
  const std::vector<std::string>& table = app_.state.EffectPresetList;
  std::string text;
  if (listIndex >= 0 && listIndex < e->entries && std::size_t(e->firstSlot + listIndex) < table.size())
    text = table[std::size_t(e->firstSlot + listIndex)];
  SkinEngineFacade& f = facade();
  for (std::size_t i = 0; i < e->sliders.size() && e->sliders[i] != nullptr; ++i) {
    std::optional<double> v = 500.0;
    // Field i occupies characters i * 5 to i * 5 + 3. With "0250 0700" the first two sliders move
    // to 250 and 700; the third would need 14 characters, so it stays where it is.
    if (!text.empty()) v = text.size() >= i * 5 + 4 ? t::parseNumber(text.substr(i * 5, 4)) : std::nullopt;
    if (v) guarded([&] { f.SetScrollerValue(this->*e->sliders[i], *v); });
  }
  if (e->type == nullptr) return;
  int32_t& type = this->*e->type;
  // A text too short for a type, or with no digit at character 15, keeps the type the effect had,
  // and its button is lit again below.
  if (text.empty())
    type = 0;
  else if (text.size() >= 16 && text[15] >= '0' && text[15] <= '9')
    type = text[15] - '0';
  // setEffectButton goes through effectControl, which also sends the type to the engine. A stored
  // digit above 4 has no button and is skipped.
  if (type >= 0 && type <= 4) setEffectButton((this->*e->typeButtons)[std::size_t(type)], "active");
}

// Sends a chosen list entry to the list it belongs to; TakeEvent calls it only while the FXBOX
// scene shows.
void qb_SampleEditor::choosePreset(int32_t combo, int32_t position) {
  namespace e = featureevents;
  if (e::isElement(combo, CHORUS_COMBOBOX_I)) {
    chooseEffectPreset(combo, cListIndex, position);
  } else if (e::isElement(combo, ECHO_COMBOBOX_I)) {
    chooseEffectPreset(combo, eListIndex, position);
  } else if (e::isElement(combo, POWERSWEEP_COMBOBOX_I)) {
    chooseEffectPreset(combo, pListIndex, position);
  } else if (e::isElement(combo, REVERB_COMBOBOX_I)) {
    chooseEffectPreset(combo, rListIndex, position);
  } else if (e::isElement(combo, EQ_COMBOBOX_I)) {
    chooseEqualizerPreset(position, app_.skinEngine());
  } else if (e::isElement(combo, COMBOBOX_PRESET_I)) {
    // A user row (11 to 20) being left is saved first; a factory row never is.
    if (allFXIndex > 10) {
      // This has to come first: WriteAllFXPreset takes the curve from the equalizer's slot and not
      // from the faders, so without it the row would be saved with the slot's older curve.
      WriteEQString(eqListIndex);
      WriteAllFXPreset(allFXIndex);
    }
    // Rows count from 1 and list positions from 0: position 10, the first user entry, is row 11.
    // Row 0 is therefore not reached from a list entry.
    aListIndex = position;
    allFXIndex = aListIndex + 1;
    ReadAllFXPreset(allFXIndex);
  }
}

// ---------------------------------------------------------------- the studio's state in the settings

void qb_SampleEditor::selectSilently(int32_t combo, int32_t entry) {
  SkinEngineFacade& f = facade();
  guarded([&] { f.ComboBox2_SetSelectedIndexSilent(combo, entry); });
  // Guarded apart from the selection, so that the text is still set when selecting fails.
  guarded([&] { f.ComboBox2_SetText(combo, f.ComboBox2_GetItemText(combo, entry), ""); });
}

// Writes the studio's state to the settings; SetFXPresetsGlobal reads it back. The keys must stay
// spelled as they are on both sides, fxVovOn and fxVovCon included, or values stored earlier would
// no longer be found. fxEQString has to be set before fxEQFader, because WriteEQString first
// brings the slot up to date with the faders.
void qb_SampleEditor::GetFXPresetsGlobal() {
  MCPersistanceMaster2* store = app_.persistenceMaster;
  if (store == nullptr) return;
  SkinEngineFacade& f = facade();
  auto set = [&](const char* key, const std::string& value) {
    guarded([&] { store->SetPersistantValue(kGroup, key, value); });
  };
  // A state that cannot be read is stored as the empty text, which the restore takes as nothing
  // stored and leaves the button alone. A slider that cannot be read is stored as 0.
  auto state = [&](int32_t e) { return guardedOr(std::string(), [&] { return f.GetButtonState(e); }); };
  auto value = [&](int32_t e) { return std::to_string(guardedOr(0, [&] { return f.GetScrollerValue(e); })); };
  set("fxEQPre", std::to_string(eqListIndex));
  set("fxEQString", WriteEQString(eqListIndex));
  set("fxSweepPre", std::to_string(pListIndex));
  set("fxChorPre", std::to_string(cListIndex));
  set("fxEchoPre", std::to_string(eListIndex));
  set("fxRevPre", std::to_string(rListIndex));
  set("fxAllPre", std::to_string(aListIndex));
  set("fxEQOn", state(EQ_ON_I));
  set("fxSweepOn", state(POWERSWEEP_ON_I));
  set("fxDriveOn", state(OVERDRIVE_ON_I));
  set("fxChorOn", state(CHORUS_ON_I));
  set("fxEchoOn", state(ECHO_ON_I));
  set("fxRevOn", state(REVERB_ON_I));
  set("fxVovOn", state(VOCODER_ON_I));
  set("fxHarmOn", state(HARMONIZER_ON_I));
  set("fxTTOn", state(TIME_ON_I));
  set("fxEQFader",
      eqListIndex >= 0 && eqListIndex < kEqSlots ? app_.state.FxEqPresets[std::size_t(eqListIndex)] : std::string());
  set("fxEQLink", state(LINKEDFADERS_I));
  set("fxSweepCut", value(POWERSWEEP_CUTOFF_I));
  set("fxSweepRes", value(POWERSWEEP_RESONANCE_I));
  set("fxSweepDir", value(POWERSWEEP_SWEEPDIR_I));
  set("fxSweepTime", value(POWERSWEEP_TIME_I));
  set("fxDriveDrive", value(OVERDRIVE_DRIVE_I));
  set("fxChorSpeed", value(CHORUS_SPEED_I));
  set("fxChorDrive", value(CHORUS_DRIVE_I));
  set("fxEchoTime", value(ECHO_TIME_I));
  set("fxEchoFeed", value(ECHO_FEEDBACK_I));
  set("fxEchoVol", value(ECHO_VOLUME_I));
  set("fxEchoType", std::to_string(echoType));
  set("fxRevDelay", value(REVERB_PREDELAY_I));
  set("fxRevTime", value(REVERB_TIME_I));
  set("fxRevVol", value(REVERB_VOLUME_I));
  set("fxRevType", std::to_string(reverbType));
  set("fxVovCon", value(VOCODER_CONTOUR_I));
  set("fxVocTone", value(VOCODER_TONE_I));
  set("fxVocSam", vocoderSampleName);
  set("fxHarm+12", state(HARMONIZER_I[0]));
  set("fxHarm+7", state(HARMONIZER_I[1]));
  set("fxHarm+5", state(HARMONIZER_I[2]));
  set("fxHarm-5", state(HARMONIZER_I[3]));
  set("fxHarm-12", state(HARMONIZER_I[4]));
  set("fxTTOrg", std::to_string(originalRate));
  set("fxTTTune", std::to_string(newTune));
  set("fxTTTemp", std::to_string(newRate));
  set("fxTTMetro", state(METRO_I));
  set("fxTTA", state(A_I));
  set("fxVol", value(SAMPLE_VOLUME_I));
}

// Restores the studio in a fixed order: list positions silently, then the curve, the sliders,
// types, voices and tempi, and the switches behind them. Since the positions are set without
// running their presets, the separately stored values decide what shows.
void qb_SampleEditor::SetFXPresetsGlobal() {
  MCPersistanceMaster2* store = app_.persistenceMaster;
  if (store == nullptr) return;
  SkinEngineFacade& f = facade();
  auto get = [&](const char* key) {
    return guardedOr(std::string(), [&] { return store->GetPersistantValue(key, kGroup); });
  };
  // Nothing stored gives position 0, the first entry, while the slider and button helpers leave
  // their elements untouched in that case.
  auto listIndex = [&](const char* key) {
    const auto v = numeric(get(key));
    return v ? t::toInt32(*v) : 0;
  };
  auto slider = [&](const char* key, int32_t element) {
    if (auto v = numeric(get(key))) guarded([&] { f.SetScrollerValue(element, *v); });
  };
  auto button = [&](const char* key, int32_t element) {
    const std::string state = get(key);
    if (!state.empty()) setEffectButton(element, state);
  };
  auto type = [&](const char* key, int32_t& member, const std::array<int32_t, 5>& buttons) {
    if (const auto v = numeric(get(key))) member = t::toInt32(*v);
    // Nothing stored (a first start): the type the engine is told shows lit.
    if (member >= 0 && member <= 4) setEffectButton(buttons[std::size_t(member)], "active");
  };
  aListIndex = listIndex("fxAllPre");  // 1
  // The row is only noted, not read: ReadAllFXPreset would put the row's values in place of the
  // last state. choosePreset needs the number to know which user row is being left.
  allFXIndex = aListIndex + 1;
  selectSilently(COMBOBOX_PRESET_I, aListIndex);
  eqListIndex = listIndex("fxEQPre");  // 2
  selectSilently(EQ_COMBOBOX_I, eqListIndex);
  // With a position outside 0 to 7 no slot is written, and ReadEQString applies nothing either.
  const bool slot = eqListIndex >= 0 && eqListIndex < kEqSlots;
  if (const std::string curve = get("fxEQString"); !curve.empty()) {  // 3
    if (slot) app_.state.FxEqPresets[std::size_t(eqListIndex)] = curve;
    ReadEQString(eqListIndex);
  } else if (CLEAR_I > 0) {  // the Clear button's work, as a click does it
    guarded([&] { f.ShowButtonPushed(CLEAR_I); });
    // With no curve stored, the slot gets its default curve, and the faders and the engine take
    // it.
    guarded([&] { ClearEQ(eqListIndex); });
    normalPointer();
  }
  pListIndex = listIndex("fxSweepPre");  // 4
  selectSilently(POWERSWEEP_COMBOBOX_I, pListIndex);
  cListIndex = listIndex("fxChorPre");
  selectSilently(CHORUS_COMBOBOX_I, cListIndex);
  eListIndex = listIndex("fxEchoPre");
  selectSilently(ECHO_COMBOBOX_I, eListIndex);
  rListIndex = listIndex("fxRevPre");
  selectSilently(REVERB_COMBOBOX_I, rListIndex);
  // Read after fxEQString, so this curve wins where the two differ, and it also replaces the
  // default curve set above when only this key is stored.
  if (const std::string curve = get("fxEQFader"); !curve.empty()) {  // 5
    if (slot) app_.state.FxEqPresets[std::size_t(eqListIndex)] = curve;
    ReadEQString(eqListIndex);
  }
  eqLinked = active(get("fxEQLink"));  // 6
  // The button is set without effectControl, so eqLinked has to be assigned by hand just before.
  guarded([&] { f.SetButtonStateSilent(eqLinked ? LINKEDFADERS_I : INDIVIDUALFADERS_I, "active", true); });
  slider("fxSweepCut", POWERSWEEP_CUTOFF_I);  // 7
  slider("fxSweepRes", POWERSWEEP_RESONANCE_I);
  slider("fxSweepDir", POWERSWEEP_SWEEPDIR_I);
  slider("fxSweepTime", POWERSWEEP_TIME_I);
  slider("fxDriveDrive", OVERDRIVE_DRIVE_I);
  slider("fxChorSpeed", CHORUS_SPEED_I);
  slider("fxChorDrive", CHORUS_DRIVE_I);
  slider("fxEchoTime", ECHO_TIME_I);
  slider("fxEchoFeed", ECHO_FEEDBACK_I);
  slider("fxEchoVol", ECHO_VOLUME_I);
  type("fxEchoType", echoType, ECHO_TYPE_I);  // 8
  slider("fxRevDelay", REVERB_PREDELAY_I);    // 9
  slider("fxRevTime", REVERB_TIME_I);
  slider("fxRevVol", REVERB_VOLUME_I);
  type("fxRevType", reverbType, REVERB_TYPE_I);  // 10
  slider("fxVovCon", VOCODER_CONTOUR_I);         // 11
  slider("fxVocTone", VOCODER_TONE_I);
  // The name is kept even when the catalogue has no such sample; only the loading is skipped then.
  guarded([&] {  // 12
    std::string name = get("fxVocSam");
    if (name.empty()) name = "holow 01";
    vocoderSampleName = name;
    int32_t item = 0;
    if (app_.features.view<skin::scenes::SamplePoolController>().catalogueItem(name, item)) LoadSample(-1, name, item);
  });
  // Voices come before the switches: a lit voice makes effectControl turn the harmonizer on, and
  // fxHarmOn below then puts the stored state back. In the other order a harmonizer stored as
  // passive could start switched on.
  button("fxHarm+12", HARMONIZER_I[0]);  // 13
  button("fxHarm+7", HARMONIZER_I[1]);
  button("fxHarm+5", HARMONIZER_I[2]);
  button("fxHarm-5", HARMONIZER_I[3]);
  button("fxHarm-12", HARMONIZER_I[4]);
  // The original tempo must come before the new one, which is limited to between half and twice
  // the original. With 100 and 60 stored and 140 still in the member, taking 60 first would raise
  // it to 70.
  const std::pair<const char*, int32_t> fields[] = {// 14
                                                    {"fxTTOrg", WS_ORG_TEXT_I},
                                                    {"fxTTTune", NEW_TUNE_TEXT_I},
                                                    {"fxTTTemp", WS_NEW_TEXT_I}};
  for (const auto& [key, field] : fields) {
    const std::string v = get(key);
    if (!numeric(v)) continue;
    // The text has to be in the field before TakeValues, which reads it from there. TakeValues can
    // also switch Time on, and fxTTOn below settles that switch afterwards.
    guarded([&, &field = field] { f.TextEdit_SetTextSilent(field, v); });
    guarded([&, &field = field] { TakeValues(field); });
  }
  // 15: the metronome and A sound only while the Time page shows, and no
  // start shows it: whatever the last run left, they start out.
  for (const int32_t element : {METRO_I, A_I}) setEffectButton(element, "passive");
  button("fxEQOn", EQ_ON_I);  // 16
  button("fxSweepOn", POWERSWEEP_ON_I);
  button("fxDriveOn", OVERDRIVE_ON_I);
  button("fxChorOn", CHORUS_ON_I);
  button("fxEchoOn", ECHO_ON_I);
  button("fxRevOn", REVERB_ON_I);
  button("fxVovOn", VOCODER_ON_I);
  button("fxHarmOn", HARMONIZER_ON_I);
  button("fxTTOn", TIME_ON_I);
  slider("fxVol", SAMPLE_VOLUME_I);  // 17
  // A first start (nothing stored) or settings moved since: a factory
  // preset's name over other values would name what does not play.
  showPresetsThatHold();
  // What the settings left as it was is told too: the engine plays from what shows.
  TellEngine();
}

// ---------------------------------------------------------------- all-effects presets

namespace {
using S = qb_SampleEditor;
// Columns 2 to 11 and 13 to 15: sliders.
constexpr int32_t S::*kSliderColumns[] = {
    &S::POWERSWEEP_CUTOFF_I, &S::POWERSWEEP_RESONANCE_I, &S::POWERSWEEP_SWEEPDIR_I, &S::POWERSWEEP_TIME_I,
    &S::OVERDRIVE_DRIVE_I,   &S::CHORUS_SPEED_I,         &S::CHORUS_DRIVE_I,        &S::ECHO_TIME_I,
    &S::ECHO_FEEDBACK_I,     &S::ECHO_VOLUME_I};
// Indexed by column - 13, so the order here is the order of the table's columns and has to stay in
// step with the stored rows.
constexpr int32_t S::*kReverbColumns[] = {&S::REVERB_PREDELAY_I, &S::REVERB_TIME_I, &S::REVERB_VOLUME_I};
// Columns 24 to 31: the effect switches.
constexpr int32_t S::*kSwitchColumns[] = {&S::EQ_ON_I,   &S::POWERSWEEP_ON_I, &S::OVERDRIVE_ON_I,  &S::CHORUS_ON_I,
                                          &S::ECHO_ON_I, &S::REVERB_ON_I,     &S::HARMONIZER_ON_I, &S::TIME_ON_I};
// Columns 32 to 36: the lists.
constexpr std::pair<int32_t S::*, int32_t S::*> kListColumns[] = {{&S::eqListIndex, &S::EQ_COMBOBOX_I},
                                                                  {&S::pListIndex, &S::POWERSWEEP_COMBOBOX_I},
                                                                  {&S::cListIndex, &S::CHORUS_COMBOBOX_I},
                                                                  {&S::eListIndex, &S::ECHO_COMBOBOX_I},
                                                                  {&S::rListIndex, &S::REVERB_COMBOBOX_I}};
}  // namespace

// Applies one row of the table to the studio. Empty cells leave their control as it is, but an
// empty list cell selects position 0. The vocoder, the sample volume and the original tempo are
// not part of a row and stay as they are.
void qb_SampleEditor::ReadAllFXPreset(int32_t row) {
  if (row < 0 || row >= fxstudio::kAllFxRows) return;
  const auto& r = AllFXPresetTable[std::size_t(row)];
  SkinEngineFacade& f = facade();
  // Sends the command for the eight switches, with the element number as the first value. Steps 1
  // and 11 are a pair: a return added between them would skip the unlocking.
  auto lock = [&](const char* word) {
    for (auto sw : kSwitchColumns) {
      skin::VariantList values(10);
      values[0] = skin::Variant(int32_t(this->*sw));
      guarded([&] { f.UniversalBefehl(word, values); });
    }
  };
  auto sliderAt = [&](int32_t column, int32_t element) {
    if (auto v = numeric(r[std::size_t(column)])) guarded([&] { f.SetScrollerValue(element, *v); });
  };
  auto typeAt = [&](int32_t column, int32_t& member, const std::array<int32_t, 5>& buttons) {
    const auto v = numeric(r[std::size_t(column)]);
    if (!v) return;
    member = t::toInt32(*v);
    if (member >= 0 && member <= 4) setEffectButton(buttons[std::size_t(member)], "active");
  };
  lock("UB_LockButton");                 // 1
  for (std::size_t i = 0; i < 5; ++i) {  // 2
    const auto v = numeric(r[32 + i]);
    // The index is set before step 3, because ReadEQString there works on the eqListIndex taken
    // from this row.
    this->*kListColumns[i].first = v ? t::toInt32(*v) : 0;
    selectSilently(this->*kListColumns[i].second, this->*kListColumns[i].first);
  }
  // 3. The row's curve sounds, but the list's slot keeps the curve stored
  // there; a row without a curve takes the curve of the equalizer preset it
  // names, so the faders match the list.
  if (!r[1].empty())
    applyEQCurve(r[1]);
  else if (numeric(r[32]))
    ReadEQString(eqListIndex);
  // Column 2 is the sweep's cutoff at index 0, column 11 the echo's volume at index 9.
  for (int32_t c = 2; c <= 11; ++c) sliderAt(c, this->*kSliderColumns[c - 2]);    // 4
  typeAt(12, echoType, ECHO_TYPE_I);                                              // 5
  for (int32_t c = 13; c <= 15; ++c) sliderAt(c, this->*kReverbColumns[c - 13]);  // 6
  typeAt(16, reverbType, REVERB_TYPE_I);                                          // 7
  for (std::size_t i = 0; i < 5; ++i)                                             // 8
    if (!r[17 + i].empty()) setEffectButton(HARMONIZER_I[i], r[17 + i]);
  // The new tempo is limited by the original tempo in force now, not the one at saving: a row with
  // 200 read while the original is 90 gives 180.
  const std::pair<int32_t, int32_t> fields[] = {{22, NEW_TUNE_TEXT_I}, {23, WS_NEW_TEXT_I}};  // 9, 10
  for (const auto& [column, field] : fields) {
    if (!numeric(r[std::size_t(column)])) continue;
    guarded([&, &column = column, &field = field] { f.TextEdit_SetTextSilent(field, r[std::size_t(column)]); });
    guarded([&, &field = field] { TakeValues(field); });
  }
  lock("UB_UnlockButton");             // 11
  // The switches come last so that their cells have the final say: a lit voice in step 8 or a
  // tempo in steps 9 and 10 can turn Harmonizer or Time on, and columns 30 and 31 then set both as
  // saved.
  for (std::size_t i = 0; i < 8; ++i)  // 12
    if (!r[24 + i].empty()) setEffectButton(this->*kSwitchColumns[i], r[24 + i]);
}

// Fills a row with what shows now, in the columns ReadAllFXPreset reads. Only the table in memory
// changes; SaveAllFXPresets writes the file. Column 0 is left as it was.
void qb_SampleEditor::WriteAllFXPreset(int32_t row) {
  if (row < 0 || row >= fxstudio::kAllFxRows) return;
  auto& r = AllFXPresetTable[std::size_t(row)];
  SkinEngineFacade& f = facade();
  auto value = [&](int32_t e) { return std::to_string(guardedOr(0, [&] { return f.GetScrollerValue(e); })); };
  auto state = [&](int32_t e) { return guardedOr(std::string(), [&] { return f.GetButtonState(e); }); };
  for (std::size_t i = 0; i < 5; ++i) r[32 + i] = std::to_string(this->*kListColumns[i].first);
  // The slot's curve, not the faders': call WriteEQString before this, as choosePreset does, to
  // include moved faders.
  r[1] = eqListIndex >= 0 && eqListIndex < kEqSlots ? app_.state.FxEqPresets[std::size_t(eqListIndex)] : std::string();
  for (int32_t c = 2; c <= 11; ++c) r[std::size_t(c)] = value(this->*kSliderColumns[c - 2]);
  r[12] = std::to_string(echoType);
  for (int32_t c = 13; c <= 15; ++c) r[std::size_t(c)] = value(this->*kReverbColumns[c - 13]);
  r[16] = std::to_string(reverbType);
  for (std::size_t i = 0; i < 5; ++i) r[17 + i] = state(HARMONIZER_I[i]);
  r[22] = std::to_string(newTune);
  r[23] = std::to_string(newRate);
  for (std::size_t i = 0; i < 8; ++i) r[24 + i] = state(this->*kSwitchColumns[i]);
}

void qb_SampleEditor::LoadAllFXPresets() {
  // A short or garbled file is refused as a whole, and one longer than the
  // longest table is not read: the table keeps what it held.
  std::string bytes;
  if (plat::files::readWithin(app_.state.ProgramFolder + "AllFXPresets.bin", fxstudio::kMostAllFxBytes, bytes) !=
      plat::files::WholeRead::Read)
    return;
  if (auto table = fxstudio::readAllFxTable(bytes)) AllFXPresetTable = std::move(*table);
}

void qb_SampleEditor::SaveAllFXPresets() {
  // Written beside the old file and moved over it only when complete (and
  // the temporary removed when not), so a failed write leaves the old table.
  const std::string file = app_.state.ProgramFolder + "AllFXPresets.bin";
  // The write stands first in the condition so that it happens with or without services; only
  // reporting a failure needs them.
  if (!plat::files::writeAll(file, fxstudio::writeAllFxTable(AllFXPresetTable)) && app_.services != nullptr)
    guarded([&] { app_.services->foundation.toolBox.WriteFailed(file); });
}
