// Compositing the screen: the whole 1024 x 768 screen of a scene with its
// child windows and a shaped window, and one element's area.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/gui/HeadlessBackend.h"
#include "platform/gui/WindowSystem.h"

namespace {

using namespace plat::gui;

// Both benchmarks time repaints of one scene: a full-screen background, ten overlapping children
// and a disc-shaped one. The scene is built and composited once before the timed loop, so neither
// setup nor the first paint is counted. Each pass then invalidates an area and composites it.
struct Screen {
  Screen() : ws(std::make_unique<HeadlessBackend>(plat::Size{1024, 768})) {
    background = ws.createWindow(0, {0, 0, 1024, 768}, style::Visible);
    // 300 wide but only 90 apart, so neighbours overlap; the last, at x 830 to 1130, runs past the
    // screen's right edge.
    for (int i = 0; i < 10; ++i)
      ws.createWindow(background, plat::Rect::fromSize(20 + i * 90, 40 + i * 20, 300, 400),
                      style::Visible | style::Child);
    shaped = ws.createWindow(background, {600, 100, 856, 356}, style::Visible | style::Child);
    Region round(256, 256);
    // The strict comparison leaves row 0 empty: at (128, 0) the sum is 16384, not below 128 * 128.
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        if ((x - 128) * (x - 128) + (y - 128) * (y - 128) < 128 * 128) round.set(x, y);
    ws.setRegion(shaped, round);
    ws.composite();
  }
  WindowSystem ws;
  Hwnd background = 0;
  Hwnd shaped = 0;
};

void BM_CompositeFullScreen(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    s.ws.invalidate(s.background);
    benchmark::DoNotOptimize(s.ws.composite());
  }
}
BENCHMARK(BM_CompositeFullScreen);

void BM_CompositeOneElement(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    // 64 x 32 pixels, 1/384 of the full screen's area.
    s.ws.invalidate(s.shaped, plat::Rect{100, 100, 164, 132});
    benchmark::DoNotOptimize(s.ws.composite());
  }
}
BENCHMARK(BM_CompositeOneElement);

}  // namespace
