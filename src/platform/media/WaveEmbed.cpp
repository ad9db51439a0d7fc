#include "platform/media/WaveEmbed.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/files/NumberedName.h"
#include "platform/media/WaveFile.h"
#include "platform/text/Text.h"

namespace plat::media {

namespace {

namespace files = plat::files;
namespace text = plat::text;

constexpr std::string_view kMagic = "QBWAVES1";
constexpr std::string_view kEndMagic = "QBWAVEND";
// A section past 4 GiB ends in a 64-bit length and this instead, so that
// every section of a 32-bit length is written, and read, as it always was.
constexpr std::string_view kLongEndMagic = "QBWAVE64";
constexpr std::size_t kTrailer = 4 + kEndMagic.size();
constexpr std::size_t kLongTrailer = 8 + kLongEndMagic.size();
constexpr int32_t kEngineRate = 44100;

struct Fingerprint {
  uint64_t size = 0;
  uint64_t hash = 0;
  bool operator==(const Fingerprint&) const = default;
};

// FNV-1a, as a wave's source is fingerprinted in the list.
constexpr uint64_t kFnvStart = 1469598103934665603ull;
uint64_t fnv1a(uint64_t h, const unsigned char* bytes, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    h ^= bytes[k];
    h *= 1099511628211ull;
  }
  return h;
}

// Fingerprints of files taken before, each with the file's time of change:
// while a file keeps its size and that time it is the file fingerprinted,
// and an hour-long sample is not read again to be recognised (a mix saved
// with it, then opened; a mix opened twice).
struct Remembered {
  int64_t lastWrite = 0;
  Fingerprint print;
};
std::map<std::string, Remembered>& remembered() {
  static std::map<std::string, Remembered> prints;
  return prints;
}

std::string rememberedKey(std::string_view winPath) { return files::toHost(winPath).string(); }

std::optional<Fingerprint> rememberedPrint(std::string_view winPath) {
  const auto it = remembered().find(rememberedKey(winPath));
  if (it == remembered().end()) return std::nullopt;
  const files::FileStatus now = files::fileStatus(winPath);
  const int64_t length = files::fileLength(winPath);
  if (!now.file || now.lastWrite != it->second.lastWrite || length < 0 ||
      static_cast<uint64_t>(length) != it->second.print.size)
    return std::nullopt;
  return it->second.print;
}

// The system's time as a file's time of change is told, in ticks.
int64_t fileTicksNow() {
  constexpr int64_t kUnixEpochTicks = 116'444'736'000'000'000;
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
                 .count() *
             10 +
         kUnixEpochTicks;
}

const int64_t g_runStartTicks = fileTicksNow();

}  // namespace

// The system stamps a change with a coarse clock, so a file written again at
// once, with the same size, could keep the time: a file is settled once its
// time of change lies seconds back. On the fake clock that is counted from
// the run's start, not from now: a file the run itself wrote would be settled
// or not by how fast the machine got here, and a file read again (a long
// sample, in steps of that clock) moves the clock where one remembered does not.
bool settledOnDisk(int64_t lastWrite, int64_t nowTicks, bool fakeClock, int64_t runStartTicks) {
  constexpr int64_t kTicksPerSecond = 10'000'000;
  return lastWrite < (fakeClock ? runStartTicks : nowTicks) - 2 * kTicksPerSecond;
}

namespace {

// Remembered only when the file was not changed while it was read, and is settled.
void rememberPrint(std::string_view winPath, int64_t lastWriteBefore, const Fingerprint& print) {
  const files::FileStatus now = files::fileStatus(winPath);
  if (now.file && now.lastWrite == lastWriteBefore &&
      settledOnDisk(lastWriteBefore, fileTicksNow(), plat::clock::isFake(), g_runStartTicks))
    remembered()[rememberedKey(winPath)] = {lastWriteBefore, print};
}

// Asked between the pieces of long work with the part done (0 to 1); once it
// answers false the work stops there.
using GoOn = std::function<bool(double)>;

// The file's fingerprint: remembered, or FNV-1a over its bytes, read a piece
// at a time, `goOn` asked between the pieces (none, and `stopped`, once it
// answers false).
std::optional<Fingerprint> fingerprintOfFile(std::string_view winPath, const GoOn& goOn, bool& stopped) {
  if (const std::optional<Fingerprint> known = rememberedPrint(winPath)) return known;
  const int64_t lastWrite = files::fileStatus(winPath).lastWrite;
  const std::shared_ptr<const files::FileReader> in = files::FileReader::open(winPath);
  if (in == nullptr) return std::nullopt;
  uint64_t h = kFnvStart;
  std::vector<unsigned char> block(std::min<uint64_t>(in->size(), 1u << 20));
  for (uint64_t at = 0; at < in->size();) {
    const std::size_t n = std::min<uint64_t>(in->size() - at, block.size());
    if (!in->readAt(at, block.data(), n)) return std::nullopt;
    h = fnv1a(h, block.data(), n);
    at += n;
    if (goOn && at < in->size() && !goOn(static_cast<double>(at) / static_cast<double>(in->size()))) {
      stopped = true;
      return std::nullopt;
    }
  }
  const Fingerprint print{in->size(), h};
  rememberPrint(winPath, lastWrite, print);
  return print;
}

struct Wave {
  std::string name;  // code-page bytes, as given
  std::string listedPath;
  Fingerprint source;
  Pcm16 pcm;
  bool delivered = false;
};

// A wave as a mix file lists it: its samples stay in the file, where `samplesAt` says.
struct EmbeddedWave {
  std::string name;  // code-page bytes, as stored
  std::string listedPath;
  Fingerprint source;
  int32_t rate = 0;
  int32_t channels = 0;
  uint64_t frames = 0;
  uint64_t samplesAt = 0;  // from the file's start
  bool delivered = false;
};

enum class Mode { Closed, Open, Writing, Reading };

constexpr uint64_t kToTheEnd = UINT64_MAX;

class SectionWriter;

// A wave to embed, read from its file when the section is written.
struct WaveToEmbed {
  std::string name;  // code-page bytes, as given
  std::string listedPath;
  std::string path;  // UTF-8 Windows path
  uint64_t fileBytes = 0;
  int32_t channels = 0;
  int32_t rate = 0;
  int64_t claimedFrames = 0;
};

// The frames a wave of `frames` at `rate` comes to at the engine's rate, as
// far as they can be known before it is converted.
int64_t framesAtEngineRate(int64_t frames, int32_t rate) {
  return rate == kEngineRate ? frames : static_cast<int64_t>(std::ceil(double(frames) * kEngineRate / double(rate)));
}

struct Library {
  Mode mode = Mode::Closed;
  std::string mixPath;  // UTF-8 Windows path
  // The stretch of the file whose end holds the waves read: the whole file, or the engine's part of a mix.
  uint64_t stretchAt = 0;
  uint64_t stretchSize = kToTheEnd;
  bool stretchCut = false;  // the file ends inside the stretch
  std::string destination;
  std::vector<Wave> waves;
  std::vector<WaveToEmbed> toEmbed;
  std::shared_ptr<SectionWriter> writer;  // while a list is being written
  // The list read; the file is opened again for a wave to extract, and only
  // while its size is still the one the list was read from.
  std::vector<EmbeddedWave> embedded;
  uint64_t listedFileSize = 0;
  // Since the list was read, a wave it holds could not be written into the destination.
  bool unwritten = false;
  // The list read did not read as written; its whole entries were read.
  bool damaged = false;
};

Library& lib() {
  static Library l;
  return l;
}

std::string utf8(const char* cp) { return cp != nullptr ? text::fromCodePage(cp) : std::string(); }

// ---- section bytes

void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void putText(std::string& out, std::string_view t) {
  put32(out, static_cast<uint32_t>(t.size()));
  out.append(t);
}

uint64_t littleEndian(std::string_view b) {
  uint64_t v = 0;
  for (std::size_t i = 0; i < b.size(); ++i) v |= uint64_t(static_cast<unsigned char>(b[i])) << (8 * i);
  return v;
}

// Reads fields of a stretch of a file front to back, through a small buffer:
// every read checks what is left, and a short read fails the rest. Nothing
// is held but the fields taken, however long the stretch.
class StretchReader {
 public:
  StretchReader(const files::FileReader& in, uint64_t from, uint64_t to) : in_(in), pos_(from), end_(to) {}
  bool ok() const { return ok_; }
  uint64_t at() const { return pos_; }
  uint64_t left() const { return ok_ ? end_ - pos_ : 0; }
  std::string take(uint64_t n) {
    if (!ok_ || n > end_ - pos_) return fail();
    std::string v(static_cast<std::size_t>(n), '\0');
    if (n > kBuffer) {
      if (!in_.readAt(pos_, v.data(), v.size())) return fail();
    } else {
      if (pos_ < bufferAt_ || pos_ + n > bufferAt_ + buffer_.size()) {
        buffer_.resize(static_cast<std::size_t>(std::min<uint64_t>(kBuffer, end_ - pos_)));
        bufferAt_ = pos_;
        if (!in_.readAt(pos_, buffer_.data(), buffer_.size())) return fail();
      }
      std::memcpy(v.data(), buffer_.data() + (pos_ - bufferAt_), v.size());
    }
    pos_ += n;
    return v;
  }
  void skip(uint64_t n) {
    if (!ok_ || n > end_ - pos_)
      fail();
    else
      pos_ += n;
  }
  uint64_t number(int width) { return littleEndian(take(static_cast<uint64_t>(width))); }
  std::string text() { return take(number(4)); }

 private:
  static constexpr uint64_t kBuffer = 4096;
  std::string fail() {
    ok_ = false;
    return {};
  }
  const files::FileReader& in_;
  uint64_t pos_;
  uint64_t end_;
  std::string buffer_;
  uint64_t bufferAt_ = 0;
  bool ok_ = true;
};

// The section that the last bytes of a stretch (`tail`, up to kLongTrailer of
// them) announce: its length and that of its trailer; none when they announce none.
struct Announced {
  uint64_t length = 0;
  std::size_t trailer = 0;
};
std::optional<Announced> announcedSection(std::string_view tail, uint64_t stretchSize) {
  Announced a;
  if (tail.size() >= kTrailer && tail.ends_with(kEndMagic))
    a = {littleEndian(tail.substr(tail.size() - kTrailer, 4)), kTrailer};
  else if (tail.size() >= kLongTrailer && tail.ends_with(kLongEndMagic))
    a = {littleEndian(tail.substr(tail.size() - kLongTrailer, 8)), kLongTrailer};
  else
    return std::nullopt;
  if (a.length == 0 || stretchSize < a.trailer || a.length > stretchSize - a.trailer) return std::nullopt;
  return a;
}

// The last bytes of `size` bytes of a file from `at`: as many as a trailer can take.
std::string tailOf(const files::FileReader& in, uint64_t at, uint64_t size) {
  std::string tail(static_cast<std::size_t>(std::min<uint64_t>(size, kLongTrailer)), '\0');
  return in.readAt(at + size - tail.size(), tail.data(), tail.size()) ? tail : std::string();
}

// The section's bytes (from its magic up to its length field); empty when the file has none.
std::string_view sectionBytes(std::string_view file) {
  const std::optional<Announced> a =
      announcedSection(file.substr(file.size() - std::min(file.size(), kLongTrailer)), file.size());
  return a ? file.substr(file.size() - a->trailer - a->length, a->length) : std::string_view();
}

// Where the section of an open file starts (the file's size when it has none).
uint64_t sectionStart(const files::FileReader& in) {
  const std::optional<Announced> a = announcedSection(tailOf(in, 0, in.size()), in.size());
  return a ? in.size() - a->trailer - a->length : in.size();
}

// The trailer's endings as a damaged list may carry them, besides as written
// (announcedSection): a 32-bit length before the 64-bit trailer's magic.
// Each is a section length that may be cut to 32 bits (`wide` false) and the
// trailer's size.
struct TrailerReading {
  uint64_t length = 0;
  std::size_t trailer = 0;
  bool wide = false;
};
std::vector<TrailerReading> trailerReadings(std::string_view tail) {
  std::vector<TrailerReading> out;
  if (tail.size() >= kTrailer && tail.ends_with(kEndMagic))
    out.push_back({littleEndian(tail.substr(tail.size() - kTrailer, 4)), kTrailer, false});
  if (tail.size() >= kLongTrailer && tail.ends_with(kLongEndMagic)) {
    out.push_back({littleEndian(tail.substr(tail.size() - kLongTrailer, 8)), kLongTrailer, true});
    const std::size_t narrow = 4 + kLongEndMagic.size();
    out.push_back({littleEndian(tail.substr(tail.size() - narrow, 4)), narrow, false});
  }
  return out;
}

// Where the section's magic lies between `from` and `to`, looked for within
// `window` bytes of `near` (the nearest first), reading only that stretch.
std::optional<uint64_t> magicNear(const files::FileReader& in, uint64_t near, uint64_t window, uint64_t from,
                                  uint64_t to) {
  const uint64_t lo = near > from + window ? near - window : from;
  const uint64_t hi = std::min(to, near + window + kMagic.size());
  if (lo >= hi || hi - lo < kMagic.size()) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(hi - lo), '\0');
  if (!in.readAt(lo, bytes.data(), bytes.size())) return std::nullopt;
  std::optional<uint64_t> best;
  for (std::size_t p = bytes.find(kMagic); p != std::string::npos; p = bytes.find(kMagic, p + 1)) {
    const uint64_t found = lo + p;
    const uint64_t distance = found > near ? found - near : near - found;
    if (!best || distance < (*best > near ? *best - near : near - *best)) best = found;
  }
  return best;
}

// The first magic from `from` on, read a block at a time.
std::optional<uint64_t> firstMagic(const files::FileReader& in, uint64_t from, uint64_t to) {
  constexpr uint64_t kBlock = uint64_t{1} << 20;
  std::string bytes;
  for (uint64_t at = from; at + kMagic.size() <= to; at += kBlock) {
    bytes.resize(static_cast<std::size_t>(std::min(to - at, kBlock + kMagic.size() - 1)));
    if (!in.readAt(at, bytes.data(), bytes.size())) return std::nullopt;
    if (const std::size_t p = bytes.find(kMagic); p != std::string::npos) return at + p;
  }
  return std::nullopt;
}

// Where a list announced by the stretch's trailer begins, and where it ends
// (its trailer's start); `moved` when not where the trailer says: a length
// one byte off, a 32-bit length where the section is past 4 GiB or where a
// 64-bit one belongs. Failing those, the first magic of the stretch. None
// when the stretch ends in no trailer, unless the file was `cut` inside the
// stretch: its list then runs from the first magic to where the file ends.
struct Located {
  uint64_t start = 0;
  uint64_t end = 0;
  bool moved = false;
};
std::optional<Located> locateList(const files::FileReader& in, uint64_t at, uint64_t size, bool cut) {
  if (at > in.size() || size > in.size() - at) return std::nullopt;
  if (cut) {
    const std::optional<uint64_t> m = firstMagic(in, at, at + size);
    return m ? std::optional<Located>(Located{*m, at + size, true}) : std::nullopt;
  }
  if (size < kTrailer) return std::nullopt;
  const std::string tail = tailOf(in, at, size);
  if (const std::optional<Announced> a = announcedSection(tail, size)) {
    const uint64_t end = at + size - a->trailer;
    if (magicNear(in, end - a->length, 0, at, end) == std::optional<uint64_t>(end - a->length))
      return Located{end - a->length, end, false};
  }
  const std::vector<TrailerReading> readings = trailerReadings(tail);
  if (readings.empty()) return std::nullopt;
  constexpr uint64_t kNear = 4096;
  constexpr uint64_t k4GiB = uint64_t{1} << 32;
  for (const TrailerReading& t : readings) {
    if (size < t.trailer) continue;
    const uint64_t end = at + size - t.trailer;
    // The length as written, and for a 32-bit one each length it may have been cut from.
    for (uint64_t length = t.length; length <= end - at; length += k4GiB) {
      if (const std::optional<uint64_t> m = magicNear(in, end - length, kNear, at, end)) return Located{*m, end, true};
      if (t.wide) break;
    }
  }
  const uint64_t end = at + size - readings.front().trailer;
  if (const std::optional<uint64_t> m = firstMagic(in, at, end)) return Located{*m, end, true};
  // A list announced and not found: none of it can be read.
  return Located{at + size, at + size, true};
}

// The waves listed at the end of `size` bytes of a file from `at`, their
// samples left where they are: every entry read whole up to the first one
// that is not (its fields or samples running past the list, a rate or
// channel count no wave has). Where the list starts in the file; none when
// the stretch has no list. `damaged` when the list does not read as written:
// not where its trailer says, its count not the entries it holds, an entry
// cut.
struct ListRead {
  uint64_t start = 0;
  bool damaged = false;
};
std::optional<ListRead> readEmbeddedList(const files::FileReader& in, uint64_t at, uint64_t size,
                                         std::vector<EmbeddedWave>& out, bool cut) {
  const std::optional<Located> list = locateList(in, at, size, cut);
  if (!list) return std::nullopt;
  out.clear();
  StretchReader r(in, list->start, list->end);
  if (r.take(kMagic.size()) != kMagic) return ListRead{list->start, true};
  const uint64_t count = r.number(4);
  bool damaged = list->moved || !r.ok();
  std::vector<EmbeddedWave> waves;
  while (r.ok() && r.left() > 0) {
    EmbeddedWave w;
    w.name = r.text();
    w.listedPath = r.text();
    w.source.size = r.number(8);
    w.source.hash = r.number(8);
    w.rate = static_cast<int32_t>(r.number(4));
    w.channels = static_cast<int32_t>(r.number(4));
    w.frames = r.number(4);
    const uint64_t bytes = w.frames * static_cast<uint64_t>(std::max(w.channels, 0)) * 2;
    if (!r.ok() || w.rate <= 0 || w.channels <= 0 || w.channels > 64 || bytes > r.left()) {
      damaged = true;
      break;
    }
    w.samplesAt = r.at();
    r.skip(bytes);
    waves.push_back(std::move(w));
  }
  out = std::move(waves);
  return ListRead{list->start, damaged || out.size() != count};
}

// A wave's samples a block at a time, as `use(samples, frames)` takes them;
// false when the file cannot give them all or `use` refuses one.
template <class Use>
bool forEachBlock(const files::FileReader& in, const EmbeddedWave& w, Use use, const GoOn& goOn = {}) {
  const uint64_t blockFrames = std::max<uint64_t>(1, (1u << 16) / static_cast<uint64_t>(w.channels));
  std::string bytes;
  std::vector<int16_t> samples;
  for (uint64_t done = 0; done < w.frames;) {
    const uint64_t frames = std::min(blockFrames, w.frames - done);
    samples.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(w.channels));
    bytes.resize(samples.size() * 2);
    if (!in.readAt(w.samplesAt + done * static_cast<uint64_t>(w.channels) * 2, bytes.data(), bytes.size()))
      return false;
    for (std::size_t k = 0; k < samples.size(); ++k)
      samples[k] = static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                                              (static_cast<unsigned char>(bytes[2 * k + 1]) << 8)));
    if (!use(samples.data(), static_cast<int64_t>(frames))) return false;
    done += frames;
    if (goOn && done < w.frames && !goOn(static_cast<double>(done) / static_cast<double>(w.frames))) return false;
  }
  return true;
}

// True when the file at the path holds exactly the wave's samples.
bool holdsSamples(std::string_view winPath, const files::FileReader& in, const EmbeddedWave& w, const GoOn& goOn) {
  WaveReader there;
  if (!there.open(winPath) || there.rate() != w.rate || there.channels() != w.channels) return false;
  std::vector<int16_t> theirs;
  const bool same = forEachBlock(
      in, w,
      [&](const int16_t* ours, int64_t frames) {
        theirs.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(w.channels));
        return there.read(theirs.data(), frames) == frames && std::equal(theirs.begin(), theirs.end(), ours);
      },
      goOn);
  int16_t more[64];
  return same && there.read(more, 1) == 0;
}

bool writeEmbedded(std::string_view winPath, const files::FileReader& in, const EmbeddedWave& w, const GoOn& goOn) {
  WaveWriter out;
  return out.open(winPath, w.rate, w.channels) &&
         forEachBlock(
             in, w, [&](const int16_t* samples, int64_t frames) { return out.write(samples, frames); }, goOn) &&
         out.commit();
}

// A file in the destination folder for the wave: its listed file name, or a
// numbered variant when a different file already has that name. A file there
// that already holds the same samples (the mix loaded before) serves again.
std::string extract(const EmbeddedWave& w, const files::FileReader& in, const std::string& destination,
                    const GoOn& goOn) {
  if (destination.empty()) return {};
  std::string folder = destination;
  if (folder.back() != '\\') folder += '\\';
  static_cast<void>(files::createFolder(folder));  // a folder not made fails the wave's write, which tells
  // Both names come from the mix file, which may come from anyone: only a
  // plain file name is used, so a wave is never written outside the folder.
  std::string fileName = files::plainFileName(utf8(w.listedPath.c_str()));
  std::string ending;
  if (fileName.empty()) {
    const std::string stem = files::plainFileName(utf8(w.name.c_str()));
    fileName = stem.empty() ? std::string("Wave") : stem;
    ending = ".wav";
  }
  if (fileName.find_last_of('.') == std::string::npos) ending = ".wav";
  // A name of a file system's longest, given its ending, is cut to make room.
  fileName = files::nameWithEnding(fileName, ending);
  for (int n = 1; n < 1000; ++n) {
    const std::string candidate = folder + (n == 1 ? fileName : files::numberedName(fileName, n));
    if (files::fileExists(candidate)) {
      if (holdsSamples(candidate, in, w, goOn)) return candidate;
      continue;
    }
    return writeEmbedded(candidate, in, w, goOn) ? candidate : std::string();
  }
  return {};
}

// The listed file is still the one embedded; a file of another size is not
// read at all.
bool unchangedSource(const std::string& listed, const Fingerprint& source, const GoOn& goOn, bool& stopped) {
  const int64_t length = files::fileLength(listed);
  return length >= 0 && static_cast<uint64_t>(length) == source.size &&
         fingerprintOfFile(listed, goOn, stopped) == std::optional<Fingerprint>(source);
}

int32_t deliver(const std::string& pathUtf8, char* buffer) {
  const std::string cp = text::toCodePage(pathUtf8);
  if (buffer == nullptr || cp.empty() || cp.size() >= static_cast<std::size_t>(kWaveEmbedPathBuffer)) return 0;
  std::memcpy(buffer, cp.data(), cp.size());
  buffer[cp.size()] = '\0';
  return 1;
}

// ---- writing the section, a piece at a time

// The section is written into the file as its waves are read: an hour-long
// wave is never held whole, and each step does a bounded piece of the work
// (hashing part of a file, or writing some of its samples), so a caller can
// show the progress and stop between steps.
class SectionWriter {
 public:
  SectionWriter(std::unique_ptr<files::FileWriter> out, uint64_t start, std::vector<WaveToEmbed> waves)
      : out_(std::move(out)), start_(start), waves_(std::move(waves)) {
    for (const WaveToEmbed& w : waves_)
      total_ += w.fileBytes + static_cast<uint64_t>(w.claimedFrames) * static_cast<uint64_t>(w.channels) * 2;
    std::string head(kMagic);
    put32(head, static_cast<uint32_t>(waves_.size()));
    failed_ = !put(head);
  }
  SectionWriter(const SectionWriter&) = delete;
  SectionWriter& operator=(const SectionWriter&) = delete;

  // 1 while pieces remain, 0 once the section is written whole, -1 when it
  // cannot be (the file then keeps what it held before the section).
  int32_t step(double& done) {
    if (!failed_) failed_ = !(next_ < waves_.size() ? wavePiece(waves_[next_]) : finish());
    done = total_ == 0 ? 1.0 : std::min(1.0, static_cast<double>(done_) / static_cast<double>(total_));
    if (failed_) return -1;
    return finished_ ? 0 : 1;
  }

 private:
  static constexpr std::size_t kHashPiece = std::size_t{1} << 20;
  static constexpr int64_t kFramesPiece = int64_t{1} << 16;

  bool put(std::string_view bytes) {
    written_ += bytes.size();
    return out_->write(bytes);
  }

  // The next piece of a wave: its file hashed, then its head, then its samples.
  bool wavePiece(const WaveToEmbed& w) {
    if (hashIn_ == nullptr && !headDone_) {
      hashWrite_ = files::fileStatus(w.path).lastWrite;
      hashIn_ = files::FileReader::open(w.path);
      hash_ = kFnvStart;
      hashed_ = 0;
      if (hashIn_ == nullptr) return false;
    }
    if (!headDone_) return hashPiece(w);
    return soundPiece();
  }

  bool hashPiece(const WaveToEmbed& w) {
    const uint64_t size = hashIn_->size();
    if (hashed_ < size) {
      block_.resize(std::min<uint64_t>(size - hashed_, kHashPiece));
      if (!hashIn_->readAt(hashed_, block_.data(), block_.size())) return false;
      hash_ = fnv1a(hash_, reinterpret_cast<const unsigned char*>(block_.data()), block_.size());
      hashed_ += block_.size();
      done_ += block_.size();
      return true;
    }
    rememberPrint(w.path, hashWrite_, Fingerprint{size, hash_});
    done_ += w.fileBytes > size ? w.fileBytes - size : 0;
    // The head, with the frames the file claims (at the engine's rate);
    // corrected should others come.
    std::string head;
    putText(head, w.name);
    putText(head, w.listedPath);
    put64(head, size);
    put64(head, hash_);
    headFrames_ = framesAtEngineRate(w.claimedFrames, w.rate);
    put32(head, static_cast<uint32_t>(kEngineRate));
    put32(head, static_cast<uint32_t>(w.channels));
    framesAt_ = start_ + written_ + head.size();
    put32(head, static_cast<uint32_t>(headFrames_));
    hashIn_.reset();
    headDone_ = true;
    framesDone_ = 0;
    framesRead_ = 0;
    channels_ = w.channels;
    if (!put(head)) return false;
    // Read as any wave file is read for the engine; one of another rate
    // brought to the engine's a piece at a time, by the converter that gives
    // the frames of the whole file converted at once.
    claimed_ = w.claimedFrames;
    converter_.reset();
    if (w.rate != kEngineRate) {
      converter_ = std::make_unique<Resampler>();
      if (!converter_->open(w.rate, kEngineRate, w.channels)) return false;
    }
    return sound_.open(w.path) && sound_.channels() == w.channels;
  }

  bool writeFrames(const int16_t* samples, int64_t frames) {
    bytes_.clear();
    const auto count = static_cast<std::size_t>(frames * channels_);
    bytes_.reserve(count * 2);
    for (std::size_t k = 0; k < count; ++k) {
      const auto v = static_cast<uint16_t>(samples[k]);
      bytes_ += static_cast<char>(v & 0xFF);
      bytes_ += static_cast<char>(v >> 8);
    }
    framesDone_ += frames;
    return put(bytes_);
  }

  // The next piece of the wave's samples, read, brought to the engine's rate
  // and written; the part done counts the file's frames read.
  bool soundPiece() {
    const int64_t want = std::min(kFramesPiece, claimed_ - framesRead_);
    samples_.resize(static_cast<std::size_t>(std::max<int64_t>(want, 0) * channels_));
    const int64_t got = want > 0 ? sound_.read(samples_.data(), want) : 0;
    framesRead_ += got;
    done_ += static_cast<uint64_t>(got) * static_cast<uint64_t>(channels_) * 2;
    const bool last = got < want || framesRead_ >= claimed_;
    if (converter_ != nullptr) {
      made_.clear();
      if (!converter_->convert(samples_.data(), got, last, made_) ||
          !writeFrames(made_.data(), static_cast<int64_t>(made_.size()) / channels_))
        return false;
    } else if (got > 0 && !writeFrames(samples_.data(), got)) {
      return false;
    }
    if (!last) return true;
    // A file that gives fewer frames than it claims is held as far as it goes.
    done_ += static_cast<uint64_t>(claimed_ - framesRead_) * static_cast<uint64_t>(channels_) * 2;
    if (framesDone_ != headFrames_) {
      std::string frames;
      put32(frames, static_cast<uint32_t>(framesDone_));
      if (!out_->writeAt(framesAt_, frames)) return false;
    }
    converter_.reset();
    return nextWave();
  }

  bool nextWave() {
    headDone_ = false;
    ++next_;
    return true;
  }

  bool finish() {
    finished_ = true;
    return out_->write(waveSectionTrailer(written_)) && out_->commit();
  }

  std::unique_ptr<files::FileWriter> out_;
  uint64_t start_;  // where the section begins in the file
  std::vector<WaveToEmbed> waves_;
  std::size_t next_ = 0;
  uint64_t written_ = 0;  // the section's bytes so far, from its magic on
  uint64_t total_ = 0, done_ = 0;
  bool failed_ = false, finished_ = false;
  // The wave being written.
  bool headDone_ = false;
  std::shared_ptr<const files::FileReader> hashIn_;
  uint64_t hashed_ = 0, hash_ = 0;
  int64_t hashWrite_ = 0;  // the file's time of change when its hashing began
  uint64_t framesAt_ = 0;
  int32_t channels_ = 0;
  int64_t claimed_ = 0, framesRead_ = 0;
  int64_t headFrames_ = 0, framesDone_ = 0;  // at the engine's rate
  WaveReader sound_;                         // the next wave's open() closes the last one's file
  std::unique_ptr<Resampler> converter_;     // for a wave of another rate
  std::string block_, bytes_;
  std::vector<int16_t> samples_, made_;
};

// Closes the file after a list was written, or given up: a writer not
// finished takes its part back, so the file is as it was before the list.
void endWaveList(Library& l) {
  l.writer.reset();
  l.toEmbed.clear();
  l.waves.clear();
  l.mode = Mode::Closed;
}

}  // namespace

std::string waveSectionTrailer(uint64_t sectionBytes) {
  std::string trailer;
  if (sectionBytes <= UINT32_MAX) {
    put32(trailer, static_cast<uint32_t>(sectionBytes));
    return trailer.append(kEndMagic);
  }
  put64(trailer, sectionBytes);
  return trailer.append(kLongEndMagic);
}

std::size_t waveSectionStart(std::string_view fileBytes) {
  std::string_view section = sectionBytes(fileBytes);
  return section.empty() ? fileBytes.size() : static_cast<std::size_t>(section.data() - fileBytes.data());
}

namespace {

int32_t openWaveStretch(std::string utf8Path, uint64_t at, uint64_t size, bool cut = false) {
  Library& l = lib();
  l.mode = Mode::Open;
  l.mixPath = std::move(utf8Path);
  l.stretchAt = at;
  l.stretchSize = size;
  l.stretchCut = cut;
  l.waves.clear();
  l.embedded.clear();
  return files::fileExists(l.mixPath) ? 1 : 0;
}

}  // namespace

int32_t fnOpenMixFile(const char* path) { return openWaveStretch(utf8(path), 0, kToTheEnd); }

// The path as given: a name the code page cannot spell opens all the same.
int32_t openMixFileStretch(std::string_view winPath, uint64_t offset, uint64_t size, bool cut) {
  return openWaveStretch(std::string(winPath), offset, size, cut);
}

uint64_t bytesBeforeWaves(const files::FileReader& file, uint64_t offset, uint64_t size, bool cut) {
  std::vector<EmbeddedWave> waves;
  const std::optional<ListRead> list = readEmbeddedList(file, offset, size, waves, cut);
  return list ? list->start - offset : size;
}

int32_t fnWriteWaveList() {
  Library& l = lib();
  if (l.mode == Mode::Closed) return 0;
  l.mode = Mode::Writing;
  l.waves.clear();
  l.toEmbed.clear();
  l.writer.reset();
  return 1;
}

int32_t fnWriteNextWave(const char* sampleName, const char* wavePath) {
  Library& l = lib();
  if (l.mode != Mode::Writing || l.writer != nullptr || sampleName == nullptr || wavePath == nullptr) return 0;
  WaveToEmbed w;
  w.name = sampleName;
  w.listedPath = wavePath;
  w.path = utf8(wavePath);
  // Only looked at now: the samples are read while the list is written.
  const int64_t bytes = files::fileLength(w.path);
  int32_t rate = 0;
  if (bytes < 0 || !waveFileInfo(w.path, w.claimedFrames, rate, w.channels) || w.claimedFrames < 0) return 0;
  w.fileBytes = static_cast<uint64_t>(bytes);
  w.rate = rate;
  // A rate the converter cannot take from is refused now, as an unreadable file.
  if (rate != kEngineRate && !Resampler().open(rate, kEngineRate, w.channels)) return 0;
  // The list counts a wave's frames in 32 bits.
  if (framesAtEngineRate(w.claimedFrames, rate) > int64_t{UINT32_MAX}) return 0;
  l.toEmbed.push_back(std::move(w));
  return 1;
}

int32_t fnWriteWaveListStep(double* done) {
  Library& l = lib();
  if (done != nullptr) *done = 0.0;
  if (l.mode != Mode::Writing) return -1;
  if (l.writer == nullptr) {
    // The engine's data stays in front, where it is; the waves replace whatever followed it.
    // Where the section starts is found before the old one is cut off: after,
    // the reader would find none and give the old end.
    const std::shared_ptr<const files::FileReader> in = files::FileReader::open(l.mixPath);
    const uint64_t start = in ? sectionStart(*in) : 0;
    std::unique_ptr<files::FileWriter> out = in ? files::FileWriter::update(l.mixPath, start) : nullptr;
    if (out == nullptr) {
      endWaveList(l);
      return -1;
    }
    l.writer = std::make_shared<SectionWriter>(std::move(out), start, std::move(l.toEmbed));
    l.toEmbed.clear();
  }
  double part = 0.0;
  const int32_t result = l.writer->step(part);
  if (done != nullptr) *done = part;
  if (result != 1) endWaveList(l);
  return result;
}

void fnAbandonWaveList() { endWaveList(lib()); }

int32_t fnCloseMixFile() {
  Library& l = lib();
  int32_t result = 1;
  if (l.mode == Mode::Writing) {
    double done = 0.0;
    int32_t step = 1;
    while (step == 1) step = fnWriteWaveListStep(&done);
    result = step == 0 ? 1 : 0;
  }
  l.mode = Mode::Closed;
  l.waves.clear();
  return result;
}

int32_t fnReadWaveList() {
  Library& l = lib();
  if (l.mode == Mode::Closed) return 0;
  l.mode = Mode::Reading;
  l.waves.clear();
  l.embedded.clear();
  l.unwritten = false;
  l.damaged = false;
  // Only the list is read: the samples are taken from the file when a wave needs extracting.
  const std::shared_ptr<const files::FileReader> in = files::FileReader::open(l.mixPath);
  if (in == nullptr) return 0;
  const uint64_t at = std::min(l.stretchAt, in->size());
  const uint64_t size = std::min(l.stretchSize, in->size() - at);
  const std::optional<ListRead> list = readEmbeddedList(*in, at, size, l.embedded, l.stretchCut);
  l.damaged = list && list->damaged;
  l.listedFileSize = in->size();
  return static_cast<int32_t>(l.embedded.size());
}

int32_t fnSetDefaultDestination(const char* folder) {
  lib().destination = utf8(folder);
  return 1;
}

int32_t fnCreateNextWaveFile(const char* sampleName, const char* listedPath, char* pathBuffer) {
  bool stopped = false;
  return createNextWaveFile(sampleName, listedPath, pathBuffer, {}, stopped);
}

int32_t createNextWaveFile(const char* sampleName, const char* listedPath, char* pathBuffer,
                           const std::function<bool(double)>& goOn, bool& stopped) {
  Library& l = lib();
  stopped = false;
  if (l.mode != Mode::Reading || sampleName == nullptr || listedPath == nullptr) return 0;
  const std::string listed = utf8(listedPath);
  for (EmbeddedWave& w : l.embedded) {
    if (w.delivered || !text::equalsNoCase(utf8(w.name.c_str()), utf8(sampleName))) continue;
    if (unchangedSource(listed, w.source, goOn, stopped)) {
      w.delivered = true;
      return deliver(listed, pathBuffer);
    }
    // Stopped: left for another call, as if never asked.
    if (stopped) return 0;
    w.delivered = true;
    const std::shared_ptr<const files::FileReader> in = files::FileReader::open(l.mixPath);
    if (in == nullptr || in->size() != l.listedFileSize) return 0;
    bool goesOn = true;
    const std::string extracted =
        extract(w, *in, l.destination, [&](double done) { return goesOn = !goOn || goOn(done); });
    if (!goesOn) {
      stopped = true;
      w.delivered = false;
      return 0;
    }
    l.unwritten = l.unwritten || extracted.empty();
    return deliver(extracted, pathBuffer);
  }
  return files::fileExists(listed) ? deliver(listed, pathBuffer) : 0;
}

bool waveNotWritten() { return lib().unwritten; }

bool waveListDamaged() { return lib().damaged; }

int32_t fnConvert22KTo44K(const char* source, const char* target, const std::function<bool(double)>& goOn) {
  if (source == nullptr || target == nullptr) return 0;
  WaveReader in;
  WaveWriter out;
  if (!in.open(utf8(source)) || in.frames() <= 0 || !out.open(utf8(target), kEngineRate, in.channels())) return 0;
  return copyAtRate(in, in.rate(), kEngineRate, out, goOn) > 0 && out.commit() ? 1 : 0;
}

void resetWaveEmbed() {
  lib() = Library{};
  remembered().clear();
}

}  // namespace plat::media
