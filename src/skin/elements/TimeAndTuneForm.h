#pragma once
// The XY pad window: a borderless window over an XY pad element's rectangle
// with knobs (small child windows) that the mouse moves. A knob's centre
// maps linearly onto a value pair: x from minX at the left edge to maxX at
// the right, y from minY at the bottom edge to maxY at the top. A move by the
// mouse is reported to the owner as "SliderChanged" with that pair; programs
// place knobs silently by value, promille or percent.
//
// Knob geometry is kept here (pixels, pad coordinates) and mirrored to the
// knob windows when a window system runs, so the mapping works without one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Surface.h"
#include "platform/gui/Types.h"

class ElementControl;
class MCInterface;
class MCToolBox2;

class TimeAndTuneForm {
 public:
  TimeAndTuneForm();
  ~TimeAndTuneForm();
  TimeAndTuneForm(const TimeAndTuneForm&) = delete;
  TimeAndTuneForm& operator=(const TimeAndTuneForm&) = delete;

  // When true every mouse handler returns at once (keys and drops still go on).
  bool NoTouch = false;

  void UnloadAll();
  void CreateSlider(int32_t knob, int32_t startX, int32_t startY, int32_t width, int32_t height);
  // Takes the knob's sizes from a window's size in twips.
  void SetSliderForm(int32_t knob, plat::gui::Hwnd window);
  void SetLimits(double minX, double maxX, double minY, double maxY);
  void Create(ElementControl* owner, MCInterface* interfaceobject, MCToolBox2* toolobject, int32_t elementindex,
              int32_t knobs);
  // Moves the knob's top-left corner by (dx, dy): the drag step, holding the
  // knob's centre on the pad. Reports.
  void SetSliderToMove(int32_t dx, int32_t dy, int32_t knob);
  // The same for a press on the knob. Reports.
  void SetSliderTo(int32_t dx, int32_t dy, int32_t knob);
  void SetTTValues(double x, double y, int32_t knob);
  void SetTTValuesByPromille(int32_t x, int32_t y, int32_t knob);
  void SetTTValuesByPercent(int32_t x, int32_t y, int32_t knob);
  void GetTTValues(double& x, double& y, int32_t knob);
  void GetTTValuesByPromille(int32_t& x, int32_t& y, int32_t knob);
  void GetTTValuesByPercent(int32_t& x, int32_t& y, int32_t knob);

  // The mouse on the bare pad and on a knob (pad or knob pixels), as the
  // windows' handlers pass it on; `buttons` is the button pressed (down) or
  // the buttons held (move).
  void padMouseDown(int32_t buttons, double x, double y);
  void padMouseMove(int32_t buttons, double x, double y);
  void knobMouseDown(int32_t knob, int32_t buttons, double x, double y);
  void knobMouseMove(int32_t knob, int32_t buttons, double x, double y);

  // The pad's window and a knob's window (0 when there is none).
  plat::gui::Hwnd hwnd() const { return window_; }
  plat::gui::Hwnd knobWindow(int32_t knob) const;
  int32_t knobCount() const { return static_cast<int32_t>(knobs_.size()) - 1; }
  // A loaded knob's placement in pad pixels.
  bool knobRect(int32_t knob, int32_t& left, int32_t& top, int32_t& width, int32_t& height) const;
  int32_t padWidth() const { return padWidth_; }
  int32_t padHeight() const { return padHeight_; }
  // Shows or hides the knobs and the pad window.
  void showKnob(int32_t knob, bool visible);
  void show(bool visible);

  // A line of this colour joins the knobs' centres, knob 1 to the last, over
  // the pad's background (a pad whose knobs are the points of a curve).
  void SetLineColour(std::optional<plat::Pixel> colour) { lineColour_ = colour; }
  // Keeps what is drawn on the pad now as the background the line is drawn over.
  void KeepBackground();

 private:
  struct Knob {
    bool loaded = false;
    int32_t left = 0, top = 0, width = 0, height = 0;
    int32_t halfWidth = 0, halfHeight = 0;
    plat::gui::Hwnd window = 0;
  };
  Knob* knobAt(int32_t knob);
  void ensureKnobs(int32_t knob);
  void makeWindow();
  void installHandlers(plat::gui::Hwnd window, int32_t knob);
  void moveKnob(Knob& k, int32_t left, int32_t top);
  // Centres the knob at the pixel (cx, cy), clamped to the pad.
  void placeCentre(Knob& k, int32_t cx, int32_t cy);
  bool CalcSliderValues(int32_t knob);
  bool CalcSliderPromille(int32_t knob);
  bool centreOf(int32_t knob);
  void RaiseSliderChanged();
  void drawLine();

  std::vector<Knob> knobs_;  // knob 0 is the unused template
  ElementControl* owner_ = nullptr;
  MCInterface* interface_ = nullptr;
  MCToolBox2* tool_ = nullptr;
  int32_t elementIndex_ = 0;
  std::string appPath_;
  int32_t padWidth_ = 0, padHeight_ = 0;
  double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
  int32_t centreX_ = 0, centreY_ = 0;
  double valueX_ = 0, valueY_ = 0;
  int32_t promilleX_ = 0, promilleY_ = 0;
  plat::gui::Hwnd window_ = 0;
  std::optional<plat::Pixel> lineColour_;
  plat::Surface background_;
};
