// The effects studio's effect pages as they play: switches, sliders, type
// and voice buttons, the 21-band equalizer and its curve slots, time
// stretch and tune and the power-sweep display. The presets and the
// studio's state in the settings are in EffectPresets.cpp.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "control/FeatureEvents.h"
#include "control/ShownValues.h"
#include "engine/EngineFacts.h"
#include "engine/ProgramServices.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "features/fxstudio/ElementChecks.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/text/Text.h"

namespace {

namespace t = plat::text;

// applyEQCurve skips this text by its length of three characters, so a separator of another length
// needs a change there too.
constexpr const char* kSeparator = "$%$";

using fxstudio::active;
using fxstudio::is;
using fxstudio::kEqSlots;
using fxstudio::numeric;

// The default curve of an equalizer slot, band by band.
double defaultBand(int32_t slot, int32_t band) {
  // kLow covers bands 1 to 5 and kHigh bands 17 to 21, one the mirror of the other. In slot 0 band
  // 3 gets 100, in slot 1 band 17 gets 400, and a band outside these ranges gets the middle, 500.
  static constexpr double kLow[] = {0, 0, 100, 250, 400};
  static constexpr double kHigh[] = {400, 250, 100, 0, 0};
  // Slot 2, the band pass, cuts at both ends; slots from 3 on cut at neither and are flat.
  const bool lowCut = slot == 0 || slot == 2, highCut = slot == 1 || slot == 2;
  // Bands count from 1; a band of 0 would index before the array.
  if (lowCut && band <= 5) return kLow[band - 1];
  if (highCut && band >= 17) return kHigh[band - 17];
  return 500;
}

// The faders no longer draw the slot's named curve (hi, low or band pass);
// the user slots name none to leave.
bool leftNamedCurve(const std::array<qb_SampleEditor::EQBandRecord, 22>& bands, int32_t slot) {
  // A position of -1 counts as not left as well, since no name is shown that could be wrong.
  if (slot < 0 || slot > 2) return false;
  // Values are compared as whole numbers, so a band at 99.6 still matches a default of 100. Index
  // 0 of the array is not a band.
  for (int32_t band = 1; band <= 21; ++band)
    if (std::lround(bands[std::size_t(band)].value) != std::lround(defaultBand(slot, band))) return true;
  return false;
}

// The volume slider: the middle, where it starts, leaves the sample as it
// is; the right half lifts it up to 12 dB, the left half lowers it down to
// 48 dB, evenly in decibels as the ear hears it.
constexpr double kVolumeMiddle = 500.0, kVolumeLift = 12.0, kVolumeDrop = 48.0;

}  // namespace

// Turns the volume slider into a factor for the engine: 500 gives 1.0, 750 gives +6 dB or about
// 2.0, 1000 gives +12 dB or about 3.98, and 250 gives -24 dB or about 0.063.
double qb_SampleEditor::volumeGain(double sliderValue) {
  const double v = std::clamp(sliderValue, 0.0, 1000.0);
  // The left end is silence; by the formula alone it would still pass the sample at -48 dB, a
  // factor of about 0.004.
  if (v <= 0.0) return 0.0;
  const double db = v >= kVolumeMiddle ? (v - kVolumeMiddle) / (1000.0 - kVolumeMiddle) * kVolumeLift
                                       : (v - kVolumeMiddle) / kVolumeMiddle * kVolumeDrop;
  return std::pow(10.0, db / 20.0);
}

// The inverse of volumeGain, used to compare the engine's gain with the slider: a gain of 2.0 is
// 6.02 dB and gives about 751. Gains outside the slider's range end at 0 or 1000.
double qb_SampleEditor::volumeSlider(double gain) {
  // Written as a negated comparison so that NaN is caught too; the logarithm below needs a
  // positive number.
  if (!(gain > 0.0)) return 0.0;
  const double db = 20.0 * std::log10(gain);
  return std::clamp(db >= 0.0 ? kVolumeMiddle + db / kVolumeLift * (1000.0 - kVolumeMiddle)
                              : kVolumeMiddle + db / kVolumeDrop * kVolumeMiddle,
                    0.0, 1000.0);
}

// takeFieldValues limits the original tempo to between half and twice this value, so a base of 140
// allows 70 to 280.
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
  // Null for Metro and A, which light no LED group.
  const char* led;
  // Called with 1 for on and 0 for off. ShownValues also hands this pointer to enginefacts to ask
  // what the engine holds for the switch.
  int32_t (qb_AudioProxy::*use)(int32_t);
  // Null where the studio keeps no flag of its own for the switch.
  bool qb_SampleEditor::*flag;
  const char* name;
};
// effectSwitched, TellEngine and ShownValues all walk this table, so a switch added here is
// handled on a click, told to the engine at the start and compared with it.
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
  // Set for the four sliders that shape the power sweep: moving one of them redraws the sweep
  // display.
  bool sweep;
  const char* name;
};
// Shared by effectControl, TellEngine and ShownValues. SAMPLE_VOLUME_I is singled out in each of
// them, because its engine value is a gain and not value / 1000.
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

// Carries out a switch whose button already shows its new state: the state is read from the skin
// and not passed in, so callers set the button first. Returns whether the index is one of the
// switches, even when there is no engine to tell.
bool qb_SampleEditor::effectSwitched(int32_t index) {
  qb_AudioProxy* p = proxy();
  auto engine = [&](auto&& call) {
    if (p) guarded([&] { call(*p); });
  };
  for (const EffectSwitch& s : kEffectSwitches) {
    if (!is(index, this->*s.element)) continue;
    if (s.led) guarded([&] { app_.main().SetFxEffectLeds(index, s.led); });
    // A button that cannot be read counts as off.
    const bool state = guardedOr(false, [&] { return active(facade().GetButtonState(index)); });
    engine([&](qb_AudioProxy& a) { (a.*s.use)(state ? 1 : 0); });
    // Switching Time on hands the engine the current tempo and tune again, right after the switch
    // itself. Callers that change newRate or newTune therefore do so before switching.
    if (state && s.element == &qb_SampleEditor::TIME_ON_I) {
      engine([&](qb_AudioProxy& a) { a.R_TimeTuneSetRate(newRate); });
      engine([&](qb_AudioProxy& a) { a.R_TimeTuneSetTune(newTune); });
    }
    if (s.flag) this->*s.flag = state;
    return true;
  }
  return false;
}

// Sets a button from code and then runs effectControl by hand, since the silent set is not relied
// on to do it. It is meant for buttons only: the empty scroll value would be taken as 0 for a
// slider.
void qb_SampleEditor::setEffectButton(int32_t index, const std::string& state) {
  if (index <= 0) return;
  guarded([&] { facade().SetButtonStateSilent(index, state, true); });
  guarded([&] { effectControl(index, {}, {}); });
  normalPointer();
}

// Handles one control of the effect pages and returns true if it was one, whether or not an engine
// is there. The switches are tried first, then sliders, types, voices, equalizer and arrows.
// elementName matters only for the equalizer faders, whose band is read from it.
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
    // A text that is no number counts as 0, the slider's left end.
    const double value = t::parseNumber(scrollValue).value_or(0.0);
    // The volume is a gain, not the fraction of the track the others are.
    const double sent = s.element == &qb_SampleEditor::SAMPLE_VOLUME_I ? volumeGain(value) : value / 1000.0;
    engine([&](qb_AudioProxy& a) { (a.*s.set)(sent); });
    // The display is drawn from values the engine computes, so this has to follow the call that
    // sends the new setting.
    if (s.sweep) guarded([&] { SetPowerSweepDisplay(); });
    return true;
  }

  // Echo and reverb types: the button's place in its row.
  auto typeOf = [index](const std::array<int32_t, 5>& buttons) -> std::optional<int32_t> {
    // Only the first and last button are checked, so the five need consecutive element numbers in
    // type order: with 40 to 44, index 42 is type 2.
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
    // A lit voice turns the harmonizer on if it is off, which calls back into this method once for
    // the switch and ends in effectSwitched. Removing a voice leaves the harmonizer on, even if it
    // was the last.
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
  // Clear resets the slot of the chosen list entry to its default curve, so a user slot loses its
  // stored curve and becomes flat.
  if (is(index, CLEAR_I)) return ClearEQ(eqListIndex), true;

  // The pad's arrows: one unit on an axis.
  if (is(index, UP_I) || is(index, DOWN_I) || is(index, LEFT_I) || is(index, RIGHT_I)) {
    bool step = false;
    if (is(index, UP_I) || is(index, DOWN_I)) {
      // A drag can leave a fraction, and rounding down first puts the steps on whole numbers: from
      // 3.7, up gives 4 and down gives 2.
      padY = std::floor(padY);
      if (is(index, UP_I) && padY < 12) padY += 1, step = true;
      if (is(index, DOWN_I) && padY > -12) padY -= 1, step = true;
    } else {
      if (is(index, LEFT_I) && padX > 0) padX -= 1, step = true;
      if (is(index, RIGHT_I) && padX < 1000) padX += 1, step = true;
    }
    // At the edge of an axis nothing is sent, yet the arrow still counts as handled.
    if (step) {
      // The pad's point is moved first; OrganizeTT then brings the fields and the engine in line
      // and switches Time on if it was passive.
      guarded([&] { f.TimeAndTune_SetValues(TIMEANDTUNE_I, padX, padY, 1); });
      OrganizeTT(padX, padY);
    }
    return true;
  }
  return false;
}

// Sends the studio's whole state to the engine: values first, switches last. Unlike effectControl
// it does not act as a click would, so lit voices do not turn the harmonizer on and tempo fields
// do not turn Time on.
void qb_SampleEditor::TellEngine() {
  qb_AudioProxy* p = proxy();
  if (p == nullptr) return;
  SkinEngineFacade& f = facade();
  auto on = [&](int32_t element) { return guardedOr(false, [&] { return active(f.GetButtonState(element)); }); };
  for (const EffectSlider& s : kEffectSliders) {
    const int32_t element = this->*s.element;
    if (element <= 0) continue;
    // Read from the slider itself, since the studio keeps no copy of these values in members.
    const double value = guardedOr(0.0, [&] { return f.GetScrollerValue_dbl(element); });
    const double sent = s.element == &qb_SampleEditor::SAMPLE_VOLUME_I ? volumeGain(value) : value / 1000.0;
    guarded([&] { (p->*s.set)(sent); });
  }
  guarded([&] { p->R_EchoSetType(echoType); });
  guarded([&] { p->R_ReverbSetType(reverbType); });
  // The bands come from eqBands and not from the faders; a band without a fader is left out.
  for (int32_t band = 1; band <= 21; ++band)
    if (eqBands[band].elementIndex > 0) guarded([&] { p->R_EQSetFader(band, eqBands[band].value / 1000.0); });
  // The same intervals in the same order as in effectControl. They pair with HARMONIZER_I by
  // index, so a change in one list needs the same change in the other.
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
    // The flags are brought in line here too, as the buttons may have been set without
    // effectSwitched running.
    if (s.flag) this->*s.flag = state;
  }
  // The sweep drawn is the one the engine now holds.
  SetPowerSweepDisplay();
  // The callback keeps a bare pointer to this studio, so it may only be called while the studio
  // exists.
  shownvalues::give(app_, this, [this] { return ShownValues(); });
}

// What each control of TellEngine's tables shows, as it sends it, beside what
// the engine holds; the volume in the slider's own units, as its gain is
// steep at the top.
std::vector<ShownValue> qb_SampleEditor::ShownValues() {
  // Controls missing from the skin, and those for which enginefacts has no value, are left out
  // instead of being reported as differing.
  std::vector<ShownValue> out;
  SkinEngineFacade& f = facade();
  for (const EffectSlider& s : kEffectSliders) {
    const int32_t element = this->*s.element;
    const std::optional<double> engine = enginefacts::held(s.set);
    if (element <= 0 || !engine) continue;
    // Shown and engine value share the scale 0 to 1. For the volume the engine's gain is turned
    // back into a slider place: a gain of 1.0 becomes 500 and then 0.5.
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
  // Gives 1.0 or 0.0 so that a button can be compared with the number the engine holds.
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
  // Only a lit button gives an entry, so a row with none lit adds nothing.
  for (const auto& [name, buttons, set] : types)
    if (const std::optional<double> engine = enginefacts::held(set))
      for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] > 0 && lit(buttons[i]) != 0.0) out.push_back({name, double(i), *engine});
  if (const std::optional<double> loops = enginefacts::held(&qb_AudioProxy::R_EditLoopToggle); loops && LOOP_I > 0)
    out.push_back({"FX_LOOP", lit(LOOP_I), *loops});
  // Play lit while the sample plays, as the studio shows it.
  const std::optional<bool> plays = enginefacts::plays(enginefacts::Plays::StudioSample);
  // Left out in other scenes, where the Play button of the studio is not what shows.
  if (plays && PLAY_I > 0 && t::equalsNoCase(app_.organizer().actualScene(), "FXBOX"))
    out.push_back({"FX_PLAY", lit(PLAY_I), *plays ? 1.0 : 0.0, true});
  return out;
}

// ---------------------------------------------------------------- equalizer

void qb_SampleEditor::SetEQFaderValue(int32_t band, double value) {
  // Sets one band in the member, the fader and the engine together; MoveEQFader uses it for the
  // neighbours of the dragged fader. Bands outside 1 to 21 are ignored.
  if (band < 1 || band > 21) return;
  // Needed for linked faders: a neighbour at 950 that is to rise by 90 would end at 1040 and stops
  // at 1000.
  value = std::clamp(value, 0.0, 1000.0);
  eqBands[band].value = value;
  guarded([&] { facade().SetScrollerValueSilent(eqBands[band].elementIndex, value, true); });
  if (qb_AudioProxy* p = proxy()) guarded([&] { p->R_EQSetFader(band, value / 1000.0); });
}

void qb_SampleEditor::MoveEQFader(const std::string& elementName, int32_t, const std::string& scrollValue) {
  if (elementName.size() < 2) return;
  // The band is the number formed by the last two characters of the element's name: a name ending
  // in 07 is band 7. Renaming the fader elements would break this.
  const int32_t band = t::toInt32(t::val(elementName.substr(elementName.size() - 2)));
  if (band < 1 || band > 21) return;
  const double value = t::parseNumber(scrollValue).value_or(0.0);
  if (eqLinked) {
    // Indexed by the distance from the dragged band. Moving it up by 100 lifts the bands beside it
    // by 90, then 60, 35, 20 and 10; from the sixth on they stay.
    static constexpr double kShares[] = {0.0, 0.90, 0.60, 0.35, 0.20, 0.10};
    // Taken before the band's own value is overwritten below; afterwards the difference would be 0
    // and the neighbours would not move.
    const double d = value - eqBands[band].value;
    for (int32_t k : {-5, -4, -3, -2, -1, 1, 2, 3, 4, 5}) {
      const int32_t n = band + k;
      if (n >= 1 && n <= 21) SetEQFaderValue(n, eqBands[n].value + kShares[std::abs(k)] * d);
    }
  }
  // The dragged fader already shows its value, so only the member and the engine are updated here.
  eqBands[band].value = value;
  if (qb_AudioProxy* p = proxy()) guarded([&] { p->R_EQSetFader(band, value / 1000.0); });
  // Checked after the neighbours have moved, because the curve is compared over the full 21 bands.
  guarded([&] { showEqualizerPreset(facade(), EQ_COMBOBOX_I, leftNamedCurve(eqBands, eqListIndex)); });
}

// Turns the bands into a text and, for a position from 0 to 7, stores it in that slot. Other
// positions only get the text back, so the settings can hold a curve that belongs to no slot.
std::string qb_SampleEditor::WriteEQString(int32_t listIndex) {
  std::string text;
  // A separator follows the last band as well. applyEQCurve needs it, as it reads a field only up
  // to a separator.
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
  // ClearEQ fills the slot with its default curve and calls back here, where the slot is no longer
  // empty, so the two take one extra round and stop.
  if (text.empty()) return ClearEQ(listIndex);
  applyEQCurve(text);
  guarded([&] { showEqualizerPreset(facade(), EQ_COMBOBOX_I, leftNamedCurve(eqBands, eqListIndex)); });
}

// The 21 faders and the engine take the curve; no slot changes.
void qb_SampleEditor::applyEQCurve(const std::string& text) {
  std::string_view rest = text;
  // Holds the latest field read. With "300$%$400$%$" band 1 becomes 300 and bands 2 to 21 become
  // 400. Characters behind the last separator are not read: "300$%$400" sets each band to 300.
  std::optional<double> last;
  bool anyField = false;
  for (int32_t band = 1; band <= 21; ++band) {
    const std::size_t end = rest.find(kSeparator);
    if (end != std::string_view::npos) {
      // A field that is no number empties last, and the band then keeps the value it had.
      last = t::parseNumber(t::trim(rest.substr(0, end)));
      anyField = true;
      // The 3 is the length of kSeparator.
      rest.remove_prefix(end + 3);
    }
    // A text that runs out of separators repeats its last field.
    if (anyField && last) eqBands[band].value = *last;
    // Also sent for a band the text did not change, so fader, member and engine agree on it after
    // the call.
    const double v = eqBands[band].value;
    guarded([&] { facade().SetScrollerValueSilent(eqBands[band].elementIndex, v, true); });
    if (qb_AudioProxy* p = proxy()) guarded([&] { p->R_EQSetFader(band, v / 1000.0); });
  }
}

void qb_SampleEditor::ClearEQ(int32_t listIndex) {
  if (listIndex < 0 || listIndex >= kEqSlots) return;
  std::string text;
  // For slot 2 this writes 0, 0, 100, 250, 400, then eleven times 500, then 400, 250, 100, 0, 0.
  for (int32_t band = 1; band <= 21; ++band) text += std::to_string(int32_t(defaultBand(listIndex, band))) + kSeparator;
  app_.state.FxEqPresets[std::size_t(listIndex)] = text;
  // Applies the curve just stored. The slot must be filled before this call, since ReadEQString
  // answers an empty slot by calling ClearEQ.
  ReadEQString(listIndex);
}

// ---------------------------------------------------------------- time stretch and tune

int32_t qb_SampleEditor::rateForPadX(double x, int32_t originalRate) {
  // Maps the pad's x to half to twice the original tempo with the original in the middle: for 140,
  // x of 0 gives 70, 500 gives 140 and 1000 gives 280.
  return t::toInt32((x * x * (1.0 / (1000.0 * 1000.0)) + (1.0 / 2000.0) * x + 1.0 / 2.0) * originalRate);
}

// Solves the formula of rateForPadX for x and takes the larger root: a ratio of 1 gives 500, and 2
// gives 1000.
std::optional<double> qb_SampleEditor::padXForRatio(double r) {
  const double a = 1.0 / (1000.0 * 1000.0), b = 1.0 / 2000.0;
  const double d = b * b - 4.0 * a * (1.0 / 2.0 - r);
  // Ratios below 0.4375 have no real root. The negated comparison also turns away NaN, and
  // infinity is caught by the second test.
  if (!(d >= 0.0) || !std::isfinite(r)) return std::nullopt;
  return (-b + std::sqrt(d)) / (2.0 * a);
}

void qb_SampleEditor::movePad() {
  guarded([&] { facade().TimeAndTune_SetValues(TIMEANDTUNE_I, padX, padY, 1); });
}

void qb_SampleEditor::switchEqualizerOn(SkinEngineFacade& skin) {
  // The button must be set first, because effectSwitched reads its state to decide whether to turn
  // the effect on or off.
  guarded([&] { skin.SetButtonStateSilent(EQ_ON_I, "active", true); });
  effectSwitched(EQ_ON_I);
  normalPointer();
}

void qb_SampleEditor::ttSwitchStep() {
  // Acts only on a button that reads passive. If Time is already on or the state cannot be read,
  // nothing is switched.
  if (!t::equalsNoCase(guardedOr(std::string(), [&] { return facade().GetButtonState(TIME_ON_I); }), "passive")) return;
  guarded([&] { facade().SetButtonStateSilent(TIME_ON_I, "active", true); });
  effectSwitched(TIME_ON_I);
  normalPointer();
}

// Returns 1 for the three kinds of event handled here, even if the element was not one of the
// studio's, and 0 for others.
int32_t qb_SampleEditor::TakeEvent(const std::string& eventName, const std::string&, int32_t elementIndex,
                                   const skin::VariantList& values) {
  namespace e = featureevents;
  if (e::is(eventName, e::kSlider)) {
    const auto p = e::sliderPoint(values);
    if (p && e::isElement(elementIndex, TIMEANDTUNE_I)) OrganizeTT(p->x, p->y);
  } else if (e::is(eventName, e::kLostFocus)) {
    // Typed tempi and tune are taken when their field loses the focus, not with each key.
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

// Takes a point on the pad: x sets the new tempo, y the tune. Field and engine are updated only
// when the whole number changes: with an original of 140, x going from 500 to 501 still gives 140
// and sends nothing.
void qb_SampleEditor::OrganizeTT(double x, double y) {
  qb_AudioProxy* p = proxy();
  padX = x;
  const int32_t r = rateForPadX(x, originalRate);
  if (r != newRate) {
    newRate = r;
    guarded([&] { facade().TextEdit_SetTextSilent(WS_NEW_TEXT_I, std::to_string(newRate)); });
    if (p) guarded([&] { p->R_TimeTuneSetRate(newRate); });
  }
  // padY keeps its fraction so the point stays where it was dragged; field and engine get the
  // whole number.
  padY = y;
  const int32_t tune = t::toInt32(y);
  if (tune != newTune) {
    newTune = tune;
    guarded([&] { facade().TextEdit_SetTextSilent(NEW_TUNE_TEXT_I, std::to_string(newTune)); });
    if (p) guarded([&] { p->R_TimeTuneSetTune(newTune); });
  }
  // Last, because switching Time on sends newRate and newTune, which have to be the new ones by
  // then.
  ttSwitchStep();
}

void qb_SampleEditor::TakeValues(int32_t elementIndex) { takeFieldValues(elementIndex, true); }

// Takes one of the three fields over into its member, the pad and the engine, limiting the number
// and correcting the field where needed. TakeValues passes true, as typing switches Time on;
// TellEngine passes false.
void qb_SampleEditor::takeFieldValues(int32_t elementIndex, bool switchTimeOn) {
  qb_AudioProxy* p = proxy();
  SkinEngineFacade& f = facade();
  const double base = baseTempo();
  auto text = [&](int32_t e) { return guardedOr(std::string(), [&] { return f.TextEdit_GetText(e); }); };
  auto show = [&](int32_t e, int32_t v) { guarded([&] { f.TextEdit_SetTextSilent(e, std::to_string(v)); }); };
  // A number beyond the 32-bit range leaves the member as it was.
  auto whole = [](double v) -> std::optional<int32_t> {
    // Written as a negated comparison so that NaN is turned away along with numbers that are too
    // large.
    if (!(std::fabs(v) < 2147483647.0)) return std::nullopt;
    return t::toInt32(v);
  };
  // Places the pad's x at the ratio of new to original tempo. With an original of 0 or a ratio
  // without a root, x stays as it was.
  auto placeX = [&] {
    if (originalRate == 0) return;
    if (auto x = padXForRatio(double(newRate) / double(originalRate))) padX = *x;
  };
  if (is(elementIndex, WS_ORG_TEXT_I)) {
    if (auto v = numeric(text(elementIndex))) {
      if (auto w = whole(*v)) originalRate = *w;
      // With a base of 140, a typed 900 becomes 280 and a typed 10 becomes 70. The new tempo is
      // not changed here; only its place on the pad moves.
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
      // The field is rewritten only when the number was limited: with an original of 140, a typed
      // 300 shows 280.
      if (newRate > 2 * originalRate) newRate = 2 * originalRate, show(elementIndex, newRate);
      if (newRate < t::toInt32(originalRate / 2.0))
        newRate = t::toInt32(originalRate / 2.0), show(elementIndex, newRate);
      placeX();
      movePad();
    } else {
      newRate = originalRate;
      // An empty field means the original tempo, a ratio of 1, which is the pad's middle at 500.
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
      // Read from the field again after the limits were shown in it, so a typed 15 gives a padY of
      // 12. Reading it before show would put the point off the limit.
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
  // Runs after the branches above so that the switch sends the values just taken.
  if (switchTimeOn) ttSwitchStep();
}

// ---------------------------------------------------------------- power-sweep display

void qb_SampleEditor::SetPowerSweepDisplay() {
  qb_AudioProxy* p = proxy();
  for (int32_t i = 1; i <= 23; ++i) {
    // Starts at 0 for each point, so without an engine, or when the call fails, the point lies on
    // the bottom line instead of repeating the one before.
    double y = 0.0;
    if (p) guarded([&] { y = 1000.0 * p->R_GetSweepSliderValue(double(i) / 23.0, 23); });
    // Dividing by 24 leaves a margin at both sides: the 23 points run from about 42 to about 958,
    // with point 12 at 500.
    const double x = 1000.0 / 24.0 * i;
    guarded([&] { facade().TimeAndTune_SetValues(POWERSWEEP_DISPLAY_I, x, y, i); });
  }
}

void qb_SampleEditor::ShowPS() {
  // The generator's next number; the clock reading it is handed only asks
  // for the next one.
  double r = 0.0;
  // One number serves the whole wave, so its height changes from call to call and not from point
  // to point. Without services it stays 0.
  if (app_.services) r = app_.services->foundation.random.Rnd();
  for (int32_t i = 1; i <= 23; ++i) {
    // A sine around 500 whose height is at least 100: with r at 0.5 it is 10 squared plus 100, so
    // the points lie between 300 and 700.
    const double y = (std::pow(20.0 * r, 2) + 100.0) * std::sin(6.0 * i) + 500.0;
    const double x = 1000.0 / 24.0 * i;
    guarded([&] { facade().TimeAndTune_SetValues(POWERSWEEP_DISPLAY_I, x, y, i); });
  }
}
