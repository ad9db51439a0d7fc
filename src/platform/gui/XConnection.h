#pragma once
// The X connection under an SDL window, looked at without reading from it.
// Kept apart from the rest: Xlib's headers define names the window system
// uses.
#include <cstdint>

struct SDL_Window;

namespace plat::gui {

class XConnection {
 public:
  // One that knows nothing when the window is not on X11. Once there is one
  // on X11, losing the connection says so on stderr and asks the program to
  // close (SDL's quit event); calls on the connection then fail at once.
  static XConnection of(SDL_Window* window);
  // Whether an X connection was lost in this process.
  static bool lost();
  bool known() const { return display_ != nullptr; }
  // Whether events wait in Xlib's queue (read while SDL talked to the
  // server).
  bool queued() const;
  // Whether something comes on the connection within ms (0: has come);
  // true when it cannot tell.
  bool readable(uint32_t ms) const;
  // Makes a blank bitmap cursor and lets it go, as SDL does to hide the
  // pointer, so that Xlib has looked its cursor library up. No window gets
  // the cursor: the X server may show its own pointer over a window once one
  // was given a cursor.
  void lookUpCursorLibrary() const;
  // Has the X server paint the window black, its pixels untouched here;
  // false when it cannot (not on X11). Later exposures are left to the
  // program's own redraw, as before.
  bool paintBlack(SDL_Window* window) const;

 private:
  void* display_ = nullptr;
  int fd_ = -1;
};

}  // namespace plat::gui
