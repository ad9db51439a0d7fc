// The tool library's recording input: the recording levels and lines, the
// input (capture device, QUELBO_RECORD_INPUT file, or silence), its peak,
// and the takes written from it.
#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/clock/Clock.h"
#include "platform/files/SoundFrames.h"
#include "platform/media/WaveFile.h"
#include "platform/sounddevice/SoundDevice.h"
#include "platform/text/Text.h"
#include "platform/toollib/Recording.h"
#include "platform/toollib/ToolLib.h"

namespace plat::toollib {
namespace {

constexpr int32_t kRecordingRate = 44100;
constexpr int32_t kStartLevel = 32768;
// The input a take's pass, or a step of its stop, takes at most.
constexpr int64_t kStretch = int64_t(kRecordingRate) * 10;
const std::vector<std::string> kDefaultLines = {"Microphone", "Line In", "CD Audio"};

enum class Source { Closed, Device, File, Silence };

// A take's stereo frames as they came, in pieces: a take of an hour grows
// without being copied (one vector doubling its hundreds of megabytes holds
// the pass that makes it grow for seconds). A piece is larger than the heap
// ever keeps among its own blocks (its mapping threshold reaches 32 MiB at
// most), so that a take let go hands its memory back to the system at once:
// pieces on the heap stayed resident, an hour's take long after its Stop.
// Only the part of a piece written to takes memory.
constexpr std::size_t kTakePieceSamples = std::size_t(kRecordingRate) * 2 * 200;
class TakeFrames {
 public:
  void append(const int16_t* samples, std::size_t count) {
    constexpr std::size_t kPiece = kTakePieceSamples;
    while (count > 0) {
      if (pieces_.empty() || pieces_.back().size() == pieces_.back().capacity()) {
        pieces_.emplace_back();
        pieces_.back().reserve(kPiece);
      }
      std::vector<int16_t>& piece = pieces_.back();
      const std::size_t n = std::min(count, piece.capacity() - piece.size());
      piece.insert(piece.end(), samples, samples + n);
      samples += n;
      count -= n;
    }
  }
  int64_t frames() const {
    std::size_t samples = 0;
    for (const auto& piece : pieces_) samples += piece.size();
    return static_cast<int64_t>(samples / 2);
  }
  // The memory the frames take: what of the pieces was written.
  std::size_t bytes() const {
    std::size_t samples = 0;
    for (const auto& piece : pieces_) samples += piece.size();
    return samples * sizeof(int16_t);
  }
  // The pieces whole, as a heap that counts each block it handed out counts them.
  std::size_t reservedBytes() const {
    std::size_t samples = 0;
    for (const auto& piece : pieces_) samples += piece.capacity();
    return samples * sizeof(int16_t);
  }
  // Frames [first, first + count) into `out`, interleaved; false where they are not all held.
  bool read(int64_t first, int64_t count, int16_t* out) const {
    if (first < 0 || count < 0 || first + count > frames()) return false;
    // Every piece but the last is full.
    auto sample = static_cast<std::size_t>(first) * 2;
    for (auto left = static_cast<std::size_t>(count) * 2; left > 0;) {
      const std::vector<int16_t>& piece = pieces_[sample / kTakePieceSamples];
      const std::size_t at = sample % kTakePieceSamples;
      const std::size_t n = std::min(left, piece.size() - at);
      out = std::copy_n(piece.data() + at, n, out);
      sample += n;
      left -= n;
    }
    return true;
  }
  // As a 16-bit stereo WAV at 44.1 kHz at the path; false when it cannot be.
  bool write(const std::string& path) const {
    plat::media::WaveWriter out;
    if (!out.open(path, kRecordingRate, 2)) return false;
    for (const auto& piece : pieces_)
      if (!out.write(piece.data(), static_cast<int64_t>(piece.size() / 2))) return false;
    return out.commit();
  }

 private:
  std::vector<std::vector<int16_t>> pieces_;
};

struct Recorder {
  int32_t micLevel = kStartLevel;
  int32_t cdLevel = kStartLevel;
  std::vector<std::string> lines = kDefaultLines;
  std::string selected;

  Source source = Source::Closed;
  SDL_AudioDeviceID device = 0;
  plat::media::Pcm16 file;  // stereo, 44.1 kHz
  int64_t filePos = 0;      // frames of the file taken so far
  // A file at 44.1 kHz is read as it is taken, not whole when it opens: an
  // input of minutes opens at once.
  SNDFILE* stream = nullptr;
  int streamChannels = 0;
  uint32_t openedAt = 0;    // clock when the input opened
  int64_t framesTaken = 0;  // since it opened
  int32_t peak = 0;

  bool recording = false;
  bool stopping = false;  // the take's last input is being taken: only the stop takes it
  std::string takePath;
  TakeFrames take;
  files::FramePeaks peaks;  // of the running take's frames, or the last one's
  // The take's file, written as the frames come, so that Stop has only the
  // last of them to write; null where it could not be opened. A write that
  // failed is told at Stop, where the take is written whole or held.
  std::unique_ptr<plat::media::WaveWriter> takeWriter;
  TakeFrames held;         // a finished take its file could not take
  int64_t takeFrames = 0;  // the running take's, past its downbeat
  int64_t mostFrames = INT64_MAX;
  bool beforeDownbeat = false;
  float recordTime = 0.0f;
};

std::mutex& recordingMutex() {
  static std::mutex m;
  return m;
}

Recorder& rec() {
  static Recorder r;
  return r;
}

SDL_AudioDeviceID openDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{};
  want.freq = kRecordingRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = nullptr;  // queued: taken with SDL_DequeueAudio
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 1, &want, nullptr, 0);
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  SDL_PauseAudioDevice(id, 0);
  return id;
}

// The setting's WAV (a host path) as 16-bit stereo at 44.1 kHz: open to be
// read as it is taken at that rate, else read whole into `out`; false when
// unreadable.
bool readInputFile(Recorder& r, plat::media::Pcm16& out) {
  const char* path = std::getenv("QUELBO_RECORD_INPUT");
  if (path == nullptr || *path == '\0') return false;
  SF_INFO info{};
  SNDFILE* f = sf_open(path, SFM_READ, &info);
  if (f == nullptr) return false;
  plat::media::Pcm16 pcm;
  pcm.rate = info.samplerate;
  pcm.channels = info.channels;
  const bool sane = info.channels > 0 && info.channels <= 16 && info.frames > 0 && info.frames < (int64_t(1) << 31);
  if (sane && info.samplerate == kRecordingRate) {
    r.stream = f;
    r.streamChannels = info.channels;
    return true;
  }
  if (sane) {
    // As floats, whatever the coding: a float file read straight as 16-bit would be cut to silence.
    std::error_code ec;
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path, ec));
    const plat::files::FrameSource src{info.channels, info.channels, info.frames, info.frames, ec ? 0 : bytes};
    pcm.samples = plat::files::readFrames<int16_t>(
        src, plat::files::heldSamples<int16_t>(info.channels,
                                               [&](float* buffer, int64_t n) { return sf_readf_float(f, buffer, n); }));
  }
  sf_close(f);
  if (!sane || pcm.samples.empty()) return false;
  if (pcm.rate != kRecordingRate && !plat::media::resample(pcm, kRecordingRate)) return false;
  // Mono doubled, more channels folded to their first two.
  out.rate = kRecordingRate;
  out.channels = 2;
  out.samples.resize(static_cast<std::size_t>(pcm.frames()) * 2);
  for (int64_t i = 0; i < pcm.frames(); ++i) {
    const int16_t* frame = &pcm.samples[static_cast<std::size_t>(i * pcm.channels)];
    out.samples[static_cast<std::size_t>(i * 2)] = frame[0];
    out.samples[static_cast<std::size_t>(i * 2 + 1)] = frame[pcm.channels > 1 ? 1 : 0];
  }
  return true;
}

// Frames of a file or of silence the clock has brought since the last call.
int64_t dueFrames(const Recorder& r) {
  const int64_t due = int64_t(plat::clock::elapsed(r.openedAt, plat::clock::now())) * kRecordingRate / 1000;
  return std::max<int64_t>(due - r.framesTaken, 0);
}

void closeInput(Recorder& r) {
  if (r.device != 0) {
    SDL_CloseAudioDevice(r.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    r.device = 0;
  }
  r.source = Source::Closed;
  r.file = {};
  if (r.stream != nullptr) sf_close(r.stream);
  r.stream = nullptr;
  r.peak = 0;
}

// Up to `count` frames of the open file into `out` as stereo (mono doubled,
// more channels folded to their first two), each sample as the whole file's
// read would hold it.
void readStream(Recorder& r, int16_t* out, int64_t count) {
  const int channels = r.streamChannels;
  std::vector<float> floats(static_cast<std::size_t>(std::max<int64_t>(count, 0) * channels));
  const int64_t got = std::clamp<int64_t>(sf_readf_float(r.stream, floats.data(), count), 0, count);
  for (int64_t i = 0; i < got; ++i) {
    const float* frame = &floats[static_cast<std::size_t>(i * channels)];
    out[i * 2] = plat::files::heldSample16(frame[0]);
    out[i * 2 + 1] = plat::files::heldSample16(frame[channels > 1 ? 1 : 0]);
  }
}

// What the input gave since the last call, as interleaved stereo; from a
// file or silence at most `most` frames of it, the rest left for the next call.
std::vector<int16_t> takeInput(Recorder& r, int64_t most = INT64_MAX) {
  std::vector<int16_t> block;
  if (r.source == Source::Device) {
    const Uint32 bytes = SDL_GetQueuedAudioSize(r.device);
    block.resize(bytes / sizeof(int16_t) / 2 * 2);
    if (!block.empty())
      block.resize(SDL_DequeueAudio(r.device, block.data(), Uint32(block.size() * sizeof(int16_t))) / sizeof(int16_t) /
                   2 * 2);
    return block;
  }
  // File and silence follow the clock.
  const int64_t n = std::min(dueFrames(r), most);
  r.framesTaken += n;
  block.assign(static_cast<std::size_t>(n * 2), 0);
  if (r.source == Source::File && r.stream != nullptr) {
    readStream(r, block.data(), n);
  } else if (r.source == Source::File) {
    const int64_t have = std::clamp<int64_t>(r.file.frames() - r.filePos, 0, n);
    std::copy_n(r.file.samples.begin() + r.filePos * 2, have * 2, block.begin());
    r.filePos += have;
  }
  return block;
}

// Takes what came in (from a file or silence at most `most` frames): the
// peak is measured and, while a take runs past the downbeat, the frames are
// kept and written. `now` is the record time this pass reports, or nothing
// when only the peak is asked. The frames taken.
int64_t pump(Recorder& r, std::optional<float> now, int64_t most = INT64_MAX, bool forStop = false) {
  if (r.source == Source::Closed || (r.stopping && !forStop)) return 0;
  // Past its downbeat a take's pass takes a stretch at most: input that
  // waited longer (a program that could not pass for minutes) is taken over
  // the next passes, or by the stop under its progress window, and no pass
  // holds the screen for it.
  if (r.recording && !r.beforeDownbeat && !(now && *now < 0.0f)) most = std::min(most, kStretch);
  const std::vector<int16_t> block = takeInput(r, most);
  if (!block.empty()) {
    int32_t peak = 0;
    for (int16_t v : block) peak = std::max(peak, std::abs(int32_t(v)));
    r.peak = std::min(peak, 32767);
  }
  const auto taken = static_cast<int64_t>(block.size() / 2);
  if (!r.recording) return taken;
  std::size_t keep = block.size();
  if (now && *now < 0.0f) {
    r.beforeDownbeat = true;
    keep = 0;
  } else if (now && r.beforeDownbeat) {
    // The downbeat came inside this block: only the frames after it belong to the take.
    r.beforeDownbeat = false;
    keep = std::min(keep, static_cast<std::size_t>(std::llround(double(*now) * kRecordingRate)) * 2);
  } else if (r.beforeDownbeat) {
    keep = 0;
  }
  const int16_t* kept = block.data() + (block.size() - keep);
  // Past its end the take's input is only measured.
  keep = std::min(keep, static_cast<std::size_t>(std::max<int64_t>(r.mostFrames - r.takeFrames, 0)) * 2);
  r.takeFrames += static_cast<int64_t>(keep / 2);
  r.take.append(kept, keep);
  r.peaks.append(kept, static_cast<int64_t>(keep / 2));
  // A failed write stays with the writer, whose commit at Stop then fails.
  if (r.takeWriter && keep > 0) static_cast<void>(r.takeWriter->write(kept, static_cast<int64_t>(keep / 2)));
  return taken;
}

}  // namespace

int32_t AMixerInput(int32_t value, int32_t mode) {
  std::lock_guard lock(recordingMutex());
  Recorder& r = rec();
  switch (mode) {
    case 0:
      return r.micLevel;
    case 1:
      r.micLevel = std::clamp(value, 0, 65535);
      break;
    case 2:
      return r.cdLevel;
    case 3:
      r.cdLevel = std::clamp(value, 0, 65535);
      break;
    default:
      break;
  }
  return 0;
}

int32_t ASelectInput2(const std::string& lineName) {
  std::lock_guard lock(recordingMutex());
  Recorder& r = rec();
  for (const std::string& line : r.lines)
    if (!lineName.empty() && plat::text::equalsNoCase(line, lineName)) {
      r.selected = line;
      return 1;
    }
  return 0;
}

void AUpdateRecordTime(float value) {
  std::lock_guard lock(recordingMutex());
  Recorder& r = rec();
  // -1 comes after the take has ended: nothing is due to it.
  if (value != -1.0f || r.recording) pump(r, value);
  r.recordTime = value;
}

int32_t AStartInput() {
  std::lock_guard lock(recordingMutex());
  Recorder& r = rec();
  closeInput(r);
  r.openedAt = plat::clock::now();
  r.framesTaken = 0;
  r.filePos = 0;
  if (plat::sounddevice::wanted() && (r.device = openDevice()) != 0) {
    r.source = Source::Device;
  } else if (readInputFile(r, r.file)) {
    r.source = Source::File;
  } else {
    r.source = Source::Silence;
  }
  return 1;
}

void AStopInput() {
  std::lock_guard lock(recordingMutex());
  closeInput(rec());
}

int32_t AStartRecord(const std::string& path, int32_t) {
  std::lock_guard lock(recordingMutex());
  Recorder& r = rec();
  if (r.source == Source::Closed || path.empty()) return 0;
  pump(r, std::nullopt);  // what came before the start is not the take's
  r.recording = true;
  r.takePath = path;
  r.take = {};
  r.peaks.clear();
  r.held = {};
  r.takeFrames = 0;
  r.mostFrames = INT64_MAX;
  r.beforeDownbeat = false;
  r.takeWriter = std::make_unique<plat::media::WaveWriter>();
  if (!r.takeWriter->open(path, kRecordingRate, 2)) r.takeWriter.reset();
  return 1;
}

int32_t AStopRecord(const std::function<void(double done)>& progress) {
  int64_t due = 0;
  {
    std::lock_guard lock(recordingMutex());
    Recorder& r = rec();
    if (!r.recording || r.stopping) return 0;
    r.stopping = true;
    due = dueFrames(r);
  }
  // What came in since the last pass, a stretch at a time: a take's pass
  // has milliseconds of it, a program that could not pass for a while
  // minutes, whose writing the caller shows between the stretches (outside
  // the lock: its window's passes may ask for the input's peak), the first
  // one too: the screen may have waited already.
  if (progress && due > kStretch) progress(0.0);
  for (int64_t done = 0;;) {
    int64_t taken = 0;
    {
      std::lock_guard lock(recordingMutex());
      taken = pump(rec(), std::nullopt, kStretch, true);
    }
    done += taken;
    if (taken == 0 || done >= due) break;
    if (progress) progress(double(done) / double(due));
  }
  std::lock_guard lock(recordingMutex());
  Recorder& r = rec();
  r.recording = false;
  r.stopping = false;
  const std::unique_ptr<plat::media::WaveWriter> file = std::move(r.takeWriter);
  TakeFrames take = std::exchange(r.take, {});
  if (file && file->commit()) return 1;
  if (take.write(r.takePath)) return 1;
  if (take.frames() > 0) r.held = std::move(take);
  return 0;
}

void limitTake(int64_t frames) {
  std::lock_guard lock(recordingMutex());
  rec().mostFrames = std::max<int64_t>(frames, 0);
}

int64_t takeFrames() {
  std::lock_guard lock(recordingMutex());
  const Recorder& r = rec();
  return r.recording ? r.takeFrames : 0;
}

TakeMemory takeMemory() {
  std::lock_guard lock(recordingMutex());
  const Recorder& r = rec();
  return {r.take.bytes() + r.held.bytes(), r.take.reservedBytes() + r.held.reservedBytes()};
}

files::FramePeaks takePeaks() {
  std::lock_guard lock(recordingMutex());
  return rec().peaks;
}

bool takeWithoutFile() {
  std::lock_guard lock(recordingMutex());
  const Recorder& r = rec();
  return r.recording && !r.takeWriter;
}

int64_t AHeldTakeFrames() {
  std::lock_guard lock(recordingMutex());
  return rec().held.frames();
}

bool readHeldTake(int64_t first, int64_t count, int16_t* out) {
  std::lock_guard lock(recordingMutex());
  return rec().held.read(first, count, out);
}

int32_t AWriteHeldTake() {
  std::lock_guard lock(recordingMutex());
  Recorder& r = rec();
  if (r.held.frames() <= 0 || !r.held.write(r.takePath)) return 0;
  r.held = {};
  return 1;
}

int32_t AGetInputPeek() {
  std::lock_guard lock(recordingMutex());
  Recorder& r = rec();
  pump(r, std::nullopt);
  return r.source == Source::Closed ? 0 : r.peak;
}

float recordTime() {
  std::lock_guard lock(recordingMutex());
  return rec().recordTime;
}

bool inputRunning() {
  std::lock_guard lock(recordingMutex());
  return rec().source != Source::Closed;
}

bool recording() {
  std::lock_guard lock(recordingMutex());
  return rec().recording;
}

std::string inputSource() {
  std::lock_guard lock(recordingMutex());
  switch (rec().source) {
    case Source::Device:
      return "device";
    case Source::File:
      return "file";
    case Source::Silence:
      return "silence";
    case Source::Closed:
      break;
  }
  return {};
}

std::string selectedLine() {
  std::lock_guard lock(recordingMutex());
  return rec().selected;
}

void setInputLines(std::vector<std::string> lines) {
  std::lock_guard lock(recordingMutex());
  rec().lines = std::move(lines);
}

namespace detail {
void resetRecording() {
  std::lock_guard lock(recordingMutex());
  closeInput(rec());
  rec() = Recorder{};
}
}  // namespace detail

}  // namespace plat::toollib
