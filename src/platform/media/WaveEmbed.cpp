#include "platform/media/WaveEmbed.h"

#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/files/Files.h"
#include "platform/media/WaveFile.h"
#include "platform/text/Text.h"

namespace plat::media {

namespace {

namespace files = plat::files;
namespace text = plat::text;

constexpr std::string_view kMagic = "QBWAVES1";
constexpr std::string_view kEndMagic = "QBWAVEND";
constexpr std::size_t kTrailer = 4 + kEndMagic.size();
constexpr int32_t kEngineRate = 44100;

struct Fingerprint {
  uint64_t size = 0;
  uint64_t hash = 0;
  bool operator==(const Fingerprint&) const = default;
};

// FNV-1a over the file's bytes, read a block at a time.
std::optional<Fingerprint> fingerprintOfFile(std::string_view winPath) {
  const std::shared_ptr<const files::FileReader> in = files::FileReader::open(winPath);
  if (in == nullptr) return std::nullopt;
  uint64_t h = 1469598103934665603ull;
  std::vector<unsigned char> block(std::min<uint64_t>(in->size(), 1u << 16));
  for (uint64_t at = 0; at < in->size();) {
    const std::size_t n = std::min<uint64_t>(in->size() - at, block.size());
    if (!in->readAt(at, block.data(), n)) return std::nullopt;
    for (std::size_t k = 0; k < n; ++k) {
      h ^= block[k];
      h *= 1099511628211ull;
    }
    at += n;
  }
  return Fingerprint{in->size(), h};
}

struct Wave {
  std::string name;  // code-page bytes, as given
  std::string listedPath;
  Fingerprint source;
  Pcm16 pcm;
  bool delivered = false;
};

enum class Mode { Closed, Open, Writing, Reading };

struct Library {
  Mode mode = Mode::Closed;
  std::string mixPath;  // UTF-8 Windows path
  std::string destination;
  std::vector<Wave> waves;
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

// Reads fields front to back; every read checks what is left, and a short read fails the rest.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  std::size_t left() const { return ok_ ? bytes_.size() - pos_ : 0; }
  std::string_view take(std::size_t n) {
    if (!ok_ || n > bytes_.size() - pos_) {
      ok_ = false;
      return {};
    }
    std::string_view v = bytes_.substr(pos_, n);
    pos_ += n;
    return v;
  }
  uint64_t number(int width) {
    std::string_view b = take(static_cast<std::size_t>(width));
    uint64_t v = 0;
    for (std::size_t i = 0; i < b.size(); ++i) v |= uint64_t(static_cast<unsigned char>(b[i])) << (8 * i);
    return v;
  }
  std::string text() { return std::string(take(static_cast<std::size_t>(number(4)))); }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// The section goes to the file as it is made: each wave's samples straight
// from where they are held.
bool writeSamples(files::FileWriter& out, const std::vector<int16_t>& samples) {
  if constexpr (std::endian::native == std::endian::little)
    return out.write(std::string_view(reinterpret_cast<const char*>(samples.data()), samples.size() * 2));
  std::string block;
  for (std::size_t i = 0; i < samples.size(); i += 1u << 15) {
    block.clear();
    for (std::size_t k = i; k < std::min(samples.size(), i + (1u << 15)); ++k) {
      const auto v = static_cast<uint16_t>(samples[k]);
      block += static_cast<char>(v & 0xFF);
      block += static_cast<char>(v >> 8);
    }
    if (!out.write(block)) return false;
  }
  return true;
}

bool writeSection(files::FileWriter& out, const std::vector<Wave>& waves) {
  std::string head(kMagic);
  put32(head, static_cast<uint32_t>(waves.size()));
  uint64_t length = 0;  // from the magic on
  for (const Wave& w : waves) {
    putText(head, w.name);
    putText(head, w.listedPath);
    put64(head, w.source.size);
    put64(head, w.source.hash);
    put32(head, static_cast<uint32_t>(w.pcm.rate));
    put32(head, static_cast<uint32_t>(w.pcm.channels));
    put32(head, static_cast<uint32_t>(w.pcm.frames()));
    if (!out.write(head) || !writeSamples(out, w.pcm.samples)) return false;
    length += head.size() + w.pcm.samples.size() * 2;
    head.clear();
  }
  length += head.size();
  put32(head, static_cast<uint32_t>(length));
  head.append(kEndMagic);
  return out.write(head);
}

// The length of the section that a file's last bytes announce; none when they announce none.
std::optional<uint64_t> announcedSection(std::string_view trailer, uint64_t fileSize) {
  if (trailer.size() != kTrailer || trailer.substr(4) != kEndMagic) return std::nullopt;
  Reader r(trailer.substr(0, 4));
  const uint64_t length = r.number(4);
  if (length == 0 || length > fileSize - kTrailer) return std::nullopt;
  return length;
}

// The section's bytes (from its magic up to its length field); empty when the file has none.
std::string_view sectionBytes(std::string_view file) {
  if (file.size() < kTrailer) return {};
  const std::optional<uint64_t> length = announcedSection(file.substr(file.size() - kTrailer), file.size());
  return length ? file.substr(file.size() - kTrailer - *length, *length) : std::string_view();
}

// Where the section of an open file starts (the file's size when it has none).
uint64_t sectionStart(const files::FileReader& in) {
  std::string trailer(kTrailer, '\0');
  if (in.size() < kTrailer || !in.readAt(in.size() - kTrailer, trailer.data(), kTrailer)) return in.size();
  const std::optional<uint64_t> length = announcedSection(trailer, in.size());
  return length ? in.size() - kTrailer - *length : in.size();
}

bool parseSection(std::string_view section, std::vector<Wave>& out) {
  Reader r(section);
  if (r.take(kMagic.size()) != kMagic) return false;
  const uint64_t count = r.number(4);
  std::vector<Wave> waves;
  for (uint64_t i = 0; i < count && r.ok(); ++i) {
    Wave w;
    w.name = r.text();
    w.listedPath = r.text();
    w.source.size = r.number(8);
    w.source.hash = r.number(8);
    w.pcm.rate = static_cast<int32_t>(r.number(4));
    w.pcm.channels = static_cast<int32_t>(r.number(4));
    const uint64_t frames = r.number(4);
    if (!r.ok() || w.pcm.rate <= 0 || w.pcm.channels <= 0 || w.pcm.channels > 64) return false;
    const uint64_t bytes = frames * static_cast<uint64_t>(w.pcm.channels) * 2;
    if (bytes > r.left()) return false;
    std::string_view data = r.take(static_cast<std::size_t>(bytes));
    w.pcm.samples.resize(data.size() / 2);
    for (std::size_t k = 0; k < w.pcm.samples.size(); ++k)
      w.pcm.samples[k] = static_cast<int16_t>(static_cast<uint16_t>(
          static_cast<unsigned char>(data[2 * k]) | (static_cast<unsigned char>(data[2 * k + 1]) << 8)));
    waves.push_back(std::move(w));
  }
  if (!r.ok() || r.left() != 0) return false;
  out = std::move(waves);
  return true;
}

// ---- extraction

bool samePcm(std::string_view winPath, const Pcm16& pcm) {
  Pcm16 there;
  return readWaveFile(winPath, there) && there.rate == pcm.rate && there.channels == pcm.channels &&
         there.samples == pcm.samples;
}

// A file in the destination folder for the wave: its listed file name, or a
// numbered variant when a different file already has that name. A file there
// that already holds the same samples (the mix loaded before) serves again.
std::string extract(const Wave& w, const std::string& destination) {
  if (destination.empty()) return {};
  std::string folder = destination;
  if (folder.back() != '\\') folder += '\\';
  files::createFolder(folder);
  // Both names come from the mix file, which may come from anyone: only a
  // plain file name is used, so a wave is never written outside the folder.
  std::string fileName = files::plainFileName(utf8(w.listedPath.c_str()));
  if (fileName.empty()) {
    const std::string stem = files::plainFileName(utf8(w.name.c_str()));
    fileName = (stem.empty() ? std::string("Wave") : stem) + ".wav";
  }
  const std::size_t dot = fileName.find_last_of('.');
  const std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string(".wav") : fileName.substr(dot);
  for (int n = 1; n < 1000; ++n) {
    const std::string candidate = folder + (n == 1 ? stem : stem + " (" + std::to_string(n) + ")") + ext;
    if (files::fileExists(candidate)) {
      if (samePcm(candidate, w.pcm)) return candidate;
      continue;
    }
    return writeWaveFile(candidate, w.pcm) ? candidate : std::string();
  }
  return {};
}

int32_t deliver(const std::string& pathUtf8, char* buffer) {
  const std::string cp = text::toCodePage(pathUtf8);
  if (buffer == nullptr || cp.empty() || cp.size() >= static_cast<std::size_t>(kWaveEmbedPathBuffer)) return 0;
  std::memcpy(buffer, cp.data(), cp.size());
  buffer[cp.size()] = '\0';
  return 1;
}

}  // namespace

std::size_t waveSectionStart(std::string_view fileBytes) {
  std::string_view section = sectionBytes(fileBytes);
  return section.empty() ? fileBytes.size() : static_cast<std::size_t>(section.data() - fileBytes.data());
}

int32_t fnOpenMixFile(const char* path) {
  Library& l = lib();
  l.mode = Mode::Open;
  l.mixPath = utf8(path);
  l.waves.clear();
  return files::fileExists(l.mixPath) ? 1 : 0;
}

int32_t fnWriteWaveList() {
  Library& l = lib();
  if (l.mode == Mode::Closed) return 0;
  l.mode = Mode::Writing;
  l.waves.clear();
  return 1;
}

int32_t fnWriteNextWave(const char* sampleName, const char* wavePath) {
  Library& l = lib();
  if (l.mode != Mode::Writing || sampleName == nullptr || wavePath == nullptr) return 0;
  Wave w;
  w.name = sampleName;
  w.listedPath = wavePath;
  const std::string path = utf8(wavePath);
  const std::optional<Fingerprint> source = fingerprintOfFile(path);
  if (!source || !readWaveFile(path, w.pcm) || !resample(w.pcm, kEngineRate)) return 0;
  w.source = *source;
  l.waves.push_back(std::move(w));
  return 1;
}

int32_t fnCloseMixFile() {
  Library& l = lib();
  const bool writing = l.mode == Mode::Writing;
  int32_t result = 1;
  if (writing) {
    // The engine's data stays in front, where it is; the waves replace whatever followed it.
    const std::shared_ptr<const files::FileReader> in = files::FileReader::open(l.mixPath);
    const std::unique_ptr<files::FileWriter> out =
        in ? files::FileWriter::update(l.mixPath, sectionStart(*in)) : nullptr;
    result = out != nullptr && writeSection(*out, l.waves) && out->commit() ? 1 : 0;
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
  std::string bytes;
  if (!files::readAll(l.mixPath, bytes)) return 0;
  std::string_view section = sectionBytes(bytes);
  if (section.empty() || !parseSection(section, l.waves)) l.waves.clear();
  return static_cast<int32_t>(l.waves.size());
}

int32_t fnSetDefaultDestination(const char* folder) {
  lib().destination = utf8(folder);
  return 1;
}

int32_t fnCreateNextWaveFile(const char* sampleName, const char* listedPath, char* pathBuffer) {
  Library& l = lib();
  if (l.mode != Mode::Reading || sampleName == nullptr || listedPath == nullptr) return 0;
  const std::string listed = utf8(listedPath);
  for (Wave& w : l.waves) {
    if (w.delivered || !text::equalsNoCase(utf8(w.name.c_str()), utf8(sampleName))) continue;
    w.delivered = true;
    if (fingerprintOfFile(listed) == std::optional<Fingerprint>(w.source)) return deliver(listed, pathBuffer);
    return deliver(extract(w, l.destination), pathBuffer);
  }
  return files::fileExists(listed) ? deliver(listed, pathBuffer) : 0;
}

int32_t fnConvert22KTo44K(const char* source, const char* target) {
  if (source == nullptr || target == nullptr) return 0;
  Pcm16 pcm;
  if (!readWaveFile(utf8(source), pcm) || pcm.frames() == 0 || !resample(pcm, kEngineRate)) return 0;
  return writeWaveFile(utf8(target), pcm) ? 1 : 0;
}

void resetWaveEmbed() { lib() = Library{}; }

}  // namespace plat::media
