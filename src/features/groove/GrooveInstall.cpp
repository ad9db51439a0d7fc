/*
 * Registers a factory for the drum matrix element; each call makes a new MCDrumMatrix.
 */
#include "features/groove/GrooveInstall.h"

#include "skin/elements/matrices/MCDrumMatrix.h"
#include "skin/engine/EngineClasses.h"

void installGrooveClasses(EngineClasses& classes) {
  classes.registerElementClass(skin::engine::ElementClass::DrumMatrix, [] { return std::make_unique<MCDrumMatrix>(); });
}
