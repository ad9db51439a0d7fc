#pragma once
// The style words of the host windows' fonts: "Normal", "Standard" or ""
// (without case) switch bold, italic, strikethrough and underline off;
// otherwise "Bold", "Italic", "Strikethru" and "underline" are looked for in
// this order and each one found switches its attribute on, until the first
// one missing ends the search (what it does not reach stays as it was).
#include <string>
#include <string_view>
#include <utility>

#include "platform/text/Text.h"

template <class FontT>
void applyStyleWords(const std::string& style, FontT& font) {
  namespace t = plat::text;
  if (t::equalsNoCase(style, "Normal") || t::equalsNoCase(style, "Standard") || style.empty()) {
    font.bold = font.italic = font.strikeout = font.underline = false;
    return;
  }
  // Each word counts only while every word before it is there too.
  for (auto [word, attribute] : {std::pair{"Bold", &font.bold}, std::pair{"Italic", &font.italic},
                                 std::pair{"Strikethru", &font.strikeout}, std::pair{"underline", &font.underline}}) {
    if (t::findNoCase(style, word) == std::string_view::npos) return;
    *attribute = true;
  }
}
