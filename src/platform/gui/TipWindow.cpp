/*
 * Shows a text in a framed popup near the pointer. show() measures the text, lets placeInside()
 * find its place, makes the window if there is none, and draws into its surface before making it
 * visible. hide() keeps the window for the next show(); the destructor destroys it. The handle is
 * checked with isWindow() first, so a window destroyed elsewhere is made anew.
 */
#include "platform/gui/TipWindow.h"

#include <algorithm>

#include "platform/gfx/DrawText.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/Covering.h"
#include "platform/gui/WindowSystem.h"

namespace plat::gui {

namespace {

constexpr Pixel kTipBack = rgb(255, 255, 225);
constexpr Pixel kTipFrame = rgb(96, 96, 96);
constexpr Pixel kTipInk = rgb(0, 0, 0);
constexpr int kPadX = 4;
constexpr int kPadY = 3;
// Below and right of the pointer, clear of its arrow.
constexpr Point kOffset{12, 18};
constexpr unsigned kTipFlags = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;

}  // namespace

Rect placeInside(Size size, Point wanted, const Rect& area, std::optional<Point> clearOf) {
  const auto inside = [&](Point at) {
    // A tip 100 wide wanted at 1000 on a screen 1024 wide moves to 924. The max comes last, so a
    // tip too large for the area keeps its left and top edges in view.
    const int left = std::max(area.left, std::min(at.x, area.right - size.width));
    const int top = std::max(area.top, std::min(at.y, area.bottom - size.height));
    return Rect::fromSize(left, top, size.width, size.height);
  };
  const Rect placed = inside(wanted);
  if (!clearOf || !placed.contains(*clearOf)) return placed;
  // Pulled inside again, this may slide back over the pointer: with the pointer at y 10 and a
  // height of 20, the top goes from -14 to 0. Hence the second test, and the try below.
  const Rect above = inside({placed.left, clearOf->y - size.height - 4});
  if (!above.contains(*clearOf)) return above;
  const Rect below = inside({placed.left, clearOf->y + kOffset.y});
  return below.contains(*clearOf) ? placed : below;
}

// Leaves room for the padding and a small margin: 1024 gives 1006. Very narrow screens still get
// 40.
int tipTextWidth(int screenWidth) { return std::max(40, screenWidth - 2 * kPadX - 10); }

TipWindow::~TipWindow() {
  // After abandon() the handle is 0, so ws_ is not touched here.
  if (hwnd_ != 0 && ws_.isWindow(hwnd_)) ws_.destroyWindow(hwnd_);
}

void TipWindow::show(std::string_view text, Point pointer, const FontDesc& desc) {
  WindowSystem& w = ws_;
  // Only the text is compared: while it is shown, a moved pointer or another font leaves the tip
  // as it is.
  if (text == text_ && hwnd_ != 0 && w.isWindow(hwnd_) && w.isShown(hwnd_)) return;
  text_ = std::string(text);
  const FontHandle font = fonts().resolve(desc);
  const Size screen = w.screenSize();
  // On more lines only where one would leave the screen.
  const int widest = tipTextWidth(screen.width);
  // The height of 1 << 20 is just room to measure in; DT_CALCRECT works out the extent without
  // drawing.
  const Rect extent = layoutText(metricsOf(*font), text_, Rect{0, 0, widest, 1 << 20}, kTipFlags | DT_CALCRECT).extent;
  const Size size{extent.width() + 2 * kPadX, extent.height() + 2 * kPadY};
  const Rect r =
      placeInside(size, {pointer.x + kOffset.x, pointer.y + kOffset.y}, {0, 0, screen.width, screen.height}, pointer);
  if (hwnd_ == 0 || !w.isWindow(hwnd_)) {
    hwnd_ = w.createWindow(0, r, style::Popup, "", exstyle::ToolWindow | exstyle::Topmost | exstyle::NoActivate);
    coverOnPurpose(w, hwnd_);
  }
  w.setCaption(hwnd_, text_);
  // Sized before the surface is fetched, since the drawing below covers the new size.
  w.setWindowPos(hwnd_, HwndTopmost, r.left, r.top, r.width(), r.height(), swp::NoActivate);
  if (Surface* surface = w.surface(hwnd_)) {
    Painter p(*surface);
    const Rect all = Rect::fromSize(0, 0, r.width(), r.height());
    p.fillRect(all, kTipBack);
    p.frameRect(all, kTipFrame);
    // Broken as measured: in the same width, the window's edge clipping.
    Rect lines{kPadX, kPadY, kPadX + widest, kPadY + extent.height()};
    drawText(p, *font, text_, lines, kTipFlags | DT_NOCLIP, kTipInk);
    w.invalidate(hwnd_);
  }
  w.show(hwnd_, true);
}

void TipWindow::hide() {
  if (hwnd_ != 0 && ws_.isWindow(hwnd_)) ws_.show(hwnd_, false);
  text_.clear();
}

bool TipWindow::shown() const { return hwnd_ != 0 && ws_.isWindow(hwnd_) && ws_.isShown(hwnd_); }

}  // namespace plat::gui
