#include "platform/popupmenu/ContextList.h"

#include <algorithm>

#include "platform/gui/Covering.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/StepWatch.h"
#include "platform/gui/WindowSystem.h"

namespace plat::popupmenu {

namespace {
constexpr int kAnswerLater = 0x7101;  // a User message the window posts itself
}

Point keptOnScreen(Point at, Size size, Size area) {
  return {at.x + size.width > area.width ? std::max(0, at.x - size.width) : at.x,
          at.y + size.height > area.height ? std::max(0, at.y - size.height) : at.y};
}

ContextList::ContextList(gui::WindowSystem& ws) : ws_(ws) {
  hwnd_ = ws_.createWindow(0, Rect::fromSize(0, 0, 1, 1), gui::style::Popup, "",
                           gui::exstyle::ToolWindow | gui::exstyle::Topmost);
  gui::coverOnPurpose(ws_, hwnd_);
  ws_.setHandler(hwnd_, [this](gui::Message& m) {
    if (m.type == gui::MessageType::User && m.key == kAnswerLater) {
      answer(-1);
      return true;
    }
    if (m.type == gui::MessageType::KeyDown && ws_.focus() == hwnd_ && onKeyDown) {
      onKeyDown(m.key, m.shift);
      return true;
    }
    return false;
  });
  list_ = std::make_unique<listbox::ListBox>(ws_, hwnd_, false, false);
  list_->onClick = [this] {
    if (!keyMoving_) answer(list_->currentIndex());
  };
  keyFilter_ = ws_.addFilter(list_->hwnd(), [this](gui::Message& m, gui::FilterPhase phase) {
    if (m.type != gui::MessageType::KeyDown) return false;
    if (phase == gui::FilterPhase::Before) return listKey(m);
    keyMoving_ = false;
    return false;
  });
  // A press anywhere else, or the focus going elsewhere, answers later in
  // the pass: the window may not go while the message that ends it is
  // still on its way.
  outsideFilter_ = ws_.addFilter(0, [this](gui::Message& m, gui::FilterPhase phase) {
    if (phase != gui::FilterPhase::Before || answered_ || !ws_.isVisible(hwnd_)) return false;
    const bool pressOutside = m.type == gui::MessageType::MouseDown && !ws_.isDescendant(hwnd_, m.hwnd);
    const bool focusGone = m.type == gui::MessageType::KillFocus && m.hwnd == list_->hwnd() &&
                           !ws_.isDescendant(hwnd_, static_cast<gui::Hwnd>(m.param));
    if (pressOutside || focusGone) {
      gui::Message later;
      later.type = gui::MessageType::User;
      later.hwnd = hwnd_;
      later.key = kAnswerLater;
      ws_.postMessage(later);
    }
    return false;
  });
}

ContextList::~ContextList() {
  ws_.removeFilter(keyFilter_);
  ws_.removeFilter(outsideFilter_);
  list_.reset();
  ws_.releaseWindow(hwnd_);
}

void ContextList::place(const Rect& screen) {
  const Point at = keptOnScreen({screen.left, screen.top}, {screen.width(), screen.height()}, ws_.screenSize());
  ws_.setWindowPos(hwnd_, gui::HwndTopmost, at.x, at.y, screen.width(), screen.height(), 0);
}

void ContextList::show() {
  answered_ = false;
  list_->show(true);
  ws_.show(hwnd_, true);
  ws_.setFocus(list_->hwnd());
}

void ContextList::hide() { ws_.show(hwnd_, false); }

void ContextList::answer(int row) {
  if (answered_) return;
  answered_ = true;
  if (row >= 0) gui::noteReached({"menu ", list_->text(row)});
  if (onAnswer) onAnswer(row);
}

// An arrow key that ran the entry it moved to would run entries the user
// only passes over; the selection moves, and Enter chooses it.
bool ContextList::listKey(const gui::Message& m) {
  switch (m.key) {
    case gui::vk::Return:
      answer(list_->currentIndex());
      return true;
    case gui::vk::Escape:
      answer(-1);
      return true;
    case gui::vk::Up:
    case gui::vk::Down:
    case gui::vk::Left:
    case gui::vk::Right:
    case gui::vk::Home:
    case gui::vk::End:
    case gui::vk::Prior:
    case gui::vk::Next: {
      keyMoving_ = true;  // until the list has moved its selection
      return false;
    }
    default:
      return false;
  }
}

}  // namespace plat::popupmenu
