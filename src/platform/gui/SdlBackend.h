#pragma once
// SDL2: one window (windowed, or full screen scaled to the display) showing
// the composited screen. SDL's mouse, wheel, keyboard, text and drop events
// become the window system's input; its cursors stand for ours.
//
// The screen is copied straight into the window's own pixels (SDL's window
// surface, shared with the X server where it can be): a renderer would keep
// a texture of the screen's size besides, a third copy of every frame, whose
// zero-filled pages alone cost the start a few milliseconds.
#include <array>
#include <memory>
#include <string_view>

#include "platform/gui/Backend.h"
#include "platform/gui/XConnection.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Cursor;

namespace plat::gui {

// True for SDL video drivers that show a window to a person (x11, wayland,
// ...); SDL falls back to drivers that draw nowhere ("offscreen", "dummy")
// when no display exists, and those do not count as a display.
bool videoDriverShowsWindows(std::string_view driver);

// Where a screen of `screen` size shows in a window of `window` size: as
// large as fits with its shape kept, centred, the rest of the window black.
struct ScreenPlacement {
  Rect area;           // in the window's pixels
  float scale = 1.0f;  // window pixels per screen pixel
  static ScreenPlacement of(Size screen, Size window);
  Point toScreen(Point inWindow) const;
  Point toWindow(Point onScreen) const;
};

class SdlBackend : public Backend {
 public:
  // nullptr when no display can be opened.
  static std::unique_ptr<SdlBackend> open(Size screen);
  ~SdlBackend() override;

  const char* name() const override { return "sdl"; }
  Size screenSize() const override { return screen_; }
  void pump(WindowSystem& ws) override;
  void waitForInput(uint32_t maxMs) override;
  void sleep(uint32_t ms) override;
  void present(const Surface& screen, const Rect& changed) override;
  void setCursor(CursorShape shape, bool visible) override;
  void warpCursor(Point screen) override;
  void setTitle(std::string_view title) override;
  void setIcon(const Surface& icon) override;
  bool setScreenSize(Size size) override;
  void setFullScreen(bool on) override;
  bool minimize() override;

 private:
  SdlBackend() = default;
  // Where the screen shows in the window, in the window's coordinates.
  ScreenPlacement placement() const;
  SDL_Surface* source(const Surface& screen);
  // Draws the screen last shown into the whole window and sends it.
  void drawWhole();
  Point dropPoint(const WindowSystem& ws) const;
  bool inputMayWait(uint32_t now);

  Size screen_;
  SDL_Window* window_ = nullptr;
  // The screen last shown, drawn again whole when the window lost its pixels.
  const Surface* shown_ = nullptr;
  SDL_Surface* source_ = nullptr;  // shown_'s pixels as SDL sees them
  // The whole window is drawn on the next present (after it was resized or
  // made anew).
  bool wholeWindow_ = true;
  // The window shows the black it was cleared to when it opened, and nothing
  // was sent to it since: a black screen need not be sent again.
  bool blackShown_ = false;
  std::array<SDL_Cursor*, 3> cursors_{};  // arrow, hourglass, hand
  float wheelRest_ = 0;                   // wheel turn not yet sent (finer than a unit of delta)
  // An idle pass looks at the X connection before asking SDL to go through
  // its event sources.
  XConnection x_;
  uint32_t lastPump_ = 0;    // clock time of the last full pump
  uint32_t lastInput_ = 0;   // and of the last one that brought an event
  bool quietSleep_ = false;  // the last sleep saw nothing come, and no pump came since
};

}  // namespace plat::gui
