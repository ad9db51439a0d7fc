#pragma once
// The skinning component of the skinned boxes: a modal form whose look (form,
// title bar, buttons, frames) comes from a skin file, with labels, buttons,
// plain edit fields and a tick box placed by the caller in client pixels.
// The form has a title bar with a close box and sits in the middle of the
// screen; every key reaches the caller first (key preview).
//
// A skin file is text, one "Key=Value" a line, colours as "&HBBGGRR":
// FormColor, TitleColor, TitleTextColor, ButtonColor, ButtonTextColor,
// FrameColor. A file that cannot be read leaves the plain look.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"
#include "platform/gui/Types.h"

namespace plat::gui {
class WindowSystem;
}
namespace plat::editfield {
class EditField;
}

namespace plat::skinform {

struct SkinLook {
  Pixel form = rgb(236, 236, 236);
  Pixel title = rgb(40, 64, 112);
  Pixel titleText = rgb(255, 255, 255);
  Pixel button = rgb(255, 255, 255);
  Pixel buttonText = rgb(0, 0, 0);
  Pixel frame = rgb(96, 96, 96);
};
// False (and the look untouched) when the file cannot be read.
bool readSkin(const std::string& winPath, SkinLook& look);

// The title bar and border the outer size includes.
constexpr int kTitleHeight = 22;
constexpr int kBorder = 3;

// Measures a text in a font: width and height, several lines where the text breaks.
Size measure(const FontDesc& font, const std::string& text);

class SkinForm {
 public:
  // Centred on the screen, hidden until runModal.
  SkinForm(gui::WindowSystem& ws, Size outer);
  ~SkinForm();
  SkinForm(const SkinForm&) = delete;
  SkinForm& operator=(const SkinForm&) = delete;

  Size client() const;
  Size outer() const { return outer_; }
  void setTitle(const std::string& title);
  void setLook(const SkinLook& look);

  struct Label {
    std::string text;
    Rect rect;
    Pixel colour = rgb(0, 0, 0);
    FontDesc font;
    bool visible = true;
  };
  struct Button {
    std::string text;
    Rect rect;
    FontDesc font;
    bool visible = true;
  };
  std::vector<Label> labels;
  std::vector<Button> buttons;
  // The tick box: a white square with a cross when ticked.
  Rect checkRect;
  bool checkVisible = false;
  bool checked = false;

  // A plain edit field in the client area.
  editfield::EditField& addEdit(const Rect& rect, const FontDesc& font, const std::string& text);

  // Calls while the form shows. onKey sees every key first; true swallows it.
  std::function<bool(int key)> onKey;
  std::function<void(int button)> onButton;  // 1-based
  std::function<void()> onCheckPress;
  std::function<void()> onCloseBox;

  // Shows the form and waits until close() is called.
  void runModal();
  void close();
  bool showing() const { return showing_; }
  void repaint();
  gui::Hwnd hwnd() const { return hwnd_; }
  // The close box in screen pixels (for whoever drives the form from outside).
  Rect closeBoxOnScreen() const;

 private:
  bool handle(gui::Message& m);
  Rect closeBox() const;

  gui::WindowSystem& ws_;
  Size outer_;
  gui::Hwnd hwnd_ = 0;
  gui::Hwnd client_ = 0;
  std::string title_;
  SkinLook look_;
  std::vector<std::unique_ptr<editfield::EditField>> edits_;
  std::vector<int> filters_;
  bool showing_ = false;
  bool done_ = false;
};

}  // namespace plat::skinform
