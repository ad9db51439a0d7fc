#pragma once
// Letters as a person sees them (grapheme clusters): a base character with
// the marks, joiners, variation selectors and skin tones that go with it, a
// Hangul syllable of its jamo, an emoji sequence, a flag of two regional
// indicators, as the Unicode segmentation rules say. One tailoring: a
// consonant after a virama stays with the letter before, as a conjunct is
// read (and as later versions of the rules say for the main Indic scripts).
// Every cut of a text, and every caret step, goes from cluster to cluster.
#include <cstddef>
#include <string>
#include <string_view>

namespace plat::text {

// The end of the cluster that holds byte `pos` of a UTF-8 text; the text's
// length at or past its end. A broken byte is a cluster of its own.
std::size_t nextGrapheme(std::string_view utf8, std::size_t pos);
// The start of the cluster before `pos` (of the one that holds it, when
// `pos` lies inside one); 0 at the text's start.
std::size_t previousGrapheme(std::string_view utf8, std::size_t pos);

// The text's first `letters` letters and `mark` after them where it holds
// more: cut between whole letters, never inside one; whole where it fits.
std::string firstLetters(std::string_view utf8, std::size_t letters, std::string_view mark);

}  // namespace plat::text
