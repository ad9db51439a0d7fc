#include "skin/elements/MCWaveEditor2.h"

#include <algorithm>

#include "foundation/Guarded.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/Gui.h"
#include "platform/media/WaveFile.h"
#include "platform/text/Text.h"
#include "skin/elements/WindowCanvas.h"

namespace {
const plat::Pixel kBackground = plat::rgb(11, 22, 13);
const plat::Pixel kWave = plat::rgb(102, 255, 102);
}  // namespace

MCWaveEditor2::MCWaveEditor2() {
  MAUSDOWNEVENT = false;
  if (!plat::gui::running()) return;
  hwnd_ = plat::gui::ws().createWindow(0, plat::Rect::fromSize(0, 0, 1, 1), 0);
}

MCWaveEditor2::~MCWaveEditor2() {
  if (hwnd_ != 0 && plat::gui::running()) plat::gui::ws().releaseWindow(hwnd_);
}

void MCWaveEditor2::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);
  if (!record) return;
  copyRecordTables(*record, elementIndex_, false);
}

void MCWaveEditor2::Paint() {
  if (hwnd_ == 0 || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  guarded([&] { ws.setWindowPos(hwnd_, plat::gui::HwndTop, BLeft, BTop, BWidth, BHeight, plat::gui::swp::NoActivate); });
  guarded([&] { adoptHostWindow(hwnd_, canvas_); });
  guarded([&] { ws.show(hwnd_, true); });
  draw();
}

void MCWaveEditor2::UnloadAll() {
  canvas_ = nullptr;
  interface_ = nullptr;
  persistence_ = nullptr;
  tables_.clear();
}

// The file is read whole and let go at once; a file that cannot be read empties the display.
void MCWaveEditor2::LoadMix(const std::string& path) {
  columns_.clear();
  plat::media::Pcm16 pcm;
  if (BWidth > 0 && plat::media::readWaveFile(path, pcm) && pcm.frames() > 0 && pcm.channels > 0) {
    const int64_t frames = pcm.frames();
    for (int32_t x = 0; x < BWidth; ++x) {
      const int64_t from = frames * x / BWidth, to = std::max(from + 1, frames * (x + 1) / BWidth);
      int16_t lo = 0, hi = 0;
      for (int64_t f = from; f < std::min(to, frames); ++f)
        for (int c = 0; c < pcm.channels; ++c) {
          const int16_t v = pcm.samples[std::size_t(f * pcm.channels + c)];
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
      columns_.emplace_back(lo, hi);
    }
  }
  draw();
}

void MCWaveEditor2::UserFunctionL(const std::string& verb, int32_t value) {
  if (plat::text::equalsNoCase(verb, "SetZeroLineRgb")) zeroLine_ = uint32_t(value);
}

void MCWaveEditor2::draw() {
  if (hwnd_ == 0 || !plat::gui::running()) return;
  plat::Surface* s = plat::gui::ws().surface(hwnd_);
  if (s == nullptr) return;
  plat::Painter p(*s);
  const int w = s->width(), h = s->height();
  p.fillRect(plat::Rect::fromSize(0, 0, w, h), kBackground);
  p.drawLine(plat::Point{0, h / 2}, plat::Point{w - 1, h / 2}, plat::fromColorref(zeroLine_));
  for (int x = 0; x < w && x < int(columns_.size()); ++x) {
    const auto [lo, hi] = columns_[std::size_t(x)];
    p.drawLine(plat::Point{x, h / 2 - hi * (h / 2) / 32768}, plat::Point{x, h / 2 - lo * (h / 2) / 32768}, kWave);
  }
  plat::gui::ws().contentChanged(hwnd_);
}
