#pragma once
// The application context: the main module's values, the skin engine it
// started, and the main module's procedures that the feature controllers and
// the dialog scenes call. One per run (tests make their own); the controllers
// get it when they are made.
//
// Header only: the layers below the application core reach the main module
// through MainModuleCalls, which the core implements; until it is set every
// call is "not answered" and does nothing.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "app/AppState.h"
#include "app/FeatureController.h"
#include "app/SceneOrganizerCalls.h"

class MCAppMaster2;
class MCPersistanceMaster2;
class ProgramServices;

class MainModuleCalls {
 public:
  virtual ~MainModuleCalls() = default;

  // The element index of a name; -1 when the skin has no such element.
  virtual int32_t GetNameIndex(std::string_view elementName) {
    (void)elementName;
    return -1;
  }
  // A program-wide controller, or the main module itself; nullptr when there is none.
  virtual FeatureController* controller(ControllerId id) {
    (void)id;
    return nullptr;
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
};

class AppContext {
 public:
  AppContext() = default;
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  AppState state;
  MCAppMaster2* appMaster = nullptr;  // the skin engine once the start-up made it
  MCPersistanceMaster2* persistenceMaster = nullptr;       // the skin engine's settings store
  KeyedCollection<int32_t>* elementIndexByName = nullptr;  // element name -> element index
  ProgramServices* services = nullptr;  // the main module's foundation, proxy, mix and CD player

  MainModuleCalls& main() { return main_ != nullptr ? *main_ : unanswered_; }
  void setMain(MainModuleCalls* calls) { main_ = calls; }
  FeatureController* controller(ControllerId id) { return main().controller(id); }
  // A controller as its own class; nullptr when it is not there.
  template <class T>
  T* controllerAs(ControllerId id) {
    return dynamic_cast<T*>(controller(id));
  }

  SceneOrganizerCalls& organizer() { return organizer_ != nullptr ? *organizer_ : unansweredOrganizer_; }
  void setOrganizer(SceneOrganizerCalls* organizer) { organizer_ = organizer; }

 private:
  MainModuleCalls* main_ = nullptr;
  MainModuleCalls unanswered_;
  SceneOrganizerCalls* organizer_ = nullptr;
  SceneOrganizerCalls unansweredOrganizer_;
};

// What every controller shares: the context it was made with and the lookup
// of its element names.
class ControllerBase : public FeatureController {
 public:
  explicit ControllerBase(AppContext& app) : app_(app) {}

 protected:
  int32_t nameIndex(std::string_view elementName) { return app_.main().GetNameIndex(elementName); }
  // Each element name to its index field (-1 for a name the skin lacks).
  void resolve(std::initializer_list<std::pair<std::string_view, int32_t*>> fields) {
    for (const auto& [name, field] : fields) *field = nameIndex(name);
  }
  AppContext& app_;
};

// A controller that also publishes the state the scenes layer reads through
// its view (skin::scenes::ArrangerController, MixerController, ...). The
// members both protocols name are answered once, here, for both.
template <class ScenesView>
class ControllerOf : public ScenesView, public ControllerBase {
 public:
  explicit ControllerOf(AppContext& app) : ControllerBase(app) {}

  void SecondInit() override {}
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override {
    (void)befehl, (void)befehlValue, (void)elementName, (void)elementIndex, (void)scrollValue;
    return 0;
  }
  int32_t MatrixEvent(const std::string& elementName, int32_t elementIndex, int32_t x, int32_t y, int32_t cellState,
                      int32_t shortcutState) override {
    (void)elementName, (void)elementIndex, (void)x, (void)y, (void)cellState, (void)shortcutState;
    return 0;
  }
  void TakeValues(int32_t elementIndex) override { (void)elementIndex; }
  void OrganizeTT(double x, double y) override { (void)x, (void)y; }
};
