#include "platform/gfx/Clusters.h"

#include <hb.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gfx/Utf8.h"

namespace plat::clusters {

namespace {

bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// What never starts a cluster of its own: marks (an accent, a vowel sign, a
// virama, Thai's stacked vowels and tones), joiners, variation selectors,
// skin tones and the tags of a subdivision flag.
bool extends(char32_t c) {
  if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0020 && c <= 0xE007F) ||
      (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x1F3FB && c <= 0x1F3FF))
    return true;
  // Thai and Lao "am" sit on the letter before them.
  return c == 0x0E33 || c == 0x0EB3 || isMark(c);
}

bool isLetter(char32_t c) {
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_OTHER_LETTER:
    case HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER:
    case HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER:
      return true;
    default:
      return false;
  }
}

bool isVirama(char32_t c) { return hb_unicode_combining_class(hb_unicode_funcs_get_default(), c) == 9; }

// Pictographs an emoji sequence joins with a zero-width joiner.
bool isPictograph(char32_t c) {
  return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2300 && c <= 0x23FF) ||
         (c >= 0x2B00 && c <= 0x2BFF);
}

// Whether a cluster ends between `before` and `c`; `pairedIndicators`: the
// regional indicators just before `c` (before included) make whole flags.
bool breaksBetween(char32_t before, char32_t c, bool pairedIndicators) {
  if (before == '\r' && c == '\n') return false;
  if (before < 0x20 || c < 0x20) return true;
  if (extends(c)) return false;
  // A consonant after a virama makes a conjunct with the one before.
  if (isVirama(before) && isLetter(c)) return false;
  if (before == 0x200D && isPictograph(c)) return false;
  if (isRegionalIndicator(before) && isRegionalIndicator(c)) return pairedIndicators;
  return true;
}

// Whether a cluster ends between text[at - 1] and text[at].
bool boundaryAt(std::u32string_view text, std::size_t at) {
  if (at == 0 || at >= text.size()) return true;
  // Flags pair the indicators from the run's start.
  std::size_t run = 0;
  for (std::size_t i = at; i > 0 && isRegionalIndicator(text[i - 1]); --i) ++run;
  return breaksBetween(text[at - 1], text[at], run % 2 == 0);
}

// The characters of a UTF-8 text and the byte offset each starts at, with
// the text's length after the last.
struct Decoded {
  std::u32string characters;
  std::vector<std::size_t> offsets;
};

Decoded decode(std::string_view utf8) {
  Decoded d;
  for (std::size_t pos = 0; pos < utf8.size();) {
    d.offsets.push_back(pos);
    d.characters.push_back(utf8::next(utf8, pos));
  }
  d.offsets.push_back(utf8.size());
  return d;
}

// The character index of a byte offset: the character it starts or lies in.
std::size_t indexOf(const Decoded& d, std::size_t byte) {
  std::size_t i = 0;
  while (i + 1 < d.offsets.size() && d.offsets[i + 1] <= byte) ++i;
  return i;
}

}  // namespace

bool isMark(char32_t c) {
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      return false;
  }
}

std::size_t next(std::u32string_view characters, std::size_t pos) {
  if (pos >= characters.size()) return characters.size();
  std::size_t end = pos + 1;
  while (end < characters.size() && !boundaryAt(characters, end)) ++end;
  return end;
}

std::size_t previous(std::u32string_view characters, std::size_t pos) {
  if (pos == 0) return 0;
  std::size_t start = std::min(pos, characters.size()) - 1;
  while (start > 0 && !boundaryAt(characters, start)) --start;
  return start;
}

// Read from `pos` on only: a long text is walked letter by letter in one pass.
std::size_t next(std::string_view utf8, std::size_t pos) {
  if (pos >= utf8.size()) return utf8.size();
  char32_t before = utf8::next(utf8, pos);
  std::size_t indicators = isRegionalIndicator(before) ? 1 : 0;
  while (pos < utf8.size()) {
    std::size_t after = pos;
    const char32_t c = utf8::next(utf8, after);
    if (breaksBetween(before, c, indicators % 2 == 0)) break;
    indicators = isRegionalIndicator(c) ? indicators + 1 : 0;
    before = c;
    pos = after;
  }
  return pos;
}

std::size_t previous(std::string_view utf8, std::size_t pos) {
  if (pos == 0) return 0;
  const Decoded d = decode(utf8);
  const std::size_t at = pos >= utf8.size() ? d.characters.size() : indexOf(d, pos);
  return d.offsets[previous(d.characters, at)];
}

}  // namespace plat::clusters
