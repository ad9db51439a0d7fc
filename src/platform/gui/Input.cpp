// Input as the backends and tests inject it, the key-state table, the cursor
// and the screen.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"
#include "platform/files/Files.h"
#include "platform/gfx/Picture.h"
#include "platform/gui/InputScript.h"
#include "platform/gui/StepWatch.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowState.h"

#include <filesystem>
#include <fstream>

namespace plat::gui {
namespace {

// Guards each index into the key tables; 0 is excluded because it stands for no key.
bool validKey(int key) { return key > 0 && key < vk::Count; }

int buttonKey(int button) {
  switch (button) {
    case button::Left:
      return vk::LButton;
    case button::Right:
      return vk::RButton;
    case button::Middle:
      return vk::MButton;
    default:
      return 0;
  }
}

// Code points of a UTF-8 text; a broken sequence gives U+FFFD.
std::vector<std::pair<uint32_t, std::string>> characters(std::string_view s) {
  std::vector<std::pair<uint32_t, std::string>> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length of the sequence: 0xC3 >> 5 is 6, so two bytes. A
    // stray continuation byte matches none and gives 0, which counts as broken.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = n > 0 && i + n <= s.size();
    for (std::size_t k = 1; ok && k < n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      ok = (c & 0xC0) == 0x80;
      // Each continuation byte adds six bits: C3 A9 starts as 0x03, and (0x03 << 6) | 0x29 gives
      // 0xE9.
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out.push_back({0xFFFD, "\xEF\xBF\xBD"});
      // Only one byte is skipped, so a valid character right after a broken lead byte is still
      // read.
      ++i;
      continue;
    }
    out.push_back({cp, std::string(s.substr(i, n))});
    i += n;
  }
  return out;
}

}  // namespace

void WindowSystem::injectMouseMove(Point screen) {
  screen = onScreen(screen);
  // The cursor moves at once, while the message waits in the queue; later injections already use
  // the new position.
  s_->cursor = screen;
  Message m;
  m.type = MessageType::MouseMove;
  m.screenX = screen.x;
  m.screenY = screen.y;
  m.buttons = mouseButtons();
  m.held = m.buttons;
  m.shift = shiftState();
  postMessage(std::move(m));
}

void WindowSystem::injectMouseButton(int button, bool down) {
  const int key = buttonKey(button);
  if (!key) return;
  s_->keyDown[key] = down;
  if (down) s_->keyPressed[key] = true;
  // The shift made by setCursorPos lasts for one drag and ends when the last button is let go.
  if (mouseButtons() == 0) s_->pointerShift = {};
  Message m;
  m.type = down ? MessageType::MouseDown : MessageType::MouseUp;
  m.screenX = s_->cursor.x;
  m.screenY = s_->cursor.y;
  // Here buttons names the one button that changed, while held is the state afterwards: a press
  // includes its own button, a release no longer does.
  m.buttons = button;
  m.held = mouseButtons();
  m.shift = shiftState();
  postMessage(std::move(m));
}

void WindowSystem::injectWheel(int delta) {
  if (delta == 0) return;
  Message m;
  m.type = MessageType::MouseWheel;
  m.screenX = s_->cursor.x;
  m.screenY = s_->cursor.y;
  m.wheelDelta = delta;
  m.buttons = mouseButtons();
  m.shift = shiftState();
  postMessage(std::move(m));
}

void WindowSystem::injectKey(int virtualKey, bool down) {
  if (!validKey(virtualKey)) return;
  const int key = vk::generic(virtualKey);
  // Both the key as given and its generic form are recorded, so a program may ask for either the
  // left Shift or just Shift.
  for (int k : {virtualKey, key}) {
    s_->keyDown[k] = down;
    if (down) s_->keyPressed[k] = true;
  }
  if (key != virtualKey && !down) {
    // The generic modifier stays down while its other side is held.
    const bool other = (virtualKey == vk::LShift && s_->keyDown[vk::RShift]) ||
                       (virtualKey == vk::RShift && s_->keyDown[vk::LShift]) ||
                       (virtualKey == vk::LControl && s_->keyDown[vk::RControl]) ||
                       (virtualKey == vk::RControl && s_->keyDown[vk::LControl]) ||
                       (virtualKey == vk::LMenu && s_->keyDown[vk::RMenu]) ||
                       (virtualKey == vk::RMenu && s_->keyDown[vk::LMenu]);
    // Letting go of the left Shift while the right one is down puts the generic entry, cleared by
    // the loop above, back to down. This must precede shiftState below, which reads the generic
    // entries.
    s_->keyDown[key] = other;
  }
  Message m;
  m.type = down ? MessageType::KeyDown : MessageType::KeyUp;
  m.key = key;
  m.shift = shiftState();
  m.screenX = s_->cursor.x;
  m.screenY = s_->cursor.y;
  postMessage(std::move(m));
}

void WindowSystem::injectText(std::string_view utf8) {
  // Each code point becomes one Char message, with its number in key and its UTF-8 bytes in text.
  // No key goes down or up for it.
  for (auto& [cp, text] : characters(utf8)) {
    Message m;
    m.type = MessageType::Char;
    m.key = int(cp);
    m.text = std::move(text);
    m.shift = shiftState();
    postMessage(std::move(m));
  }
}

void WindowSystem::injectDrop(Point screen, std::string_view pathOrText, bool isText) {
  screen = onScreen(screen);
  Message m;
  m.type = isText ? MessageType::DropText : MessageType::DropFiles;
  m.screenX = screen.x;
  m.screenY = screen.y;
  m.text = std::string(pathOrText);
  m.shift = shiftState();
  postMessage(std::move(m));
}

void WindowSystem::setInputScript(std::unique_ptr<InputScript> script) {
  // What the script before did is looked at before it goes.
  tellScriptSteps(*this);
  s_->script = std::move(script);
}

const InputScript* WindowSystem::inputScript() const { return s_->script.get(); }

void WindowSystem::holdScriptInput(bool held) { s_->scriptInputHeld = held; }

bool WindowSystem::scriptInputHeld() const { return s_->scriptInputHeld; }

namespace {
StepsObserver& stepsObserver() {
  static StepsObserver observer;
  return observer;
}
}  // namespace

void setStepsObserver(StepsObserver observer) { stepsObserver() = std::move(observer); }

// With nobody to tell, the steps wait for one who listens.
bool stepsDone(int firstStep, int lastStep) { return stepsObserver() && stepsObserver()(firstStep, lastStep); }

namespace input_reached {
struct Reached {
  bool kept = false;
  std::vector<std::string> what;
};
Reached& reached() {
  static Reached r;
  return r;
}
}  // namespace input_reached

void keepReached(bool on) {
  input_reached::Reached& r = input_reached::reached();
  r.kept = on;
  // Turning the keeping off also drops what was noted so far.
  if (!on) r.what.clear();
}

void noteReached(std::initializer_list<std::string_view> parts) {
  input_reached::Reached& r = input_reached::reached();
  if (!r.kept) return;
  std::string what;
  for (std::string_view part : parts) what += part;
  // A repeated note is kept once, in the place where it first came.
  if (std::find(r.what.begin(), r.what.end(), what) == r.what.end()) r.what.push_back(std::move(what));
}

// Leaves the list empty but the keeping as it was, so later notes go on being collected.
std::vector<std::string> takeReached() { return std::exchange(input_reached::reached().what, {}); }

void tellScriptSteps(WindowSystem& ws) {
  if (const InputScript* script = ws.inputScript()) script->tellDone();
}

// The high bit tells that the key is down now, the low bit that it was pressed since the last call
// for this key. A key pressed and let go between two calls still answers 1. Reading clears the low
// bit, so a second reader misses the press.
int16_t WindowSystem::getAsyncKeyState(int virtualKey) {
  if (!validKey(virtualKey)) return 0;
  uint16_t r = 0;
  if (s_->keyDown[virtualKey]) r |= 0x8000;
  if (s_->keyPressed[virtualKey]) r |= 0x0001;
  s_->keyPressed[virtualKey] = false;
  return int16_t(r);
}

bool WindowSystem::isKeyDown(int virtualKey) const { return validKey(virtualKey) && s_->keyDown[virtualKey]; }

int WindowSystem::mouseButtons() const {
  return (s_->keyDown[vk::LButton] ? button::Left : 0) | (s_->keyDown[vk::RButton] ? button::Right : 0) |
         (s_->keyDown[vk::MButton] ? button::Middle : 0);
}

int WindowSystem::shiftState() const {
  return (s_->keyDown[vk::Shift] ? shift::Shift : 0) | (s_->keyDown[vk::Control] ? shift::Ctrl : 0) |
         (s_->keyDown[vk::Menu] ? shift::Alt : 0);
}

Point WindowSystem::cursorPos() const { return s_->cursor; }

// Scripts and backends may name any point; the cursor never leaves the screen.
Point WindowSystem::onScreen(Point screen) const {
  const Size size = screenSize();
  // The inner max keeps the upper bound from falling below 0 on an empty screen, where clamp would
  // be undefined.
  return {std::clamp(screen.x, 0, std::max(size.width - 1, 0)), std::clamp(screen.y, 0, std::max(size.height - 1, 0))};
}

Point WindowSystem::pointerShift() const { return s_->pointerShift; }

void WindowSystem::setCursorPos(Point screen) {
  screen = onScreen(screen);
  // While a button is held, the jump is added to the shift, and an input script adds the shift to
  // its own points. If the program moves the cursor from x 100 to 150, a scripted move to 110
  // lands at 160. This must come before injectMouseMove, which overwrites the old cursor position
  // used here.
  if (mouseButtons() != 0)
    s_->pointerShift = {s_->pointerShift.x + screen.x - s_->cursor.x, s_->pointerShift.y + screen.y - s_->cursor.y};
  s_->backend->warpCursor(screen);
  injectMouseMove(screen);
}

void WindowSystem::setCursorShape(CursorShape shape) {
  // The display is told only of a change: the same shape asked again (each
  // step of long work asks for the hourglass) would be a request to it for nothing.
  if (shape == s_->cursorShape) return;
  // Stored before the call below, since cursorVisible reads the shape too.
  s_->cursorShape = shape;
  s_->backend->setCursor(shape, cursorVisible());
}

CursorShape WindowSystem::cursorShape() const { return s_->cursorShape; }

int WindowSystem::showCursor(bool show) {
  // Calls are counted, not switched: two calls to hide need two to show before the pointer is back
  // at the count it had.
  s_->cursorCount += show ? 1 : -1;
  s_->backend->setCursor(s_->cursorShape, cursorVisible());
  return s_->cursorCount;
}

bool WindowSystem::cursorVisible() const { return s_->cursorCount >= 0 && s_->cursorShape != CursorShape::Hidden; }

std::string WindowSystem::clipboardText() const { return s_->clipboard; }

void WindowSystem::setClipboardText(std::string_view utf8) { s_->clipboard = std::string(utf8); }

Size WindowSystem::screenSize() const { return {s_->compositor.screen().width(), s_->compositor.screen().height()}; }

Size WindowSystem::screenSizeTwips() const {
  const Size s = screenSize();
  return {s.width * TwipsPerPixel, s.height * TwipsPerPixel};
}

bool WindowSystem::setScreenSize(Size size) {
  if (size.width < 1 || size.height < 1) return false;
  // The backend is asked first; if it refuses, the composited screen keeps its old size.
  if (!s_->backend->setScreenSize(size)) return false;
  s_->compositor.resize(size);
  return true;
}

const Surface& WindowSystem::screen() {
  // Brings pending changes in before answering, which also presents them on the backend.
  if (s_->compositor.hasDirty()) composite();
  return s_->compositor.screen();
}

Rect WindowSystem::composite() {
  if (!s_->compositor.hasDirty()) return {};
  const Rect changed = s_->compositor.recompose(*s_);
  if (!changed.empty()) s_->backend->present(s_->compositor.screen(), changed);
  return changed;
}

// Compares the kept screen with one composited from scratch. A pixel that differs belongs to a
// change that was never marked dirty.
WindowSystem::StaleScreen WindowSystem::staleScreen() {
  const Surface& shown = screen();
  Compositor fresh;
  // Resizing marks the whole new surface dirty, so the recompose below draws every window.
  fresh.resize({shown.width(), shown.height()});
  fresh.recompose(*s_);
  StaleScreen out;
  const std::size_t rowBytes = std::size_t(shown.width()) * sizeof(Pixel);
  for (int y = 0; y < shown.height(); ++y) {
    // Equal rows are passed over whole; only a differing row is searched pixel by pixel.
    if (std::memcmp(shown.row(y), fresh.screen().row(y), rowBytes) == 0) continue;
    for (int x = 0; x < shown.width(); ++x)
      if (shown.row(y)[x] != fresh.screen().row(y)[x]) {
        ++out.pixels;
        out.area = out.area.unite(Rect{x, y, x + 1, y + 1});
      }
  }
  return out;
}

std::vector<Hwnd> WindowSystem::shownAt(const Rect& screenArea) const { return s_->compositor.owners(*s_, screenArea); }

bool WindowSystem::saveScreenshot(const std::string& hostPath) {
  // The script's look at the screen is no work of the program's, nor is
  // what holds its writing (a walk acting on the disk at that mark): a pause.
  struct Paused {
    // Taken when the function starts; the destructor counts the time on each way out, failures
    // included.
    uint64_t from = plat::clock::realMicros();
    ~Paused() { plat::clock::countAsPause(plat::clock::realMicros() - from); }
  } paused;
  const auto png = plat::savePng(screen());
  if (!png || hostPath.empty()) return false;
  // Through a temporary file, so that a reader never sees half a picture.
  const std::string temporary = hostPath + ".part";
  {
    // The inner block closes the file before the rename. The flush tells whether the bytes were
    // written, so a failed write leaves the picture already at hostPath untouched.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(png->data(), std::streamsize(png->size()));
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, hostPath, ec);
  plat::files::noteChanged(hostPath);
  if (!ec) return true;
  // This overwrites ec, which is why success was decided before it; the leftover temporary is
  // removed and the call still answers false.
  std::filesystem::remove(temporary, ec);
  return false;
}

}  // namespace plat::gui
