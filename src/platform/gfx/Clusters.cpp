#include "platform/gfx/Clusters.h"

#include <hb.h>

#include <algorithm>
#include <string>

#include "platform/text/Graphemes.h"

namespace plat::clusters {

namespace {

// The characters as UTF-8, with the byte offset each starts at and the
// text's length after the last. A character no UTF-8 can hold (a lone
// surrogate) stands for itself as a broken byte, a cluster of its own.
struct Encoded {
  std::string utf8;
  std::vector<std::size_t> offsets;
};

Encoded encode(std::u32string_view characters) {
  Encoded e;
  e.utf8.reserve(characters.size());
  e.offsets.reserve(characters.size() + 1);
  for (const char32_t c : characters) {
    e.offsets.push_back(e.utf8.size());
    if (c < 0x80) {
      e.utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      e.utf8 += static_cast<char>(0xC0 | (c >> 6));
      e.utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000 && (c < 0xD800 || c > 0xDFFF)) {
      e.utf8 += static_cast<char>(0xE0 | (c >> 12));
      e.utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      e.utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c >= 0x10000 && c <= 0x10FFFF) {
      e.utf8 += static_cast<char>(0xF0 | (c >> 18));
      e.utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      e.utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      e.utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      e.utf8 += '\xFF';
    }
  }
  e.offsets.push_back(e.utf8.size());
  return e;
}

// The character index of a byte offset of the encoded text: the character it starts or lies in.
std::size_t indexOf(const Encoded& e, std::size_t byte) {
  return static_cast<std::size_t>(std::upper_bound(e.offsets.begin(), e.offsets.end(), byte) - e.offsets.begin()) - 1;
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

std::size_t next(std::string_view utf8, std::size_t pos) { return text::nextGrapheme(utf8, pos); }

std::size_t previous(std::string_view utf8, std::size_t pos) { return text::previousGrapheme(utf8, pos); }

std::size_t next(std::u32string_view characters, std::size_t pos) {
  if (pos >= characters.size()) return characters.size();
  const Encoded e = encode(characters);
  return indexOf(e, text::nextGrapheme(e.utf8, e.offsets[pos]));
}

std::size_t previous(std::u32string_view characters, std::size_t pos) {
  if (pos == 0) return 0;
  const Encoded e = encode(characters);
  return indexOf(e, text::previousGrapheme(e.utf8, e.offsets[std::min(pos, characters.size())]));
}

std::vector<std::size_t> ends(std::u32string_view characters) {
  const Encoded e = encode(characters);
  std::vector<std::size_t> out;
  for (std::size_t at = 0; at < e.utf8.size();) {
    at = text::nextGrapheme(e.utf8, at);
    out.push_back(indexOf(e, at));
  }
  return out;
}

}  // namespace plat::clusters
