#pragma once
// A feature controller's surroundings: a program world on the fake clock that
// records the engine's calls, a settings store, and an application context
// with the kit's skin, main module and scene organizer in place and the
// engine proxy switched on. A fixture derives from it beside ::testing::Test.
#include <cstdint>
#include <string>

#include "control/AppContext.h"
#include "foundation/MCPersistanceMaster2.h"
#include "support/kit/RecordingMain.h"
#include "support/kit/RecordingSkin.h"
#include "support/program/ProgramWorld.h"

namespace kit {

class FeatureWorld {
 public:
  explicit FeatureWorld(testsupport::HeadlessWorld::Root root = testsupport::HeadlessWorld::Root::Empty);
  FeatureWorld(const FeatureWorld&) = delete;
  FeatureWorld& operator=(const FeatureWorld&) = delete;

  int32_t index(const std::string& name) { return skin.GetElementIndex(name); }

  testsupport::ProgramWorld world;
  MCPersistanceMaster2 store;
  RecordingSkin skin;
  RecordingMain mainModule;
  RecordingOrganizer organizer;
  AppContext app;
};

}  // namespace kit
