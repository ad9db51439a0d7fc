#pragma once
// The files layer's own way of moving bytes between memory and an open file
// (not for callers outside it): large transfers a piece at a time.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace plat::files {

namespace files_bounce {

// Large reads and writes pass through a small buffer the caches hold: the
// system copying straight to or from an hour's frames (hundreds of
// megabytes, in large pages) was more than ten times slower on some
// machines than the same bytes a piece at a time through this.
constexpr std::size_t kBounce = std::size_t(64) << 10;

// The history's files take an hour's frames past the system's cache: they
// cost no fresh cache memory then, which some machines give more slowly
// than their disk takes the bytes. A piece at a time through a buffer at a
// block's edge, as such transfers must be, for this many bytes or more.
constexpr std::size_t kDirectAlign = 4096;
constexpr std::size_t kDirectAtLeast = std::size_t(256) << 10;

// `count` bytes of `from` (whole blocks) written at `offset` (a block's
// edge) past the cache: the bytes written, fewer where the disk took no
// more; nothing where the transfer was refused before a byte moved.
std::optional<uint64_t> writeDirect(int fd, const char* from, std::size_t count, uint64_t offset);

// `count` bytes at `offset` of `fd` into `out`, read past the cache; false
// where the transfer was refused or the file is shorter.
bool readDirect(int fd, uint64_t offset, char* out, std::size_t count);

}  // namespace files_bounce

// Exactly `count` bytes at `offset` of an open file into `out`; false when it is shorter.
bool readExactly(int fd, uint64_t offset, void* out, std::size_t count);

// A write of at most `count` bytes of `from` at `offset` (where the file
// stands when below 0), through the small buffer when they are many; what
// the write answers.
ssize_t writeSome(int fd, const char* from, std::size_t count, off_t offset);

}  // namespace plat::files
