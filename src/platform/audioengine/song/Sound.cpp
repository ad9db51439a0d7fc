#include "platform/audioengine/song/Sound.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/files/Files.h"
#include "platform/files/SoundFrames.h"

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

bool encodeWave(MemoryFile& file, int64_t frames, const auto& writeFrames) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SF_VIRTUAL_IO io = memoryIo();
  SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
  if (sf == nullptr) return false;
  const bool ok = writeFrames(sf) == frames;
  sf_close(sf);
  return ok;
}

}  // namespace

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
  const double step = double(rate) / kRate;
  const auto outFrames = static_cast<std::size_t>(std::floor(double(frames - 1) / step)) + 1;
  std::vector<float> out(outFrames * 2);
  for (std::size_t i = 0; i < outFrames; ++i) {
    const double src = double(i) * step;
    const auto a = static_cast<std::size_t>(src);
    const std::size_t b = std::min(a + 1, frames - 1);
    const auto t = static_cast<float>(src - double(a));
    for (int ch = 0; ch < 2; ++ch) out[i * 2 + ch] = stereo[a * 2 + ch] * (1 - t) + stereo[b * 2 + ch] * t;
  }
  return out;
}

bool readWave(std::string_view winPath, SoundData& out, int64_t first, int64_t count) {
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
  bool ok =
      info.channels > 0 && info.frames >= 0 && wanted <= most && (from == 0 || sf_seek(sf, from, SEEK_SET) == from);
  std::vector<float> stereo;
  if (ok) {
    const plat::files::FrameSource src{info.channels, 2, wanted, wanted, fileBytes};
    stereo = plat::files::readFrames<float>(
        src, plat::files::heldSamples<float>(
                 info.channels, [&](float* buffer, int64_t frames) { return sf_readf_float(sf, buffer, frames); }));
  }
  sf_close(sf);
  if (ok) out.samples = info.samplerate == kRate ? std::move(stereo) : toStereo44k(stereo, 2, info.samplerate);
  return ok;
}

bool writeWave(std::string_view winPath, const std::vector<float>& interleavedStereo) {
  MemoryFile file;
  const auto frames = static_cast<int64_t>(interleavedStereo.size() / 2);
  std::vector<float> clipped(interleavedStereo);
  for (float& v : clipped) v = std::clamp(v, -1.0f, 1.0f);
  if (!encodeWave(file, frames, [&](SNDFILE* sf) { return sf_writef_float(sf, clipped.data(), frames); })) return false;
  return plat::files::writeAll(winPath, file.bytes);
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

SoundPtr SoundLibrary::load(const SoundRef& ref) {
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
    if (!path.empty()) readWave(path, *sound);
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
