#pragma once
// Everything the scene organizer and the communication object reach beyond
// themselves. The application core fills it once at start from its own
// objects; tests put stand-ins in.
#include "skin/engine/SkinEngineFacade.h"
#include "skin/scenes/CommandRouter.h"
#include "skin/scenes/FeatureControllers.h"
#include "skin/scenes/SceneAppState.h"

class qb_AudioProxy;
class UB_ToolBox;

namespace skin::scenes {

struct SceneNeighbours {
    SkinEngineFacade& skin;
    FeatureControllers& controllers;
    SceneAppState& app;
    CommandRouter& router;
    qb_AudioProxy& proxy;
    UB_ToolBox& toolBox;  // cursor and trace
};

}  // namespace skin::scenes
