/*
 * Shows a list of items in its own window and turns mouse and keyboard messages into one chosen
 * id. Opening clears the last choice, sizes and places the window, then takes the focus and the
 * mouse capture; from there the message handler moves the highlight and closes the menu with an id
 * or with -1. The blocking call wraps this in a modal loop that runs until the open flag falls.
 * Painting and hit testing rely on the same uniform row height and frame width, so a change to one
 * has to reach the other.
 */
#include "platform/popupmenu/PopupMenu.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/popupmenu/ContextList.h"
#include "platform/gui/Covering.h"
#include "platform/gui/StepWatch.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowSystem.h"

namespace plat::popupmenu {

namespace {

constexpr int kPadX = 10;
constexpr int kPadY = 3;

// The points are rounded to a whole size of at least 1: 9.5 asks for 10, and 0.3 still gives a
// font.
FontHandle fontOf(const MenuLook& look) {
  FontDesc d;
  d.face = look.face;
  d.pointSize = std::max(1, static_cast<int>(std::lround(look.points)));
  d.bold = look.bold;
  d.italic = look.italic;
  return fonts().resolve(d);
}

}  // namespace

// Skinned replaces the colours and the frame but leaves the font fields as MenuLook sets them;
// Plain is MenuLook unchanged.
MenuLook defaultLook(Style style) {
  MenuLook look;
  if (style == Style::Skinned) {
    look.background = rgb(40, 55, 71);
    look.text = rgb(255, 255, 255);
    look.highlight = rgb(230, 150, 40);
    look.highlightText = rgb(0, 0, 0);
    look.frame = rgb(230, 150, 40);
    look.frameWidth = 2;
  }
  return look;
}

PopupMenu::PopupMenu(gui::WindowSystem& ws, Style style) : ws_(ws), look_(defaultLook(style)) {
  // One pixel will do until open() gives the window its real size.
  hwnd_ = ws_.createWindow(0, Rect::fromSize(0, 0, 1, 1), gui::style::Popup, "",
                           gui::exstyle::ToolWindow | gui::exstyle::Topmost);
  gui::coverOnPurpose(ws_, hwnd_);
  // The handler keeps this object's address, so the window has to be released together with the
  // object.
  ws_.setHandler(hwnd_, [this](gui::Message& m) { return handle(m); });
}

PopupMenu::~PopupMenu() { ws_.releaseWindow(hwnd_); }

void PopupMenu::addItem(int id, std::string caption) { items_.push_back({id, std::move(caption), {}, false}); }

void PopupMenu::addItem(int id, std::string caption, Surface icon, bool separatorBefore) {
  items_.push_back({id, std::move(caption), std::move(icon), separatorBefore});
}

// Half a pad is added to the widest picture. With a 16 pixel picture the column is 21: repaint()
// draws the picture from 5 to 21 and starts every caption at 31, also in rows without a picture.
int PopupMenu::iconColumn() const {
  int widest = 0;
  for (const Item& i : items_) widest = std::max(widest, i.icon.width());
  return widest > 0 ? widest + kPadX / 2 : 0;
}

// Takes out the first item with the id; another one with the same id stays.
bool PopupMenu::removeItem(int id) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.id == id; });
  if (it == items_.end()) return false;
  items_.erase(it);
  return true;
}

std::string PopupMenu::caption(int id) const {
  for (const Item& i : items_)
    if (i.id == id) return i.caption;
  return {};
}

int PopupMenu::rowHeight() const { return fontOf(look_)->height() + 2 * kPadY; }

int PopupMenu::track(Point screen) {
  open(screen);
  if (!open_) return result_;
  ws_.runModalLoop(hwnd_, [this] { return !open_; });
  if (open_) close(-1);  // the loop ended by a quit request
  return result_;
}

void PopupMenu::open(Point screen) {
  // Cleared before the empty check, so that an empty menu answers -1 and not the choice of an
  // earlier opening.
  result_ = -1;
  hot_ = -1;
  armed_ = false;
  if (items_.empty()) return;
  const FontHandle f = fontOf(look_);
  int width = 0;
  for (const Item& i : items_) width = std::max(width, f->width(i.caption));
  width += iconColumn() + 2 * kPadX + 2 * look_.frameWidth;
  // A long name (a recent mix) makes the menu no wider than the screen; its
  // item then ends in an ellipsis.
  width = std::min(width, ws_.screenSize().width);
  const int height = itemCount() * rowHeight() + 2 * look_.frameWidth;
  const Point at = keptOnScreen(screen, {width, height}, ws_.screenSize());
  ws_.setWindowPos(hwnd_, gui::HwndTopmost, at.x, at.y, width, height, 0);
  // A MouseMove that arrives without real movement finds this same point and does not arm the
  // menu, so releasing the click that opened it chooses nothing.
  openedAt_ = ws_.cursorPos();
  open_ = true;
  ws_.show(hwnd_, true);
  ws_.setFocus(hwnd_);
  // The capture brings presses outside the window to handle(), which closes the menu on them.
  ws_.setCapture(hwnd_);
  repaint();
}

void PopupMenu::close(int result) {
  if (!open_) return;
  // Falls before the capture is given up: a CaptureLost that follows finds the menu closed and
  // cannot replace the result with -1.
  open_ = false;
  result_ = result;
  if (result >= 0) gui::noteReached({"menu ", caption(result)});
  if (ws_.capture() == hwnd_) ws_.releaseCapture();
  ws_.show(hwnd_, false);
}

Rect PopupMenu::itemRect(int position) const {
  const Rect w = ws_.windowRect(hwnd_);
  const int h = rowHeight();
  return Rect::fromSize(w.left + look_.frameWidth, w.top + look_.frameWidth + position * h,
                        w.width() - 2 * look_.frameWidth, h);
}

int PopupMenu::itemAt(Point client) const {
  const Rect w = ws_.clientRect(hwnd_);
  if (client.x < look_.frameWidth || client.x >= w.right - look_.frameWidth) return -1;
  const int y = client.y - look_.frameWidth;
  // Needed because division rounds towards zero: with a frame of 2, a point at height 1 gives -1,
  // which divided by the row height would be row 0.
  if (y < 0) return -1;
  const int position = y / rowHeight();
  return position < itemCount() ? position : -1;
}

bool PopupMenu::handle(gui::Message& m) {
  if (!open_) return false;
  const Point client{m.x, m.y};
  const bool inside = ws_.clientRect(hwnd_).contains(client);
  switch (m.type) {
    case gui::MessageType::MouseMove: {
      const int at = itemAt(client);
      if (at != hot_) {
        hot_ = at;
        repaint();
      }
      if (at >= 0 && ws_.cursorPos() != openedAt_) armed_ = true;
      return true;
    }
    case gui::MessageType::MouseDown:
      if (!inside) {
        close(-1);
      } else if (itemAt(client) >= 0) {
        armed_ = true;
      }
      return true;
    case gui::MessageType::MouseUp: {
      const int at = itemAt(client);
      // A release on the frame, outside, or before the menu is armed leaves it open.
      if (armed_ && at >= 0) close(items_[static_cast<std::size_t>(at)].id);
      return true;
    }
    case gui::MessageType::KeyDown:
      if (m.key == gui::vk::Escape) {
        close(-1);
      } else if (m.key == gui::vk::Return) {
        if (hot_ >= 0) close(items_[static_cast<std::size_t>(hot_)].id);
      } else if (m.key == gui::vk::Down || m.key == gui::vk::Up) {
        const int n = itemCount();
        // Wraps at both ends. With three items Down goes from none (-1) to 0 and from 2 to 0; Up
        // goes from none or 0 to 2.
        hot_ = m.key == gui::vk::Down ? (hot_ + 1) % n : (hot_ <= 0 ? n - 1 : hot_ - 1);
        repaint();
      }
      return true;
    case gui::MessageType::CaptureLost:
    case gui::MessageType::Deactivate:
      close(-1);
      return true;
    default:
      return false;
  }
}

void PopupMenu::repaint() {
  Surface* s = ws_.surface(hwnd_);
  if (s == nullptr) return;
  Painter p(*s);
  const Rect all = Rect::fromSize(0, 0, s->width(), s->height());
  p.fillRect(all, look_.background);
  p.frameRect(all, look_.frame, look_.frameWidth);
  const FontHandle f = fontOf(look_);
  const int h = rowHeight();
  const int icons = iconColumn();
  for (int i = 0; i < itemCount(); ++i) {
    const Item& item = items_[static_cast<std::size_t>(i)];
    const Rect row = Rect::fromSize(look_.frameWidth, look_.frameWidth + i * h, all.width() - 2 * look_.frameWidth, h);
    Pixel ink = look_.text;
    if (i == hot_) {
      p.fillRect(row, look_.highlight);
      ink = look_.highlightText;
    }
    // A picture taller than the row is centred with a negative offset; the clip keeps it out of
    // the neighbouring rows.
    p.pushClip(row);
    if (item.icon.width() > 0)
      p.blit(item.icon, item.icon.bounds(), Point{row.left + kPadX / 2, row.top + (h - item.icon.height()) / 2});
    drawFittedLine(p, *f, item.caption, {row.left + icons + kPadX, row.top, row.right - kPadX, row.bottom},
                   row.top + kPadY, ink);
    // Drawn inside the row's own top pixel and after the highlight, so it takes no height, and the
    // division in itemAt() stays right.
    if (item.separatorBefore) p.drawLine({row.left + 2, row.top}, {row.right - 3, row.top}, look_.frame);
    p.popClip();
  }
  ws_.contentChanged(hwnd_);
}

}  // namespace plat::popupmenu
