#pragma once
// Letters as a person sees them (text/Graphemes.h): a base character with
// the marks, joiners, variation selectors and skin tones that go with it (an
// Indic conjunct, a Thai letter with its stacked vowel and tone, an emoji
// sequence, a flag of two regional indicators) is one cluster. A cut of a
// name, or a caret step, goes from cluster to cluster and never splits one.
#include <cstddef>
#include <string_view>
#include <vector>

namespace plat::clusters {

// A mark of any script (an accent, a vowel sign, a virama, a keycap's
// frame): it goes with the letter before it.
bool isMark(char32_t c);

// The end of the cluster that starts at `pos` (a character count in
// `characters`, a byte offset in `utf8`); the text's length at its end.
std::size_t next(std::u32string_view characters, std::size_t pos);
std::size_t next(std::string_view utf8, std::size_t pos);
// The start of the cluster that ends at `pos`; 0 at the text's start.
std::size_t previous(std::u32string_view characters, std::size_t pos);
std::size_t previous(std::string_view utf8, std::size_t pos);
// The end of every cluster of the text, in order, in one walk.
std::vector<std::size_t> ends(std::u32string_view characters);

}  // namespace plat::clusters
