/*
 * Moves bytes between memory and open files, copying through a heap buffer that each call takes
 * and frees itself. The direct pair opens the caller's file a second time, works in pieces of up
 * to 1 MiB and closes that second descriptor before returning. readExactly loops until it has
 * everything, while writeSome moves one piece and leaves the rest to its caller's loop. Transfers
 * carry their own offset, so the file's position moves only when writeSome gets a negative one.
 */
#include "platform/files/ByteTransfer.h"
#include "platform/files/LettingGo.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace plat::files {

namespace files_bounce {

namespace {

// A buffer of `bytes` at an edge of `align`, for one call: nothing stays
// taken between calls beside what the program tells it holds.
struct Free {
  void operator()(char* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<char, Free>;
// aligned_alloc wants a size that is a multiple of the alignment, which both piece sizes are; the
// result is null when memory runs out.
Buffer buffer(std::size_t bytes, std::size_t align = alignof(std::max_align_t)) {
  return Buffer(static_cast<char*>(std::aligned_alloc(align, bytes)));
}

// A piece of a transfer past the cache.
constexpr std::size_t kDirectPiece = std::size_t(1) << 20;

// The open file `fd` once more, for transfers past the cache; -1 where its
// file system takes none.
int directlyOpened(int fd) {
  const std::string again = "/proc/self/fd/" + std::to_string(fd);
  // A fresh open has its own status flags, where a dup would share them and put O_DIRECT on the
  // caller's descriptor too. O_RDWR means the file must be writable even for a read.
  return ::open(again.c_str(), O_RDWR | O_DIRECT | O_CLOEXEC);
}

}  // namespace

std::optional<uint64_t> writeDirect(int fd, const char* from, std::size_t count, uint64_t offset) {
  const int direct = directlyOpened(fd);
  const Buffer kept = buffer(kDirectPiece, kDirectAlign);
  char* through = kept.get();
  if (direct < 0 || through == nullptr) {
    if (direct >= 0) ::close(direct);
    return std::nullopt;
  }
  uint64_t done = 0;
  while (done < count) {
    const std::size_t n = std::min(kDirectPiece, std::size_t(count - done));
    std::memcpy(through, from + done, n);
    const ssize_t put = ::pwrite(direct, through, n, static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    // A short write ends the loop uncounted, so the answer covers whole pieces only.
    if (put != static_cast<ssize_t>(n)) break;
    done += n;
  }
  ::close(direct);
  if (done == 0 && count > 0) return std::nullopt;  // refused, or nothing taken: the cache's way tells which
  return done;
}

bool readDirect(int fd, uint64_t offset, char* out, std::size_t count) {
  const int direct = directlyOpened(fd);
  const Buffer kept = buffer(kDirectPiece, kDirectAlign);
  char* through = kept.get();
  bool ok = direct >= 0 && through != nullptr;
  // Starts at the block's edge below: offset 5000 gives 4096, and the first 904 bytes read are
  // skipped. After a full piece both stand at 1052672, so later pieces skip nothing.
  uint64_t at = offset / kDirectAlign * kDirectAlign;
  while (ok && count > 0) {
    const ssize_t got = ::pread(direct, through, kDirectPiece, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    ok = got > 0 && uint64_t(got) > offset - at;
    if (!ok) break;
    const std::size_t n = std::min(count, std::size_t(uint64_t(got) - (offset - at)));
    std::memcpy(out, through + (offset - at), n);
    out += n;
    count -= n;
    offset += n;
    at += uint64_t(got);
  }
  if (direct >= 0) ::close(direct);
  return ok;
}

}  // namespace files_bounce

bool readExactly(int fd, uint64_t offset, void* out, std::size_t count) {
  auto* to = static_cast<char*>(out);
  // Without memory for the buffer, the read goes straight into `out`.
  const files_bounce::Buffer kept =
      count > files_bounce::kBounce ? files_bounce::buffer(files_bounce::kBounce) : nullptr;
  char* through = kept.get();
  while (count > 0) {
    const std::size_t ask = through ? std::min(count, files_bounce::kBounce) : count;
    const ssize_t got = ::pread(fd, through ? through : to, ask, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    if (through) std::memcpy(to, through, static_cast<std::size_t>(got));
    to += got;
    offset += static_cast<uint64_t>(got);
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

ssize_t writeSome(int fd, const char* from, std::size_t count, off_t offset) {
  files_bounce::Buffer kept;
  if (count >= files_bounce::kBounce && (kept = files_bounce::buffer(files_bounce::kBounce))) {
    from = static_cast<const char*>(std::memcpy(kept.get(), from, files_bounce::kBounce));
    count = files_bounce::kBounce;
  }
  const auto put = [&] { return offset < 0 ? ::write(fd, from, count) : ::pwrite(fd, from, count, offset); };
  const ssize_t done = put();
  if (done >= 0 || (errno != ENOSPC && errno != EDQUOT)) return done;
  const int refused = errno;
  // The refused write moved nothing, so the same bytes can be tried once more.
  if (closedNow()) return put();
  errno = refused;
  return done;
}

}  // namespace plat::files
