#pragma once
// The media control interface's "mpegVideo" device: a video file decoded
// into a window of its own. Opened with
//   open "PATH" type mpegVideo alias NAME [parent HWND] [style child|popup]
// it makes its window (a child of HWND with style child) at 0, 0 in the
// video's own size, shown at once with the first picture, so the picture is
// there as soon as the parent shows (on the real clock, a device opened while
// the video libraries are still being loaded ahead stands black, its file
// opened and played from its start once they came; a status waits for them).
// Then:
//   put NAME window at X Y W H   places and sizes the window (negative
//                                places allowed); the picture is scaled
//   play NAME [repeat]           plays from where it stands (from the start
//                                when it stood at the end); repeat loops
//   stop NAME, pause NAME, resume NAME
//   status NAME mode|length|position    "playing", "paused" or "stopped"; ms
//   close NAME                   the window goes with the device
// Pictures advance on the millisecond clock, from a window-system timer, so
// they move whenever a message loop passes; a late pass skips pictures.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/Surface.h"
#include "platform/gui/Types.h"
#include "platform/media/MciWords.h"

namespace plat::video {
class VideoDecoder;
}
namespace plat::gui {
class WindowSystem;
}

namespace plat::media {

constexpr int32_t kMciErrInvalidFile = 296;

class VideoDevice {
 public:
  // Opens the device for an "open" command whose type is mpegVideo; the
  // error code and no device when it fails.
  static std::unique_ptr<VideoDevice> open(const mci::Words& w, int32_t& error);
  ~VideoDevice();
  VideoDevice(const VideoDevice&) = delete;
  VideoDevice& operator=(const VideoDevice&) = delete;

  const std::string& alias() const { return alias_; }
  const std::string& path() const { return path_; }
  plat::gui::Hwnd window() const { return window_; }
  bool playing();
  bool repeating() const { return repeat_; }

  mci::Result command(const std::string& verb, const mci::Words& w);

 private:
  enum class Mode { Stopped, Playing, Paused };
  VideoDevice() = default;
  int32_t position();
  void play(int32_t fromMs);
  void halt(Mode to);
  // The decoder at the file's first picture; false when it cannot read it.
  bool openDecoder();
  // Whether the decoder is there, opening it when it waited for the video
  // libraries and they came (or, with `wait`, once they come).
  bool decoderReady(bool wait);
  // Decodes up to the picture due now and shows it.
  void advance();
  void showPicture();
  // The window system while the window is still there; nullptr once it went
  // (with its parent, or with the whole window system: a device left open
  // then must not touch a later window that got the same handle).
  plat::gui::WindowSystem* windows() const;

  std::string alias_;
  std::string path_;
  std::unique_ptr<plat::video::VideoDecoder> decoder_;
  plat::gui::Hwnd window_ = 0;
  uint32_t timer_ = 0;
  int32_t lengthMs_ = 0;
  Mode mode_ = Mode::Stopped;
  bool repeat_ = false;
  bool waiting_ = false;    // for the video libraries, before the decoder opens
  bool placed_ = false;     // by "put", so the window keeps its place and size
  int32_t positionMs_ = 0;  // while playing: where the play started
  uint32_t startedAt_ = 0;
};

}  // namespace plat::media
