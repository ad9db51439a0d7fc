#include "platform/gui/XConnection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <unistd.h>

namespace plat::gui {
namespace {

// Xlib's own handler ends the process with exit(), whose static destructors
// then close SDL's window on the dead connection, and Xlib waits for an
// answer that never comes, at full speed, for ever. Without its display the
// program can do nothing more: it says so and ends at once.
int endOnLostConnection(Display*) {
  static constexpr char kSaid[] = "quelbo: the display connection was lost; the program ends\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
  ::_exit(XConnection::kLostStatus);
}

}  // namespace

XConnection XConnection::of(SDL_Window* window) {
  XConnection x;
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (window && SDL_GetWindowWMInfo(window, &wm) && wm.subsystem == SDL_SYSWM_X11 && wm.info.x11.display) {
    x.display_ = wm.info.x11.display;
    x.fd_ = XConnectionNumber(wm.info.x11.display);
    XSetIOErrorHandler(&endOnLostConnection);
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
