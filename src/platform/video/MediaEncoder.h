#pragma once
// The media encoder: converts a rendered AVI with its sound track into a
// Windows Media video (WMV pictures and WMA sound in an ASF file) by one of
// its profiles. Paths are Windows paths.
#include <cstdint>
#include <string>

namespace plat::video {

class MediaEncoder {
 public:
  struct Profile {
    std::string name, type, description;
  };
  // Readies the profile list; nothing comes back.
  void prepare() {}
  int32_t profileCount() const;
  // The profile at `index` (from 0); false past the last one.
  bool profile(int32_t index, Profile& out) const;
  // The description of the profile of that name (without case); "" for an unknown one.
  std::string description(const std::string& profileName) const;
  // Encodes `source` into `target` with the video profile of that name; false
  // when there is no such video profile or the file could not be written.
  bool encode(const std::string& source, const std::string& target, const std::string& profileName);
  // The encode is synchronous: stopping and cancelling find it ended.
  void stop() {}
  void cancel() {}
  // The last encoded video's pictures per second, pictures and length in ms.
  void statistics(int32_t& framesPerSecond, int32_t& pictures, int32_t& lengthMs) const;

 private:
  int32_t framesPerSecond_ = 0, pictures_ = 0, lengthMs_ = 0;
};

}  // namespace plat::video
