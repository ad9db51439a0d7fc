#pragma once
// The window that hosts the file-explorer control in the sample pool's
// explorer pane (qB_Ex) and pre-listens the file the user picks in it. The
// sample pool places and sizes the window and its control, gives the control
// its file filters and colours, and shows and hides the pane.
#include <memory>
#include <string>

#include "platform/explorer/QBExplorer.h"
#include "platform/gui/Types.h"

class WindowServices;

class qB_Ex {
 public:
  static constexpr int32_t WidthTwips = 6210;
  static constexpr int32_t HeightTwips = 3795;
  static constexpr int32_t ControlWidthTwips = 5772;
  static constexpr int32_t ControlHeightTwips = 3612;

  // Loads the window, hidden, with its control.
  explicit qB_Ex(WindowServices& services);
  ~qB_Ex();
  qB_Ex(const qB_Ex&) = delete;
  qB_Ex& operator=(const qB_Ex&) = delete;

  plat::gui::Hwnd hWnd() const { return hwnd_; }
  plat::explorer::QBExplorer& qbe() { return *qbe_; }

  // The control's picked-file event.
  void qbe_FilePicked(const std::string& path);

 private:
  WindowServices& services_;
  plat::gui::Hwnd hwnd_ = 0;
  std::unique_ptr<plat::explorer::QBExplorer> qbe_;
};
