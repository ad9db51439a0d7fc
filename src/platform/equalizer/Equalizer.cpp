/*
 * Paints ten faders and turns mouse presses and drags into levels from 0 to 1. bandAt() and
 * levelAt() map a point to a column and a level, and knobY() maps a level back to a height for
 * painting. A press fixes dragBand_, which later moves reuse until the button goes up or the
 * capture is lost. Input and drawing share levels_, and a level set through setLevel() repaints
 * without raising onBandChanged.
 */
#include "platform/equalizer/Equalizer.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Painter.h"
#include "platform/gui/WindowSystem.h"

namespace plat::equalizer {

namespace {

// Room above and below the track for half a knob.
constexpr int kMargin = 4;
constexpr int kKnobHalfHeight = 3;

int trackTop() { return kMargin; }
// Stays at least one pixel below the top, so levelAt() can divide by the track's length even in a
// tiny control. A height of 60 gives 55, a track of 51 steps.
int trackBottom(int height) { return std::max(trackTop() + 1, height - 1 - kMargin); }

}  // namespace

int bandAt(int x, int width) {
  if (width <= 0 || x < 0 || x >= width) return -1;
  return std::min(kBands - 1, x * kBands / width);
}

float levelAt(int y, int height) {
  const int top = trackTop(), bottom = trackBottom(height);
  // y grows downward, so the level is measured up from the bottom: at height 60, y 4 gives 1.0 and
  // y 55 gives 0.0. A drag past either end holds that end's level.
  return std::clamp(float(bottom - y) / float(bottom - top), 0.0f, 1.0f);
}

int knobY(float level, int height) {
  const int top = trackTop(), bottom = trackBottom(height);
  // Rounded to the nearest pixel: level 0.5 at height 60 is 25.5 steps, taken as 26, so the knob's
  // centre is at y 29.
  return bottom - static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * float(bottom - top)));
}

Equalizer::Equalizer(gui::WindowSystem& ws, gui::Hwnd parent)
    : ws_(ws), back_(rgb(0, 0, 0)), fore_(rgb(0, 0, 0)), line1_(rgb(0, 0, 0)), line2_(rgb(0, 0, 0)) {
  hwnd_ = ws_.createWindow(parent, Rect::fromSize(0, 0, 100, 60), parent ? gui::style::Child : 0);
  ws_.setHandler(hwnd_, [this](gui::Message& m) { return handle(m); });
  repaint();
}

Equalizer::~Equalizer() { ws_.releaseWindow(hwnd_); }

void Equalizer::setLevel(int band, float level) {
  if (band < 0 || band >= kBands) return;
  levels_[static_cast<std::size_t>(band)] = std::clamp(level, 0.0f, 1.0f);
  repaint();
}

float Equalizer::level(int band) const {
  return band >= 0 && band < kBands ? levels_[static_cast<std::size_t>(band)] : 0.0f;
}

void Equalizer::setColours(uint32_t background, uint32_t foreground, uint32_t line1, uint32_t line2) {
  back_ = fromColorref(background);
  fore_ = fromColorref(foreground);
  line1_ = fromColorref(line1);
  line2_ = fromColorref(line2);
  repaint();
}

void Equalizer::place(const Rect& placement) {
  ws_.moveWindow(hwnd_, placement);
  repaint();
}

Rect Equalizer::placement() const { return ws_.placement(hwnd_); }

bool Equalizer::handle(gui::Message& m) {
  switch (m.type) {
    case gui::MessageType::MouseDown:
      if (m.buttons != gui::button::Left) return true;
      dragBand_ = bandAt(m.x, placement().width());
      if (dragBand_ >= 0) {
        ws_.setCapture(hwnd_);
        drag(m.x, m.y);
      }
      return true;
    case gui::MessageType::MouseMove:
      // The band pressed keeps following the mouse, wherever it goes sideways.
      if (dragBand_ >= 0 && (m.held & gui::button::Left) != 0) drag(m.x, m.y);
      return true;
    case gui::MessageType::MouseUp:
    case gui::MessageType::CaptureLost:
      // Released only while this window still holds it, so a capture that has passed to another
      // window is left alone.
      if (dragBand_ >= 0 && ws_.capture() == hwnd_) ws_.releaseCapture();
      dragBand_ = -1;
      return true;
    case gui::MessageType::Paint:
      repaint();
      return true;
    default:
      return false;
  }
}

// Needs dragBand_ to be a valid band, which both callers check first. The level is stored and
// painted before the notification, so a listener that calls level() reads the new value; a move
// that leaves the level as it was notifies nothing.
void Equalizer::drag(int, int y) {
  const float next = levelAt(y, placement().height());
  float& now = levels_[static_cast<std::size_t>(dragBand_)];
  if (next == now) return;
  now = next;
  repaint();
  if (onBandChanged) onBandChanged();
}

void Equalizer::repaint() {
  Surface* s = ws_.surface(hwnd_);
  if (!s) return;
  Painter p(*s);
  const int w = s->width(), h = s->height();
  p.fillRect(Rect::fromSize(0, 0, w, h), back_);
  auto centre = [&](int b) {
    // The middle of the column's two edges, each edge divided out separately so that leftover
    // pixels spread over the columns. At width 100, band 3 runs from 30 to 40 and centres on 35.
    return Point{(b * w / kBands + (b + 1) * w / kBands) / 2, knobY(levels_[std::size_t(b)], h)};
  };
  // Tracks and the curve first, so the knobs stand on top of them.
  for (int b = 0; b < kBands; ++b) {
    const Point c = centre(b);
    p.drawLine(Point{c.x, trackTop()}, Point{c.x, trackBottom(h)}, line1_);
    if (b > 0) p.drawLine(centre(b - 1), c, line2_);
  }
  const int half = std::max(2, w / kBands / 3);
  for (int b = 0; b < kBands; ++b) {
    const Point c = centre(b);
    p.fillRect(Rect{c.x - half, c.y - kKnobHalfHeight, c.x + half + 1, c.y + kKnobHalfHeight + 1}, fore_);
  }
  ws_.contentChanged(hwnd_);
}

}  // namespace plat::equalizer
