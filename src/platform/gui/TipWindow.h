#pragma once
// The tip that shows a whole name (a file, a folder, a path) the place it
// stands in cuts: a plain framed window near the pointer, never out of the
// screen. It stands below and right of the pointer, moved left, or up, as far
// as the screen needs; a text wider than the screen goes on over more lines
// (a path broken after its folders). Its caption holds the text, so that it
// can be found by it.
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/gui/Types.h"

namespace plat::gui {

// Where a tip of `size` stands when it would start at `wanted`: inside
// `area` (the screen) wherever it fits, its left and top edges in view when
// it is larger. A tip moved over the pointer (`clearOf`) goes above it, or
// below it when there is no room above: a tip under the pointer would take
// the pointer from what it rests on, and go.
Rect placeInside(Size size, Point wanted, const Rect& area, std::optional<Point> clearOf = std::nullopt);

// The widest a tip's text may be on a screen of `screenWidth` pixels.
int tipTextWidth(int screenWidth);

class WindowSystem;

class TipWindow {
 public:
  explicit TipWindow(WindowSystem& ws) : ws_(ws) {}
  ~TipWindow();
  TipWindow(const TipWindow&) = delete;
  TipWindow& operator=(const TipWindow&) = delete;

  // Shows `text` near the pointer's screen point; the same text again
  // changes nothing.
  void show(std::string_view text, Point pointer, const FontDesc& font);
  void hide();
  bool shown() const;
  // Lets go of the window without touching it: the window system it was
  // made in is gone.
  void abandon() { hwnd_ = 0; }
  Hwnd hwnd() const { return hwnd_; }

 private:
  WindowSystem& ws_;
  Hwnd hwnd_ = 0;
  std::string text_;
};

}  // namespace plat::gui
