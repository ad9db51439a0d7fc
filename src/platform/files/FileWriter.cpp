#include "platform/files/ByteTransfer.h"
#include "platform/files/ChangeJournal.h"
#include "platform/files/Failures.h"
#include "platform/files/Files.h"
#include "platform/files/HostPaths.h"
#include "platform/files/LettingGo.h"
#include "platform/files/WorkingFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <utility>

namespace plat::files {

namespace fs = std::filesystem;

namespace {

// Beside the target, so the final rename stays on one file system.
fs::path tempBeside(const fs::path& target) { return temporaryBeside(target); }

// Moves a finished temporary file over the target; removes it on failure.
bool commitTemp(const fs::path& temp, const fs::path& target) {
  std::error_code ec;
  const char* what = writeOf(target);
  HeldUntilGone earlier(target);
  fs::rename(temp, target, ec);
  if (!ec) earlier.nameGone();
  forgetListings(target);
  if (!ec) noteChange(target, what);
  if (ec) fs::remove(temp, ec);
  return isFile(target) && !fs::exists(temp, ec);
}

bool writeBytes(const fs::path& host, std::string_view bytes, std::ios::openmode mode) {
  std::ofstream out(host, std::ios::binary | mode);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

std::atomic<int64_t> writeBudget{-1};
std::atomic<int64_t> killAfter{-1};

// How many of `count` bytes the budget lets through (all without one), taken
// from it; the process ends here once the bytes it may live for are written.
std::size_t withinBudget(std::size_t count) {
  for (int64_t alive = killAfter.load(); alive >= 0;) {
    if (alive == 0) ::kill(::getpid(), SIGKILL);
    const auto granted = static_cast<int64_t>(std::min<uint64_t>(count, static_cast<uint64_t>(alive)));
    if (killAfter.compare_exchange_weak(alive, alive - granted)) {
      count = static_cast<std::size_t>(granted);
      break;
    }
  }
  int64_t left = writeBudget.load();
  while (left >= 0) {
    const auto granted = static_cast<int64_t>(std::min<uint64_t>(count, static_cast<uint64_t>(left)));
    if (writeBudget.compare_exchange_weak(left, left - granted)) return static_cast<std::size_t>(granted);
  }
  return count;
}

std::atomic<uint64_t> g_failures{0};
std::atomic<uint64_t> g_failuresToldBefore{0};
std::atomic<uint64_t> g_failedWritersOpen{0};

}  // namespace

void failWritesPastSizeLimit() { ::signal(SIGXFSZ, SIG_IGN); }

void setWriteBudget(int64_t bytes) { writeBudget.store(bytes < 0 ? -1 : bytes); }

void setKillAfter(int64_t bytes) { killAfter.store(bytes < 0 ? -1 : bytes); }

void killAfterBytesFromEnvironment() {
  const char* bytes = std::getenv("QUELBO_KILL_AFTER_BYTES");
  if (bytes != nullptr && *bytes != '\0') setKillAfter(std::strtoll(bytes, nullptr, 10));
}

void noteFailure() { ++g_failures; }

uint64_t failures() { return g_failures.load(); }

void noteFailureToldBefore() { ++g_failuresToldBefore; }

uint64_t failuresToldBefore() { return g_failuresToldBefore.load(); }

uint64_t failedWritersOpen() { return g_failedWritersOpen.load(); }

std::unique_ptr<FileWriter> FileWriter::create(std::string_view winPath) {
  // A file for the temporary folder first makes that folder again where it
  // is not there: gone since (the system's folder cleaned), or not made for
  // lack of room, whose file a name kept from then (a take held in memory)
  // would otherwise never reach once there is room.
  if (inTemporaryFolder(winPath)) tempFolder();
  fs::path target = linkedFile(toHost(winPath));
  if (isFolder(target) || takesNoChange(target.parent_path())) {
    noteFailure();
    return nullptr;
  }
  fs::path temp = tempBeside(target);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    noteFailure();
    return nullptr;
  }
  if (const std::optional<mode_t> mode = earlierMode(target); mode && ::fchmod(fd, *mode) != 0) {
    ::close(fd);
    std::error_code ec;
    fs::remove(temp, ec);
    noteFailure();
    return nullptr;
  }
  return std::unique_ptr<FileWriter>(new FileWriter(fd, std::move(temp), std::move(target)));
}

std::unique_ptr<FileWriter> FileWriter::update(std::string_view winPath, uint64_t keep) {
  fs::path target = toHost(winPath);
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) < keep ||
      ::ftruncate(fd, static_cast<off_t>(keep)) != 0 || ::lseek(fd, static_cast<off_t>(keep), SEEK_SET) < 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<FileWriter>(new FileWriter(fd, fs::path(), std::move(target), keep));
}

FileWriter::FileWriter(int fd, fs::path temp, fs::path target, uint64_t keep)
    : fd_(fd), temp_(std::move(temp)), target_(std::move(target)), keep_(keep) {
  writerOpened(target_);
}

void FileWriter::closed() { writerClosed(target_); }

FileWriter::~FileWriter() {
  if (fd_ >= 0) abandon();
}

void FileWriter::fail() {
  if (!failed_) ++g_failedWritersOpen;
  failed_ = true;
}

void FileWriter::abandon() {
  if (failed_) {
    --g_failedWritersOpen;
    noteFailure();
  }
  if (temp_.empty() && ::ftruncate(fd_, static_cast<off_t>(keep_)) != 0) failed_ = true;
  ::close(fd_);
  fd_ = -1;
  closed();
  std::error_code ec;
  if (!temp_.empty()) fs::remove(temp_, ec);
}

bool FileWriter::write(std::string_view bytes) {
  while (!failed_ && !bytes.empty()) {
    // Asked of the budget only what one write puts: bytes granted and not
    // written would be taken from what the disk still has room for.
    const std::size_t room = withinBudget(std::min(bytes.size(), files_bounce::kBounce));
    const ssize_t put = room == 0 ? -1 : writeSome(fd_, bytes.data(), room, -1);
    if (room == 0) errno = ENOSPC;
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0)
      fail();
    else
      bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return !failed_;
}

bool FileWriter::writeAt(uint64_t offset, std::string_view bytes) {
  auto at = static_cast<off_t>(offset);
  while (!failed_ && !bytes.empty()) {
    // Asked of the budget only what one write puts: bytes granted and not
    // written would be taken from what the disk still has room for.
    const std::size_t room = withinBudget(std::min(bytes.size(), files_bounce::kBounce));
    const ssize_t put = room == 0 ? -1 : writeSome(fd_, bytes.data(), room, at);
    if (room == 0) errno = ENOSPC;
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      fail();
    } else {
      bytes.remove_prefix(static_cast<std::size_t>(put));
      at += put;
    }
  }
  return !failed_;
}

bool FileWriter::copyFrom(const FileReader& from, uint64_t offset, uint64_t count) {
  auto in = static_cast<off_t>(offset);
  while (!failed_ && count > 0) {
    const std::size_t room = withinBudget(static_cast<std::size_t>(count));
    if (room == 0) {
      fail();
      break;
    }
    const ssize_t put = ::copy_file_range(from.fd_, &in, fd_, nullptr, room, 0);
    if (put < 0 && errno == EINTR) continue;
    if (put > 0) {
      count -= static_cast<uint64_t>(put);
      continue;
    }
    if (put == 0) {  // the source is shorter
      fail();
      break;
    }
    // A file system that cannot copy by itself: through a small buffer.
    std::string block(std::min<uint64_t>(count, 1u << 16), '\0');
    while (!failed_ && count > 0) {
      const std::size_t n = std::min<uint64_t>(count, block.size());
      if (!from.readAt(static_cast<uint64_t>(in), block.data(), n) || !write(std::string_view(block.data(), n))) fail();
      in += static_cast<off_t>(n);
      count -= n;
    }
  }
  return !failed_;
}

bool FileWriter::commit() {
  if (failed_) {
    abandon();
    return false;
  }
  const bool shut = ::close(fd_) == 0;
  fd_ = -1;
  closed();
  bool done = shut;
  if (temp_.empty()) {
    forgetListings(target_);
    noteChange(target_, "written");
  } else if (shut) {
    done = commitTemp(temp_, target_);
  } else {
    std::error_code ec;
    fs::remove(temp_, ec);
  }
  if (!done) noteFailure();
  return done;
}

bool writeAll(std::string_view winPath, std::string_view bytes) {
  const std::unique_ptr<FileWriter> out = FileWriter::create(winPath);
  return out != nullptr && out->write(bytes) && out->commit();
}

bool appendAll(std::string_view winPath, std::string_view bytes) {
  const fs::path target = toHost(winPath);
  if (isFolder(target)) return false;
  const char* what = writeOf(target);
  const bool written = writeBytes(target, bytes, std::ios::app);
  forgetListings(target);
  noteChange(target, what);
  if (!written) noteFailure();
  return written;
}

}  // namespace plat::files
