#include "app/EffectLeds.h"

#include <vector>

#include "control/AppContext.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "features/mixer/qb_Mixer.h"
#include "foundation/Guarded.h"
#include "foundation/UB_ToolBox.h"
#include "platform/clock/Clock.h"
#include "platform/text/Text.h"

namespace {

constexpr uint32_t kFlickerStep = 125;
constexpr int32_t kDarkPhase = 1;
constexpr int32_t kFlickerPhases = 12;  // phases 2 to 13

// The LED elements of one group, as the fields of the controller that resolved them.
template <class C>
struct Group {
  std::vector<const char*> keys;
  std::vector<int32_t C::*> leds;  // in the order they are set
};

template <class C>
const std::vector<Group<C>>& groupsOf();

template <>
const std::vector<Group<qb_Mixer>>& groupsOf<qb_Mixer>() {
  static const std::vector<Group<qb_Mixer>> groups = {
      {{"mxEffects1", "mxEffects2", "mxEffects3"}, {&qb_Mixer::BO_LED_ACTIVE01_I, &qb_Mixer::EFF_LED_ACTIVE01_I}},
      {{"mxBooster1", "mxBooster2", "mxBooster3"}, {&qb_Mixer::BO_LED_ACTIVE02_I, &qb_Mixer::EFF_LED_ACTIVE02_I}},
  };
  return groups;
}

template <>
const std::vector<Group<qb_SampleEditor>>& groupsOf<qb_SampleEditor>() {
  static const std::vector<Group<qb_SampleEditor>> groups = {
      {{"fxEQ"}, {&qb_SampleEditor::LED_ACTIVE01_I}},
      {{"fxEcho1", "fxEcho2", "fxPower1", "fxPower2", "fxPower3"}, {&qb_SampleEditor::LED_ACTIVE02_I}},
      {{"fxVoc1", "fxVoc2"}, {&qb_SampleEditor::LED_ACTIVE04_I}},
      {{"fxTime"}, {&qb_SampleEditor::LED_ACTIVE05_I}},
  };
  return groups;
}

template <class C>
const Group<C>* groupOf(std::string_view key) {
  for (const Group<C>& g : groupsOf<C>())
    for (const char* k : g.keys)
      if (plat::text::equalsNoCase(k, key)) return &g;
  return nullptr;
}

// The LED elements of a key's group; none for a key of no group or a controller not made.
template <class C>
std::vector<int32_t> ledsOf(AppContext& app, std::string_view key) {
  std::vector<int32_t> out;
  const Group<C>* g = groupOf<C>(key);
  C* c = app.features.find<C>();
  if (g == nullptr || c == nullptr) return out;
  for (int32_t C::*led : g->leds) out.push_back(c->*led);
  return out;
}

template <class C>
bool groupStillOn(const KeyedCollection<std::string>& set, std::string_view key) {
  const Group<C>* g = groupOf<C>(key);
  for (int32_t i = 1; i <= set.count(); ++i)
    if (groupOf<C>(set.keyAt(i)) == g) return true;
  return false;
}

}  // namespace

struct EffectLeds::Scene {
  KeyedCollection<std::string> AppState::*set;
  std::vector<int32_t> (*leds)(AppContext&, std::string_view);
  bool (*groupStillOn)(const KeyedCollection<std::string>&, std::string_view);
};

void EffectLeds::SetMixerEffectLeds(int32_t elementIndex, const std::string& key) {
  static const Scene scene{&AppState::MixerLedSet, &ledsOf<qb_Mixer>, &groupStillOn<qb_Mixer>};
  setEffectLeds(scene, elementIndex, key);
}

void EffectLeds::SetFxEffectLeds(int32_t elementIndex, const std::string& key) {
  static const Scene scene{&AppState::FxLedSet, &ledsOf<qb_SampleEditor>, &groupStillOn<qb_SampleEditor>};
  setEffectLeds(scene, elementIndex, key);
}

void EffectLeds::setEffectLeds(const Scene& scene, int32_t elementIndex, const std::string& key) {
  KeyedCollection<std::string>& set = app_.state.*scene.set;
  SkinEngineFacade& skin = app_.skinEngine();
  const std::string state = skin.GetButtonState(elementIndex);
  if (plat::text::equalsNoCase(state, "active")) {
    if (!set.contains(key)) set.add(key, key);
    return;
  }
  if (set.contains(key)) set.remove(key);
  if (scene.groupStillOn(set, key)) return;
  for (int32_t led : scene.leds(app_, key))
    if (led > 0) guarded([&] { skin.Animation_SetPhase(led, kDarkPhase); });
}

void EffectLeds::AnimateEffectLeds() {
  AppState& s = app_.state;
  if (plat::clock::elapsed(s.LoopTime, s.NextFlashTime) >= 0) return;
  s.NextFlashTime = plat::clock::now() + kFlickerStep;
  const std::string scene = app_.organizer().actualScene();
  auto flicker = [&](const KeyedCollection<std::string>& set, auto leds) {
    for (int32_t i = 1; i <= set.count(); ++i)
      for (int32_t led : leds(app_, set.keyAt(i)))
        if (led > 0) guarded([&] { app_.skinEngine().Animation_SetPhase(led, tools_.Zufall(kFlickerPhases)); });
  };
  if (plat::text::equalsNoCase(scene, "MIXER"))
    flicker(s.MixerLedSet, &ledsOf<qb_Mixer>);
  else if (plat::text::equalsNoCase(scene, "FXBOX"))
    flicker(s.FxLedSet, &ledsOf<qb_SampleEditor>);
}
