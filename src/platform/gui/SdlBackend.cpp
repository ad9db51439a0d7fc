#include "platform/gui/SdlBackend.h"

#include <SDL.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"
#include "platform/gui/SdlKeymap.h"
#include "platform/gui/WindowSystem.h"
#include "platform/text/Text.h"

namespace plat::gui {
namespace {

// SDL's pump goes through all its event sources and asks the X server for
// news, a good part of an idle pass. It is skipped while nothing is waiting,
// except that it still runs this often (for what reaches SDL by other ways:
// signals, an input method, focus changes it applies late) and on every pass
// for a while after input.
constexpr int32_t kQuietPumpMs = 100;
constexpr int32_t kAfterInputMs = 500;

int ourButton(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return button::Left;
    case SDL_BUTTON_RIGHT:
      return button::Right;
    case SDL_BUTTON_MIDDLE:
      return button::Middle;
    default:
      return 0;
  }
}

// Whether a Wayland client could find a compositor: the library looks for
// its socket in XDG_RUNTIME_DIR (unless WAYLAND_DISPLAY is a full path or a
// socket is handed over), and without one it prints an error of its own.
bool waylandReachable() {
  const auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
  };
  const char* display = std::getenv("WAYLAND_DISPLAY");
  return set("XDG_RUNTIME_DIR") || set("WAYLAND_SOCKET") || (display != nullptr && display[0] == '/');
}

// Left to itself SDL tries Wayland too, whose library then writes "error:
// XDG_RUNTIME_DIR is invalid ..." on a machine with no display at all. The
// drivers that can show a window are tried in SDL's order, Wayland only
// where it can be reached.
void chooseVideoDrivers() {
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr || waylandReachable()) return;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view name = SDL_GetVideoDriver(i);
    if (!videoDriverShowsWindows(name) || plat::text::equalsNoCase(name, "wayland")) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// SDL asks the session's message bus for input methods and to keep the
// screen saver away. With no bus to be found, the bus library would start
// one through dbus-launch, forking this process (whose pages then fault
// afresh at each first write); where that program is missing too it fails
// all the same, so SDL is told at once that there is no bus. Its input
// methods and the screen saver then go through X, as they did. What the
// environment said comes back once SDL is up.
class NoSessionBusToStart {
 public:
  NoSessionBusToStart() {
    const char* address = std::getenv(kAddress);
    if (address != nullptr && *address != '\0') return;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
      struct stat st {};
      if (::stat((std::string(runtime) + "/bus").c_str(), &st) == 0) return;
    }
    for (const char* launcher : {"/usr/bin/dbus-launch", "/usr/local/bin/dbus-launch", "/bin/dbus-launch"})
      if (::access(launcher, X_OK) == 0) return;
    set_ = ::setenv(kAddress, "disabled:", 1) == 0;
  }
  ~NoSessionBusToStart() {
    if (set_) ::unsetenv(kAddress);
  }
  NoSessionBusToStart(const NoSessionBusToStart&) = delete;
  NoSessionBusToStart& operator=(const NoSessionBusToStart&) = delete;

 private:
  static constexpr const char* kAddress = "DBUS_SESSION_BUS_ADDRESS";
  bool set_ = false;
};

// Writes to the pages of the window's pixels, as the first drawing would,
// on a thread of its own; their content stays as it is.
void faultInBeside(const SDL_Surface* pixels) {
#ifdef MADV_POPULATE_WRITE
  const long page = ::sysconf(_SC_PAGESIZE);
  if (page <= 0 || pixels->pixels == nullptr) return;
  const auto from =
      (reinterpret_cast<std::uintptr_t>(pixels->pixels) + std::uintptr_t(page) - 1) & ~(std::uintptr_t(page) - 1);
  const auto to =
      (reinterpret_cast<std::uintptr_t>(pixels->pixels) + std::size_t(pixels->pitch) * std::size_t(pixels->h)) &
      ~(std::uintptr_t(page) - 1);
  if (to <= from) return;
  try {
    std::thread([from, to] { ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE); }).detach();
  } catch (...) {
    // Without a thread the pages come with the first drawing, as they did.
  }
#else
  (void)pixels;
#endif
}

// Whether every pixel of the area is black (the top byte is not looked at).
bool allBlack(const Surface& screen, const Rect& area) {
  for (int y = area.top; y < area.bottom; ++y) {
    const Pixel* row = screen.row(y);
    for (int x = area.left; x < area.right; ++x)
      if ((row[x] & 0x00FFFFFFu) != 0) return false;
  }
  return true;
}

}  // namespace

bool videoDriverShowsWindows(std::string_view driver) {
  static constexpr std::string_view kShown[] = {"x11",     "wayland", "kmsdrm", "directfb",
                                                "vivante", "rpi",     "cocoa",  "windows"};
  return std::any_of(std::begin(kShown), std::end(kShown),
                     [&](std::string_view shown) { return plat::text::equalsNoCase(driver, shown); });
}

ScreenPlacement ScreenPlacement::of(Size screen, Size window) {
  ScreenPlacement p;
  if (screen.width <= 0 || screen.height <= 0 || window.width <= 0 || window.height <= 0) {
    p.area = Rect::fromSize(0, 0, screen.width, screen.height);
    return p;
  }
  p.scale = std::min(float(window.width) / float(screen.width), float(window.height) / float(screen.height));
  const int w = std::min(window.width, int(std::floor(float(screen.width) * p.scale)));
  const int h = std::min(window.height, int(std::floor(float(screen.height) * p.scale)));
  p.area = Rect::fromSize((window.width - w) / 2, (window.height - h) / 2, w, h);
  return p;
}

Point ScreenPlacement::toScreen(Point inWindow) const {
  return {int(float(inWindow.x - area.left) / scale), int(float(inWindow.y - area.top) / scale)};
}

Point ScreenPlacement::toWindow(Point onScreen) const {
  return {area.left + int(float(onScreen.x) * scale), area.top + int(float(onScreen.y) * scale)};
}

std::unique_ptr<SdlBackend> SdlBackend::open(Size screen) {
  // The click that brings the window forward is a click like any other.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  chooseVideoDrivers();
  {
    const NoSessionBusToStart noBus;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!videoDriverShowsWindows(driver ? driver : "")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  b->screen_ = screen;
  b->window_ = SDL_CreateWindow("Quelbo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.width, screen.height,
                                SDL_WINDOW_SHOWN);
  if (!b->window_) return nullptr;
  b->x_ = XConnection::of(b->window_);
  // On X the window's pixels are the X server's own image of it. Left to
  // itself SDL would keep them in an OpenGL texture instead, which costs a
  // GL context and the window made a second time for it: hundreds of
  // milliseconds before the first frame with a software GL. Drivers with no
  // such image of their own (Wayland) keep that texture.
  if (plat::text::equalsNoCase(driver, "x11")) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* pixels = SDL_GetWindowSurface(b->window_);
  if (!pixels) return nullptr;
  b->cursors_[0] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  b->cursors_[1] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
  b->cursors_[2] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  // Xlib looks its cursor library up when it first makes a bitmap and a
  // cursor from it, under the dynamic loader's lock, which the video
  // libraries' loading (main.cpp) then holds for a good part of the start:
  // the start-up's first hiding of the pointer would wait for all of it.
  b->x_.lookUpCursorLibrary();
  SDL_StartTextInput();
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
  SDL_EventState(SDL_DROPTEXT, SDL_ENABLE);
  // The window shows black at once. Filling its pixels to send them would
  // first fault in every page of a fresh screen-sized buffer, tens of
  // milliseconds here, so the X server paints it, and the pages are faulted
  // in beside the start: nothing is sent from them before the program drew
  // there.
  if (b->x_.paintBlack(b->window_)) {
    faultInBeside(pixels);
  } else {
    SDL_FillRect(pixels, nullptr, SDL_MapRGB(pixels->format, 0, 0, 0));
    SDL_UpdateWindowSurface(b->window_);
  }
  b->blackShown_ = true;
  return b;
}

SdlBackend::~SdlBackend() {
  // Closing the window waits for the X server's answer: on a lost
  // connection, for ever. The process ends soon and takes it all.
  if (XConnection::lost()) return;
  for (SDL_Cursor* c : cursors_)
    if (c) SDL_FreeCursor(c);
  if (source_) SDL_FreeSurface(source_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

ScreenPlacement SdlBackend::placement() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return ScreenPlacement::of(screen_, {w, h});
}

// The screen's pixels as SDL sees them, without a copy; their top byte is
// not looked at (the compositor makes every pixel opaque).
SDL_Surface* SdlBackend::source(const Surface& screen) {
  if (source_ && source_->pixels == screen.data() && source_->w == screen.width() && source_->h == screen.height())
    return source_;
  if (source_) SDL_FreeSurface(source_);
  source_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(screen.data()), screen.width(), screen.height(), 32,
                                               screen.pitch() * int(sizeof(Pixel)), SDL_PIXELFORMAT_RGB888);
  return source_;
}

void SdlBackend::drawWhole() {
  SDL_Surface* window = SDL_GetWindowSurface(window_);
  SDL_Surface* from = shown_ ? source(*shown_) : nullptr;
  if (!window || !from) return;
  const ScreenPlacement p = ScreenPlacement::of(screen_, {window->w, window->h});
  SDL_Rect to{p.area.left, p.area.top, p.area.width(), p.area.height()};
  if (to.w != window->w || to.h != window->h) SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
  if (to.w == screen_.width && to.h == screen_.height)
    SDL_BlitSurface(from, nullptr, window, &to);
  else
    SDL_BlitScaled(from, nullptr, window, &to);
  if (SDL_UpdateWindowSurface(window_) == 0) wholeWindow_ = false;
}

// Whether SDL's pump may find something: events in SDL's queue or on the X
// connection. A sleep that watched the connection and saw nothing come has
// looked already.
bool SdlBackend::inputMayWait(uint32_t now) {
  if (!x_.known() || plat::clock::elapsed(lastPump_, now) >= kQuietPumpMs ||
      plat::clock::elapsed(lastInput_, now) < kAfterInputMs)
    return true;
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || x_.queued() || (!quietSleep_ && x_.readable(0));
}

void SdlBackend::pump(WindowSystem& ws) {
  // One reading of the clock for the pass: the two uses lie microseconds apart.
  const uint32_t now = plat::clock::now();
  const bool mayWait = inputMayWait(now);
  quietSleep_ = false;
  if (!mayWait) return;
  lastPump_ = now;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    lastInput_ = plat::clock::now();
    switch (e.type) {
      case SDL_QUIT:
        // Without its display the program cannot ask anything.
        if (XConnection::lost())
          ws.requestEnd();
        else
          ws.requestQuit();
        break;
      case SDL_MOUSEMOTION:
        ws.injectMouseMove(placement().toScreen({e.motion.x, e.motion.y}));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int b = ourButton(e.button.button);
        if (!b) break;
        const Point at = placement().toScreen({e.button.x, e.button.y});
        if (ws.cursorPos() != at) ws.injectMouseMove(at);
        ws.injectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_MOUSEWHEEL: {
        float turn = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) turn = -turn;
        // Fine turns (touch pads) add up instead of being lost.
        wheelRest_ += turn * float(WheelDelta);
        const int delta = int(std::trunc(wheelRest_));
        wheelRest_ -= float(delta);
        if (delta) ws.injectWheel(delta);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (const int key = virtualKeyFromScancode(e.key.keysym.scancode)) ws.injectKey(key, e.type == SDL_KEYDOWN);
        break;
      case SDL_TEXTINPUT:
        ws.injectText(e.text.text);
        break;
      case SDL_DROPFILE:
      case SDL_DROPTEXT:
        if (e.drop.file) {
          ws.injectDrop(dropPoint(ws), e.drop.file, e.type == SDL_DROPTEXT);
          SDL_free(e.drop.file);
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          wholeWindow_ = true;
          drawWhole();
        }
        break;
      default:
        break;
    }
  }
}

Point SdlBackend::dropPoint(const WindowSystem& ws) const {
  // No motion reaches the window while something is dragged over it from
  // outside: ask where the pointer is now.
  int gx = 0, gy = 0, wx = 0, wy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(window_, &wx, &wy);
  const Point p = placement().toScreen({gx - wx, gy - wy});
  return Rect{0, 0, screen_.width, screen_.height}.contains(p) ? p : ws.cursorPos();
}

void SdlBackend::waitForInput(uint32_t maxMs) {
  if (plat::clock::isFake()) {
    plat::clock::sleep(maxMs);
    return;
  }
  const uint64_t from = plat::clock::realMicros();
  SDL_WaitEventTimeout(nullptr, int(maxMs));
  // Waiting for input is no work of the interface thread.
  plat::clock::countAsPause(plat::clock::realMicros() - from);
}

void SdlBackend::sleep(uint32_t ms) {
  if (plat::clock::isFake() || !x_.known()) {
    plat::clock::sleep(ms);
    return;
  }
  const uint32_t start = plat::clock::now();
  // Watching the connection is this pause's sleep: the watch over the
  // interface thread must not take it for work.
  const uint64_t from = plat::clock::realMicros();
  const bool came = x_.readable(ms);
  plat::clock::countAsPause(plat::clock::realMicros() - from);
  if (!came) {
    quietSleep_ = true;
    return;
  }
  // Input came early: the rest of the pause all the same.
  quietSleep_ = false;
  const int32_t left = int32_t(ms) - plat::clock::elapsed(start, plat::clock::now());
  if (left > 0) plat::clock::sleep(uint32_t(left));
}

void SdlBackend::present(const Surface& screen, const Rect& changed) {
  const Rect r = changed.intersect(screen.bounds());
  if (r.empty() || screen.width() != screen_.width || screen.height() != screen_.height) return;
  shown_ = &screen;
  // The start's first screens are black, as the window already is: sending
  // one whole would keep the start waiting some tens of milliseconds for the
  // X server to take in a screen's worth of pixels it shows already.
  if (blackShown_) {
    if (allBlack(screen, r)) return;
    blackShown_ = false;
  }
  SDL_Surface* window = wholeWindow_ ? nullptr : SDL_GetWindowSurface(window_);
  SDL_Surface* from = source(screen);
  if (!from) return;
  const ScreenPlacement p = ScreenPlacement::of(screen_, {window ? window->w : 0, window ? window->h : 0});
  // A scaled window may round a part differently from the whole: it is
  // drawn whole. At the screen's own size a part lands exactly where the
  // whole would, and only it is copied and sent: a small animation (the
  // start-up's preloader) would otherwise send the whole screen for every
  // picture.
  if (!window || p.area.width() != screen_.width || p.area.height() != screen_.height) {
    drawWhole();
    return;
  }
  SDL_Rect part{r.left, r.top, r.width(), r.height()};
  SDL_Rect to{p.area.left + r.left, p.area.top + r.top, r.width(), r.height()};
  SDL_BlitSurface(from, &part, window, &to);
  SDL_UpdateWindowSurfaceRects(window_, &to, 1);
}

void SdlBackend::setCursor(CursorShape shape, bool visible) {
  const int i = shape == CursorShape::Hourglass ? 1 : shape == CursorShape::Hand ? 2 : 0;
  if (cursors_[i]) SDL_SetCursor(cursors_[i]);
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::warpCursor(Point screen) {
  const Point p = placement().toWindow(screen);
  SDL_WarpMouseInWindow(window_, p.x, p.y);
}

void SdlBackend::setTitle(std::string_view title) { SDL_SetWindowTitle(window_, std::string(title).c_str()); }

void SdlBackend::setIcon(const Surface& icon) {
  if (icon.empty()) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(icon.data()), icon.width(), icon.height(), 32,
                                                      icon.pitch() * int(sizeof(Pixel)), SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  SDL_SetWindowIcon(window_, s);
  SDL_FreeSurface(s);
}

bool SdlBackend::setScreenSize(Size size) {
  blackShown_ = false;
  screen_ = size;
  if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) SDL_SetWindowSize(window_, size.width, size.height);
  wholeWindow_ = true;
  return true;
}

bool SdlBackend::minimize() {
  blackShown_ = false;
  SDL_MinimizeWindow(window_);
  return true;
}

void SdlBackend::setFullScreen(bool on) {
  blackShown_ = false;
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  wholeWindow_ = true;
}

}  // namespace plat::gui
