#pragma once
// The start-up's video player: a borderless black window over the whole
// screen in which the media control interface plays, under the alias
// Animation, first the intro video (which the user may cut short with the
// left mouse button or Escape) and then the preloader video, looping while
// the rest of the start-up runs. Holding Shift at start skips both.
//
// The main module loads it before the skin engine starts, stops the
// preloader with "stop Animation" once the first scenes are loaded, and
// closes and unloads it after the main scene is shown. The preloader only
// moves while a message loop passes, which the start-up's pauses do.
#include <cstdint>
#include <string>
#include <string_view>

#include "control/AppContext.h"
#include "engine/MciCommand.h"
#include "platform/gfx/Geometry.h"
#include "platform/gui/Types.h"

class FoundationContext;

class qB_VideoPlayer {
 public:
  // Loading the form: made hidden, black, without a task-bar button.
  qB_VideoPlayer(AppContext& app, FoundationContext& foundation, MciSendString send = systemMci());
  // Unloading it: the window goes, and a video still open is closed with it
  // (a start-up that ended early never reached CloseVideo).
  ~qB_VideoPlayer();
  qB_VideoPlayer(const qB_VideoPlayer&) = delete;
  qB_VideoPlayer& operator=(const qB_VideoPlayer&) = delete;

  // The video windows' sizes, centred on the screen.
  static constexpr plat::Size kIntroSize{480, 360};
  static constexpr plat::Size kPreloaderSize{320, 100};

  std::string SendMCI(std::string_view command);
  std::string OpenPreloaderVideo(const std::string& path);
  std::string OpenIntroVideo(const std::string& path);
  std::string PlayIntroVideo();
  std::string PlayPreloaderVideo();
  void CloseVideo();
  // The whole sequence; `systemFolder` ends in "\".
  void PlayIntros(const std::string& systemFolder);

  plat::gui::Hwnd hWnd() const { return form_; }

 private:
  std::string openVideo(const std::string& path, plat::Size video);
  // The file in the media folder, else in the program folder, else "".
  std::string findVideo(const std::string& name, const std::string& mediaFolder);
  // The intro's end: it stopped, its status fails, or the user cut it short.
  bool introOver();
  void pumpAndWait(uint32_t ms);

  AppContext& app_;
  FoundationContext& foundation_;
  MciSendString send_;
  plat::gui::Hwnd form_ = 0;
  bool videoOpen_ = false;
};
