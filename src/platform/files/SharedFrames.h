#pragma once
// The 16-bit stereo frames of sound files read whole, kept once for everyone
// who reads the same unchanged file while any of them still holds them: the
// engine playing a long sample and the wave editor showing it share one copy
// instead of holding one each.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace plat::files {

using Frames16 = std::vector<int16_t>;  // interleaved left, right
using SharedFrames = std::shared_ptr<const Frames16>;

// The frames of the file at `host` as someone read them before, when the file
// has not changed since (same size and time) and they are still held; else
// what `read` gives, kept for the next reader. Null when `read` gives nothing.
SharedFrames sharedFrames(const std::filesystem::path& host, const std::function<Frames16()>& read);

// The frames of `frames`, read by sharedFrames, as the caller's own to change
// and reuse, where it held their last share (which goes; no later reader is
// handed them); empty, the share as it was, where others still hold them.
Frames16 takeLastShare(SharedFrames& frames);

// Sound in memory, as its holders tell it, each block of frames counted once
// however many hold it: the engine playing a sample, the wave editor showing
// it and its undo keeping it hold one copy, not three.
class HeldFrames {
 public:
  // Frames one holds (alone, or a share of them): their room, once.
  void add(const Frames16& frames);
  void add(const SharedFrames& frames) {
    if (frames) add(*frames);
  }
  // Other sound memory its holder alone has.
  void addBytes(std::size_t bytes) { bytes_ += bytes; }
  std::size_t bytes() const { return bytes_; }

 private:
  std::unordered_set<const Frames16*> seen_;
  std::size_t bytes_ = 0;
};

// Frames of a read given up, let go on a thread of their own: handing the
// room of an hour's read back to the system (in a checked build, every byte
// of it marked free) would hold the interface's thread after Cancel.
void letGoAside(Frames16 frames);
// The same for a read of float samples given up.
void letGoAside(std::vector<float> samples);
// A share of frames others may still hold, let go the same way where it was
// the last (the frames are freed on that thread); else at once.
void letGoAside(SharedFrames frames);
// The bytes of such frames not yet handed back: still the program's.
std::size_t bytesBeingLetGo();

// A sound being read whole for someone who waits for it under a progress
// window (the song's tracks, the effects studio) while the interface goes
// on: the room its frames take is the program's sound from the start of the
// read, for as long as the object lives.
class SoundBeingRead {
 public:
  explicit SoundBeingRead(std::size_t bytes);
  ~SoundBeingRead();
  SoundBeingRead(const SoundBeingRead&) = delete;
  SoundBeingRead& operator=(const SoundBeingRead&) = delete;

 private:
  std::size_t bytes_;
};
// The bytes of the sounds being read so now.
std::size_t bytesBeingRead();

// Empty frames with room for `samples` samples, not yet touched, in large
// pages where long (an edit writes them whole).
Frames16 withRoomFor(std::size_t samples);

}  // namespace plat::files
