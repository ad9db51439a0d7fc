// A plain scene window on the window system, used until the scenes layer puts
// its own window class in: a borderless black window that passes its mouse,
// key and drop events to the application master with its scene name and
// index, after offering mouse presses to its shortcut targets.
#include <set>
#include <vector>

#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/gui/TipWindow.h"
#include "skin/engine/MCAppMaster2.h"
#include "skin/engine/QuicktipPicture.h"
#include "skin/engine/SceneWindowContract.h"

namespace {

using plat::gui::Hwnd;
using plat::gui::Message;
using plat::gui::MessageType;
namespace swp = plat::gui::swp;

// One registered shortcut: which element gets which message when key and mask match. A mask of -1
// accepts any shift state.
struct ShortcutTarget {
  int32_t element = 0;
  std::string message;
  int32_t key = 0;
  int32_t mask = 0;
};

// Owns one top window and, once LoadQuicktip has run, a tip window inside it. The handler captures
// this, so the object must stay at its address while the window lives. Events are ignored until
// SetApplicationMaster has given a master, and again after UnloadAll.
class BasicSceneWindow : public SceneWindow {
 public:
  BasicSceneWindow() {
    auto& ws = plat::gui::ws();
    hwnd_ = ws.createWindow(0, {}, plat::gui::style::ClipChildren, "", plat::gui::exstyle::ToolWindow);
    ws.setBackground(hwnd_, 0xFF000000u);
    ws.setHandler(hwnd_, [this](Message& m) { return handle(m); });
  }
  ~BasicSceneWindow() override {
    // running() is asked first, so ws() is not touched once the window system is down. The window
    // may also be gone already, hence isWindow.
    if (plat::gui::running() && plat::gui::ws().isWindow(hwnd_)) plat::gui::ws().destroyWindow(hwnd_);
  }

  // ---- canvas
  int32_t hWnd() const override { return static_cast<int32_t>(hwnd_); }
  plat::Surface* hDC() override { return plat::gui::ws().surface(hwnd_); }
  plat::Surface* hDCToCover(const plat::Rect& area) override { return plat::gui::ws().surfaceToCover(hwnd_, area); }
  void invalidate(const plat::Rect& r) override { plat::gui::ws().invalidate(hwnd_, r); }
  void UpdateWindow() override { plat::gui::ws().updateWindow(hwnd_); }
  void AddChildHwnd(int32_t hwnd) override { children_.insert(hwnd); }
  bool HasChildHwnd(int32_t hwnd) override { return children_.count(hwnd) != 0; }

  // ---- contract
  void SetApplicationMaster(MCAppMaster2* master) override { master_ = master; }
  void Place(int32_t left, int32_t top, int32_t width, int32_t height, bool activate) override {
    plat::gui::ws().setWindowPos(hwnd_, plat::gui::HwndTop, left, top, width, height, activate ? 0 : swp::NoActivate);
  }
  // The window system works in pixels and these four report twips: at 15 twips per pixel a width
  // of 400 comes back as 6000. Place, by contrast, hands its numbers on as pixels.
  int32_t Width() override { return plat::gui::ws().placement(hwnd_).width() * plat::gui::TwipsPerPixel; }
  int32_t Height() override { return plat::gui::ws().placement(hwnd_).height() * plat::gui::TwipsPerPixel; }
  int32_t Left() override { return plat::gui::ws().placement(hwnd_).left * plat::gui::TwipsPerPixel; }
  int32_t Top() override { return plat::gui::ws().placement(hwnd_).top * plat::gui::TwipsPerPixel; }
  void SetParentHwnd(int32_t parentHwnd) override {
    plat::gui::ws().setParent(hwnd_, static_cast<Hwnd>(parentHwnd));
    parent_Hwnd = parentHwnd;
  }
  void Visible(bool visible) override { plat::gui::ws().show(hwnd_, visible); }
  bool Visible() override { return plat::gui::ws().isVisible(hwnd_); }
  void SetFocus() override { plat::gui::ws().setFocus(hwnd_); }

  void LoadQuicktip(const std::string& font, int32_t size, const std::string& back, const std::string& fore) override {
    // The tip window is made once; a later call just changes the look used at the next show. The
    // Disabled style keeps it from taking mouse input from the scene.
    if (qt_ == 0) qt_ = plat::gui::ws().createWindow(hwnd_, {}, plat::gui::style::Child | plat::gui::style::Disabled);
    look_ = {font, size, back, fore};
  }
  // No value means that no tip window was ever loaded, as distinct from one that is hidden.
  std::optional<bool> QTVisible() override {
    if (qt_ == 0) return std::nullopt;
    return plat::gui::ws().isVisible(qt_);
  }
  void ShowQuicktip(const std::string& text, int32_t x, int32_t y) override {
    if (qt_ == 0) return;
    auto& ws = plat::gui::ws();
    UpdateRect();
    // Painting comes before placing because it yields the size that the position depends on.
    const plat::Size size = skin::engine::paintQuicktip(qt_, text, look_);
    // x and y are screen coordinates, turned into window ones here. With the window at 100,200 and
    // 800 wide, a tip of 120 by 20 and the pointer at 850,215, left is 750 and top is -15. Since
    // 870 passes the right edge, left becomes 680; since top is negative, it becomes 35, which is
    // 20 below the pointer instead of 10 above it.
    int32_t left = x - rect_.left;
    int32_t top = y - rect_.top - size.height - 10;
    if (left + size.width > rect_.width()) left = rect_.width() - size.width;
    if (top < 0) top += size.height + 30;
    const plat::Rect place = plat::gui::placeInside(size, {left, top}, {0, 0, rect_.width(), rect_.height()});
    ws.setWindowPos(qt_, plat::gui::HwndTop, place.left, place.top, size.width, size.height, swp::NoActivate);
    ws.show(qt_, true);
  }
  void HideQuickTip() override {
    if (qt_ == 0) return;
    plat::gui::ws().show(qt_, false);
    // Has the scene redraw the area the tip covered.
    plat::gui::ws().invalidate(hwnd_);
  }

  // Takes a snapshot of the screen rectangle. The four getters below return that snapshot, so this
  // must be called after a move for them to be current.
  void UpdateRect() override { rect_ = plat::gui::ws().windowRect(hwnd_); }
  int32_t GetMyLeft() override { return rect_.left; }
  int32_t GetMyTop() override { return rect_.top; }
  int32_t GetMyRight() override { return rect_.right; }
  int32_t GetMyBottom() override { return rect_.bottom; }
  bool CheckRect(int32_t x, int32_t y) override {
    // A rectangle without width counts as not yet measured and is fetched now; a measured one is
    // used as it stands.
    if (rect_.left == rect_.right) UpdateRect();
    // The left and top edges are outside, the right and bottom ones inside: for 100 to 300, x =
    // 100 misses while 101 and 300 hit.
    return rect_.left < x && x <= rect_.right && rect_.top < y && y <= rect_.bottom;
  }

  // Gives 1 when a target took the event and 0 otherwise. Targets are tried in the order they were
  // added and the first match ends the search, so a later one with the same key and mask is
  // reached only if the earlier one's element was missed.
  std::optional<int32_t> CheckShortcuts(int32_t Button, int32_t Shift, float x, float y) override {
    if (ichDarfNichtSenden || !master_) return 0;
    for (const auto& t : targets_) {
      if (t.key != Button || (t.mask != Shift && t.mask != -1)) continue;
      // For the values 1 and 2 the point must also lie in the target's element, right and bottom
      // edges excluded; other values match wherever the pointer is. A target whose element does
      // not exist is skipped.
      if (Button == 1 || Button == 2) {
        ElementControl* el = master_->element(t.element);
        if (!el || x < el->BLeft || x >= el->BRight || y < el->BTop || y >= el->BBottom) continue;
      }
      master_->SendShortcut(t.element, t.message, Button, Shift, static_cast<int32_t>(x), static_cast<int32_t>(y));
      return 1;
    }
    return 0;
  }
  void AddShortcutTarget(int32_t elementindex, const std::string& message, int32_t keycode, int32_t mask) override {
    targets_.push_back({elementindex, message, keycode, mask});
  }

  void UnloadAll() override {
    if (qt_ != 0 && plat::gui::ws().isWindow(qt_)) plat::gui::ws().destroyWindow(qt_);
    qt_ = 0;
    // Without a master, handle and CheckShortcuts do nothing more. The main window itself stays
    // until the destructor.
    master_ = nullptr;
    children_.clear();
  }

 private:
  // True tells the window system that the message was dealt with. ichDarfNichtSenden holds back
  // presses, releases and keys, but not the SendMaus calls, which depend on SendMausEvents alone,
  // nor drops.
  bool handle(Message& m) {
    if (!master_) return false;
    // Copies, so that the calls made for one message get the same name and index even if one of
    // them changes the members.
    const std::string name = mvarSceneName;
    const int32_t index = mvarSceneIndex;
    switch (m.type) {
      case MessageType::MouseDown:
        // With the mouse captured, the release reaches this window even when the pointer has left
        // it. MouseUp gives the capture back before anything else.
        plat::gui::ws().setCapture(hwnd_);
        if (freeMoveable) {
          plat::gui::ws().bringToTop(hwnd_);
          // Removed before it is added, so that the index is entered afresh as the window is
          // raised.
          master_->sceneBatch.remove(index);
          master_->sceneBatch.add(index);
        }
        if (SendMausEvents) master_->SendMausDown(m.buttons, m.shift, m.x, m.y, name, index);
        if (ichDarfNichtSenden) return true;
        // A press taken by a shortcut goes no further: mausDown is not called for it.
        if (CheckShortcuts(m.buttons, m.shift, static_cast<float>(m.x), static_cast<float>(m.y)).value_or(0))
          return true;
        master_->mausDown(m.buttons, m.shift, m.x, m.y, name, index);
        return true;
      case MessageType::MouseUp:
        plat::gui::ws().releaseCapture();
        if (SendMausEvents) master_->SendMausUp(m.buttons, m.shift, m.x, m.y, name, index);
        if (!ichDarfNichtSenden) master_->MausUp(m.buttons, m.shift, m.x, m.y, name, index);
        return true;
      case MessageType::MouseMove:
        if (SendMausEvents) master_->SendMausMove(m.buttons, m.shift, m.x, m.y, name, index);
        return true;
      case MessageType::KeyDown:
        if (!ichDarfNichtSenden) master_->KeyDown(m.key, m.shift);
        return true;
      case MessageType::KeyUp:
        if (!ichDarfNichtSenden) master_->KeyUp(m.key, m.shift);
        return true;
      case MessageType::DropFiles:
      case MessageType::DropText: {
        // Shared by the drag-over and the drop below, so both see the same data. A file message
        // adds one path, a text message fills the text instead.
        auto data = std::make_shared<skin::DropData>();
        if (m.type == MessageType::DropFiles)
          data->files.push_back(plat::files::droppedFile(m.text));
        else
          data->text = m.text;
        // The window system reports a drop only when it happens: it
        // is the drag's one drag-over and then its drop.
        int32_t effect = 1;
        master_->OLEDragOver(data, effect, static_cast<int16_t>(plat::gui::button::Left), static_cast<int16_t>(m.shift),
                             static_cast<float>(m.x), static_cast<float>(m.y), 0, name, index);
        // Set again so that the drop starts from 1 whatever the drag-over did with it.
        effect = 1;
        master_->OLEDragDrop(data, effect, static_cast<int16_t>(m.buttons), static_cast<int16_t>(m.shift),
                             static_cast<float>(m.x), static_cast<float>(m.y), name, index);
        return true;
      }
      default:
        return false;
    }
  }

  Hwnd hwnd_ = 0;
  // 0 until LoadQuicktip and after UnloadAll; the tip methods return early on it.
  Hwnd qt_ = 0;
  plat::Rect rect_;
  skin::engine::QuicktipLook look_;
  // Handles made elsewhere and noted here for HasChildHwnd; this class does not destroy them.
  std::set<int32_t> children_;
  std::vector<ShortcutTarget> targets_;
  MCAppMaster2* master_ = nullptr;
};

}  // namespace

// A set factory decides alone and its result is passed on unchanged; an empty one gives the basic
// window.
std::unique_ptr<SceneWindow> makeSceneWindow(const SceneWindowFactory& factory) {
  if (factory) return factory();
  return std::make_unique<BasicSceneWindow>();
}
