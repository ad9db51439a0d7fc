/*
 * Carries out text commands on a CD drive, one WAV file and one video. mciSendString splits the
 * command into words, and run picks the device by the second word, or by the type for an open, and
 * hands it the verb. The devices live in one static Devices object, which mciState and
 * resetMciForTests also use. A wave's position comes from the clock and not from its sound, so it
 * also runs when nothing can be heard. Its end is noticed only when position() is asked, so that
 * call must come before `mode` is read.
 */
#include "platform/media/Mci.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audioengine/AudioEngine.h"
#include "platform/audioengine/song/Sound.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/media/MciVideo.h"
#include "platform/media/MciWords.h"
#include "platform/media/WaveFile.h"
#include "platform/sounddevice/SoundDevice.h"
#include "platform/text/Text.h"

namespace plat::media {

namespace {

namespace text = plat::text;
using namespace mci;

// ---------------------------------------------------------------- the CD drive (no disc)

struct CdDrive {
  bool open = false;
  bool doorOpen = false;

  // Word 0 is the verb and word 1 the device, so arguments start at index 2: in "set cdaudio door
  // open", w[2] is "door" and w[3] "open".
  Result command(const std::string& verb, const Words& w) {
    if (verb == "open") {
      open = true;
      return ok();
    }
    if (verb == "close") {
      open = false;
      return ok();
    }
    if (verb == "set") {
      if (is(w, 2, "door") && is(w, 3, "open")) {
        doorOpen = true;
        return ok();
      }
      if (is(w, 2, "door") && is(w, 3, "closed")) {
        doorOpen = false;
        return ok();
      }
      if (is(w, 2, "time") && is(w, 3, "format")) return ok();
      return fail(kMciErrUnrecognizedCommand);
    }
    if (verb == "status") {
      if (is(w, 2, "media") && is(w, 3, "present")) return ok("false");
      if (is(w, 2, "ready")) return ok("false");
      if (is(w, 2, "mode")) return ok(doorOpen ? "open" : "not ready");
      // Tracks, positions and lengths need a disc.
      return fail(kMciErrDeviceNotReady);
    }
    if (verb == "stop") return ok();
    if (verb == "play" || verb == "seek" || verb == "pause" || verb == "resume") return fail(kMciErrDeviceNotReady);
    return fail(kMciErrUnrecognizedCommand);
  }
};

// ---------------------------------------------------------------- a WAV file under an alias

// A file read a block at a time as 44100 Hz stereo, each frame the one
// toStereo44k makes of the whole file read at once.
struct HeardFile {
  WaveReader reader;
  int64_t frames = 0;         // of the file, from where the play starts
  std::vector<int16_t> pcm;   // a block as read
  std::vector<float> stereo;  // frames [windowStart, ...) as stereo, on their way to 44100 Hz
  // Counted in frames at the file's own rate, with 0 where the play starts, as `a` and `b` are in
  // make().
  int64_t windowStart = 0;
  int64_t next = 0;  // the next frame at 44100 Hz

  // Up to `count` more frames at 44100 Hz into `out`.
  int64_t make(float* out, int64_t count) {
    // Gives fewer than `count` frames only when the file runs out. A file already at the engine's
    // rate is copied through; any other is interpolated between its two nearest frames.
    const int32_t rate = reader.rate();
    if (rate == plat::audioengine::kRate) {
      const int64_t got = readStereo(count);
      std::copy_n(stereo.begin(), got * 2, out);
      // Nothing is carried over to the next call on this path, so the next read must start on an
      // empty buffer.
      stereo.clear();
      return got;
    }
    const double step = double(rate) / plat::audioengine::kRate;
    int64_t made = 0;
    for (; made < count; ++made, ++next) {
      // Worked out from the frame number instead of summed up, so rounding errors do not grow over
      // a long file. At 22050 Hz `step` is 0.5: frame 3 lies at 1.5, halfway between file frames 1
      // and 2.
      const double src = double(next) * step;
      const auto a = static_cast<int64_t>(src);
      // The last file frame has no successor and is blended with itself.
      const int64_t b = std::min(a + 1, frames - 1);
      if (a >= frames) break;
      while (b >= windowStart + int64_t(stereo.size() / 2)) {
        // The frames before `a` are past: the window keeps what is still to come.
        const int64_t drop = std::min<int64_t>(a - windowStart, int64_t(stereo.size() / 2));
        stereo.erase(stereo.begin(), stereo.begin() + drop * 2);
        windowStart += drop;
        if (readStereo(4096) == 0) return made;
      }
      const auto t = static_cast<float>(src - double(a));
      const std::size_t ia = std::size_t(a - windowStart) * 2, ib = std::size_t(b - windowStart) * 2;
      for (int ch = 0; ch < 2; ++ch) out[made * 2 + ch] = stereo[ia + ch] * (1 - t) + stereo[ib + ch] * t;
    }
    return made;
  }

  // Reads up to `count` frames of the file onto the end of `stereo`, the
  // first channel left, the second right (or the first again in a mono file).
  int64_t readStereo(int64_t count) {
    const int channels = reader.channels();
    pcm.resize(std::size_t(count * channels));
    const int64_t got = reader.read(pcm.data(), count);
    const std::size_t at = stereo.size();
    // Sized by what was really read, so a short read at the end of the file leaves no stale frames
    // behind.
    stereo.resize(at + std::size_t(got) * 2);
    for (int64_t i = 0; i < got; ++i) {
      // Brings 16-bit samples into the range from -1 to just below 1: -16384 becomes -0.5.
      const float l = float(pcm[std::size_t(i * channels)]) / 32768.0f;
      const float r = channels > 1 ? float(pcm[std::size_t(i * channels + 1)]) / 32768.0f : l;
      stereo[at + std::size_t(i) * 2] = l;
      stereo[at + std::size_t(i) * 2 + 1] = r;
    }
    return got;
  }
};

// The sound of one wave file, by one of two routes: `inEngine_` marks a stream in the engine, a
// non-zero `device_` an SDL device of its own. Failing to start leaves both unset, which is
// silence and not an error.
class SoundOut {
 public:
  ~SoundOut() { stop(); }
  bool sounding() const { return device_ != 0 || inEngine_; }

  // Plays the file from a position: through the audio engine's output while
  // the engine runs (so it is heard and recorded with everything else),
  // otherwise where an audio device opens, never on the fake clock.
  void start(const std::string& path, int32_t fromMs) {
    stop();
    if (plat::audioengine::isRunning()) {
      startInEngine(path, fromMs);
      return;
    }
    if (plat::clock::isFake() || !audioAvailable()) return;
    // The samples are kept after the first play, so later plays do not read the file again. This
    // relies on `path` staying the same for the life of the object.
    if (!loaded_ && !readWaveFile(path, pcm_)) return;
    loaded_ = true;
    SDL_AudioSpec want{};
    want.freq = pcm_.rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(std::clamp(pcm_.channels, 1, 8));
    want.samples = 2048;
    // Without a callback in `want` the device plays what is queued, and with no changes allowed
    // SDL converts from the file's format itself.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) return;
    // A start past the end is held at the end. The product needs 64 bits: 60000 ms at 44100 Hz is
    // 2646000000 before the division, too much for an int32_t, and gives frame 2646000.
    const int64_t first = std::min<int64_t>(pcm_.frames(), int64_t(fromMs) * pcm_.rate / 1000);
    const std::size_t offset = static_cast<std::size_t>(first) * static_cast<std::size_t>(pcm_.channels);
    // Turned down by the system's wave volume as the engine's output is:
    // the first channel by its left side, every other by its right.
    std::vector<int16_t> heard(pcm_.samples.begin() + static_cast<std::ptrdiff_t>(offset), pcm_.samples.end());
    // Read once for each start and applied to a copy, so pcm_ keeps its full level for the next
    // play.
    const plat::sounddevice::WaveVolume volume = plat::sounddevice::waveVolume();
    for (std::size_t i = 0; i < heard.size(); ++i)
      heard[i] = static_cast<int16_t>(
          std::lround(heard[i] * (i % std::size_t(pcm_.channels) == 0 ? volume.left : volume.right)));
    // SDL copies the queued data, so `heard` may go when this returns.
    SDL_QueueAudio(device_, heard.data(), static_cast<Uint32>(heard.size() * sizeof(int16_t)));
    // SDL opens devices paused; this sets the sound going.
    SDL_PauseAudioDevice(device_, 0);
  }
  void stop() {
    if (inEngine_) plat::audioengine::stopOutside();
    inEngine_ = false;
    if (device_ == 0) return;
    SDL_ClearQueuedAudio(device_);
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }

 private:
  static bool audioAvailable() {
    // Tried once per process, and a failure is remembered as well.
    static const bool available = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return available;
  }
  // Heard from the disk as it plays, however long the file: the engine holds
  // a few seconds of it at a time, and the first sound comes at once.
  void startInEngine(const std::string& path, int32_t fromMs) {
    // Shared with the callback below, so the reader and its window live on after this function
    // returns, for as long as the callback is kept.
    auto heard = std::make_shared<HeardFile>();
    if (!heard->reader.open(path)) return;
    const int32_t rate = heard->reader.rate();
    const int64_t first = std::min<int64_t>(heard->reader.frames(), int64_t(fromMs) * rate / 1000);
    if (first > 0 && !heard->reader.seek(first)) return;
    // Counted from the seek target, because make() numbers its frames from there.
    heard->frames = heard->reader.frames() - first;
    const int64_t frames = plat::audioengine::framesAt44k(heard->frames, rate);
    inEngine_ = plat::audioengine::playOutsideStream(
        frames, [heard](float* block, int64_t count) { return heard->make(block, count); });
  }

  SDL_AudioDeviceID device_ = 0;
  Pcm16 pcm_;
  bool loaded_ = false;
  bool inEngine_ = false;
};

struct WaveDevice {
  enum class Mode { Stopped, Playing, Paused };
  std::string alias;
  std::string path;
  int32_t lengthMs = 0;
  Mode mode = Mode::Stopped;
  int32_t positionMs = 0;  // while playing: where the play started
  uint32_t startedAt = 0;
  SoundOut sound;

  // Asking may end the play: started at 2000 with 1500 ms gone it answers 3500, but with a length
  // of 3000 it stops the sound, sets Stopped and answers 3000.
  int32_t position() {
    if (mode != Mode::Playing) return positionMs;
    const int64_t p = int64_t(positionMs) + std::max(0, plat::clock::elapsed(startedAt, plat::clock::now()));
    if (p < lengthMs) return static_cast<int32_t>(p);
    mode = Mode::Stopped;
    positionMs = lengthMs;
    sound.stop();
    return lengthMs;
  }
  void play(int32_t fromMs) {
    positionMs = fromMs;
    startedAt = plat::clock::now();
    mode = Mode::Playing;
    sound.start(path, fromMs);
  }
  void halt(Mode to) {
    // Must come before the mode changes, since position() adds the elapsed time only while
    // Playing.
    positionMs = position();
    mode = to;
    sound.stop();
  }

  Result command(const std::string& verb, const Words& w) {
    if (verb == "set") {
      if (is(w, 2, "time") && is(w, 3, "format") && (is(w, 4, "milliseconds") || is(w, 4, "ms"))) return ok();
      return fail(kMciErrUnrecognizedCommand);
    }
    if (verb == "status") {
      if (is(w, 2, "length")) return ok(std::to_string(lengthMs));
      if (is(w, 2, "position")) return ok(std::to_string(position()));
      if (is(w, 2, "mode")) {
        // Called for its effect: a play that has run out becomes Stopped before the mode is
        // reported.
        position();
        return ok(mode == Mode::Playing ? "playing" : mode == Mode::Paused ? "paused" : "stopped");
      }
      return fail(kMciErrUnrecognizedCommand);
    }
    if (verb == "play") {
      int32_t from = position();
      if (is(w, 2, "from")) {
        const std::optional<int32_t> n = numberAt(w, 3);
        if (!n) return fail(kMciErrMissingParameter);
        // The length itself is allowed. Negative numbers never get here, as numberAt gives nothing
        // for them.
        if (*n > lengthMs) return fail(kMciErrOutOfRange);
        from = *n;
      }
      play(from);
      return ok();
    }
    if (verb == "pause") {
      if (mode == Mode::Playing) halt(Mode::Paused);
      return ok();
    }
    if (verb == "resume") {
      if (mode == Mode::Paused) play(positionMs);
      return ok();
    }
    if (verb == "stop") {
      halt(Mode::Stopped);
      return ok();
    }
    if (verb == "seek") {
      std::optional<int32_t> to;
      if (is(w, 2, "to") && is(w, 3, "start"))
        to = 0;
      else if (is(w, 2, "to") && is(w, 3, "end"))
        to = lengthMs;
      else if (is(w, 2, "to"))
        to = numberAt(w, 3);
      // Still empty when "to" is missing or its value is neither start, end nor a number from 0
      // up.
      if (!to) return fail(kMciErrMissingParameter);
      if (*to > lengthMs) return fail(kMciErrOutOfRange);
      // halt() stores the current position, so the target has to be written after it.
      halt(Mode::Stopped);
      positionMs = *to;
      return ok();
    }
    return fail(kMciErrUnrecognizedCommand);
  }
};

struct Devices {
  CdDrive cd;
  std::optional<WaveDevice> wave;
  std::unique_ptr<VideoDevice> video;
};

Devices& devices() {
  static Devices d;
  return d;
}

// Needs at least two words, which run() checks. The path serves as the alias when none is given,
// and the device is created only after every check has passed.
Result openWave(const Words& w) {
  Devices& d = devices();
  std::string alias = w[1];
  for (std::size_t i = 2; i < w.size(); ++i) {
    if (is(w, i, "alias") && i + 1 < w.size())
      alias = w[++i];
    else if (is(w, i, "type") && i + 1 < w.size() && !is(w, ++i, "waveaudio"))
      return fail(kMciErrInvalidDevice);
  }
  if (d.wave || (d.video && text::equalsNoCase(d.video->alias(), alias))) return fail(kMciErrDuplicateAlias);
  const std::string path = w[1];
  int64_t frames = 0;
  int32_t rate = 0, channels = 0;
  if (!plat::files::fileExists(path)) return fail(kMciErrFileNotFound);
  if (!waveFileInfo(path, frames, rate, channels)) return fail(kMciErrInvalidDevice);
  d.wave.emplace();
  d.wave->alias = alias;
  d.wave->path = path;
  // 66150 frames at 44100 Hz make 1500 ms; longer files are capped at the largest int32_t.
  d.wave->lengthMs = static_cast<int32_t>(std::min<int64_t>(frames * 1000 / rate, 2147483647));
  return ok();
}

bool typeIs(const Words& w, std::string_view type) {
  for (std::size_t i = 2; i + 1 < w.size(); ++i)
    if (is(w, i, "type")) return is(w, i + 1, type);
  return false;
}

Result openVideo(const Words& w) {
  Devices& d = devices();
  if (d.video) return fail(kMciErrDuplicateAlias);
  int32_t error = kMciOk;
  auto video = VideoDevice::open(w, error);
  if (!video) return fail(error);
  // The alias is known only once the video is open. On a clash the local pointer destroys the new
  // device, and its window with it.
  if (d.wave && text::equalsNoCase(d.wave->alias, video->alias())) return fail(kMciErrDuplicateAlias);
  d.video = std::move(video);
  return ok();
}

Result run(const Words& w) {
  Devices& d = devices();
  if (w.size() < 2) return fail(w.empty() ? kMciErrUnrecognizedCommand : kMciErrMissingParameter);
  const std::string verb = text::toLower(w[0]);
  const bool cd = text::equalsNoCase(w[1], "cdaudio");
  // Comes before any alias is compared, so here "all" always means every device. The CD door stays
  // as it is.
  if (verb == "close" && text::equalsNoCase(w[1], "all")) {
    d.cd.open = false;
    d.wave.reset();
    d.video.reset();
    return ok();
  }
  if (cd) return d.cd.command(verb, w);
  // Handled before the alias look-up, because the second word of an open is a path.
  if (verb == "open") return typeIs(w, "mpegVideo") ? openVideo(w) : openWave(w);
  if (d.video && text::equalsNoCase(w[1], d.video->alias())) {
    if (verb == "close") d.video.reset();
    return verb == "close" ? ok() : d.video->command(verb, w);
  }
  if (!d.wave || !text::equalsNoCase(w[1], d.wave->alias)) return fail(kMciErrInvalidDevice);
  if (verb == "close") {
    d.wave.reset();
    return ok();
  }
  return d.wave->command(verb, w);
}

}  // namespace

int32_t mciSendString(const char* command, char* answer, int32_t answerLength, int32_t /*callbackWindow*/) {
  if (command == nullptr) return kMciErrUnrecognizedCommand;
  const Result r = run(wordsOf(text::fromCodePage(command)));
  if (r.error == kMciOk && answer != nullptr && answerLength > 0) {
    const std::string bytes = text::toCodePage(r.answer);
    // Leaves room for the closing zero: with answerLength 4, "playing" arrives as "pla".
    const std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(answerLength - 1));
    std::memcpy(answer, bytes.data(), n);
    answer[n] = '\0';
  }
  return r.error;
}

MciState mciState() {
  Devices& d = devices();
  MciState s;
  s.cdOpen = d.cd.open;
  s.cdDoorOpen = d.cd.doorOpen;
  if (d.wave) {
    s.waveAlias = d.wave->alias;
    s.wavePath = d.wave->path;
    // position() stands on the left so that it runs first: it may end the play, which changes the
    // mode tested here and the sound asked for next.
    s.wavePlaying = d.wave->position() < d.wave->lengthMs && d.wave->mode == WaveDevice::Mode::Playing;
    s.waveSounding = d.wave->sound.sounding();
  }
  if (d.video) {
    s.videoAlias = d.video->alias();
    s.videoPath = d.video->path();
    s.videoWindow = d.video->window();
    s.videoPlaying = d.video->playing();
    s.videoRepeating = d.video->repeating();
  }
  return s;
}

void resetMciForTests() {
  Devices& d = devices();
  // A new drive also shuts the door, which "close all" does not.
  d.cd = CdDrive{};
  d.wave.reset();
  d.video.reset();
}

}  // namespace plat::media
