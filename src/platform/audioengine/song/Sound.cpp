#include "platform/audioengine/song/Sound.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/files/Files.h"
#include "platform/files/SoundFrames.h"
#include "platform/text/Text.h"

namespace plat::audioengine {

namespace {

// A file image in memory that libsndfile reads or writes through its virtual I/O.
struct MemoryFile {
  std::string bytes;
  sf_count_t pos = 0;
};

sf_count_t vLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }
sf_count_t vSeek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  sf_count_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? vLength(user) : 0;
  f->pos = std::max<sf_count_t>(0, base + offset);
  return f->pos;
}
sf_count_t vRead(void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t left = std::max<sf_count_t>(0, vLength(user) - f->pos);
  const sf_count_t n = std::min(count, left);
  if (n > 0) std::memcpy(ptr, f->bytes.data() + f->pos, static_cast<std::size_t>(n));
  f->pos += n;
  return n;
}
sf_count_t vWrite(const void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto end = static_cast<std::size_t>(f->pos + count);
  if (f->bytes.size() < end) f->bytes.resize(end);
  std::memcpy(f->bytes.data() + f->pos, ptr, static_cast<std::size_t>(count));
  f->pos += count;
  return count;
}
sf_count_t vTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

SF_VIRTUAL_IO memoryIo() { return SF_VIRTUAL_IO{vLength, vSeek, vRead, vWrite, vTell}; }

// 16-bit stereo at the program's rate, written into memory; `container` is
// SF_FORMAT_WAV for a whole file or SF_FORMAT_RAW for bare samples.
SNDFILE* openMemoryOutput(MemoryFile& file, int container) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = container | SF_FORMAT_PCM_16;
  SF_VIRTUAL_IO io = memoryIo();
  return sf_open_virtual(&io, SFM_WRITE, &info, &file);
}

bool encodeWave(MemoryFile& file, int64_t frames, const auto& writeFrames) {
  SNDFILE* sf = openMemoryOutput(file, SF_FORMAT_WAV);
  if (sf == nullptr) return false;
  const bool ok = writeFrames(sf) == frames;
  sf_close(sf);
  return ok;
}

}  // namespace

void toPcm16(const float* in, int16_t* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const float v = std::isfinite(in[i]) ? in[i] * 32768.0f : 0.0f;
    out[i] = static_cast<int16_t>(std::clamp(std::lrint(v), -32768L, 32767L));
  }
}

std::vector<float> toStereo44k(const std::vector<float>& in, int channels, int rate) {
  const std::size_t frames = channels > 0 ? in.size() / static_cast<std::size_t>(channels) : 0;
  std::vector<float> stereo(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    const float l = in[i * channels];
    const float r = channels > 1 ? in[i * channels + 1] : l;
    stereo[i * 2] = l;
    stereo[i * 2 + 1] = r;
  }
  if (rate == kRate || rate <= 0 || frames == 0) return stereo;
  const int64_t outFrames = framesAt44k(int64_t(frames), rate);
  std::vector<float> out(std::size_t(outFrames) * 2);
  stereo44kPart([&stereo](int64_t i) { return stereo[std::size_t(i)]; }, int64_t(frames), rate, 0, outFrames,
                out.data());
  return out;
}

int64_t framesAt44k(int64_t frames, int rate) {
  if (rate == kRate || rate <= 0 || frames == 0) return frames;
  return static_cast<int64_t>(std::floor(double(frames - 1) / (double(rate) / kRate))) + 1;
}

namespace {

// `wanted` frames of an open file from where it stands, as held stereo
// floats at 44100 Hz, made a block at a time as readFrames asks: the frames
// at the file's own rate are held only a block or so at a time, and the
// frames made are the very ones toStereo44k makes of the whole.
class StereoAt44k {
 public:
  StereoAt44k(SNDFILE* sf, int channels, int rate, int64_t wanted)
      : held_(plat::files::heldSamples<float>(
            channels, [sf](float* buffer, int64_t n) { return sf_readf_float(sf, buffer, n); })),
        channels_(channels),
        rate_(rate),
        step_(rate == kRate || rate <= 0 ? 1.0 : double(rate) / kRate),
        wanted_(wanted) {}

  int64_t operator()(float* out, int64_t count) {
    if (step_ == 1.0) return readStereo(out, count);
    int64_t made = 0;
    while (made < count) {
      const double src = double(next_) * step_;
      const auto a = static_cast<int64_t>(src);
      if (!ended_ && a + 1 >= have_) {
        // What lies before the next frame's first neighbour is done with.
        const int64_t drop = std::clamp<int64_t>(a - windowStart_, 0, int64_t(window_.size() / 2));
        window_.erase(window_.begin(), window_.begin() + drop * 2);
        windowStart_ += drop;
        const std::size_t at = window_.size();
        window_.resize(at + std::size_t(kChunk) * 2);
        const int64_t got = readStereo(window_.data() + at, kChunk);
        window_.resize(at + std::size_t(got) * 2);
        if (got <= 0) {
          ended_ = true;
          total_ = framesAt44k(have_, rate_);
        }
        continue;
      }
      if (ended_ && (next_ >= total_ || a >= have_)) break;
      const int64_t b = std::min(a + 1, have_ - 1);
      const auto t = static_cast<float>(src - double(a));
      const float* fa = window_.data() + (a - windowStart_) * 2;
      const float* fb = window_.data() + (b - windowStart_) * 2;
      for (int ch = 0; ch < 2; ++ch) out[made * 2 + ch] = fa[ch] * (1 - t) + fb[ch] * t;
      ++made;
      ++next_;
    }
    return made;
  }

 private:
  static constexpr int64_t kChunk = 4096;

  // Up to `count` more of the file's frames as held stereo into `to`: the
  // first channel left, the second right (or the first again in a mono file).
  int64_t readStereo(float* to, int64_t count) {
    count = std::min(count, wanted_ - have_);
    if (count <= 0) return 0;
    file_.resize(std::size_t(count * channels_));
    const int64_t got = std::clamp<int64_t>(held_(file_.data(), count), 0, count);
    for (int64_t i = 0; i < got; ++i)
      for (int c = 0; c < 2; ++c) to[i * 2 + c] = file_[std::size_t(i * channels_ + std::min(c, channels_ - 1))];
    have_ += got;
    return got;
  }

  std::function<int64_t(float*, int64_t)> held_;
  int channels_, rate_;
  double step_;
  int64_t wanted_;
  std::vector<float> file_, window_;
  int64_t windowStart_ = 0, have_ = 0, next_ = 0, total_ = 0;
  bool ended_ = false;
};

// readWave's read, asking `goOn` (when given) as readSound asks it; `stopped`
// when it said no, and then nothing is kept.
bool readAt44k(std::string_view winPath, SoundData& out, int64_t first, int64_t count,
               const std::function<bool(double)>& goOn, bool& stopped) {
  stopped = false;
  if (winPath.empty() || !plat::files::fileExists(winPath)) return false;
  const int64_t fileBytes = plat::files::fileLength(winPath);
  SF_INFO info{};
  SNDFILE* sf = sf_open(plat::files::toHost(winPath).c_str(), SFM_READ, &info);
  if (sf == nullptr) return false;
  // A length past what is held is refused before anything is read; a stretch
  // of a longer file (a library block) is read on its own.
  const int64_t most = plat::files::mostSoundFramesAt(info.samplerate);
  const double toFile = info.samplerate > 0 ? double(info.samplerate) / kRate : 1.0;
  const int64_t from = std::clamp<int64_t>(std::llround(double(first) * toFile), 0, std::max<int64_t>(0, info.frames));
  const int64_t left = std::max<int64_t>(0, info.frames - from);
  const int64_t wanted = count < 0 ? left : std::min<int64_t>(left, std::llround(double(count) * toFile));
  const bool ok =
      info.channels > 0 && info.frames >= 0 && wanted <= most && (from == 0 || sf_seek(sf, from, SEEK_SET) == from);
  std::vector<float> stereo;
  if (ok) {
    // What the file's length and size say it may give, as frames at 44100 Hz.
    const int64_t made = framesAt44k(wanted, info.samplerate);
    const int64_t byBytes =
        framesAt44k(std::min(wanted, std::max<int64_t>(0, fileBytes) / info.channels), info.samplerate);
    const plat::files::FrameSource src{2, 2, made, made, byBytes * 2};
    StereoAt44k at44k(sf, info.channels, info.samplerate, wanted);
    int64_t done = 0;
    // Asked between the blocks, and while the frames' next memory is still being faulted in.
    const auto pause = [&] {
      if (!goOn || goOn(double(done) / double(std::max<int64_t>(1, made)))) return true;
      stopped = true;
      return false;
    };
    const auto readBlock = [&](float* buffer, int64_t n) -> int64_t {
      if (done > 0 && !pause()) return 0;
      const int64_t got = at44k(buffer, n);
      done += std::max<int64_t>(got, 0);
      return got;
    };
    stereo = plat::files::readFrames<float>(src, readBlock, pause);
  }
  sf_close(sf);
  if (stopped) {
    plat::files::letGoAside(std::move(stereo));
    return false;
  }
  if (ok) out.samples = std::move(stereo);
  return ok;
}

}  // namespace

bool readWave(std::string_view winPath, SoundData& out, int64_t first, int64_t count) {
  bool stopped = false;
  return readAt44k(winPath, out, first, count, {}, stopped);
}

bool readSound(std::string_view winPath, SoundData& out, const std::function<bool(double)>& goOn) {
  if (winPath.empty() || !plat::files::fileExists(winPath)) return false;
  const std::filesystem::path host = plat::files::toHost(winPath);
  SF_INFO info{};
  SNDFILE* sf = sf_open(host.c_str(), SFM_READ, &info);
  if (sf == nullptr) return false;
  // The program's own form: its 16-bit frames are the samples, exactly.
  const bool own = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16 && info.samplerate == kRate &&
                   info.channels > 0 && info.frames >= 0 && info.frames <= plat::files::mostSoundFramesAt(kRate);
  const int64_t fileBytes = plat::files::fileLength(winPath);
  // The room the frames take is a sound held from the start of the read:
  // about the file's size in its own form, stereo floats at 44100 Hz else.
  const std::size_t room =
      !goOn ? 0
      : own ? std::size_t(std::max<int64_t>(0, fileBytes))
            : std::size_t(std::max<int64_t>(0, framesAt44k(std::max<int64_t>(0, info.frames), info.samplerate))) * 2 *
                  sizeof(float);
  const plat::files::SoundBeingRead reading(room);
  if (!own) {
    sf_close(sf);
    bool stopped = false;
    return readAt44k(winPath, out, 0, -1, goOn, stopped);
  }
  bool stopped = false;
  files::SharedFrames frames = files::sharedFrames(host, [&] {
    const plat::files::FrameSource src{info.channels, 2, info.frames, info.frames, fileBytes};
    int64_t done = 0;
    // Asked between the blocks, and while the frames' next memory is still
    // being faulted in: the screen goes on.
    const auto pause = [&] {
      if (!goOn || goOn(double(done) / double(std::max<int64_t>(1, info.frames)))) return true;
      stopped = true;
      return false;
    };
    const auto readShorts = [&](int16_t* buffer, int64_t count) -> int64_t {
      if (done > 0 && !pause()) return 0;
      const int64_t got = sf_readf_short(sf, buffer, count);
      done += std::max<int64_t>(got, 0);
      return got;
    };
    files::Frames16 read = plat::files::readFrames<int16_t>(src, readShorts, pause);
    if (stopped) {
      files::letGoAside(std::move(read));
      return files::Frames16();
    }
    return read;
  });
  sf_close(sf);
  if (stopped) return false;
  out.samples.clear();
  out.pcm = std::move(frames);
  return true;
}

bool writeWave(std::string_view winPath, const std::vector<float>& interleavedStereo) {
  MemoryFile file;
  const auto frames = static_cast<int64_t>(interleavedStereo.size() / 2);
  std::vector<int16_t> pcm(std::size_t(frames) * 2);
  toPcm16(interleavedStereo.data(), pcm.data(), pcm.size());
  if (!encodeWave(file, frames, [&](SNDFILE* sf) { return sf_writef_short(sf, pcm.data(), frames); })) return false;
  return plat::files::writeAll(winPath, file.bytes);
}

namespace {

// The 44-byte header of a 16-bit PCM stereo WAV at 44100 Hz holding `frames` frames.
std::string waveHeader16(int64_t frames) {
  const auto le = [](std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
  };
  const auto data = uint32_t(frames * 4);
  std::string h = "RIFF";
  le(h, 36 + data, 4);
  h += "WAVEfmt ";
  le(h, 16, 4);
  le(h, 1, 2);  // PCM
  le(h, 2, 2);
  le(h, kRate, 4);
  le(h, kRate * 4, 4);
  le(h, 4, 2);
  le(h, 16, 2);
  h += "data";
  le(h, data, 4);
  return h;
}

}  // namespace

// The open file, and libsndfile's 16-bit conversion into memory, headerless,
// from where each block goes to the file.
struct WaveBlockWriter::Parts {
  std::unique_ptr<plat::files::FileWriter> out;
  MemoryFile raw;
  SNDFILE* sf = nullptr;
  std::vector<float> block;
  std::vector<int16_t> pcm;
  ~Parts() {
    if (sf != nullptr) sf_close(sf);
  }
};

WaveBlockWriter::WaveBlockWriter(std::unique_ptr<Parts> parts, int64_t frames)
    : parts_(std::move(parts)), frames_(frames) {}

WaveBlockWriter::~WaveBlockWriter() = default;

std::unique_ptr<WaveBlockWriter> WaveBlockWriter::create(std::string_view winPath, int64_t frames) {
  // A WAV's sizes are 32-bit.
  if (frames < 0 || frames * 4 + 36 > int64_t(UINT32_MAX)) return nullptr;
  auto parts = std::make_unique<Parts>();
  parts->out = plat::files::FileWriter::create(winPath);
  if (parts->out == nullptr || !parts->out->write(waveHeader16(frames))) return nullptr;
  parts->sf = openMemoryOutput(parts->raw, SF_FORMAT_RAW);
  if (parts->sf == nullptr) return nullptr;
  parts->block.resize(std::size_t(std::min(frames, kBlock)) * 2);
  parts->pcm.resize(parts->block.size());
  return std::unique_ptr<WaveBlockWriter>(new WaveBlockWriter(std::move(parts), frames));
}

bool WaveBlockWriter::next(const std::function<void(float* block, int64_t count)>& fill) {
  if (failed_ || done_ >= frames_) return !failed_;
  Parts& p = *parts_;
  const int64_t n = std::min(kBlock, frames_ - done_);
  std::fill(p.block.begin(), p.block.begin() + n * 2, 0.0f);
  fill(p.block.data(), n);
  toPcm16(p.block.data(), p.pcm.data(), std::size_t(n) * 2);
  failed_ = !(sf_writef_short(p.sf, p.pcm.data(), n) == n && p.raw.bytes.size() == std::size_t(n) * 4 &&
              p.out->write(p.raw.bytes));
  done_ += n;
  // The file has them: the next block starts the memory again.
  p.raw.bytes.clear();
  p.raw.pos = 0;
  return !failed_;
}

bool WaveBlockWriter::finish() {
  if (failed_ || !complete() || parts_->out == nullptr) return false;
  sf_close(parts_->sf);
  parts_->sf = nullptr;
  const bool placed = parts_->out->commit();
  parts_->out.reset();
  return placed;
}

bool writeWaveBlocks(std::string_view winPath, int64_t frames,
                     const std::function<void(float* block, int64_t count)>& fill) {
  const std::unique_ptr<WaveBlockWriter> writer = WaveBlockWriter::create(winPath, frames);
  if (writer == nullptr) return false;
  while (!writer->complete())
    if (!writer->next(fill)) return false;
  return writer->finish();
}

bool writeWave16(std::string_view winPath, const int16_t* frames, int64_t frameCount) {
  MemoryFile file;
  if (frames == nullptr || frameCount < 0) return false;
  if (!encodeWave(file, frameCount, [&](SNDFILE* sf) { return sf_writef_short(sf, frames, frameCount); })) return false;
  return plat::files::writeAll(winPath, file.bytes);
}

void SoundLibrary::setBlockFolder(int32_t blockType, std::string folder) {
  if (blockType < 1 || blockType > 8) return;
  folders_[static_cast<std::size_t>(blockType)] = std::move(folder);
  forget();
}

const std::string& SoundLibrary::blockFolder(int32_t blockType) const {
  static const std::string none;
  return blockType >= 1 && blockType <= 8 ? folders_[static_cast<std::size_t>(blockType)] : none;
}

std::string SoundLibrary::pathOf(const SoundRef& ref) const {
  if (ref.file.empty()) return {};
  if (ref.isWave == 1 || ref.blockType == -1) return ref.file;
  const std::string& folder = blockFolder(ref.blockType);
  if (folder.empty()) return {};
  return folder.back() == '\\' ? folder + ref.file : folder + "\\" + ref.file;
}

void SoundLibrary::forget(std::string_view winPath) {
  const std::filesystem::path host = plat::files::toHost(winPath);
  bool forgot = false;
  for (auto it = cache_.begin(); it != cache_.end();) {
    const std::string_view key = it->first;
    const std::string_view path = key.substr(0, key.find('|'));
    if (plat::text::equalsNoCase(path, winPath) && plat::files::toHost(path) == host) {
      it = cache_.erase(it);
      forgot = true;
    } else {
      ++it;
    }
  }
  if (forgot) ++generation_;
}

SoundPtr SoundLibrary::load(const SoundRef& ref, const std::function<bool(double)>& goOn) {
  const std::string path = pathOf(ref);
  const bool block = !(ref.isWave == 1 || ref.blockType == -1);
  std::string key = path;
  if (block)
    for (int32_t v : {ref.start, ref.len, ref.start2, ref.len2}) {
      key.push_back('|');
      key.append(std::to_string(v));
    }
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;

  auto sound = std::make_shared<SoundData>();
  if (!block || ref.len <= 0) {
    bool gaveUp = false;
    const std::function<bool(double)> asked = [&](double done) { return !(gaveUp = !goOn(done)); };
    if (!path.empty()) readSound(path, *sound, goOn ? asked : nullptr);
    if (gaveUp) return nullptr;
  } else {
    // A library sample is a stretch of its block file, continued by the second
    // stretch; only the stretches are read, however long the block is.
    auto append = [&](int64_t start, int64_t len) {
      SoundData part;
      if (readWave(path, part, std::max<int64_t>(0, start), std::max<int64_t>(0, len)))
        sound->samples.insert(sound->samples.end(), part.samples.begin(), part.samples.end());
    };
    append(ref.start, ref.len);
    if (ref.len2 > 0) append(ref.start2, ref.len2);
  }
  cache_[key] = sound;
  return sound;
}

}  // namespace plat::audioengine
