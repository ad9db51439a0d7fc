#include "ui/qb_Color.h"

#include <algorithm>

#include "platform/files/Files.h"
#include "platform/text/Text.h"

namespace {

constexpr std::size_t kEntries = 256;

int32_t clampComponent(double v) { return std::clamp(plat::text::toInt32(v), 0, 255); }

std::string hex2(int32_t v) {
  static const char digits[] = "0123456789ABCDEF";
  return {digits[(v >> 4) & 15], digits[v & 15]};
}

std::string colourText(const std::array<int32_t, 3>& rgb) { return "&H" + hex2(rgb[2]) + hex2(rgb[1]) + hex2(rgb[0]); }

// An entry fades toward the grey of its smallest component: at intensity 0 the
// colour keeps the darkness of its least part and loses only its hue.
int32_t baseLevelOf(const std::array<int32_t, 3>& rgb) { return std::min({rgb[0], rgb[1], rgb[2]}); }

}  // namespace

void qb_Color::InitColors() {
  std::string bytes;
  // A missing file makes every entry black.
  if (!plat::files::readAll(programFolder_ + "regenbogen.raw", bytes)) bytes.clear();
  InitColorsFrom(bytes);
}

void qb_Color::InitColorsFrom(std::string_view bytes) {
  // Assigned, not emplaced: the entry type is nested in this class.
  table_ = std::array<ColorEntry, 256>{};
  for (std::size_t i = 0; i < kEntries; ++i) {
    ColorEntry& e = (*table_)[i];
    for (std::size_t c = 0; c < 3; ++c) {
      const std::size_t at = 3 * i + c;
      e.rgb[c] = at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0;
    }
    e.colorText = colourText(e.rgb);
    e.baseLevel = baseLevelOf(e.rgb);
    for (std::size_t c = 0; c < 3; ++c) e.saturation[c] = (e.rgb[c] - e.baseLevel) / 100.0;
  }
}

const qb_Color::ColorEntry* qb_Color::entry(int32_t colour) const {
  if (!table_ || colour < 0 || colour >= static_cast<int32_t>(kEntries)) return nullptr;
  return &(*table_)[static_cast<std::size_t>(colour)];
}

std::string qb_Color::ChangeColor(int32_t colour, int32_t intensity, int32_t brightness, int32_t& re, int32_t& gr,
                                  int32_t& bl) {
  std::array<int32_t, 3> out{};
  if (entry(colour) != nullptr) {
    ColorEntry& e = (*table_)[static_cast<std::size_t>(colour)];
    for (std::size_t c = 0; c < 3; ++c) {
      // Every step is held within 0..255, whatever the percentages.
      const int32_t faded = clampComponent(intensity * e.saturation[c] + e.baseLevel);
      e.whitening[c] = (255 - faded) / 100.0;
      out[c] = brightness <= 100 ? clampComponent(brightness / 100.0 * faded)
                                 : clampComponent((brightness - 100) * e.whitening[c] + faded);
    }
  }
  re = out[0];
  gr = out[1];
  bl = out[2];
  return colourText(out);
}
