#pragma once
// Puts the element classes of the recording subsystem into a skin engine:
// the turntable and the scratch window.
struct EngineClasses;

namespace recording {

void installElementClasses(EngineClasses& classes);

}  // namespace recording
