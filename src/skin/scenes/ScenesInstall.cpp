#include "skin/scenes/ScenesInstall.h"

#include "skin/engine/ElementRegistry.h"
#include "skin/scenes/MCSceneWindow.h"
#include "skin/scenes/MCWindowMover.h"

namespace skin::scenes {

void installSceneClasses() {
    setSceneWindowFactory([] { return std::make_unique<MCSceneWindow>(); });
    registerElementClass(skin::engine::ElementClass::WindowMover, [] { return std::make_unique<MCWindowMover>(); });
}

}  // namespace skin::scenes
