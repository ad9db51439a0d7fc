#pragma once
// No display: a screen of a fixed size kept in memory. Input comes from
// tests (WindowSystem::inject...) or from an input script; idling sleeps on
// the clock, which on the fake clock moves it on at once.
#include <utility>

#include "platform/gui/Backend.h"

namespace plat::gui {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(Size screen) : screen_(screen) {}
  const char* name() const override { return "headless"; }
  Size screenSize() const override { return screen_; }
  void pump(WindowSystem&) override {}
  void waitForInput(uint32_t maxMs) override;
  void present(const Surface&, const Rect& changed) override {
    presented_ = presented_.unite(changed);
    ++presents_;
  }
  void setCursor(CursorShape, bool) override { ++cursorRequests_; }
  bool setScreenSize(Size size) override {
    screen_ = size;
    return true;
  }
  void setTitle(std::string_view title) override { title_ = std::string(title); }

  // What was shown since the last call (for tests).
  Rect takePresented() {
    const Rect r = presented_;
    presented_ = {};
    return r;
  }
  // How often the screen was shown, and the pointer asked for, since the last call (for tests).
  int takePresents() { return std::exchange(presents_, 0); }
  int takeCursorRequests() { return std::exchange(cursorRequests_, 0); }
  const std::string& title() const { return title_; }

 private:
  Size screen_;
  Rect presented_;
  int presents_ = 0;
  int cursorRequests_ = 0;
  std::string title_;
};

}  // namespace plat::gui
