#include "platform/audioengine/output/Output.h"

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audioengine/song/Sound.h"
#include "platform/sounddevice/SoundDevice.h"

namespace plat::audioengine {

namespace {

std::string audioOutSetting() {
  const char* env = std::getenv("QUELBO_AUDIO_OUT");
  return env != nullptr ? env : "";
}

// The player on the clock: as many frames as the elapsed time holds, counted
// from the opening, so the file's frames follow the clock exactly.
class ClockOutput final : public Output {
 public:
  explicit ClockOutput(const std::string& path) {
    if (path.empty()) return;
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    file_ = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file_ == nullptr) {
      std::fprintf(stderr, "QUELBO_AUDIO_OUT: cannot write %s\n", path.c_str());
      return;
    }
    // The header follows every write, so the file is whole even if the program is killed.
    sf_command(file_, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
  }
  ~ClockOutput() override {
    if (file_ != nullptr) sf_close(file_);
  }

  void publish(std::shared_ptr<const MixScene> scene) override { scene_ = std::move(scene); }

  void elapse(int32_t ms) override {
    if (ms <= 0) return;
    ms_ += ms;
    const int64_t target = ms_ * kRate / 1000;
    levels_ = {};
    const bool silent = !scene_ || (!scene_->playing && scene_->oneShots.empty());
    if (silent && file_ == nullptr) {
      frames_ = target;
      return;
    }
    static const MixScene kNothing;
    const MixScene& scene = scene_ ? *scene_ : kNothing;
    block_.resize(kBlock * 2);
    pcm_.resize(kBlock * 2);
    while (frames_ < target) {
      const int64_t n = std::min(kBlock, target - frames_);
      const Levels l = player_.render(scene, block_.data(), n);
      levels_.left = std::max(levels_.left, l.left);
      levels_.right = std::max(levels_.right, l.right);
      plat::sounddevice::applyWaveVolume(block_.data(), n);
      if (file_ != nullptr) {
        // As a file of the program's is written: what plays is what an export holds.
        toPcm16(block_.data(), pcm_.data(), std::size_t(n) * 2);
        sf_writef_short(file_, pcm_.data(), n);
      }
      frames_ += n;
    }
  }

  Levels levels() override { return levels_; }
  bool onDevice() const override { return false; }
  int64_t framesWritten() const override { return file_ != nullptr ? frames_ : -1; }

 private:
  static constexpr int64_t kBlock = 4096;
  std::shared_ptr<const MixScene> scene_;
  Player player_;
  SNDFILE* file_ = nullptr;
  int64_t ms_ = 0;
  int64_t frames_ = 0;
  Levels levels_;
  std::vector<float> block_;
  std::vector<int16_t> pcm_;
};

// The player on an SDL audio device's callback thread.
class DeviceOutput final : public Output {
 public:
  static std::unique_ptr<Output> open() {
    // Quitting SDL's audio waits for its device-watching thread, which looks
    // only every 100 ms. Where no device can exist the caller never comes
    // here; where one fails to open all the same (busy, its server gone) the
    // subsystem stays up, holding no device, for the next try, rather than
    // make every start pay that wait; it goes with the process.
    static bool keptAfterFailure = false;
    if (!keptAfterFailure && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    keptAfterFailure = false;
    auto out = std::unique_ptr<DeviceOutput>(new DeviceOutput);
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 12 ms
    want.callback = &DeviceOutput::callback;
    want.userdata = out.get();
    // SDL converts when the device differs, so the player always makes 44.1 kHz stereo float.
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (out->device_ == 0) {
      keptAfterFailure = true;
      return nullptr;
    }
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
  }
  ~DeviceOutput() override {
    if (device_ == 0) return;       // a failed open keeps the subsystem (see open)
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void publish(std::shared_ptr<const MixScene> scene) override {
    current_.store(scene);
    // Scenes are freed here, never on the audio thread: one goes once only this list holds it.
    std::erase_if(kept_, [](const std::shared_ptr<const MixScene>& s) { return s.use_count() == 1; });
    kept_.push_back(std::move(scene));
  }
  void elapse(int32_t) override {}
  Levels levels() override {
    // Blocks come about every 12 ms: between two of them the meters keep the last peaks.
    const uint32_t blocks = blocks_.load();
    if (blocks != seenBlocks_) {
      seenBlocks_ = blocks;
      levels_ = {peakL_.exchange(0.0f), peakR_.exchange(0.0f)};
    }
    return levels_;
  }
  bool onDevice() const override { return true; }

 private:
  DeviceOutput() = default;

  static void callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<DeviceOutput*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    const int64_t frames = bytes / int(2 * sizeof(float));
    const std::shared_ptr<const MixScene> scene = self->current_.load();
    if (!scene) {
      std::fill(out, out + frames * 2, 0.0f);
      return;
    }
    const Levels l = self->player_.render(*scene, out, frames);
    plat::sounddevice::applyWaveVolume(out, frames);
    raiseTo(self->peakL_, l.left);
    raiseTo(self->peakR_, l.right);
    self->blocks_.fetch_add(1);
  }
  static void raiseTo(std::atomic<float>& peak, float v) {
    float old = peak.load();
    while (old < v && !peak.compare_exchange_weak(old, v)) {
    }
  }

  SDL_AudioDeviceID device_ = 0;
  std::atomic<std::shared_ptr<const MixScene>> current_;
  std::vector<std::shared_ptr<const MixScene>> kept_;
  Player player_;  // the audio thread's alone
  std::atomic<float> peakL_{0.0f}, peakR_{0.0f};
  std::atomic<uint32_t> blocks_{0};
  uint32_t seenBlocks_ = 0;
  Levels levels_;
};

}  // namespace

std::unique_ptr<Output> openOutput(bool deviceAllowed) {
  const std::string file = audioOutSetting();
  if (file.empty() && deviceAllowed)
    if (std::unique_ptr<Output> device = DeviceOutput::open()) return device;
  return std::make_unique<ClockOutput>(file);
}

std::unique_ptr<Output> meterOutput() { return std::make_unique<ClockOutput>(""); }

}  // namespace plat::audioengine
