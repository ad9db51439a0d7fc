#pragma once
// Popup menus as widgets of our own on the window system: a borderless,
// topmost window listing its items, opened at a screen point, chosen with the
// mouse (a release over an item after the pointer moved onto it or pressed
// there) or the keyboard (arrows, Return), closed without a choice by Esc or
// a press outside it. Two looks: the skinned one (dark, framed, in the skin's
// font and colours) and the plain system one (light grey, blue highlight).
// Opening it runs a modal loop until it closes, so `track` blocks its caller.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"
#include "platform/gui/Types.h"

namespace plat::gui {
class WindowSystem;
}

namespace plat::popupmenu {

struct MenuLook {
  std::string face = "DejaVu Sans";
  double points = 9;
  bool bold = false;
  bool italic = false;
  Pixel background = rgb(240, 240, 240);
  Pixel text = rgb(0, 0, 0);
  Pixel highlight = rgb(0, 120, 215);
  Pixel highlightText = rgb(255, 255, 255);
  Pixel frame = rgb(128, 128, 128);
  int frameWidth = 1;
};

enum class Style { Skinned, Plain };

// The look a menu of that style starts with.
MenuLook defaultLook(Style style);

class PopupMenu {
 public:
  PopupMenu(gui::WindowSystem& ws, Style style);
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  void setLook(const MenuLook& look) { look_ = look; }
  const MenuLook& look() const { return look_; }

  // Items show in the order they were added; ids need not be contiguous.
  void addItem(int id, std::string caption);
  // An item with a picture left of its caption (an empty surface: none), and
  // a line above it that sets it apart from the items before.
  void addItem(int id, std::string caption, Surface icon, bool separatorBefore);
  bool removeItem(int id);
  int itemCount() const { return static_cast<int>(items_.size()); }
  // "" for an id without item.
  std::string caption(int id) const;

  // Opens at the screen point (moved left and up where it would leave the
  // screen), waits until it closes and answers the chosen item's id, -1 when
  // it closed without a choice. An empty menu answers -1 at once.
  int track(Point screen);

  // The pieces `track` is made of, for callers that pump messages themselves.
  void open(Point screen);
  bool isOpen() const { return open_; }
  int result() const { return result_; }
  gui::Hwnd hwnd() const { return hwnd_; }
  // The item row at a position in showing order, in screen pixels.
  Rect itemRect(int position) const;
  // The position of the highlighted item, -1 for none.
  int highlighted() const { return hot_; }

 private:
  struct Item {
    int id;
    std::string caption;
    Surface icon;
    bool separatorBefore = false;
  };
  // The width of the pictures' column (0 when no item has one).
  int iconColumn() const;
  bool handle(gui::Message& m);
  int itemAt(Point client) const;
  int rowHeight() const;
  void close(int result);
  void repaint();

  gui::WindowSystem& ws_;
  gui::Hwnd hwnd_ = 0;
  MenuLook look_;
  std::vector<Item> items_;
  bool open_ = false;
  int result_ = -1;
  int hot_ = -1;
  bool armed_ = false;  // the pointer moved onto an item or pressed one since opening
  Point openedAt_{};
};

}  // namespace plat::popupmenu
