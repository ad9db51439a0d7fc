#pragma once
// Puts the element classes of the animated-elements subsystem into a skin
// engine: the strip and the animation element.
struct EngineClasses;

namespace video {

void installElementClasses(EngineClasses& classes);

}  // namespace video
