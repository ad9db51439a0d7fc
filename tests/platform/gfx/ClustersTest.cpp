// Letters as a person sees them: where a cut or a caret step may fall.
#include "platform/gfx/Clusters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plat {
namespace {

// The text split at every cluster boundary, walking forwards.
std::vector<std::string> forwards(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < text.size();) {
    // The walk ends only if next() always moves forward; a result equal to `at` would loop
    // forever.
    const std::size_t end = clusters::next(text, at);
    out.push_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

// The same, walking backwards from the end.
std::vector<std::string> backwards(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t at = text.size(); at > 0;) {
    const std::size_t start = clusters::previous(text, at);
    // Pieces are found last to first, so each goes in at the front and the list reads in text
    // order, comparable with forwards().
    out.insert(out.begin(), text.substr(start, at - start));
    at = start;
  }
  return out;
}

TEST(Clusters, MarksJoinersSkinTonesAndFlagsStayWithTheirLetter) {
  using Parts = std::vector<std::string>;
  const struct {
    const char* what;
    std::string text;
    Parts parts;
  } cases[] = {
      {"plain letters", "ab", {"a", "b"}},
      {"an accent typed apart", "e\u0301x", {"e\u0301", "x"}},
      {"stacked Vietnamese accents", "e\u0323\u0302t", {"e\u0323\u0302", "t"}},
      {"Devanagari conjunct with its vowel", "\u0917\u094D\u0930\u0942\u092A", {"\u0917\u094D\u0930\u0942", "\u092A"}},
      {"Thai letter with vowel and tone", "\u0E09\u0E34\u0E48\u0E07", {"\u0E09\u0E34\u0E48", "\u0E07"}},
      {"Thai sara am", "\u0E19\u0E33", {"\u0E19\u0E33"}},
      {"emoji with skin tone and job",
       "\U0001F469\U0001F3FD\u200D\U0001F3A4!",
       {"\U0001F469\U0001F3FD\u200D\U0001F3A4", "!"}},
      {"emoji with presentation selector", "\u2764\uFE0Fx", {"\u2764\uFE0F", "x"}},
      {"two flags", "\U0001F1FB\U0001F1F3\U0001F1E9\U0001F1EA", {"\U0001F1FB\U0001F1F3", "\U0001F1E9\U0001F1EA"}},
      {"a flag and a lone letter", "\U0001F1FB\U0001F1F3\U0001F1E9", {"\U0001F1FB\U0001F1F3", "\U0001F1E9"}},
      {"Hangul syllables", "\uD55C\uAD6D", {"\uD55C", "\uAD6D"}},
      {"a line break", "a\r\nb", {"a", "\r\n", "b"}},
      {"a stray byte", "a\xE9z", {"a", "\xE9", "z"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(forwards(c.text), c.parts) << c.what;
    // Going back is the harder way for flags: of three regional letters the first two pair up, so
    // the last one stands alone, which cannot be told from the last two by themselves.
    EXPECT_EQ(backwards(c.text), c.parts) << c.what;
  }
  // At either end of the text there is nowhere to go, and the position comes back unchanged.
  EXPECT_EQ(clusters::next(std::string_view("ab"), 2), 2u);
  EXPECT_EQ(clusters::previous(std::string_view("ab"), 0), 0u);
  // From inside a sequence: the cluster it lies in.
  const std::string singer = "\U0001F469\U0001F3FD\u200D\U0001F3A4";
  // The sequence is 4 + 4 + 3 + 4 = 15 bytes. Byte 4 is the start of the skin tone, a whole
  // character but not a letter of its own, so the step goes to 15.
  EXPECT_EQ(clusters::next(singer, 4), singer.size());
  // Byte 8 lies between the skin tone and the joiner; the cluster around it starts at 0.
  EXPECT_EQ(clusters::previous(singer, 8), 0u);
}

}  // namespace
}  // namespace plat
