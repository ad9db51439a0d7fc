/*
 * Keeps a set of switched-on effect keys per scene in the application state and drives the LEDs
 * from it. A click changes the set through the button's state; the timed animation later reads the
 * same set for the scene on the screen. Neither knows which LEDs belong to a key: both ask the
 * scene's controller through EffectGroupLeds.
 */
#include "app/EffectLeds.h"

#include <vector>

#include "control/AppContext.h"
#include "foundation/Guarded.h"
#include "foundation/UB_ToolBox.h"
#include "platform/clock/Clock.h"
#include "platform/text/Text.h"

namespace {

constexpr uint32_t kFlickerStep = 125;
constexpr int32_t kDarkPhase = 1;
constexpr int32_t kFlickerPhases = 12;  // phases 2 to 13

}  // namespace

// The controller whose scene flickers the set's LEDs names them.
FeatureController* EffectLeds::ledOwner(KeyedCollection<std::string> AppState::*set) {
  for (const FeatureRegistry::Entry& e : app_.features.entries())
    if (e.row != nullptr)
      for (const SceneOfFeature& scene : e.row->scenes)
        if (scene.effectLeds == set) return e.controller;
  return nullptr;
}

void EffectLeds::SetMixerEffectLeds(int32_t elementIndex, const std::string& key) {
  setEffectLeds(&AppState::MixerLedSet, elementIndex, key);
}

void EffectLeds::SetFxEffectLeds(int32_t elementIndex, const std::string& key) {
  setEffectLeds(&AppState::FxLedSet, elementIndex, key);
}

// The member pointer serves twice: it picks the set in the state, and it finds the controller,
// whose scene row holds the same pointer.
void EffectLeds::setEffectLeds(KeyedCollection<std::string> AppState::*setField, int32_t elementIndex,
                               const std::string& key) {
  KeyedCollection<std::string>& set = app_.state.*setField;
  SkinEngineFacade& skin = app_.skinEngine();
  const std::string state = skin.GetButtonState(elementIndex);
  if (plat::text::equalsNoCase(state, "active")) {
    if (!set.contains(key)) set.add(key, key);
    return;
  }
  // The key has to leave before the groups are compared, or it would match its own group and the
  // LEDs would never go dark.
  if (set.contains(key)) set.remove(key);
  FeatureController* owner = ledOwner(setField);
  if (owner == nullptr) return;
  // A group stays lit while another of its effects is on.
  const std::vector<int32_t> leds = owner->EffectGroupLeds(key);
  // Two effects count as one group when their LED lists are equal, element by element.
  for (int32_t i = 1; i <= set.count(); ++i)
    if (owner->EffectGroupLeds(set.keyAt(i)) == leds) return;
  for (int32_t led : leds)
    if (led > 0) guarded([&] { skin.Animation_SetPhase(led, kDarkPhase); });
}

void EffectLeds::AnimateEffectLeds() {
  AppState& s = app_.state;
  // Not due yet: with NextFlashTime 1000, a LoopTime of 1000 still returns and 1001 goes on.
  if (plat::clock::elapsed(s.LoopTime, s.NextFlashTime) >= 0) return;
  s.NextFlashTime = plat::clock::now() + kFlickerStep;
  const std::string scene = app_.organizer().actualScene();
  const SceneOfFeature* shown = app_.features.scene(scene);
  const FeatureRegistry::Entry* owner = app_.features.ownerOfScene(scene);
  if (shown == nullptr || shown->effectLeds == nullptr || owner->controller == nullptr) return;
  const KeyedCollection<std::string>& set = s.*shown->effectLeds;
  for (int32_t i = 1; i <= set.count(); ++i)
    for (int32_t led : owner->controller->EffectGroupLeds(set.keyAt(i)))
      if (led > 0) guarded([&] { app_.skinEngine().Animation_SetPhase(led, tools_.Zufall(kFlickerPhases)); });
}
