#pragma once
// Writes pictures, and sound beside them, as a video file at a fixed frame
// rate: by default an AVI of MPEG-4 pictures without sound. With the default
// encoding the bytes depend only on the pictures, so a file written twice
// from the same pictures is the same file.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"

namespace plat::video {

struct VideoEncoding {
  std::string container = "avi";  // FFmpeg's name of the file format
  std::string encoder = "mpeg4";  // FFmpeg's name of the picture encoder
  int64_t bitRate = 0;            // bits per second; 0 keeps a fixed, fine quantiser
  // The sound track: FFmpeg's name of the sound encoder, "" for none. The
  // sound is 44100 Hz stereo.
  std::string audioEncoder;
  int64_t audioBitRate = 0;
  // The picture encoder's own options, by FFmpeg's names.
  std::vector<std::pair<std::string, std::string>> options;
};

class VideoWriter {
 public:
  // nullptr when the file cannot be made or the size cannot be encoded
  // (width and height must be even).
  static std::unique_ptr<VideoWriter> create(const std::filesystem::path& hostFile, Size size, int framesPerSecond,
                                             const VideoEncoding& encoding = {});
  // A video that was not finished is removed.
  ~VideoWriter();
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  // The next picture; false when it has another size or cannot be encoded.
  bool add(const Surface& picture);
  // More of the sound track (16-bit stereo frames, interleaved); false when
  // the video has none or it cannot be encoded.
  bool addSound(const int16_t* frames, int64_t count);
  // Writes what the encoders hold back and the file's index.
  bool finish();

 private:
  struct State;
  explicit VideoWriter(std::unique_ptr<State> s);
  std::unique_ptr<State> s_;
};

// A VideoWriter whose encoder works on a thread of its own: pictures are
// handed over as they are made, and the next ones are drawn while earlier
// ones are encoded. Only a few wait; `add` waits for room beyond them.
class VideoWriterThread {
 public:
  // nullptr as VideoWriter::create.
  static std::unique_ptr<VideoWriterThread> create(const std::filesystem::path& hostFile, Size size,
                                                   int framesPerSecond, const VideoEncoding& encoding = {});
  // Stops the encoder where it is: a video not finished is removed.
  ~VideoWriterThread();
  VideoWriterThread(const VideoWriterThread&) = delete;
  VideoWriterThread& operator=(const VideoWriterThread&) = delete;

  // The next picture; false once a picture could not be encoded.
  bool add(Surface picture);
  // Encodes the pictures still waiting and finishes the file.
  bool finish();

 private:
  static constexpr std::size_t kWaiting = 4;
  explicit VideoWriterThread(std::unique_ptr<VideoWriter> writer);
  void encode();

  std::unique_ptr<VideoWriter> writer_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Surface> waiting_;
  bool failed_ = false;
  bool ending_ = false;    // no more pictures come
  bool stopping_ = false;  // the waiting ones are dropped
  bool finished_ = false;
  std::thread encoder_;
};

}  // namespace plat::video
