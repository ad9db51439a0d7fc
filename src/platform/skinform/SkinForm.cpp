/*
 * Draws a modal form into two nested windows, a popup with the title bar and close box and a child
 * for everything the caller places, and turns its input into the caller's callbacks. Both windows
 * share one handler, which tells them apart by the message's hwnd, since mouse positions count
 * from a different corner in each. Labels, buttons and the tick box are plain data read afresh at
 * each repaint and click, while edit fields are windows of their own. runModal waits on a flag
 * that close sets, so a callback ends the form by calling close.
 */
#include "platform/skinform/SkinForm.h"

#include <algorithm>
#include <optional>

#include "platform/editfield/EditField.h"
#include "platform/files/Files.h"
#include "platform/gfx/DrawText.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/WindowSystem.h"
#include "platform/text/Text.h"

namespace plat::skinform {

// Lines without "=", unknown keys and values that are no colour are skipped, so a readable file
// with no usable line still returns true. Where a key comes twice, the later line wins.
bool readSkin(const std::string& winPath, SkinLook& look) {
  std::string bytes;
  if (winPath.empty() || !files::readAll(winPath, bytes)) return false;
  SkinLook out = look;
  for (const std::string& raw : text::splitLines(bytes)) {
    const std::string line = text::trim(raw);
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = text::trim(line.substr(0, eq));
    const std::optional<uint32_t> bgr = text::colourFromText(text::trim(line.substr(eq + 1)));
    if (!bgr) continue;
    const Pixel colour = fromColorref(*bgr);
    if (text::equalsNoCase(key, "FormColor"))
      out.form = colour;
    else if (text::equalsNoCase(key, "TitleColor"))
      out.title = colour;
    else if (text::equalsNoCase(key, "TitleTextColor"))
      out.titleText = colour;
    else if (text::equalsNoCase(key, "ButtonColor"))
      out.button = colour;
    else if (text::equalsNoCase(key, "ButtonTextColor"))
      out.buttonText = colour;
    else if (text::equalsNoCase(key, "FrameColor"))
      out.frame = colour;
  }
  look = out;
  return true;
}

// Lays the text out without drawing it, with the flags repaint uses for labels, so the size fits a
// label's rect. An empty text is measured as a blank: width 0, but the height of a line.
Size measure(const FontDesc& font, const std::string& t) {
  const FontHandle f = fonts().resolve(font);
  Rect r = Rect::fromSize(0, 0, 4000, 0);
  Surface scratch(1, 1);
  Painter p(scratch);
  drawText(p, *f, t.empty() ? " " : t, r, DT_LEFT | DT_NOPREFIX | DT_CALCRECT, rgb(0, 0, 0));
  return {t.empty() ? 0 : r.width(), r.height()};
}

SkinForm::SkinForm(gui::WindowSystem& ws, Size outer) : ws_(ws), outer_(outer) {
  const Size screen = ws_.screenSize();
  hwnd_ = ws_.createWindow(
      0,
      Rect::fromSize((screen.width - outer.width) / 2, (screen.height - outer.height) / 2, outer.width, outer.height),
      gui::style::Popup, "", gui::exstyle::Topmost);
  ws_.setHandler(hwnd_, [this](gui::Message& m) { return handle(m); });
  // For an outer size of 300 x 200 the client area is 294 x 175, placed at (3, 22).
  const Size c = client();
  client_ = ws_.createWindow(hwnd_, Rect::fromSize(kBorder, kTitleHeight, c.width, c.height),
                             gui::style::Child | gui::style::Visible);
  ws_.setHandler(client_, [this](gui::Message& m) { return handle(m); });
}

SkinForm::~SkinForm() {
  // The filters hold this and hang on the fields' windows, so they go first; then the fields,
  // which were created inside client_, and the form's window last.
  for (int id : filters_) ws_.removeFilter(id);
  edits_.clear();
  ws_.destroyWindow(hwnd_);
}

Size SkinForm::client() const {
  return {std::max(1, outer_.width - 2 * kBorder), std::max(1, outer_.height - kTitleHeight - kBorder)};
}

void SkinForm::setTitle(const std::string& title) {
  title_ = title;
  ws_.setCaption(hwnd_, title);
}

// Only stores the look; colours already on the surface stay until the next repaint.
void SkinForm::setLook(const SkinLook& look) { look_ = look; }

// The form owns the field. The reference stays good when more fields are added, as the vector
// moves only the pointers, and ends with the form.
editfield::EditField& SkinForm::addEdit(const Rect& rect, const FontDesc& font, const std::string& t) {
  auto edit = std::make_unique<editfield::EditField>(ws_, client_, false);
  edit->setFont(font);
  edit->place(rect);
  edit->setText(t);
  edit->show(true);
  // Key preview: the form sees the field's keys first.
  filters_.push_back(ws_.addFilter(edit->hwnd(), [this](gui::Message& m, gui::FilterPhase phase) {
    if (phase != gui::FilterPhase::Before || m.type != gui::MessageType::KeyDown || !onKey) return false;
    return onKey(m.key);
  }));
  edits_.push_back(std::move(edit));
  return *edits_.back();
}

// In the outer window's pixels: at a width of 300 it spans x 277 to 295.
Rect SkinForm::closeBox() const { return Rect::fromSize(outer_.width - kBorder - 20, 2, 18, kTitleHeight - 4); }

Rect SkinForm::closeBoxOnScreen() const {
  return closeBox().offset(ws_.windowRect(hwnd_).left, ws_.windowRect(hwnd_).top);
}

void SkinForm::runModal() {
  // Cleared at each start so the form can be shown again; a close() called before runModal
  // therefore has no effect.
  done_ = false;
  showing_ = true;
  repaint();
  ws_.show(hwnd_, true);
  ws_.setActiveWindow(hwnd_);
  ws_.setFocus(edits_.empty() ? client_ : edits_.front()->hwnd());
  ws_.runModalLoop(hwnd_, [this] { return done_; });
  ws_.show(hwnd_, false);
  showing_ = false;
}

void SkinForm::close() { done_ = true; }

bool SkinForm::handle(gui::Message& m) {
  switch (m.type) {
    case gui::MessageType::KeyDown:
      if (onKey) onKey(m.key);
      return true;
    case gui::MessageType::MouseDown: {
      // Other mouse buttons stop here only on the title window; in the client area they go on,
      // because the tick box takes any of them.
      if (m.buttons != gui::button::Left && m.hwnd == hwnd_) return true;
      if (m.hwnd == hwnd_) {
        if (closeBox().contains({m.x, m.y}) && onCloseBox) onCloseBox();
        return true;
      }
      const Point p{m.x, m.y};
      // The form does not flip checked itself; that is left to onCheckPress. Tested before the
      // buttons, the box wins where they overlap.
      if (checkVisible && checkRect.contains(p)) {
        if (onCheckPress) onCheckPress();
        return true;
      }
      if (m.buttons != gui::button::Left) return true;
      for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].visible && buttons[i].rect.contains(p)) {
          // Index 0 is reported as button 1. Returning straight after the call means the callback
          // may change the buttons vector without upsetting the loop.
          if (onButton) onButton(int(i) + 1);
          return true;
        }
      return true;
    }
    // Handled like a click on the close box: the form stays open unless onCloseBox calls close().
    case gui::MessageType::Close:
      if (onCloseBox) onCloseBox();
      return true;
    case gui::MessageType::Paint:
      repaint();
      return true;
    default:
      return false;
  }
}

void SkinForm::repaint() {
  if (Surface* s = ws_.surface(hwnd_)) {
    Painter p(*s);
    const Rect all = Rect::fromSize(0, 0, outer_.width, outer_.height);
    p.fillRect(all, look_.form);
    p.fillRect(Rect::fromSize(0, 0, outer_.width, kTitleHeight), look_.title);
    p.frameRect(all, look_.frame);
    const FontHandle f = fonts().resolve({"", 9});
    // At a width of 300 the title runs from x 6 to 266, short of the close box at 277.
    Rect t = Rect::fromSize(6, 0, outer_.width - 40, kTitleHeight);
    drawText(p, *f, title_, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, look_.titleText);
    const Rect box = closeBox();
    p.frameRect(box, look_.titleText);
    Rect x = box;
    drawText(p, *f, "x", x, DT_CENTER | DT_VCENTER | DT_SINGLELINE, look_.titleText);
    ws_.invalidate(hwnd_);
  }
  if (Surface* s = ws_.surface(client_)) {
    Painter p(*s);
    p.fillRect(ws_.clientRect(client_), look_.form);
    for (const Label& l : labels) {
      if (!l.visible) continue;
      const FontHandle f = fonts().resolve(l.font);
      Rect r = l.rect;
      drawText(p, *f, l.text, r, DT_LEFT | DT_NOPREFIX, l.colour);
    }
    for (const Button& b : buttons) {
      if (!b.visible) continue;
      p.fillRect(b.rect, look_.button);
      p.frameRect(b.rect, look_.frame);
      const FontHandle f = fonts().resolve(b.font);
      Rect r = b.rect;
      drawText(p, *f, b.text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, look_.buttonText);
    }
    if (checkVisible) {
      p.fillRect(checkRect, rgb(255, 255, 255));
      p.frameRect(checkRect, look_.frame);
      if (checked) {
        // The cross from (2, 2) to (width - 5, height - 5) and back, two pixels wide.
        const int l = checkRect.left, tp = checkRect.top, w = checkRect.width(), h = checkRect.height();
        // The second pass is shifted one pixel to the right, which gives the two-pixel width.
        for (int d = 0; d < 2; ++d) {
          p.drawLine({l + 2 + d, tp + 2}, {l + w - 5 + d, tp + h - 5}, rgb(0, 0, 0));
          p.drawLine({l + w - 5 + d, tp + 2}, {l + 2 + d, tp + h - 5}, rgb(0, 0, 0));
        }
      }
    }
    // The frame lies one pixel outside the field's rect, on the client surface, so the field's own
    // window does not cover it.
    for (const auto& e : edits_)
      p.frameRect(
          Rect{e->placement().left - 1, e->placement().top - 1, e->placement().right + 1, e->placement().bottom + 1},
          look_.frame);
    ws_.invalidate(client_);
  }
}

}  // namespace plat::skinform
