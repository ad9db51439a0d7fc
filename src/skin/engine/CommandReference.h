#pragma once
// The universal command reference: 44 of the sixty words, each with the
// values it takes and a one-line description, lines ending in CR LF.
#include <string>

namespace skin::engine {

// The reference text (UTF-8): per entry "Functionname: " and the word, the
// value lines, the description line and an empty line.
std::string universalCommandReference();

}  // namespace skin::engine
