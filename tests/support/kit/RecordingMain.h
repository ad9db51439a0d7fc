#pragma once
// A main module and a scene organizer for tests: they answer from what the
// test gives them (the element names of a skin facade, the scene on screen,
// the keys held) and note the calls a test checks in `log`.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "control/AppContext.h"
#include "control/SceneOrganizerCalls.h"

class SkinEngineFacade;

namespace kit {

class RecordingMain : public MainModuleCalls {
 public:
  // Element indexes come from `indexes`, then from the skin's names.
  SkinEngineFacade* skin = nullptr;
  std::map<std::string, int32_t> indexes;
  std::set<std::string> keysDown;
  // A dispatched command (name and command go to `commands`); answers 1 where it took it.
  std::function<int32_t(const std::string& befehl, const std::string& value, const std::string& name, int32_t index,
                        const std::string& scroll)>
      onCommand;
  std::vector<std::string> commands;
  std::vector<std::string> mixerLeds;  // "key state" of each mixer LED call
  std::vector<std::string> fxLeds;     // the key of each studio LED call
  std::vector<std::string> log;        // the calls without answer, by name

  int32_t GetNameIndex(std::string_view elementName) override;
  int32_t DispatchCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                          int32_t elementIndex, const std::string& scrollValue) override;
  int32_t AskEndProgram() override;
  void ExitApplication() override { log.push_back("ExitApplication"); }
  void SongSaved() override { log.push_back("SongSaved"); }
  // What the test says a door would lose ("" nothing).
  std::string workToLose;
  std::string WorkToLose(bool) override { return workToLose; }
  bool IsKeyDown(std::string_view keyName) override { return keysDown.count(std::string(keyName)) == 1; }
  void SeekForwardFast() override { log.push_back("SeekForwardFast"); }
  void SeekBackwardFast() override { log.push_back("SeekBackwardFast"); }
  void StopGenerators() override { log.push_back("StopGenerators"); }
  void SetMixerEffectLeds(int32_t elementIndex, const std::string& key) override;
  void SetFxEffectLeds(int32_t, const std::string& key) override { fxLeds.push_back(key); }
};

class RecordingOrganizer : public SceneOrganizerCalls {
 public:
  // Scene indexes come from `sceneIndexes` (any case), then from the skin.
  SkinEngineFacade* skin = nullptr;
  std::map<std::string, int32_t> sceneIndexes;
  std::string scene = "MAIN";
  bool pool = false, mixer = false, options = false, locked = false;
  std::vector<std::string> switches;  // the scenes switched to, in order
  std::vector<std::string> log;       // every call that changes what is shown
  // Sees each line as it is noted (a test that keeps one log for several stand-ins).
  std::function<void(const std::string&)> onNote;
  // A composition shown (parent, shown): the dialog slot is parent -1.
  std::function<void(int32_t parent, bool show)> onSceneSwitch;

  int32_t GetSceneIndex(std::string_view sceneName) override;
  void SzenenUmschalten(const std::string& sceneName) override;
  void OrganizePlay(const std::string& newSceneName) override { note("OrganizePlay " + newSceneName); }
  void SceneSwitch(int32_t parentIndex, const std::array<int32_t, 10>& childIndexes, bool showMessage) override;
  void ShowOptions() override { note("ShowOptions"); }
  bool optionsInUse() override { return options; }
  void ShowShorts() override { note("ShowShorts"); }
  std::string actualScene() override { return scene; }
  void setActualScene(const std::string& sceneName) override { scene = sceneName; }
  bool noPlay() override { return locked; }
  bool poolInUse() override { return pool; }
  bool mixerInUse() override { return mixer; }

 private:
  void note(const std::string& line);
};

}  // namespace kit
