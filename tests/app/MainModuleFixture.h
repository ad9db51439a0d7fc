#pragma once
// The main module without a skin: headless window system, fake clock,
// recording controllers made by the product initialisation, and the test
// kit's scene organizer noting what it is asked in the same log.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ControllerRecorders.h"
#include "app/UniMatrix.h"
#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"
#include "support/kit/RecordingMain.h"
#include "support/program/ProgramWorld.h"

namespace programtest {

class MainModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UniMatrix::Hooks hooks;
    hooks.endProcess = [this](int32_t code) { endedWith.push_back(code); };
    hooks.makeController = [this](const FeatureRow& row, AppContext& app) { return makeRecording(row, app, log); };
    hooks.passStep = [this](std::string_view call) { return !passStep || passStep(call); };
    main = std::make_unique<UniMatrix>(std::move(hooks));
    organizer.onNote = [this](const std::string& line) { log.push_back(line); };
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
  kit::RecordingOrganizer organizer;
  std::vector<int32_t> endedWith;
  // Sees each call of a main loop pass; unset, every call is made.
  std::function<bool(std::string_view call)> passStep;
  std::unique_ptr<UniMatrix> main;
};

}  // namespace programtest
