#pragma once
// The video export's file steps: the compressors an AVI can be written with,
// joining a rendered AVI with its sound track, and re-encoding a video into
// another format.
#include <cstdint>
#include <filesystem>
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

// The first sound track of a video as 44100 Hz 16-bit stereo frames,
// interleaved; nothing when it has none of that rate and layout.
std::optional<std::vector<int16_t>> readSoundTrack(const std::filesystem::path& video);

// `target` becomes `source`'s pictures, at their size and frame rate, and its
// sound track, encoded as `encoding` says.
bool reencode(const std::filesystem::path& source, const std::filesystem::path& target, const VideoEncoding& encoding);

}  // namespace plat::video
