#pragma once
// No display: a screen of a fixed size kept in memory. Input comes from
// tests (WindowSystem::inject...) or from an input script; idling sleeps on
// the clock, which on the fake clock moves it on at once.
#include "platform/gui/Backend.h"

namespace plat::gui {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(Size screen) : screen_(screen) {}
  const char* name() const override { return "headless"; }
  Size screenSize() const override { return screen_; }
  void pump(WindowSystem&) override {}
  void waitForInput(uint32_t maxMs) override;
  void present(const Surface&, const Rect& changed) override { presented_ = presented_.unite(changed); }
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
  const std::string& title() const { return title_; }

 private:
  Size screen_;
  Rect presented_;
  std::string title_;
};

}  // namespace plat::gui
