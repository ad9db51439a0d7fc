#pragma once
// The names a file takes: with an ending added, or numbered beside one of
// the same name, always within a file name's bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat::files {

// `name` numbered `n`: "name (2).wav", as freeFileName numbers a name taken.
// Where that would be longer than a file name may be, the name before its
// ending is cut short between whole letters as a person sees them
// (text/Graphemes.h: never inside an accented letter, a Thai syllable, an
// emoji or keycap sequence or a flag) to make room, and never to nothing.
std::string numberedName(std::string_view name, int32_t n);

// `stem` with `ending` after it (".wav", " (2).wav"): where the two would be
// longer than a file name may be, the stem is cut short as numberedName cuts it.
std::string nameWithEnding(std::string_view stem, std::string_view ending);

}  // namespace plat::files
