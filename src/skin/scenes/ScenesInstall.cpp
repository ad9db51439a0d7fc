/*
 * Sets the class set's scene window maker, so that each call builds a new MCSceneWindow.
 */
#include "skin/scenes/ScenesInstall.h"

#include "skin/engine/EngineClasses.h"
#include "skin/scenes/MCSceneWindow.h"

namespace skin::scenes {

void installSceneClasses(EngineClasses& classes) {
  classes.sceneWindow = [] { return std::make_unique<MCSceneWindow>(); };
}

}  // namespace skin::scenes
