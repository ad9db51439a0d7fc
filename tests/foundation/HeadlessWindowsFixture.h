#pragma once
// A headless window system on the fake clock, 1024 x 768, made fresh for each
// test and shut down afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"
#include "platform/gui/HeadlessBackend.h"

class HeadlessWindowsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::clock::useFakeClock(1000);
    ws_ = &plat::gui::initWith(std::make_unique<plat::gui::HeadlessBackend>(plat::Size{1024, 768}));
  }
  void TearDown() override {
    plat::gui::shutdown();
    plat::clock::useRealClock();
  }

  plat::gui::WindowSystem& ws() { return *ws_; }
  // A shown top-level window.
  plat::gui::Hwnd shownWindow(const plat::Rect& r = plat::Rect::fromSize(0, 0, 200, 200)) {
    return ws_->createWindow(0, r, plat::gui::style::Popup | plat::gui::style::Visible);
  }
  // Runs the message loop for `ms` milliseconds of the fake clock, one pass
  // per `step` (a pass at the start too).
  void run(uint32_t ms, uint32_t step = 10) {
    ws_->processPendingMessagesOnce();
    for (uint32_t t = 0; t < ms; t += step) {
      plat::clock::advance(step);
      ws_->processPendingMessagesOnce();
    }
  }
  void wheelAt(plat::Point p, int delta) {
    ws_->setCursorPos(p);
    ws_->injectWheel(delta);
    ws_->processPendingMessagesOnce();
  }

 private:
  plat::gui::WindowSystem* ws_ = nullptr;
};
