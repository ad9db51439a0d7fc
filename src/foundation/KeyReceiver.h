#pragma once
// The hidden window that ends the full-screen 3D view (Receiver). The
// full-screen call hands its handle to the engine, so that the keys pressed
// while the 3D view fills the screen reach it; any key pressed then switches
// the screen mode back, puts the 3D window back into its scene and ends the
// full-screen state.
#include "platform/gui/Types.h"

class WindowServices;

class Receiver {
 public:
  static constexpr int32_t WidthTwips = 4800;
  static constexpr int32_t HeightTwips = 3600;

  // Loads the window, hidden.
  explicit Receiver(WindowServices& services);
  ~Receiver();
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;

  // Set by the engine proxy's full-screen call; nothing here reads it.
  bool fullScreenInUse = false;

  plat::gui::Hwnd hWnd() const { return hwnd_; }
  // What a key pressed or typed runs.
  void restore();

 private:
  void switchScreenBack();

  WindowServices& services_;
  plat::gui::Hwnd hwnd_ = 0;
};
