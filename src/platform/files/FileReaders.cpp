/*
 * Reads files whole, in part or through a memory mapping, and keeps nameless scratch files. The
 * functions that take a path and return bytes ask heldBytes first, so content held in memory wins
 * over the disk. FileReader and ScratchFile each own one descriptor from creation to destructor; a
 * reader keeps the size seen at opening, while a scratch file's size grows with each append.
 */
#include "platform/files/ByteTransfer.h"
#include "platform/files/Files.h"
#include "platform/files/HostPaths.h"
#include "platform/files/LettingGo.h"
#include "platform/files/MappedFiles.h"
#include "platform/files/WholeRead.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>
#include <utility>

namespace plat::files {

namespace fs = std::filesystem;

bool readAll(std::string_view winPath, std::string& bytes) {
  if (const auto held = heldBytes(winPath)) {
    bytes = *held;
    return true;
  }
  const fs::path host = toHost(winPath);
  std::error_code ec;
  if (!isFile(host)) return false;
  const auto size = fs::file_size(host, ec);
  if (ec) return false;
  std::ifstream in(host, std::ios::binary);
  if (!in) return false;
  std::string data(size, '\0');
  in.read(data.data(), static_cast<std::streamsize>(size));
  // A file that shrank after its size was taken comes up short and fails; bytes is left untouched
  // on every failure.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) return false;
  bytes = std::move(data);
  return true;
}

// The size is checked against most before memory is taken for the content, and bytes changes only
// when Read is returned.
WholeRead readWithin(std::string_view winPath, std::size_t most, std::string& bytes) {
  if (const auto held = heldBytes(winPath)) {
    if (held->size() > most) return WholeRead::TooLarge;
    bytes = *held;
    return WholeRead::Read;
  }
  const std::shared_ptr<const FileReader> in = FileReader::open(winPath);
  if (in == nullptr) return fileExists(winPath) ? WholeRead::Unreadable : WholeRead::Missing;
  if (in->size() > most) return WholeRead::TooLarge;
  std::string data(static_cast<std::size_t>(in->size()), '\0');
  if (!in->readAt(0, data.data(), data.size())) return WholeRead::Unreadable;
  bytes = std::move(data);
  return WholeRead::Read;
}

std::string readPart(std::string_view winPath, std::size_t offset, std::size_t count) {
  // substr throws for an offset past the end, hence the test first.
  if (const auto held = heldBytes(winPath)) return offset < held->size() ? held->substr(offset, count) : std::string();
  std::ifstream in(toHost(winPath), std::ios::binary);
  if (!in) return {};
  in.seekg(static_cast<std::streamoff>(offset));
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  // A read past the end sets the fail state and gcount tells what came: 4 bytes asked at offset 8
  // of a 10-byte file give 2.
  bytes.resize(in ? count : static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  return bytes;
}

std::shared_ptr<const FileReader> FileReader::open(std::string_view winPath) {
  const int fd = ::open(toHost(winPath).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  // Asked of the open descriptor, so type and size belong to the very file that will be read. A
  // folder can be opened for reading too and is refused here.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::shared_ptr<const FileReader>(
      new FileReader(fd, static_cast<uint64_t>(st.st_size), toHost(winPath).string()));
}

FileReader::~FileReader() { ::close(fd_); }

bool FileReader::readAt(uint64_t offset, void* out, std::size_t count) const {
  return readExactly(fd_, offset, out, count);
}

std::shared_ptr<const void> FileReader::mapAt(uint64_t offset, std::size_t count) const {
  // Subtracting, rather than adding offset and count, keeps huge values from wrapping around. mmap
  // refuses a length of 0.
  if (count == 0 || offset > size_ || count > size_ - offset) return nullptr;
  // Cut short since it was opened: what is past its end now is no longer there.
  struct stat now {};
  // Touching a mapped page that lies wholly past the file's end raises SIGBUS, so the present size
  // is asked again.
  if (::fstat(fd_, &now) != 0 || uint64_t(now.st_size) < offset + count) {
    noteMappedFileCutShort(host_);
    return nullptr;
  }
  static const uint64_t page = uint64_t(::sysconf(_SC_PAGESIZE));
  // mmap takes offsets on page borders only. With 4096-byte pages, offset 10000 and count 100 map
  // from 8192 with length 1808 + 100 = 1908.
  const uint64_t start = offset - offset % page;
  const std::size_t length = std::size_t(offset - start) + count;
  // Mapped with its page table filled at once: one call instead of a fault
  // for every few pages when the bytes are read.
  void* base = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd_, off_t(start));
  if (base == MAP_FAILED) return nullptr;
  auto noted = std::make_shared<MappedRange>(base, length, host_, start);
  // The range stops being noted before it is let go of: until the later
  // unmapping nothing else can be mapped at its address.
  const std::shared_ptr<void> mapping(base, [length, noted](void* p) mutable {
    noted.reset();
    unmapLater(p, length);
  });
  // Points at the byte asked for but shares ownership of the whole mapping, which outlives the
  // reader, as closing a descriptor does not unmap.
  return std::shared_ptr<const void>(mapping, static_cast<const char*>(base) + (offset - start));
}

std::unique_ptr<ScratchFile> ScratchFile::create(std::string_view winFolder) {
  const fs::path folder = toHost(winFolder);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0) return nullptr;
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
    // A file system without nameless files: a fresh name, let go of at once.
    std::string pattern = (folder / "scratchXXXXXX").string();
    // mkostemp writes the chosen name into pattern, which is what unlink then removes.
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(pattern.c_str());
  }
  if (fd < 0) return nullptr;
  return std::unique_ptr<ScratchFile>(new ScratchFile(fd));
}

ScratchFile::~ScratchFile() { ::close(fd_); }

// Large appends at an aligned size write their whole blocks directly; the loop below writes the
// rest, or everything when writeDirect gives no value. With blocks of 4096, 10000 bytes split into
// 8192 and 1808. Once failed_ is set, every later append fails too.
bool ScratchFile::append(const void* data, std::size_t count) {
  const auto* from = static_cast<const char*>(data);
  if (!failed_ && count >= files_bounce::kDirectAtLeast && size_ % files_bounce::kDirectAlign == 0) {
    const std::size_t blocks = count / files_bounce::kDirectAlign * files_bounce::kDirectAlign;
    const std::optional<uint64_t> put = files_bounce::writeDirect(fd_, from, blocks, size_);
    if (put) {
      size_ += *put;
      from += *put;
      count -= *put;
      // A full disk, or a part only: the file is no use.
      failed_ = *put != blocks;
    }
  }
  while (!failed_ && count > 0) {
    const ssize_t put = writeSome(fd_, from, count, static_cast<off_t>(size_));
    if (put < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as failure, or the loop would not end.
    if (put <= 0) {
      failed_ = true;
      break;
    }
    from += put;
    size_ += static_cast<uint64_t>(put);
    count -= static_cast<std::size_t>(put);
  }
  return !failed_;
}

bool ScratchFile::readAt(uint64_t offset, void* out, std::size_t count) const {
  if (offset > size_ || count > size_ - offset) return false;
  // When the direct read fails, the plain one fills the whole of out again.
  if (count >= files_bounce::kDirectAtLeast && files_bounce::readDirect(fd_, offset, static_cast<char*>(out), count))
    return true;
  return readExactly(fd_, offset, out, count);
}

}  // namespace plat::files
