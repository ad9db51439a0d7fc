/*
 * Turns environment variables into typed settings. The getters read their variable anew on every
 * call. Backend, screen size and version pass through a parser that answers nullopt for text it
 * cannot read, and the getter then puts a default in its place. The parsers take plain text and
 * never look at the environment themselves. Only screenSize() reports a bad value; the other two
 * fall back silently.
 */
#include "platform/gui/Settings.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/text/Text.h"

namespace plat::gui::settings {
namespace {

constexpr Size kDefaultScreen{1024, 768};
// By the layout in the header: major 5 in the lowest byte, minor 1 in the next, build 0x0A28 =
// 2600 in the high word.
constexpr uint32_t kWinXp = 0x0A280105u;

// An unset variable and an empty one both come back as an empty view. The view points into the
// environment's own storage, so copy it to keep it.
std::string_view env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string_view(v) : std::string_view();
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

template <typename T>
std::optional<T> parseWhole(std::string_view s, int base = 10) {
  T value{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  // from_chars stops at the first character that does not fit, so "12a" would pass as 12 without
  // the test on end. Numbers too large for T come back in ec.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<BackendChoice> parseBackend(std::string_view text) {
  text = trim(text);
  // Blank text is a valid choice, unlike an unknown word, which gives nullopt.
  if (text.empty()) return BackendChoice::Auto;
  if (plat::text::equalsNoCase(text, "sdl")) return BackendChoice::Sdl;
  if (plat::text::equalsNoCase(text, "headless")) return BackendChoice::Headless;
  return std::nullopt;
}

BackendChoice backendChoice() { return parseBackend(env("QUELBO_BACKEND")).value_or(BackendChoice::Auto); }

std::optional<Size> parseScreen(std::string_view text) {
  text = trim(text);
  // Split at the first x: "800x600x2" leaves "600x2" as the height, which parseWhole refuses. Each
  // half is trimmed, so "800 x 600" is fine.
  const auto x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = parseWhole<int>(trim(text.substr(0, x)));
  const auto h = parseWhole<int>(trim(text.substr(x + 1)));
  if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384) return std::nullopt;
  return Size{*w, *h};
}

Size screenSize() {
  const std::string_view text = env("QUELBO_SCREEN");
  if (const auto size = parseScreen(text)) return *size;
  // Said once per value: the size is asked for again and again.
  static std::string reported;
  // Blank text counts as not set and is passed over in silence. Only the last reported value is
  // remembered, so a different bad value is reported in turn.
  if (!trim(text).empty() && reported != text) {
    reported = text;
    std::fprintf(stderr,
                 "quelbo: QUELBO_SCREEN \"%s\" is not a size WIDTHxHEIGHT from 1x1 to 16384x16384; using %dx%d\n",
                 reported.c_str(), kDefaultScreen.width, kDefaultScreen.height);
  }
  return kDefaultScreen;
}

std::string inputScript() { return std::string(trim(env("QUELBO_INPUT"))); }

std::optional<uint32_t> parseWindowsVersion(std::string_view text) {
  struct Named {
    std::string_view name;
    uint32_t value;
  };
  static constexpr std::array<Named, 8> kNamed{{
      {"WINNT", 0x05650004u},  // 4.0, build 1381
      {"WIN2000", 0x08930005u},
      {"WINXP", kWinXp},
      {"WIN95", 0xC0000004u},
      {"WIN98", 0xC0000A04u},
      {"WINME", 0xC0005A04u},
      {"VISTA", 0x17700006u},
      {"WIN7", 0x1DB10106u},
  }};
  text = trim(text);
  for (const auto& n : kNamed)
    if (plat::text::equalsNoCase(text, n.name)) return n.value;
  // "major.minor" of the NT family, e.g. "6.1".
  if (const auto dot = text.find('.'); dot != std::string_view::npos) {
    const auto major = parseWhole<uint32_t>(text.substr(0, dot));
    const auto minor = parseWhole<uint32_t>(text.substr(dot + 1));
    if (!major || !minor || *major < 1 || *major > 255 || *minor > 255) return std::nullopt;
    // The build stays 0: "6.1" gives 6 | (1 << 8) = 0x0106.
    return *major | (*minor << 8);
  }
  // A bare "0x" is too short for this branch and fails as a decimal number below, as does empty
  // text.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return parseWhole<uint32_t>(text.substr(2), 16);
  return parseWhole<uint32_t>(text);
}

uint32_t windowsVersion() { return parseWindowsVersion(env("QUELBO_WINVER")).value_or(kWinXp); }

}  // namespace plat::gui::settings
