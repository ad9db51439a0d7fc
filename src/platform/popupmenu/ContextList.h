#pragma once
// A list that pops up as a menu without holding the caller: a borderless,
// topmost window holding one single-selection list box. It answers once,
// through `onAnswer`: with the row clicked, or the row the arrow keys moved
// to when Enter is pressed; with -1 on Esc, when it loses the focus or when a
// press lands outside it. The keys it uses stay with it.
#include <functional>
#include <memory>

#include "platform/gfx/Geometry.h"
#include "platform/gui/Types.h"
#include "platform/listbox/ListBox.h"

namespace plat::popupmenu {

// Where a menu of `size` asked to open at `at` goes so that it stays on a
// screen of `area`: like the system's menus, one that would leave the screen
// opens to the left of or above the point instead.
Point keptOnScreen(Point at, Size size, Size area);

class ContextList {
 public:
  explicit ContextList(gui::WindowSystem& ws);
  ~ContextList();
  ContextList(const ContextList&) = delete;
  ContextList& operator=(const ContextList&) = delete;

  listbox::ListBox& list() { return *list_; }
  gui::Hwnd hwnd() const { return hwnd_; }
  // The window at a screen rectangle, moved as a menu is to stay on the
  // screen; the list keeps its own placement inside it (parts of the list
  // may lie outside the window).
  void place(const Rect& screen);
  // Shows the window and gives the list the focus.
  void show();
  void hide();

  std::function<void(int row)> onAnswer;
  // Keys pressed while the window itself holds the focus.
  std::function<void(int key, int shift)> onKeyDown;

 private:
  void answer(int row);
  // The list's own keys: arrows move the selection, Enter and Esc answer.
  bool listKey(const gui::Message& m);

  gui::WindowSystem& ws_;
  gui::Hwnd hwnd_ = 0;
  std::unique_ptr<listbox::ListBox> list_;
  int outsideFilter_ = -1;
  int keyFilter_ = -1;
  bool answered_ = false;
  bool keyMoving_ = false;  // the selection moves by a key, not by a click
};

}  // namespace plat::popupmenu
