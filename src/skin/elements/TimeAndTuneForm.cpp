/*
 * Maps the positions of draggable knobs on a pad onto value pairs and back, and mirrors the knob
 * geometry to child windows. Create sets the owner and the pad size and zeroes the geometry of
 * existing knobs, so CreateSlider has to come after it; SetLimits gives the range of the mapping.
 * Mouse messages move a knob through moveKnob, recompute the values with CalcSliderValues and
 * report them with RaiseSliderChanged, while the SetTT methods move and recompute without a
 * report. The centre, value and promille fields are shared by the knobs and hold the result
 * computed last.
 */
#include "skin/elements/TimeAndTuneForm.h"

#include <algorithm>
#include <cmath>

#include "foundation/Guarded.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/Surface.h"
#include "platform/gui/Gui.h"
#include "platform/gui/WindowSystem.h"
#include "platform/text/Text.h"
#include "skin/elements/ElementContract.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/WindowCanvas.h"

namespace {

namespace gui = plat::gui;

// The nearest whole number, halves to even; nothing for a value that is no
// 32-bit number (the step that needed it is skipped).
std::optional<int32_t> nearest(double v) {
  // NaN has to go first, because it would pass both range comparisons below. Halves go to the even
  // neighbour: 2.5 gives 2 and 3.5 gives 4.
  if (!std::isfinite(v)) return std::nullopt;
  const double r = plat::text::roundHalfEven(v);
  if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(r);
}

// A knob without a picture of its own: a dark square with a light frame.
void drawPlainKnob(gui::Hwnd window) {
  auto& ws = gui::ws();
  plat::Surface* s = ws.surface(window);
  if (!s || s->empty()) return;
  plat::Painter p(*s);
  p.fillRect(s->bounds(), plat::rgb(40, 40, 48));
  p.frameRect(s->bounds(), plat::rgb(230, 230, 230));
  ws.contentChanged(window);
}

}  // namespace

// Slot 0 exists from the start, so that a knob's number is its index in the vector.
TimeAndTuneForm::TimeAndTuneForm() : knobs_(1) {}

TimeAndTuneForm::~TimeAndTuneForm() {
  // Clears the owner and interface pointers first, so that a message arriving during the release
  // calls neither.
  UnloadAll();
  if (window_ && gui::running()) gui::ws().releaseWindow(window_);
}

// Hides the pad and drops the pointers, which are not owned here. The windows and the knob
// geometry stay, so a later Create works on the same window.
void TimeAndTuneForm::UnloadAll() {
  if (window_ && gui::running()) gui::ws().show(window_, false);
  interface_ = nullptr;
  tool_ = nullptr;
  owner_ = nullptr;
}

// Null for knob 0, for a number past the end and for a slot that CreateSlider never filled. The
// pointer goes into the vector, so it must not be kept across a call that can grow it (Create,
// CreateSlider).
TimeAndTuneForm::Knob* TimeAndTuneForm::knobAt(int32_t knob) {
  if (knob < 1 || knob >= static_cast<int32_t>(knobs_.size())) return nullptr;
  Knob& k = knobs_[static_cast<std::size_t>(knob)];
  return k.loaded ? &k : nullptr;
}

gui::Hwnd TimeAndTuneForm::knobWindow(int32_t knob) const {
  if (knob < 1 || knob >= static_cast<int32_t>(knobs_.size())) return 0;
  return knobs_[static_cast<std::size_t>(knob)].window;
}

bool TimeAndTuneForm::knobRect(int32_t knob, int32_t& left, int32_t& top, int32_t& width, int32_t& height) const {
  if (knob < 1 || knob >= static_cast<int32_t>(knobs_.size())) return false;
  const Knob& k = knobs_[static_cast<std::size_t>(knob)];
  if (!k.loaded) return false;
  left = k.left, top = k.top, width = k.width, height = k.height;
  return true;
}

// Grows and never shrinks: knob 3 needs four slots, 0 to 3. Slots added on the way stay unloaded,
// and knobAt treats them as absent.
void TimeAndTuneForm::ensureKnobs(int32_t knob) {
  if (knob >= static_cast<int32_t>(knobs_.size())) knobs_.resize(static_cast<std::size_t>(knob) + 1);
}

// Called from both Create and CreateSlider, because a knob's window needs the pad as its parent
// whichever comes first. The one-pixel size is a start value that Create replaces.
void TimeAndTuneForm::makeWindow() {
  if (window_ || !gui::running()) return;
  auto& ws = gui::ws();
  window_ =
      ws.createWindow(0, plat::Rect::fromSize(0, 0, 1, 1), 0, {}, gui::exstyle::ToolWindow | gui::exstyle::NoActivate);
  installHandlers(window_, 0);
}

// Knob 0 stands for the pad itself. The handler captures the knob's number and not its address,
// since the vector may move its knobs when it grows.
void TimeAndTuneForm::installHandlers(gui::Hwnd window, int32_t knob) {
  gui::ws().setHandler(window, [this, window, knob](gui::Message& m) {
    using T = gui::MessageType;
    switch (m.type) {
      case T::MouseDown:
        if (knob)
          knobMouseDown(knob, m.buttons, m.x, m.y);
        else
          padMouseDown(m.buttons, m.x, m.y);
        return true;
      case T::MouseMove:
        if (knob)
          knobMouseMove(knob, m.buttons, m.x, m.y);
        else
          padMouseMove(m.buttons, m.x, m.y);
        return true;
      case T::KeyDown:
        if (interface_) guarded([&] { interface_->KeyDown(m.key, m.shift); });
        return true;
      case T::KeyUp:
        if (interface_) guarded([&] { interface_->KeyUp(m.key, m.shift); });
        return true;
      case T::DropFiles:
      case T::DropText:
        if (owner_) guarded([&] { owner_->UniversalObjectBefehl("OLEDragDrop", skin::dropEventValues(m)); });
        return true;
      case T::Paint:
        if (!knob && lineColour_) drawLine();
        return false;
      case T::Destroy:
        // The window went with its parent (the scene window): forget it.
        if (knob) {
          // Only the handle is cleared. The knob stays loaded with its geometry, so the mapping
          // goes on and CreateSlider can make a new window.
          if (knob < static_cast<int32_t>(knobs_.size())) knobs_[static_cast<std::size_t>(knob)].window = 0;
        } else if (window == window_) {
          window_ = 0;
        }
        return true;
      default:
        return false;
    }
  });
}

// The geometry is stored before the window system is asked for, so the values work without one. A
// second call for the same knob moves and resizes its window.
void TimeAndTuneForm::CreateSlider(int32_t knob, int32_t startX, int32_t startY, int32_t width, int32_t height) {
  if (knob < 1) return;
  ensureKnobs(knob);
  Knob& k = knobs_[static_cast<std::size_t>(knob)];
  k.loaded = true;
  k.left = startX;
  k.top = startY;
  k.width = std::max(width, 0);
  k.height = std::max(height, 0);
  // The halves are the distance from the corner to the centre, in whole pixels: a height of 15
  // gives 8, one of 13 gives 6.
  k.halfHeight = nearest(k.height / 2.0).value_or(0);
  k.halfWidth = nearest(k.width / 2.0).value_or(0);
  if (!gui::running()) return;
  makeWindow();
  auto& ws = gui::ws();
  const plat::Rect r = plat::Rect::fromSize(k.left, k.top, k.width, k.height);
  if (!k.window || !ws.isWindow(k.window)) {
    k.window = ws.createWindow(window_, r, gui::style::Child, {}, gui::exstyle::NoActivate);
    installHandlers(k.window, knob);
  } else {
    ws.moveWindow(k.window, r);
  }
  drawPlainKnob(k.window);
}

// Takes the size alone; the position stays. The knob's own window gets the new size at the next
// moveKnob.
void TimeAndTuneForm::SetSliderForm(int32_t knob, gui::Hwnd window) {
  Knob* k = knobAt(knob);
  if (!k || !gui::running() || !gui::ws().isWindow(window)) return;
  // Sizes in twips over the screen's twips per pixel.
  const plat::Rect r = gui::ws().placement(window);
  const double tw = r.width() * double(gui::TwipsPerPixel), th = r.height() * double(gui::TwipsPerPixel);
  k->halfHeight = nearest(th / 2 / gui::TwipsPerPixel).value_or(k->halfHeight);
  k->halfWidth = nearest(tw / 2 / gui::TwipsPerPixel).value_or(k->halfWidth);
  k->height = nearest(th / gui::TwipsPerPixel).value_or(k->height);
  k->width = nearest(tw / gui::TwipsPerPixel).value_or(k->width);
}

// Moves no knob and recomputes nothing: the new limits count from the next calculation on.
void TimeAndTuneForm::SetLimits(double minX, double maxX, double minY, double maxY) {
  minX_ = minX, maxX_ = maxX, minY_ = minY, maxY_ = maxY;
}

void TimeAndTuneForm::Create(ElementControl* owner, MCInterface* interfaceobject, MCToolBox2* toolobject,
                             int32_t elementindex, int32_t knobs) {
  for (Knob& k : knobs_) k.left = k.top = k.width = k.height = k.halfWidth = k.halfHeight = 0;
  ensureKnobs(std::max(knobs, 0));
  owner_ = owner;
  interface_ = interfaceobject;
  tool_ = toolobject;
  elementIndex_ = elementindex;
  if (interfaceobject) appPath_ = interfaceobject->appPath;
  // Without an owner the pad keeps its earlier size and no window is made.
  if (!owner) return;
  padWidth_ = owner->BWidth;
  padHeight_ = owner->BHeight;
  if (!gui::running()) return;
  makeWindow();
  gui::ws().moveWindow(window_, plat::Rect::fromSize(owner->BLeft, owner->BTop, owner->BWidth, owner->BHeight));
}

// The last step of each move. It does not clamp: callers have to bring the position into range
// first.
void TimeAndTuneForm::moveKnob(Knob& k, int32_t left, int32_t top) {
  k.left = left;
  k.top = top;
  if (!gui::running()) return;
  if (k.window) gui::ws().moveWindow(k.window, plat::Rect::fromSize(k.left, k.top, k.width, k.height));
  // The line is drawn anew once the pass's moves are done.
  if (lineColour_ && window_) gui::ws().invalidate(window_);
}

// Whatever the surface shows at this moment becomes the background, a line already drawn included,
// so call it before the first line.
void TimeAndTuneForm::KeepBackground() {
  if (!window_ || !gui::running()) return;
  if (const plat::Surface* s = gui::ws().surface(window_)) background_ = *s;
}

void TimeAndTuneForm::drawLine() {
  plat::Surface* s = gui::running() ? gui::ws().surface(window_) : nullptr;
  if (!s || s->empty()) return;
  // Puts the background back first, or the lines of earlier positions would remain. After a change
  // of size the kept picture no longer fits and is left out.
  if (background_.width() == s->width() && background_.height() == s->height()) *s = background_;
  plat::Painter p(*s);
  std::optional<plat::Point> last;
  for (std::size_t i = 1; i < knobs_.size(); ++i) {
    const Knob& k = knobs_[i];
    // An unloaded knob leaves no gap: with knob 2 absent the line runs straight from 1 to 3.
    if (!k.loaded) continue;
    const plat::Point c{k.left + k.halfWidth, k.top + k.halfHeight};
    if (last) p.drawLine(*last, c, *lineColour_);
    last = c;
  }
  if (last) p.setPixel(*last, *lineColour_);  // the line's end point too
  gui::ws().contentChanged(window_);
}

void TimeAndTuneForm::placeCentre(Knob& k, int32_t cx, int32_t cy) {
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  // Only the centre is held: at cx 0 a half width of 8 puts the left edge at -8.
  cx = std::clamp(cx, 0, std::max(padWidth_, 0));
  cy = std::clamp(cy, 0, std::max(padHeight_, 0));
  moveKnob(k, cx - k.halfWidth, cy - k.halfHeight);
}

// Leaves the centre in the shared fields; for an absent knob they stay as they were.
bool TimeAndTuneForm::centreOf(int32_t knob) {
  Knob* k = knobAt(knob);
  if (!k) return false;
  centreX_ = k->left + k->halfWidth;
  centreY_ = k->top + k->halfHeight;
  return true;
}

bool TimeAndTuneForm::CalcSliderValues(int32_t knob) {
  if (!centreOf(knob)) return false;
  // A pad without width or height has no values: the pair keeps its last ones.
  if (padWidth_ != 0) valueX_ = (maxX_ - minX_) * (double(centreX_) / padWidth_) + minX_;
  // Pixels count downwards and values upwards, hence the 1 minus. On a pad 100 high with limits 0
  // to 10, a centre at 25 gives 7.5.
  if (padHeight_ != 0) valueY_ = (maxY_ - minY_) * (1.0 - double(centreY_) / padHeight_) + minY_;
  return true;
}

// The same mapping without the limits: a centre at 50 on a pad 200 wide gives 250.
bool TimeAndTuneForm::CalcSliderPromille(int32_t knob) {
  if (!centreOf(knob)) return false;
  if (padWidth_ != 0) promilleX_ = nearest(double(centreX_) / padWidth_ * 1000).value_or(promilleX_);
  if (padHeight_ != 0) promilleY_ = nearest((1.0 - double(centreY_) / padHeight_) * 1000).value_or(promilleY_);
  return true;
}

// Sends the pair as it stands, so CalcSliderValues has to run before it.
void TimeAndTuneForm::RaiseSliderChanged() {
  if (!owner_) return;
  guarded([&] { owner_->UniversalObjectBefehl("SliderChanged", {valueX_, valueY_}); });
}

// The inverse of CalcSliderValues: with limits 0 to 10 and a pad 200 wide, x = 2.5 puts the centre
// at 50.
void TimeAndTuneForm::SetTTValues(double x, double y, int32_t knob) {
  Knob* k = knobAt(knob);
  if (!k) return;
  // Equal limits give no position on that axis: the centre last computed stays.
  int32_t cx = centreX_, cy = centreY_;
  if (maxX_ != minX_) {
    // Held to the pad before rounding, so that a value far out still lands on the edge.
    const double px = (x - minX_) / (maxX_ - minX_) * padWidth_;
    if (std::isfinite(px)) cx = *nearest(std::clamp(px, -1.0, double(padWidth_) + 1.0));
  }
  if (maxY_ != minY_) {
    const double py = (1.0 - (y - minY_) / (maxY_ - minY_)) * padHeight_;
    if (std::isfinite(py)) cy = *nearest(std::clamp(py, -1.0, double(padHeight_) + 1.0));
  }
  placeCentre(*k, cx, cy);
  // The values are read back from the whole pixel, so they can differ a little from those given:
  // 0.333 of 0 to 1 on a pad 100 wide becomes 0.33.
  CalcSliderValues(knob);
}

void TimeAndTuneForm::SetTTValuesByPromille(int32_t x, int32_t y, int32_t knob) {
  Knob* k = knobAt(knob);
  if (!k) return;
  const double px = double(padWidth_) * x / 1000.0;
  // Counted from the bottom edge: y = 250 on a pad 200 high gives 200 - 50 = 150.
  const double py = double(padHeight_) - double(padHeight_) * y / 1000.0;
  const int32_t cx = nearest(std::clamp(px, -1.0, double(padWidth_) + 1.0)).value_or(centreX_);
  const int32_t cy = nearest(std::clamp(py, -1.0, double(padHeight_) + 1.0)).value_or(centreY_);
  placeCentre(*k, cx, cy);
  CalcSliderValues(knob);
}

void TimeAndTuneForm::SetTTValuesByPercent(int32_t x, int32_t y, int32_t /*knob*/) {
  // Always knob 1, whatever knob is named.
  SetTTValuesByPromille(x * 10, y * 10, 1);
}

void TimeAndTuneForm::GetTTValues(double& x, double& y, int32_t knob) {
  // For an absent knob nothing is computed, and the caller gets the pair computed last.
  CalcSliderValues(knob);
  x = valueX_;
  y = valueY_;
}

void TimeAndTuneForm::GetTTValuesByPromille(int32_t& x, int32_t& y, int32_t knob) {
  CalcSliderPromille(knob);
  x = promilleX_;
  y = promilleY_;
}

void TimeAndTuneForm::GetTTValuesByPercent(int32_t& x, int32_t& y, int32_t knob) {
  CalcSliderPromille(knob);
  // Rounded from the whole promille, halves to even: 125 gives 12.
  x = nearest(promilleX_ / 10.0).value_or(0);
  y = nearest(promilleY_ / 10.0).value_or(0);
}

void TimeAndTuneForm::SetSliderTo(int32_t dx, int32_t dy, int32_t knob) {
  if (Knob* k = knobAt(knob)) {
    // The knob's corner stays on the pad, and its centre never passes the
    // right or bottom edge: a knob pressed there would otherwise stand half
    // outside and report values beyond the limits.
    const int64_t left = int64_t(k->left) + dx, top = int64_t(k->top) + dy;
    // With a pad 200 wide and a half width of 8 the corner stops at 192, where the centre is
    // exactly on the edge at 200. The sums are 64 bits wide so that a large step cannot overflow.
    const int64_t maxLeft = std::max<int64_t>(0, int64_t(padWidth_) - k->halfWidth);
    const int64_t maxTop = std::max<int64_t>(0, int64_t(padHeight_) - k->halfHeight);
    moveKnob(*k, int32_t(std::clamp<int64_t>(left, 0, maxLeft)), int32_t(std::clamp<int64_t>(top, 0, maxTop)));
  }
  CalcSliderValues(knob);
  RaiseSliderChanged();
}

void TimeAndTuneForm::SetSliderToMove(int32_t dx, int32_t dy, int32_t knob) {
  if (Knob* k = knobAt(knob)) {
    const int64_t left = int64_t(k->left) + dx, top = int64_t(k->top) + dy;
    // Unlike in SetSliderTo the corner may go below 0 by half the knob, so a drag brings the
    // centre to 0 and reaches the limit there.
    const int64_t lowLeft = -int64_t(k->halfWidth), lowTop = -int64_t(k->halfHeight);
    // The max keeps the upper bound from falling below the lower one, as std::clamp requires.
    const int64_t highLeft = std::max(lowLeft, int64_t(padWidth_) - k->halfWidth);
    const int64_t highTop = std::max(lowTop, int64_t(padHeight_) - k->halfHeight);
    moveKnob(*k, int32_t(std::clamp(left, lowLeft, highLeft)), int32_t(std::clamp(top, lowTop, highTop)));
  }
  CalcSliderValues(knob);
  RaiseSliderChanged();
}

// A press with any button brings knob 1 to the pointer; the other knobs move only through their
// own windows.
void TimeAndTuneForm::padMouseDown(int32_t, double x, double y) {
  if (NoTouch) return;
  if (Knob* k = knobAt(1)) {
    const int32_t cx = nearest(x).value_or(centreX_), cy = nearest(y).value_or(centreY_);
    // A press on the pad lies on it: no clamping is needed.
    moveKnob(*k, cx - k->halfWidth, cy - k->halfHeight);
  }
  CalcSliderValues(1);
  RaiseSliderChanged();
}

void TimeAndTuneForm::padMouseMove(int32_t buttons, double x, double y) {
  // Compared for equality, so a drag with a second button held moves nothing.
  if (NoTouch || buttons != gui::button::Left) return;
  x = std::clamp(x, 0.0, double(std::max(padWidth_, 0)));
  y = std::clamp(y, 0.0, double(std::max(padHeight_, 0)));
  if (Knob* k = knobAt(1))
    moveKnob(*k, nearest(x).value_or(centreX_) - k->halfWidth, nearest(y).value_or(centreY_) - k->halfHeight);
  CalcSliderValues(1);
  RaiseSliderChanged();
}

void TimeAndTuneForm::knobMouseDown(int32_t knob, int32_t, double x, double y) {
  if (NoTouch) return;
  const Knob* k = knobAt(knob);
  const int32_t hw = k ? k->halfWidth : 0, hh = k ? k->halfHeight : 0;
  // The position is relative to the knob, so the step is the pointer's distance from the knob's
  // centre: a press at 12 on a knob 16 wide moves it 4 to the right.
  SetSliderTo(nearest(x).value_or(0) - hw, nearest(y).value_or(0) - hh, knob);
}

void TimeAndTuneForm::knobMouseMove(int32_t knob, int32_t buttons, double x, double y) {
  if (NoTouch || buttons != gui::button::Left) return;
  const Knob* k = knobAt(knob);
  const int32_t hw = k ? k->halfWidth : 0, hh = k ? k->halfHeight : 0;
  // The knob's window follows each move, so the next position is relative to the new place and the
  // steps do not add up twice.
  SetSliderToMove(nearest(x).value_or(0) - hw, nearest(y).value_or(0) - hh, knob);
}

// A hidden knob stays loaded: it keeps its values and its point in the line.
void TimeAndTuneForm::showKnob(int32_t knob, bool visible) {
  const Knob* k = knobAt(knob);
  if (k && k->window && gui::running()) gui::ws().show(k->window, visible);
}

void TimeAndTuneForm::show(bool visible) {
  if (window_ && gui::running()) gui::ws().show(window_, visible);
}
