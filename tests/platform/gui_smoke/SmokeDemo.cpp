// A small program on the SDL backend for the smoke test under Xvfb: a dark
// window with an orange button that turns green when clicked. It writes
// "ready" to the status file once the window is on the screen and "clicked X
// Y" when the button is pressed. It ends when asked to close (SDL turns
// SIGTERM into that request), with code 0 once the button was clicked, or
// after 20 seconds without a close request (code 1).
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"
#include "platform/gui/Gui.h"

namespace {

using namespace plat::gui;

constexpr plat::Pixel kDark = 0xFF102040u, kOrange = 0xFFFF8000u, kGreen = 0xFF00C000u;

void fill(WindowSystem& ws, Hwnd h, plat::Pixel colour) {
  plat::Surface* s = ws.surface(h);
  for (int y = 0; y < s->height(); ++y)
    for (int x = 0; x < s->width(); ++x) s->row(y)[x] = colour;
  ws.invalidate(h);
}

void status(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::app) << text << "\n"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gui_smoke_demo STATUS_FILE\n");
    return 2;
  }
  const std::string statusFile = argv[1];
  WindowSystem& ws = init();
  if (std::string(ws.backend().name()) != "sdl") {
    std::fprintf(stderr, "gui_smoke_demo: the SDL backend did not start\n");
    return 3;
  }
  const plat::Size screen = ws.screenSize();
  const Hwnd main = ws.createWindow(0, {0, 0, screen.width, screen.height}, style::Visible, "Quelbo smoke");
  const Hwnd button = ws.createWindow(main, {100, 100, 200, 160}, style::Visible | style::Child);
  fill(ws, main, kDark);
  fill(ws, button, kOrange);
  bool clicked = false;
  ws.setHandler(button, [&](Message& m) {
    if (m.type != MessageType::MouseDown || m.buttons != button::Left) return false;
    fill(ws, button, kGreen);
    status(statusFile, "clicked " + std::to_string(m.x) + " " + std::to_string(m.y));
    clicked = true;
    return true;
  });
  ws.processPendingMessagesOnce();
  status(statusFile, "ready");
  const uint32_t start = plat::clock::now();
  // The watch over the interface thread takes what is not counted as sleep
  // for work: the pauses' time must be counted, wherever the backend waits.
  const uint64_t sleptBefore = plat::clock::realMicrosSlept();
  uint64_t pausedUs = 0;
  while (!ws.quitRequested()) {
    ws.processPendingMessagesOnce();
    if (plat::clock::elapsed(start, plat::clock::now()) > 20000) {
      clicked = false;
      break;
    }
    // The program's main loop pauses so between its passes; the input that
    // comes meanwhile must reach the next pass.
    const uint64_t from = plat::clock::realMicros();
    ws.sleep(10);
    pausedUs += plat::clock::realMicros() - from;
  }
  const uint64_t counted = plat::clock::realMicrosSlept() - sleptBefore;
  shutdown();
  if (counted < pausedUs * 9 / 10) {
    std::fprintf(stderr, "gui_smoke_demo: of %llu us paused only %llu us were counted as sleep\n",
                 (unsigned long long)pausedUs, (unsigned long long)counted);
    return 4;
  }
  return clicked ? 0 : 1;
}
