#include "skin/scenes/ScenesInstall.h"

#include "skin/engine/EngineClasses.h"
#include "skin/scenes/MCSceneWindow.h"
#include "skin/elements/windows/MCWindowMover.h"

namespace skin::scenes {

void installSceneClasses(EngineClasses& classes) {
    classes.sceneWindow = [] { return std::make_unique<MCSceneWindow>(); };
    classes.registerElementClass(skin::engine::ElementClass::WindowMover, [] { return std::make_unique<MCWindowMover>(); });
}

}  // namespace skin::scenes
