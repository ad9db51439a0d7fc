#include "platform/gui/XConnection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace plat::gui {
namespace {

// How long the program may take to close in order once its display is gone.
constexpr auto kCloseLimit = std::chrono::seconds(5);

std::atomic<bool> lostConnection{false};

void say(std::string_view text) {
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
}

// Xlib's own way out is exit() from inside the failed call: the program's
// close (settings, presets, catalogue written) never runs, and the static
// destructors then close SDL's window on the dead connection, where Xlib
// waits for an answer that never comes, at full speed, for ever. Instead the
// program closes as when the window manager asks it to; Xlib's calls on the
// connection fail at once from now on. Should the close hang all the same
// (in a call that waits for the server), the process ends after a while.
int closeOnLostConnection(Display*) {
  if (lostConnection.exchange(true)) return 0;
  say("quelbo: the display connection was lost; the program closes\n");
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  try {
    std::thread([] {
      std::this_thread::sleep_for(kCloseLimit);
      say("quelbo: the program did not close in time without its display; it ends\n");
      ::_exit(EXIT_FAILURE);
    }).detach();
  } catch (...) {
    ::_exit(EXIT_FAILURE);  // no thread to watch the close: end now rather than risk for ever
  }
  return 0;
}

// Returning keeps the process (Xlib's own would call exit()).
void stayAfterLoss(Display*, void*) {}

}  // namespace

XConnection XConnection::of(SDL_Window* window) {
  XConnection x;
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (window && SDL_GetWindowWMInfo(window, &wm) && wm.subsystem == SDL_SYSWM_X11 && wm.info.x11.display) {
    x.display_ = wm.info.x11.display;
    x.fd_ = XConnectionNumber(wm.info.x11.display);
    XSetIOErrorHandler(&closeOnLostConnection);
    XSetIOErrorExitHandler(wm.info.x11.display, &stayAfterLoss, nullptr);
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

bool XConnection::lost() { return lostConnection.load(); }

bool XConnection::paintBlack(SDL_Window* window) const {
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!display_ || !SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
  Display* d = static_cast<Display*>(display_);
  const ::Window w = wm.info.x11.window;
  XSetWindowBackground(d, w, BlackPixel(d, DefaultScreen(d)));
  XClearWindow(d, w);
  // No background again: an exposure is not cleared before the redraw.
  XSetWindowBackgroundPixmap(d, w, None);
  XFlush(d);
  return true;
}

void XConnection::lookUpCursorLibrary() const {
  if (!display_) return;
  Display* d = static_cast<Display*>(display_);
  const char blank = 0;
  const Pixmap bitmap = XCreateBitmapFromData(d, DefaultRootWindow(d), &blank, 1, 1);
  if (bitmap == None) return;
  XColor black{};
  const Cursor cursor = XCreatePixmapCursor(d, bitmap, bitmap, &black, &black, 0, 0);
  XFreePixmap(d, bitmap);
  if (cursor != None) XFreeCursor(d, cursor);
}

}  // namespace plat::gui
