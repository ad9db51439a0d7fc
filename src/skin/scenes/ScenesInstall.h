#pragma once
// Puts the scenes layer's classes into the skin engine: its scene windows
// and the WINDOWMOVER element class. The application core calls it once,
// before the skin engine starts.

namespace skin::scenes {

void installSceneClasses();

}  // namespace skin::scenes
