// The background window (the foundation's), the free quicktip window and the
// resize frame's edges, each behind the engine's view of it.
#include "skin/engine/EngineWindows.h"

#include <algorithm>

#include "foundation/FoundationContext.h"
#include "foundation/Hintergrund.h"
#include "platform/gui/Covering.h"
#include "platform/gui/Gui.h"
#include "skin/engine/MCAppMaster2.h"
#include "skin/engine/QuicktipPicture.h"

namespace {

using plat::gui::Hwnd;
namespace swp = plat::gui::swp;

// The foundation's background window behind the engine's view of it.
class HintergrundWindow : public BackgroundWindow {
 public:
  // Creates the foundation's form at once; init later gives it its place, size and callback
  // object.
  explicit HintergrundWindow(FoundationContext& foundation) : form_(std::make_unique<Hintergrund>(foundation)) {}
  // Goes through Unload so that the form is dropped by the same rule whether or not the window
  // system still runs.
  ~HintergrundWindow() override { Unload(); }

  // form_ is null once Unload has run. Calls forwarded to the form then do nothing, and the size
  // and position getters give 0, so late callers need no check of their own.
  void init(bool visibleflag, BackgroundInterfaceObject* interfaceobject, int32_t x, int32_t y, int32_t breite,
            int32_t hoehe) override {
    if (form_) form_->init(visibleflag, interfaceobject, x, y, breite, hoehe);
  }
  int32_t widthSafe() override { return form_ ? form_->widthSafe : 0; }
  int32_t heightSafe() override { return form_ ? form_->heightSafe : 0; }
  void UpdateRect() override {
    if (form_) form_->UpdateRect();
  }
  int32_t GetMyLeft() override { return form_ ? form_->GetMyLeft() : 0; }
  int32_t GetMyTop() override { return form_ ? form_->GetMyTop() : 0; }
  int32_t GetMyWidth() override { return form_ ? form_->GetMyWidth() : 0; }
  int32_t GetMyHeight() override { return form_ ? form_->GetMyHeight() : 0; }
  void SetIcon(const std::string& path) override {
    if (form_) form_->SetIcon(path);
  }
  void SetApplicationMaster(MCAppMaster2* master) override {
    if (form_) form_->SetApplicationMaster(master);
  }
  void LoadQuicktip(const std::string& font, int32_t size, const std::string& back, const std::string& fore) override {
    if (form_) form_->LoadQuicktip(font, size, back, fore);
  }
  void ShowQuicktip(const std::string& text, int32_t centreX, int32_t centreY, int32_t startX,
                    int32_t startY) override {
    // The form gets a local copy, so the caller's text stays unchanged whatever the form does with
    // the string.
    std::string shown = text;
    if (form_) form_->ShowQuicktip(shown, centreX, centreY, startX, startY);
  }
  void HideQuickTip() override {
    if (form_) form_->HideQuickTip();
  }
  // Three answers: nullopt when there is no form or it has no quicktip yet, otherwise true or
  // false for the quicktip window's visibility.
  std::optional<bool> QTVisible() override {
    if (!form_ || !form_->QT) return std::nullopt;
    return plat::gui::ws().isVisible(form_->QT->hWnd());
  }
  void HookOn() override {
    if (form_) form_->HookOn();
  }
  void HookOff() override {
    if (form_) form_->HookOff();
  }
  void UnloadAll() override {
    if (form_) form_->UnloadAll();
  }
  void Caption(const std::string& text) override { plat::gui::ws().setCaption(hWnd(), text); }
  Hwnd hWnd() override { return form_ ? form_->hWnd() : 0; }
  void Visible(bool visible) override {
    if (form_) plat::gui::ws().show(hWnd(), visible);
  }
  void Refresh() override {
    auto& ws = plat::gui::ws();
    if (!form_ || !ws.isWindow(hWnd())) return;
    ws.invalidate(hWnd());
    ws.updateWindow(hWnd());
  }
  // Raises the window to the top of the ordinary order, not above topmost windows. With activate
  // false, the NoActivate flag leaves the focus where it is.
  void Place(int32_t x, int32_t y, int32_t width, int32_t height, bool activate) override {
    if (form_)
      plat::gui::ws().setWindowPos(hWnd(), plat::gui::HwndTop, x, y, width, height, activate ? 0 : swp::NoActivate);
  }
  int32_t GetMyRight() override { return form_ ? form_->GetMyRight() : 0; }
  int32_t GetMyBottom() override { return form_ ? form_->GetMyBottom() : 0; }
  void ActivateEvents() override {
    if (form_) form_->ActivateEvents();
  }
  void DeActivateEvents() override {
    if (form_) form_->DeActivateEvents();
  }
  // Gives the last state accepted by the setter, starting at 0; the window itself is not asked.
  int32_t WindowState() override { return state_; }
  // Minimised puts the screen's own window away where the desktop can bring
  // it back (headless there is no such place and the screen stays as it
  // is); the background stays shown, so the screen comes back whole.
  // Maximised fills the screen.
  void WindowState(int32_t state) override {
    // Only 0, 1 and 2 are accepted. A value such as 3 or -1 is ignored and the remembered state
    // stays.
    if (!form_ || state < 0 || state > 2) return;
    state_ = state;
    auto& ws = plat::gui::ws();
    if (state == 2) {
      const plat::Size screen = ws.screenSize();
      ws.setWindowPos(hWnd(), plat::gui::HwndTop, 0, 0, screen.width, screen.height, 0);
    }
    if (state == 1) ws.minimizeScreen();
    ws.show(hWnd(), true);
  }
  void StripSystemMenu() override {
    if (!form_) return;
    auto& ws = plat::gui::ws();
    // The style word the icon step sets, keeping the window's visibility.
    const uint32_t keepVisible = ws.styleOf(hWnd()) & plat::gui::style::Visible;
    // The call passes a complete style word, so the Visible bit read before must be put back in;
    // otherwise a shown window would lose it.
    ws.setStyle(hWnd(), 0x06080000u | keepVisible);
  }
  // While the window system runs, the form is destroyed. Afterwards release() gives up the pointer
  // without running the destructor, which would otherwise work on windows that no longer exist;
  // the memory is left to the end of the process. Both ways leave form_ null, so a second call,
  // such as the one from the destructor, does nothing.
  void Unload() override {
    if (plat::gui::running())
      form_.reset();
    else if (form_)
      (void)form_.release();  // the window system is gone, and its windows with it
  }

 private:
  std::unique_ptr<Hintergrund> form_;
  int32_t state_ = 0;
};

// A quicktip that stands free of the background window. It is created once, without a size, and
// each ShowFreeQuicktip paints, sizes and places it anew.
class BasicQuicktipWindow : public QuicktipWindow {
 public:
  BasicQuicktipWindow() {
    hwnd_ = plat::gui::ws().createWindow(0, {}, plat::gui::style::Popup, "",
                                         plat::gui::exstyle::ToolWindow | plat::gui::exstyle::NoActivate);
    plat::gui::coverOnPurpose(plat::gui::ws(), hwnd_);
    // The handler holds a plain this pointer, so the object must live as long as the window takes
    // messages. It passes key presses and releases on to the master and returns true for just
    // those two; without a master it returns false for every message.
    plat::gui::ws().setHandler(hwnd_, [this](plat::gui::Message& m) {
      if (!master_) return false;
      if (m.type == plat::gui::MessageType::KeyDown) master_->KeyDown(m.key, m.shift);
      if (m.type == plat::gui::MessageType::KeyUp) master_->KeyUp(m.key, m.shift);
      return m.type == plat::gui::MessageType::KeyDown || m.type == plat::gui::MessageType::KeyUp;
    });
  }
  ~BasicQuicktipWindow() override {
    // running() is asked first, so the window system is not touched after it has stopped, and
    // isWindow skips a handle that is already gone.
    if (plat::gui::running() && plat::gui::ws().isWindow(hwnd_)) plat::gui::ws().destroyWindow(hwnd_);
  }
  // The pointer is not owned. The master must outlive its use here or be cleared, by passing null
  // or through UnloadAll.
  void SetAppMaster(MCAppMaster2* appmaster) override { master_ = appmaster; }
  void SetInterfaceobject(MCInterface*) override {}
  void LoadFreeQuickColors(const std::string& font, int32_t size, const std::string& back,
                           const std::string& fore) override {
    // Only stored; a tip already on screen keeps its look until the next ShowFreeQuicktip.
    look_ = {font, size, back, fore};
  }
  // Empty text returns early and leaves a tip that is already showing as it is; hiding takes
  // Visible(false).
  void ShowFreeQuicktip(const std::string& text, int32_t x, int32_t y) override {
    if (text.empty()) return;
    auto& ws = plat::gui::ws();
    // Painting comes first because it yields the size that the placement below needs.
    const plat::Size size = skin::engine::paintQuicktip(hwnd_, text, look_);
    const plat::Size screen = ws.screenSize();
    // Centres the tip on x and keeps it on the screen. With a width of 100 on a 1920 wide screen,
    // x = 5 gives -45 and so 0, while x = 1900 gives 1850 and so 1820. The inner max keeps the
    // upper bound from falling below 0 when the tip is wider than the screen, because std::clamp
    // is undefined if its bounds are reversed.
    const int32_t left = std::clamp(x - size.width / 2, 0, std::max(0, screen.width - size.width));
    // Puts the lower edge 10 pixels above y: y = 200 and a height of 30 give 160. Near the upper
    // edge, y = 20 gives -20 and so 0, which lets the tip cover the point.
    const int32_t top = std::clamp(y - size.height - 10, 0, std::max(0, screen.height - size.height));
    ws.setWindowPos(hwnd_, plat::gui::HwndTopmost, left, top, size.width, size.height, swp::NoActivate);
    ws.show(hwnd_, true);
    ws.invalidate(hwnd_);
  }
  bool Visible() override { return plat::gui::ws().isVisible(hwnd_); }
  void Visible(bool visible) override { plat::gui::ws().show(hwnd_, visible); }
  // Hides the window and stops passing keys on, but keeps the window itself; the destructor
  // removes it. After another SetAppMaster the object can be used again.
  void UnloadAll() override {
    Visible(false);
    master_ = nullptr;
  }

 private:
  Hwnd hwnd_ = 0;
  skin::engine::QuicktipLook look_;
  MCAppMaster2* master_ = nullptr;
};

class BasicFrameWindow : public FrameWindow {
 public:
  BasicFrameWindow() {
    // Starts as a single pixel at the origin; Place gives the edge its real position and size.
    hwnd_ = plat::gui::ws().createWindow(0, plat::Rect::fromSize(0, 0, 1, 1), plat::gui::style::Popup, "",
                                         plat::gui::exstyle::ToolWindow | plat::gui::exstyle::Topmost);
    // A side of the frame a resizing hand drags.
    plat::gui::coverOnPurpose(plat::gui::ws(), hwnd_);
    plat::gui::ws().setBackground(hwnd_, 0xFFFFFFFFu);
  }
  ~BasicFrameWindow() override {
    if (plat::gui::running() && plat::gui::ws().isWindow(hwnd_)) plat::gui::ws().destroyWindow(hwnd_);
  }
  void Place(int32_t x, int32_t y, int32_t width, int32_t height) override {
    plat::gui::ws().setWindowPos(hwnd_, plat::gui::HwndTopmost, x, y, width, height, swp::NoActivate);
  }
  // This and the three getters below ask the window system each time, so they also reflect moves
  // not made through Place.
  int32_t Left() override { return plat::gui::ws().placement(hwnd_).left; }
  int32_t Top() override { return plat::gui::ws().placement(hwnd_).top; }
  int32_t Width() override { return plat::gui::ws().placement(hwnd_).width(); }
  int32_t Height() override { return plat::gui::ws().placement(hwnd_).height(); }
  void Visible(bool visible) override { plat::gui::ws().show(hwnd_, visible); }

 private:
  Hwnd hwnd_ = 0;
};

}  // namespace

// A given factory takes precedence and its result is returned unchecked, so it may be null if the
// factory returns null. The foundation is used only for the default window and must outlive any
// use the form makes of it.
std::unique_ptr<BackgroundWindow> makeBackgroundWindow(const BackgroundWindowFactory& factory,
                                                       FoundationContext& foundation) {
  if (factory) return factory();
  return std::make_unique<HintergrundWindow>(foundation);
}

// An empty factory means the built-in quicktip; as above, a given factory's result is passed on
// unchecked.
std::unique_ptr<QuicktipWindow> makeQuicktipWindow(const QuicktipWindowFactory& factory) {
  if (factory) return factory();
  return std::make_unique<BasicQuicktipWindow>();
}

// Makes one edge; a caller that wants a whole frame needs one window for each side.
std::unique_ptr<FrameWindow> makeFrameWindow() { return std::make_unique<BasicFrameWindow>(); }
