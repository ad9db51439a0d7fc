#pragma once
// Two small borderless windows that give an element, or one knob of a pad,
// a window of its own and pass the input there on to the framework:
// Shapy stands over a shaped button and hands presses, releases, keys and
// drops on as if they had happened on the element in its scene; FreeShape is
// a free knob window whose drags ask its parent pad form to move its knob to
// the pointer.
#include <cstdint>
#include <string>

#include "platform/gui/Types.h"
#include "skin/elements/Variant.h"

class ElementControl;
class MCInterface;
class SliderPadForm;

class Shapy {
 public:
  Shapy();
  ~Shapy();
  Shapy(const Shapy&) = delete;
  Shapy& operator=(const Shapy&) = delete;

  void Create(ElementControl* button, MCInterface* interfaceobject, int32_t elementindex);
  void UnloadAll();

  // The window's events, in its own pixels.
  void mouseDown(int32_t Button, int32_t Shift, float x, float y);
  void mouseUp(int32_t Button, int32_t Shift, float x, float y);
  void keyDown(int32_t KeyCode, int32_t Shift);
  void keyUp(int32_t KeyCode, int32_t Shift);
  void oleDrop(const skin::VariantList& drop);

  plat::gui::Hwnd hwnd() const { return window_; }

 private:
  bool handle(plat::gui::Message& m);

  plat::gui::Hwnd window_ = 0;
  MCInterface* interface_ = nullptr;
  ElementControl* button_ = nullptr;
  std::string sceneName_;
  int32_t sceneIndex_ = 0;
  int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  int32_t elementIndex_ = 0;
};

class FreeShape {
 public:
  FreeShape();
  ~FreeShape();
  FreeShape(const FreeShape&) = delete;
  FreeShape& operator=(const FreeShape&) = delete;

  int32_t myindex = 0;
  bool NoTouch = false;

  void Create(ElementControl* creator, MCInterface* interfaceobject, int32_t elementindex, int32_t left, int32_t top,
              int32_t width, int32_t height);
  void SetParentForm(SliderPadForm* form) { parentForm_ = form; }
  void UnloadAll();

  void mouseDown(int32_t Button, int32_t Shift, float x, float y);
  void mouseMove(int32_t Button, int32_t Shift, float x, float y);
  void keyDown(int32_t KeyCode, int32_t Shift);
  void keyUp(int32_t KeyCode, int32_t Shift);
  void oleDrop(const skin::VariantList& drop);

  plat::gui::Hwnd hwnd() const { return window_; }

 private:
  bool handle(plat::gui::Message& m);

  plat::gui::Hwnd window_ = 0;
  MCInterface* interface_ = nullptr;
  ElementControl* creator_ = nullptr;
  SliderPadForm* parentForm_ = nullptr;
  std::string sceneName_;
  int32_t sceneIndex_ = 0;
  int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  int32_t elementIndex_ = 0;
};
