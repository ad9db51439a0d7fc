/*
 * Draws a tip in two stages: PaintTip measures the text with HelpText and paints it into HelpPic's
 * own image, and present copies that image into the window. Measuring and painting work without a
 * window, but present does nothing until one is loaded. Neither stage fits the window to the
 * picture or shows it; that is left to the caller.
 */
#include "foundation/QuicktipForm.h"

#include <algorithm>

#include "platform/gfx/DrawText.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/Covering.h"
#include "platform/gui/Gui.h"
#include "platform/gui/TipWindow.h"
#include "platform/text/Text.h"

namespace {

plat::FontHandle fontOf(const std::string& face, double size, bool bold) {
  plat::FontDesc desc;
  desc.face = face;
  desc.pointSize = std::max(1, plat::text::toInt32(size));
  desc.bold = bold;
  return plat::fonts().resolve(desc);
}

}  // namespace

QuicktipForm::~QuicktipForm() {
  if (hwnd_ != 0 && plat::gui::running()) plat::gui::ws().destroyWindow(hwnd_);
}

void QuicktipForm::Load() {
  if (hwnd_ != 0) return;
  const int tpp = plat::gui::TwipsPerPixel;
  hwnd_ = plat::gui::ws().createWindow(0, plat::Rect::fromSize(0, 0, DesignWidthTwips / tpp, DesignHeightTwips / tpp),
                                       plat::gui::style::Popup, "",
                                       plat::gui::exstyle::ToolWindow | plat::gui::exstyle::NoActivate);
  plat::gui::coverOnPurpose(plat::gui::ws(), hwnd_);
}

void QuicktipForm::LoadAsChild(plat::gui::Hwnd parent, const std::string& font, int32_t size,
                               const std::string& backColour, const std::string& foreColour) {
  HelpPic.FontName = font;
  HelpPic.FontSize = size;
  if (const auto back = plat::text::colourFromText(backColour)) HelpPic.BackColor = *back;
  if (const auto fore = plat::text::colourFromText(foreColour)) HelpPic.ForeColor = *fore;
  Load();
  namespace gui = plat::gui;
  gui::WindowSystem& ws = gui::ws();
  // Load leaves an already loaded window as it is, so position and size are put back here before
  // it gets its parent.
  ws.setWindowPos(hwnd_, gui::HwndTop, 0, 0, DesignWidthTwips / gui::TwipsPerPixel,
                  DesignHeightTwips / gui::TwipsPerPixel, gui::swp::NoZOrder | gui::swp::NoActivate);
  ws.setParent(hwnd_, parent);
  // Replaces the popup style Load gave the window; Disabled keeps the mouse off it.
  ws.setStyle(hwnd_, gui::style::Child | gui::style::Disabled | gui::style::ClipSiblings | gui::style::ClipChildren);
}

void QuicktipForm::PaintTip(const std::string& text, std::optional<int32_t> charset) {
  // The label must take the picture's font before it measures, or the lines could break elsewhere
  // than where drawText breaks them. A text of 60 by 13 gives a picture of 68 by 15, and starting
  // at 4 leaves 4 pixels free on either side.
  HelpText.FontName = HelpPic.FontName;
  if (charset && HelpText.FontCharset != *charset) HelpText.FontCharset = *charset;
  HelpText.FontSize = HelpPic.FontSize;
  HelpText.FontBold = HelpPic.FontBold;
  setCaption(text);
  HelpPic.Width = HelpText.Width + 8;
  HelpPic.Height = HelpText.Height + 2;
  HelpPic.Left = 0;
  HelpPic.Top = 0;
  Cls();
  // Broken as the label measured it: in the width of its widest line.
  drawText(text, plat::Rect::fromSize(4, 0, HelpText.Width, HelpPic.Height),
           plat::DT_CENTER | plat::DT_WORDBREAK | plat::DT_NOPREFIX);
}

void QuicktipForm::UnloadAll() {
  if (hwnd_ != 0) plat::gui::ws().show(hwnd_, false);
}

plat::FontHandle QuicktipForm::pictureFont() const {
  return fontOf(HelpPic.FontName, HelpPic.FontSize, HelpPic.FontBold);
}

plat::FontHandle QuicktipForm::labelFont() const {
  return fontOf(HelpText.FontName, HelpText.FontSize, HelpText.FontBold);
}

void QuicktipForm::setCaption(const std::string& text) {
  HelpText.Caption = text;
  const plat::FontHandle font = labelFont();
  // A text wider than the screen goes on over more lines, so that the tip
  // stays on it. A tip has no keys to mark: an "&" in a name is a letter.
  const int widest = plat::gui::tipTextWidth(plat::gui::running() ? plat::gui::ws().screenSize().width : 1024);
  // The height of 1 << 20 is room without a practical limit, so only the width breaks lines; the
  // extent gives the label the widest line's width and the height of all lines.
  const plat::Rect extent = plat::layoutText(plat::metricsOf(*font), text, {0, 0, widest, 1 << 20},
                                             plat::DT_WORDBREAK | plat::DT_CALCRECT | plat::DT_NOPREFIX)
                                .extent;
  HelpText.Width = extent.width();
  HelpText.Height = extent.height();
}

// A new image at the present size replaces the old one, so PaintTip sizes HelpPic first.
void QuicktipForm::Cls() {
  HelpPic.Image =
      plat::Surface(std::max(0, HelpPic.Width), std::max(0, HelpPic.Height), plat::fromColorref(HelpPic.BackColor));
}

void QuicktipForm::drawText(const std::string& text, plat::Rect rect, unsigned flags) {
  // An image of another size than HelpPic is replaced, losing what was drawn; otherwise the text
  // is added to it.
  if (HelpPic.Image.width() != HelpPic.Width || HelpPic.Image.height() != HelpPic.Height) Cls();
  plat::Painter painter(HelpPic.Image);
  plat::drawText(painter, *pictureFont(), text, rect, flags, plat::fromColorref(HelpPic.ForeColor));
}

void QuicktipForm::present() {
  if (hwnd_ == 0) return;
  plat::gui::WindowSystem& ws = plat::gui::ws();
  plat::Surface* target = ws.surface(hwnd_);
  if (target == nullptr) return;
  plat::Painter painter(*target);
  painter.blit(HelpPic.Image, HelpPic.Image.bounds(), {HelpPic.Left, HelpPic.Top});
  ws.invalidate(hwnd_);
}
