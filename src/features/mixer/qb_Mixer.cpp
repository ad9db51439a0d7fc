/*
 * Runs the mixer page: effect switches, level scrollers, a ten-band equalizer, their presets, and
 * the storing and restoring of these settings with a mix. FirstInit must run first, because it
 * turns element names into the indices that the tables reach through member pointers; SecondInit
 * then reads what the skin shows into eqBands, levels, switchedOn and the effect types, and hands
 * them to the engine. After that, clicks and drags arrive through TakeCommand and route, and combo
 * box choices through TakeEvent. Handlers update the stored state along with the engine and, where
 * the user has not already moved the control, the skin. GetMixerFX writes that state to the
 * persistence store and SetMixerFX brings it back.
 */
#include "features/mixer/qb_Mixer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "control/FeatureEvents.h"
#include "control/ShownValues.h"
#include "engine/EngineFacts.h"
#include "engine/ProgramServices.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"

namespace {

using plat::text::equalsNoCase;

// Written after each value, the last one included. ReadEQString relies on that closing separator,
// while showCurve cuts it off.
constexpr std::string_view kSeparator = "$%$";
// The three factory curves plus the five user entries that FillPresetComboBoxes adds to the
// equalizer's combo box. Slots are checked against this before MixerEqPresets is indexed.
constexpr int32_t kEqSlots = 8;
// The middle of the 0 to 1000 fader range, which reaches the engine as 0.5. ReadString also uses
// it as the level for an empty effect preset.
constexpr double kFlatBand = 500.0;

// The factory curves of the equalizer's first three slots; the user slots are flat.
constexpr std::array<std::array<int32_t, 10>, 3> kFactoryCurves = {{
    {0, 225, 375, 450, 500, 500, 500, 500, 500, 500},
    {500, 500, 500, 500, 500, 500, 450, 375, 225, 0},
    {0, 225, 375, 450, 500, 500, 450, 375, 225, 0},
}};

// Compares without regard to case, and any other text, the empty one included, counts as off.
bool isActive(const std::string& state) { return equalsNoCase(state, "active"); }

std::optional<double> number(std::string_view text) { return plat::text::parseNumber(text); }

// Writes the bands as whole numbers, so fractions do not survive a round trip through a preset.
// The first factory curve begins "0$%$225$%$375$%$" and ends with a separator too.
std::string eqText(const std::array<double, 10>& values) {
  std::string out;
  for (double v : values) out += std::to_string(plat::text::toInt32(v)) + std::string(kSeparator);
  return out;
}

// Any slot outside the three factory curves, negative ones included, gives a flat curve instead of
// an error, so slot 5 yields ten times 500.
std::array<double, 10> factoryCurve(int32_t slot) {
  std::array<double, 10> values;
  values.fill(kFlatBand);
  if (slot >= 0 && slot < static_cast<int32_t>(kFactoryCurves.size()))
    std::copy(kFactoryCurves[slot].begin(), kFactoryCurves[slot].end(), values.begin());
  return values;
}

std::string factoryText(int32_t slot) { return eqText(factoryCurve(slot)); }

// The faders no longer draw a factory curve: a user slot has none to leave.
bool leftFactoryCurve(const std::array<qb_Mixer::EQBandRecord, 10>& bands, int32_t slot) {
  if (slot < 0 || slot >= static_cast<int32_t>(kFactoryCurves.size())) return false;
  const std::array<double, 10> curve = factoryCurve(slot);
  // Compared as rounded numbers, because a fader may stand at a fraction while the curve is whole:
  // 225.4 still counts as 225, but 226 has left the curve.
  for (std::size_t i = 0; i < curve.size(); ++i)
    if (std::lround(bands[i].value) != std::lround(curve[i])) return true;
  return false;
}

}  // namespace

// The six on/off switches: their LED key and the engine switch they drive.
struct qb_Mixer::Switch {
  // A member pointer rather than an index, since the table is static while the indices are known
  // only once FirstInit has resolved them for the object.
  int32_t qb_Mixer::*element;
  const char* ledKey;
  // Called with 1 for on and 0 for off.
  int32_t (qb_AudioProxy::*use)(int32_t);
  const char* name;
};
// Row i belongs to switchedOn[i], so rows and array must stay in the same order and number.
// SecondInit checks the number at compile time, but not the order.
const qb_Mixer::Switch qb_Mixer::kSwitches[] = {
    {&qb_Mixer::ECHO_ON_I, "mxEffects1", &qb_AudioProxy::R_MEchoUse, "MX_ECHO_ON"},
    {&qb_Mixer::CHORUS_ON_I, "mxEffects2", &qb_AudioProxy::R_MChorusUse, "MX_CHORUS_ON"},
    {&qb_Mixer::REVERB_ON_I, "mxEffects3", &qb_AudioProxy::R_MReverbUse, "MX_REVERB_ON"},
    {&qb_Mixer::EQ_ON_I, "mxBooster1", &qb_AudioProxy::R_MEQUse, "MX_EQ_ON"},
    {&qb_Mixer::COMPRESSOR_ON_I, "mxBooster2", &qb_AudioProxy::R_UseComperssor, "MX_COMPRESSOR_ON"},
    {&qb_Mixer::STEREOWIDE_ON_I, "mxBooster3", &qb_AudioProxy::R_UseStereoWide, "MX_STEREOWIDE_ON"},
};

// The eleven scrollers, each sending its value / 1000 to one engine call.
struct qb_Mixer::Scroller {
  int32_t qb_Mixer::*element;
  // Takes the scroller's 0 to 1000 value divided by 1000, so a level of 250 is sent as 0.25.
  int32_t (qb_AudioProxy::*set)(double);
  const char* name;
};
// Row i belongs to levels[i]. The loops run over levels.size() and index this table with it.
const qb_Mixer::Scroller qb_Mixer::kScrollers[] = {
    {&qb_Mixer::ECHO_TIME_I, &qb_AudioProxy::R_MEchoSetTime, "MX_ECHO_TIME"},
    {&qb_Mixer::ECHO_FEEDBACK_I, &qb_AudioProxy::R_MEchoSetFeedback, "MX_ECHO_FEEDBACK"},
    {&qb_Mixer::ECHO_VOLUME_I, &qb_AudioProxy::R_MEchoSetVolume, "MX_ECHO_VOLUME"},
    {&qb_Mixer::REVERB_PREDELAY_I, &qb_AudioProxy::R_MReverbSetPredelay, "MX_REVERB_PREDELAY"},
    {&qb_Mixer::REVERB_TIME_I, &qb_AudioProxy::R_MReverbSetTime, "MX_REVERB_TIME"},
    {&qb_Mixer::REVERB_VOLUME_I, &qb_AudioProxy::R_MReverbSetVolume, "MX_REVERB_VOLUME"},
    {&qb_Mixer::CHORUS_SPEED_I, &qb_AudioProxy::R_MChorusSetSpeed, "MX_CHORUS_SPEED"},
    {&qb_Mixer::CHORUS_VOLUME_I, &qb_AudioProxy::R_MChorusSetDrive, "MX_CHORUS_VOLUME"},
    {&qb_Mixer::COMPRESSOR_DRIVE_I, &qb_AudioProxy::R_SetCompressorDrive, "MX_COMPRESSOR_DRIVE"},
    {&qb_Mixer::COMPRESSOR_GAIN_I, &qb_AudioProxy::R_SetCompressorGain, "MX_COMPRESSOR_GAIN"},
    {&qb_Mixer::STEREOWIDE_INTENSITY_I, &qb_AudioProxy::R_SetStereoWide, "MX_STEREOWIDE_INTENSITY"},
};

// Echo, reverb and chorus as their preset strings see them: the combo box,
// the entries it has, where its slots start in the shared list, its
// scrollers and, for echo and reverb, its type and type buttons.
struct qb_Mixer::Effect {
  int32_t qb_Mixer::*combo;
  // Factory presets plus the five user entries, as FillPresetComboBoxes fills them: 10 + 5 for
  // echo and reverb, 5 + 5 for chorus. If a fill changes, this number has to change with it.
  int32_t entries;
  // Entry 0 of the combo box lands here in EffectPresetList and later entries follow on, so reverb
  // entry 3 is slot 16 + 3 = 19.
  int32_t firstSlot;
  std::array<int32_t qb_Mixer::*, 3> scrollers;  // nullptr past the effect's last
  int32_t qb_Mixer::*type;                       // nullptr: no type
  // Points to the whole row of buttons, where a button's place in the row is the type number, 0 to
  // 4.
  std::array<int32_t, 5> qb_Mixer::*typeButtons;
  int32_t (qb_AudioProxy::*sendType)(int32_t);
};

// Searched from the top by route, where the first match wins. Rows bound to nothing are still
// needed: a click on them counts as handled, so TakeCommand answers 1 instead of 0. The first five
// rows are compared before the type button ranges, so inserting or moving rows there means
// adjusting kRoutesBeforeTypes.
const qb_Mixer::Route qb_Mixer::kRoutes[] = {
    {&qb_Mixer::EFF_FXBOX_I, &qb_Mixer::nothing},
    {&qb_Mixer::EFF_BOOSTER_I, &qb_Mixer::showBooster},
    {&qb_Mixer::ECHO_ON_I, &qb_Mixer::onOff},
    {&qb_Mixer::CHORUS_ON_I, &qb_Mixer::onOff},
    {&qb_Mixer::REVERB_ON_I, &qb_Mixer::onOff},
    {&qb_Mixer::BO_FXBOX_I, &qb_Mixer::showEffects},
    {&qb_Mixer::BO_BOOSTER_I, &qb_Mixer::nothing},
    {&qb_Mixer::EQ_ON_I, &qb_Mixer::onOff},
    {&qb_Mixer::COMPRESSOR_ON_I, &qb_Mixer::onOff},
    {&qb_Mixer::STEREOWIDE_ON_I, &qb_Mixer::onOff},
    {&qb_Mixer::INDIVIDUALFADERS_I, &qb_Mixer::individualFaders},
    {&qb_Mixer::LINKEDFADERS_I, &qb_Mixer::linkFaders},
    {&qb_Mixer::CLEAR_I, &qb_Mixer::clear},
    {&qb_Mixer::EQUALIZER_I, &qb_Mixer::curveMoved},
    {&qb_Mixer::COMBOBOX_ECHO_I, &qb_Mixer::nothing},
    {&qb_Mixer::COMBOBOX_CHORUS_I, &qb_Mixer::nothing},
    {&qb_Mixer::COMBOBOX_REVERB_I, &qb_Mixer::nothing},
    {&qb_Mixer::COMBOBOX_EQ_I, &qb_Mixer::nothing},
    {&qb_Mixer::EFF_LED_ACTIVE01_I, &qb_Mixer::nothing},
    {&qb_Mixer::EFF_LED_ACTIVE02_I, &qb_Mixer::nothing},
    {&qb_Mixer::BO_LED_ACTIVE01_I, &qb_Mixer::nothing},
    {&qb_Mixer::BO_LED_ACTIVE02_I, &qb_Mixer::nothing},
    {&qb_Mixer::EFF_SCENES_GROUP_I, &qb_Mixer::nothing},
    {&qb_Mixer::BO_SCENES_GROUP_I, &qb_Mixer::nothing},
};

namespace {
// The routes compared before the echo and reverb type ranges.
constexpr std::size_t kRoutesBeforeTypes = 5;

// The slot ranges must not overlap: echo takes 1 to 15, reverb 16 to 30 and chorus 41 to 50.
// SetMixerFX picks echo and reverb by position, as rows 0 and 1, so the order matters as well.
const qb_Mixer::Effect kEffects[] = {
    {&qb_Mixer::COMBOBOX_ECHO_I,
     15,
     1,
     {&qb_Mixer::ECHO_TIME_I, &qb_Mixer::ECHO_FEEDBACK_I, &qb_Mixer::ECHO_VOLUME_I},
     &qb_Mixer::echoType,
     &qb_Mixer::ECHO_TYPE_I,
     &qb_AudioProxy::R_MSetEchoType},
    {&qb_Mixer::COMBOBOX_REVERB_I,
     15,
     16,
     {&qb_Mixer::REVERB_PREDELAY_I, &qb_Mixer::REVERB_TIME_I, &qb_Mixer::REVERB_VOLUME_I},
     &qb_Mixer::reverbType,
     &qb_Mixer::REVERB_TYPE_I,
     &qb_AudioProxy::R_MSetReverbType},
    {&qb_Mixer::COMBOBOX_CHORUS_I,
     10,
     41,
     {&qb_Mixer::CHORUS_SPEED_I, &qb_Mixer::CHORUS_VOLUME_I, nullptr},
     nullptr,
     nullptr,
     nullptr},
};

// Endings of the type buttons' element names. Their order sets the type number: "MX_ECHO_EINS"
// becomes type 0 and "MX_ECHO_FUENF" type 4.
const char* const kTypeWords[] = {"EINS", "ZWEI", "DREI", "VIER", "FUENF"};

std::string twoDigits(int32_t n) { return plat::text::zeroPadded(n, 2); }
}  // namespace

qb_AudioProxy& qb_Mixer::proxy() { return app_.services->proxy; }
FoundationContext& qb_Mixer::foundation() { return app_.services->foundation; }

// Looks up the skin's element names and stores their indices. The rest of the class treats an
// index of 0 or below as an element the skin does not have.
void qb_Mixer::FirstInit() {
  resolve({
      {"MX_EFF_FXBOX", &EFF_FXBOX_I},
      {"MX_EFF_BOOSTER", &EFF_BOOSTER_I},
      {"MX_ECHO_ON", &ECHO_ON_I},
      {"MX_CHORUS_ON", &CHORUS_ON_I},
      {"MX_REVERB_ON", &REVERB_ON_I},
      {"MX_BO_FXBOX", &BO_FXBOX_I},
      {"MX_BO_BOOSTER", &BO_BOOSTER_I},
      {"MX_EQ_ON", &EQ_ON_I},
      {"MX_COMPRESSOR_ON", &COMPRESSOR_ON_I},
      {"MX_STEREOWIDE_ON", &STEREOWIDE_ON_I},
      {"MX_INDIVIDUALFADERS", &INDIVIDUALFADERS_I},
      {"MX_LINKEDFADERS", &LINKEDFADERS_I},
      {"MX_CLEAR", &CLEAR_I},
      {"MX_EQUALIZER", &EQUALIZER_I},
  });
  // route works out a type as the distance from the first button, so the skin has to number the
  // five buttons of a row one after another.
  for (std::size_t i = 0; i < 5; ++i) ECHO_TYPE_I[i] = nameIndex(std::string("MX_ECHO_") + kTypeWords[i]);
  for (std::size_t i = 0; i < 5; ++i) REVERB_TYPE_I[i] = nameIndex(std::string("MX_REVERB_") + kTypeWords[i]);
  resolve({
      {"MX_ECHO_TIME", &ECHO_TIME_I},
      {"MX_ECHO_FEEDBACK", &ECHO_FEEDBACK_I},
      {"MX_ECHO_VOLUME", &ECHO_VOLUME_I},
      {"MX_REVERB_PREDELAY", &REVERB_PREDELAY_I},
      {"MX_REVERB_TIME", &REVERB_TIME_I},
      {"MX_REVERB_VOLUME", &REVERB_VOLUME_I},
      {"MX_CHORUS_SPEED", &CHORUS_SPEED_I},
      {"MX_CHORUS_VOLUME", &CHORUS_VOLUME_I},
      {"MX_COMPRESSOR_DRIVE", &COMPRESSOR_DRIVE_I},
      {"MX_COMPRESSOR_GAIN", &COMPRESSOR_GAIN_I},
      {"MX_STEREOWIDE_INTENSITY", &STEREOWIDE_INTENSITY_I},
  });
  // Bands count from 1 in names and engine calls but from 0 in the arrays, so "MX_EQ_01" goes to
  // EQ_I[0] and "MX_EQ_10" to EQ_I[9].
  for (int32_t band = 1; band <= 10; ++band) EQ_I[band - 1] = nameIndex("MX_EQ_" + twoDigits(band));
  resolve({
      {"MX_BG_EFFECTS", &BG_EFFECTS_I},
      {"MX_BG_BOOSTER", &BG_BOOSTER_I},
      {"MX_EFF_SCENES_GROUP", &EFF_SCENES_GROUP_I},
      {"MX_COMBOBOX_ECHO", &COMBOBOX_ECHO_I},
      {"MX_COMBOBOX_CHORUS", &COMBOBOX_CHORUS_I},
      {"MX_COMBOBOX_REVERB", &COMBOBOX_REVERB_I},
      {"MX_EFF_LED_ACTIVE01", &EFF_LED_ACTIVE01_I},
      {"MX_EFF_LED_ACTIVE02", &EFF_LED_ACTIVE02_I},
      {"MX_BO_SCENES_GROUP", &BO_SCENES_GROUP_I},
      {"MX_COMBOBOX_EQ", &COMBOBOX_EQ_I},
      {"MX_BO_LED_ACTIVE01", &BO_LED_ACTIVE01_I},
      {"MX_BO_LED_ACTIVE02", &BO_LED_ACTIVE02_I},
      {"MX_ECHOGROUP", &ECHOGROUP_I},
      {"MX_REVERBGROUP", &REVERBGROUP_I},
  });
}

// Takes the starting state from the skin's controls and then sends it to the engine, so both begin
// with the same values. It needs the indices from FirstInit.
void qb_Mixer::SecondInit() {
  // Filled locally and handed over as a whole. As long as eqBands is empty, the equalizer methods
  // that test it return without doing anything.
  std::array<EQBandRecord, 10> bands;
  for (int32_t i = 0; i < 10; ++i) {
    EQBandRecord& b = bands[i];
    b.elementIndex = EQ_I[i];
    guarded([&] { b.value = facade().GetScrollerValue(b.elementIndex); });
    guarded([&] { b.band = plat::text::toInt32(plat::text::val(facade().GetElemetSpecial(b.elementIndex, "BAND"))); });
  }
  eqBands = bands;
  // The loops below and elsewhere index table and array with the same i, so a row added to one
  // without the other must stop the build.
  static_assert(std::size(kScrollers) == std::tuple_size_v<decltype(levels)>);
  for (std::size_t i = 0; i < levels.size(); ++i)
    guarded([&] { levels[i] = facade().GetScrollerValue_dbl(this->*kScrollers[i].element); });
  static_assert(std::size(kSwitches) == std::tuple_size_v<decltype(switchedOn)>);
  for (std::size_t i = 0; i < switchedOn.size(); ++i)
    guarded([&] { switchedOn[i] = isActive(facade().GetButtonState(this->*kSwitches[i].element)); });
  for (const Effect& e : kEffects) {
    if (e.type == nullptr) continue;
    const std::array<int32_t, 5>& buttons = this->*e.typeButtons;
    // If no button of the row is lit, the type keeps the value it had; if several are, the last
    // one counts.
    for (int32_t t = 0; t < 5; ++t)
      if (buttons[t] > 0 && guardedOr(false, [&] { return isActive(facade().GetButtonState(buttons[t])); }))
        this->*e.type = t;
  }
  FillPresetComboBoxes();
  TellEngine();
  // The callback holds this, so it may be called only while the mixer exists.
  shownvalues::give(app_, this, [this] { return ShownValues(); });
}

// What each control of TellEngine's tables shows, as it sends it, beside what
// the engine holds.
std::vector<ShownValue> qb_Mixer::ShownValues() {
  std::vector<ShownValue> out;
  for (const Scroller& c : kScrollers) {
    // A control is listed only when the skin has its element and the engine holds a value for it;
    // otherwise there would be nothing to compare.
    const std::optional<double> engine = enginefacts::held(c.set);
    if (this->*c.element > 0 && engine)
      out.push_back({c.name, facade().GetScrollerValue_dbl(this->*c.element) / 1000.0, *engine});
  }
  for (int32_t band = 1; band <= 10; ++band) {
    const std::optional<double> engine = enginefacts::held(&qb_AudioProxy::R_MEQSetFader, band);
    if (EQ_I[band - 1] > 0 && engine)
      out.push_back({"MX_EQ_" + twoDigits(band), facade().GetScrollerValue_dbl(EQ_I[band - 1]) / 1000.0, *engine});
  }
  for (const Switch& c : kSwitches) {
    const std::optional<double> engine = enginefacts::held(c.use);
    if (this->*c.element > 0 && engine)
      out.push_back({c.name, isActive(facade().GetButtonState(this->*c.element)) ? 1.0 : 0.0, *engine});
  }
  // An effect's type: the place of the lit button in its row.
  for (const Effect& e : kEffects) {
    // Chorus has no type and therefore no send function to ask about. Its null pointers must not
    // be followed, so it is skipped before its buttons are touched.
    const std::optional<double> engine = e.type != nullptr ? enginefacts::held(e.sendType) : std::nullopt;
    if (!engine) continue;
    const std::array<int32_t, 5>& buttons = this->*e.typeButtons;
    for (std::size_t t = 0; t < buttons.size(); ++t)
      if (buttons[t] > 0 && guardedOr(false, [&] { return isActive(facade().GetButtonState(buttons[t])); }))
        out.push_back(
            {e.sendType == &qb_AudioProxy::R_MSetEchoType ? "MX_ECHO_TYPE" : "MX_REVERB_TYPE", double(t), *engine});
  }
  return out;
}

// Sends the stored state, not the skin's, in the order levels, bands, types, switches. Scrollers
// and switches without an element are left out, so the engine keeps its own setting for them.
void qb_Mixer::TellEngine() {
  qb_AudioProxy& p = proxy();
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (this->*kScrollers[i].element > 0) std::invoke(kScrollers[i].set, p, levels[i] / 1000.0);
  if (eqBands)
    for (int32_t band = 1; band <= 10; ++band)
      guarded([&] { p.R_MEQSetFader(band, (*eqBands)[band - 1].value / 1000.0); });
  for (const Effect& e : kEffects)
    if (e.type != nullptr) std::invoke(e.sendType, p, this->*e.type);
  // The switches last, so that every effect has its values before it sounds.
  for (std::size_t i = 0; i < switchedOn.size(); ++i)
    if (this->*kSwitches[i].element > 0) std::invoke(kSwitches[i].use, p, switchedOn[i] ? 1 : 0);
}

// ---------------------------------------------------------------- events

int32_t qb_Mixer::TakeEvent(const std::string& eventName, const std::string&, int32_t elementIndex,
                            const skin::VariantList& values) {
  namespace e = featureevents;
  // Returns 0 for events that are not a combo box choice or that come while another scene is
  // showing. From here on the event counts as taken and the answer is 1, even when it carries no
  // entry or belongs to none of the four boxes.
  if (!e::is(eventName, e::kComboBox) || !equalsNoCase(app_.organizer().actualScene(), "MIXER")) return 0;
  const auto position = e::chosenEntry(values);
  if (!position) return 1;
  if (e::isElement(elementIndex, COMBOBOX_CHORUS_I))
    chooseEffectPreset(elementIndex, cListIndex, *position);
  else if (e::isElement(elementIndex, COMBOBOX_ECHO_I))
    chooseEffectPreset(elementIndex, eListIndex, *position);
  else if (e::isElement(elementIndex, COMBOBOX_REVERB_I))
    chooseEffectPreset(elementIndex, rListIndex, *position);
  else if (e::isElement(elementIndex, COMBOBOX_EQ_I))
    chooseEqualizerPreset(*position, facade());
  return 1;
}

// ---------------------------------------------------------------- commands

int32_t qb_Mixer::TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                              int32_t elementIndex, const std::string& scrollValue) {
  // Context menu commands never reach route and are answered with 0. OrganizeContextMenu calls
  // ZeigeZeiger itself at its end.
  if (equalsNoCase(befehl, "KontextMenu")) {
    guarded([&] { proxy().R_SendProxyCommand("UpdateArranger", 0); });
    OrganizeContextMenu(befehlValue);
    return 0;
  }
  const Command c{befehlValue, elementName, elementIndex, scrollValue};
  // The test for an index above 0 keeps a command without a valid element from matching a table
  // row whose own element was not resolved.
  const bool handled = elementIndex > 0 && route(c);
  // Runs whether or not the command was handled, and so follows the ZeigeUhr that switchPage and
  // clear call.
  guarded([&] { foundation().toolBox.ZeigeZeiger(); });
  return handled ? 1 : 0;
}

// Finds the handler for an element in a fixed order: the first five routes, the echo and reverb
// type buttons, the remaining routes, the scrollers, then the equalizer faders. The first match
// ends the search, and false means that the element is not one the mixer acts on.
bool qb_Mixer::route(const Command& c) {
  auto act = [&](Action action) {
    guarded([&] { (this->*action)(c); });
    return true;
  };
  // A type button acts only while both ends of its range exist: a missing
  // first or fifth button would otherwise turn the range into one starting
  // at -1 and take every element below the fifth for an echo type.
  auto typeRange = [&](const std::array<int32_t, 5>& buttons, int32_t& type, int32_t (qb_AudioProxy::*send)(int32_t)) {
    if (buttons[0] <= 0 || buttons[4] <= 0 || c.index < buttons[0] || c.index > buttons[4]) return false;
    // The type is the distance from the first button: with buttons 40 to 44, a click on 42 gives
    // type 2. The reference writes it straight into echoType or reverbType before the engine is
    // told.
    type = c.index - buttons[0];
    guarded([&] { (proxy().*send)(type); });
    return true;
  };
  std::size_t i = 0;
  for (const Route& r : kRoutes) {
    // True once, when i is 5, so the type ranges are tested before the sixth route.
    if (i++ == kRoutesBeforeTypes) {
      if (typeRange(ECHO_TYPE_I, echoType, &qb_AudioProxy::R_MSetEchoType)) return true;
      if (typeRange(REVERB_TYPE_I, reverbType, &qb_AudioProxy::R_MSetReverbType)) return true;
    }
    if (this->*r.element == c.index) return act(r.action);
  }
  for (const Scroller& s : kScrollers)
    if (this->*s.element == c.index) return act(&qb_Mixer::scroller);
  for (int32_t fader : EQ_I)
    if (fader == c.index) return act(&qb_Mixer::fader);
  // Page backgrounds and the type-button groups are resolved but not the mixer's to act on.
  return false;
}

// Each page has its own pair of tabs. The tab clicked on the effects page leads here, and the
// matching tab on the booster page is the one to light up.
void qb_Mixer::showBooster(const Command&) { switchPage("MIXERBOOSTER", BO_BOOSTER_I); }
void qb_Mixer::showEffects(const Command&) { switchPage("MIXEREFFECTS", EFF_FXBOX_I); }

void qb_Mixer::switchPage(const char* page, int32_t ownTab) {
  guarded([&] { foundation().toolBox.ZeigeUhr(); });
  // Both pages are reached through the same scene name, "MIXER", and differ only in this value, so
  // it is set before the scene change is asked for.
  actualSubScene = page;
  guarded([&] { facade().SetButtonStateSilent(ownTab, "active", true); });
  guarded([&] { app_.organizer().SzenenUmschalten("MIXER"); });
}

// A click has already switched the button: its state is the new one.
void qb_Mixer::onOff(const Command& c) { switchOn(c.index, isActive(facade().GetButtonState(c.index))); }

// Records the new state, then updates the LEDs and the engine. The button itself is not touched:
// after a click it already shows the state, and showSwitch sets it when the change comes from the
// program. An element that is not in kSwitches changes nothing.
void qb_Mixer::switchOn(int32_t element, bool on) {
  if (element <= 0) return;
  for (std::size_t i = 0; i < switchedOn.size(); ++i) {
    const Switch& s = kSwitches[i];
    if (this->*s.element != element) continue;
    switchedOn[i] = on;
    guarded([&] { app_.main().SetMixerEffectLeds(element, s.ledKey); });
    guarded([&] { (proxy().*s.use)(on ? 1 : 0); });
    if (s.element == &qb_Mixer::EQ_ON_I) equalOn = on;
    return;
  }
}

// For changes that no click has made, such as a reset or a restored mix: sets the button silently,
// then follows the same path as a click.
void qb_Mixer::showSwitch(int32_t element, bool on) {
  if (element <= 0) return;
  guarded([&] { facade().SetButtonStateSilent(element, on ? "active" : "passive", true); });
  switchOn(element, on);
}

// Answers from switchedOn, not from the button. An element that is missing or not a switch counts
// as off.
bool qb_Mixer::isOn(int32_t element) const {
  for (std::size_t i = 0; i < switchedOn.size(); ++i)
    if (element > 0 && this->*kSwitches[i].element == element) return switchedOn[i];
  return false;
}

// Does what showSwitch does for the equalizer's switch, but through the facade the caller passes
// in.
void qb_Mixer::switchEqualizerOn(SkinEngineFacade& skin) {
  if (EQ_ON_I <= 0) return;
  guarded([&] { skin.SetButtonStateSilent(EQ_ON_I, "active", true); });
  switchOn(EQ_ON_I, true);
}

void qb_Mixer::clear(const Command&) {
  guarded([&] { foundation().toolBox.ZeigeUhr(); });
  ClearEQ(eqListIndex);
}

// Handles a drag by the user. The scroller already stands at the new value, so only the stored
// level and the engine follow; setLevel is the counterpart that also moves the scroller. Text that
// is no number leaves everything as it was.
void qb_Mixer::scroller(const Command& c) {
  const std::optional<double> v = number(c.scroll);
  if (!v) return;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const Scroller& entry = kScrollers[i];
    if (this->*entry.element != c.index) continue;
    levels[i] = *v;
    std::invoke(entry.set, proxy(), *v / 1000.0);
  }
}

// Sets a level from a preset or a stored mix, moving the scroller silently as well as storing and
// sending the value. A stored 1500 becomes 1000 and is sent as 1.0. The test for finite values has
// to come before the clamp, because std::clamp lets a nan through.
void qb_Mixer::setLevel(int32_t element, double value) {
  // A stored value that is no number (inf, nan) has no nearest level: not taken.
  if (element <= 0 || !std::isfinite(value)) return;
  // A stored value beyond the scroller's range would reach the engine as a
  // fraction above 1 or below 0.
  value = std::clamp(value, 0.0, 1000.0);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const Scroller& s = kScrollers[i];
    if (this->*s.element != element) continue;
    levels[i] = value;
    guarded([&] { facade().SetScrollerValueSilent(element, value, false); });
    (proxy().*s.set)(value / 1000.0);
  }
}

// Gives the stored level, on the 0 to 1000 scale, and 0 for an element that is not a scroller.
double qb_Mixer::level(int32_t element) const {
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (this->*kScrollers[i].element == element) return levels[i];
  return 0.0;
}

void qb_Mixer::fader(const Command& c) { MoveEQFader(c.name, c.scroll); }

// Each group has one LED on either page, so both indices are returned and the two pages can show
// the same state. An unknown key gives an empty list.
std::vector<int32_t> qb_Mixer::EffectGroupLeds(std::string_view effectKey) {
  for (const char* key : {"mxEffects1", "mxEffects2", "mxEffects3"})
    if (equalsNoCase(key, effectKey)) return {BO_LED_ACTIVE01_I, EFF_LED_ACTIVE01_I};
  for (const char* key : {"mxBooster1", "mxBooster2", "mxBooster3"})
    if (equalsNoCase(key, effectKey)) return {BO_LED_ACTIVE02_I, EFF_LED_ACTIVE02_I};
  return {};
}

void qb_Mixer::OrganizeContextMenu(const std::string& key) {
  auto& arranger = app_.features.view<skin::scenes::ArrangerController>();
  // A running arranger is stopped before the menu entry is carried out, whichever entry was
  // chosen.
  if (arranger.isPlaying) {
    guarded([&] { facade().SetButtonStateSilent(arranger.STOP_I, "passive", true); });
    guarded([&] { arranger.stopLeavingButton(); });
  }
  if (equalsNoCase(key, "K_LOAD_MIX") || equalsNoCase(key, "K_SAVE_MIX") || equalsNoCase(key, "K_EXPORT_SONG")) {
    guarded([&] { app_.features.view<ArrangerController>().OrganizeContextMenu(key); });
  } else if (equalsNoCase(key, "K_RESET_MIXER")) {
    guarded([&] { proxy().R_SendProxyCommand("ResetMixer", 0); });
    // After the engine's own reset, each switch goes through showSwitch, so that button, LEDs and
    // switchedOn also say off.
    for (int32_t sw : {EQ_ON_I, ECHO_ON_I, CHORUS_ON_I, REVERB_ON_I, COMPRESSOR_ON_I, STEREOWIDE_ON_I})
      showSwitch(sw, false);
  }
  // From here on the steps run for every key, including those that match no entry above.
  if (app_.state.QuicktipsOn) guarded([&] { facade().UniversalBefehl("UB_QuickTipsOn", {}); });
  guarded([&] { facade().UniversalBefehl("UB_UnLockSurface", {}); });
  guarded([&] { facade().UniversalBefehl("UB_SetFocus", {}); });
  guarded([&] { foundation().toolBox.ZeigeZeiger(); });
}

// ---------------------------------------------------------------- equalizer

void qb_Mixer::MoveEQFader(const std::string& elementName, const std::string& scrollValue) {
  if (!eqBands || elementName.size() < 2) return;
  const int32_t n = plat::text::toInt32(plat::text::val(elementName.substr(elementName.size() - 2)));
  const std::optional<double> v = number(scrollValue);
  if (n < 1 || n > 10 || !v) return;
  auto& bands = *eqBands;
  if (linkedFaders) {
    // Needs the band's old value, so it has to be worked out before the new one is stored below.
    const double d = *v - bands[n - 1].value;
    // Neighbours follow by a share of the move that falls off with distance.
    const std::pair<int32_t, int32_t> shares[] = {{-2, 25}, {-1, 75}, {1, 75}, {2, 25}};
    // Moving band 5 from 500 to 600 gives d = 100: bands 4 and 6 rise by 75, bands 3 and 7 by 25.
    // Neighbours beyond either end are skipped, and the others stop at 0 or 1000, so one at 980
    // ends at 1000 and not 1055.
    for (const auto& [offset, share] : shares) {
      const int32_t m = n + offset;
      if (m >= 1 && m <= 10) SetEQBandValue(m, bands[m - 1].value + d * share / 100);
    }
  }
  // The dragged fader is already in place on screen, so its value is only stored and sent, without
  // showBand setting the scroller again.
  bands[n - 1].value = *v;
  guarded([&] { proxy().R_MEQSetFader(n, *v / 1000.0); });
  // Redraws after the dragged band has been stored. The redraws made for the neighbours still used
  // its old value, and with unlinked faders there were none.
  showCurve();
  guarded([&] { showEqualizerPreset(facade(), COMBOBOX_EQ_I, leftFactoryCurve(*eqBands, eqListIndex)); });
}

void qb_Mixer::SetEQBandValue(int32_t band, double value) { showBand(band, std::clamp(value, 0.0, 1000.0)); }

// Brings one band's stored value, fader, engine setting and curve into line. It does no checking:
// eqBands must be filled, band must be 1 to 10 and value already within 0 to 1000.
void qb_Mixer::showBand(int32_t band, double value) {
  EQBandRecord& b = (*eqBands)[band - 1];
  b.value = value;
  guarded([&] { facade().SetScrollerValueSilent(b.elementIndex, value, false); });
  guarded([&] { proxy().R_MEQSetFader(band, value / 1000.0); });
  showCurve();
}

// The curve under the faders is a second handle on the same ten bands: a
// band dragged there moves its fader and the sound, and every fader move
// redraws the curve.
void qb_Mixer::curveMoved(const Command& c) {
  if (!eqBands) return;
  std::string_view rest = c.scroll;
  // Bands for which the text has no part keep their values, unlike in ReadEQString, where they go
  // flat.
  for (int32_t band = 1; band <= 10 && !rest.empty(); ++band) {
    // The last value needs no separator after it here: without one, the whole rest is read as the
    // number and the loop then ends.
    const std::size_t end = rest.find(kSeparator);
    const std::optional<double> v = number(std::string(rest.substr(0, end)));
    // Only bands that differ are passed on, so dragging one point does not move and send all ten.
    if (v && *v != (*eqBands)[band - 1].value) showBand(band, std::clamp(*v, 0.0, 1000.0));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + kSeparator.size());
  }
  guarded([&] { showEqualizerPreset(facade(), COMBOBOX_EQ_I, leftFactoryCurve(*eqBands, eqListIndex)); });
}

void qb_Mixer::showCurve() {
  if (!eqBands || EQUALIZER_I <= 0) return;
  std::array<double, 10> values;
  for (int32_t i = 0; i < 10; ++i) values[i] = (*eqBands)[i].value;
  // The values, without the list's closing separator, then the element's name.
  std::string text = eqText(values);
  // Cannot run below zero, since eqText has written ten separators.
  text.resize(text.size() - kSeparator.size());
  guarded([&] { facade().UniversalBefehl("UB_SetEQValues", {skin::Variant(text + "$%$MX_EQUALIZER")}); });
}

// Saves the current bands in the given slot and returns the text. A slot outside the list, or
// bands not read yet, gives an empty text and leaves the presets alone.
std::string qb_Mixer::WriteEQString(int32_t slot) {
  if (!eqBands || slot < 0 || slot >= kEqSlots) return {};
  std::array<double, 10> values;
  for (int32_t i = 0; i < 10; ++i) values[i] = (*eqBands)[i].value;
  app_.state.MixerEqPresets[slot] = eqText(values);
  return app_.state.MixerEqPresets[slot];
}

// Applies a slot's curve to the faders and the engine. An empty slot is first filled by ClearEQ,
// which calls back here with a text that is no longer empty, so the detour happens once.
void qb_Mixer::ReadEQString(int32_t slot) {
  // A slot outside the list (a damaged mix) names no curve: nothing is applied,
  // and ClearEQ is not asked either, which would ask back here without end.
  if (!eqBands || slot < 0 || slot >= kEqSlots) return;
  const std::string& text = app_.state.MixerEqPresets[slot];
  if (text.empty()) {
    ClearEQ(slot);
    return;
  }
  std::string_view rest = text;
  for (int32_t band = 1; band <= 10; ++band) {
    double value = (*eqBands)[band - 1].value;
    // A value counts only if a separator follows it. From "0$%$225" band 1 gets 0, but band 2 and
    // all later ones get 500, because rest no longer changes once no separator is found.
    const std::size_t end = rest.find(kSeparator);
    if (end == std::string_view::npos) {
      // A short text carries no value for the remaining bands: they go flat.
      value = kFlatBand;
    } else {
      // One that is no number (inf, nan) leaves the band as it was.
      if (const auto v = number(rest.substr(0, end)); v && std::isfinite(*v)) value = *v;
      rest.remove_prefix(end + kSeparator.size());
    }
    // A stored value beyond the fader's range would reach the engine as a
    // fraction above 1 or below 0.
    showBand(band, std::clamp(value, 0.0, 1000.0));
  }
  guarded([&] { showEqualizerPreset(facade(), COMBOBOX_EQ_I, leftFactoryCurve(*eqBands, eqListIndex)); });
}

// Overwrites the slot with its factory curve, or a flat one for a user slot, and applies it at
// once. The slot's previous text is lost.
void qb_Mixer::ClearEQ(int32_t slot) {
  if (!eqBands || slot < 0 || slot >= kEqSlots) return;
  app_.state.MixerEqPresets[slot] = factoryText(slot);
  ReadEQString(slot);
}

// ---------------------------------------------------------------- effect presets

void qb_Mixer::FillPresetComboBoxes() {
  SkinEngineFacade& f = facade();
  const std::string user = f.GetKonstante("T_USER");
  auto numbered = [](const std::string& key, int32_t count) {
    std::vector<std::string> keys;
    for (int32_t i = 1; i <= count; ++i) keys.push_back(key + std::to_string(i));
    return keys;
  };
  auto fill = [&](int32_t combo, const std::vector<std::string>& factoryKeys) {
    guarded([&] {
      for (const std::string& key : factoryKeys) f.ComboBox2_AddElement(combo, f.GetKonstante(key));
      for (int32_t i = 1; i <= 5; ++i) f.ComboBox2_AddElement(combo, user + " " + std::to_string(i));
      // Silent: the fill is no choice of the user's, and the text is set below.
      f.ComboBox2_SetSelectedIndexSilent(combo, 0);
    });
  };
  fill(COMBOBOX_EQ_I, {"T_HI_PASS", "T_LO_PASS", "T_BAND_PASS"});
  fill(COMBOBOX_CHORUS_I, numbered("T_C_PRESET", 5));
  fill(COMBOBOX_ECHO_I, numbered("T_E_PRESET", 10));
  fill(COMBOBOX_REVERB_I, numbered("T_R_PRESET", 10));
  for (int32_t combo : {COMBOBOX_EQ_I, COMBOBOX_CHORUS_I, COMBOBOX_ECHO_I, COMBOBOX_REVERB_I})
    guarded([&] { f.ComboBox2_SetText(combo, f.ComboBox2_GetItemText(combo, 0), ""); });
}

// The check for 0 or below keeps an unresolved index from matching an effect whose combo box was
// not resolved either.
const qb_Mixer::Effect* qb_Mixer::effectOf(int32_t comboIndex) const {
  if (comboIndex <= 0) return nullptr;
  for (const Effect& e : kEffects)
    if (this->*e.combo == comboIndex) return &e;
  return nullptr;
}

// Returns a pointer into EffectPresetList, valid only until that list changes its size. A list too
// short for the slot gives nullptr as well.
std::string* qb_Mixer::presetSlot(const Effect& effect, int32_t entry) {
  // A position outside the combo box (a damaged mix) would land in another
  // effect's slots: it names no slot at all.
  if (entry < 0 || entry >= effect.entries) return nullptr;
  const std::size_t slot = static_cast<std::size_t>(effect.firstSlot + entry);
  std::vector<std::string>& list = app_.state.EffectPresetList;
  return slot < list.size() ? &list[slot] : nullptr;
}

// Writes the effect's present levels and type into a preset slot. Echo levels 500, 300 and 1000
// with type 2 become "0500 0300 1000 2"; chorus has two levels and no type, as in "0500 0300". The
// fixed width of four digits matters, because ReadString finds the parts by position.
std::string qb_Mixer::WriteString(int32_t comboIndex, int32_t entry) {
  const Effect* e = effectOf(comboIndex);
  if (e == nullptr) return {};
  std::string text;
  for (int32_t qb_Mixer::*s : e->scrollers) {
    if (s == nullptr) break;
    if (!text.empty()) text += ' ';
    text += plat::text::zeroPadded(plat::text::toInt32(level(this->*s)), 4);
  }
  if (e->type != nullptr) text += ' ' + std::to_string(this->*e->type);
  // Without a slot for the entry nothing is stored, and the caller gets an empty text instead of
  // the one just built.
  std::string* slot = presetSlot(*e, entry);
  if (slot == nullptr) return {};
  *slot = text;
  return *slot;
}

// Applies a preset by position. An empty or missing slot sets the effect's scrollers to 500 and
// its type to 0.
void qb_Mixer::ReadString(int32_t comboIndex, int32_t entry) {
  const Effect* e = effectOf(comboIndex);
  if (e == nullptr) return;
  const std::string* slot = presetSlot(*e, entry);
  const std::string text = slot != nullptr ? *slot : std::string();
  // Each level takes four digits and a space, so scroller i starts at i * 5: in "0500 0300 1000 2"
  // the second is "0300". The length test keeps substr from throwing on a short text, and a level
  // that is missing or unreadable leaves its scroller as it was.
  for (std::size_t i = 0; i < e->scrollers.size() && e->scrollers[i] != nullptr; ++i) {
    std::optional<double> v = kFlatBand;
    if (!text.empty()) v = text.size() > i * 5 ? number(std::string_view(text).substr(i * 5, 4)) : std::nullopt;
    if (v) setLevel(this->*e->scrollers[i], *v);
  }
  if (e->type == nullptr) return;
  int32_t& type = this->*e->type;
  if (text.empty()) {
    type = 0;
  } else if (text.size() >= 16 && text[15] >= '0' && text[15] <= '9') {
    // Position 15 follows three levels of five characters each. A text too short to reach it, or
    // with no digit there, keeps the present type.
    type = text[15] - '0';
  }
  showType(*e, type);
}

void qb_Mixer::showType(const Effect& effect, int32_t type) {
  // Must come first, because type is used as an index into the five buttons below.
  if (type < 0 || type > 4) return;
  const std::array<int32_t, 5>& buttons = this->*effect.typeButtons;
  guarded([&] { facade().SetButtonStateSilent(buttons[type], "active", true); });
  // As a click on the button: a range missing either end names no type.
  if (buttons[0] <= 0 || buttons[4] <= 0 || buttons[type] <= 0) return;
  guarded([&] { (proxy().*effect.sendType)(type); });
}

// ---------------------------------------------------------------- mix settings

namespace {
// The group under which GetMixerFX writes and SetMixerFX reads. Both must use the same number, or
// a stored mix would not be found again.
constexpr int32_t kMixGroup = 5;
}

// Copies the mixer's state into the persistence store. Switches and levels come from the mixer's
// own arrays, while the link setting is read from its button. The keys have to match those in
// SetMixerFX.
void qb_Mixer::GetMixerFX() {
  MCPersistanceMaster2* store = app_.persistenceMaster;
  if (store == nullptr) return;
  SkinEngineFacade& f = facade();
  auto set = [&](std::string_view key, const std::string& value) {
    guarded([&] { store->SetPersistantValue(kMixGroup, key, value); });
  };
  auto state = [&](int32_t element) {
    std::string s;
    guarded([&] { s = f.GetButtonState(element); });
    return s;
  };
  auto switched = [&](int32_t element) { return std::string(isOn(element) ? "active" : "passive"); };
  auto scroll = [&](int32_t element) { return std::to_string(plat::text::toInt32(level(element))); };
  set("mxEQPre", std::to_string(eqListIndex));
  set("mxEQString", WriteEQString(eqListIndex));
  set("mxChorPre", std::to_string(cListIndex));
  set("mxEchoPre", std::to_string(eListIndex));
  set("mxRevPre", std::to_string(rListIndex));
  set("mxEQOn", switched(EQ_ON_I));
  set("mxChorOn", switched(CHORUS_ON_I));
  set("mxEchoOn", switched(ECHO_ON_I));
  set("mxRevOn", switched(REVERB_ON_I));
  set("mxCompOn", switched(COMPRESSOR_ON_I));
  set("mxStereoOn", switched(STEREOWIDE_ON_I));
  // WriteEQString above has just refreshed this slot, so "mxEQFader" normally repeats the curve in
  // "mxEQString". The check keeps a position outside the list from indexing the presets.
  const bool slotExists = eqListIndex >= 0 && eqListIndex < kEqSlots;
  set("mxEQFader", slotExists ? app_.state.MixerEqPresets[eqListIndex] : std::string());
  set("mxEQLink", state(LINKEDFADERS_I));
  set("mxChorSpeed", scroll(CHORUS_SPEED_I));
  set("mxChorVol", scroll(CHORUS_VOLUME_I));
  set("mxEchoTime", scroll(ECHO_TIME_I));
  set("mxEchoFeed", scroll(ECHO_FEEDBACK_I));
  set("mxEchoVol", scroll(ECHO_VOLUME_I));
  set("mxEchoType", std::to_string(echoType));
  set("mxRevDelay", scroll(REVERB_PREDELAY_I));
  set("mxRevTime", scroll(REVERB_TIME_I));
  set("mxRevVol", scroll(REVERB_VOLUME_I));
  set("mxRevType", std::to_string(reverbType));
  set("mxCompDrive", scroll(COMPRESSOR_DRIVE_I));
  set("mxCompGain", scroll(COMPRESSOR_GAIN_I));
  set("mxStereoInt", scroll(STEREOWIDE_INTENSITY_I));
}

// Restores one combo box position. A missing or unreadable value counts as 0, and listIndex takes
// the number even if the box has no such entry. The store is used without a null test, which
// SetMixerFX has made beforehand.
void qb_Mixer::applyListPosition(const char* key, int32_t combo, int32_t& listIndex) {
  const std::string text = app_.persistenceMaster->GetPersistantValue(key, kMixGroup);
  listIndex = plat::text::toInt32(number(text).value_or(0));
  SkinEngineFacade& f = facade();
  guarded([&] {
    // A position the combo box does not have leaves its selection and text as they were.
    if (listIndex < 0 || listIndex >= f.ComboBox2_GetListCount(combo)) return;
    // Silent, so that restoring a mix is not taken for a choice by the user; the curves and levels
    // are restored separately from their own keys.
    f.ComboBox2_SetSelectedIndexSilent(combo, listIndex);
    f.ComboBox2_SetText(combo, f.ComboBox2_GetItemText(combo, listIndex), "");
  });
}

// Restores the state that GetMixerFX stored. List positions come before the curves, because a
// curve is written to the slot that eqListIndex names, and the switches come last.
void qb_Mixer::SetMixerFX() {
  MCPersistanceMaster2* store = app_.persistenceMaster;
  if (store == nullptr) return;
  SkinEngineFacade& f = facade();
  auto get = [&](std::string_view key) { return store->GetPersistantValue(key, kMixGroup); };
  // Stores the text in the current slot before applying it, so the preset itself takes on the
  // mix's curve.
  auto eqCurve = [&](const std::string& text) {
    if (eqListIndex < 0 || eqListIndex >= kEqSlots) return;
    app_.state.MixerEqPresets[eqListIndex] = text;
    ReadEQString(eqListIndex);
  };
  // Keys without a readable number are passed over, so those scrollers keep their present levels.
  auto scrollers = [&](std::initializer_list<std::pair<const char*, int32_t>> keys) {
    for (const auto& [key, element] : keys)
      if (const auto v = number(get(key))) setLevel(element, *v);
  };
  auto type = [&](const char* key, const Effect& effect) {
    const auto v = number(get(key));
    if (!v) return;
    this->*effect.type = plat::text::toInt32(*v);
    showType(effect, this->*effect.type);
  };

  applyListPosition("mxEQPre", COMBOBOX_EQ_I, eqListIndex);
  // A mix without this curve falls back to the slot's factory curve instead of keeping the one
  // from the mix before.
  if (const std::string curve = get("mxEQString"); !curve.empty())
    eqCurve(curve);
  else
    ClearEQ(eqListIndex);
  applyListPosition("mxChorPre", COMBOBOX_CHORUS_I, cListIndex);
  applyListPosition("mxEchoPre", COMBOBOX_ECHO_I, eListIndex);
  applyListPosition("mxRevPre", COMBOBOX_REVERB_I, rListIndex);
  // Applied after "mxEQString", so this curve wins when both are stored and differ.
  if (const std::string curve = get("mxEQFader"); !curve.empty()) eqCurve(curve);
  linkedFaders = isActive(get("mxEQLink"));
  // Lights the button that matches linkedFaders, the value MoveEQFader goes by.
  guarded([&] { f.SetButtonStateSilent(linkedFaders ? LINKEDFADERS_I : INDIVIDUALFADERS_I, "active", true); });
  scrollers({{"mxChorSpeed", CHORUS_SPEED_I},
             {"mxChorVol", CHORUS_VOLUME_I},
             {"mxEchoTime", ECHO_TIME_I},
             {"mxEchoFeed", ECHO_FEEDBACK_I},
             {"mxEchoVol", ECHO_VOLUME_I}});
  type("mxEchoType", kEffects[0]);
  scrollers({{"mxRevDelay", REVERB_PREDELAY_I}, {"mxRevTime", REVERB_TIME_I}, {"mxRevVol", REVERB_VOLUME_I}});
  type("mxRevType", kEffects[1]);
  scrollers({{"mxCompDrive", COMPRESSOR_DRIVE_I},
             {"mxCompGain", COMPRESSOR_GAIN_I},
             {"mxStereoInt", STEREOWIDE_INTENSITY_I}});
  // The switches come last, so every effect has its values before it sounds.
  const std::pair<const char*, int32_t> switches[] = {{"mxEQOn", EQ_ON_I},           {"mxChorOn", CHORUS_ON_I},
                                                      {"mxEchoOn", ECHO_ON_I},       {"mxRevOn", REVERB_ON_I},
                                                      {"mxCompOn", COMPRESSOR_ON_I}, {"mxStereoOn", STEREOWIDE_ON_I}};
  // An empty text means the mix stored nothing for this switch, which is different from "passive":
  // the switch is left as it is instead of being turned off.
  for (const auto& [key, element] : switches)
    if (const std::string s = get(key); !s.empty()) showSwitch(element, isActive(s));
  // The LED set starts empty for each mix; a switch the mix stores nothing
  // for keeps its state, and its LEDs must go on showing it.
  for (const Switch& sw : kSwitches) guarded([&] { app_.main().SetMixerEffectLeds(this->*sw.element, sw.ledKey); });
}
