#include "platform/xvoice/SpeechControl.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "platform/audioengine/AudioEngine.h"
#include "platform/files/SharedLibraries.h"
#include "platform/gui/Gui.h"
#include "platform/media/WaveFile.h"
#include "platform/text/Text.h"

namespace plat::xvoice {

namespace {

namespace text = plat::text;

constexpr int32_t kSpeedMin = 80, kSpeedMax = 270;
constexpr int32_t kPitchMin = 0, kPitchMax = 100;
constexpr int32_t kVolumeMin = 0, kVolumeMax = 200;
constexpr int32_t kEngineRate = 44100;

struct Voice {
  std::string name;
  std::string id;
};

// Where the speech of one text goes, and who is told how far it is.
struct Rendering {
  std::vector<int16_t> out;
  // Where the speech goes instead, a piece at a time, when set.
  std::function<void(const int16_t*, std::size_t)> sink;
  const std::function<bool(double)>* going = nullptr;
  std::size_t letters = 1;  // of the text, as the library counts its positions
  bool givenUp = false;
};

// The speech library's entry points. It and what it brings (sound output
// libraries of its own) are loaded when speech is first asked for: most
// starts never speak, and the dynamic loader would map and relocate them
// before the first frame.
#define QUELBO_ESPEAK_CALLS(X) \
  X(espeak_Initialize)         \
  X(espeak_ListVoices)         \
  X(espeak_SetParameter)       \
  X(espeak_SetSynthCallback)   \
  X(espeak_SetVoiceByName)     \
  X(espeak_Synchronize)        \
  X(espeak_Synth)

struct Espeak {
#define QUELBO_ESPEAK_ENTRY(name) decltype(&::name) name = nullptr;
  QUELBO_ESPEAK_CALLS(QUELBO_ESPEAK_ENTRY)
#undef QUELBO_ESPEAK_ENTRY
};

int collect(short* wav, int count, espeak_EVENT* events) {
  if (events == nullptr || events->user_data == nullptr) return 0;
  auto* r = static_cast<Rendering*>(events->user_data);
  if (wav != nullptr && count > 0) {
    if (r->sink)
      r->sink(wav, std::size_t(count));
    else
      r->out.insert(r->out.end(), wav, wav + count);
  }
  if (r->going == nullptr || !*r->going) return 0;
  // The list's end holds where in the text the sound of this call ends.
  int position = 0;
  const espeak_EVENT* e = events;
  for (; e->type != espeakEVENT_LIST_TERMINATED; ++e) position = std::max(position, e->text_position);
  position = std::max(position, e->text_position);
  if ((*r->going)(std::min(1.0, double(position) / double(r->letters)))) return 0;
  r->givenUp = true;
  return 1;  // the library stops speaking the text
}

// The letters of a UTF-8 text: its bytes but those that go on a letter.
std::size_t lettersOf(const std::string& text) {
  return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The library is one per process and keeps its state between calls; it is
// loaded and started once, with the speech handed back to us rather than
// played. Null when it is not installed or does not start.
constexpr const char* kEspeak = kSpeechLibrary;

const Espeak* library() {
  static const std::optional<Espeak> loaded = []() -> std::optional<Espeak> {
    const plat::files::SharedLibraries libraries({kEspeak});
    Espeak e;
    bool ok = libraries.ok();
#define QUELBO_ESPEAK_FIND(name) ok = ok && libraries.find(#name, e.name);
    QUELBO_ESPEAK_CALLS(QUELBO_ESPEAK_FIND)
#undef QUELBO_ESPEAK_FIND
    if (!ok) return std::nullopt;
    const int rate = e.espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate != kSpeechRate) return std::nullopt;
    e.espeak_SetSynthCallback(collect);
    return e;
  }();
  return loaded && !plat::files::SharedLibraries::missing(kEspeak) ? &*loaded : nullptr;
}

bool libraryReady() { return library() != nullptr; }

bool isEnglish(const espeak_VOICE& v) {
  // The languages field is a priority byte followed by the language name.
  const char* language = v.languages != nullptr && v.languages[0] != 0 ? v.languages + 1 : "";
  const std::string l = language;
  return l == "en" || l.rfind("en-", 0) == 0;
}

// The program's default text is English, so the English voices come first.
const std::vector<Voice>& voices() {
  static const std::vector<Voice> list = [] {
    std::vector<Voice> english, others;
    if (!libraryReady()) return english;
    const espeak_VOICE** all = library()->espeak_ListVoices(nullptr);
    for (std::size_t i = 0; all != nullptr && all[i] != nullptr; ++i) {
      const espeak_VOICE& v = *all[i];
      if (v.name == nullptr || v.identifier == nullptr) continue;
      (isEnglish(v) ? english : others).push_back({text::trim(v.name), v.identifier});
    }
    english.insert(english.end(), others.begin(), others.end());
    return english;
  }();
  return list;
}

std::optional<int32_t> tagValue(const std::string& tag, const char* name) {
  const std::string prefix = std::string("\\") + name + "=";
  if (tag.size() <= prefix.size() || !text::equalsNoCase(tag.substr(0, prefix.size()), prefix)) return std::nullopt;
  const std::optional<double> v = text::parseNumber(tag.substr(prefix.size()));
  if (!v) return std::nullopt;
  return text::toInt32(*v);
}

int16_t scaled(int16_t s, int32_t percent) {
  return static_cast<int16_t>(std::clamp<int32_t>(int32_t(s) * percent / 100, -32768, 32767));
}

// A speech made at the speech's rate, heard at the engine's: converted as
// it sounds, the frames the same as those of the whole converted at once.
struct SpeechStream {
  SpeechStream(std::vector<int16_t> made, int32_t leftPercent, int32_t rightPercent)
      : mono(std::move(made)),
        left(leftPercent),
        right(rightPercent),
        frames(int64_t(mono.size()) * kEngineRate / kSpeechRate) {}

  // Up to `count` more frames at the engine's rate into `out`; the last
  // block is filled up with silence to the length told to the engine.
  int64_t make(float* out, int64_t count) {
    count = std::min(count, frames - given);
    while (int64_t(ready.size() / 2) - at < count && taken < mono.size()) {
      ready.erase(ready.begin(), ready.begin() + static_cast<std::ptrdiff_t>(at * 2));
      at = 0;
      const std::size_t n = std::min<std::size_t>(4096, mono.size() - taken);
      stereo.resize(n * 2);
      for (std::size_t i = 0; i < n; ++i) {
        stereo[2 * i] = scaled(mono[taken + i], left);
        stereo[2 * i + 1] = scaled(mono[taken + i], right);
      }
      taken += n;
      if (!converter.convert(stereo.data(), int64_t(n), taken == mono.size(), ready)) taken = mono.size();
    }
    const int64_t have = std::min(count, int64_t(ready.size() / 2) - at);
    for (int64_t i = 0; i < have * 2; ++i) out[i] = ready[std::size_t(at * 2 + i)] / 32768.0f;
    std::fill(out + have * 2, out + count * 2, 0.0f);
    at += have;
    given += count;
    return count;
  }

  const std::vector<int16_t> mono;
  const int32_t left, right;
  const int64_t frames;
  media::Resampler converter;
  std::vector<int16_t> stereo, ready;
  std::size_t taken = 0;  // frames of `mono` converted
  int64_t at = 0;         // the next frame of `ready` to give
  int64_t given = 0;
};

// The speech of a text into `r`, asking `going` how far it is.
void render(const std::string& words, const std::string& voiceId, int32_t wordsPerMinute, int32_t pitch,
            const std::function<bool(double)>& going, Rendering& r) {
  const Espeak* e = library();
  if (e == nullptr || words.empty()) return;
  r.going = &going;
  r.letters = std::max<std::size_t>(1, lettersOf(words));
  if (!voiceId.empty()) e->espeak_SetVoiceByName(voiceId.c_str());
  e->espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
  e->espeak_SetParameter(espeakPITCH, pitch, 0);
  e->espeak_SetParameter(espeakVOLUME, 100, 0);
  e->espeak_Synth(words.c_str(), words.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &r);
  e->espeak_Synchronize();
}

class EspeakControl : public SpeechControl {
 public:
  ~EspeakControl() override { stop(); }

  int32_t voiceCount() override { return static_cast<int32_t>(voices().size()); }
  std::string voiceName(int32_t n) override { return valid(n) ? voices()[std::size_t(n - 1)].name : std::string(); }
  void selectVoice(int32_t n) override {
    if (valid(n)) voice_ = n;
  }

  int32_t speedAtMin() override { return kSpeedMin; }
  int32_t speedAtMax() override { return kSpeedMax; }
  void setSpeed(int32_t v) override { speed_ = std::clamp(v, kSpeedMin, kSpeedMax); }
  int32_t pitchAtMin() override { return kPitchMin; }
  int32_t pitchAtMax() override { return kPitchMax; }
  void setPitch(int32_t v) override { pitch_ = std::clamp(v, kPitchMin, kPitchMax); }
  int32_t volume1AtMin() override { return kVolumeMin; }
  int32_t volume1AtMax() override { return kVolumeMax; }
  void setVolume1(int32_t v) override { left_ = std::clamp(v, kVolumeMin, kVolumeMax); }
  int32_t volume2AtMin() override { return kVolumeMin; }
  int32_t volume2AtMax() override { return kVolumeMax; }
  void setVolume2(int32_t v) override { right_ = std::clamp(v, kVolumeMin, kVolumeMax); }

  void setOutputTarget(const std::string& target) override { target_ = target; }
  void setFileMode(int32_t value) override { fileMode_ = value; }
  void injectTag(const std::string& tag) override {
    if (auto v = tagValue(tag, "spd")) setSpeed(*v);
    if (auto v = tagValue(tag, "pit")) setPitch(*v);
    if (auto v = tagValue(tag, "vol")) {
      setVolume1(*v);
      setVolume2(*v);
    }
  }

  void speak(const std::string& words) override {
    stop();
    static uint64_t serial = 0;
    spoken = {++serial, voice_, speed_, pitch_, left_, right_};
    bool givenUp = false;
    int64_t made = 0;
    overran = false;
    const std::function<bool(double)> going = [&](double done) {
      // Foreseen from a twentieth of the text on, speech going on at the pace
      // it has: an hour too long is refused after minutes, not after the hour.
      const bool tooLong = !target_.empty() && mostFrames > 0 &&
                           (made > mostFrames || (done >= 0.05 && double(made) / done > 1.05 * double(mostFrames)));
      if (tooLong) {
        overran = givenUp = true;
        return false;
      }
      if (!rendering) return true;
      givenUp = !rendering(done);
      return !givenUp;
    };
    const std::string voice = valid(voice_) ? voices()[std::size_t(voice_ - 1)].id : "";
    if (!target_.empty()) {
      // Written as it is spoken: a text of an hour's speech holds neither its
      // sound nor the screen. A rendering that could not be written leaves
      // no file: the caller converts the file next, and tells when there is
      // none to convert.
      media::WaveWriter file;
      const bool opened = file.open(target_, kSpeechRate, 2);
      std::vector<int16_t> stereo;
      Rendering r;
      r.sink = [&](const int16_t* mono, std::size_t count) {
        stereo.resize(count * 2);
        for (std::size_t i = 0; i < count; ++i) {
          stereo[2 * i] = scaled(mono[i], left_);
          stereo[2 * i + 1] = scaled(mono[i], right_);
        }
        if (opened) static_cast<void>(file.write(stereo.data(), int64_t(count)));
        made += int64_t(count);
      };
      render(words, voice, speed_, pitch_, going, r);
      if (givenUp || !opened || !file.commit()) file.abandon();
      reportEndAfter(0);
      return;
    }
    std::vector<int16_t> mono = synthesize(words, voice, speed_, pitch_, going);
    if (givenUp) {
      reportEndAfter(0);
      return;
    }
    const int64_t ms = int64_t(mono.size()) * 1000 / kSpeechRate;
    if (!mono.empty()) {
      // Brought to the engine's rate a block at a time as it sounds, by the
      // converter that made the whole speech before: a long text's minutes
      // cost no more than the speech as made, sound at once, and sound as
      // they did.
      auto speech = std::make_shared<SpeechStream>(std::move(mono), left_, right_);
      if (speech->converter.open(kSpeechRate, kEngineRate, 2))
        sounding_ = audioengine::playOutsideStream(
            speech->frames, [speech](float* out, int64_t count) { return speech->make(out, count); });
    }
    reportEndAfter(static_cast<uint32_t>(ms));
  }

  bool sounding() const override { return sounding_; }

  void stop() override {
    if (timer_ != 0 && gui::running()) gui::ws().killTimer(0, timer_);
    timer_ = 0;
    if (sounding_) audioengine::stopOutside();
    sounding_ = false;
  }

 private:
  bool valid(int32_t n) const { return n >= 1 && n <= static_cast<int32_t>(voices().size()); }

  // Without a window system there is no message loop to report in.
  void reportEndAfter(uint32_t ms) {
    if (!gui::running()) return;
    timer_ = gui::ws().setTimer(0, 0, ms, [this](uint32_t id) {
      gui::ws().killTimer(0, id);
      timer_ = 0;
      sounding_ = false;
      if (const auto finished = onFinished) finished();
    });
  }

  int32_t voice_ = 1;
  int32_t speed_ = 175, pitch_ = 50, left_ = 100, right_ = 100;
  int32_t fileMode_ = 0;
  std::string target_;
  uint32_t timer_ = 0;
  bool sounding_ = false;
};

}  // namespace

std::vector<int16_t> synthesize(const std::string& words, const std::string& voiceId, int32_t wordsPerMinute,
                                int32_t pitch, const std::function<bool(double)>& going) {
  Rendering r;
  render(words, voiceId, wordsPerMinute, pitch, going, r);
  if (r.givenUp) r.out.clear();
  return r.out;
}

std::unique_ptr<SpeechControl> openSpeechControl() {
  if (!libraryReady() || voices().empty()) return nullptr;
  return std::make_unique<EspeakControl>();
}

}  // namespace plat::xvoice
