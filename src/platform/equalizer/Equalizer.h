#pragma once
// The graphic equalizer control, as a widget of our own on the window
// system: ten vertical faders side by side, band 0 at the left, each at a
// level from 0.0 (bottom) to 1.0 (top). The user sets a band by pressing the
// mouse on its column and drags it while the button is held; each change the
// mouse makes raises the band-changed notification. Levels set from code
// notify nothing.
#include <array>
#include <cstdint>
#include <functional>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"
#include "platform/gui/Types.h"

namespace plat::gui {
class WindowSystem;
}

namespace plat::equalizer {

constexpr int kBands = 10;

// The band under an x in a control of the width, -1 outside.
int bandAt(int x, int width);
// The level a y in a control of the height stands for, 0..1.
float levelAt(int y, int height);
// Where a band's knob sits (its centre line) for a level.
int knobY(float level, int height);

class Equalizer {
 public:
  // A hidden child of `parent` (top-level when parent is 0).
  Equalizer(gui::WindowSystem& ws, gui::Hwnd parent);
  ~Equalizer();
  Equalizer(const Equalizer&) = delete;
  Equalizer& operator=(const Equalizer&) = delete;

  gui::Hwnd hwnd() const { return hwnd_; }

  // A band outside 0..9 is ignored (reads 0); levels are held to 0..1.
  void setLevel(int band, float level);
  float level(int band) const;
  // COLORREFs (red in the lowest byte): background, faders and knobs, the
  // track line and the line joining the knobs.
  void setColours(uint32_t background, uint32_t foreground, uint32_t line1, uint32_t line2);
  void place(const Rect& placement);
  Rect placement() const;

  std::function<void()> onBandChanged;

 private:
  bool handle(gui::Message& m);
  void drag(int x, int y);
  void repaint();

  gui::WindowSystem& ws_;
  gui::Hwnd hwnd_ = 0;
  std::array<float, kBands> levels_{};
  int dragBand_ = -1;
  Pixel back_, fore_, line1_, line2_;
};

}  // namespace plat::equalizer
