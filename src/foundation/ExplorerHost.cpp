#include "foundation/ExplorerHost.h"

#include "foundation/WindowServices.h"
#include "platform/gui/Covering.h"
#include "platform/gui/Gui.h"

namespace {
namespace gui = plat::gui;
constexpr int32_t explorerPixels(int32_t twips) { return twips / gui::TwipsPerPixel; }
}  // namespace

qB_Ex::qB_Ex(WindowServices& services) : services_(services) {
  gui::WindowSystem& ws = gui::ws();
  // Placed by the system by default: its top-left corner until the pane places it.
  hwnd_ = ws.createWindow(0, plat::Rect::fromSize(0, 0, explorerPixels(WidthTwips), explorerPixels(HeightTwips)),
                          gui::style::Popup, "", gui::exstyle::ToolWindow);
  // It covers the pool's list instead of it while it shows.
  gui::coverOnPurpose(ws, hwnd_);
  // Activate is the only event of its own, and it does nothing.
  ws.setHandler(hwnd_, [](gui::Message&) { return false; });
  qbe_ = std::make_unique<plat::explorer::QBExplorer>(
      hwnd_, plat::Rect::fromSize(0, 0, explorerPixels(ControlWidthTwips), explorerPixels(ControlHeightTwips)));
  qbe_->FilePicked = [this](const std::string& path) { qbe_FilePicked(path); };
}

qB_Ex::~qB_Ex() {
  qbe_.reset();
  if (hwnd_ != 0 && gui::running()) gui::ws().destroyWindow(hwnd_);
}

// The pre-listen player reports a file that is gone itself.
void qB_Ex::qbe_FilePicked(const std::string& path) { services_.calls().PlayerStart(path); }
