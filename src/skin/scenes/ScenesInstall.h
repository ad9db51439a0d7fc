#pragma once
// Puts the scenes layer's classes into a skin engine's class set: its scene
// windows. The main module fills the set it hands the skin engine with it.
struct EngineClasses;

namespace skin::scenes {

void installSceneClasses(EngineClasses& classes);

}  // namespace skin::scenes
