#include "platform/analogsynth/AnalogSynth.h"

#include <algorithm>
#include <memory>

#include "platform/analogsynth/StepSynth.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/audioengine/song/Sound.h"
#include "platform/clock/Clock.h"

namespace plat::analogsynth {
namespace {

struct Library {
  bool prepared = false;
  SynthParams params;
  bool playing = false;
  uint32_t lastClock = 0;   // clock when the loop position was last moved
  double loopFrames = 0.0;  // frames at the base tempo since fnPlay
  // The recorder: a voice of its own renders what the loop plays, up to now.
  bool recording = false;
  std::unique_ptr<StepSynth> recorder;
  int64_t target = kFramesPerBar;  // frames of the next recording
  int64_t recordTarget = 0;        // frames of the running one
  int64_t recordStart = 0;         // loop frame where it began
  std::vector<float> recorded;     // interleaved stereo
};

Library& lib() {
  static Library l;
  return l;
}

// The loop moves at the song's speed: at another tempo a bar lasts as long as the song's.
int64_t frameNow() {
  Library& l = lib();
  if (!l.playing) return 0;
  const uint32_t now = plat::clock::now();
  const int32_t ms = std::max<int32_t>(0, plat::clock::elapsed(l.lastClock, now));
  l.lastClock = now;
  l.loopFrames += double(ms) * kRate / 1000.0 * plat::audioengine::playbackSpeed();
  return static_cast<int64_t>(l.loopFrames);
}

// Renders the recording up to the present, with the sound as it is now.
void catchUp() {
  Library& l = lib();
  if (!l.recording || !l.playing || !l.recorder) return;
  const int64_t done = int64_t(l.recorded.size() / 2);
  const int64_t want = std::min(l.recordTarget, frameNow() - l.recordStart);
  if (want <= done) return;
  l.recorded.resize(std::size_t(want) * 2);
  l.recorder->render(l.recorded.data() + done * 2, want - done);
}

// The loop as it sounds from the present on, handed to the engine's output.
void publish() {
  const Library& l = lib();
  if (!l.playing) return;
  std::vector<float> loop = renderLoop(l.params);
  const auto offset = std::ptrdiff_t(frameNow() % kFramesPerBar) * 2;
  std::rotate(loop.begin(), loop.begin() + offset, loop.end());
  plat::audioengine::playSynthLoop(std::move(loop));
}

// A change of the pattern or the sound: what was recorded so far keeps the
// sound it had; from now on the new one plays.
template <class Change>
void change(Change&& apply) {
  catchUp();
  Library& l = lib();
  apply(l.params);
  if (l.recorder) l.recorder->setParams(l.params);
  publish();
}

bool validStep(int32_t step) { return step >= 1 && step <= kSteps; }

}  // namespace

int32_t fnPrepare() {
  lib().prepared = true;
  return 1;
}

void fnCleanup() {
  plat::audioengine::stopSynth();
  lib() = Library{};
}

void fnPlay() {
  Library& l = lib();
  catchUp();
  l.playing = true;
  l.lastClock = plat::clock::now();
  l.loopFrames = 0.0;
  publish();
}

void fnStop() {
  Library& l = lib();
  catchUp();
  l.playing = false;
  l.recording = false;
  plat::audioengine::stopSynth();
}

void fnPreview(int32_t pitch) {
  if (pitch < 1 || pitch > 25) return;
  plat::audioengine::playSynthNote(renderNote(lib().params, pitch));
}

void fnSetStepPitch(int32_t step, int32_t pitch) {
  if (!validStep(step)) return;
  // A pitch outside 1..25 is kept as given and sounds as a silent step.
  change([&](SynthParams& p) { p.pitch[std::size_t(step - 1)] = pitch; });
}

void fnSetStepLength(int32_t step, int32_t length) {
  if (!validStep(step)) return;
  change([&](SynthParams& p) { p.length[std::size_t(step - 1)] = std::clamp(length, 1000, 16000); });
}

void fnSetMixerMode(int32_t mode) {
  change([&](SynthParams& p) { p.mode = static_cast<MixMode>(std::clamp(mode, 0, 3)); });
}
void fnSetPitchSaw1(int32_t pitch) {
  change([&](SynthParams& p) { p.saw1 = std::clamp(pitch, 1, 12); });
}
void fnSetPitchSaw2(int32_t pitch) {
  change([&](SynthParams& p) { p.saw2 = std::clamp(pitch, 1, 12); });
}
void fnSetSawPhaseShift(int32_t value) {
  change([&](SynthParams& p) { p.phaseShift = std::clamp(value, 0, 65535); });
}
void fnSetBalance(int32_t value) {
  change([&](SynthParams& p) { p.balance = std::clamp(value, 0, 65535); });
}
void fnSetCutOffFreq(int32_t value) {
  change([&](SynthParams& p) { p.cutOff = std::clamp(value, 0, 65535); });
}
void fnSetDetune(int32_t value) {
  change([&](SynthParams& p) { p.detune = std::clamp(value, 0, 100); });
}
void fnSetAmpModEnvPeriod(int32_t period) {
  change([&](SynthParams& p) { p.ampModPeriod = std::clamp(period, 1, 16); });
}
void fnSetIntensityAmount(int32_t value) {
  change([&](SynthParams& p) { p.intensity = std::clamp(value, 0, 32768); });
}
void fnSetPitchMod(int32_t value) {
  change([&](SynthParams& p) { p.pitchMod = std::clamp(value, 0, 32768); });
}

int32_t fnSetLength(int32_t bars) {
  lib().target = int64_t(std::clamp(bars, 1, 16)) * kFramesPerBar;
  return int32_t(lib().target);
}

void fnStartRecord() {
  Library& l = lib();
  catchUp();
  l.recorded.clear();
  l.recordTarget = l.target;
  l.recording = true;
  // The recorder joins the loop where it is now: the notes of this bar so far
  // are played into nothing, so a note that is sounding goes on sounding.
  l.recorder = std::make_unique<StepSynth>(l.params);
  l.recordStart = frameNow();
  const int64_t into = l.recordStart % kFramesPerBar;
  std::vector<float> skipped(std::size_t(into) * 2);
  l.recorder->render(skipped.data(), into);
}

void fnEndRecord() {
  catchUp();
  lib().recording = false;
}

int32_t fnGetRecordLength() {
  catchUp();
  return int32_t(lib().recorded.size() / 2);
}

int32_t fnGetStepPos() { return lib().playing ? int32_t(stepAtFrame(frameNow()) % kSteps) : 0; }

int32_t fnWriteFile(const std::string& path) {
  catchUp();
  const Library& l = lib();
  if (l.recorded.empty() || path.empty()) return 0;
  return plat::audioengine::writeWave(path, l.recorded) ? 1 : 0;
}

const SynthParams& currentParams() { return lib().params; }
bool isPrepared() { return lib().prepared; }
bool isPlaying() { return lib().playing; }
bool isRecording() { return lib().recording; }
int32_t nextRecordLength() { return int32_t(lib().target); }
const std::vector<float>& lastRecording() { return lib().recorded; }

void reset() { lib() = Library{}; }

}  // namespace plat::analogsynth
