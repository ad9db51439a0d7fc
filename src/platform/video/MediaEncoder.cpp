/*
 * Holds a fixed table of profiles and re-encodes a video by one of them. encode() finds the
 * profile by name, hands its bit rates to reencode(), then opens the written file to measure it.
 * statistics() returns those measurements until the next encode() resets them.
 */
#include "platform/video/MediaEncoder.h"

#include <iterator>

#include "platform/files/Files.h"
#include "platform/text/Text.h"
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoFiles.h"

namespace plat::video {

namespace {

struct ProfileRecord {
  const char* name;
  const char* type;
  int64_t videoBits, soundBits;
  const char* description;
};

constexpr ProfileRecord kProfiles[] = {
    {"Web video (256 kbit/s)", "VIDEO", 192000, 64000,
     "For the web: pictures at 192 kbit/s, stereo sound at 64 kbit/s."},
    {"Broadband video (768 kbit/s)", "VIDEO", 640000, 128000,
     "For fast connections: pictures at 640 kbit/s, stereo sound at 128 kbit/s."},
    {"High quality video (2 Mbit/s)", "VIDEO", 1872000, 128000,
     "For playing from disk: pictures at 1872 kbit/s, stereo sound at 128 kbit/s."},
    {"Sound only (128 kbit/s)", "AUDIO", 0, 128000, "Stereo sound at 128 kbit/s, no pictures."},
};

const ProfileRecord* find(const std::string& name) {
  for (const ProfileRecord& p : kProfiles)
    if (plat::text::equalsNoCase(name, p.name)) return &p;
  return nullptr;
}

}  // namespace

int32_t MediaEncoder::profileCount() const { return static_cast<int32_t>(std::size(kProfiles)); }

bool MediaEncoder::profile(int32_t index, Profile& out) const {
  // A refused index leaves `out` untouched.
  if (index < 0 || index >= profileCount()) return false;
  const ProfileRecord& p = kProfiles[index];
  out = {p.name, p.type, p.description};
  return true;
}

std::string MediaEncoder::description(const std::string& profileName) const {
  const ProfileRecord* p = find(profileName);
  return p != nullptr ? p->description : std::string();
}

bool MediaEncoder::encode(const std::string& source, const std::string& target, const std::string& profileName) {
  // Cleared before any check, so a failed encode leaves zeros and not the figures of the one
  // before.
  framesPerSecond_ = pictures_ = lengthMs_ = 0;
  const ProfileRecord* p = find(profileName);
  // A sound-only profile is listed but refused here, before any file is touched.
  if (p == nullptr || !plat::text::equalsNoCase(p->type, "VIDEO")) return false;
  VideoEncoding e;
  e.container = "asf";
  e.encoder = "wmv2";
  e.bitRate = p->videoBits;
  e.audioEncoder = "wmav2";
  e.audioBitRate = p->soundBits;
  const auto targetFile = plat::files::toHost(target);
  if (!reencode(plat::files::toHost(source), targetFile, e)) return false;
  // A file that was written but cannot be opened again still counts as success; the statistics
  // then stay 0.
  if (auto written = VideoDecoder::open(targetFile)) {
    framesPerSecond_ = written->framesPerSecond();
    lengthMs_ = written->lengthMs();
    // Derived from the length, not counted, and rounded down: 10000 ms at 25 per second gives 250,
    // 1990 ms gives 49.
    pictures_ = lengthMs_ * framesPerSecond_ / 1000;
  }
  return true;
}

void MediaEncoder::statistics(int32_t& framesPerSecond, int32_t& pictures, int32_t& lengthMs) const {
  framesPerSecond = framesPerSecond_;
  pictures = pictures_;
  lengthMs = lengthMs_;
}

}  // namespace plat::video
