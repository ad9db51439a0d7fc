#pragma once
// Figures for the start-up benchmark: when QUELBO_STARTUP_FIGURES names a
// file, one line of "name value" pairs is appended to it at each moment
// asked for: the pauses the program made on purpose so far, its resident
// memory and what it holds by owner (pictures, window surfaces, sounds,
// fonts). Nothing is done when the variable is not set.
#include <string_view>

void writeStartupFigures(std::string_view moment);
