// Palette files from anyone: every entry of the colour table, read from the
// file or from its bytes, gives components within 0..255 whatever the
// percentages, and the two readings agree.
#include "fuzz/FuzzSupport.h"
#include "ui/qb_Color.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::freshRoot();
  const std::string_view bytes = fuzz::bytesOf(data, size);
  fuzz::put("C:\\regenbogen.raw", bytes);
  qb_Color fromFile("C:\\"), fromBytes("C:\\");
  fromFile.InitColors();
  fromBytes.InitColorsFrom(bytes);
  const int32_t percents[] = {-100, 0, 50, 100, 150, 200, 1000};
  for (int32_t colour = -1; colour <= 256; colour += 1) {
    const int32_t intensity = percents[std::size_t(colour + 1) % 7];
    const int32_t brightness = percents[std::size_t(colour + 4) % 7];
    int32_t r1 = -1, g1 = -1, b1 = -1, r2 = -1, g2 = -1, b2 = -1;
    const std::string a = fromFile.ChangeColor(colour, intensity, brightness, r1, g1, b1);
    const std::string b = fromBytes.ChangeColor(colour, intensity, brightness, r2, g2, b2);
    fuzz::require(a == b && r1 == r2 && g1 == g2 && b1 == b2, "the file and its bytes give the same colour");
    for (int32_t c : {r1, g1, b1}) fuzz::require(c >= 0 && c <= 255, "a component lies within 0..255");
    fuzz::require(a.size() == 8 && a.rfind("&H", 0) == 0, "a colour text is &H and six digits");
  }
  return 0;
}
