#pragma once
// The screen as the composite of every shown window: back to front, topmost
// windows above the others, each clipped by its ancestors and by its own and
// its ancestors' regions. Only the areas marked dirty are composited again.
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"
#include "platform/gui/WindowSystem.h"

namespace plat::gui {

class Compositor {
 public:
  static constexpr Pixel kDesktop = 0xFF000000u;

  void resize(Size size);
  void markDirty(const Rect& screenArea);
  bool hasDirty() const { return !dirty_.empty(); }
  // Composites the dirty areas; answers the area that changed.
  Rect recompose(const WindowSystem::State& state);
  const Surface& screen() const { return screen_; }
  // Whose content shows at each pixel of a screen area, row by row: 0 where
  // only the desktop shows, and off the screen.
  std::vector<Hwnd> owners(const WindowSystem::State& state, const Rect& screenArea) const;

 private:
  Surface screen_;
  std::vector<Rect> dirty_;
};

}  // namespace plat::gui
