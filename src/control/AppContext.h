#pragma once
// The application context: the main module's values, the skin engine it
// started, and the main module's procedures that the feature controllers and
// the dialog scenes call. One per run (tests make their own); the controllers
// get it when they are made.
//
// Header only, below the scenes, dialogs and features: they reach the main
// module through MainModuleCalls, which the core implements; until it is set
// every call is "not answered" and does nothing.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "control/AppState.h"
#include "control/FeatureController.h"
#include "control/ArrangerController.h"
#include "control/FeatureRegistry.h"
#include "control/SceneOrganizerCalls.h"
#include "skin/engine/SkinEngineFacade.h"

class MCPersistanceMaster2;
class ProgramServices;
class qB_Archiv;

class MainModuleCalls {
 public:
  virtual ~MainModuleCalls() = default;

  // The element index of a name; -1 when the skin has no such element.
  virtual int32_t GetNameIndex(std::string_view elementName) {
    (void)elementName;
    return -1;
  }
  virtual int32_t DispatchCommand(const std::string& befehl, const std::string& befehlValue,
                                  const std::string& elementName, int32_t elementIndex,
                                  const std::string& scrollValue) {
    (void)befehl, (void)befehlValue, (void)elementName, (void)elementIndex, (void)scrollValue;
    return 0;
  }

  // ---- end of the program
  virtual int32_t AskEndProgram() { return 0; }
  virtual void OpenWebPage(const std::string& address) { (void)address; }
  virtual void ExitApplication() {}

  // ---- keys
  virtual void RefreshKeys() {}
  virtual bool IsKeyDown(std::string_view keyName) {
    (void)keyName;
    return false;
  }
  virtual void OrganizeKeyDown(int16_t keyCode, int16_t shift) { (void)keyCode, (void)shift; }
  virtual void OrganizeKeyUp(int16_t keyCode, int16_t shift) { (void)keyCode, (void)shift; }

  // ---- settings and mixes
  // The song as it is now is the one saved, loaded or new: its undo history
  // is forgotten, and what counts as a change is counted from here.
  virtual void SongSaved() {}
  // The settings file written now as the store holds it, as at the end of a run; false when it was not.
  virtual bool WriteSettings() { return false; }
  // The discard question's text naming the person's work that the program's
  // end (programEnds) or a song put in the current one's place would lose;
  // "" when it would lose nothing.
  virtual std::string WorkToLose(bool programEnds) {
    (void)programEnds;
    return {};
  }
  virtual void FindSoundBlockB() {}
  virtual void MixPersistenzenSchreiben() {}
  virtual void MixPersistenzenAnwenden() {}

  // ---- play position
  virtual void ShowPlayTime(double bar) { (void)bar; }
  virtual void SeekForwardFast() {}
  virtual void SeekBackwardFast() {}
  virtual void AfterSeek() {}

  // ---- generators and LEDs
  virtual void RefreshMatrixDisplays() {}
  virtual void StopGenerators() {}
  virtual void SetMixerEffectLeds(int32_t elementIndex, const std::string& key) { (void)elementIndex, (void)key; }
  virtual void SetFxEffectLeds(int32_t elementIndex, const std::string& key) { (void)elementIndex, (void)key; }
  // The studio's stored LED set ("$%$" list) joins the set in use.
  virtual void SetFxLedList(const std::string& list) { (void)list; }

  // ---- the sample pool's panes
  // The drag window's picture: 0 the pool's list, 1 its explorer, 2 its web archive.
  virtual void SetDragMode(int32_t mode) { (void)mode; }
  // A file of the explorer pane is dragged out: the drag window follows the
  // pointer and the release drops the file where it is let go.
  virtual void StartPaneDrag() {}
  // The web sound archive pane, made on first use; nullptr when there is none.
  virtual qB_Archiv* archivePane() { return nullptr; }
};

class AppContext {
 public:
  AppContext() = default;
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  AppState state;
  // The skin engine once the start-up made it; until then and after the shut-down, NoSkinEngine.
  SkinEngineFacade& skinEngine() { return skinEngine_ != nullptr ? *skinEngine_ : noSkinEngine_; }
  void setSkinEngine(SkinEngineFacade* engine) { skinEngine_ = engine; }
  MCPersistanceMaster2* persistenceMaster = nullptr;       // the skin engine's settings store
  KeyedCollection<int32_t>* elementIndexByName = nullptr;  // element name -> element index
  FeatureRegistry features;                                // the controllers the start-up made from the feature table
  ProgramServices* services = nullptr;                     // the main module's foundation, proxy, mix and CD player

  MainModuleCalls& main() { return main_ != nullptr ? *main_ : unanswered_; }
  void setMain(MainModuleCalls* calls) { main_ = calls; }

  SceneOrganizerCalls& organizer() { return organizer_ != nullptr ? *organizer_ : unansweredOrganizer_; }
  void setOrganizer(SceneOrganizerCalls* organizer) { organizer_ = organizer; }

 private:
  SkinEngineFacade* skinEngine_ = nullptr;
  NoSkinEngine noSkinEngine_;
  MainModuleCalls* main_ = nullptr;
  MainModuleCalls unanswered_;
  SceneOrganizerCalls* organizer_ = nullptr;
  SceneOrganizerCalls unansweredOrganizer_;
};

// What every controller shares: the context it was made with and the lookup
// of its element names. View is the interface it publishes to the scenes
// layer (ArrangerController, MixerController, ...), or the bare protocol.
template <class View = FeatureController>
class ControllerOf : public View {
 public:
  explicit ControllerOf(AppContext& app) : app_(app) {}

 protected:
  int32_t nameIndex(std::string_view elementName) { return app_.main().GetNameIndex(elementName); }
  // Each element name to its index field (-1 for a name the skin lacks).
  void resolve(std::initializer_list<std::pair<std::string_view, int32_t*>> fields) {
    for (const auto& [name, field] : fields) *field = nameIndex(name);
  }
  AppContext& app_;
};

using ControllerBase = ControllerOf<FeatureController>;
