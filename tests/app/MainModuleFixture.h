#pragma once
// The main module without a skin: headless window system, fake clock,
// recording controllers made by the product initialisation, and a scene
// organizer that logs what it is asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ControllerRecorders.h"
#include "app/UniMatrix.h"
#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"
#include "support/program/ProgramWorld.h"

namespace programtest {

class LoggingOrganizer : public SceneOrganizerCalls {
 public:
  explicit LoggingOrganizer(Log& log) : log_(log) {}
  void SzenenUmschalten(const std::string& sceneName) override { log_.push_back("SzenenUmschalten " + sceneName); }
  void OrganizePlay(const std::string& newSceneName) override { log_.push_back("OrganizePlay " + newSceneName); }
  void SceneSwitch(int32_t parentIndex, const std::array<int32_t, 10>& children, bool showMessage) override {
    bool empty = true;
    for (int32_t c : children) empty = empty && c == 0;
    log_.push_back("SceneSwitch " + std::to_string(parentIndex) + (empty ? " none " : " some ") +
                   (showMessage ? "true" : "false"));
  }
  std::string actualScene() override { return scene; }
  void setActualScene(const std::string& sceneName) override { scene = sceneName; }

  std::string scene = "MAIN";

 private:
  Log& log_;
};

class MainModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UniMatrix::Hooks hooks;
    hooks.endProcess = [this](int32_t code) { endedWith.push_back(code); };
    hooks.makeController = [this](const FeatureRow& row, AppContext& app) { return makeRecording(row, app, log); };
    main = std::make_unique<UniMatrix>(std::move(hooks));
    main->setOrganizer(&organizer);
    main->InitProdukt();
    log.clear();
  }
  void TearDown() override { main.reset(); }

  template <class T>
  T& controller() {
    return *main->features().find<T>();
  }
  // The recorder the fixture made for the dialog row.
  RecordingMessage& message() { return static_cast<RecordingMessage&>(controller<qb_Message>()); }
  AppState& state() { return main->state(); }

  // The main module owns its program services; the world gives it a fresh
  // window system, clock and engine.
  testsupport::ProgramWorld world{100000};
  Log log;
  LoggingOrganizer organizer{log};
  std::vector<int32_t> endedWith;
  std::unique_ptr<UniMatrix> main;
};

}  // namespace programtest
