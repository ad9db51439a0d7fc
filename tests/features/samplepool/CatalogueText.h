#pragma once
// Catalogue files as the tests write them: lines joined with CR LF, a
// header of the usual shape, and records of 12 items each.
#include <string>
#include <vector>

namespace cattest {

inline std::string lines(const std::vector<std::string>& ls) {
  std::string out;
  for (const std::string& l : ls) out += l + "\r\n";
  return out;
}

// Header items 1 to 13 with the marker: item 3 raw, item 7 the folder of block 1,
// items 8 to 12 the library files of blocks 3, 4, 5, 7, 8 (9 left empty).
inline std::vector<std::string> headerLines() {
  return {"\"Quelbo sample catalogue\"",
          "\"4.0\"",
          "Sounds of the library",
          "\"\"",
          "\"1\"",
          "\"2003\"",
          "\"C:\\QSB\\\"",
          "\"C:\\QSB\\Drums3.qsb\"",
          "\"\"",
          "\"C:\\QSB\\Bass5.qsb\"",
          "\"C:\\QSB\\Keys7.qsb\"",
          "\"C:\\QSB\\Fx8.qsb\"",
          "[SAMPLES]"};
}

// One record's 12 lines as the writer puts them; `file` is written raw for block 10.
struct Rec {
  std::string number = "21500", block = "1", tagged = "kick$C", start = "0", blockLength = "1000";
  std::string name = "Kick", suffix = "", bars = "1", group = "13", file = "", spareNumber = "0", spareText = "";
  std::vector<std::string> toLines() const {
    auto q = [](const std::string& t) { return "\"" + t + "\""; };
    return {number,      block,       q(tagged), start, blockLength,
            q(name),     q(suffix),   bars,      group, block == "10" ? file : q(file),
            spareNumber, q(spareText)};
  }
};

inline std::string catalogueOf(const std::vector<Rec>& records) {
  std::vector<std::string> ls = headerLines();
  for (const Rec& r : records)
    for (std::string& l : r.toLines()) ls.push_back(std::move(l));
  return lines(ls);
}

}  // namespace cattest
