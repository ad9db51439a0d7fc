#pragma once
// The small modal progress dialog (VerlaufForm) with a standard frame: a
// title, a bar that fills from left to right inside a frame, and a Cancel
// button. The MP3 decoder starts it, shows it modally and moves the bar from
// its own timer. The controls are laid out relative to the window's size on
// every start, and scaled once per run by the screen's twips per pixel / 12.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/Types.h"

class VerlaufForm {
 public:
  static constexpr int32_t DesignWidthTwips = 4380;
  static constexpr int32_t DesignHeightTwips = 1425;
  static constexpr uint32_t BarColour = 0x0004AFFFu;  // orange, as the system keeps colours (blue, green, red)

  // A control's properties that matter, in the window's pixels; a control
  // without a font has no FontSize.
  struct Control {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    std::optional<double> FontSize;
    bool Visible = true;
    std::string Caption;
  };

  VerlaufForm();
  ~VerlaufForm();
  VerlaufForm(const VerlaufForm&) = delete;
  VerlaufForm& operator=(const VerlaufForm&) = delete;

  bool CancelClick = false;
  double awert = 0.0;
  // The one-time scaling has been done; kept when the window is unloaded.
  bool FontEinmal = false;

  Control Titel;
  Control Farbe;
  Control Rahmen;
  Control Cancel;
  // The time the work will still take, written over the bar (empty: none).
  Control TimeLeft;

  // Loads the window when it is not loaded, resets, lays out and titles it;
  // does not show it.
  void Starten(const std::string& title);
  void SetProzent(double fraction);
  void SetTimeLeft(const std::string& text);
  // Closes (unloads) the window.
  void Beenden();
  void Cancel_Click();
  // For work that cannot be given up: until the window is unloaded.
  void HideCancel();

  // Shows the window and runs a modal loop until it is unloaded (Beenden or
  // Cancel) or `until` answers true.
  void ShowModal(const std::function<bool()>& until = {});
  // Shows the window, without a Cancel button, for a caller that works
  // without passing a message loop and moves the bar between its steps: the
  // screen shows the window and every move of the bar at once.
  void ShowWhileWorking();
  // Moves the window to the foot of a note shown for the same work, where the
  // note's buttons would be, so that the note's text stays readable above it.
  void PlaceAtFootOf(plat::gui::Hwnd note);

  bool loaded() const { return hwnd_ != 0; }
  plat::gui::Hwnd hWnd() const { return hwnd_; }
  // The window's placement in twips.
  int32_t Left() const { return left_; }
  int32_t Top() const { return top_; }

 private:
  void load();
  void designLayout();
  void CenterOnScreen();
  void SizeToParent(Control& control, double widthFactor, double heightFactor) const;
  void PlaceInParent(Control& control, double horizontalFactor, double verticalFactor) const;
  static void SetBarWidth(Control& bar, const Control& frame, double fraction);
  void ScaleControlsOnce();
  int32_t parentWidth() const;
  int32_t parentHeight() const;
  // The bar's last column, partly filled: 0 to kShades.
  int32_t lastColumnShade() const;
  void draw();
  bool handle(plat::gui::Message& m);

  plat::gui::Hwnd hwnd_ = 0;
  int32_t left_ = 0;
  int32_t top_ = 0;
  bool cancelPressed_ = false;
  bool working_ = false;
  static constexpr uint32_t kShadeEveryMs = 250;
  uint32_t drawnAt_ = 0;
};
