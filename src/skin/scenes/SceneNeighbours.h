#pragma once
// Everything the scene organizer and the communication object reach beyond
// themselves. The application core fills it once at start from its own
// objects; tests put stand-ins in.
#include "control/FeatureRegistry.h"
#include "skin/engine/SkinEngineFacade.h"
#include "skin/scenes/CommandRouter.h"
#include "skin/scenes/FeatureViews.h"
#include "skin/scenes/SceneAppState.h"

class qb_AudioProxy;
class qb_WavPlayer;
class UB_ToolBox;

namespace skin::scenes {

struct SceneNeighbours {
  SkinEngineFacade& skin;
  FeatureRegistry& controllers;  // found by name or by the view they publish
  SceneAppState& app;
  CommandRouter& router;
  qb_AudioProxy& proxy;
  UB_ToolBox& toolBox;  // cursor and trace
  // The program-wide pre-listen player; nothing while there is none.
  qb_WavPlayer* wavPlayer = nullptr;
};

}  // namespace skin::scenes
