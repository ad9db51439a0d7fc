/*
 * Turns verbs, mouse and keys into changes of one sample, its selection and the visible range,
 * then redraws the whole window surface. The range is a first frame and a count; zoom and scroll
 * are fractions worked out from it, so whatever changes the sample's length or the window's width
 * must fit the range again. Edits go through one helper that runs the sample's own operation,
 * refits, redraws and tells the listener. Playback is only a position here, moved on by the
 * caller. A held picture blocks redrawing until another sample is loaded or another picture shown.
 */
#include "platform/waveeditor/WaveEditor.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Painter.h"
#include "platform/gfx/Picture.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowSystem.h"
#include "platform/text/Text.h"
#include "platform/waveeditor/WaveDraw.h"

namespace plat::waveeditor {

namespace {

bool is(std::string_view verb, std::string_view name) { return text::equalsNoCase(verb, name); }

}  // namespace

WaveEditor::WaveEditor(gui::WindowSystem& ws, gui::Hwnd parent) : ws_(ws) {
  hwnd_ = ws_.createWindow(parent, Rect::fromSize(0, 0, 200, 80), parent ? gui::style::Child : 0);
  // The handler keeps this object's address, so the object must not move while the window lives.
  ws_.setHandler(hwnd_, [this](gui::Message& m) { return handle(m); });
  repaint();
}

WaveEditor::~WaveEditor() { ws_.releaseWindow(hwnd_); }

// The least number of visible frames depends on the width, so the range is fitted after the move
// and before the drawing.
void WaveEditor::place(const Rect& placement) {
  ws_.moveWindow(hwnd_, placement);
  fitView();
  repaint();
}

Rect WaveEditor::placement() const { return ws_.placement(hwnd_); }

// ---------------------------------------------------------------- the view

int64_t WaveEditor::minVisible() const { return std::min<int64_t>(wave_.length(), std::max(1, placement().width())); }

// An empty sample counts as shown whole, which also avoids dividing by zero.
double WaveEditor::zoom() const { return wave_.length() > 0 ? double(visFrames_) / double(wave_.length()) : 1.0; }

double WaveEditor::scroll() const {
  // Scroll is measured over the starts the view can take, not over the length: 1 means the last
  // frame touches the right edge.
  const int64_t room = wave_.length() - visFrames_;
  return room > 0 ? double(visStart_) / double(room) : 0.0;
}

// Keeps the scroll fraction, which must be read before the count changes. With 1000 frames, 400
// visible from 300, scroll is 0.5; zoom 0.2 then shows 200 frames from 400.
void WaveEditor::setZoom(double zoom) {
  const double keep = scroll();
  const int64_t n = wave_.length();
  // minVisible never exceeds the length, so the bounds stay in order even for an empty sample.
  visFrames_ = std::clamp<int64_t>(std::llround(std::clamp(zoom, 0.0, 1.0) * double(n)), minVisible(), n);
  setScroll(keep);
}

void WaveEditor::setScroll(double scroll) {
  const int64_t room = std::max<int64_t>(0, wave_.length() - visFrames_);
  visStart_ = std::llround(std::clamp(scroll, 0.0, 1.0) * double(room));
}

// The count comes first, since the last allowed start depends on it.
void WaveEditor::fitView() {
  const int64_t n = wave_.length();
  visFrames_ = std::clamp<int64_t>(visFrames_, minVisible(), n);
  visStart_ = std::clamp<int64_t>(visStart_, 0, std::max<int64_t>(0, n - visFrames_));
}

int64_t WaveEditor::frameAt(int x) const {
  const int width = std::max(1, placement().width());
  // x may equal the width, which gives the end of the visible range; a drag to the right edge can
  // so include the last frame.
  return std::clamp<int64_t>(frameAtColumn(std::clamp(x, 0, width), width, visStart_, visFrames_), 0, wave_.length());
}

void WaveEditor::GetScrollPosX(int32_t& start, int32_t& end, int32_t& total) const {
  start = static_cast<int32_t>(visStart_);
  end = static_cast<int32_t>(visStart_ + visFrames_);
  total = static_cast<int32_t>(wave_.length());
}

// The count is settled first, so a range past the end slides back rather than shrinks: 950 to 1150
// of 1000 frames, in a window 200 wide, becomes 800 to 1000.
void WaveEditor::SetScrollPosX(int32_t start, int32_t end) {
  const int64_t n = wave_.length();
  visFrames_ = std::clamp<int64_t>(int64_t(end) - start, minVisible(), n);
  visStart_ = std::clamp<int64_t>(start, 0, std::max<int64_t>(0, n - visFrames_));
  repaint();
}

// ---------------------------------------------------------------- loading and saving

void WaveEditor::LoadMix(std::string_view winPath) {
  // A failed load leaves the control empty, which is what it then shows.
  static_cast<void>(wave_.load(winPath));
  // Must come before the repaint: it also lifts the hold on the picture, which would otherwise
  // stop the new sample from being drawn.
  wholeFromTheStart(wave_.length());
  repaint();
}

void WaveEditor::wholeFromTheStart(int64_t length) {
  holdPicture_ = false;
  playing_ = false;
  hasPlayed_ = false;
  playPos_ = playFrom_ = playTo_ = 0;
  visStart_ = 0;
  visFrames_ = length;
}

// The view is set to the peaks' length just for this one drawing, as the control's own sample is
// empty. The hold is set afterwards because wholeFromTheStart lifts it, and the range then goes
// back to zero to match the empty sample.
void WaveEditor::showHeldPicture(const files::FramePeaks& peaks, const files::FramePeaks::LooseFrames& loose) {
  wave_.clear();
  wholeFromTheStart(peaks.frames());
  // As loaded: nothing selected, the cursor on the first frame.
  paint(
      peaks.frames(), [&](int64_t from, int64_t to) { return peaks.peak(from, to, loose); }, 0, 0);
  holdPicture_ = true;
  visStart_ = visFrames_ = 0;
}

bool WaveEditor::save(std::string_view winPath, bool) { return !wave_.empty() && wave_.save(winPath); }

// ---------------------------------------------------------------- verbs

int64_t WaveEditor::UserFunction(std::string_view verb) {
  if (is(verb, "GetFrequency")) return wave_.rate();
  if (is(verb, "GetLengthSamples")) return wave_.length();
  if (is(verb, "GetSelectionStart")) return wave_.selectionStart();
  if (is(verb, "GetSelectionEnd")) return wave_.selectionEnd();
  if (is(verb, "GetScroll1000")) return std::llround(scroll() * 1000.0);
  if (is(verb, "GetZoom1000")) return std::llround(zoom() * 1000.0);
  // The revision is noted when Play starts, so a change made since then counts, as does never
  // having played.
  if (is(verb, "DataChangedSinceLastPlayback")) return !hasPlayed_ || wave_.revision() != playedRevision_ ? -1 : 0;
  if (is(verb, "CloseAndEmptyButHoldGrafix")) {
    // The file is let go; the picture stays as it was until the next load.
    wave_.clear();
    // No repaint here: the pixels already on the surface are the picture to keep.
    holdPicture_ = true;
    playing_ = false;
    visStart_ = visFrames_ = 0;
  } else if (is(verb, "Play")) {
    // With nothing selected, playing runs from the cursor to the end of the sample, not from its
    // first frame.
    playFrom_ = wave_.selectionStart();
    playTo_ = wave_.hasSelection() ? wave_.selectionEnd() : wave_.length();
    playPos_ = playFrom_;
    playing_ = true;
    hasPlayed_ = true;
    playedRevision_ = wave_.revision();
    repaint();
  } else if (is(verb, "Stop")) {
    playing_ = false;
    // The cursor returns to where this playback began, even if the selection has changed since.
    playPos_ = playFrom_;
    repaint();
  } else if (is(verb, "ReDraw")) {
    repaint();
  } else if (is(verb, "Cut")) {
    cut();
  } else if (is(verb, "Delete")) {
    edited(&WaveData::deleteSelection, true);
  } else if (is(verb, "SelectAll")) {
    wave_.selectAll();
    selectionChanged();
  } else if (is(verb, "InsertSilence")) {
    edited(&WaveData::insertSilence, true);
  } else if (is(verb, "Reverse")) {
    Reverse();
  }
  // The verbs that act end here too, whether or not they changed anything.
  return 0;
}

void WaveEditor::UserFunctionL(std::string_view verb, int32_t value) {
  if (is(verb, "SetUseMouseLeftOnOff")) {
    useLeft_ = value != 0;
  } else if (is(verb, "RenderCursor")) {
    renderCursor_ = value != 0;
    repaint();
  } else if (is(verb, "SetMouseInvertMask")) {
    // The top byte is cleared so that inverting a pixel leaves its own top byte alone.
    invertMask_ = fromColorref(uint32_t(value)) & 0x00FFFFFFu;
  } else if (is(verb, "SetZeroLineRgb")) {
    zeroLine_ = fromColorref(uint32_t(value));
    repaint();
  } else if (is(verb, "SetLoopMode")) {
    loop_ = value != 0;
  } else if (is(verb, "StreamToNowhere")) {
    // The engine played `value` more frames: the cursor follows, wrapping in a loop.
    const int64_t span = playTo_ - playFrom_;
    // A negative count moves nothing.
    int64_t pos = playPos_ + std::max(0, value);
    // Looping from 100 to 300, position 290 plus 50 frames gives 340, which wraps to 140. Without
    // a loop the cursor stops at the end; the span test keeps an empty range from dividing by
    // zero.
    if (pos >= playTo_) pos = loop_ && span > 0 ? playFrom_ + (pos - playFrom_) % span : playTo_;
    playPos_ = pos;
    playing_ = true;
    repaint();
  }
  // The memory-mapped mode and the right mouse button need nothing here: the
  // sample is always held in memory and the right button never selects.
}

void WaveEditor::UserFunctionLL(std::string_view verb, int32_t a, int32_t b) {
  if (is(verb, "SetSelection")) {
    // The second number is a length, not an end. The caller made this selection itself, so no
    // event is raised.
    wave_.select(a, b);
    repaint();
  } else if (is(verb, "Stream")) {
    // Never more than the sample holds from the selection start.
    const int64_t start = wave_.selectionStart();
    const int64_t count = std::clamp<int64_t>(b, 0, wave_.length() - start);
    // The frames are handed over shared, with a start and a count, instead of being cut out into a
    // new buffer.
    if (streamTarget && count > 0) streamTarget(a, wave_.sharedFrames(), start, static_cast<int32_t>(count));
  }
}

void WaveEditor::UserFunctionF(std::string_view verb, float value) {
  if (is(verb, "Zoom")) {
    // Unlike the wheel, the Zoom and Scroll verbs raise no events.
    setZoom(value);
    repaint();
  } else if (is(verb, "Scroll")) {
    setScroll(value);
    repaint();
  }
  // The vertical touch border has no use here: the whole height selects.
}

void WaveEditor::UserFunctionS(std::string_view verb, std::string_view path) {
  if (is(verb, "SetBackGroundPicture")) {
    backPath_ = std::string(path);
    back_ = loadPictureFile(path);
    repaint();
  }
}

void WaveEditor::UserFunctionSSS(std::string_view verb, std::string_view a, std::string_view, std::string_view) {
  if (is(verb, "SetForeGroundPicture")) {
    forePath_ = std::string(a);
    fore_ = loadPictureFile(a);
    repaint();
  } else if (is(verb, "SetTempWavsPathAndName")) {
    // The folder for the undo history of a long sample; its files have no
    // names (nothing is left behind), so the name and extension go unused.
    wave_.keepHistoryIn(std::string(a));
  }
}

void WaveEditor::cut() { edited(&WaveData::cut, true); }
// Changes no frames, so it needs neither a redraw nor an event.
void WaveEditor::Copy() { wave_.copy(); }
void WaveEditor::Paste() { edited(&WaveData::paste, true); }
void WaveEditor::Trim() { edited(&WaveData::trim, true); }
// Silence, normalize, fades and reverse keep the default of an unchanged length, so the view is
// not refitted.
void WaveEditor::SetSilence() { edited(&WaveData::silence); }
void WaveEditor::Normalize() { edited(&WaveData::normalize); }
// The step undone may have been a cut or a paste, so undo and redo count as changing the length.
void WaveEditor::Undo() { edited(&WaveData::undo, true); }
void WaveEditor::Redo() { edited(&WaveData::redo, true); }
void WaveEditor::FadeIn(int16_t) { edited(&WaveData::fadeIn); }
void WaveEditor::FadeOut(int16_t) { edited(&WaveData::fadeOut); }
void WaveEditor::Reverse() { edited(&WaveData::reverse); }

// Runs one of the sample's operations. When it answers false, nothing is redrawn and no event is
// raised.
void WaveEditor::edited(bool (WaveData::*op)(), bool lengthToo) {
  // A view of the whole sample stays one after the length changed.
  const bool whole = visFrames_ >= wave_.length();
  if (!(wave_.*op)()) return;
  if (lengthToo) {
    // Whether all was visible is judged before the operation. After a paste takes 1000 frames to
    // 1500, a full view shows 1500; a partial one keeps its count as far as it fits.
    if (whole) visFrames_ = wave_.length();
    fitView();
  }
  repaint();
  if (onChange) onChange("DataChanged");
}

void WaveEditor::selectionChanged() {
  repaint();
  if (onChange) onChange("SelectionChanged");
}

// ---------------------------------------------------------------- input

void WaveEditor::mouseAt(int x, bool extend) {
  const int64_t f = frameAt(x);
  // A plain press sets the anchor where it lands. A Shift press keeps the anchor there is, or
  // takes the selection's start; moves during a drag always extend.
  if (!anchor_ || !extend) anchor_ = extend ? wave_.selectionStart() : f;
  const int64_t a = *anchor_;
  // Works in both directions: anchor 500 and pointer at 300 select 200 frames from 300.
  wave_.select(std::min(a, f), std::max(a, f) - std::min(a, f));
}

void WaveEditor::key(int virtualKey, int shift) {
  const int width = std::max(1, placement().width());
  // An arrow key moves by about one pixel's worth of frames, so its step grows as the view zooms
  // out.
  const int64_t step = std::max<int64_t>(1, visFrames_ / width);
  const int64_t s = wave_.selectionStart(), e = wave_.selectionEnd(), n = wave_.length();
  // The end that moves is the one after the anchor.
  const int64_t anchor = anchor_.value_or(s), moving = anchor == s ? e : s;
  int64_t to;
  switch (virtualKey) {
    case gui::vk::Left:
      to = moving - step;
      break;
    case gui::vk::Right:
      to = moving + step;
      break;
    case gui::vk::Home:
      to = 0;
      break;
    case gui::vk::End:
      to = n;
      break;
    default:
      // Other keys leave the selection and its anchor alone.
      return;
  }
  to = std::clamp<int64_t>(to, 0, n);
  // With 100 to 300 selected, the anchor at 100 and a step of 5, Shift and Right select 205 frames
  // from 100.
  if ((shift & gui::shift::Shift) != 0) {
    anchor_ = anchor;
    wave_.select(std::min(anchor, to), std::max(anchor, to) - std::min(anchor, to));
  } else {
    // Without Shift the selection shrinks to a cursor, and the next Shift key starts from there.
    anchor_.reset();
    wave_.select(to, 0);
  }
  selectionChanged();
}

bool WaveEditor::handle(gui::Message& m) {
  switch (m.type) {
    case gui::MessageType::MouseDown:
      // An ignored press still counts as handled.
      if (m.buttons != gui::button::Left || !useLeft_ || wave_.empty()) return true;
      // With the capture, the drag goes on when the pointer leaves the window; moves and the
      // release test for it.
      ws_.setCapture(hwnd_);
      mouseAt(m.x, (m.shift & gui::shift::Shift) != 0);
      repaint();
      return true;
    case gui::MessageType::MouseMove:
      // The anchor outlives a drag and keys set it too, so it alone does not mean that one is
      // under way.
      if (anchor_ && ws_.capture() == hwnd_ && (m.held & gui::button::Left) != 0) {
        mouseAt(m.x, true);
        // Told while it is made, so the selection's length can be shown as it grows.
        selectionChanged();
      }
      return true;
    case gui::MessageType::MouseUp:
      if (ws_.capture() == hwnd_) {
        ws_.releaseCapture();
        // Told on release even if the pointer never moved, since the press itself only redraws.
        selectionChanged();
      }
      return true;
    case gui::MessageType::CaptureLost:
      return true;
    case gui::MessageType::MouseWheel: {
      if (wave_.empty()) return true;
      // Each notch towards the screen shows half as much, each one back twice as much.
      const double notches = double(m.wheelDelta) / gui::WheelDelta;
      // One notch forward at zoom 0.5 gives 0.25, two back from there give 1. Part notches of a
      // fine wheel scale in between.
      setZoom(zoom() * std::pow(0.5, notches));
      repaint();
      // Read back after the change, so listeners get the zoom after its limits were applied.
      if (onZoom) onZoom(static_cast<float>(zoom()));
      if (onScrollPos) onScrollPos(static_cast<float>(scroll()));
      if (onChange) onChange("Scrolled");
      return true;
    }
    case gui::MessageType::KeyDown:
      key(m.key, m.shift);
      return true;
    case gui::MessageType::Paint:
      repaint();
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- drawing

void WaveEditor::repaint() {
  // A paint message would otherwise draw the empty sample over the kept picture.
  if (holdPicture_) return;
  paint(
      wave_.length(), [this](int64_t from, int64_t to) { return wave_.peak(from, to); }, wave_.selectionStart(),
      wave_.selectionEnd());
}

// Draws from the length and peaks it is given, not from the control's sample, so a picture can be
// shown of a sample that is not held. The view, colours and play cursor are still the control's.
void WaveEditor::paint(int64_t length, const std::function<Peak(int64_t, int64_t)>& peakOf, int64_t selStart,
                       int64_t selEnd) {
  Surface* s = ws_.surface(hwnd_);
  if (s == nullptr) return;
  WaveLook look;
  look.zero = zeroLine_;
  look.background = back_ ? &*back_ : nullptr;
  look.foreground = fore_ ? &*fore_ : nullptr;
  drawWaveform(length, peakOf, visStart_, visFrames_, s->data(), s->width(), s->height(), s->pitch(), look);
  const int w = s->width(), h = s->height();
  if (selEnd - selStart >= 1) {
    const int x0 = std::clamp(columnOfFrame(selStart, w, visStart_, visFrames_), 0, w);
    const int x1 = std::clamp(columnOfFrame(selEnd, w, visStart_, visFrames_), x0 + 1, w);
    for (int y = 0; y < h; ++y)
      for (int x = x0; x < x1; ++x) s->row(y)[x] ^= invertMask_;
  } else if (length > 0) {
    // An empty selection shows as a cursor: one inverted column, visible on any background, and
    // left out when scrolled out of view.
    const int x = columnOfFrame(selStart, w, visStart_, visFrames_);
    if (x >= 0 && x < w)
      for (int y = 0; y < h; ++y) s->row(y)[x] ^= 0x00FFFFFFu;
  }
  // Drawn last, so that inverting the selection does not change the line's colour.
  if (playing_ && renderCursor_) {
    const int x = columnOfFrame(playPos_, w, visStart_, visFrames_);
    Painter p(*s);
    if (x >= 0 && x < w) p.drawLine(Point{x, 0}, Point{x, h - 1}, rgb(255, 60, 40));
  }
  ws_.contentChanged(hwnd_);
}

}  // namespace plat::waveeditor
