// The platform settings, key names and the SDL key map.
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <cstdlib>

#include "platform/gui/SdlBackend.h"
#include "platform/gui/SdlKeymap.h"
#include "platform/gui/Settings.h"
#include "platform/gui/VirtualKeys.h"

namespace guitest {
namespace {

using namespace plat::gui;
using plat::Point;
using plat::Rect;
using plat::Size;

// A readable size is two positive numbers with an x between them, in either case and with blanks
// around or inside, so " 800X600 " gives 800 by 600. One number alone, a zero or negative side,
// letters, a side as large as 99999 and empty text all give no value.
TEST(Settings, ScreenSizes) {
  struct Case {
    const char* text;
    std::optional<plat::Size> expected;
  };
  const Case cases[] = {
      {"1024x768", plat::Size{1024, 768}},
      {" 800X600 ", plat::Size{800, 600}},
      {"640 x 480", plat::Size{640, 480}},
      {"1024", std::nullopt},
      {"0x768", std::nullopt},
      {"-5x5", std::nullopt},
      {"axb", std::nullopt},
      {"99999x10", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(settings::parseScreen(c.text), c.expected);
  }
}

// A size that cannot be read is said on standard error, with the size used,
// once per value however often the size is asked for.
TEST(Settings, UnreadableScreenSizesAreReported) {
  // The pointer from getenv may go stale once setenv changes the variable, so its text is copied
  // before the loop. After that the pointer only tells an unset variable from one set to an empty
  // string.
  const char* saved = std::getenv("QUELBO_SCREEN");
  const std::string before = saved ? saved : "";
  for (const char* text : {"abc", "0x0", "-5x-5", "100000x100000"}) {
    SCOPED_TRACE(text);
    setenv("QUELBO_SCREEN", text, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(settings::screenSize(), (plat::Size{1024, 768}));
    // Asked a second time with the same value on purpose: the captured text then shows whether the
    // report is repeated.
    EXPECT_EQ(settings::screenSize(), (plat::Size{1024, 768}));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(std::string("\"") + text + "\""), std::string::npos) << said;
    EXPECT_NE(said.find("using 1024x768"), std::string::npos) << said;
    // The first and last places of the name are the same when it appears once. A second report
    // would move the last one further on.
    EXPECT_EQ(said.find("QUELBO_SCREEN"), said.rfind("QUELBO_SCREEN")) << "said once: " << said;
  }
  // A readable size and an empty value both pass in silence; empty does not count as unreadable.
  for (const char* text : {"800x600", ""}) {
    SCOPED_TRACE(text);
    setenv("QUELBO_SCREEN", text, 1);
    testing::internal::CaptureStderr();
    settings::screenSize();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  // Puts the variable back for tests that run later in the same process, and removes it if it was
  // not set before.
  if (saved)
    setenv("QUELBO_SCREEN", before.c_str(), 1);
  else
    unsetenv("QUELBO_SCREEN");
}

// Names are given in the case the driver uses, and an empty name counts as no display.
TEST(Settings, OnlyVideoDriversThatShowAWindowCountAsADisplay) {
  for (const char* shown : {"x11", "wayland", "KMSDRM"}) EXPECT_TRUE(videoDriverShowsWindows(shown)) << shown;
  for (const char* hidden : {"offscreen", "dummy", "evdev", ""})
    EXPECT_FALSE(videoDriverShowsWindows(hidden)) << hidden;
}

// A window of another size than the screen (full screen on another display)
// shows the screen as large as fits, centred; a point in the window and on
// the screen must name the same pixel both ways, or clicks land beside
// what they aim at.
TEST(Settings, ScreenPlacementInAWindowOfAnySize) {
  // The area is in window pixels, as left, top, right and bottom. The two points name the same
  // pixel, once in the window and once on the screen.
  struct Case {
    Size window;
    Rect area;
    Point inWindow, onScreen;
  };
  const Size screen{1024, 768};
  // The smaller of the two ratios sets the scale. For 1920x1080 that is 1080 / 768 = 1.40625, so
  // the screen is 1440 wide and (1920 - 1440) / 2 = 240 is left on each side. A window point 720
  // past the bar is then 720 / 1.40625 = 512 on the screen. At twice the size, 1001 rounds down to
  // 500.
  const Case cases[] = {
      {{1024, 768}, {0, 0, 1024, 768}, {1023, 767}, {1023, 767}},          // its own size
      {{2048, 1536}, {0, 0, 2048, 1536}, {1001, 3}, {500, 1}},             // twice, the same shape
      {{1920, 1080}, {240, 0, 1680, 1080}, {240 + 720, 540}, {512, 384}},  // wider: bars left and right
      {{1024, 1024}, {0, 128, 1024, 896}, {10, 128}, {10, 0}},             // taller: bars above and below
      {{800, 600}, {0, 0, 800, 600}, {400, 300}, {512, 384}},              // smaller
  };
  for (const Case& c : cases) {
    const ScreenPlacement p = ScreenPlacement::of(screen, c.window);
    const std::string at = std::to_string(c.window.width) + "x" + std::to_string(c.window.height);
    EXPECT_EQ(p.area, c.area) << at;
    EXPECT_EQ(p.toScreen(c.inWindow), c.onScreen) << at;
    // In the smaller window several screen pixels share one window pixel, so that case uses a
    // point that maps exactly: 512 * 800 / 1024 = 400, and back to 512.
    EXPECT_EQ(p.toScreen(p.toWindow(c.onScreen)), c.onScreen) << at;
    EXPECT_EQ(p.toScreen({p.area.left, p.area.top}), (Point{0, 0})) << at;
  }
}

// Empty text means the automatic choice, while an unknown name gives no value, so a caller can
// tell the two apart.
TEST(Settings, Backends) {
  using B = settings::BackendChoice;
  EXPECT_EQ(settings::parseBackend("sdl"), B::Sdl);
  EXPECT_EQ(settings::parseBackend("HEADLESS"), B::Headless);
  EXPECT_EQ(settings::parseBackend(""), B::Auto);
  EXPECT_EQ(settings::parseBackend("x11"), std::nullopt);
}

// The low byte holds the major version and the next byte the minor one, so "6.1" becomes 0x0106.
// Names give a full word with more in its high half, and plain numbers are taken as they are, in
// hex or decimal: 0x0105 and 261 are equal. A major version of 0 is refused.
TEST(Settings, WindowsVersions) {
  struct Case {
    const char* text;
    std::optional<uint32_t> expected;
  };
  const Case cases[] = {
      {"WINXP", 0x0A280105u}, {"win2000", 0x08930005u}, {"WinNT", 0x05650004u}, {"win98", 0xC0000A04u},
      {"vista", 0x17700006u}, {"0x0105", 0x0105u},      {"261", 261u},          {"XP", std::nullopt},
      {"6.1", 0x0106u},       {"5.0", 0x0005u},         {"0.5", std::nullopt},  {"6.x", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(settings::parseWindowsVersion(c.text), c.expected);
  }
}

// A single digit names the key with that character, so "9" is '9', while a longer number is the
// key code itself and must stay below 256. Function keys count up from F1, which makes F12 eleven
// more. Case is ignored and the VK_ prefix may be left out.
TEST(VirtualKeyNames, NamesAndNumbers) {
  struct Case {
    const char* name;
    std::optional<int> key;
  };
  const Case cases[] = {
      {"RETURN", vk::Return},
      {"escape", vk::Escape},
      {"SPACE", vk::Space},
      {"F1", vk::F1},
      {"F12", vk::F1 + 11},
      {"F13", std::nullopt},
      {"A", 'A'},
      {"z", 'Z'},
      {"0", '0'},
      {"9", '9'},
      {"SHIFT", vk::Shift},
      {"CONTROL", vk::Control},
      {"MENU", vk::Menu},
      {"LEFT", vk::Left},
      {"RIGHT", vk::Right},
      {"UP", vk::Up},
      {"DOWN", vk::Down},
      {"DELETE", vk::Delete},
      {"VK_DELETE", vk::Delete},
      {"46", 46},
      {"0x2E", 0x2E},
      {"256", std::nullopt},
      {"", std::nullopt},
      {"F0", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(vk::fromName(c.name), c.key);
  }
}

// SDL numbers the digit keys from 1 to 9 with 0 last, on the keypad too, so a plain offset from 0
// would be wrong; hence the checks at 0 as well as at 1 or 9. Left and right modifiers keep their
// own codes, and a key without a match gives 0.
TEST(SdlKeymap, ScancodesBecomeVirtualKeys) {
  struct Case {
    SDL_Scancode sc;
    int key;
  };
  const Case cases[] = {
      {SDL_SCANCODE_A, 'A'},
      {SDL_SCANCODE_Z, 'Z'},
      {SDL_SCANCODE_1, '1'},
      {SDL_SCANCODE_0, '0'},
      {SDL_SCANCODE_F1, vk::F1},
      {SDL_SCANCODE_F12, vk::F1 + 11},
      {SDL_SCANCODE_RETURN, vk::Return},
      {SDL_SCANCODE_ESCAPE, vk::Escape},
      {SDL_SCANCODE_LSHIFT, vk::LShift},
      {SDL_SCANCODE_RCTRL, vk::RControl},
      {SDL_SCANCODE_LALT, vk::LMenu},
      {SDL_SCANCODE_DELETE, vk::Delete},
      {SDL_SCANCODE_LEFT, vk::Left},
      {SDL_SCANCODE_KP_0, vk::Numpad0},
      {SDL_SCANCODE_KP_9, vk::Numpad0 + 9},
      {SDL_SCANCODE_SPACE, vk::Space},
      {SDL_SCANCODE_MUTE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sc);
    EXPECT_EQ(virtualKeyFromScancode(c.sc), c.key);
  }
}

}  // namespace
}  // namespace guitest
