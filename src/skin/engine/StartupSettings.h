#pragma once
// The small tables of the application master's start-up: the flag words of
// SetFlags, the quicktip character sets and the context-menu font size.
#include <cstdint>
#include <string>
#include <string_view>

namespace skin::engine {

// The flag words found in one SetFlags text, each as a substring without case.
struct StartupFlagWords {
  bool noIntro = false;
  bool graphicsBlock = false;
  bool noLoadBreakEvents = false;  // not counted
  bool noSleep = false;
  bool useRaw = false;
  bool useNoSkin = false;
  bool useContextList = false;
  bool useKeyStack = false;
  bool riseThreadPriority = false;
  int32_t counted = 0;
};
StartupFlagWords parseStartupFlags(std::string_view flagString);

// The character set named by the text of "K_CHARSET"; `fallback` for an empty
// or unknown text.
int32_t charsetFromName(std::string_view name, int32_t fallback);

// "contextFontSize": 10 when empty; else the value given for 15 twips per
// pixel, scaled to the screen's twips per pixel, halves to even.
int32_t contextFontSizeFor(std::string_view special, int32_t twipsPerPixelY);

// The program's version (`programVersion()`, the record caches' stamp) as
// "0004_0002_0024".
std::string programVersionText();

}  // namespace skin::engine
