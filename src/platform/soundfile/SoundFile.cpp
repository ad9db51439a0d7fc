#include "platform/soundfile/SoundFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "platform/files/Files.h"
#include "platform/files/SoundFrames.h"
#include "platform/media/WaveFile.h"

namespace plat::soundfile {

namespace {

// Reads up to `count` bytes at `offset`; fewer at the end of the file.
using ReadAt = std::function<std::string(int64_t offset, std::size_t count)>;

uint32_t le32(std::string_view b, std::size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t le16(std::string_view b, std::size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

// A file with more chunks than this before its data is not taken for a wave.
constexpr int kMaxChunks = 1000;

WaveHeader parse(const ReadAt& readAt, int64_t fileSize) {
  WaveHeader h;
  h.fileSize = fileSize;
  const std::string head = readAt(0, 12);
  if (head.size() < 12 || head.compare(0, 4, "RIFF") != 0 || head.compare(8, 4, "WAVE") != 0) return h;
  h.riff = true;
  int64_t at = 12;
  for (int n = 0; n < kMaxChunks && at + 8 <= fileSize; ++n) {
    const std::string chunk = readAt(at, 8);
    if (chunk.size() < 8) break;
    const int64_t size = le32(chunk, 4);
    const int64_t body = at + 8;
    if (chunk.compare(0, 4, "fmt ") == 0 && !h.hasFormat && size >= 16) {
      const std::string f = readAt(body, 16);
      if (f.size() < 16) break;
      h.hasFormat = true;
      h.formatChunkSize = static_cast<int32_t>(size);
      h.formatTag = le16(f, 0);
      h.channels = le16(f, 2);
      h.rate = static_cast<int32_t>(le32(f, 4));
      h.byteRate = static_cast<int32_t>(le32(f, 8));
      h.blockAlign = le16(f, 12);
      h.bitsPerSample = le16(f, 14);
    } else if (chunk.compare(0, 4, "data") == 0) {
      h.hasData = true;
      h.dataOffset = body;
      // A writer that never came back to fill in the size leaves it too big
      // (or 0xFFFFFFFF): the file's end bounds it.
      h.dataBytes = std::min<int64_t>(size, fileSize - body);
      break;
    }
    at = body + size + (size & 1);  // chunks are padded to an even size
  }
  return h;
}

}  // namespace

WaveHeader parseWaveHeader(std::string_view bytes, int64_t fileSize) {
  const auto size = std::min<int64_t>(fileSize, static_cast<int64_t>(bytes.size()));
  return parse(
      [&](int64_t offset, std::size_t count) {
        if (offset < 0 || offset >= size) return std::string();
        return std::string(bytes.substr(static_cast<std::size_t>(offset),
                                        std::min<std::size_t>(count, static_cast<std::size_t>(size - offset))));
      },
      fileSize);
}

Access readWaveHeader(std::string_view winPath, WaveHeader& out) {
  out = WaveHeader{};
  if (!plat::files::fileExists(winPath)) return Access::Missing;
  const int fd = ::open(plat::files::toHost(winPath).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Access::Missing : Access::Unreadable;
  // A file another program holds exclusively cannot be shared for reading.
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
    const bool locked = errno == EWOULDBLOCK;
    ::close(fd);
    return locked ? Access::Locked : Access::Unreadable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return Access::Unreadable;
  }
  out = parse(
      [fd](int64_t offset, std::size_t count) {
        std::string b(count, '\0');
        const ssize_t got = ::pread(fd, b.data(), count, offset);
        b.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return b;
      },
      static_cast<int64_t>(st.st_size));
  ::close(fd);  // also ends the shared hold
  return Access::Read;
}

bool isProgramForm(const WaveHeader& h) {
  return h.riff && h.hasFormat && h.hasData && h.formatChunkSize == 16 && h.formatTag == 1 && h.rate == kProgramRate &&
         h.bitsPerSample == 16 && (h.channels == 1 || h.channels == 2) && h.blockAlign == 2 * h.channels;
}

Conversion convertToProgramForm(std::string_view source, std::string_view target,
                                const std::function<bool(double)>& goOn) {
  // A sound longer than the program holds is not read at all.
  int64_t frames = 0;
  int32_t rate = 0;
  int32_t channels = 0;
  if (!plat::media::waveFileInfo(source, frames, rate, channels) || frames > plat::files::mostSoundFramesAt(rate))
    return Conversion::NoSound;
  plat::media::WaveReader in;
  if (!in.open(source, 2)) return Conversion::NoSound;
  // A block at a time, asking between the blocks: an hour at another rate
  // takes a while, and what is held does not grow with the length.
  bool stopped = false;
  const std::function<bool(double)> asked = [&](double done) { return !(stopped = !goOn(done)); };
  plat::media::WaveWriter out;
  if (!out.open(target, kProgramRate, in.channels())) return Conversion::NotWritten;
  const int64_t written = plat::media::copyAtRate(in, in.rate(), kProgramRate, out, goOn ? asked : nullptr);
  if (stopped) return Conversion::GivenUp;
  if (written < 0) return out.failed() ? Conversion::NotWritten : Conversion::NoSound;
  return out.commit() ? Conversion::Done : Conversion::NotWritten;
}

Conversion toProgramFormInPlace(std::string_view path, const std::function<bool(double)>& goOn) {
  WaveHeader h;
  if (readWaveHeader(path, h) == Access::Read && isProgramForm(h)) return Conversion::Done;
  return convertToProgramForm(path, path, goOn);
}

FileHold::FileHold(std::string_view winPath) {
  fd_ = ::open(plat::files::toHost(winPath).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

FileHold::~FileHold() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace plat::soundfile
