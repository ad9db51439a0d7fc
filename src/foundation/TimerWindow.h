#pragma once
// The hidden timer window (iconForm). Its two timers keep working while
// something modal holds the user-interface thread and the main loop stands
// still: every 40 ms it keeps the engine's display windows drawn (while an
// outside modal window is up, and while the 3D studio is shown); every 200 ms
// it takes in finished downloads and serves conversion requests, a small file
// protocol through which outside wizard programs ask for the current mix's
// facts or a video of it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/gui/Types.h"

class WindowServices;

class iconForm {
 public:
  static constexpr uint32_t BtimerId = 1;
  static constexpr uint32_t BTimer2Id = 2;
  static constexpr uint32_t BtimerInterval = 40;
  static constexpr uint32_t BTimer2Interval = 200;
  // The fixed marker of every result file, which the requesting programs check.
  static constexpr const char* ResultMarker = "QB4CONV";

  // Loads the window (hidden) and starts both timers.
  explicit iconForm(WindowServices& services);
  ~iconForm();
  iconForm(const iconForm&) = delete;
  iconForm& operator=(const iconForm&) = delete;

  plat::gui::Hwnd hWnd() const { return hwnd_; }

  void Btimer_Timer();
  void BTimer2_Timer();
  // The video job of a conversion request.
  void DarvoCall();

  // The downloader library's is-download-active query (1 while the address
  // is still being downloaded).
  std::function<int32_t(std::string_view url)> isDownloadActive;

 private:
  void takeInDownloads();
  void serveConversionRequest();
  void answerWithFacts(int32_t taskId);
  // Removes the request served; where it stays, its task id stays the last served.
  void requestServed();
  std::string programFile(std::string_view name) const;

  WindowServices& services_;
  plat::gui::Hwnd hwnd_ = 0;
  int32_t animTickCount_ = 0;
};
