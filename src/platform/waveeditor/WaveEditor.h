#pragma once
// The wave-editor control, as a widget of our own on the window system: it
// shows one sample's waveform at any zoom, lets the user select with the
// mouse (press and drag; Shift extends) and the keys (Shift with Left, Right,
// Home, End), edits the selection, keeps undo and redo, plays the selection
// with a moving cursor that the caller advances, and loads and saves WAV.
// Callers reach it through the members below, under the names the program
// calls them; verbs are compared without case.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"
#include "platform/gui/Types.h"
#include "platform/waveeditor/WaveData.h"

namespace plat::gui {
class WindowSystem;
}

namespace plat::waveeditor {

class WaveEditor {
 public:
  // A hidden child of `parent` (top-level when parent is 0).
  WaveEditor(gui::WindowSystem& ws, gui::Hwnd parent);
  ~WaveEditor();
  WaveEditor(const WaveEditor&) = delete;
  WaveEditor& operator=(const WaveEditor&) = delete;

  gui::Hwnd hwnd() const { return hwnd_; }
  void place(const Rect& placement);
  Rect placement() const;
  int Width() const { return placement().width(); }
  int Height() const { return placement().height(); }

  // ---- the members callers name
  // Opens a wave file; a path that names no readable sound file leaves the control empty.
  void LoadMix(std::string_view winPath);
  // Shows the picture LoadMix would show of a sample of these peaks (its
  // loose frames read by `loose`), and holds it as "CloseAndEmptyButHoldGrafix"
  // does: no sample is held, and no file read whole.
  void showHeldPicture(const files::FramePeaks& peaks, const files::FramePeaks::LooseFrames& loose);
  // Numbers for the query verbs (truth as -1 and 0), 0 for the others and for unknown verbs.
  int64_t UserFunction(std::string_view verb);
  void UserFunctionL(std::string_view verb, int32_t value);
  void UserFunctionLL(std::string_view verb, int32_t a, int32_t b);
  void UserFunctionF(std::string_view verb, float value);
  void UserFunctionS(std::string_view verb, std::string_view text);
  void UserFunctionSSS(std::string_view verb, std::string_view a, std::string_view b, std::string_view c);
  void cut();
  void Copy();
  void Paste();
  void Trim();
  void SetSilence();
  void Normalize();
  void Undo();
  void Redo();
  void FadeIn(int16_t shape);
  void FadeOut(int16_t shape);
  void Reverse();
  // Writes the sample as a 16-bit WAV; false when it cannot.
  [[nodiscard]] bool save(std::string_view winPath, bool whole);
  void GetScrollPosX(int32_t& start, int32_t& end, int32_t& total) const;
  void SetScrollPosX(int32_t start, int32_t end);

  // ---- events
  // The change a user or a verb made: "DataChanged", "Scrolled" or "SelectionChanged".
  std::function<void(const std::string& kind)> onChange;
  // The visible window moved (0..1) and the zoom changed (0..1).
  std::function<void(float)> onScrollPos;
  std::function<void(float)> onZoom;
  // Where "Stream" hands frames: the address it was given, the sample's
  // frames (shared: they never change while the target holds them), the
  // first frame handed and the count; answers whether the address took them.
  // Without it nothing is handed.
  std::function<bool(int32_t address, const files::SharedFrames& frames, int64_t first, int32_t count)> streamTarget;

  // ---- what tests and drawing read
  const WaveData& data() const { return wave_; }
  WaveData& data() { return wave_; }
  int64_t visibleStart() const { return visStart_; }
  int64_t visibleFrames() const { return visFrames_; }
  // The frame under a client x (held to the sample).
  int64_t frameAt(int x) const;
  bool playing() const { return playing_; }
  int64_t playPosition() const { return playPos_; }
  bool leftMouse() const { return useLeft_; }
  const std::string& backgroundPicture() const { return backPath_; }
  const std::string& foregroundPicture() const { return forePath_; }

 private:
  bool handle(gui::Message& m);
  void mouseAt(int x, bool extend);
  void key(int virtualKey, int shift);
  void edited(bool (WaveData::*op)(), bool lengthToo = false);
  void selectionChanged();
  // Zoom 0..1: the part of the sample shown (1 the whole sample); scroll 0..1: where.
  void setZoom(double zoom);
  void setScroll(double scroll);
  double zoom() const;
  double scroll() const;
  int64_t minVisible() const;
  void fitView();
  // A sample of `length` frames shown whole, from its start, not playing.
  void wholeFromTheStart(int64_t length);
  void repaint();
  // The waveform of a sample of `length` frames known by its peaks, with
  // its selection [selStart, selEnd) and the play cursor.
  void paint(int64_t length, const std::function<Peak(int64_t, int64_t)>& peakOf, int64_t selStart, int64_t selEnd);

  gui::WindowSystem& ws_;
  gui::Hwnd hwnd_ = 0;
  WaveData wave_;
  int64_t visStart_ = 0, visFrames_ = 0;
  // Selection anchor while the mouse drags.
  std::optional<int64_t> anchor_;
  bool playing_ = false;
  int64_t playPos_ = 0, playFrom_ = 0, playTo_ = 0;
  uint64_t playedRevision_ = 0;
  bool hasPlayed_ = false;
  bool loop_ = false;
  bool renderCursor_ = true;
  bool useLeft_ = true;
  bool holdPicture_ = false;  // closed, with its last picture kept
  std::string backPath_, forePath_;
  std::optional<Surface> back_, fore_;
  Pixel invertMask_ = 0x008080;
  Pixel zeroLine_ = rgb(0xd4, 0xd4, 0xd4);
};

}  // namespace plat::waveeditor
