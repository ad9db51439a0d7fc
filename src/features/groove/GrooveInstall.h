#pragma once
// Puts the groove generator's step-matrix element class into a skin engine.
struct EngineClasses;

void installGrooveClasses(EngineClasses& classes);
