/*
 * Lays the text out once to measure it, resizes the window around the result at its present place,
 * and then draws into the window's surface. Measuring and drawing share one set of flags, so the
 * lines break alike in both.
 */
#include "skin/engine/QuicktipPicture.h"

#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/Gui.h"
#include "platform/gui/TipWindow.h"
#include "platform/text/Text.h"

namespace skin::engine {

namespace {

constexpr unsigned kTipFlags = plat::DT_CENTER | plat::DT_WORDBREAK;

}  // namespace

plat::Size paintQuicktip(plat::gui::Hwnd window, const std::string& text, const QuicktipLook& look) {
  auto& ws = plat::gui::ws();
  // A size of zero or less falls back to 8.
  const auto font = plat::fonts().resolve(plat::FontDesc{look.font, look.size > 0 ? look.size : 8});
  // A text wider than the screen goes on over more lines.
  const int widest = plat::gui::tipTextWidth(ws.screenSize().width);
  // The height limit of 1 << 20 leaves room for any number of wrapped lines.
  const plat::Rect label =
      plat::layoutText(plat::metricsOf(*font), text, {0, 0, widest, 1 << 20}, kTipFlags | plat::DT_CALCRECT).extent;
  // A text of 100 by 13 gives a window of 108 by 15, with the text starting at 4, 1.
  const plat::Size size{label.width() + 8, label.height() + 2};
  const plat::Rect at = ws.placement(window);
  ws.moveWindow(window, plat::Rect::fromSize(at.left, at.top, size.width, size.height));
  if (plat::Surface* surface = ws.surface(window)) {
    plat::Painter painter(*surface);
    // The fallback is in blue, green, red order: E1, FF, FF is a pale yellow.
    const uint32_t back = plat::text::colourFromText(look.backColour).value_or(0xE1FFFFu);
    const uint32_t fore = plat::text::colourFromText(look.foreColour).value_or(0);
    painter.fillRect(surface->bounds(), plat::fromColorref(back));
    plat::Rect r = plat::Rect::fromSize(4, 1, label.width(), label.height());
    plat::drawText(painter, *font, text, r, kTipFlags, plat::fromColorref(fore));
  }
  ws.invalidate(window);
  return size;
}

}  // namespace skin::engine
