#pragma once
// Reads the pictures of a video file (AVI, MPEG and whatever else FFmpeg's
// libraries know) one after the other, in the order they are shown. A
// picture is only converted to pixels when it is asked for, so a player that
// has fallen behind skips pictures for the price of decoding them.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"

namespace plat::video {

class VideoDecoder {
 public:
  // nullptr when the file is missing or holds no video stream that decodes.
  static std::unique_ptr<VideoDecoder> open(const std::filesystem::path& hostFile);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  Size size() const;
  // The length of the video: the end of its last picture.
  int32_t lengthMs() const;
  // How long one picture shows (from the stream's frame rate; 40 when it has none).
  int32_t frameMs() const;
  // Pictures per second, to the nearest whole number (25 when it has none).
  int framesPerSecond() const;

  // Decodes the next picture; false at the end of the video or on a broken one.
  bool next();
  // When the current picture starts to show, from the start of the video.
  int32_t pictureTimeMs() const;
  // The current picture scaled to `into`'s size, opaque; false before the
  // first next() or for an empty surface.
  bool picture(Surface& into);
  // Back to the start: the next next() gives the first picture again.
  bool rewind();

 private:
  struct State;
  explicit VideoDecoder(std::unique_ptr<State> s);
  std::unique_ptr<State> s_;
};

}  // namespace plat::video
