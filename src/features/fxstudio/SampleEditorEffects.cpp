// The effects studio's effect pages: switches, sliders, type and voice
// buttons, the 21-band equalizer and its curve slots, the four effects'
// presets, time stretch and tune, the power-sweep display, the all-effects
// presets with their file and the studio's state in the settings.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <tuple>

#include "control/FeatureEvents.h"
#include "control/ShownValues.h"
#include "engine/EngineFacts.h"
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

constexpr int32_t kGroup = 2;
constexpr const char* kSeparator = "$%$";
constexpr int32_t kEqSlots = 8;

using fxstudio::active;
using fxstudio::is;

// A number as the settings and the preset table hold it; the empty text is none.
std::optional<double> numeric(const std::string& text) {
  if (t::trim(text).empty()) return std::nullopt;
  return t::parseNumber(t::trim(text));
}

// The default curve of an equalizer slot, band by band.
double defaultBand(int32_t slot, int32_t band) {
  static constexpr double kLow[] = {0, 0, 100, 250, 400};
  static constexpr double kHigh[] = {400, 250, 100, 0, 0};
  const bool lowCut = slot == 0 || slot == 2, highCut = slot == 1 || slot == 2;
  if (lowCut && band <= 5) return kLow[band - 1];
  if (highCut && band >= 17) return kHigh[band - 17];
  return 500;
}

// The faders no longer draw the slot's named curve (hi, low or band pass);
// the user slots name none to leave.
bool leftNamedCurve(const std::array<qb_SampleEditor::EQBandRecord, 22>& bands, int32_t slot) {
  if (slot < 0 || slot > 2) return false;
  for (int32_t band = 1; band <= 21; ++band)
    if (std::lround(bands[std::size_t(band)].value) != std::lround(defaultBand(slot, band))) return true;
  return false;
}

// The volume slider: the middle, where it starts, leaves the sample as it
// is; the right half lifts it up to 12 dB, the left half lowers it down to
// 48 dB, evenly in decibels as the ear hears it.
constexpr double kVolumeMiddle = 500.0, kVolumeLift = 12.0, kVolumeDrop = 48.0;

}  // namespace

double qb_SampleEditor::volumeGain(double sliderValue) {
  const double v = std::clamp(sliderValue, 0.0, 1000.0);
  if (v <= 0.0) return 0.0;
  const double db = v >= kVolumeMiddle ? (v - kVolumeMiddle) / (1000.0 - kVolumeMiddle) * kVolumeLift
                                       : (v - kVolumeMiddle) / kVolumeMiddle * kVolumeDrop;
  return std::pow(10.0, db / 20.0);
}

double qb_SampleEditor::volumeSlider(double gain) {
  if (!(gain > 0.0)) return 0.0;
  const double db = 20.0 * std::log10(gain);
  return std::clamp(db >= 0.0 ? kVolumeMiddle + db / kVolumeLift * (1000.0 - kVolumeMiddle)
                              : kVolumeMiddle + db / kVolumeDrop * kVolumeMiddle,
                    0.0, 1000.0);
}

double qb_SampleEditor::baseTempo() const {
  // A skin without BPMBASE keeps the program's usual base tempo, so no
  // tempo mapping divides by zero.
  return app_.state.BpmBase > 0 ? app_.state.BpmBase : 140.0;
}

// ---------------------------------------------------------------- effect controls

namespace {

// The effect switches, Metro and A: the LED group each lights, the engine
// switch it drives and the flag that follows it.
struct EffectSwitch {
  int32_t qb_SampleEditor::*element;
  const char* led;
  int32_t (qb_AudioProxy::*use)(int32_t);
  bool qb_SampleEditor::*flag;
  const char* name;
};
const EffectSwitch kEffectSwitches[] = {
    {&qb_SampleEditor::ECHO_ON_I, "fxEcho1", &qb_AudioProxy::R_EchoUseToggle, nullptr, "FX_ECHO_ON"},
    {&qb_SampleEditor::REVERB_ON_I, "fxEcho2", &qb_AudioProxy::R_ReverbUseToggle, nullptr, "FX_REVERB_ON"},
    {&qb_SampleEditor::EQ_ON_I, "fxEQ", &qb_AudioProxy::R_EQUseToggle, &qb_SampleEditor::equalOn, "FX_EQ_ON"},
    {&qb_SampleEditor::POWERSWEEP_ON_I, "fxPower1", &qb_AudioProxy::R_PowerSweepUseToggle, nullptr, "FX_POWERSWEEP_ON"},
    {&qb_SampleEditor::OVERDRIVE_ON_I, "fxPower2", &qb_AudioProxy::R_OverdriveUseToggle, nullptr, "FX_OVERDRIVE_ON"},
    {&qb_SampleEditor::CHORUS_ON_I, "fxPower3", &qb_AudioProxy::R_ChorusUseToggle, nullptr, "FX_CHORUS_ON"},
    {&qb_SampleEditor::VOCODER_ON_I, "fxVoc1", &qb_AudioProxy::R_VocoderUseToggle, nullptr, "FX_VOCODER_ON"},
    {&qb_SampleEditor::HARMONIZER_ON_I, "fxVoc2", &qb_AudioProxy::R_UseHarmonizer, &qb_SampleEditor::harmonizerOn,
     "FX_HARMONIZER_ON"},
    {&qb_SampleEditor::TIME_ON_I, "fxTime", &qb_AudioProxy::R_TimeTuneUseToggle, nullptr, "FX_TIME_ON"},
    {&qb_SampleEditor::METRO_I, nullptr, &qb_AudioProxy::R_EditMetronomUseToggle, &qb_SampleEditor::isClicky,
     "FX_METRO"},
    {&qb_SampleEditor::A_I, nullptr, &qb_AudioProxy::R_TimeTuneSetTuneA, &qb_SampleEditor::isA, "FX_A"},
};
// The sliders, each sending the fraction of its 0..1000 (the volume a gain).
struct EffectSlider {
  int32_t qb_SampleEditor::*element;
  int32_t (qb_AudioProxy::*set)(double);
  bool sweep;
  const char* name;
};
const EffectSlider kEffectSliders[] = {
    {&qb_SampleEditor::SAMPLE_VOLUME_I, &qb_AudioProxy::R_EditSetVoulme, false, "FX_SAMPLE_VOLUME"},
    {&qb_SampleEditor::ECHO_TIME_I, &qb_AudioProxy::R_EchoSetTime, false, "FX_ECHO_TIME"},
    {&qb_SampleEditor::ECHO_FEEDBACK_I, &qb_AudioProxy::R_EchoSetFeedback, false, "FX_ECHO_FEEDBACK"},
    {&qb_SampleEditor::ECHO_VOLUME_I, &qb_AudioProxy::R_EchoSetVolume, false, "FX_ECHO_VOLUME"},
    {&qb_SampleEditor::REVERB_PREDELAY_I, &qb_AudioProxy::R_ReverbSetPredelay, false, "FX_REVERB_PREDELAY"},
    {&qb_SampleEditor::REVERB_TIME_I, &qb_AudioProxy::R_ReverbSetTime, false, "FX_REVERB_TIME"},
    {&qb_SampleEditor::REVERB_VOLUME_I, &qb_AudioProxy::R_ReverbSetVolume, false, "FX_REVERB_VOLUME"},
    {&qb_SampleEditor::POWERSWEEP_CUTOFF_I, &qb_AudioProxy::R_PowerSweepSetCutOff, true, "FX_POWERSWEEP_CUTOFF"},
    {&qb_SampleEditor::POWERSWEEP_RESONANCE_I, &qb_AudioProxy::R_PowerSweepSetResonance, true,
     "FX_POWERSWEEP_RESONANCE"},
    {&qb_SampleEditor::POWERSWEEP_SWEEPDIR_I, &qb_AudioProxy::R_PowerSweepSetDirection, true, "FX_POWERSWEEP_SWEEPDIR"},
    {&qb_SampleEditor::POWERSWEEP_TIME_I, &qb_AudioProxy::R_PowerSweepSetTime, true, "FX_POWERSWEEP_TIME"},
    {&qb_SampleEditor::OVERDRIVE_DRIVE_I, &qb_AudioProxy::R_OverdriveSetDrive, false, "FX_OVERDRIVE_DRIVE"},
    {&qb_SampleEditor::CHORUS_SPEED_I, &qb_AudioProxy::R_ChorusSetSpeed, false, "FX_CHORUS_SPEED"},
    {&qb_SampleEditor::CHORUS_DRIVE_I, &qb_AudioProxy::R_ChorusSetDrive, false, "FX_CHORUS_DRIVE"},
    {&qb_SampleEditor::VOCODER_CONTOUR_I, &qb_AudioProxy::R_VocoderSetContour, false, "FX_VOCODER_CONTOUR"},
    {&qb_SampleEditor::VOCODER_TONE_I, &qb_AudioProxy::R_VocoderSetTone, false, "FX_VOCODER_TONE"},
};
}  // namespace

bool qb_SampleEditor::effectSwitched(int32_t index) {
  qb_AudioProxy* p = proxy();
  auto engine = [&](auto&& call) {
    if (p) guarded([&] { call(*p); });
  };
  for (const EffectSwitch& s : kEffectSwitches) {
    if (!is(index, this->*s.element)) continue;
    if (s.led) guarded([&] { app_.main().SetFxEffectLeds(index, s.led); });
    const bool state = guardedOr(false, [&] { return active(facade().GetButtonState(index)); });
    engine([&](qb_AudioProxy& a) { (a.*s.use)(state ? 1 : 0); });
    if (state && s.element == &qb_SampleEditor::TIME_ON_I) {
      engine([&](qb_AudioProxy& a) { a.R_TimeTuneSetRate(newRate); });
      engine([&](qb_AudioProxy& a) { a.R_TimeTuneSetTune(newTune); });
    }
    if (s.flag) this->*s.flag = state;
    return true;
  }
  return false;
}

void qb_SampleEditor::setEffectButton(int32_t index, const std::string& state) {
  if (index <= 0) return;
  guarded([&] { facade().SetButtonStateSilent(index, state, true); });
  guarded([&] { effectControl(index, {}, {}); });
  normalPointer();
}

bool qb_SampleEditor::effectControl(int32_t index, const std::string& scrollValue, const std::string& elementName) {
  qb_AudioProxy* p = proxy();
  SkinEngineFacade& f = facade();
  auto on = [&](int32_t element) { return guardedOr(false, [&] { return active(f.GetButtonState(element)); }); };
  auto engine = [&](auto&& call) {
    if (p) guarded([&] { call(*p); });
  };
  if (effectSwitched(index)) return true;

  for (const EffectSlider& s : kEffectSliders) {
    if (!is(index, this->*s.element)) continue;
    const double value = t::parseNumber(scrollValue).value_or(0.0);
    // The volume is a gain, not the fraction of the track the others are.
    const double sent = s.element == &qb_SampleEditor::SAMPLE_VOLUME_I ? volumeGain(value) : value / 1000.0;
    engine([&](qb_AudioProxy& a) { (a.*s.set)(sent); });
    if (s.sweep) guarded([&] { SetPowerSweepDisplay(); });
    return true;
  }

  // Echo and reverb types: the button's place in its row.
  auto typeOf = [index](const std::array<int32_t, 5>& buttons) -> std::optional<int32_t> {
    if (buttons[0] > 0 && buttons[4] > 0 && buttons[0] <= index && index <= buttons[4]) return index - buttons[0];
    return std::nullopt;
  };
  if (auto type = typeOf(ECHO_TYPE_I)) {
    echoType = *type;
    engine([&](qb_AudioProxy& a) { a.R_EchoSetType(echoType); });
    return true;
  }
  if (auto type = typeOf(REVERB_TYPE_I)) {
    reverbType = *type;
    engine([&](qb_AudioProxy& a) { a.R_ReverbSetType(reverbType); });
    return true;
  }

  // Harmonizer voices.
  static constexpr int32_t kIntervals[] = {12, 7, 5, -5, -12};
  for (std::size_t i = 0; i < 5; ++i) {
    if (!is(index, HARMONIZER_I[i])) continue;
    if (on(index)) {
      engine([&](qb_AudioProxy& a) { a.R_VocoderAddHarmonizer(kIntervals[i]); });
      if (!harmonizerOn) setEffectButton(HARMONIZER_ON_I, "active");
    } else {
      engine([&](qb_AudioProxy& a) { a.R_VocoderRemoveHarmonizer(kIntervals[i]); });
    }
    return true;
  }

  // Equalizer.
  for (int32_t e : EQ_I)
    if (is(index, e)) return MoveEQFader(elementName, index, scrollValue), true;
  if (is(index, INDIVIDUALFADERS_I)) return eqLinked = false, true;
  if (is(index, LINKEDFADERS_I)) return eqLinked = true, true;
  if (is(index, CLEAR_I)) return ClearEQ(eqListIndex), true;

  // The pad's arrows: one unit on an axis.
  if (is(index, UP_I) || is(index, DOWN_I) || is(index, LEFT_I) || is(index, RIGHT_I)) {
    bool step = false;
    if (is(index, UP_I) || is(index, DOWN_I)) {
      padY = std::floor(padY);
      if (is(index, UP_I) && padY < 12) padY += 1, step = true;
      if (is(index, DOWN_I) && padY > -12) padY -= 1, step = true;
    } else {
      if (is(index, LEFT_I) && padX > 0) padX -= 1, step = true;
      if (is(index, RIGHT_I) && padX < 1000) padX += 1, step = true;
    }
    if (step) {
      guarded([&] { f.TimeAndTune_SetValues(TIMEANDTUNE_I, padX, padY, 1); });
      OrganizeTT(padX, padY);
    }
    return true;
  }
  return false;
}

void qb_SampleEditor::TellEngine() {
  qb_AudioProxy* p = proxy();
  if (p == nullptr) return;
  SkinEngineFacade& f = facade();
  auto on = [&](int32_t element) { return guardedOr(false, [&] { return active(f.GetButtonState(element)); }); };
  for (const EffectSlider& s : kEffectSliders) {
    const int32_t element = this->*s.element;
    if (element <= 0) continue;
    const double value = guardedOr(0.0, [&] { return f.GetScrollerValue_dbl(element); });
    const double sent = s.element == &qb_SampleEditor::SAMPLE_VOLUME_I ? volumeGain(value) : value / 1000.0;
    guarded([&] { (p->*s.set)(sent); });
  }
  guarded([&] { p->R_EchoSetType(echoType); });
  guarded([&] { p->R_ReverbSetType(reverbType); });
  for (int32_t band = 1; band <= 21; ++band)
    if (eqBands[band].elementIndex > 0) guarded([&] { p->R_EQSetFader(band, eqBands[band].value / 1000.0); });
  static constexpr int32_t kIntervals[] = {12, 7, 5, -5, -12};
  for (std::size_t i = 0; i < 5; ++i) {
    if (HARMONIZER_I[i] <= 0) continue;
    if (on(HARMONIZER_I[i]))
      guarded([&] { p->R_VocoderAddHarmonizer(kIntervals[i]); });
    else
      guarded([&] { p->R_VocoderRemoveHarmonizer(kIntervals[i]); });
  }
  // The tempi and the tune as their fields show them; an empty field has none to give.
  for (int32_t field : {WS_ORG_TEXT_I, NEW_TUNE_TEXT_I, WS_NEW_TEXT_I})
    if (field > 0 && numeric(guardedOr(std::string(), [&] { return f.TextEdit_GetText(field); })))
      guarded([&] { takeFieldValues(field, false); });  // telling is no typing: the Time switch stays as shown
  // The switches last, so that every effect has its values before it sounds.
  for (const EffectSwitch& s : kEffectSwitches) {
    const int32_t element = this->*s.element;
    if (element <= 0) continue;
    const bool state = on(element);
    guarded([&] { (p->*s.use)(state ? 1 : 0); });
    if (s.flag) this->*s.flag = state;
  }
  // The sweep drawn is the one the engine now holds.
  SetPowerSweepDisplay();
  shownvalues::give(app_, this, [this] { return ShownValues(); });
}

// What each control of TellEngine's tables shows, as it sends it, beside what
// the engine holds; the volume in the slider's own units, as its gain is
// steep at the top.
std::vector<ShownValue> qb_SampleEditor::ShownValues() {
  std::vector<ShownValue> out;
  SkinEngineFacade& f = facade();
  for (const EffectSlider& s : kEffectSliders) {
    const int32_t element = this->*s.element;
    const std::optional<double> engine = enginefacts::held(s.set);
    if (element <= 0 || !engine) continue;
    const double shown = guardedOr(0.0, [&] { return f.GetScrollerValue_dbl(element); }) / 1000.0;
    const bool volume = s.element == &qb_SampleEditor::SAMPLE_VOLUME_I;
    out.push_back({s.name, shown, volume ? volumeSlider(*engine) / 1000.0 : *engine});
  }
  for (int32_t band = 1; band <= 21; ++band) {
    const std::optional<double> engine = enginefacts::held(&qb_AudioProxy::R_EQSetFader, band);
    const int32_t element = eqBands[band].elementIndex;
    if (element > 0 && engine)
      out.push_back({"FX_EQ_" + t::zeroPadded(band, 2),
                     guardedOr(0.0, [&] { return f.GetScrollerValue_dbl(element); }) / 1000.0, *engine});
  }
  const auto lit = [&](int32_t element) {
    return guardedOr(false, [&] { return active(f.GetButtonState(element)); }) ? 1.0 : 0.0;
  };
  for (const EffectSwitch& s : kEffectSwitches) {
    const int32_t element = this->*s.element;
    const std::optional<double> engine = enginefacts::held(s.use);
    if (element > 0 && engine) out.push_back({s.name, lit(element), *engine});
  }
  // The echo's and the reverb's type: the place of the lit button in its row.
  const std::tuple<const char*, const std::array<int32_t, 5>&, int32_t (qb_AudioProxy::*)(int32_t)> types[] = {
      {"FX_ECHO_TYPE", ECHO_TYPE_I, &qb_AudioProxy::R_EchoSetType},
      {"FX_REVERB_TYPE", REVERB_TYPE_I, &qb_AudioProxy::R_ReverbSetType}};
  for (const auto& [name, buttons, set] : types)
    if (const std::optional<double> engine = enginefacts::held(set))
      for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] > 0 && lit(buttons[i]) != 0.0) out.push_back({name, double(i), *engine});
  if (const std::optional<double> loops = enginefacts::held(&qb_AudioProxy::R_EditLoopToggle); loops && LOOP_I > 0)
    out.push_back({"FX_LOOP", lit(LOOP_I), *loops});
  // Play lit while the sample plays, as the studio shows it.
  const std::optional<bool> plays = enginefacts::plays(enginefacts::Plays::StudioSample);
  if (plays && PLAY_I > 0 && t::equalsNoCase(app_.organizer().actualScene(), "FXBOX"))
    out.push_back({"FX_PLAY", lit(PLAY_I), *plays ? 1.0 : 0.0, true});
  return out;
}

// ---------------------------------------------------------------- equalizer

void qb_SampleEditor::SetEQFaderValue(int32_t band, double value) {
  if (band < 1 || band > 21) return;
  value = std::clamp(value, 0.0, 1000.0);
  eqBands[band].value = value;
  guarded([&] { facade().SetScrollerValueSilent(eqBands[band].elementIndex, value, true); });
  if (qb_AudioProxy* p = proxy()) guarded([&] { p->R_EQSetFader(band, value / 1000.0); });
}

void qb_SampleEditor::MoveEQFader(const std::string& elementName, int32_t, const std::string& scrollValue) {
  if (elementName.size() < 2) return;
  const int32_t band = t::toInt32(t::val(elementName.substr(elementName.size() - 2)));
  if (band < 1 || band > 21) return;
  const double value = t::parseNumber(scrollValue).value_or(0.0);
  if (eqLinked) {
    static constexpr double kShares[] = {0.0, 0.90, 0.60, 0.35, 0.20, 0.10};
    const double d = value - eqBands[band].value;
    for (int32_t k : {-5, -4, -3, -2, -1, 1, 2, 3, 4, 5}) {
      const int32_t n = band + k;
      if (n >= 1 && n <= 21) SetEQFaderValue(n, eqBands[n].value + kShares[std::abs(k)] * d);
    }
  }
  eqBands[band].value = value;
  if (qb_AudioProxy* p = proxy()) guarded([&] { p->R_EQSetFader(band, value / 1000.0); });
  guarded([&] { showEqualizerPreset(facade(), EQ_COMBOBOX_I, leftNamedCurve(eqBands, eqListIndex)); });
}

std::string qb_SampleEditor::WriteEQString(int32_t listIndex) {
  std::string text;
  for (int32_t band = 1; band <= 21; ++band) text += std::to_string(t::toInt32(eqBands[band].value)) + kSeparator;
  if (listIndex < 0 || listIndex >= kEqSlots) return text;
  app_.state.FxEqPresets[std::size_t(listIndex)] = text;
  return text;
}

void qb_SampleEditor::ReadEQString(int32_t listIndex) {
  // A slot outside the list names no curve: applying nothing here keeps
  // ReadEQString and ClearEQ from calling each other without end.
  if (listIndex < 0 || listIndex >= kEqSlots) return;
  const std::string text = app_.state.FxEqPresets[std::size_t(listIndex)];
  if (text.empty()) return ClearEQ(listIndex);
  applyEQCurve(text);
  guarded([&] { showEqualizerPreset(facade(), EQ_COMBOBOX_I, leftNamedCurve(eqBands, eqListIndex)); });
}

// The 21 faders and the engine take the curve; no slot changes.
void qb_SampleEditor::applyEQCurve(const std::string& text) {
  std::string_view rest = text;
  std::optional<double> last;
  bool anyField = false;
  for (int32_t band = 1; band <= 21; ++band) {
    const std::size_t end = rest.find(kSeparator);
    if (end != std::string_view::npos) {
      last = t::parseNumber(t::trim(rest.substr(0, end)));
      anyField = true;
      rest.remove_prefix(end + 3);
    }
    // A text that runs out of separators repeats its last field.
    if (anyField && last) eqBands[band].value = *last;
    const double v = eqBands[band].value;
    guarded([&] { facade().SetScrollerValueSilent(eqBands[band].elementIndex, v, true); });
    if (qb_AudioProxy* p = proxy()) guarded([&] { p->R_EQSetFader(band, v / 1000.0); });
  }
}

void qb_SampleEditor::ClearEQ(int32_t listIndex) {
  if (listIndex < 0 || listIndex >= kEqSlots) return;
  std::string text;
  for (int32_t band = 1; band <= 21; ++band) text += std::to_string(int32_t(defaultBand(listIndex, band))) + kSeparator;
  app_.state.FxEqPresets[std::size_t(listIndex)] = text;
  ReadEQString(listIndex);
}

// ---------------------------------------------------------------- effect presets

namespace {

struct PresetEffect {
  int32_t qb_SampleEditor::*combo;
  int32_t qb_SampleEditor::*listIndex;
  int32_t firstSlot, entries;
  std::array<int32_t qb_SampleEditor::*, 4> sliders;
  int32_t qb_SampleEditor::*type;
  std::array<int32_t, 5> qb_SampleEditor::*typeButtons;
};

}  // namespace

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
  auto numbered = [](const char* prefix, int32_t n) {
    std::vector<std::string> keys;
    for (int32_t i = 1; i <= n; ++i) keys.push_back(prefix + std::to_string(i));
    return keys;
  };
  fill(EQ_COMBOBOX_I, {"T_HI_PASS", "T_LO_PASS", "T_BAND_PASS"}, 5, eqListIndex);
  fill(POWERSWEEP_COMBOBOX_I, numbered("T_P_PRESET", 5), 5, pListIndex);
  fill(CHORUS_COMBOBOX_I, numbered("T_C_PRESET", 5), 5, cListIndex);
  fill(ECHO_COMBOBOX_I, numbered("T_E_PRESET", 10), 5, eListIndex);
  fill(REVERB_COMBOBOX_I, numbered("T_R_PRESET", 10), 5, rListIndex);
  fill(COMBOBOX_PRESET_I, numbered("T_A_PRESET", 10), 10, aListIndex);
  const std::pair<int32_t, int32_t> shown[] = {{EQ_COMBOBOX_I, eqListIndex},    {POWERSWEEP_COMBOBOX_I, pListIndex},
                                               {CHORUS_COMBOBOX_I, cListIndex}, {ECHO_COMBOBOX_I, eListIndex},
                                               {REVERB_COMBOBOX_I, rListIndex}, {COMBOBOX_PRESET_I, aListIndex}};
  for (const auto& [combo, entry] : shown)
    guarded([&] { f.ComboBox2_SetText(combo, f.ComboBox2_GetItemText(combo, entry), ""); });
}

void qb_SampleEditor::SetPresetStrings() {
  std::vector<std::string>& table = app_.state.EffectPresetList;
  table.assign(51, std::string());
  SkinEngineFacade& f = facade();
  auto text = [&](const std::string& key) { return guardedOr(key, [&] { return f.GetKonstante(key); }); };
  for (int32_t i = 1; i <= 10; ++i) table[std::size_t(i)] = text("T_E_SET" + std::to_string(i));
  for (int32_t i = 1; i <= 10; ++i) table[std::size_t(15 + i)] = text("T_R_SET" + std::to_string(i));
  for (int32_t i = 1; i <= 5; ++i) table[std::size_t(30 + i)] = text("T_P_SET" + std::to_string(i));
  for (int32_t i = 1; i <= 5; ++i) table[std::size_t(40 + i)] = text("T_C_SET" + std::to_string(i));
}

namespace {
constexpr std::pair<const char*, int32_t> kUserKeys[] = {
    {"FXEchoUser", 10}, {"FXReverbUser", 25}, {"FXPowersweepUser", 35}, {"FXChorusUser", 45}};
}

void qb_SampleEditor::SetUserStringsGlobal() {
  std::vector<std::string>& table = app_.state.EffectPresetList;
  if (!app_.persistenceMaster || table.size() < 51) return;
  for (const auto& [prefix, base] : kUserKeys)
    for (int32_t i = 1; i <= 5; ++i)
      guarded([&] {
        table[std::size_t(base + i)] = app_.persistenceMaster->GetPersistantValue(prefix + t::zeroPadded(i, 2), kGroup);
      });
}

void qb_SampleEditor::GetUserStringsGlobal() {
  const std::vector<std::string>& table = app_.state.EffectPresetList;
  if (!app_.persistenceMaster || table.size() < 51) return;
  for (const auto& [prefix, base] : kUserKeys)
    for (int32_t i = 1; i <= 5; ++i)
      guarded([&] {
        app_.persistenceMaster->SetPersistantValue(kGroup, prefix + t::zeroPadded(i, 2), table[std::size_t(base + i)]);
      });
}

namespace {
const std::span<const PresetEffect> presetEffects() {
  using S = qb_SampleEditor;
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

const PresetEffect* presetEffectOf(const qb_SampleEditor& s, int32_t combo) {
  if (combo <= 0) return nullptr;
  for (const PresetEffect& e : presetEffects())
    if (s.*e.combo == combo) return &e;
  return nullptr;
}

// Whether two preset texts set the same values: "0250 0700 1000 3" and
// "250 700 1000 3" do, one value more or less does not.
bool sameSettings(std::string_view a, std::string_view b) {
  auto values = [](std::string_view text) {
    std::vector<std::optional<double>> out;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = std::min(text.find(' ', at), text.size());
      if (end > at) out.push_back(t::parseNumber(text.substr(at, end - at)));
      at = end + 1;
    }
    return out;
  };
  return values(a) == values(b);
}
}  // namespace

std::string qb_SampleEditor::WriteString(int32_t comboIndex, int32_t listIndex) {
  const PresetEffect* e = presetEffectOf(*this, comboIndex);
  std::vector<std::string>& table = app_.state.EffectPresetList;
  if (e == nullptr) {
    if (!table.empty()) table[0].clear();
    return {};
  }
  std::string text;
  for (auto slider : e->sliders) {
    if (slider == nullptr) break;
    if (!text.empty()) text += ' ';
    const int32_t v = guardedOr(0, [&] { return facade().GetScrollerValue(this->*slider); });
    text += t::zeroPadded(v, 4);
  }
  if (e->type != nullptr) text += ' ' + std::to_string(this->*e->type);
  // A position outside the list would land in another effect's slots, and
  // a factory row (all but the last five) keeps its values: left with other
  // sliders, it would no longer do what its name says.
  if (listIndex < e->entries - 5 || listIndex >= e->entries) return text;
  const std::size_t slot = std::size_t(e->firstSlot + listIndex);
  if (slot >= table.size()) return text;
  table[slot] = text;
  return table[slot];
}

void qb_SampleEditor::showPresetsThatHold() {
  const std::vector<std::string>& table = app_.state.EffectPresetList;
  for (const PresetEffect& e : presetEffects()) {
    int32_t& listIndex = this->*e.listIndex;
    // A user row is what its effect was last set to; only a factory row can be left behind.
    if (listIndex < 0 || listIndex >= e.entries - 5) continue;
    const std::size_t slot = std::size_t(e.firstSlot + listIndex);
    if (slot >= table.size()) continue;
    // WriteString stores nothing for a factory row: it gives the text of what shows.
    if (sameSettings(table[slot], WriteString(this->*e.combo, listIndex))) continue;
    listIndex = -1;
    selectSilently(this->*e.combo, -1);
  }
}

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
    if (!text.empty()) v = text.size() >= i * 5 + 4 ? t::parseNumber(text.substr(i * 5, 4)) : std::nullopt;
    if (v) guarded([&] { f.SetScrollerValue(this->*e->sliders[i], *v); });
  }
  if (e->type == nullptr) return;
  int32_t& type = this->*e->type;
  if (text.empty())
    type = 0;
  else if (text.size() >= 16 && text[15] >= '0' && text[15] <= '9')
    type = text[15] - '0';
  if (type >= 0 && type <= 4) setEffectButton((this->*e->typeButtons)[std::size_t(type)], "active");
}

// ---------------------------------------------------------------- time stretch and tune

int32_t qb_SampleEditor::rateForPadX(double x, int32_t originalRate) {
  return t::toInt32((x * x * (1.0 / (1000.0 * 1000.0)) + (1.0 / 2000.0) * x + 1.0 / 2.0) * originalRate);
}

std::optional<double> qb_SampleEditor::padXForRatio(double r) {
  const double a = 1.0 / (1000.0 * 1000.0), b = 1.0 / 2000.0;
  const double d = b * b - 4.0 * a * (1.0 / 2.0 - r);
  if (!(d >= 0.0) || !std::isfinite(r)) return std::nullopt;
  return (-b + std::sqrt(d)) / (2.0 * a);
}

void qb_SampleEditor::movePad() {
  guarded([&] { facade().TimeAndTune_SetValues(TIMEANDTUNE_I, padX, padY, 1); });
}

void qb_SampleEditor::switchEqualizerOn(SkinEngineFacade& skin) {
  guarded([&] { skin.SetButtonStateSilent(EQ_ON_I, "active", true); });
  effectSwitched(EQ_ON_I);
  normalPointer();
}

void qb_SampleEditor::ttSwitchStep() {
  if (!t::equalsNoCase(guardedOr(std::string(), [&] { return facade().GetButtonState(TIME_ON_I); }), "passive")) return;
  guarded([&] { facade().SetButtonStateSilent(TIME_ON_I, "active", true); });
  effectSwitched(TIME_ON_I);
  normalPointer();
}

int32_t qb_SampleEditor::TakeEvent(const std::string& eventName, const std::string&, int32_t elementIndex,
                                   const skin::VariantList& values) {
  namespace e = featureevents;
  if (e::is(eventName, e::kSlider)) {
    const auto p = e::sliderPoint(values);
    if (p && e::isElement(elementIndex, TIMEANDTUNE_I)) OrganizeTT(p->x, p->y);
  } else if (e::is(eventName, e::kLostFocus)) {
    for (int32_t field : {WS_ORG_TEXT_I, WS_NEW_TEXT_I, NEW_TUNE_TEXT_I})
      if (e::isElement(elementIndex, field)) return TakeValues(elementIndex), 1;
  } else if (e::is(eventName, e::kComboBox)) {
    const auto position = e::chosenEntry(values);
    if (position && plat::text::equalsNoCase(app_.organizer().actualScene(), "FXBOX"))
      choosePreset(elementIndex, *position);
  } else {
    return 0;
  }
  return 1;
}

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
      WriteEQString(eqListIndex);
      WriteAllFXPreset(allFXIndex);
    }
    aListIndex = position;
    allFXIndex = aListIndex + 1;
    ReadAllFXPreset(allFXIndex);
  }
}

void qb_SampleEditor::OrganizeTT(double x, double y) {
  qb_AudioProxy* p = proxy();
  padX = x;
  const int32_t r = rateForPadX(x, originalRate);
  if (r != newRate) {
    newRate = r;
    guarded([&] { facade().TextEdit_SetTextSilent(WS_NEW_TEXT_I, std::to_string(newRate)); });
    if (p) guarded([&] { p->R_TimeTuneSetRate(newRate); });
  }
  padY = y;
  const int32_t tune = t::toInt32(y);
  if (tune != newTune) {
    newTune = tune;
    guarded([&] { facade().TextEdit_SetTextSilent(NEW_TUNE_TEXT_I, std::to_string(newTune)); });
    if (p) guarded([&] { p->R_TimeTuneSetTune(newTune); });
  }
  ttSwitchStep();
}

void qb_SampleEditor::TakeValues(int32_t elementIndex) { takeFieldValues(elementIndex, true); }

void qb_SampleEditor::takeFieldValues(int32_t elementIndex, bool switchTimeOn) {
  qb_AudioProxy* p = proxy();
  SkinEngineFacade& f = facade();
  const double base = baseTempo();
  auto text = [&](int32_t e) { return guardedOr(std::string(), [&] { return f.TextEdit_GetText(e); }); };
  auto show = [&](int32_t e, int32_t v) { guarded([&] { f.TextEdit_SetTextSilent(e, std::to_string(v)); }); };
  // A number beyond the 32-bit range leaves the member as it was.
  auto whole = [](double v) -> std::optional<int32_t> {
    if (!(std::fabs(v) < 2147483647.0)) return std::nullopt;
    return t::toInt32(v);
  };
  auto placeX = [&] {
    if (originalRate == 0) return;
    if (auto x = padXForRatio(double(newRate) / double(originalRate))) padX = *x;
  };
  if (is(elementIndex, WS_ORG_TEXT_I)) {
    if (auto v = numeric(text(elementIndex))) {
      if (auto w = whole(*v)) originalRate = *w;
      if (originalRate > 2 * base) originalRate = t::toInt32(2 * base);
      if (originalRate < t::toInt32(base / 2)) originalRate = t::toInt32(base / 2);
      show(elementIndex, originalRate);
      placeX();
      movePad();
    } else {
      originalRate = t::toInt32(base);
      placeX();
      movePad();
      show(elementIndex, originalRate);
    }
    if (p) guarded([&] { p->R_TimeTuneSetOriginalRate(originalRate); });
  } else if (is(elementIndex, WS_NEW_TEXT_I)) {
    if (auto v = numeric(text(elementIndex))) {
      if (auto w = whole(*v)) newRate = *w;
      if (newRate > 2 * originalRate) newRate = 2 * originalRate, show(elementIndex, newRate);
      if (newRate < t::toInt32(originalRate / 2.0))
        newRate = t::toInt32(originalRate / 2.0), show(elementIndex, newRate);
      placeX();
      movePad();
    } else {
      newRate = originalRate;
      padX = padXForRatio(1.0).value_or(500.0);
      movePad();
      show(elementIndex, newRate);
    }
    if (p) guarded([&] { p->R_TimeTuneSetRate(newRate); });
  } else if (is(elementIndex, NEW_TUNE_TEXT_I)) {
    if (auto v = numeric(text(elementIndex))) {
      if (auto w = whole(*v)) newTune = *w;
      if (newTune > 12) newTune = 12, show(elementIndex, newTune);
      if (newTune < -12) newTune = -12, show(elementIndex, newTune);
      padY = numeric(text(elementIndex)).value_or(padY);
      movePad();
    } else {
      newTune = 0;
      padY = 0;
      movePad();
      show(elementIndex, 0);
    }
    if (p) guarded([&] { p->R_TimeTuneSetTune(t::toInt32(padY)); });
  }
  if (switchTimeOn) ttSwitchStep();
}

// ---------------------------------------------------------------- power-sweep display

void qb_SampleEditor::SetPowerSweepDisplay() {
  qb_AudioProxy* p = proxy();
  for (int32_t i = 1; i <= 23; ++i) {
    double y = 0.0;
    if (p) guarded([&] { y = 1000.0 * p->R_GetSweepSliderValue(double(i) / 23.0, 23); });
    const double x = 1000.0 / 24.0 * i;
    guarded([&] { facade().TimeAndTune_SetValues(POWERSWEEP_DISPLAY_I, x, y, i); });
  }
}

void qb_SampleEditor::ShowPS() {
  // The generator's next number; the clock reading it is handed only asks
  // for the next one.
  double r = 0.0;
  if (app_.services) r = app_.services->foundation.random.Rnd();
  for (int32_t i = 1; i <= 23; ++i) {
    const double y = (std::pow(20.0 * r, 2) + 100.0) * std::sin(6.0 * i) + 500.0;
    const double x = 1000.0 / 24.0 * i;
    guarded([&] { facade().TimeAndTune_SetValues(POWERSWEEP_DISPLAY_I, x, y, i); });
  }
}

// ---------------------------------------------------------------- the studio's state in the settings

void qb_SampleEditor::selectSilently(int32_t combo, int32_t entry) {
  SkinEngineFacade& f = facade();
  guarded([&] { f.ComboBox2_SetSelectedIndexSilent(combo, entry); });
  guarded([&] { f.ComboBox2_SetText(combo, f.ComboBox2_GetItemText(combo, entry), ""); });
}

void qb_SampleEditor::GetFXPresetsGlobal() {
  MCPersistanceMaster2* store = app_.persistenceMaster;
  if (store == nullptr) return;
  SkinEngineFacade& f = facade();
  auto set = [&](const char* key, const std::string& value) {
    guarded([&] { store->SetPersistantValue(kGroup, key, value); });
  };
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

void qb_SampleEditor::SetFXPresetsGlobal() {
  MCPersistanceMaster2* store = app_.persistenceMaster;
  if (store == nullptr) return;
  SkinEngineFacade& f = facade();
  auto get = [&](const char* key) {
    return guardedOr(std::string(), [&] { return store->GetPersistantValue(key, kGroup); });
  };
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
  allFXIndex = aListIndex + 1;
  selectSilently(COMBOBOX_PRESET_I, aListIndex);
  eqListIndex = listIndex("fxEQPre");  // 2
  selectSilently(EQ_COMBOBOX_I, eqListIndex);
  const bool slot = eqListIndex >= 0 && eqListIndex < kEqSlots;
  if (const std::string curve = get("fxEQString"); !curve.empty()) {  // 3
    if (slot) app_.state.FxEqPresets[std::size_t(eqListIndex)] = curve;
    ReadEQString(eqListIndex);
  } else if (CLEAR_I > 0) {  // the Clear button's work, as a click does it
    guarded([&] { f.ShowButtonPushed(CLEAR_I); });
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
  if (const std::string curve = get("fxEQFader"); !curve.empty()) {  // 5
    if (slot) app_.state.FxEqPresets[std::size_t(eqListIndex)] = curve;
    ReadEQString(eqListIndex);
  }
  eqLinked = active(get("fxEQLink"));  // 6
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
  guarded([&] {  // 12
    std::string name = get("fxVocSam");
    if (name.empty()) name = "holow 01";
    vocoderSampleName = name;
    int32_t item = 0;
    if (app_.features.view<skin::scenes::SamplePoolController>().catalogueItem(name, item)) LoadSample(-1, name, item);
  });
  button("fxHarm+12", HARMONIZER_I[0]);  // 13
  button("fxHarm+7", HARMONIZER_I[1]);
  button("fxHarm+5", HARMONIZER_I[2]);
  button("fxHarm-5", HARMONIZER_I[3]);
  button("fxHarm-12", HARMONIZER_I[4]);
  const std::pair<const char*, int32_t> fields[] = {// 14
                                                    {"fxTTOrg", WS_ORG_TEXT_I},
                                                    {"fxTTTune", NEW_TUNE_TEXT_I},
                                                    {"fxTTTemp", WS_NEW_TEXT_I}};
  for (const auto& [key, field] : fields) {
    const std::string v = get(key);
    if (!numeric(v)) continue;
    guarded([&] { f.TextEdit_SetTextSilent(field, v); });
    guarded([&] { TakeValues(field); });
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

void qb_SampleEditor::ReadAllFXPreset(int32_t row) {
  if (row < 0 || row >= fxstudio::kAllFxRows) return;
  const auto& r = AllFXPresetTable[std::size_t(row)];
  SkinEngineFacade& f = facade();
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
  for (int32_t c = 2; c <= 11; ++c) sliderAt(c, this->*kSliderColumns[c - 2]);    // 4
  typeAt(12, echoType, ECHO_TYPE_I);                                              // 5
  for (int32_t c = 13; c <= 15; ++c) sliderAt(c, this->*kReverbColumns[c - 13]);  // 6
  typeAt(16, reverbType, REVERB_TYPE_I);                                          // 7
  for (std::size_t i = 0; i < 5; ++i)                                             // 8
    if (!r[17 + i].empty()) setEffectButton(HARMONIZER_I[i], r[17 + i]);
  const std::pair<int32_t, int32_t> fields[] = {{22, NEW_TUNE_TEXT_I}, {23, WS_NEW_TEXT_I}};  // 9, 10
  for (const auto& [column, field] : fields) {
    if (!numeric(r[std::size_t(column)])) continue;
    guarded([&] { f.TextEdit_SetTextSilent(field, r[std::size_t(column)]); });
    guarded([&] { TakeValues(field); });
  }
  lock("UB_UnlockButton");             // 11
  for (std::size_t i = 0; i < 8; ++i)  // 12
    if (!r[24 + i].empty()) setEffectButton(this->*kSwitchColumns[i], r[24 + i]);
}

void qb_SampleEditor::WriteAllFXPreset(int32_t row) {
  if (row < 0 || row >= fxstudio::kAllFxRows) return;
  auto& r = AllFXPresetTable[std::size_t(row)];
  SkinEngineFacade& f = facade();
  auto value = [&](int32_t e) { return std::to_string(guardedOr(0, [&] { return f.GetScrollerValue(e); })); };
  auto state = [&](int32_t e) { return guardedOr(std::string(), [&] { return f.GetButtonState(e); }); };
  for (std::size_t i = 0; i < 5; ++i) r[32 + i] = std::to_string(this->*kListColumns[i].first);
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
  if (!plat::files::writeAll(file, fxstudio::writeAllFxTable(AllFXPresetTable)) && app_.services != nullptr)
    guarded([&] { app_.services->foundation.toolBox.WriteFailed(file); });
}
