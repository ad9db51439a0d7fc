#include "platform/gfx/LineBreaks.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <memory>

#include "platform/gfx/Clusters.h"

namespace plat::linebreaks {

namespace {

struct IteratorClose {
  void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

// Opening a line iterator reads its rules and dictionaries: one a thread,
// kept.
UBreakIterator* lineIterator() {
  thread_local std::unique_ptr<UBreakIterator, IteratorClose> kept = [] {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open(UBRK_LINE, "", nullptr, 0, &status);
    return std::unique_ptr<UBreakIterator, IteratorClose>(U_SUCCESS(status) ? it : nullptr);
  }();
  return kept.get();
}

// Breaks at blanks alone: where no iterator can be had.
std::vector<std::size_t> atBlanks(std::string_view utf8) {
  std::vector<std::size_t> out;
  for (std::size_t i = 1; i < utf8.size(); ++i)
    if ((utf8[i - 1] == ' ' || utf8[i - 1] == '\t') && utf8[i] != ' ' && utf8[i] != '\t') out.push_back(i);
  out.push_back(utf8.size());
  return out;
}

}  // namespace

std::vector<std::size_t> opportunities(std::string_view utf8) {
  if (utf8.empty()) return {};
  UBreakIterator* it = lineIterator();
  UErrorCode status = U_ZERO_ERROR;
  UText* text = it != nullptr ? utext_openUTF8(nullptr, utf8.data(), int64_t(utf8.size()), &status) : nullptr;
  if (text == nullptr || U_FAILURE(status)) {
    if (text != nullptr) utext_close(text);
    return atBlanks(utf8);
  }
  ubrk_setUText(it, text, &status);
  std::vector<std::size_t> out;
  if (U_SUCCESS(status)) {
    // The offsets are the text's own bytes; a break the iterator finds where
    // a letter as drawn goes on (a stray byte read otherwise) moves to its end.
    std::size_t letterEnd = 0;
    for (int32_t at = ubrk_following(it, 0); at != UBRK_DONE; at = ubrk_next(it)) {
      while (letterEnd < std::size_t(at)) letterEnd = clusters::next(utf8, letterEnd);
      // A folder's separator stays at the end of its line ("C:\\Quelbo\\").
      if (letterEnd < utf8.size() && utf8[letterEnd] == '\\') continue;
      if (out.empty() || letterEnd > out.back()) out.push_back(letterEnd);
    }
  }
  // The iterator is kept: it must not hold on to this text.
  static const UChar kNothing[1] = {0};
  UErrorCode reset = U_ZERO_ERROR;
  ubrk_setText(it, kNothing, 0, &reset);
  utext_close(text);
  if (out.empty() || out.back() != utf8.size()) out.push_back(utf8.size());
  return out;
}

}  // namespace plat::linebreaks
