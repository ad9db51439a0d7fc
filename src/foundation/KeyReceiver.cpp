#include "foundation/KeyReceiver.h"

#include "foundation/FoundationContext.h"
#include "foundation/WindowServices.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "platform/toollib/ToolLib.h"

namespace {

namespace gui = plat::gui;

bool isNtFamily(const std::string& windowsVersion) {
  for (const char* word : {"WINNT", "WIN2000", "WINXP"})
    if (plat::text::equalsNoCase(windowsVersion, word)) return true;
  return false;
}

}  // namespace

Receiver::Receiver(WindowServices& services) : services_(services) {
  gui::WindowSystem& ws = gui::ws();
  hwnd_ =
      ws.createWindow(0, plat::Rect::fromSize(0, 0, WidthTwips / gui::TwipsPerPixel, HeightTwips / gui::TwipsPerPixel),
                      gui::style::Popup, "Receiver", gui::exstyle::ToolWindow);
  ws.setHandler(hwnd_, [this](gui::Message& m) {
    switch (m.type) {
      case gui::MessageType::KeyDown:
      case gui::MessageType::Char:
        restore();
        return true;
      case gui::MessageType::KeyUp:
        // The keys that started full screen (Ctrl+F) are released after it
        // began; only a new press ends it.
        return true;
      default:
        return false;
    }
  });
}

Receiver::~Receiver() {
  if (hwnd_ != 0 && gui::running()) gui::ws().destroyWindow(hwnd_);
}

void Receiver::restore() {
  FoundationContext& context = services_.context;
  if (!plat::text::equalsNoCase(context.values.FullScreenFlag, "true")) return;
  switchScreenBack();
  services_.values.FullScreen3D = false;
  HiddenWindowCalls& calls = services_.calls();
  calls.SetButtonStateSilent(calls.FullScreenButtonIndex(), "passive", true);
  calls.R_Move3DWindow(-1, -1, -1, -1);
  calls.R_Set3DParent(-1, 1);
  context.neighbours.skinEngine().UniversalBefehl("UB_SetFocus");
  context.values.FullScreenFlag = "false";
}

void Receiver::switchScreenBack() {
  FoundationContext& context = services_.context;
  const ProgramValues& v = context.values;
  // The status of the mode switch is not looked at: the 3D window and the
  // flags are put back whatever it says.
  if (context.toolBox.switchModeUsed) {
    plat::toollib::AScreenChange(v.DisplayWidth, v.DisplayHeight, v.ColourDepth);
    return;
  }
  // The version word does not change while the program runs; it is the one
  // the start-up keeps.
  if (isNtFamily(context.toolBox2.GetWindowsVersion()))
    plat::toollib::AScreenMode(v.DisplayWidth, v.DisplayHeight, v.ColourDepth);
  else
    plat::toollib::AScreenMode98(v.DisplayWidth, v.DisplayHeight, v.ColourDepth);
  context.toolBox.switchModeUsed = true;
}
