/*
 * Registers a factory for each of two element classes with the engine's class registry; each
 * factory call makes a new object and hands its ownership to the caller.
 */
#include "features/video/elements/VideoElements.h"

#include "skin/elements/animation/MCAnimation.h"
#include "skin/elements/animation/MCAnimator2.h"
#include "skin/engine/EngineClasses.h"

namespace video {

void installElementClasses(EngineClasses& classes) {
  classes.registerElementClass(skin::engine::ElementClass::Animation, [] { return std::make_unique<MCAnimation>(); });
  classes.registerElementClass(skin::engine::ElementClass::Animator2, [] { return std::make_unique<MCAnimator2>(); });
}

}  // namespace video
