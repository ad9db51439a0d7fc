/*
 * Keeps a numbered trace text, newest line first, and paints it into a small window of its own.
 * Load makes the window on its first call; PrintListe and Resize change the text or its rectangle
 * and then call draw, which repaints the whole window from these members. Until Load has run hwnd_
 * is 0, and the other methods test it before they touch the window.
 */
#include "foundation/DebugLogWindow.h"

#include "foundation/FoundationContext.h"
#include "foundation/WindowServices.h"
#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"

namespace {

namespace gui = plat::gui;

int32_t pixels(int32_t twips) { return plat::text::toInt32(static_cast<double>(twips) / gui::TwipsPerPixel); }

}  // namespace

IlvanesDebugger::IlvanesDebugger(WindowServices& services) : services_(services) {}

IlvanesDebugger::~IlvanesDebugger() {
  if (hwnd_ != 0 && gui::running()) gui::ws().destroyWindow(hwnd_);
}

void IlvanesDebugger::Load() {
  gui::WindowSystem& ws = gui::ws();
  // Only the call that makes the window starts the log afresh: lines printed earlier are dropped
  // and counting restarts at 1. A later call keeps the text and shows the same window again.
  if (hwnd_ == 0) {
    hwnd_ = ws.createWindow(0, plat::Rect::fromSize(0, 0, pixels(DesignWidthTwips), pixels(DesignHeightTwips)),
                            gui::style::Popup, "Debugger", gui::exstyle::ToolWindow);
    lineCounter_ = 0;
    liste_.clear();
    listeRect_ = plat::Rect::fromSize(0, 0, pixels(ListeWidthTwips), pixels(ListeHeightTwips));
  }
  ws.show(hwnd_, true);
  ws.setParent(hwnd_, 0);
  draw();
}

void IlvanesDebugger::PrintListe(std::string_view text) {
  ++lineCounter_;
  std::string line = std::to_string(lineCounter_) + "\t" + std::string(text) + "\r\n";
  liste_ = line + liste_;
  if (liste_.size() > ListeLimit) {
    // A break starting at 65533 still fits, as its two characters fill the text up to 65535, so
    // the cut falls after the last whole line. When the newest line alone is longer than that, no
    // break is found and the text is cut at the limit itself.
    const std::size_t cut = liste_.rfind("\r\n", ListeLimit - 2);
    liste_.resize(cut == std::string::npos ? ListeLimit : cut + 2);
  }
  draw();
}

void IlvanesDebugger::Resize() {
  if (hwnd_ == 0) return;
  // While the 3D view fills the screen the window keeps still.
  if (plat::text::equalsNoCase(services_.context.values.FullScreenFlag, "true")) return;
  gui::WindowSystem& ws = gui::ws();
  const plat::Rect r = ws.placement(hwnd_);
  ws.setWindowPos(hwnd_, gui::HwndTop, r.left, r.top, r.width(), r.height(), gui::swp::NoActivate);
  listeRect_ = plat::Rect::fromSize(0, 0, r.width() - 10, r.height() - 10);
  draw();
}

void IlvanesDebugger::Loesen() {
  if (hwnd_ != 0) gui::ws().setParent(hwnd_, 0);
}

void IlvanesDebugger::Verankern() {
  if (hwnd_ == 0) return;
  const auto scene = static_cast<gui::Hwnd>(services_.calls().GetSceneWindowHwnd(1));
  gui::ws().setParent(hwnd_, scene);
}

void IlvanesDebugger::draw() {
  if (hwnd_ == 0) return;
  gui::WindowSystem& ws = gui::ws();
  plat::Surface* surface = ws.surface(hwnd_);
  if (surface == nullptr) return;
  plat::Painter painter(*surface);
  painter.fillRect(surface->bounds(), plat::rgb(240, 240, 240));
  painter.fillRect(listeRect_, plat::rgb(255, 255, 255));
  plat::FontDesc desc;
  desc.face = "MS Sans Serif";
  desc.pointSize = 8;
  plat::Rect area = listeRect_;
  // DT_EXPANDTABS sets the text off from its line number, and DT_NOPREFIX keeps an ampersand in a
  // trace line from being taken as an underline mark.
  plat::drawText(painter, *plat::fonts().resolve(desc), liste_, area,
                 plat::DT_LEFT | plat::DT_EXPANDTABS | plat::DT_NOPREFIX, plat::rgb(0, 0, 0));
  ws.invalidate(hwnd_);
}
