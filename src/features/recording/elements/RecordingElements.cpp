/*
 * Hands the engine one factory for each of two element classes, so that every call of a factory
 * makes a new turntable or scratch element owned by its caller.
 */
#include "features/recording/elements/RecordingElements.h"

#include "skin/elements/turntable/MCScratchModul.h"
#include "skin/elements/turntable/MCTurnTable.h"
#include "skin/engine/EngineClasses.h"

namespace recording {

void installElementClasses(EngineClasses& classes) {
  classes.registerElementClass(skin::engine::ElementClass::TurnTable, [] { return std::make_unique<MCTurnTable>(); });
  classes.registerElementClass(skin::engine::ElementClass::ScratchModul,
                               [] { return std::make_unique<MCScratchModul>(); });
}

}  // namespace recording
