/*
 * Turns texts from the skin and the start-up flags into plain values, and formats the program
 * version. The functions share no state and can be called in any order. Unknown or empty input
 * gives a default instead of an error.
 */
#include "skin/engine/StartupSettings.h"

#include <array>
#include <utility>

#include "platform/text/Text.h"
#include "skin/database/DataBaseMaster.h"

namespace skin::engine {

namespace {
bool has(std::string_view text, std::string_view word) {
  return plat::text::findNoCase(text, word) != std::string_view::npos;
}
}  // namespace

StartupFlagWords parseStartupFlags(std::string_view flagString) {
  StartupFlagWords w;
  // Passes its argument through while counting it, so a word can be stored and counted in one
  // line. "NoSleep useRaw" gives counted 2; "NoLoadBreakEvents" alone gives 0.
  auto count = [&](bool found) {
    if (found) ++w.counted;
    return found;
  };
  w.noIntro = count(has(flagString, "Nointro"));
  w.graphicsBlock = count(has(flagString, "Grafikblockbearbeitung"));
  w.noLoadBreakEvents = has(flagString, "NoLoadBreakEvents");
  w.noSleep = count(has(flagString, "NoSleep"));
  w.useRaw = count(has(flagString, "useRaw"));
  w.useNoSkin = count(has(flagString, "useNoSkin"));
  w.useContextList = count(has(flagString, "useContextList"));
  w.useKeyStack = count(has(flagString, "UseKeyStack"));
  w.riseThreadPriority = count(has(flagString, "riseThreadPriority"));
  return w;
}

int32_t charsetFromName(std::string_view name, int32_t fallback) {
  static constexpr std::array<std::pair<std::string_view, int32_t>, 8> kSets{{
      {"ANSI_CHARSET", 0},
      {"BALTIC_CHARSET", 186},
      {"DEFAULT_CHARSET", 1},
      {"EASTEUROPE_CHARSET", 238},
      {"GREEK_CHARSET", 161},
      {"OEM_CHARSET", 255},
      {"RUSSIAN_CHARSET", 204},
      {"TURKISH_CHARSET", 162},
  }};
  for (const auto& [word, set] : kSets)
    if (plat::text::equalsNoCase(name, word)) return set;
  return fallback;
}

int32_t contextFontSizeFor(std::string_view special, int32_t twipsPerPixelY) {
  // The default of 10 is returned unscaled.
  if (special.empty()) return 10;
  const double value = static_cast<double>(plat::text::toInt32(plat::text::val(special)));
  // At 15 twips per pixel a "12" stays 12; at 12 it becomes 12 * 12 / 15 = 9.6, which rounds to
  // 10.
  return plat::text::toInt32(static_cast<double>(twipsPerPixelY) * value / 15.0);
}

std::string programVersionText() {
  const ProgramVersionNumbers v = programVersion();
  using plat::text::zeroPadded;
  return zeroPadded(v.major, 4) + "_" + zeroPadded(v.minor, 4) + "_" + zeroPadded(v.revision, 4);
}

}  // namespace skin::engine
