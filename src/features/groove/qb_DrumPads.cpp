#include "features/groove/qb_DrumPads.h"

#include <algorithm>
#include <tuple>

#include "control/LongWork.h"
#include "control/NameQuestion.h"
#include "control/ShownValues.h"
#include "engine/EngineFacts.h"
#include "engine/ProgramServices.h"
#include "control/ArrangerController.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/gui/Gui.h"
#include "platform/gui/Types.h"
#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"
#include "platform/gui/VirtualKeys.h"

using plat::text::equalsNoCase;
using plat::text::toUpper;
using plat::text::zeroPadded;

namespace {

constexpr int32_t kMixGroup = 7;  // "Gruppe3", saved inside the mix file

std::string nn(int32_t pad) { return zeroPadded(pad, 2); }
std::string labelName(int32_t pad) { return "DM_SAMPLENAME" + nn(pad) + "_TEXT"; }

// The pad number in the last two characters of an element name.
int32_t lastTwoDigits(const std::string& name) {
  if (name.size() < 2) return 0;
  const auto n = plat::text::parseNumber(name.substr(name.size() - 2));
  return n ? plat::text::toInt32(*n) : 0;
}

// The keyboard pads, in the order they are polled.
constexpr std::pair<const char*, int32_t> kPadKeys[] = {
    {"E", 1}, {"D", 2},  {"C", 3},  {"R", 4},  {"F", 5},  {"V", 6},  {"1", 7},  {"2", 8},
    {"3", 9}, {"4", 10}, {"5", 11}, {"6", 12}, {"7", 13}, {"8", 14}, {"9", 15}, {"0", 16}};

// A stored on/off switch: anything but 0 is on. A mix may hold -1 for on;
// the engine takes only 1 and 0.
int32_t switchValue(double stored) { return plat::text::toInt32(stored) != 0 ? 1 : 0; }

}  // namespace

qb_AudioProxy& qb_DrumPads::proxy() { return app_.services->proxy; }

DrumPadRecord* qb_DrumPads::pad(int32_t n) {
  return padsMade && n >= 1 && n <= kPads ? &drumPads[std::size_t(n - 1)] : nullptr;
}

int32_t qb_DrumPads::elementOf(const std::string& name) { return skin().GetElementIndex(name); }

bool qb_DrumPads::active(int32_t index) { return equalsNoCase(skin().GetButtonState(index), "active"); }

void qb_DrumPads::setText(int32_t index, const std::string& text, const std::string& colour) {
  guarded([&] { skin().SetText(index, text, colour, ""); });
  guarded([&] { skin().RefreshElement(index); });
}

// ---------------------------------------------------------------- protocol

void qb_DrumPads::FirstInit() {
  for (int32_t i = 1; i <= kPads; ++i) PAD_I[std::size_t(i - 1)] = nameIndex("DP_PAD" + nn(i));
  resolve({{"DP_PAD01_FX", &PAD01_FX_I},
           {"DP_PAD01_REVERSE", &PAD01_REVERSE_I},
           {"DP_GG_DRUMPADS", &GG_DRUMPADS_I},
           {"DP_GG_MATRIX", &GG_MATRIX_I}});
  for (int32_t i = 1; i <= kPads; ++i) ED_I[std::size_t(i - 1)] = nameIndex("DP_ED" + nn(i));
  for (int32_t i = 1; i <= kPads; ++i) ED_PAD_I[std::size_t(i - 1)] = nameIndex("DP_ED_PAD" + nn(i));
  resolve({{"DP_PAD01_VOLUME_SCROLL", &VOLUME_SCROLL_I},
           {"DP_PAD01_PITCH_SCROLL", &PITCH_SCROLL_I},
           {"DP_PAN", &PAN_I},
           {"DP_BACKGROUND", &BACKGROUND_I},
           {"DP_PAD01_SAMPLENAME_TEXT", &SAMPLENAME_TEXT_I},
           {"DP_PAD01_PITCH_TEXT", &PITCH_TEXT_I},
           {"DP_SCENEGROUP", &SCENEGROUP_I},
           {"DP_EDITGROUP", &EDITGROUP_I},
           {"DP_ED_PAD_GROUP", &ED_PAD_GROUP_I}});
}

void qb_DrumPads::SecondInit() {
  InitDrums();
  guarded([&] { InitPadRects(); });
  chooseEditPad(1);
  guarded([&] { sceneHwnd = skin().GetSceneWindowHwnd(skin().GetSceneIndex("DRUMPADS")); });
  // A pad plays whole semitones: the slider stands on the one it plays.
  guarded([&] { skin().SetScrollerWholeValues(PITCH_SCROLL_I); });
  shownvalues::give(app_, this, [this] { return ShownValues(); });
}

// The edit panel's switches and sliders, as their commands send them, beside
// what the engine holds for the edit pad.
std::vector<ShownValue> qb_DrumPads::ShownValues() {
  std::vector<ShownValue> out;
  const std::optional<enginefacts::PadValues> held = enginefacts::groovePad(editPad - 1);
  if (!held || pad(editPad) == nullptr) return out;
  const auto lit = [&](int32_t element) { return guardedOr(false, [&] { return active(element); }) ? 1.0 : 0.0; };
  const auto at = [&](int32_t element) { return guardedOr(0.0, [&] { return skin().GetScrollerValue_dbl(element); }); };
  const std::tuple<const char*, int32_t, double, double> rows[] = {
      {"DP_PAD01_FX", PAD01_FX_I, lit(PAD01_FX_I), held->fx},
      {"DP_PAD01_REVERSE", PAD01_REVERSE_I, lit(PAD01_REVERSE_I), held->reverse},
      {"DP_PAD01_VOLUME_SCROLL", VOLUME_SCROLL_I, at(VOLUME_SCROLL_I) / 1000.0, held->volume},
      {"DP_PAD01_PITCH_SCROLL", PITCH_SCROLL_I, at(PITCH_SCROLL_I) / 12.0, held->pitch},
      {"DP_PAN", PAN_I, at(PAN_I) / 1000.0, held->pan},
  };
  for (const auto& [name, element, shown, engine] : rows)
    if (element > 0) out.push_back({name, shown, engine});
  return out;
}

void qb_DrumPads::InitDrums() {
  for (int32_t i = 1; i <= kPads; ++i) {
    DrumPadRecord r;
    r.number = i;
    r.name = "snare " + nn(i);
    drumPads[std::size_t(i - 1)] = r;
  }
  padsMade = true;
}

int32_t qb_DrumPads::TakeCommand(const std::string& befehl, const std::string& befehlValue,
                                 const std::string& elementName, int32_t elementIndex, const std::string& scrollValue) {
  if (equalsNoCase(befehl, "KontextMenu")) {
    OrganizeContextMenu(befehlValue);
    return 0;
  }
  const auto is = [&](int32_t index) { return index > 0 && index == elementIndex; };
  const auto among = [&](const std::array<int32_t, kPads>& list) {
    return elementIndex > 0 && std::find(list.begin(), list.end(), elementIndex) != list.end();
  };
  // The edit panel acts on the edit pad; with none selected (or while a mix
  // load re-selects it) there is no pad to change.
  DrumPadRecord* edit = pad(editPad);
  const bool editing = editPad >= 1 && editPad <= kPads;
  const auto scrolled = [&]() -> std::optional<int32_t> {
    const auto v = plat::text::parseNumber(scrollValue);
    if (!v) return std::nullopt;
    return plat::text::toInt32(*v);
  };
  int32_t result = 1;
  if (among(PAD_I)) {
    guarded([&] { proxy().R_GroovePlayPad(int16_t(lastTwoDigits(elementName) - 1)); });
  } else if (is(PAD01_FX_I) || is(PAD01_REVERSE_I)) {
    if (!isUpdatingEdit && editing) {
      const int32_t on = active(elementIndex) ? 1 : 0;
      if (is(PAD01_FX_I)) {
        guarded([&] { proxy().R_GroovePadFxToggle(int16_t(editPad - 1), on); });
        if (edit) edit->fx = on;
      } else {
        guarded([&] { proxy().R_GroovePadReverseToggle(editPad - 1, on); });
        if (edit) edit->rev = on;
      }
    }
  } else if (is(GG_MATRIX_I)) {
    guarded([&] { app_.services->foundation.toolBox.ZeigeUhr(); });
    actualSubScene = "DRUMMATRIX";
    // The matrix page's button lit; a click on it does nothing more.
    if (auto* matrix = app_.features.published<skin::scenes::DrumMatrixController>())
      guarded([&] { skin().SetButtonStateSilent(matrix->GG_MATRIX_I, "active", true); });
    guarded([&] { app_.organizer().SzenenUmschalten("GrooveGenerator"); });
  } else if (among(ED_I)) {
    selectEditPad(lastTwoDigits(elementName));
  } else if (is(VOLUME_SCROLL_I)) {
    if (const auto v = scrolled(); v && editing) {
      double engineValue = *v / 1000.0;
      guarded([&] { proxy().R_GrooveSetPadVolume(editPad - 1, engineValue); });
      if (!isUpdatingEdit && edit) edit->vol = *v;
    }
  } else if (is(PITCH_SCROLL_I)) {
    if (const auto v = scrolled(); v && editing && *v != lastPitch) {
      lastPitch = *v;
      guarded([&] { proxy().R_GrooveSetPadPitch(editPad - 1, *v / 12.0); });
      if (!isUpdatingEdit && edit) edit->pitch = *v;
      if (edit) setText(PITCH_TEXT_I, std::to_string(edit->pitch));
    }
  } else if (is(PAN_I)) {
    if (const auto v = scrolled(); v && editing) {
      guarded([&] { proxy().R_GrooveSetPadPanorama(editPad - 1, *v / 1000.0); });
      if (!isUpdatingEdit && edit) edit->pan = *v;
    }
  } else if (is(GG_DRUMPADS_I) || among(ED_PAD_I) || is(BACKGROUND_I) || is(SAMPLENAME_TEXT_I) || is(SCENEGROUP_I) ||
             is(EDITGROUP_I) || is(ED_PAD_GROUP_I)) {
    // Elements of the page that do nothing themselves.
  } else {
    result = 0;
  }
  guarded([&] { app_.services->foundation.toolBox.ZeigeZeiger(); });
  return result;
}

void qb_DrumPads::chooseEditPad(int32_t n) {
  guarded([&] { skin().SetButtonStateSilent(elementOf("DP_ED" + nn(n)), "active", true); });
  guarded([&] { selectEditPad(n); });
  guarded([&] { app_.services->foundation.toolBox.ZeigeZeiger(); });
}

void qb_DrumPads::selectEditPad(int32_t n) {
  guarded([&] { app_.services->foundation.toolBox.ZeigeUhr(); });
  if (n == editPad || n < 1 || n > kPads) return;
  isUpdatingEdit = true;
  editPad = n;
  guarded([&] { skin().SetButtonStateSilent(elementOf("DP_ED_PAD" + nn(n)), "active", true); });
  if (const DrumPadRecord* r = pad(n)) {
    setText(SAMPLENAME_TEXT_I, toUpper(r->name));
    guarded([&] { skin().SetButtonStateSilent(PAD01_FX_I, r->fx != 0 ? "active" : "passive", true); });
    guarded([&] { skin().SetButtonStateSilent(PAD01_REVERSE_I, r->rev != 0 ? "active" : "passive", true); });
    guarded([&] { skin().SetScrollerValueSilent(VOLUME_SCROLL_I, r->vol, true); });
    guarded([&] { skin().SetScrollerValueSilent(PITCH_SCROLL_I, r->pitch, true); });
    // The pitch scroller now stands at this pad's pitch: the next move is
    // compared with that, not with the value another pad last took.
    lastPitch = r->pitch;
    setText(PITCH_TEXT_I, std::to_string(r->pitch));
    guarded([&] { skin().SetScrollerValueSilent(PAN_I, r->pan, true); });
  }
  isUpdatingEdit = false;
}

void qb_DrumPads::ReopenEditPad() {
  // The pad number indexes the pads' records: a pad outside 1..16 (0 before
  // any panel was opened) reopens pad 1, as a click on its button does, and
  // with or without that button in the skin the edit pad ends inside 1..16.
  int32_t n = editPad;
  if (n < 1 || n > kPads) n = 1;
  editPad = -1;
  if (elementOf("DP_ED" + nn(n)) > 0) chooseEditPad(n);
  if (editPad < 1 || editPad > kPads) editPad = n;
}

void qb_DrumPads::showLabel(int32_t n, const std::string& colour) {
  if (const DrumPadRecord* r = pad(n)) setText(elementOf(labelName(n)), toUpper(r->name), colour);
}

void qb_DrumPads::MakeDrumActive(int32_t n) {
  guarded([&] { proxy().R_GroovePlayPad(int16_t(n - 1)); });
  showLabel(n, app_.state.ActiveTextColour);
}

void qb_DrumPads::MakeDrumPassive(int32_t n) { showLabel(n, app_.state.PassiveTextColour); }

void qb_DrumPads::ReadDrumPadsFromEngine() {
  for (int32_t i = 0; i < kPads; ++i) {
    DrumPadRecord* r = pad(i + 1);
    if (!r) return;
    guarded([&] { r->fx = proxy().R_GrooveGetPadFX(i); });
    guarded([&] { r->vol = proxy().R_GrooveGetPadVolume(i) * 1000.0; });
    guarded([&] { r->pitch = plat::text::toInt32(proxy().R_GrooveGetPadPitch(i) * 24.0 - 12.0); });
    guarded([&] { r->pan = proxy().R_GrooveGetPadPanorama(i) * 1000.0; });
    guarded([&] { r->rev = proxy().R_GrooveGetPadReverse(i); });
  }
}

// ---------------------------------------------------------------- keyboard pads and hit tests

void qb_DrumPads::EachPass(PassPoint point) {
  if (point == PassPoint::AfterTransport && equalsNoCase(app_.organizer().actualScene(), app_.state.SceneDrumPads))
    guarded([&] { CheckDrums(); });
}

void qb_DrumPads::CheckDrums() {
  if (app_.state.DialogModalFlag) return;
  for (const auto& [key, n] : kPadKeys) CheckDrumKey(key, n);
}

void qb_DrumPads::CheckDrumKey(const std::string& key, int32_t n) {
  const int32_t element = nameIndex("DP_PAD" + nn(n));
  if (app_.main().IsKeyDown(key)) {
    if (!active(element)) guarded([&] { skin().SetButtonStateSilent(element, "active", false); });
    return;
  }
  bool leftHeld = false;
  guarded([&] { leftHeld = plat::gui::running() && plat::gui::ws().getAsyncKeyState(1) < 0; });
  if (active(element) && !leftHeld) guarded([&] { skin().SetButtonStateSilent(element, "passive", false); });
}

namespace {

int32_t pixelsOf(int32_t twips) { return plat::text::toInt32(double(twips) / plat::gui::TwipsPerPixel); }

}  // namespace

void qb_DrumPads::InitPadRects() {
  fillRects(
      "DRUMPADS", [](int32_t i) { return "DP_PAD" + nn(i); }, &DrumPadRecord::padLeft, &DrumPadRecord::padTop,
      &DrumPadRecord::padRight, &DrumPadRecord::padBottom);
}

void qb_DrumPads::InitLabels() {
  fillRects("DRUMMATRIX", labelName, &DrumPadRecord::labelLeft, &DrumPadRecord::labelTop, &DrumPadRecord::labelRight,
            &DrumPadRecord::labelBottom);
}

// Each pad's element on the scene, in pixels of the centred skin: the scene's
// place (kept in twips) plus the element's place in it.
void qb_DrumPads::fillRects(const std::string& sceneName, std::string (*elementName)(int32_t),
                            int32_t DrumPadRecord::*left, int32_t DrumPadRecord::*top, int32_t DrumPadRecord::*right,
                            int32_t DrumPadRecord::*bottom) {
  const int32_t scene = skin().GetSceneIndex(sceneName);
  const int32_t sceneLeft = pixelsOf(skin().Scene_GetSceneLeft(scene));
  const int32_t sceneTop = pixelsOf(skin().Scene_GetSceneTop(scene));
  for (int32_t i = 1; i <= kPads; ++i) {
    DrumPadRecord* r = pad(i);
    if (!r) return;
    const skin::Variant e(elementOf(elementName(i)));
    r->*left = skin().GetElemetLeft(e) + sceneLeft;
    r->*top = skin().GetElemetTop(e) + sceneTop;
    r->*right = r->*left + skin().GetElemetWidth(e);
    r->*bottom = r->*top + skin().GetElemetHeight(e);
  }
}

int32_t qb_DrumPads::GetPadAtPoint(int32_t x, int32_t y) {
  x -= skin().GetCenterX();
  y -= skin().GetCenterY();
  for (int32_t i = 1; i <= kPads; ++i) {
    const DrumPadRecord* r = pad(i);
    if (r && r->padLeft < x && x < r->padRight && r->padTop < y && y < r->padBottom) return i;
  }
  return 0;
}

namespace {

// The label test has no right edge: a point right of a label's left edge in
// its band (the matrix row beside it) belongs to that label.
int32_t labelAt(qb_DrumPads& pads, int32_t x, int32_t y) {
  for (int32_t i = 1; i <= qb_DrumPads::kPads; ++i) {
    const DrumPadRecord* r = pads.pad(i);
    if (r && r->labelLeft < x && r->labelTop < y && y < r->labelBottom) return i;
  }
  return 0;
}

}  // namespace

int32_t qb_DrumPads::GetLabelAtPoint(int32_t x, int32_t y) {
  const int32_t n = labelAt(*this, x - skin().GetCenterX(), y - skin().GetCenterY());
  OnLabel(0, 0);
  return n;
}

int32_t qb_DrumPads::OnLabel(int32_t x, int32_t y) {
  const int32_t n = labelAt(*this, x - skin().GetCenterX(), y - skin().GetCenterY());
  if (n != 0) {
    if (onLabelOn) return n;
    onLabelPad = n;
    onLabelElement = elementOf(labelName(n));
    showLabel(n, app_.state.ActiveTextColour);
    onLabelOn = true;
    return n;
  }
  if (onLabelOn && onLabelElement > 0) showLabel(onLabelPad, app_.state.PassiveTextColour);
  onLabelElement = 0;
  onLabelPad = 0;
  onLabelOn = false;
  return 0;
}

int32_t qb_DrumPads::OverPad(int32_t x, int32_t y) {
  const int32_t n = GetPadAtPoint(x, y);
  if (n != 0) {
    if (overPadOn) return n;
    overPadElement = elementOf("DP_PAD" + nn(n));
    guarded([&] { skin().SetButtonStateSilent(overPadElement, "active", true); });
    overPadOn = true;
    return n;
  }
  if (overPadOn && overPadElement > 0) guarded([&] { skin().SetButtonStateSilent(overPadElement, "passive", true); });
  overPadElement = 0;
  overPadOn = false;
  return 0;
}

void qb_DrumPads::DropOnPad(int32_t x, int32_t y, const std::string& sampleName) {
  int32_t n = 0;
  if (equalsNoCase(app_.organizer().actualScene(), "DRUMPADS")) {
    n = GetPadAtPoint(x, y);
  } else {
    n = GetLabelAtPoint(x, y);
    if (n == 0) return;
  }
  if (n != 0) chooseEditPad(n);
  DrumPadRecord* r = pad(editPad);
  if (!r) return;  // no edit pad yet: the sample has no pad to go to
  r->name = sampleName;
  std::string name = sampleName;
  guarded([&] { proxy().R_GrooveSetPadSound(int16_t(editPad - 1), name); });
  readPlayedSounds(app_);
  setText(elementOf(labelName(editPad)), toUpper(app_.services->foundation.toolBox2.FindFile(r->name)));
  setText(SAMPLENAME_TEXT_I, toUpper(r->name));
}

void qb_DrumPads::FreeWilly() {
  for (int32_t i = 1; i <= kPads; ++i)
    guarded([&] { skin().Button_SetShapedButton_IgnoreFindwindowCheck(elementOf("DP_PAD" + nn(i)), true); });
}

void qb_DrumPads::KillWilly() {
  for (int32_t i = 1; i <= kPads; ++i)
    guarded([&] { skin().Button_SetShapedButton_IgnoreFindwindowCheck(elementOf("DP_PAD" + nn(i)), false); });
}

// ---------------------------------------------------------------- settings in the mix

void qb_DrumPads::GetDrumPads() {
  MCPersistanceMaster2* store = app_.persistenceMaster;
  if (!store) return;
  for (int32_t i = 1; i <= kPads; ++i) {
    const DrumPadRecord* r = pad(i);
    if (!r) return;
    const std::string k = nn(i);
    store->SetPersistantValue(kMixGroup, "dpFX" + k, std::to_string(r->fx));
    store->SetPersistantValue(kMixGroup, "dpRev" + k, std::to_string(r->rev));
    store->SetPersistantValue(kMixGroup, "dpVol" + k, plat::text::numberToText(r->vol));
    store->SetPersistantValue(kMixGroup, "dpPitch" + k, std::to_string(r->pitch));
    store->SetPersistantValue(kMixGroup, "dpPan" + k, plat::text::numberToText(r->pan));
    store->SetPersistantValue(kMixGroup, "dpName" + k, r->name);
    store->SetPersistantValue(kMixGroup, "dpNummer" + k, std::to_string(r->nummer));
  }
}

void qb_DrumPads::SampleRenamed(const std::string& oldName, const std::string& newName) {
  // The names the mix being opened keeps are applied after its samples are
  // taken out: those too, or the pad would ask for the old name again.
  if (MCPersistanceMaster2* store = app_.persistenceMaster)
    for (int32_t i = 1; i <= kPads; ++i)
      if (equalsNoCase(store->GetPersistantValue("dpName" + nn(i), kMixGroup), oldName))
        store->SetPersistantValue(kMixGroup, "dpName" + nn(i), newName);
  bool sent = false;
  for (int32_t i = 1; i <= kPads; ++i) {
    DrumPadRecord* r = pad(i);
    if (r == nullptr || !equalsNoCase(r->name, oldName)) continue;
    r->name = newName;
    // A sound gone from the pool the engine's pad has let go already: the pad is empty.
    if (newName.empty()) r->nummer = 0;
    std::string name = newName;
    if (!newName.empty()) guarded([&] { proxy().R_GrooveSetPadSound(int16_t(i - 1), name); });
    sent = true;
    setText(nameIndex(labelName(i)), toUpper(r->name));
    if (i == editPad) setText(SAMPLENAME_TEXT_I, toUpper(r->name));
  }
  if (sent) readPlayedSounds(app_);
}

// A mix from elsewhere may hold any number: volume and panorama are held to
// 0..1000 and the pitch to the octave either way that the engine takes.
constexpr int32_t kMostPadPitch = 12;

void qb_DrumPads::SetDrumPads() {
  MCPersistanceMaster2* store = app_.persistenceMaster;
  if (!store) return;
  for (int32_t i = 1; i <= kPads; ++i) {
    DrumPadRecord* r = pad(i);
    if (!r) return;
    const std::string k = nn(i);
    const int16_t enginePad = int16_t(i - 1);
    const auto number = [&](const std::string& key) {
      return plat::text::parseNumber(store->GetPersistantValue(key + k, kMixGroup));
    };
    const std::string storedName = store->GetPersistantValue("dpName" + k, kMixGroup);
    if (!storedName.empty()) {
      // A name with a drive path is a file of another computer: the pad keeps
      // its sound, which is sent again.
      if (storedName.find(":\\") == std::string::npos) r->name = storedName;
      std::string name = r->name;
      guarded([&] { proxy().R_GrooveSetPadSound(enginePad, name); });
      setText(nameIndex(labelName(i)), toUpper(r->name));
    }
    if (const auto v = number("dpFX")) {
      r->fx = switchValue(*v);
      guarded([&] { proxy().R_GroovePadFxToggle(enginePad, r->fx); });
    }
    if (const auto v = number("dpRev")) {
      r->rev = switchValue(*v);
      guarded([&] { proxy().R_GroovePadReverseToggle(enginePad, r->rev); });
    }
    if (const auto v = number("dpVol")) {
      r->vol = std::clamp(*v, 0.0, 1000.0);
      double engineValue = r->vol / 1000.0;
      guarded([&] { proxy().R_GrooveSetPadVolume(enginePad, engineValue); });
    }
    if (const auto v = number("dpPitch")) {
      r->pitch = std::clamp(plat::text::toInt32(*v), -kMostPadPitch, kMostPadPitch);
      guarded([&] { proxy().R_GrooveSetPadPitch(enginePad, r->pitch / 12.0); });
    }
    if (const auto v = number("dpPan")) {
      r->pan = std::clamp(*v, 0.0, 1000.0);
      guarded([&] { proxy().R_GrooveSetPadPanorama(enginePad, r->pan / 1000.0); });
    }
    if (const auto v = number("dpNummer")) r->nummer = plat::text::toInt32(*v);
    MakeDrumPassive(i);
  }
  readPlayedSounds(app_);
}

// ---------------------------------------------------------------- the groove export

void qb_DrumPads::OrganizeContextMenu(const std::string& key) {
  if (auto* arranger = app_.features.published<ArrangerController>(); arranger && arranger->isPlaying)
    arranger->stopPushed();
  if (equalsNoCase(key, "K_SAVE")) guarded([&] { SaveGrooveDialog(); });
  if (app_.state.QuicktipsOn) guarded([&] { skin().UniversalBefehl("UB_QuickTipsOn", {}); });
  guarded([&] { skin().UniversalBefehl("UB_UnLockSurface", {}); });
  guarded([&] { skin().UniversalBefehl("UB_SetFocus", {}); });
  guarded([&] { app_.services->foundation.toolBox.ZeigeZeiger(); });
}

void qb_DrumPads::SaveGrooveDialog() {
  FoundationContext& f = app_.services->foundation;
  std::string label;
  const std::string mixName = app_.state.CurrentMixName.empty() ? "Start" : app_.state.CurrentMixName;
  grooveSavePath = f.toolBox.SearchSavePath(mixName, "groove", label, "");
  const std::string proposed = f.toolBox2.FindFile(grooveSavePath);
  auto& message = app_.features.view<skin::scenes::MessageController>();
  message.Ask(sampleNameQuestion(app_.state, proposed, grooveSavePath,
                                 [this](const std::string& typed) { DLT001_SampleName_Answer(1, typed); }));
}

void qb_DrumPads::DLT001_SampleName_Answer(int32_t button, const std::string& newName) {
  if (button != 1) return;
  FoundationContext& f = app_.services->foundation;
  // A name no file can have is asked for again, with the reason.
  const UB_ToolBox::TypedSaveName name = f.toolBox.SaveNameFor(grooveSavePath, newName);
  if (!name.trouble.empty())
    return app_.features.view<skin::scenes::MessageController>().AskNameAgain(name.trouble, newName);
  grooveSavePath = name.path;
  // Only a wave written whole becomes a sample; a failed one is told, and
  // whatever file had the name before is as it was.
  if (guardedOr(1, [&] { return proxy().R_GrooveExportClip(grooveSavePath); }) != 0) {
    guarded([&] { f.toolBox.FileMessage("M_WRITE_FAILED", grooveSavePath); });
    return;
  }
  guarded([&] { app_.features.view<skin::scenes::SamplePoolController>().AddSample(grooveSavePath); });
}

namespace {

// The keyboard drum pads: E D C R F V play pads 1 to 6, the digits 1..9, 0
// (main row or number pad) pads 7 to 16; 0 for any other key.
int32_t padOfKey(int16_t key) {
  namespace vk = plat::gui::vk;
  const char letters[] = {'E', 'D', 'C', 'R', 'F', 'V'};
  for (int32_t i = 0; i < 6; ++i)
    if (key == letters[i]) return i + 1;
  int32_t digit = -1;
  if (key >= '0' && key <= '9') digit = key - '0';
  if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9) digit = key - vk::Numpad0;
  if (digit < 0) return 0;
  return digit == 0 ? 16 : digit + 6;
}

}  // namespace

bool qb_DrumPads::TakeKey(int16_t keyCode, int16_t shift, bool down) {
  if (shift == 2) {
    const std::string scene = app_.organizer().actualScene();
    if (!down || keyCode != 'S' || !(equalsNoCase(scene, "DRUMPADS") || equalsNoCase(scene, "DRUMMATRIX")))
      return false;
    guarded([&] { OrganizeContextMenu("K_SAVE"); });
    return true;
  }
  const int32_t pad = shift == 0 ? padOfKey(keyCode) : 0;
  if (pad == 0) return false;
  FoundationContext& f = app_.services->foundation;
  if (down && (keyCode == '1' || keyCode == '2') && f.trace.TraceOn)
    guarded([&] { f.toolBox.MakeMSG(std::string(1, char(keyCode)), true, true, true, false); });
  guarded([&] { down ? MakeDrumActive(pad) : MakeDrumPassive(pad); });
  return true;
}

DropAnswer qb_DrumPads::TakeSoundDrop(const SoundDrop& drop) {
  DropOnPad(drop.x, drop.y, drop.name);
  return DropAnswer::Taken;
}

// The pads under the dragged sound light as under the mouse; the window
// opened over them lets the pads see through it.
void qb_DrumPads::FollowDrag(int32_t x, int32_t y, DragStep step) {
  if (step == DragStep::Opened) FreeWilly();
  if (step == DragStep::Moved) guarded([&] { skin().MoveOverScene(x, y); });
  if (step == DragStep::Closed) KillWilly();
}
