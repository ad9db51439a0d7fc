/*
 * Shows a wave with a movable position line in its own window and plays or saves it through the
 * plat::scratch library. The line, fadenPos, is a pixel column between 0 and the owner's width;
 * the save and live calls convert it into a start offset in the wave, and live playback converts
 * the cursor back into a column. Painting goes through the library's bitmap, which copyBitmap then
 * transfers to the window. CreateElement must come first, since sizes are read from the owner, and
 * CloseScratchRestart must follow a change of wave so that waveLengthMs matches it.
 */
#include "skin/elements/turntable/qb_Scratch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "foundation/Guarded.h"
#include "foundation/MCToolBox2.h"
#include "platform/files/Files.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/Gui.h"
#include "platform/scratch/Scratch.h"
#include "platform/text/Text.h"
#include "skin/elements/ElementContract.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/WindowCanvas.h"

namespace sl = plat::scratch;

namespace {

int32_t nearest(double v) { return plat::text::toInt32(v); }

}  // namespace

// Without a running window system hwnd_ stays 0, which the other methods test for. The 1 by 1 size
// lasts until CreateElement places the window. The handler holds this object's address, so the
// destructor releases the window.
qb_Scratch::qb_Scratch() {
  if (!plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  hwnd_ = ws.createWindow(0, plat::Rect::fromSize(0, 0, 1, 1), 0);
  ws.setHandler(hwnd_, [this](plat::gui::Message& m) { return handle(m); });
}

qb_Scratch::~qb_Scratch() {
  if (hwnd_ != 0 && plat::gui::running()) plat::gui::ws().releaseWindow(hwnd_);
}

int32_t qb_Scratch::width() const { return ownerElement != nullptr ? ownerElement->BWidth : 0; }
int32_t qb_Scratch::height() const { return ownerElement != nullptr ? ownerElement->BHeight : 0; }

void qb_Scratch::UnloadAll() {
  Ende();
  if (hwnd_ != 0 && plat::gui::running()) guarded([&] { plat::gui::ws().show(hwnd_, false); });
  ownerElement = nullptr;
  interfaceObject = nullptr;
  toolBox = nullptr;
  persistenceMaster = nullptr;
}

void qb_Scratch::SetVolume(int32_t v) { volume = std::clamp(v, 0, 32767); }

// Turns the column into a time in the wave, rounded down to a multiple of 8 by the mask. Column
// 100 of 400 in a wave of 2000 ms gives 500, then 496.
int32_t qb_Scratch::saveStart(int32_t faden, int32_t waveMs, int32_t w) {
  const int64_t product = int64_t(faden) * waveMs;
  if (w == 0 || product < INT32_MIN || product > INT32_MAX) return 0;
  return nearest(double(product) / w) & 0x0FFFFFF8;
}

// The same conversion with a factor of 88.2 for the live start: column 100 of 400 at 2000 ms gives
// 44100, masked to 44096.
int32_t qb_Scratch::liveStartOffset(int32_t faden, int32_t waveMs, int32_t w) {
  const int64_t product = int64_t(faden) * waveMs;
  if (w == 0 || product < INT32_MIN || product > INT32_MAX) return 0;
  return nearest(double(product) * 88.2 / w) & 0x0FFFFFF8;
}

int32_t qb_Scratch::liveLine(int32_t x, int32_t waveMs, int32_t factor, double startFraction, int32_t w) {
  double f = double(x) / waveMs;
  f = f * factor / 1000.0;
  f += startFraction;
  f -= std::floor(f);
  return nearest(f * w);
}

// Column w itself counts as inside and stays. With w 400, 410 becomes 10 and -10 becomes 390.
int32_t qb_Scratch::wrapped(int32_t x, int32_t w) {
  if (w == 0 || (x <= w && x >= 0)) return x;
  const int32_t r = x % w;
  return r < 0 ? r + w : r;
}

bool qb_Scratch::SaveScratch(const std::string& target) {
  // A width of 0 or a product past 32 bits leaves the start at the wave's.
  const int32_t start = saveStart(fadenPos, waveLengthMs, width());
  // The rendering is written whole over an earlier file, which therefore
  // stays when it fails (a full disk, no movement): it is not deleted first.
  const int32_t attenuation = nearest(1000.0 - double(volume) * 1000.0 / 32767.0);
  // The attenuation runs against the volume: 32767 gives 0 and 0 gives 1000. Only a library answer
  // of 1 counts as saved.
  return guardedOr(0, [&] {
           return sl::scratchSaveAudioStreamWithVolume(wavFile, target, floFile, start, flowFaktor, attenuation);
         }) == 1;
}

int32_t qb_Scratch::Do_LiveScratchControl() {
  const int32_t x = guardedOr(0, [] { return sl::scratchGetAbsoluteCursorX(); });
  guarded([&] { sl::Supdate(x); });
  // Without a wave the line stays where it is.
  if (waveLengthMs != 0) fadenPos = liveLine(x, waveLengthMs, flowFaktor, liveStartFraction, width());
  return x;
}

// Any earlier playback is closed first. The line's place is kept as a fraction, such as 0.5 for
// column 200 of 400, because liveLine adds it to each later cursor reading. With a width of 0 the
// previous fraction stays.
int32_t qb_Scratch::StartLiveScratch(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  guarded([] { sl::Sclose(); });
  const int32_t startOffset = liveStartOffset(fadenPos, waveLengthMs, width());
  if (width() != 0) liveStartFraction = double(fadenPos) / width();
  guarded([&] { sl::scratchLoadWave(wavFile); });
  guarded([&] { sl::Sinit(wavFile, startOffset, flowFaktor, volume); });
  guarded([&] { sl::scratchStartAbsoluteCursor(left, top, right, bottom, flowFaktor); });
  return guardedOr(0, [] { return sl::scratchGetAbsoluteCursorX(); });
}

void qb_Scratch::StopLiveScratch() {
  guarded([] { sl::Sclose(); });
  guarded([] { sl::scratchStopAbsoluteCursor(); });
}

// The colour is read as two prefix characters followed by blue, green and red: "&HFF8000" gives
// blue 255, green 128, red 0. Fewer than 8 characters fall back to black. The caller's string is
// changed in place, so foreColor passes through RGBHexen again at each restart.
void qb_Scratch::SetForeColor(std::string& colour) {
  if (toolBox != nullptr) colour = toolBox->RGBHexen(colour);
  if (colour.size() < 8) colour = "&H000000";
  const auto part = [&](std::size_t at) {
    return static_cast<int32_t>(std::strtol(colour.substr(at, 2).c_str(), nullptr, 16));
  };
  const int32_t blue = part(2), green = part(4), red = part(6);
  guarded([&] { sl::scratchRGB(red, green, blue); });
}

void qb_Scratch::copyBitmap() {
  if (hwnd_ == 0 || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  plat::Surface* target = ws.surface(hwnd_);
  const plat::Surface* source = sl::bitmap();
  if (target == nullptr || source == nullptr) return;
  plat::Painter(*target).blit(*source, plat::Rect::fromSize(0, 0, width(), height()), plat::Point{0, 0});
  ws.contentChanged(hwnd_);
}

void qb_Scratch::PaintFadenFlow() {
  int32_t l = 0, t = 0, w = width(), h = height();
  guarded([&] {
    sl::scratchDrawLine(fadenPos, 0);
    sl::scratchGetLineUpdate(l, t, w, h);
  });
  copyBitmap();
  // Without an existing flow file only the wave and its line are shown. The flow is copied to the
  // window before scratchStopFlow ends it.
  if (!floFile.empty() && toolBox != nullptr && toolBox->CheckFile(floFile)) {
    guarded([&] {
      sl::scratchStopFlow();
      sl::scratchStartFlow(floFile);
      if (!wavFile.empty() && toolBox->CheckFile(wavFile))
        sl::scratchDrawFlow(fadenPos, 0, flowFaktor, int32_t(std::max<int64_t>(plat::files::fileLength(wavFile), 0)));
      int32_t fl = 0, ft = 0;
      sl::scratchGetFlowUpdate(fl, ft, w, h);
    });
    copyBitmap();
    guarded([] { sl::scratchStopFlow(); });
  }
}

// Playback is closed before its bitmap is replaced, and the colour is set before the wave is drawn
// with it. The loaded wave is needed just for that drawing and is released afterwards, while the
// bitmap stays for later paints.
void qb_Scratch::CloseScratchRestart() {
  guarded([] { sl::Sclose(); });
  guarded([] { sl::scratchDeleteBitmap(); });
  SetForeColor(foreColor);
  guarded([&] { sl::scratchCreateBitmap(width(), height()); });
  guarded([&] { sl::scratchLoadWave(wavFile); });
  // An answer of 352800 gives 2000 ms. A failed call gives 0, which keeps Do_LiveScratchControl
  // from dividing by it.
  waveLengthMs = nearest(guardedOr(0, [&] { return sl::AWaveDauer(wavFile); }) / 176.4);
  guarded([] { sl::scratchDrawWave(); });
  guarded([] { sl::scratchDeleteWave(); });
  PaintFadenFlow();
}

void qb_Scratch::Ende() {
  guarded([] { sl::Sclose(); });
  guarded([] { sl::scratchDeleteBitmap(); });
}

void qb_Scratch::CreateElement(ElementControl* owner, MCPersistanceMaster2* persistence, MCInterface* facade,
                               MCToolBox2* tools, const std::string& colour) {
  // These pointers are set first because width() and height() read the owner and SetForeColor uses
  // the tools.
  ownerElement = owner;
  persistenceMaster = persistence;
  interfaceObject = facade;
  toolBox = tools;
  if (hwnd_ != 0 && owner != nullptr)
    guarded([&] {
      plat::gui::ws().setWindowPos(hwnd_, plat::gui::HwndTop, owner->BLeft, owner->BTop, owner->BWidth, owner->BHeight,
                                   plat::gui::swp::NoActivate);
    });
  foreColor = tools != nullptr ? tools->RGBHexen(colour) : colour;
  SetForeColor(foreColor);
  paintRect = plat::Rect::fromSize(0, 0, width(), height());
  wrapWidth = width();
  // The line starts in the middle of the panel.
  fadenPos = nearest(width() / 2.0);
  guarded([&] { sl::scratchCreateBitmap(width(), height()); });
  guarded([] { sl::Sclose(); });
  copyBitmap();
}

int32_t qb_Scratch::LoadSample(const std::string& path) {
  // A refused path leaves the current wave and its drawing untouched.
  if (toolBox == nullptr || !toolBox->CheckFile(path)) return -1;
  wavFile = path;
  CloseScratchRestart();
  return 0;
}

void qb_Scratch::SetTmpFile(const std::string& path) {
  if (!tmpFile.empty() && toolBox != nullptr && toolBox->CheckFile(tmpFile))
    guarded([&] { static_cast<void>(toolBox->WaitKill(tmpFile)); });  // a copy nothing reads back
  tmpFile = path;
  if (toolBox != nullptr && toolBox->CheckFile(wavFile))
    // A copy nothing reads back: it is only ever removed again.
    guarded([&] { static_cast<void>(plat::files::copyFile(wavFile, tmpFile, true)); });
}

int32_t qb_Scratch::Scratch_scratchStartRecord(const std::string& path) {
  return guardedOr(0, [&] { return sl::scratchStartRecord(path); });
}

int32_t qb_Scratch::Scratch_scratchStopRecord() {
  return guardedOr(0, [] { return sl::scratchStopRecord(); });
}

// ---------------------------------------------------------------- the mouse

// A line dragged past either edge comes back at the other, and the pointer with it.
void qb_Scratch::wrap(double y) {
  if (wrapWidth == 0 || (fadenPos <= wrapWidth && fadenPos >= 0)) return;
  fadenPos = wrapped(fadenPos, wrapWidth);
  if (hwnd_ == 0 || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  const plat::Rect r = ws.windowRect(hwnd_);
  // The column is relative to the window, the pointer to the screen: with the window's left edge
  // at 100 and a width of 400, a drag to 410 puts the line at 10 and the pointer at 110.
  ws.setCursorPos(plat::Point{r.left + fadenPos, nearest(y + r.top)});
}

void qb_Scratch::mouseDown(double x) {
  fadenPos = nearest(x);
  PaintFadenFlow();
  mouseDragging = true;
}

void qb_Scratch::mouseMove(double x, double y, bool leftDown) {
  if (!mouseDragging) return;
  // A release outside the window may send no MouseUp here, so a move with the button up ends the
  // drag and leaves the line where it was.
  if (!leftDown) {
    mouseDragging = false;
    return;
  }
  fadenPos = nearest(x);
  wrap(y);
  PaintFadenFlow();
}

void qb_Scratch::mouseUp(double x, double y) {
  fadenPos = nearest(x);
  wrap(y);
  PaintFadenFlow();
  mouseDragging = false;
}

bool qb_Scratch::handle(plat::gui::Message& m) {
  using plat::gui::MessageType;
  switch (m.type) {
    case MessageType::MouseDown:
      mouseDown(m.x);
      return true;
    case MessageType::MouseMove: {
      // The left button as the system has it now, not as the message says.
      const bool left = (plat::gui::ws().getAsyncKeyState(1) & 0x8000) != 0;
      mouseMove(m.x, m.y, left);
      return true;
    }
    case MessageType::MouseUp:
      mouseUp(m.x, m.y);
      return true;
    case MessageType::KeyDown:
      if (interfaceObject != nullptr) guarded([&] { interfaceObject->KeyDown(m.key, m.shift); });
      return true;
    case MessageType::KeyUp:
      if (interfaceObject != nullptr) guarded([&] { interfaceObject->KeyUp(m.key, m.shift); });
      return true;
    case MessageType::Paint:
      copyBitmap();
      return true;
    case MessageType::Close:
      // Closing ends playback and frees the bitmap; the window itself is released by the
      // destructor.
      Ende();
      return true;
    case MessageType::DropFiles:
    case MessageType::DropText:
      // A drop on the panel is a drop on the scene around it, which takes or
      // refuses it with a word; as an element event it would end unheard.
      return false;
    default:
      return false;
  }
}
