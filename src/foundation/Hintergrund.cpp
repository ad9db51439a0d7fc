/*
 * Window messages arrive in handle, which passes keys straight to the application master and mouse
 * events only while they are switched on. init and UpdateRect place the window through
 * placeWindow, which raises the resize event when the size really changed. Wheel turns take
 * another way: HookOn installs a hook whose callback adds whole notches to the interface object
 * given to init. Quicktips need LoadQuicktip first and are placed against windowRect_, which
 * UpdateRect refreshes.
 */
#include "foundation/Hintergrund.h"

#include "foundation/FoundationContext.h"
#include "platform/files/Files.h"
#include "platform/gfx/DrawText.h"
#include "platform/gfx/Picture.h"
#include "platform/gui/Gui.h"
#include "platform/gui/TipWindow.h"
#include "platform/text/Text.h"

namespace {

namespace gui = plat::gui;
using gui::Message;
using gui::MessageType;

constexpr int32_t kTwipsPerPixel = gui::TwipsPerPixel;
const std::string kSceneName = "Hintergrund";

// Divides in floating point so that the fraction reaches toInt32; an integer division would drop
// it first.
int32_t twipsToPixels(int32_t twips) { return plat::text::toInt32(static_cast<double>(twips) / kTwipsPerPixel); }

}  // namespace

Hintergrund::Hintergrund(FoundationContext& context) : context_(context) {
  const plat::Size screen = screenPixels();
  gui::WindowSystem& ws = gui::ws();
  hwnd_ = ws.createWindow(0, plat::Rect::fromSize(0, 0, screen.width, screen.height), gui::style::Popup);
  ws.setBackground(hwnd_, plat::rgb(0, 0, 0));
  ws.setHandler(hwnd_, [this](Message& m) { return handle(m); });
}

Hintergrund::~Hintergrund() {
  // The hook and the tip are tied to this window, so both go while its handle still exists.
  CapitanHook.reset();
  QT.reset();
  if (hwnd_ != 0 && gui::running()) gui::ws().destroyWindow(hwnd_);
}

plat::Size Hintergrund::screenPixels() const {
  const ProgramValues& v = context_.values;
  if (v.ScreenWidthPixels > 0 && v.ScreenHeightPixels > 0) return {v.ScreenWidthPixels, v.ScreenHeightPixels};
  return gui::ws().screenSize();
}

bool Hintergrund::handle(Message& m) {
  switch (m.type) {
    case MessageType::KeyDown:
      // Keys do not depend on mouseEventsOn_, and they count as handled even without a master.
      if (appMasterRef_) appMasterRef_->KeyDown(m.key, m.shift);
      return true;
    case MessageType::KeyUp:
      if (appMasterRef_) appMasterRef_->KeyUp(m.key, m.shift);
      return true;
    case MessageType::MouseDown:
    case MessageType::MouseMove:
    case MessageType::MouseUp:
      forwardMouse(m);
      return true;
    default:
      return false;
  }
}

void Hintergrund::forwardMouse(const Message& m) {
  // Dropped mouse events still count as handled, because handle returns true either way.
  if (!mouseEventsOn_ || !appMasterRef_) return;
  const auto button = static_cast<int16_t>(m.buttons);
  const auto shift = static_cast<int16_t>(m.shift);
  const auto x = static_cast<float>(m.x);
  const auto y = static_cast<float>(m.y);
  if (m.type == MessageType::MouseDown)
    appMasterRef_->SendMausDown(button, shift, x, y, kSceneName, 0);
  else if (m.type == MessageType::MouseMove)
    appMasterRef_->SendMausMove(button, shift, x, y, kSceneName, 0);
  else
    appMasterRef_->SendMausUp(button, shift, x, y, kSceneName, 0);
}

void Hintergrund::placeWindow(gui::Hwnd insertAfter, int x, int y, int width, int height, uint32_t flags) {
  gui::WindowSystem& ws = gui::ws();
  const plat::Rect before = ws.placement(hwnd_);
  ws.setWindowPos(hwnd_, insertAfter, x, y, width, height, flags);
  const plat::Rect after = ws.placement(hwnd_);
  // Compares real placements, not the requested size, so a pure move or a repeated placement
  // raises nothing.
  if (after.width() != before.width() || after.height() != before.height()) onResize();
}

void Hintergrund::onResize() {
  // The 3D view's full screen has its own screen mode; the scenes keep their layout.
  if (plat::text::equalsNoCase(context_.values.FullScreenFlag, "true")) return;
  // The window system here has no minimised or maximised windows: the state is always normal.
  if (appMasterRef_) appMasterRef_->Universalereignis("ResizeEvent", 0);
}

void Hintergrund::init(bool /*visibleflag*/, BackgroundInterfaceObject* interfaceobject, int32_t x, int32_t y,
                       int32_t breite, int32_t height) {
  interfaceRef_ = interfaceobject;
  const plat::Size screen = screenPixels();
  leftSafe = twipsToPixels(x);
  topSafe = twipsToPixels(y);
  widthSafe = breite < 0 ? screen.width : twipsToPixels(breite);
  heightSafe = height < 0 ? screen.height : twipsToPixels(height);
  placeWindow(gui::HwndTop, leftSafe, topSafe, widthSafe, heightSafe, gui::swp::NoZOrder | gui::swp::NoActivate);
  // Stretches the window over the whole screen again, so the requested place lives on only in the
  // Safe fields. Asking for 800x600 on a 1024x768 screen changes the size twice, and each change
  // can raise ResizeEvent.
  UpdateRect();
}

void Hintergrund::UpdateRect() {
  const plat::Size screen = screenPixels();
  placeWindow(gui::HwndTop, 0, 0, screen.width, screen.height, 0);
  // The getters and ShowQuicktip read this stored rectangle, so it must be taken after the
  // placement.
  windowRect_ = gui::ws().windowRect(hwnd_);
  windowWidth_ = windowRect_.right - windowRect_.left;
  windowHeight_ = windowRect_.bottom - windowRect_.top;
}

void Hintergrund::SetIcon(const std::string& path) {
  std::string bytes;
  // An unreadable file or an undecodable picture leaves the icon as it was.
  if (!plat::files::readAll(path, bytes)) return;
  if (const auto picture = plat::loadPicture(bytes)) gui::ws().setIcon(hwnd_, *picture);
}

void Hintergrund::UnloadAll() {
  gui::ws().show(hwnd_, false);
  // From here on keys and mouse events are swallowed without being forwarded. quicktipLoaded_
  // stays set, which is why the quicktip methods test QT as well.
  appMasterRef_ = nullptr;
  if (QT) QT->UnloadAll();
  QT.reset();
}

void Hintergrund::HookOn() {
  if (hookOn_) return;
  CapitanHook = std::make_unique<MCHook>(context_.hooks);
  // The callback is in place before Hook starts delivering messages.
  CapitanHook->Before = [this](int32_t& uMsg, int32_t& wParam, int32_t& lParam, int32_t& retVal) {
    CapitanHook_Before(uMsg, wParam, lParam, retVal);
  };
  CapitanHook->Hook(hwnd_, {wm::MouseWheel});
  hookOn_ = true;
  wheelRest_ = 0;  // a newly clicked scroller starts from whole notches
}

void Hintergrund::HookOff() {
  if (!hookOn_) return;
  CapitanHook->Unhook();
  CapitanHook.reset();
  hookOn_ = false;
}

void Hintergrund::CapitanHook_Before(int32_t& /*uMsg*/, int32_t& wParam, int32_t& /*lParam*/, int32_t& /*retVal*/) {
  // Without a wheel element above 0 the turn is ignored and the kept rest stays untouched.
  if (interfaceRef_ == nullptr || interfaceRef_->MouseWheelElement() <= 0) return;
  interfaceRef_->setSendMouseWheelEvent(true);
  // Fine-grained wheels send less than a notch per message: the rest is kept
  // and adds up, so slow turns still move the scroller. A turn the other way
  // starts afresh.
  const int32_t delta = hiWordSigned(wParam);
  // If a notch is 120, a rest of 80 and a turn of 80 make 160: one notch, rest 40. A following
  // turn of -30 drops the 40 and leaves -30. Division truncates towards zero, so the rest keeps
  // the sign of the turn.
  if ((wheelRest_ > 0 && delta < 0) || (wheelRest_ < 0 && delta > 0)) wheelRest_ = 0;
  const int32_t total = wheelRest_ + delta;
  const int32_t notches = total / gui::WheelDelta;
  wheelRest_ = total - notches * gui::WheelDelta;
  // Adds to the present value, so several messages before it is read are not lost.
  interfaceRef_->setMouseWheelValue(interfaceRef_->MouseWheelValue() + notches);
}

void Hintergrund::LoadQuicktip(const std::string& QTfont, int32_t QTfontsize, const std::string& QTHexBackColor,
                               const std::string& QTHexForeColor) {
  quicktipLoaded_ = true;
  QT = std::make_unique<QuicktipForm>();
  QT->LoadAsChild(hwnd_, QTfont, QTfontsize, QTHexBackColor, QTHexForeColor);
}

void Hintergrund::ShowQuicktip(std::string& text, int32_t CenterX, int32_t Centery, int32_t /*startX*/,
                               int32_t /*startY*/) {
  if (!quicktipLoaded_ || !QT) return;
  // Every caller passes -1, -1 as the start point: the tip is always shown.
  QT->PaintTip(text, interfaceRef_ ? std::optional<int32_t>(interfaceRef_->QT_CharSet()) : std::nullopt);
  // The size is read only after PaintTip, since it depends on the text just painted.
  const int32_t w = QT->HelpPic.Width;
  const int32_t h = QT->HelpPic.Height;

  const int32_t areaWidth = windowRect_.right - windowRect_.left;
  int32_t px = CenterX - windowRect_.left;
  // The tip sits 10 pixels above the given point. When that would cross the top edge it moves to
  // 20 pixels below it: with Centery 15, window top 0 and height 20, py is -15 and becomes 35.
  int32_t py = Centery - windowRect_.top - h - 10;
  // Shifts the tip left to end at the right edge: 100 wide at 1000 in an area of 1024 gives 924.
  if (px + w > areaWidth) px = areaWidth - w;
  if (py < 0) py = py + h + 30;
  const plat::Rect place =
      gui::placeInside({w, h}, {px, py}, {0, 0, areaWidth, windowRect_.bottom - windowRect_.top});

  gui::WindowSystem& ws = gui::ws();
  // Above the scene windows, which are the background window's children too.
  ws.setWindowPos(QT->hWnd(), gui::HwndTop, place.left, place.top, w, h, gui::swp::NoActivate);
  ws.show(QT->hWnd(), true);
  QT->present();
  ws.updateWindow(QT->hWnd());
}

void Hintergrund::HideQuickTip() {
  if (!quicktipLoaded_ || !QT) return;
  gui::WindowSystem& ws = gui::ws();
  ws.show(QT->hWnd(), false);
  // Updates the background window rather than the tip, because hiding the tip uncovers part of it.
  ws.updateWindow(hwnd_);
}
