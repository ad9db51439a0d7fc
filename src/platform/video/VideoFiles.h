#pragma once
// The video export's file steps: the compressors an AVI can be written with,
// joining a rendered AVI with its sound track, and re-encoding a video into
// another format.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video/VideoWriter.h"

namespace plat::video {

// The video compressors this machine has, by their registered names, in the
// order they were installed.
std::vector<std::string> installedCompressors();
// How an AVI is written with the compressor of that name (compared without
// case); "" writes uncompressed pictures. Nothing for a compressor this
// machine lacks.
std::optional<VideoEncoding> aviEncoding(std::string_view compressor);

// `target` becomes an AVI of `video`'s pictures, unchanged, with `sound`
// (44100 Hz 16-bit stereo frames, interleaved) as its sound track.
bool addSoundTrack(const std::filesystem::path& video, const std::filesystem::path& target,
                   const std::vector<int16_t>& sound);

// The same join a stretch at a time, the sound made as it is needed: a
// long song's sound track costs no more memory than a short one's, and the
// caller may show how far it has come between the stretches, or stop.
class SoundTrackJoin {
 public:
  // Gives the next `frames` frames of the sound into `out`.
  using Sound = std::function<void(int16_t* out, int64_t frames)>;
  // Nothing when `video` cannot be read or `target` cannot be written.
  static std::unique_ptr<SoundTrackJoin> begin(const std::filesystem::path& video, const std::filesystem::path& target,
                                               int64_t soundFrames, Sound sound);
  // A target not written whole is removed.
  ~SoundTrackJoin();
  SoundTrackJoin(const SoundTrackJoin&) = delete;
  SoundTrackJoin& operator=(const SoundTrackJoin&) = delete;

  // Writes the pictures and the sound of the next stretch (about a second of
  // the sound); after the last, the file is whole. False when a write failed.
  [[nodiscard]] bool step();
  bool complete() const;
  // The part of the sound written, 0 to 1.
  double done() const;

 private:
  struct Remux;
  explicit SoundTrackJoin(std::unique_ptr<Remux> remux);
  std::unique_ptr<Remux> remux_;
};

// The first sound track of a video as 44100 Hz 16-bit stereo frames,
// interleaved; nothing when it has none of that rate and layout.
std::optional<std::vector<int16_t>> readSoundTrack(const std::filesystem::path& video);

// `target` becomes `source`'s pictures, at their size and frame rate, and its
// sound track, encoded as `encoding` says.
bool reencode(const std::filesystem::path& source, const std::filesystem::path& target, const VideoEncoding& encoding);

}  // namespace plat::video
