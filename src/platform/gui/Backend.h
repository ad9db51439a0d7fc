#pragma once
// What the window system needs from a display: the screen, the platform's
// input, and somewhere to show the composited screen. HeadlessBackend and
// SdlBackend implement it.
#include <cstdint>
#include <string_view>

#include "platform/gfx/Geometry.h"
#include "platform/clock/Clock.h"
#include "platform/gfx/Surface.h"
#include "platform/gui/Types.h"

namespace plat::gui {

class WindowSystem;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  virtual Size screenSize() const = 0;
  // Turns the platform input that arrived since the last call into input of
  // the window system (WindowSystem::inject...).
  virtual void pump(WindowSystem& ws) = 0;
  // Idles between two passes of a message loop, at most maxMs, returning
  // early when input arrives.
  virtual void waitForInput(uint32_t maxMs) = 0;
  // Sleeps ms, the whole time (a loop keeps its pace); input arriving
  // meanwhile waits for the next pump. A backend may watch for it meanwhile,
  // to learn whether the next pump has anything to do.
  virtual void sleep(uint32_t ms) { plat::clock::sleep(ms); }
  // Shows the screen; `changed` is the part that changed since the last call.
  virtual void present(const Surface& screen, const Rect& changed) = 0;
  virtual void setCursor(CursorShape shape, bool visible) { (void)shape, (void)visible; }
  virtual void warpCursor(Point screen) { (void)screen; }
  virtual void setTitle(std::string_view title) { (void)title; }
  virtual void setIcon(const Surface& icon) { (void)icon; }
  virtual bool setScreenSize(Size size) {
    (void)size;
    return false;
  }
  virtual void setFullScreen(bool on) { (void)on; }
  // Puts the screen's window away until the person brings it back (the
  // desktop's task bar); false where there is no such place (headless).
  virtual bool minimize() { return false; }
};

}  // namespace plat::gui
