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

class SoundOut {
 public:
  ~SoundOut() { stop(); }
  bool sounding() const { return device_ != 0 || inEngine_; }

  // Plays the file from a position: through the audio engine's output while
  // the engine runs (so it is heard and recorded with everything else),
  // otherwise where an audio device opens, never on the fake clock.
  void start(const std::string& path, int32_t fromMs) {
    stop();
    if (!plat::audioengine::isRunning() && (plat::clock::isFake() || !audioAvailable())) return;
    if (!loaded_ && !readWaveFile(path, pcm_)) return;
    loaded_ = true;
    if (plat::audioengine::isRunning()) {
      startInEngine(fromMs);
      return;
    }
    SDL_AudioSpec want{};
    want.freq = pcm_.rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(std::clamp(pcm_.channels, 1, 8));
    want.samples = 2048;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) return;
    const int64_t first = std::min<int64_t>(pcm_.frames(), int64_t(fromMs) * pcm_.rate / 1000);
    const std::size_t offset = static_cast<std::size_t>(first) * static_cast<std::size_t>(pcm_.channels);
    // Turned down by the system's wave volume as the engine's output is:
    // the first channel by its left side, every other by its right.
    std::vector<int16_t> heard(pcm_.samples.begin() + static_cast<std::ptrdiff_t>(offset), pcm_.samples.end());
    const plat::sounddevice::WaveVolume volume = plat::sounddevice::waveVolume();
    for (std::size_t i = 0; i < heard.size(); ++i)
      heard[i] = static_cast<int16_t>(
          std::lround(heard[i] * (i % std::size_t(pcm_.channels) == 0 ? volume.left : volume.right)));
    SDL_QueueAudio(device_, heard.data(), static_cast<Uint32>(heard.size() * sizeof(int16_t)));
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
    static const bool available = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return available;
  }
  void startInEngine(int32_t fromMs) {
    if (pcm_.rate <= 0 || pcm_.channels <= 0) return;
    const int64_t first = std::min<int64_t>(pcm_.frames(), int64_t(fromMs) * pcm_.rate / 1000);
    std::vector<float> samples(pcm_.samples.begin() + static_cast<std::ptrdiff_t>(first * pcm_.channels),
                               pcm_.samples.end());
    for (float& v : samples) v /= 32768.0f;
    inEngine_ = plat::audioengine::playOutside(plat::audioengine::toStereo44k(samples, pcm_.channels, pcm_.rate));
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
      if (!to) return fail(kMciErrMissingParameter);
      if (*to > lengthMs) return fail(kMciErrOutOfRange);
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
  if (d.wave && text::equalsNoCase(d.wave->alias, video->alias())) return fail(kMciErrDuplicateAlias);
  d.video = std::move(video);
  return ok();
}

Result run(const Words& w) {
  Devices& d = devices();
  if (w.size() < 2) return fail(w.empty() ? kMciErrUnrecognizedCommand : kMciErrMissingParameter);
  const std::string verb = text::toLower(w[0]);
  const bool cd = text::equalsNoCase(w[1], "cdaudio");
  if (verb == "close" && text::equalsNoCase(w[1], "all")) {
    d.cd.open = false;
    d.wave.reset();
    d.video.reset();
    return ok();
  }
  if (cd) return d.cd.command(verb, w);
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
  d.cd = CdDrive{};
  d.wave.reset();
  d.video.reset();
}

}  // namespace plat::media
