#pragma once
// A context menu for tests: an element that notes where each opening was and
// counts the unloads in a counter the test keeps (menus come and go under the
// element that owns them); `onShow` lets a test note an opening in its own
// terms too, as the record's name or the commands sent before it.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "skin/elements/ElementContract.h"

namespace kit {

class RecordingMenu : public ElementControl {
 public:
  explicit RecordingMenu(std::string recordName = {}, int* unloads = nullptr)
      : record(std::move(recordName)), unloads_(unloads) {}
  void ShowContext(int32_t x, int32_t y) override {
    shown.push_back({x, y});
    if (onShow) onShow(*this);
  }
  void UnloadAll() override {
    if (unloads_ != nullptr) ++*unloads_;
  }

  std::string record;  // the record the menu was made from
  std::vector<plat::Point> shown;
  std::function<void(const RecordingMenu&)> onShow;

 private:
  int* unloads_;
};

}  // namespace kit
