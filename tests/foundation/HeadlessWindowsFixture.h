#pragma once
// A headless window system on the fake clock, 1024 x 768, made fresh for each
// test and shut down afterwards (the shared headless world).
#include <gtest/gtest.h>

#include <optional>

#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"
#include "platform/gui/HeadlessBackend.h"
#include "support/world/HeadlessWorld.h"

class HeadlessWindowsFixture : public ::testing::Test {
 protected:
  void SetUp() override { world_.emplace(1000); }
  void TearDown() override { world_.reset(); }

  plat::gui::WindowSystem& ws() { return world_->ws(); }
  // A shown top-level window.
  plat::gui::Hwnd shownWindow(const plat::Rect& r = plat::Rect::fromSize(0, 0, 200, 200)) {
    return ws().createWindow(0, r, plat::gui::style::Popup | plat::gui::style::Visible);
  }
  void run(uint32_t ms, uint32_t step = 10) { world_->run(ms, step); }
  void wheelAt(plat::Point p, int delta) {
    ws().setCursorPos(p);
    ws().injectWheel(delta);
    ws().processPendingMessagesOnce();
  }

 private:
  std::optional<testsupport::HeadlessWorld> world_;
};
