#pragma once
// The Unicode grapheme cluster test data of the machine (the unicode-data
// package's GraphemeBreakTest.txt): texts with every place a cluster ends.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/Text.h"

namespace testsupport {

struct GraphemeRow {
  std::string text;                     // UTF-8
  std::vector<std::size_t> boundaries;  // byte offsets, 0 and the text's length included
  std::string line;                     // as the data writes it, for a failure's message
};

inline const char* graphemeDataFile() { return "/usr/share/unicode/auxiliary/GraphemeBreakTest.txt"; }

// Empty when the machine lacks the data.
inline std::vector<GraphemeRow> graphemeRows() {
  std::vector<GraphemeRow> rows;
  std::ifstream in(graphemeDataFile());
  for (std::string line; std::getline(in, line);) {
    const std::string data = line.substr(0, line.find('#'));
    std::istringstream words(data);
    GraphemeRow row;
    row.line = data;
    for (std::string word; words >> word;) {
      if (word == "\xC3\xB7") {  // ÷
        row.boundaries.push_back(row.text.size());
      } else if (word != "\xC3\x97") {  // ×
        row.text += plat::text::fromCharacters(std::u32string(1, char32_t(std::stoul(word, nullptr, 16))));
      }
    }
    if (!row.text.empty()) rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace testsupport
