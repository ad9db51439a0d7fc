#include "platform/gui/XConnection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

namespace plat::gui {

XConnection XConnection::of(SDL_Window* window) {
  XConnection x;
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (window && SDL_GetWindowWMInfo(window, &wm) && wm.subsystem == SDL_SYSWM_X11 && wm.info.x11.display) {
    x.display_ = wm.info.x11.display;
    x.fd_ = XConnectionNumber(wm.info.x11.display);
  }
  return x;
}

bool XConnection::queued() const {
  return display_ && XEventsQueued(static_cast<Display*>(display_), QueuedAlready) > 0;
}

bool XConnection::readable(uint32_t ms) const {
  if (!display_) return true;
  pollfd fd{fd_, POLLIN, 0};
  return ::poll(&fd, 1, int(ms)) != 0;
}

}  // namespace plat::gui
