#pragma once
// The borderless window of a pop-up scroller. It covers the scroller's
// rectangle; the scroller draws into it with its origin at the scroller's
// top-left corner. A left press and a release become element mouse events at
// scene coordinates (window position plus the origin handed over last), keys
// go to the skin engine's key handling, drops to the scroller.
#include <cstdint>
#include <string>

#include "skin/elements/WindowCanvas.h"

class MCInterface;

class PopUpScrollForm : public WindowCanvas {
 public:
  PopUpScrollForm() = default;
  ~PopUpScrollForm() override;
  PopUpScrollForm(const PopUpScrollForm&) = delete;
  PopUpScrollForm& operator=(const PopUpScrollForm&) = delete;

  // Keeps them, the scroller's scene and its index, and the scroller's
  // rectangle as the origin; makes the (hidden) window at that rectangle.
  void Create(ElementControl* scroller, MCInterface* interfaceobject, int32_t elementindex);
  // The origin for mapping mouse events; the window moves to the scroller's
  // rectangle as the scroller has it now.
  void SetPopUpPosition(int32_t left, int32_t top);
  void GetPopUpPosition(int32_t& left, int32_t& top, int32_t& width, int32_t& height);
  // Hides the window and lets go of the facade and the scroller.
  void UnloadAll();
  bool permanent = false;

 private:
  bool handle(plat::gui::Message& m);

  ElementControl* scroller_ = nullptr;
  MCInterface* interface_ = nullptr;
  int32_t elementIndex_ = 0;
  std::string sceneName_;
  int32_t sceneIndex_ = 0;
  int32_t originLeft_ = 0;
  int32_t originTop_ = 0;
};
