#include "platform/text/Graphemes.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace plat::text {

namespace {

// ICU's character break iterator, one per thread, set to each text asked
// about: a boundary is found from the text around it, so walking a long text
// cluster by cluster stays linear.
class Walker {
 public:
  explicit Walker(std::string_view utf8) {
    UErrorCode error = U_ZERO_ERROR;
    if (iterator() == nullptr) return;
    utext_openUTF8(&text_, utf8.data(), static_cast<int64_t>(utf8.size()), &error);
    ubrk_setUText(iterator(), &text_, &error);
    ok_ = U_SUCCESS(error);
  }
  ~Walker() { utext_close(&text_); }
  Walker(const Walker&) = delete;
  Walker& operator=(const Walker&) = delete;

  bool ok() const { return ok_; }
  std::size_t following(std::size_t pos) const {
    return static_cast<std::size_t>(ubrk_following(iterator(), static_cast<int32_t>(pos)));
  }
  std::size_t preceding(std::size_t pos) const {
    return static_cast<std::size_t>(ubrk_preceding(iterator(), static_cast<int32_t>(pos)));
  }

 private:
  static UBreakIterator* iterator() {
    struct Owned {
      UBreakIterator* it = nullptr;
      Owned() {
        UErrorCode error = U_ZERO_ERROR;
        it = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &error);
        if (U_FAILURE(error)) it = nullptr;
      }
      ~Owned() { ubrk_close(it); }
    };
    static thread_local Owned owned;
    return owned.it;
  }
  UText text_ = UTEXT_INITIALIZER;
  bool ok_ = false;
};

// The character before and at byte `at`, or -1 where there is none (or a broken byte).
UChar32 characterBefore(std::string_view utf8, std::size_t at) {
  if (at == 0) return -1;
  auto i = static_cast<int32_t>(at);
  UChar32 c = 0;
  U8_PREV(reinterpret_cast<const uint8_t*>(utf8.data()), 0, i, c);
  return c;
}
UChar32 characterAt(std::string_view utf8, std::size_t at) {
  if (at >= utf8.size()) return -1;
  auto i = static_cast<int32_t>(at);
  UChar32 c = 0;
  U8_NEXT(reinterpret_cast<const uint8_t*>(utf8.data()), i, static_cast<int32_t>(utf8.size()), c);
  return c;
}

// The conjunct: a boundary the rules give between a virama and a letter is none.
bool joinsConjunct(std::string_view utf8, std::size_t at) {
  const UChar32 before = characterBefore(utf8, at), after = characterAt(utf8, at);
  return before >= 0 && after >= 0 && u_getCombiningClass(before) == 9 && u_isalpha(after);
}

// A text too long for the iterator's offsets is stepped byte by byte.
constexpr std::size_t kMostBytes = INT32_MAX;

}  // namespace

std::size_t nextGrapheme(std::string_view utf8, std::size_t pos) {
  if (pos >= utf8.size()) return utf8.size();
  if (utf8.size() >= kMostBytes) return pos + 1;
  const Walker walk(utf8);
  if (!walk.ok()) return pos + 1;
  std::size_t end = walk.following(pos);
  while (end < utf8.size() && joinsConjunct(utf8, end)) end = walk.following(end);
  return std::min(end, utf8.size());
}

std::size_t previousGrapheme(std::string_view utf8, std::size_t pos) {
  if (pos == 0) return 0;
  pos = std::min(pos, utf8.size());
  if (utf8.size() >= kMostBytes) return pos - 1;
  // Inside a character, the cluster that holds it: asked from its end.
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  auto at = static_cast<int32_t>(pos);
  if (pos < utf8.size()) U8_SET_CP_START(bytes, 0, at);
  if (static_cast<std::size_t>(at) < pos) {
    U8_FWD_1(bytes, at, static_cast<int32_t>(utf8.size()));
    pos = static_cast<std::size_t>(at);
  }
  const Walker walk(utf8);
  if (!walk.ok()) return pos - 1;
  std::size_t start = walk.preceding(pos);
  while (start > 0 && joinsConjunct(utf8, start)) start = walk.preceding(start);
  return start;
}

std::string firstLetters(std::string_view utf8, std::size_t letters, std::string_view mark) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < letters && at < utf8.size(); ++n) at = nextGrapheme(utf8, at);
  if (at >= utf8.size()) return std::string(utf8);
  return std::string(utf8.substr(0, at)) + std::string(mark);
}

}  // namespace plat::text
