/*
 * Gives a skin scene its window and turns the window's messages into calls on the engine. handle
 * sorts the messages: a press or key is first tried against the registered shortcuts and otherwise
 * goes to master_, which with SendMausEvents on also receives the raw mouse events. While
 * ichDarfNichtSenden is set, new presses, keys and drops are held back, but mouse moves and the
 * release of a press already passed on still go through. Shaped elements have child windows whose
 * clicks go to the element or, if it is click-transparent, back to the scene. UnloadAll clears
 * master_ and interface_, which the handlers test before use.
 */
#include "skin/scenes/MCSceneWindow.h"

#include <algorithm>
#include <utility>

#include "foundation/Guarded.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/elements/MCInterface.h"
#include "skin/engine/MCAppMaster2.h"

using plat::gui::Hwnd;
using plat::gui::Message;
using plat::gui::MessageType;
namespace swp = plat::gui::swp;

namespace {

int32_t whole(float v) { return plat::text::toInt32(static_cast<double>(v)); }

// Both borders are outside: with 10 and 20, the values 10 and 20 fail and 10.5 passes.
bool inside(int32_t low, float v, int32_t high) { return static_cast<float>(low) < v && v < static_cast<float>(high); }

std::shared_ptr<skin::DropData> dropOf(const Message& m) {
  auto data = std::make_shared<skin::DropData>();
  // A file drop fills files with one entry and leaves text empty; a text drop does the reverse.
  if (m.type == MessageType::DropFiles)
    data->files.push_back(plat::files::droppedFile(m.text));
  else
    data->text = m.text;
  return data;
}

}  // namespace

MCSceneWindow::MCSceneWindow() {
  auto& ws = plat::gui::ws();
  // Created without a parent and with an empty rectangle; SetParentHwnd and Place supply both
  // later.
  hwnd_ = ws.createWindow(0, {}, plat::gui::style::ClipChildren, "", plat::gui::exstyle::ToolWindow);
  ws.setBackground(hwnd_, 0xFF000000u);
  // The handler holds this, so the object must stay at its address as long as the window exists.
  ws.setHandler(hwnd_, [this](Message& m) { return handle(m); });
}

MCSceneWindow::~MCSceneWindow() {
  // Tested first because the window system may already have shut down, and its windows are then no
  // longer to be touched.
  if (!plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  // The frame edges, shape boxes and quicktip are children: they go with it.
  if (ws.isWindow(hwnd_)) ws.destroyWindow(hwnd_);
}

// ---------------------------------------------------------------- canvas

plat::Surface* MCSceneWindow::hDC() { return plat::gui::ws().surface(hwnd_); }

plat::Surface* MCSceneWindow::hDCToCover(const plat::Rect& area) { return plat::gui::ws().surfaceToCover(hwnd_, area); }

void MCSceneWindow::invalidate(const plat::Rect& r) { plat::gui::ws().invalidate(hwnd_, r); }

void MCSceneWindow::UpdateWindow() { plat::gui::ws().updateWindow(hwnd_); }

void MCSceneWindow::AddChildHwnd(int32_t hwnd) {
  if (!HasChildHwnd(hwnd)) childHwnds_.push_back(hwnd);
}

bool MCSceneWindow::HasChildHwnd(int32_t hwnd) {
  return std::find(childHwnds_.begin(), childHwnds_.end(), hwnd) != childHwnds_.end();
}

// ---------------------------------------------------------------- placement

void MCSceneWindow::Place(int32_t left, int32_t top, int32_t width, int32_t height, bool activate) {
  // Left, top, width and height are handed on unconverted, and the window is raised within its
  // siblings. Without activate, the window that is active stays so.
  plat::gui::ws().setWindowPos(hwnd_, plat::gui::HwndTop, left, top, width, height, activate ? 0 : swp::NoActivate);
}

// These four getters convert pixels to twips, while Place converts nothing. A value read here has
// to be divided by TwipsPerPixel before it goes back to Place.
int32_t MCSceneWindow::Width() { return plat::gui::ws().placement(hwnd_).width() * plat::gui::TwipsPerPixel; }
int32_t MCSceneWindow::Height() { return plat::gui::ws().placement(hwnd_).height() * plat::gui::TwipsPerPixel; }
int32_t MCSceneWindow::Left() { return plat::gui::ws().placement(hwnd_).left * plat::gui::TwipsPerPixel; }
int32_t MCSceneWindow::Top() { return plat::gui::ws().placement(hwnd_).top * plat::gui::TwipsPerPixel; }

void MCSceneWindow::SetParentHwnd(int32_t parentHwnd) {
  plat::gui::ws().setParent(hwnd_, static_cast<Hwnd>(parentHwnd));
  parent_Hwnd = parentHwnd;
}

void MCSceneWindow::Visible(bool visible) { plat::gui::ws().show(hwnd_, visible); }

bool MCSceneWindow::Visible() { return plat::gui::ws().isVisible(hwnd_); }

void MCSceneWindow::SetFocus() { plat::gui::ws().setFocus(hwnd_); }

void MCSceneWindow::WindowState(int32_t state) {
  auto& ws = plat::gui::ws();
  // The window is resized only on entering state 2. Setting 2 again does not follow a parent that
  // has changed size, and leaving state 2 only stores the new number.
  if (state == 2 && windowState_ != 2) {
    // Maximised: the whole client area of the parent, or the screen.
    const Hwnd parent = ws.parent(hwnd_);
    const plat::Rect client =
        parent ? ws.clientRect(parent) : plat::Rect::fromSize(0, 0, ws.screenSize().width, ws.screenSize().height);
    ws.moveWindow(hwnd_, plat::Rect::fromSize(0, 0, client.width(), client.height()));
  }
  windowState_ = state;
}

void MCSceneWindow::Refresh() {
  auto& ws = plat::gui::ws();
  // The whole window is marked for repainting first, so that updateWindow has something to paint.
  ws.invalidate(hwnd_);
  ws.updateWindow(hwnd_);
}

// ---------------------------------------------------------------- rectangle

void MCSceneWindow::UpdateRect() { rect_ = plat::gui::ws().windowRect(hwnd_); }

bool MCSceneWindow::CheckRect(int32_t x, int32_t y) {
  // The rectangle is cached and fetched here only while its width is zero. After a move,
  // UpdateRect has to be called or the test runs against the old place. With left 100 and right
  // 200, x = 100 misses and x = 200 hits.
  if (rect_.left == rect_.right) UpdateRect();
  // The left and top lines count as outside, the right and bottom ones as inside.
  return rect_.left < x && x <= rect_.right && rect_.top < y && y <= rect_.bottom;
}

// ---------------------------------------------------------------- shortcuts

std::optional<int32_t> MCSceneWindow::CheckShortcuts(int32_t Button, int32_t Shift, float x, float y) {
  // Returns without touching shortcutHandled_, which is why the callers clear it beforehand. Every
  // path answers 0 or 1, never an empty optional.
  if (ichDarfNichtSenden) return 0;
  for (const ShortcutTarget& t : targets_) {
    if (t.key != Button) continue;
    // A target stored with shift -1 accepts every shift state; any other value must match exactly.
    if (t.shift != Shift && t.shift != -1) continue;
    // Codes 1 and 2 also depend on the position, which must lie strictly within the target's
    // element: with BLeft 10 and BWidth 20, x = 11 counts, while 10 and 30 do not. Other codes
    // skip this test.
    if (Button == 1 || Button == 2) {
      ElementControl* el = master_ ? master_->element(t.elementIndex) : nullptr;
      // A target whose element cannot be found is passed over, and later targets still get their
      // turn.
      if (!el) continue;
      if (!inside(el->BLeft, x, el->BLeft + el->BWidth) || !inside(el->BTop, y, el->BTop + el->BHeight)) continue;
    }
    if (master_) guarded([&] { master_->SendShortcut(t.elementIndex, t.message, Button, Shift, whole(x), whole(y)); });
    // The first match ends the search and counts as handled, whatever SendShortcut did with it.
    shortcutHandled_ = true;
    return 1;
  }
  shortcutHandled_ = false;
  return 0;
}

void MCSceneWindow::AddShortcutTarget(int32_t elementindex, const std::string& message, int32_t keycode, int32_t mask) {
  // Adding a target turns shortcuts on, even while ichDarfNichtSenden is set. Targets are tried in
  // the order they were added, so of two that match the earlier one wins.
  SendShortcuts = true;
  targets_.push_back({static_cast<int16_t>(keycode), static_cast<int16_t>(mask), elementindex, message});
}

void MCSceneWindow::SendShortcutsToElements(bool on) {
  // While sending is blocked the request is ignored, not remembered for later.
  if (!ichDarfNichtSenden) SendShortcuts = on;
}

// ---------------------------------------------------------------- reports

skin::Variant MCSceneWindow::Universalereignis(const std::string& EventName, const skin::VariantList& values) {
  // Whatever the master answers is dropped; the caller receives an empty value in every case.
  if (!ichDarfNichtSenden && universalEvents_ && master_)
    guarded([&] { master_->Universalereignis(EventName, skin::givenValues(values)); });
  return skin::Variant::empty();
}

// ---------------------------------------------------------------- events

bool MCSceneWindow::handle(Message& m) {
  auto& ws = plat::gui::ws();
  const float x = static_cast<float>(m.x);
  const float y = static_cast<float>(m.y);
  switch (m.type) {
    case MessageType::MouseDown:
      // Captured before the press is routed, so the release comes back to this window even if the
      // pointer has left it by then.
      ws.setCapture(hwnd_);
      MouseDown(m.buttons, m.shift, x, y);
      return true;
    case MessageType::MouseUp:
      // Capture is given back before the release is routed, so code that runs from the release
      // does not start with the mouse still held.
      ws.releaseCapture();
      MouseUp(m.buttons, m.shift, x, y);
      return true;
    case MessageType::MouseMove:
      MouseMove(m.buttons, m.shift, x, y);
      return true;
    case MessageType::KeyDown:
      KeyDown(m.key, m.shift);
      return true;
    case MessageType::KeyUp:
      KeyUp(m.key, m.shift);
      return true;
    case MessageType::DropFiles:
    case MessageType::DropText: {
      // The window system reports a drop only when it happens: it is
      // the drag's first and last drag-over and then its drop.
      auto data = dropOf(m);
      int32_t effect = 1;
      OLEDragOver(data, effect, plat::gui::button::Left, m.shift, x, y, 0);
      // The drag-over takes effect by reference and may have changed it, so the drop starts from 1
      // again.
      effect = 1;
      OLEDragDrop(data, effect, plat::gui::button::Left, m.shift, x, y);
      return true;
    }
    case MessageType::Deactivate:
      Deactivate();
      return false;
    default:
      return false;
  }
}

void MCSceneWindow::raiseIfFreeMoveable() {
  if (!freeMoveable) return;
  // NoMove and NoSize make the four zeros meaningless; only the stacking order changes.
  plat::gui::ws().setWindowPos(hwnd_, plat::gui::HwndTop, 0, 0, 0, 0, swp::NoMove | swp::NoSize);
  // The pressed scene becomes the topmost one of the engine's hit test; a
  // scene that is not in the list is not put in.
  if (master_ && master_->sceneBatch.contains(mvarSceneIndex)) {
    // The index is already in the list, so it has to come out before it can be put in at its new
    // place.
    master_->sceneBatch.remove(mvarSceneIndex);
    master_->sceneBatch.add(mvarSceneIndex);
  }
}

void MCSceneWindow::MouseDown(int32_t button, int32_t shift, float x, float y) {
  // Runs before the blocking test, so a freely movable scene comes to the front even while its
  // input is held back.
  guarded([&] { raiseIfFreeMoveable(); });
  // Recorded before routing, because the command a press triggers may itself set
  // ichDarfNichtSenden. MouseUp reads the flag to decide about the matching release.
  pressPassed_ = !ichDarfNichtSenden;
  if (ichDarfNichtSenden) return;
  pressRouting(button, shift, x, y);
}

void MCSceneWindow::pressRouting(int32_t button, int32_t shift, float x, float y) {
  // Cleared here because CheckShortcuts may not be called, or may return early without setting it;
  // an old true would swallow this press.
  shortcutHandled_ = false;
  if (SendShortcuts) CheckShortcuts(button, shift, x, y);
  // A press taken by a shortcut goes no further, neither as a click nor as a mouse event.
  if (shortcutHandled_ || !master_) return;
  guarded([&] { master_->mausDown(button, shift, whole(x), whole(y), mvarSceneName, mvarSceneIndex); });
  // The raw event comes in addition to the click and keeps the fractional position, which the
  // click loses.
  if (SendMausEvents)
    guarded([&] {
      master_->SendMausDown(static_cast<int16_t>(button), static_cast<int16_t>(shift), x, y, mvarSceneName,
                            mvarSceneIndex);
    });
}

void MCSceneWindow::MouseUp(int32_t button, int32_t shift, float x, float y) {
  // A press passed on before a modal scene came up (the one whose command
  // brought it) ends with its release, so nothing stays held or lit.
  if (!std::exchange(pressPassed_, false) && ichDarfNichtSenden) return;
  // A press passed on before blocking has its release routed; a press and release that both fall
  // while blocked are dropped; a release after blocking has ended is routed. The exchange stands
  // first in the condition, so the flag is cleared on each release.
  releaseRouting(button, shift, x, y);
}

void MCSceneWindow::releaseRouting(int32_t button, int32_t shift, float x, float y) {
  if (!master_) return;
  // Shortcuts are not consulted here, so the master gets the release even when a shortcut took the
  // press.
  guarded([&] { master_->MausUp(button, shift, whole(x), whole(y), mvarSceneName, mvarSceneIndex); });
  if (SendMausEvents)
    guarded([&] {
      master_->SendMausUp(static_cast<int16_t>(button), static_cast<int16_t>(shift), x, y, mvarSceneName,
                          mvarSceneIndex);
    });
}

void MCSceneWindow::MouseMove(int32_t button, int32_t shift, float x, float y) {
  // The frame corner follows the mouse even with SendMausEvents off or no master set.
  if (frame_.active) guarded([&] { frameCornerFollows(x, y); });
  if (SendMausEvents && master_)
    guarded([&] {
      master_->SendMausMove(static_cast<int16_t>(button), static_cast<int16_t>(shift), x, y, mvarSceneName,
                            mvarSceneIndex);
    });
}

void MCSceneWindow::KeyDown(int32_t key, int32_t shift) {
  if (ichDarfNichtSenden) return;
  shortcutHandled_ = false;
  // A key has no position, so -1, -1 is passed; CheckShortcuts looks at the position only for
  // codes 1 and 2.
  if (SendShortcuts) CheckShortcuts(key, shift, -1, -1);
  if (!shortcutHandled_ && master_) guarded([&] { master_->KeyDown(key, shift); });
}

void MCSceneWindow::KeyUp(int32_t key, int32_t shift) {
  if (ichDarfNichtSenden || !master_) return;
  guarded([&] { master_->KeyUp(key, shift); });
}

void MCSceneWindow::OLEDragDrop(std::shared_ptr<skin::DropData>& data, int32_t& effect, int32_t button, int32_t shift,
                                float x, float y) {
  // dragEvents_ has to be on as well. This test and the one in OLEDragOver are the same, so a drop
  // is reported under the same conditions as its drag-over.
  if (ichDarfNichtSenden || !dragEvents_ || !master_) return;
  guarded([&] {
    master_->OLEDragDrop(data, effect, static_cast<int16_t>(button), static_cast<int16_t>(shift), x, y, mvarSceneName,
                         mvarSceneIndex);
  });
}

void MCSceneWindow::OLEDragOver(std::shared_ptr<skin::DropData>& data, int32_t& effect, int32_t button, int32_t shift,
                                float x, float y, int32_t state) {
  if (ichDarfNichtSenden || !dragEvents_ || !master_) return;
  guarded([&] {
    master_->OLEDragOver(data, effect, static_cast<int16_t>(button), static_cast<int16_t>(shift), x, y,
                         static_cast<int16_t>(state), mvarSceneName, mvarSceneIndex);
  });
}

void MCSceneWindow::Deactivate() {
  // Puts the window back on top when it loses activation. NoActivate matters: without it the raise
  // could take the activation straight back.
  if (Free && alwaysOnTop)
    plat::gui::ws().setWindowPos(hwnd_, plat::gui::HwndTop, 0, 0, 0, 0, swp::NoMove | swp::NoSize | swp::NoActivate);
}

// ---------------------------------------------------------------- shaped elements

int32_t MCSceneWindow::CreateShapeBox(ElementControl* element) {
  auto& ws = plat::gui::ws();
  ShapeBox box;
  box.window = ws.createWindow(hwnd_, {}, plat::gui::style::Child | plat::gui::style::ClipSiblings);
  // The canvas lives on the heap, so the pointer handed to the element below stays valid when the
  // box itself is moved within shapeBoxes_.
  box.canvas = std::make_unique<WindowCanvas>(box.window);
  box.owner = element;
  shapeBoxes_.push_back(std::move(box));
  // The size after the insertion serves as the index, so the first box is 1 and 0 never names a
  // box.
  const int32_t index = static_cast<int32_t>(shapeBoxes_.size());
  ShapeBox& made = shapeBoxes_.back();
  // Captures the index and not a reference to the box, whose address may change as more are added.
  // Boxes are removed only all together in UnloadAll, so an index keeps its meaning until then.
  ws.setHandler(made.window, [this, index](Message& m) { return handleShapeBox(index, m); });
  // A box without an element gets no place and no canvas hand-over; its clicks later count as
  // click-transparent.
  if (!element) return index;
  guarded([&] { element->SetShapeBox(made.canvas.get()); });
  guarded([&] {
    // The element's position in the scene becomes the box's placement, from which shapeBoxButton
    // calculates scene positions again.
    ws.setWindowPos(made.window, plat::gui::HwndTop, element->BLeft, element->BTop, element->BWidth, element->BHeight,
                    swp::NoActivate);
  });
  // It stays hidden: the element paints and shows it.
  ws.show(made.window, false);
  return index;
}

MCSceneWindow::ShapeBox* MCSceneWindow::shapeBox(int32_t index) {
  // Indexes run from 1 to the number of boxes: with two boxes, 0 and 3 give null. After UnloadAll
  // every index does, so a late message finds nothing.
  if (index < 1 || index > static_cast<int32_t>(shapeBoxes_.size())) return nullptr;
  return &shapeBoxes_[static_cast<std::size_t>(index - 1)];
}

Hwnd MCSceneWindow::shapeBoxWindow(int32_t index) const {
  if (index < 1 || index > static_cast<int32_t>(shapeBoxes_.size())) return 0;
  return shapeBoxes_[static_cast<std::size_t>(index - 1)].window;
}

bool MCSceneWindow::handleShapeBox(int32_t index, Message& m) {
  auto& ws = plat::gui::ws();
  const float x = static_cast<float>(m.x);
  const float y = static_cast<float>(m.y);
  switch (m.type) {
    case MessageType::MouseDown:
      // Captures the box that was pressed and not the scene window, so the release arrives through
      // this handler, relative to the same box.
      ws.setCapture(static_cast<Hwnd>(m.hwnd));
      ShapeBoxMouseDown(index, m.buttons, m.shift, x, y);
      return true;
    case MessageType::MouseUp:
      ws.releaseCapture();
      ShapeBoxMouseUp(index, m.buttons, m.shift, x, y);
      return true;
    case MessageType::DropFiles:
    case MessageType::DropText:
      ShapeBoxOLEDragDrop(index, skin::dropEventValues(m));
      return true;
    case MessageType::KeyDown:
    case MessageType::KeyUp:
      // The scene window previews every key of its children.
      return handle(m);
    // Mouse moves over a box end up here and are not passed on to the scene.
    default:
      return false;
  }
}

void MCSceneWindow::ShapeBoxMouseDown(int32_t index, int32_t button, int32_t shift, float x, float y) {
  shapeBoxButton(index, button, shift, x, y, true);
}

void MCSceneWindow::ShapeBoxMouseUp(int32_t index, int32_t button, int32_t shift, float x, float y) {
  shapeBoxButton(index, button, shift, x, y, false);
}

void MCSceneWindow::shapeBoxButton(int32_t index, int32_t button, int32_t shift, float x, float y, bool down) {
  ShapeBox* box = shapeBox(index);
  if (!box) return;
  const plat::Rect at = plat::gui::ws().placement(box->window);
  // An owner that cannot say counts as click-transparent: the press or
  // release belongs to the scene, at the scene position.
  const bool transparent = box->owner ? box->owner->clickTransparent().value_or(true) : true;
  if (transparent) {
    // Box positions become scene positions by adding the box's corner: a press at (5, 6) in a box
    // at (40, 30) reaches the scene as (45, 36). MouseDown and MouseUp then apply their own
    // blocking rules, which is why ichDarfNichtSenden is tested only after this branch.
    const float sx = x + static_cast<float>(at.left);
    const float sy = y + static_cast<float>(at.top);
    down ? MouseDown(button, shift, sx, sy) : MouseUp(button, shift, sx, sy);
    return;
  }
  if (ichDarfNichtSenden) {
    // A blocked click on an opaque element reaches no element; it only has the focus set.
    if (master_) guarded([&] { master_->UniversalBefehl("UB_Setfocus", {skin::Variant(0)}); });
    return;
  }
  if (!interface_) return;
  // The owner cannot be null here, since a box without one counted as transparent above. An opaque
  // element's click goes to interface_ with the element's own index instead of through the scene's
  // routing.
  const int32_t element = box->owner->GetDBIndex();
  const int32_t ex = at.left + whole(x);
  const int32_t ey = at.top + whole(y);
  guarded([&] {
    if (down)
      interface_->ElementMouse_Down(button, shift, ex, ey, mvarSceneName, mvarSceneIndex, element);
    else
      interface_->ElementMouse_Up(button, shift, ex, ey, mvarSceneName, mvarSceneIndex, element);
  });
}

void MCSceneWindow::ShapeBoxOLEDragDrop(int32_t index, const skin::VariantList& dropValues) {
  ShapeBox* box = shapeBox(index);
  // The drop goes straight to the owning element. dragEvents_ is not asked, as it governs only the
  // scene's own drag reports.
  if (!box || !box->owner || ichDarfNichtSenden) return;
  guarded([&] { box->owner->UniversalObjectBefehl("OLEDragDrop", dropValues); });
}

// ---------------------------------------------------------------- shut-down

void MCSceneWindow::UnloadAll() {
  const bool windows = plat::gui::running();
  for (auto it = shapeBoxes_.rbegin(); it != shapeBoxes_.rend(); ++it) {
    // The owner is cleared before the window goes, so a message that arrives during the
    // destruction finds no element to call.
    it->owner = nullptr;
    if (windows && plat::gui::ws().isWindow(it->window)) plat::gui::ws().destroyWindow(it->window);
  }
  // Frees the canvases after their windows. Elements were given plain pointers to them and must
  // not paint through these from here on.
  shapeBoxes_.clear();
  if (quicktipLoaded_ && QT) {
    QT->UnloadAll();
    QT.reset();
  }
  // From here on the handlers find no master and drop their reports. The scene window itself stays
  // until the destructor.
  master_ = nullptr;
  interface_ = nullptr;
  childHwnds_.clear();
}
