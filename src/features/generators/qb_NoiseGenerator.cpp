// The noise generator's scene: element names, start-up, commands, matrix
// clicks, knobs, keys, the XY pad and the transport.
#include "features/generators/qb_NoiseGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "control/FeatureEvents.h"
#include "control/KeptWork.h"
#include "control/ShownValues.h"
#include "control/StepMatrix.h"
#include "engine/EngineFacts.h"
#include "engine/ProgramServices.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/analogsynth/AnalogSynth.h"
#include "platform/text/Text.h"
#include "platform/gui/VirtualKeys.h"

namespace {

namespace synth = plat::analogsynth;
using plat::text::equalsNoCase;
using plat::text::toInt32;

std::string twoDigits(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

}  // namespace

// Each knob, the synthesizer call it sends to and its value in the call's units.
struct qb_NoiseGenerator::Knob {
  int32_t qb_NoiseGenerator::*element;
  void (*set)(int32_t);
  int32_t (*value)(double);
  const char* name;
};

const qb_NoiseGenerator::Knob qb_NoiseGenerator::kKnobs[] = {
    {&qb_NoiseGenerator::WAVE1_PITCH_I, &synth::fnSetPitchSaw1,
     [](double v) { return toInt32(v / 1000.0 * 11.0 + 1.0); }, "NG_WAVE1_PITCH"},
    {&qb_NoiseGenerator::WAVE2_PITCH_I, &synth::fnSetPitchSaw2,
     [](double v) { return toInt32(v / 1000.0 * 11.0 + 1.0); }, "NG_WAVE2_PITCH"},
    {&qb_NoiseGenerator::PHASE_I, &synth::fnSetSawPhaseShift, [](double v) { return toInt32(v / 1000.0 * 65535.0); },
     "NG_PHASE"},
    {&qb_NoiseGenerator::BALANCE_I, &synth::fnSetBalance, [](double v) { return toInt32(v / 1000.0 * 65535.0); },
     "NG_BALANCE"},
    {&qb_NoiseGenerator::TRIGGER_I, &synth::fnSetAmpModEnvPeriod,
     [](double v) { return toInt32(toInt32(v) / 1000.0 * 15.0) + 1; }, "NG_TRIGGER"},
    {&qb_NoiseGenerator::CUT_OFF_I, &synth::fnSetCutOffFreq, [](double v) { return toInt32(v / 1000.0 * 65535.0); },
     "NG_CUT_OFF"},
    {&qb_NoiseGenerator::D_TUNE_I, &synth::fnSetDetune, [](double v) { return toInt32(v / 10.0); }, "NG_D_TUNE"},
};

FoundationContext* qb_NoiseGenerator::foundation() {
  return app_.services != nullptr ? &app_.services->foundation : nullptr;
}

bool qb_NoiseGenerator::active(int32_t element) {
  return equalsNoCase(guardedOr(std::string(), [&] { return facade().GetButtonState(element); }), "active");
}

void qb_NoiseGenerator::waitCursor() {
  if (auto* f = foundation()) guarded([&] { f->toolBox.ZeigeUhr(); });
}
void qb_NoiseGenerator::normalCursor() {
  if (auto* f = foundation()) guarded([&] { f->toolBox.ZeigeZeiger(); });
}

std::string qb_NoiseGenerator::noiseFolder() {
  auto* f = foundation();
  if (f == nullptr) return {};
  return guardedOr(std::string(), [&] {
    return f->toolBox2.NormalizePath(f->toolBox2.AddPaths(app_.state.ProgramFolder, "..\\..\\NOISESAV"));
  });
}

// ---------------------------------------------------------------- start-up

void qb_NoiseGenerator::FirstInit() {
  PLAY_I = nameIndex("NG_PLAY");
  STOP_I = nameIndex("NG_STOP");
  for (int s = 1; s <= 16; ++s) STEP_I[std::size_t(s)] = nameIndex("NG_" + twoDigits(s) + "_16TH");
  for (int m = 0; m < 4; ++m) MOD_I[m] = nameIndex("NG_MOD" + std::to_string(m + 1));
  resolve({{"NG_RANDOM", &RANDOM_I}, {"NG_PERMUTATE", &PERMUTATE_I}, {"NG_RECORD", &RECORD_I}});
  for (int k = 1; k <= 25; ++k) KEY_I[std::size_t(k)] = nameIndex("NG_KEY_" + twoDigits(k));
  resolve({{"NG_WAVE1_PITCH", &WAVE1_PITCH_I},
           {"NG_WAVE2_PITCH", &WAVE2_PITCH_I},
           {"NG_PHASE", &PHASE_I},
           {"NG_BALANCE", &BALANCE_I},
           {"NG_TRIGGER", &TRIGGER_I}});
  for (int s = 1; s <= 16; ++s) SCROLL_I[std::size_t(s)] = nameIndex("NG_" + twoDigits(s) + "_16TH_SCROLL");
  resolve({{"NG_CUT_OFF", &CUT_OFF_I},
           {"NG_D_TUNE", &D_TUNE_I},
           {"NG_PROGRESS", &PROGRESS_I},
           {"NG_BACKGROUND", &BACKGROUND_I},
           {"NG_MATRIX", &MATRIX_I},
           {"NG_TAKTLEISTE", &TAKTLEISTE_I},
           {"NG_INTENSITY_AND_PITCH", &INTENSITY_AND_PITCH_I},
           {"NG_LENGTH_COMBO", &LENGTH_COMBO_I}});
  // The sound and pattern the person left, kept in the settings from one run to the next.
  keptwork::give(app_, this, [this] { return std::vector<KeptWork>{{"noise pattern", "", KeptSet(), true}}; });
}

void qb_NoiseGenerator::SecondInit() {
  guarded([] { synth::fnPrepare(); });  // 1
  fnLoaded = true;
  barListIndex = 0;
  for (const char* key : {"T_01_BAR", "T_02_BAR", "T_04_BAR", "T_08_BAR", "T_16_BAR"})  // 2
    guarded([&] { facade().ComboBox2_AddElement(LENGTH_COMBO_I, facade().GetKonstante(key)); });
  guarded([&] {
    facade().ComboBox2_SetSelectedIndexSilent(LENGTH_COMBO_I, 0);
    facade().ComboBox2_SetText(LENGTH_COMBO_I, facade().ComboBox2_GetItemText(LENGTH_COMBO_I, 0), "");
  });
  // A step's note length is a whole step of its slider: the engine and the
  // patterns take the step the slider stands on.
  for (int s = 1; s <= 16; ++s) guarded([&] { facade().SetScrollerWholeValues(SCROLL_I[std::size_t(s)]); });
  setFlag = true;  // 3
  patFlag = true;
  std::string path;  // 4
  if (app_.persistenceMaster != nullptr)
    path = guardedOr(std::string(), [&] { return app_.persistenceMaster->GetPersistantValue("ngDef", 2); });
  auto* f = foundation();
  const bool exists = !path.empty() && f != nullptr && guardedOr(false, [&] { return f->toolBox2.CheckFile(path); });
  if (!exists) path = noiseFolder() + "startset.qbm";
  loadSet(path, false);  // 5
  showSetName(path);     // 6
  takeKeptSet();
  InitScaleTable();  // 7
  TellSynth();
  shownvalues::give(app_, this, [this] { return ShownValues(); });
}

// The sound and the note lengths as the scene shows them, told to the
// synthesizer: a control set to the value it shows already sends nothing, so
// a knob standing where the skin or a set put it would leave the synthesizer
// on its own default.
void qb_NoiseGenerator::TellSynth() {
  const auto at = [&](int32_t element) {
    return guardedOr(0.0, [&] { return facade().GetScrollerValue_dbl(element); });
  };
  for (const Knob& k : kKnobs)
    if (this->*k.element > 0) guarded([&] { k.set(k.value(at(this->*k.element))); });
  for (int m = 0; m < 4; ++m)
    if (MOD_I[m] > 0 && active(MOD_I[m])) guarded([&] { synth::fnSetMixerMode(m); });
  for (int s = 1; s <= 16; ++s)
    if (const int32_t slider = SCROLL_I[std::size_t(s)]; slider > 0)
      guarded([&] { synth::fnSetStepLength(s, stepLengthOf(at(slider))); });
}

// What the knobs, the mode switches, the pad and the step sliders show, as
// their calls send it, beside what the synthesizer holds; and the bar length
// the list shows beside the one a recording takes.
std::vector<ShownValue> qb_NoiseGenerator::ShownValues() {
  std::vector<ShownValue> out;
  const auto at = [&](int32_t element) {
    return guardedOr(0.0, [&] { return facade().GetScrollerValue_dbl(element); });
  };
  for (const Knob& k : kKnobs)
    if (const std::optional<double> held = enginefacts::held(k.set); held && this->*k.element > 0)
      out.push_back({k.name, double(k.value(at(this->*k.element))), *held});
  // The mode whose switch is lit (one of a radio group).
  if (const std::optional<double> held = enginefacts::held(&synth::fnSetMixerMode))
    for (int m = 0; m < 4; ++m)
      if (MOD_I[m] > 0 && active(MOD_I[m])) out.push_back({"NG_MOD" + std::to_string(m + 1), double(m), *held});
  // The pad shows what its last move or the set put there.
  const std::pair<void (*)(int32_t), double> pad[] = {{&synth::fnSetIntensityAmount, padTime},
                                                      {&synth::fnSetPitchMod, padTune}};
  for (const auto& [set, value] : pad)
    if (const std::optional<double> held = enginefacts::held(set); held && INTENSITY_AND_PITCH_I > 0)
      out.push_back({"NG_INTENSITY_AND_PITCH", double(toInt32(value / 1000.0 * 65535.0 / 2.0)), *held});
  for (int s = 1; s <= 16; ++s) {
    const int32_t slider = SCROLL_I[std::size_t(s)];
    if (const std::optional<double> held = enginefacts::held(&synth::fnSetStepLength, s); held && slider > 0)
      out.push_back({"NG_" + twoDigits(s) + "_16TH_SCROLL", double(stepLengthOf(at(slider))), *held});
  }
  // The length chosen last in the list.
  if (const std::optional<double> bars = enginefacts::synthRecordBars(); bars && LENGTH_COMBO_I > 0)
    out.push_back({"NG_LENGTH_COMBO", double(1 << std::clamp(barListIndex, 0, 4)), *bars});
  // Play lit while the pattern loops, as the scene shows it.
  const std::optional<bool> pattern = enginefacts::plays(enginefacts::Plays::NoisePattern);
  if (pattern && PLAY_I > 0 && equalsNoCase(app_.organizer().actualScene(), "NOISEGENERATOR"))
    out.push_back({"NG_PLAY", active(PLAY_I) ? 1.0 : 0.0, *pattern ? 1.0 : 0.0, true});
  return out;
}

// ---------------------------------------------------------------- commands

int32_t qb_NoiseGenerator::TakeCommand(const std::string& befehl, const std::string& befehlValue,
                                       const std::string& elementName, int32_t elementIndex,
                                       const std::string& scrollValue) {
  if (equalsNoCase(befehl, "KontextMenu")) {
    OrganizeContextMenu(befehlValue);
    return 1;
  }
  const auto is = [&](int32_t element) { return element > 0 && element == elementIndex; };
  const double v = plat::text::val(scrollValue);
  if (is(PLAY_I)) {
    playCommand();
  } else if (is(STOP_I)) {
    stopCommand();
  } else if (is(RANDOM_I)) {
    waitCursor();
    RandomPattern();
  } else if (is(PERMUTATE_I)) {
    waitCursor();
    PermutatePattern();
  } else if (is(RECORD_I)) {
    recordCommand();
  } else if (elementIndex > 0 && elementIndex >= KEY_I[1] && elementIndex <= KEY_I[25] && KEY_I[1] > 0) {
    HighlightKey(elementIndex);
  } else if (isStepScroller(elementIndex)) {
    stepLengthCommand(elementName, scrollValue);
  } else {
    for (int m = 0; m < 4; ++m)
      if (is(MOD_I[m])) guarded([&] { synth::fnSetMixerMode(m); });
    knobCommand(elementIndex, v);
  }
  normalCursor();
  return 1;
}

void qb_NoiseGenerator::LeaveScene(bool) {
  if (STOP_I > 0 && active(PLAY_I)) stopPushed();
}

void qb_NoiseGenerator::stopPushed() {
  guarded([&] { facade().ShowButtonPushed(STOP_I); });
  guarded([&] { stopCommand(); });
  normalCursor();
}

bool qb_NoiseGenerator::isStepScroller(int32_t element) const {
  for (int s = 1; s <= 16; ++s)
    if (element > 0 && SCROLL_I[std::size_t(s)] == element) return true;
  return false;
}

void qb_NoiseGenerator::knobCommand(int32_t element, double v) {
  if (element <= 0) return;
  for (const Knob& k : kKnobs)
    if (this->*k.element == element) guarded([&] { k.set(k.value(v)); });
}

// A step's note length from its slider's value: 2 to the power of the step
// it stands on, in thousandths of a step; its last place is the fourth's.
int32_t qb_NoiseGenerator::stepLengthOf(double value) {
  return toInt32(std::pow(2.0, toInt32(std::min(value, 4.0))) * 1000.0);
}

void qb_NoiseGenerator::stepLengthCommand(const std::string& elementName, const std::string& scrollValue) {
  const double value = plat::text::val(scrollValue == "5" ? std::string("4") : scrollValue);
  const int n = int(plat::text::val(elementName.substr(3, 2)));
  if (n < 1 || n > 16) return;
  guarded([&] { synth::fnSetStepLength(n, stepLengthOf(value)); });
  stepLength[std::size_t(n)] = std::floor(value);
}

void qb_NoiseGenerator::HighlightKey(int32_t element) {
  for (int32_t i = KEY_I[1]; i <= KEY_I[25]; ++i) guarded([&] { facade().SetButtonStateSilent(i, "passive", false); });
  guarded([&] { facade().SetButtonStateSilent(element, "active", false); });
  std::string name;
  for (int k = 1; k <= 25; ++k)
    if (KEY_I[std::size_t(k)] == element) name = "NG_KEY_" + twoDigits(k);
  const int k = name.size() >= 9 ? int(plat::text::val(name.substr(7, 2))) : 0;
  if (k >= 1 && k <= 25) guarded([&] { synth::fnPreview(26 - k); });
}

void qb_NoiseGenerator::playCommand() {
  waitCursor();
  if (active(PLAY_I)) {
    matrixPlay = true;
    guarded([] { synth::fnPlay(); });
    if (active(RECORD_I)) startRecording();
  } else {
    matrixPlay = false;
    matrixStop = true;
    guarded([] { synth::fnStop(); });
    if (active(RECORD_I)) rec = false;
  }
}

bool qb_NoiseGenerator::FollowPlayback(bool) {
  if (!matrixPlay) return false;
  double s = 0;
  guarded([&] { s = synth::fnGetStepPos() + 0.1; });
  guarded([&] { facade().PlayMe(TAKTLEISTE_I, s, 16.0); });
  guarded([&] { facade().PlayMe(MATRIX_I, s, 16.0); });
  return true;
}

// It plays on whatever scene shows, so the song's stop reaches it anywhere.
bool qb_NoiseGenerator::StopWithSong(bool) {
  if (!matrixPlay) return false;
  matrixPlay = false;
  matrixStop = true;
  guarded([] { synth::fnStop(); });
  guarded([&] { facade().SetButtonStateSilent(PLAY_I, "passive", true); });
  return true;
}

bool qb_NoiseGenerator::EndStoppedPlayheads() {
  return stepmatrix::endStopped(facade(), matrixPlay, matrixStop, MATRIX_I, TAKTLEISTE_I, PLAY_I);
}

void qb_NoiseGenerator::ReleaseAtEnd() {
  if (fnLoaded) synth::fnCleanup();
}

void qb_NoiseGenerator::stopCommand() {
  waitCursor();
  if (!matrixPlay) return;
  matrixPlay = false;
  matrixStop = true;
  guarded([] { synth::fnStop(); });
  guarded([&] { facade().SetButtonStateSilent(PLAY_I, "passive", true); });
  if (!active(RECORD_I)) return;
  if (rec) {
    rec = false;  // dropped; RECORD stays armed for the next PLAY
  } else {
    SaveRecordingAsSample();
    guarded([&] { facade().SetButtonStateSilent(RECORD_I, "passive", true); });
  }
}

// ---------------------------------------------------------------- matrix and pad

int32_t qb_NoiseGenerator::TakeEvent(const std::string& eventName, const std::string& elementName, int32_t elementIndex,
                                     const skin::VariantList& values) {
  namespace e = featureevents;
  if (e::is(eventName, e::kMatrix)) {
    const e::Cell c = e::matrixCell(values);
    MatrixEvent(elementName, elementIndex, c.x, c.y, c.state, c.kind);
  } else if (e::is(eventName, e::kSlider)) {
    const auto p = e::sliderPoint(values);
    if (p && e::isElement(elementIndex, INTENSITY_AND_PITCH_I)) OrganizeTT(p->x, p->y);
  } else if (e::is(eventName, e::kComboBox)) {
    const auto position = e::chosenEntry(values);
    if (position && e::isElement(elementIndex, LENGTH_COMBO_I) &&
        plat::text::equalsNoCase(app_.organizer().actualScene(), "NOISEGENERATOR")) {
      barListIndex = *position;
      CalcScrollValues();
    }
  } else {
    return 0;
  }
  return 1;
}

int32_t qb_NoiseGenerator::MatrixEvent(const std::string&, int32_t, int32_t x, int32_t y, int32_t cellState, int32_t) {
  if (x < 1 || x > 16) return 0;
  // A step plays one note: a cell cleared that is not the step's note leaves the step as it is.
  if (cellState == 0 && stepPitch[std::size_t(x)] != 26 - y) return 0;
  const int32_t pitch = cellState != 0 ? 26 - y : 0;
  guarded([&] { synth::fnSetStepPitch(x, pitch); });
  stepPitch[std::size_t(x)] = pitch;
  return 0;
}

void qb_NoiseGenerator::OrganizeTT(double time, double tune) {
  padTime = time;
  padTune = tune;
  tellPad(false);
}

// Every send of the pad's values goes through here, so that what was sent
// last is what the synthesizer holds: a set loaded behind the pad's back left
// a click back to the old value unsent.
void qb_NoiseGenerator::tellPad(bool always) {
  const std::pair<int32_t*, void (*)(int32_t)> sends[] = {{&sentIntensity, &synth::fnSetIntensityAmount},
                                                          {&sentPitchMod, &synth::fnSetPitchMod}};
  const double values[] = {padTime, padTune};
  for (std::size_t n = 0; n < 2; ++n) {
    const int32_t v = toInt32(values[n] / 1000.0 * 65535.0 / 2.0);
    auto& [sent, set] = sends[n];
    if (!always && v == *sent) continue;
    *sent = v;
    guarded([&, &set = set] { set(v); });
  }
}

bool qb_NoiseGenerator::TakeKey(int16_t keyCode, int16_t shift, bool down) {
  if (!down || shift != 2 || keyCode != plat::gui::vk::Space) return false;
  guarded([&] { OrganizeKeyEvent(); });
  return true;
}
