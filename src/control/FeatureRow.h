#pragma once
// One row of the feature table: everything the program needs to know to wire
// a feature in. The rows themselves are data in the application core
// (app/FeatureTable.cpp); the layers below it read them through the
// registry the start-up fills (control/FeatureRegistry.h).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "control/AppState.h"
#include "control/FeatureController.h"

class AppContext;

// The settings store as the feature hooks use it: groups are the store's
// group numbers.
class SettingsAccess {
 public:
  static constexpr int32_t kGlobal = 2;  // "Globale"
  static constexpr int32_t kMix = 5;     // "Gruppe1", stored inside the mix file

  virtual ~SettingsAccess() = default;
  virtual std::string get(std::string_view key, int32_t group) = 0;
  virtual void set(int32_t group, std::string_view key, std::string_view value) = 0;
  // The element's button state ("active", ...); "" without a skin.
  virtual std::string buttonState(int32_t elementIndex) = 0;
};

// A type's identity without run-time type information: one address per type.
template <class T>
inline constexpr char kTypeTag = 0;
template <class T>
constexpr const void* typeTag() {
  return &kTypeTag<T>;
}

// The protocol member an answer code calls on the feature that owns it.
enum class AnswerMember { None, SampleName, DeleteSample, HelpMe, MixKillerLoad, MixKillerReset };

struct AnswerRoute {
  int32_t code = 0;  // 0: no route
  int32_t button = 0;
  AnswerMember member = AnswerMember::None;
};

// What the main scene's transport display shows while a scene is in front:
// whose texts (the mode: 1 the song's, and one each for the scenes with texts
// of their own), under which labels (text keys; "" clears the label).
struct TransportDisplay {
  int32_t mode = 0;  // 0: the scene leaves the display as it is
  std::string_view nameLabel{}, barLabel{}, timeLabel{};
};
inline constexpr TransportDisplay kSongDisplay{1, "T_DISPLAY_NAME_MIX", "T_DISPLAY_TAKT_PLAY", "T_DISPLAY_TIME_MIX"};

// A scene the feature owns: its name, where the application state keeps a
// copy for the main module (nullptr: the main module does not need one), and
// how a switch to it treats the main scene around it.
struct SceneOfFeature {
  std::string AppState::*field = nullptr;
  std::string_view name{};  // empty: no scene
  // The pool closes, and its button goes, while the scene shows.
  bool closesPool = false;
  // The song stops (without its Stop button) and the transport hides while it shows.
  bool quiet = false;
  // It lies over the scene shown: the transport stays as that scene has it,
  // and with `keepsPoolButton` the pool button too.
  bool keepsTransport = false;
  bool keepsPoolButton = false;
  TransportDisplay display{};
};

// When the start-up runs the feature's SecondInit beyond its scene's first load.
enum class StartSecondInit {
  None,
  WithFirstScenes,  // after the first scenes load
  AfterEngine,      // after the audio engine started
  Late,             // after all scenes loaded, on the family that loads them all at once
};

// Where the feature takes keys: while one of its scenes shows, or on every scene.
enum class KeyReach { Scene, Everywhere };

using MakeController = std::unique_ptr<FeatureController> (*)(AppContext& app);
// Reads or writes the feature's part of the settings; the controller is the row's own.
using SettingsHook = void (*)(FeatureController& controller, SettingsAccess& settings);

struct FeatureRow {
  std::string_view name{};  // the controller's class name, as the skin names scene owners
  MakeController make = nullptr;
  const void* classTag = nullptr;  // the class make() builds (a controller made for the row is one)
  const void* viewTag = nullptr;   // the view it publishes to the scenes layer
  // The first three letters of its elements' names.
  std::array<std::string_view, 2> prefixes{};
  std::array<SceneOfFeature, 2> scenes{};
  // The scene whose first load runs the feature's SecondInit ("": none), and
  // whether only a load that asks for the initialisation runs it.
  std::string_view initScene{};
  bool initOnlyWhenAsked = false;
  // The product's "Has..." flag; nullptr: always made.
  bool AppState::*presence = nullptr;
  StartSecondInit secondInitAtStart = StartSecondInit::None;
  int32_t startRank = 0;  // order within the late SecondInits
  std::array<AnswerRoute, 5> answers{};
  KeyReach keys = KeyReach::Scene;
  // Sounds dropped on its scenes go to its TakeSoundDrop; on a scene whose
  // row says no, a drop is refused with a message.
  bool takesDrops = false;
  // It keeps the sample catalogue every dropped file is taken into.
  bool keepsSamples = false;
  SettingsHook writeGlobalSettings = nullptr;
  SettingsHook writeMixSettings = nullptr;
  SettingsHook applyMixSettings = nullptr;
};

template <class C>
std::unique_ptr<FeatureController> makeFeatureController(AppContext& app) {
  return std::make_unique<C>(app);
}

// A row for controller class C: how it is made and what it publishes come from the class.
template <class C>
constexpr FeatureRow featureRow(FeatureRow row) {
  row.make = &makeFeatureController<C>;
  row.classTag = typeTag<C>();
  row.viewTag = typeTag<typename C::PublishedView>();
  return row;
}
