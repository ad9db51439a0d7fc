#pragma once
// The X connection under an SDL window, looked at without reading from it.
// Kept apart from the rest: Xlib's headers define names the window system
// uses.
#include <cstdint>

struct SDL_Window;

namespace plat::gui {

class XConnection {
 public:
  // The exit status when the connection is lost.
  static constexpr int kLostStatus = 1;
  // One that knows nothing when the window is not on X11. Once there is one
  // on X11, losing the connection ends the process at once (a line on
  // stderr), touching nothing more on it.
  static XConnection of(SDL_Window* window);
  bool known() const { return display_ != nullptr; }
  // Whether events wait in Xlib's queue (read while SDL talked to the
  // server).
  bool queued() const;
  // Whether something comes on the connection within ms (0: has come);
  // true when it cannot tell.
  bool readable(uint32_t ms) const;

 private:
  void* display_ = nullptr;
  int fd_ = -1;
};

}  // namespace plat::gui
