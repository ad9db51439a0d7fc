#pragma once
// The members the universal commands call on the sample-pool element: its
// context menus and the drawing contexts of its pictures by name. Every
// member defaults to "not answered", so an element of another kind gives 0.
#include <cstdint>
#include <string>

namespace plat {
class Surface;
}

class SamplePoolMembers {
 public:
  virtual ~SamplePoolMembers() = default;
  // Opens menu 1, 2 or 3 at the cursor; the pick comes back as the menu's command.
  virtual int32_t CallContextmenu(int32_t menu) {
    (void)menu;
    return 0;
  }
  // The drawing context of a picture by name; nullptr when none.
  virtual const plat::Surface* GetMemDC(const std::string& bitmapName) {
    (void)bitmapName;
    return nullptr;
  }
  // The picture's vertical offset in that context.
  virtual int32_t GetMemDCHeight(const std::string& bitmapName) {
    (void)bitmapName;
    return 0;
  }
};
