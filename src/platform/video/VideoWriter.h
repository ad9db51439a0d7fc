#pragma once
// Writes pictures, and sound beside them, as a video file at a fixed frame
// rate: by default an AVI of MPEG-4 pictures without sound. With the default
// encoding the bytes depend only on the pictures, so a file written twice
// from the same pictures is the same file.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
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
  // The encoder keeps nothing from one keyframe's run of pictures to the next
  // that a player needs, so a fresh encoder can take each run: for a slow
  // encoder without threads of its own, which then runs on several
  // (VideoWriterThread). Its keyframes come once a second.
  bool keyframeRuns = false;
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
  friend class VideoWriterThread;
  struct State;
  explicit VideoWriter(std::unique_ptr<State> s);
  std::unique_ptr<State> s_;
};

// A VideoWriter whose encoding works on threads of its own: pictures are
// handed over as they are made, and the next ones are drawn while earlier
// ones are encoded. With an encoding of `keyframeRuns`, each run of pictures
// from one keyframe to the next is encoded by an encoder of its own, several
// runs side by side; the file is the same whatever the number of encoders.
// Otherwise one encoder takes every picture. Only a few pictures wait (at
// most a run per encoder); `add` waits for room beyond them.
// The bytes of the pictures handed to every VideoWriterThread that its
// encoders have not taken yet: a writer holds at most 32 MiB of them.
std::size_t picturesHeldForEncoders();
// The bytes every writer's encoders work in, each from its opening to its
// end, and the encoded pictures a VideoWriterThread holds for its file: an
// export's memory beside its pictures.
std::size_t encodingHeld();
// The most the two above came to together since the last call (at the first,
// since the start): what an export held between two looks at the memory.
std::size_t takeMostHeldForExports();

class VideoWriterThread {
 public:
  // nullptr as VideoWriter::create. `encoders` is the number of runs encoded
  // side by side, 0 for as many as suit this machine.
  static std::unique_ptr<VideoWriterThread> create(const std::filesystem::path& hostFile, Size size,
                                                   int framesPerSecond, const VideoEncoding& encoding = {},
                                                   int encoders = 0);
  // Stops the encoders where they are: a video not finished is removed.
  ~VideoWriterThread();
  VideoWriterThread(const VideoWriterThread&) = delete;
  VideoWriterThread& operator=(const VideoWriterThread&) = delete;

  // The next picture (a copy is kept until it is encoded); false once a
  // picture could not be encoded.
  bool add(const Surface& picture);
  // The pictures encoded so far.
  int64_t encoded() const;
  // Encodes the pictures still waiting and finishes the file.
  bool finish();
  // As finish, once the pictures still waiting are encoded within `most`;
  // nothing while some are left (no more pictures can be added then).
  std::optional<bool> finishWithin(std::chrono::milliseconds most);

 private:
  struct Work;
  explicit VideoWriterThread(std::unique_ptr<Work> work);
  std::unique_ptr<Work> w_;
};

}  // namespace plat::video
