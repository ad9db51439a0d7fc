#pragma once
// A headless window system on the fake clock, with a log of the messages
// the windows under watch receive.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/gui/HeadlessBackend.h"
#include "platform/gui/WindowSystem.h"

namespace guitest {

using namespace plat::gui;
using plat::Pixel;
using plat::Point;
using plat::Rect;
using plat::Size;

class GuiFixture : public ::testing::Test {
 protected:
  static constexpr Size kScreen{320, 240};

  void SetUp() override {
    plat::clock::useFakeClock(1000);
    backend_ = new HeadlessBackend(kScreen);
    ws_ = std::make_unique<WindowSystem>(std::unique_ptr<Backend>(backend_));
  }
  void TearDown() override {
    ws_.reset();
    plat::clock::useRealClock();
  }

  WindowSystem& ws() { return *ws_; }

  // A shown window filled with one colour.
  Hwnd window(Hwnd parent, Rect placement, Pixel colour = 0xFF000000u, uint32_t extra = 0) {
    const Hwnd h = ws().createWindow(parent, placement, style::Visible | extra);
    fill(h, colour);
    return h;
  }
  void fill(Hwnd h, Pixel colour) {
    plat::Surface* s = ws().surface(h);
    for (int y = 0; y < s->height(); ++y)
      for (int x = 0; x < s->width(); ++x) s->row(y)[x] = colour;
    ws().invalidate(h);
  }
  // Records what the window receives; answers `handled`.
  void watch(Hwnd h, bool handled = true) {
    ws().setHandler(h, [this, handled](Message& m) {
      log_.push_back(m);
      return handled;
    });
  }
  // One of the program's own messages, queued for the window's next pass.
  void postUser(Hwnd h) {
    Message m;
    m.type = MessageType::User;
    m.hwnd = h;
    ws().postMessage(m);
  }
  std::vector<Message> take(MessageType type) {
    std::vector<Message> r;
    for (const auto& m : log_)
      if (m.type == type) r.push_back(m);
    return r;
  }
  void click(Point p, int button = button::Left) {
    ws().injectMouseMove(p);
    ws().injectMouseButton(button, true);
    ws().injectMouseButton(button, false);
    ws().processPendingMessagesOnce();
  }

  HeadlessBackend* backend_ = nullptr;
  std::unique_ptr<WindowSystem> ws_;
  std::vector<Message> log_;
};

}  // namespace guitest
