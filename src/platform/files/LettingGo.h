#pragma once
// The files layer's own letting go (not for callers outside it): what keeps
// a caller waiting for the system is done on a thread of its own.
#include <cstddef>
#include <filesystem>

namespace plat::files {

// Two kinds of letting go keep a caller waiting for the system: a mapping,
// until every processor that ran one of the program's threads has forgotten
// it (mapped pictures go by the hundred between the start's steps, tens of
// milliseconds), and the blocks of a file whose last name goes, which the
// system frees there and then (a second and more for the gigabytes of an
// earlier export that a new one replaces). A thread of its own does both:
// mappings neighbours in one call, and a file held open until its name is
// gone is closed there. It lives as long as the process.
void unmapLater(void* base, std::size_t length);
void closeLater(int fd);
// Waits until every file handed over is closed; true when one was still
// open. A write the disk has no room for asks it first: the room a file
// whose name went takes back is the disk's as soon as the name goes, however
// busy the machine (a take in the temporary folder, where the last one lay).
bool closedNow();

// The file a name leads to, held while the name is replaced or removed, so
// that the letting-go thread frees its blocks, not the caller. Only a plain
// file has blocks to free; nothing to hold is nothing to wait for.
class HeldUntilGone {
 public:
  explicit HeldUntilGone(const std::filesystem::path& host);
  HeldUntilGone(const HeldUntilGone&) = delete;
  HeldUntilGone& operator=(const HeldUntilGone&) = delete;
  // Where the name still leads to it, closing frees nothing: it is closed here.
  ~HeldUntilGone();
  void nameGone();

 private:
  int fd_ = -1;
};

}  // namespace plat::files
