/*
 * Builds a message box for one call, sizes it to its text, runs it modally and hands back the
 * answer. show() records the texts, lays out the buttons, paints the window once and then waits in
 * a modal loop until the window's handler marks the Box as done. The handler and the loop share
 * that Box by reference, so the window is destroyed before show() returns.
 */
#include "platform/msgbox/MessageBox.h"

#include <algorithm>
#include <vector>

#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/Gui.h"

namespace plat::msgbox {

namespace {

constexpr int kVkReturn = 13;
constexpr int kVkEscape = 27;
constexpr int kPad = 16;
constexpr int kTitleHeight = 24;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;

constexpr Pixel kFace = rgb(236, 236, 236);
constexpr Pixel kTitleBar = rgb(40, 64, 112);
constexpr Pixel kInk = rgb(0, 0, 0);
constexpr Pixel kWhite = rgb(255, 255, 255);
constexpr Pixel kFrame = rgb(96, 96, 96);

Shown& shown() {
  static Shown s;
  return s;
}

// buttonRects runs parallel to buttons, index for index; paint() and the mouse handler both rely
// on that.
struct Box {
  std::vector<std::pair<std::string, Answer>> buttons;
  std::vector<Rect> buttonRects;
  Answer answer = Answer::None;
  bool done = false;
};

void paint(gui::WindowSystem& ws, gui::Hwnd h, const Box& box, std::string_view title, std::string_view text) {
  Surface* surface = ws.surface(h);
  if (surface == nullptr) return;
  Painter p(*surface);
  const Rect all = ws.clientRect(h);
  p.fillRect(all, kFace);
  p.fillRect(Rect::fromSize(0, 0, all.width(), kTitleHeight), kTitleBar);
  p.frameRect(all, kFrame);
  const FontHandle font = fonts().resolve({"", 9});
  Rect titleRect = Rect::fromSize(kPad / 2, 0, all.width() - kPad, kTitleHeight);
  drawText(p, *font, title, titleRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, kWhite);
  // The height left for the text is the window's less 98 (24 + 48 + 26), which undoes the sum in
  // show().
  Rect textRect = Rect::fromSize(kPad, kTitleHeight + kPad, all.width() - 2 * kPad,
                                 all.height() - kTitleHeight - 3 * kPad - kButtonHeight);
  drawText(p, *font, text, textRect, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX, kInk);
  for (std::size_t i = 0; i < box.buttons.size(); ++i) {
    Rect r = box.buttonRects[i];
    p.fillRect(r, kWhite);
    p.frameRect(r, kFrame);
    drawText(p, *font, box.buttons[i].first, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, kInk);
  }
  ws.invalidate(h);
}

}  // namespace

const Shown& lastShown() { return shown(); }

Answer show(std::string_view text, std::string_view title, Buttons buttons) {
  shown().text = std::string(text);
  shown().title = std::string(title);
  // Counted before the window exists, so a box that could not be created counts too.
  ++shown().count;
  gui::WindowSystem& ws = gui::ws();

  Box box;
  if (buttons == Buttons::Ok) {
    box.buttons = {{"OK", Answer::Ok}};
  } else {
    box.buttons = {{"Yes", Answer::Yes}, {"No", Answer::No}};
  }

  const FontHandle font = fonts().resolve({"", 9});
  const Size screen = ws.screenSize();
  // At least 260 wide, else the text plus 32, up to 40 short of the screen. The inner max keeps
  // the upper limit from falling below 260, which std::clamp does not allow.
  const int width = std::clamp(textSize(*font, text).width + 2 * kPad, 260, std::max(260, screen.width - 40));
  Rect measure = Rect::fromSize(0, 0, width - 2 * kPad, 0);
  {
    // With DT_CALCRECT the text is only measured, and `measure` grows to its wrapped height, so a
    // one-pixel surface is enough.
    Surface scratch(1, 1);
    Painter p(scratch);
    drawText(p, *font, text, measure, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT, kInk);
  }
  const int height = kTitleHeight + kPad + std::max(measure.height(), 16) + 2 * kPad + kButtonHeight;
  const int count = static_cast<int>(box.buttons.size());
  // Two buttons take 2 * 88 + 16 = 192; in a box 260 wide they start at 34 and 138.
  const int rowWidth = count * kButtonWidth + (count - 1) * kPad;
  for (int i = 0; i < count; ++i)
    box.buttonRects.push_back(Rect::fromSize((width - rowWidth) / 2 + i * (kButtonWidth + kPad),
                                             height - kPad - kButtonHeight, kButtonWidth, kButtonHeight));

  const gui::Hwnd h =
      ws.createWindow(0, Rect::fromSize((screen.width - width) / 2, (screen.height - height) / 2, width, height),
                      gui::style::Popup, title, gui::exstyle::Topmost);
  if (h == 0) return Answer::None;
  // Answered, the box gives the keys back to the window that had them.
  const gui::Hwnd activeBefore = ws.activeWindow(), focusBefore = ws.focus();
  auto finish = [&box](Answer a) {
    box.answer = a;
    box.done = true;
  };
  ws.setHandler(h, [&](gui::Message& m) {
    if (m.type == gui::MessageType::MouseUp && m.buttons == gui::button::Left) {
      for (std::size_t i = 0; i < box.buttonRects.size(); ++i)
        if (box.buttonRects[i].contains({m.x, m.y})) finish(box.buttons[i].second);
      return true;
    }
    // With Yes and No, Enter answers Yes and Esc answers No; with OK alone, both answer OK.
    if (m.type == gui::MessageType::KeyDown && m.key == kVkReturn) finish(box.buttons.front().second);
    if (m.type == gui::MessageType::KeyDown && m.key == kVkEscape) finish(box.buttons.back().second);
    if (m.type == gui::MessageType::Close) finish(Answer::None);
    // Every key press counts as handled, even one that answers nothing.
    return m.type == gui::MessageType::KeyDown || m.type == gui::MessageType::Close;
  });
  paint(ws, h, box, title, text);
  ws.show(h, true);
  ws.setActiveWindow(h);
  ws.setFocus(h);
  ws.runModalLoop(h, [&box] { return box.done; });
  ws.destroyWindow(h);
  // Either window may have been destroyed while the loop ran, so each is checked first.
  if (activeBefore != 0 && ws.isWindow(activeBefore)) ws.setActiveWindow(activeBefore);
  if (focusBefore != 0 && ws.isWindow(focusBefore)) ws.setFocus(focusBefore);
  return box.answer;
}

void reset() { shown() = Shown{}; }

}  // namespace plat::msgbox
