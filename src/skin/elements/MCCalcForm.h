#pragma once
// The measuring form: the pixel size of a one-line text in a given font, as
// a self-sizing label would take it. The facade's font check measures "test"
// at size 10 with it.
#include <cstdint>
#include <string>
#include <vector>

class MCCalcForm {
 public:
  // Answers in b and h the width and height in pixels; leaves them as they
  // were when the text cannot be measured.
  void CalcSize(const std::string& eintrag, int32_t& b, int32_t& h, const std::string& calcfontname, float fontsize,
                bool fontBold, bool fontItalic);

  // The installed font names (registered and system faces).
  static std::vector<std::string> InstalledFontNames();
};
