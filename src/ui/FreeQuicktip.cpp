/*
 * Paints a tip text into the form's picture, places the window by the size of that picture and
 * shows it on top without activating it. Painting has to come first, since the placement reads the
 * Width and Height of HelpPic afterwards. Key messages of the window travel through the handler
 * set in the constructor to the application master.
 */
#include "ui/FreeQuicktip.h"

#include "foundation/Guarded.h"
#include "platform/gui/Gui.h"
#include "platform/gui/TipWindow.h"
#include "platform/text/Text.h"
#include "skin/elements/MCInterface.h"
#include "skin/engine/MCAppMaster2.h"

namespace ui {

FreeQuicktip::FreeQuicktip() {
  form_.Load();
  plat::gui::ws().setHandler(form_.hWnd(), [this](plat::gui::Message& m) {
    // Before SetAppMaster and after UnloadAll there is no receiver, so keys count as unhandled.
    if (master_ == nullptr) return false;
    if (m.type == plat::gui::MessageType::KeyDown)
      master_->KeyDown(m.key, m.shift);
    else if (m.type == plat::gui::MessageType::KeyUp)
      master_->KeyUp(m.key, m.shift);
    else
      return false;
    return true;
  });
}

FreeQuicktip::~FreeQuicktip() {
  // The handler captures this, so it is taken off while the window still exists.
  if (plat::gui::running() && plat::gui::ws().isWindow(form_.hWnd())) plat::gui::ws().setHandler(form_.hWnd(), nullptr);
}

void FreeQuicktip::LoadFreeQuickColors(const std::string& QTfont, int32_t QTfontsize, const std::string& QTHexBackColor,
                                       const std::string& QTHexForeColor) {
  form_.HelpPic.FontName = QTfont;
  form_.HelpPic.FontSize = QTfontsize;
  // A colour text that is no colour keeps the earlier colour.
  if (const auto back = plat::text::colourFromText(QTHexBackColor)) form_.HelpPic.BackColor = *back;
  if (const auto fore = plat::text::colourFromText(QTHexForeColor)) form_.HelpPic.ForeColor = *fore;
}

void FreeQuicktip::ShowFreeQuicktip(const std::string& qtText, int32_t screenposX, int32_t screenposY) {
  if (qtText.empty()) return;
  std::optional<int32_t> charset;
  if (interface_ != nullptr) charset = interface_->QT_CharSet;
  guarded([&] { form_.PaintTip(qtText, charset); });
  const int32_t w = form_.HelpPic.Width;
  const int32_t h = form_.HelpPic.Height;
  auto& ws = plat::gui::ws();
  int32_t left = screenposX;
  int32_t top = screenposY - h - 10;
  // On a screen 1024 wide, a tip 200 wide at 900 moves to 819, 5 pixels short of the edge.
  if (left + w > ws.screenSize().width) left = ws.screenSize().width - w - 5;
  // For a point at y 20 and a height of 18, top is -8 and becomes 40, 20 pixels below the point.
  if (top < 0) top = top + h + 30;
  // Never out of the screen, at its left or bottom edge either, nor over the pointer.
  const plat::Rect r = plat::gui::placeInside({w, h}, {left, top}, {0, 0, ws.screenSize().width, ws.screenSize().height},
                                              ws.cursorPos());
  ws.setWindowPos(form_.hWnd(), plat::gui::HwndTopmost, r.left, r.top, w, h, plat::gui::swp::NoActivate);
  ws.show(form_.hWnd(), true);
  form_.present();
  ws.updateWindow(form_.hWnd());
}

bool FreeQuicktip::Visible() { return plat::gui::ws().isVisible(form_.hWnd()); }

void FreeQuicktip::Visible(bool visible) { plat::gui::ws().show(form_.hWnd(), visible); }

void FreeQuicktip::UnloadAll() {
  form_.UnloadAll();
  master_ = nullptr;
}

}  // namespace ui
