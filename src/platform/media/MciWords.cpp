/*
 * Splits a command into words and reads them by index; an index past the end gives false or no
 * value, so callers can ask for optional words without checking the count.
 */
#include "platform/media/MciWords.h"

#include "platform/text/Text.h"

namespace plat::media::mci {

Words wordsOf(std::string_view command) {
  Words words;
  std::size_t i = 0;
  while (i < command.size()) {
    if (command[i] == ' ' || command[i] == '\t') {
      ++i;
      continue;
    }
    if (command[i] == '"') {
      const std::size_t end = command.find('"', i + 1);
      // Without a closing quote the word runs to the end of the command. A pair of quotes with
      // nothing between them gives an empty word.
      const std::size_t stop = end == std::string_view::npos ? command.size() : end;
      words.emplace_back(command.substr(i + 1, stop - i - 1));
      i = stop + 1;
      continue;
    }
    std::size_t end = i;
    while (end < command.size() && command[end] != ' ' && command[end] != '\t') ++end;
    words.emplace_back(command.substr(i, end - i));
    i = end;
  }
  return words;
}

bool is(const Words& w, std::size_t i, std::string_view word) {
  return i < w.size() && plat::text::equalsNoCase(w[i], word);
}

std::optional<int32_t> signedNumberAt(const Words& w, std::size_t i) {
  if (i >= w.size()) return std::nullopt;
  const std::optional<double> n = plat::text::parseNumber(w[i]);
  // Checked before the cast, because converting a double outside the int32_t range is undefined.
  if (!n || *n < -2147483648.0 || *n > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(*n);
}

std::optional<int32_t> numberAt(const Words& w, std::size_t i) {
  const std::optional<int32_t> n = signedNumberAt(w, i);
  if (!n || *n < 0) return std::nullopt;
  return n;
}

}  // namespace plat::media::mci
