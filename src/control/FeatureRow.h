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

// What the main scene's transport display shows while a scene is in front:
// whose texts (the mode: 1 the song's, and one each for the scenes with texts
// of their own), under which labels (text keys; "" clears the label).
struct TransportDisplay {
  int32_t mode = 0;  // 0: the scene leaves the display as it is
  std::string_view nameLabel{}, barLabel{}, timeLabel{};
};
inline constexpr TransportDisplay kSongDisplay{1, "T_DISPLAY_NAME_MIX", "T_DISPLAY_TAKT_PLAY", "T_DISPLAY_TIME_MIX"};

// What a switch to a scene by its name shows.
enum class SceneShows {
  Nothing,  // the switch composes nothing (a page, a dialog, a scene opened otherwise)
  Screen,   // the feature's screen over the main scene, as the row's screen fields say
  // The overlays the organizer toggles or opens in slots of their own.
  Pool,
  About,
  VideoExport,
  VideoExportAdvanced,
  // Overlays a switch by name does not open: the organizer shows them in
  // their slots when asked to, by what they are.
  Options,
  Shortcuts,
  Dialog,
};

// Where the engine's arranger view stands while the scene shows, and so what
// the engine redraws for it.
enum class ArrangerView {
  None,        // it stays where the last scene put it, and is not redrawn
  Song,        // the main scene's track window
  Animator,    // the 3D studio's track window; its 3D view is redrawn too
  TrackStrip,  // a strip of the main scene's track window, where `trackStrip` says
  OwnTrack,    // the element the controller names as its track list (TrackListElement)
};

// The specials of the main scene's track window that give the strip's left
// edge and width, in skin coordinates.
struct TrackStripKeys {
  std::string_view left{}, width{};
};

// The scene word the engine is told when the arranger view moves to the scene
// ("": none), and the first track type it should show (0: none).
struct EngineWord {
  std::string_view word{};
  int32_t firstTrackType = 0;
};

// What the engine's edit keys work on while the scene shows: Ctrl+A/D
// (select all, none), Ctrl+Y/Z (redo, undo), and for the song's clips
// Ctrl+C/X/V too.
enum class EditKeys { None, SongClips, PatternSteps };

// Which scene's window a switch to a feature screen updates.
enum class WindowUpdate { None, Own, Page };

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
  // The song plays on across a switch between two scenes that say so; any
  // other switch stops it.
  bool songPlaysOn = false;
  // It lies over the scene shown: the transport stays as that scene has it,
  // and with `keepsPoolButton` the pool button too.
  bool keepsTransport = false;
  bool keepsPoolButton = false;
  TransportDisplay display{};

  // The recording input runs while it shows.
  bool listens = false;
  // The set of switched-on effects whose LEDs flicker while it shows (its
  // controller names each effect's LEDs); nullptr: none.
  KeyedCollection<std::string> AppState::*effectLeds = nullptr;
  EditKeys editKeys = EditKeys::None;
  // Delete takes the selected clips away (unless the mouse is held: a drag).
  bool deleteKey = false;

  // ---- what a switch to it shows
  SceneShows shows = SceneShows::Nothing;
  // The scene every screen is composed over.
  bool base = false;
  // A switch by this name shows the page the controller shows (ShownPage), as that page's row says.
  std::string_view pageSwitch{};
  // A switch by its own name shows nothing: it shows only as the page of a page switch.
  bool pageOnly = false;
  // The arrangement's lead bars and scroll step while it shows; 0: as they are.
  int32_t leadBars = 0, scrollStep = 0;
  ArrangerView arranger = ArrangerView::None;
  TrackStripKeys trackStrip{};
  EngineWord engineWord{};
  // The scene itself in the feature slot (the main scene and the mixer leave it empty).
  bool ownSlot = true;
  // The page the controller shows (ShownPage) in the sub-scene slot; with
  // `pageWhileButtonDown` only while the scene's button is down.
  bool pageSlot = false;
  bool pageWhileButtonDown = false;
  WindowUpdate windowUpdate = WindowUpdate::None;
  // The pool, when it shows, turns to the scene's category; the pool's
  // category button its first opening over the scene pushes ("": none).
  bool changesPool = false;
  std::string_view poolCategory{};
  // The controller's SecondInit runs on every switch to it (it runs once itself):
  // before anything else, or after the scene is named current and the windows updated.
  enum class InitOnShow { None, First, AfterWindowsUpdate } initOnShow = InitOnShow::None;
  // ---- how the main scene reaches it
  // The main scene's button that switches to it, whose caption names it
  // while it shows ("": none); Shift and `buttonKey` push that button.
  std::string_view button{};
  char buttonKey = 0;
  // The main scene's context menu of the scene ("": none): the main menu
  // button opens its part while the scene shows, and its choices go to the
  // feature's TakeCommand, unless `sharesMenu` (a page that shows the menu
  // of the feature whose page it is).
  std::string_view menu{};
  bool sharesMenu = false;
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
// A sample the pool now names otherwise (renamed there, or taken out of a mix
// under a new name): whatever of the feature plays it by name follows.
using RenameHook = void (*)(FeatureController& controller, const std::string& oldName, const std::string& newName);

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
  // The pages its controller shows (ShownPage), the first shown first: in its
  // scene's page slot, or, through its scene's page switch, each as the screen
  // of the row whose scene it is. None: it has no pages.
  std::array<std::string_view, 5> pages{};
  // The scenes the family of systems that loads most scenes at first display
  // loads, with their initialisation, when the start ends.
  std::array<std::string_view, 2> loadedAtStart{};
  // The product's "Has..." flag; nullptr: always made.
  bool AppState::*presence = nullptr;
  StartSecondInit secondInitAtStart = StartSecondInit::None;
  int32_t startRank = 0;  // order within the late SecondInits
  KeyReach keys = KeyReach::Scene;
  // Sounds dropped on its scenes go to its TakeSoundDrop; on a scene whose
  // row says no, a drop is refused with a message.
  bool takesDrops = false;
  // It keeps the sample catalogue every dropped file is taken into.
  bool keepsSamples = false;
  SettingsHook writeGlobalSettings = nullptr;
  SettingsHook writeMixSettings = nullptr;
  SettingsHook applyMixSettings = nullptr;
  RenameHook sampleRenamed = nullptr;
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
