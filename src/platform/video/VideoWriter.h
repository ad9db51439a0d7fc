#pragma once
// Writes pictures as an AVI video of MPEG-4 pictures at a fixed frame rate.
// The bytes depend only on the pictures, so a file written twice from the
// same pictures is the same file.
#include <filesystem>
#include <memory>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"

namespace plat::video {

class VideoWriter {
 public:
  // nullptr when the file cannot be made or the size cannot be encoded
  // (width and height must be even).
  static std::unique_ptr<VideoWriter> create(const std::filesystem::path& hostFile, Size size, int framesPerSecond);
  // A video that was not finished is removed.
  ~VideoWriter();
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  // The next picture; false when it has another size or cannot be encoded.
  bool add(const Surface& picture);
  // Writes what the encoder holds back and the file's index.
  bool finish();

 private:
  struct State;
  explicit VideoWriter(std::unique_ptr<State> s);
  std::unique_ptr<State> s_;
};

}  // namespace plat::video
