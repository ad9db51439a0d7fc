#pragma once
// The skinned colour picker: a modal dialog with a grid of colour swatches and
// two buttons. The user clicks a swatch to select it and confirms with the
// second button or Enter, or cancels with the first button or Escape; the
// caller receives the number of the chosen swatch (from 1) or 0. Nothing in
// the program makes one; it completes the element kit.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"
#include "platform/gui/Types.h"
#include "skin/elements/Variant.h"

// The layout of the dialog in pixels, from the swatch count, the swatches per
// row and the two buttons' sizes.
struct ColorPickLayout {
  int32_t rows = 0;
  int32_t width = 0;   // outer width W
  int32_t height = 0;  // outer height H
  int32_t gridLeft = 0;
  plat::Rect button1;
  plat::Rect button2;
  std::vector<plat::Rect> swatches;  // swatch 1 first

  static ColorPickLayout compute(int32_t LabelsN, int32_t LabelsX, plat::Size buttonSize1, plat::Size buttonSize2);
};

class ColorPickForm {
 public:
  // What the picker calls back while it is shown (never: its timer stays off).
  using TimerCallback = std::function<void()>;

  ~ColorPickForm();
  void UnloadAll();
  void SetModalTimerCallBackObject(TimerCallback callbackObject, int32_t timeConst_ms);
  void InitColorPick(const std::string& skinpath, const std::string& PickerCaption, const std::string& Butt01,
                     const std::string& Butt02, int32_t LabelsN, int32_t LabelsX);
  // Shows the dialog modally; answers the chosen swatch or 0.
  int32_t ColorPicker();
  void InitColors(int32_t Field, const std::string& BGRColor);
  std::string GetSelectedColor() const;

  const ColorPickLayout& layout() const { return layout_; }
  int32_t currentSwatch() const { return current_; }
  plat::gui::Hwnd hWnd() const { return window_; }

 private:
  void select(int32_t swatch);
  void close(int32_t answer);
  void draw();
  bool handle(plat::gui::Message& m);

  plat::gui::Hwnd window_ = 0;
  ColorPickLayout layout_;
  std::vector<plat::Pixel> colours_;  // swatch n at n - 1
  std::string button1Text_, button2Text_, skinPath_;
  int32_t current_ = 0;
  int32_t answer_ = 0;
  int32_t chosenColour_ = 0;
  TimerCallback callback_;
  bool callbackOn_ = false;
  int32_t timerInterval_ = 25;
  bool closed_ = false;
};

class MCColorPicker2 {
 public:
  MCColorPicker2();
  ~MCColorPicker2();

  int32_t Set_ModalTimer_CallBackObject(ColorPickForm::TimerCallback callbackObject, int32_t timeConst_ms);
  skin::Variant GetValue(const std::string& parameter);
  int32_t SetValue(const std::string& parameter, const skin::Variant& value);
  int32_t InitColor(int32_t Field, const std::string& BGRColor);
  skin::Variant UniversalObjectBefehl(const std::string& FunctionName, const skin::VariantList& values);
  int32_t InitSkinColorpicker(const std::string& skinpath, const std::string& PickerCaption, const std::string& Butt01,
                              const std::string& Butt02, int32_t LabelsN, int32_t LabelsX);
  int32_t ShowSkinColorpicker();
  int32_t UnloadAll();

  ColorPickForm* form() const { return form_.get(); }

 private:
  std::unique_ptr<ColorPickForm> form_;
};
