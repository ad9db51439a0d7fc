// Entry points of the sample editor (its buffer, playback and effect chain)
// and of the master effects. Effect values are kept by name and read back as set.
#include <cmath>

#include "platform/audioengine/entry/EngineState.h"
#include "platform/audioengine/mixing/EditorEffects.h"
#include "platform/clock/Clock.h"

namespace plat::audioengine {

using detail::arg;
using detail::logCall;
using detail::state;

namespace {

// Keeps the settings of the sample editor and of the master effects in the shared engine state,
// and turns the editor's buffer and settings into sound. Setters write numbers into a map under a
// name; switches and types go in as numbers too. Playing, saving and drawing the sweep curve each
// build an EditorFx from that map at the moment of the call, so a setter by itself computes no
// sound. AlocateEditSample must come first, since its handle is what EditPlay, EditSaveSample and
// the sound builders at the end look up. Those builders give either the shared frames, a stream
// made block by block, or one finished array.
int32_t setEditor(const char* key, double value) {
  state().editor.params[key] = value;
  return 0;
}
// The revision goes up on each store, even when the new value equals the old one, so a change can
// be noticed by comparing one number instead of the whole map.
int32_t setMaster(const std::string& key, double value) {
  state().masterFx[key] = value;
  ++state().masterFxRevision;
  return 0;
}
// Looks up with find, not with [], so reading a name that was never set leaves the map as it was
// and gives 0.0.
double master(const std::string& key) {
  const auto& fx = state().masterFx;
  const auto it = fx.find(key);
  return it != fx.end() ? it->second : 0.0;
}
double editorParam(const char* key) {
  const auto& p = state().editor.params;
  const auto it = p.find(key);
  return it != p.end() ? it->second : 0.0;
}
int32_t originalRate() { return detail::editorOriginalRate(state()); }
// Falls back in steps: the new rate if above zero, else the original rate, else the base tempo.
// With an original rate of 120 and no new rate this gives 120, so both rates are equal until a new
// one is set.
int32_t newRate() {
  const auto rate = static_cast<int32_t>(editorParam("TimeTuneNewRate"));
  return rate > 0 ? rate : originalRate();
}
// Both rates are filled in here because their fallback to the base tempo lies outside e.params.
// They are read from the engine state, so e has to be that state's own editor.
EditorFx editorFx(const detail::Editor& e, double volume) {
  EditorFx fx = editorFxFrom(e.params, e.harmonizer, volume);
  fx.originalRate = originalRate();
  fx.newRate = newRate();
  return fx;
}

}  // namespace

// ---------------------------------------------------------------- editor buffer and playback

int32_t AlocateEditSample(int32_t length, int32_t* address) {
  logCall("AlocateEditSample", {arg(length), detail::argOut()});
  detail::Editor& e = state().editor;
  // Length counts frames, not single values. A refused call returns before anything is changed, so
  // the present buffer and a running play stay as they are.
  if (length < 1 || length > kMaxEditFrames || address == nullptr) return 1;
  e.playing = false;
  // The earlier buffer goes: its handle no longer reaches anything. Its
  // frames, maybe the last share of an hour's sound, are let go aside.
  if (const auto it = e.buffers.find(e.handle); it != e.buffers.end()) {
    files::letGoAside(std::move(it->second.own));
    files::letGoAside(std::move(it->second.shared));
    e.buffers.erase(it);
  }
  // Handles only count upward, so a handle kept from an earlier buffer cannot come to mean the new
  // one.
  e.handle = e.nextHandle++;
  // Silent until frames are shared or written into it: nothing is allocated yet.
  e.buffers[e.handle].frames = length;
  *address = e.handle;
  return 0;
}

// A running play keeps its playing flag: the streamed count goes back to zero and plays goes up,
// as for a new start in EditPlay.
int32_t EditorDataChanged() {
  logCall("EditorDataChanged", {});
  state().editor.streamed = 0.0;
  ++state().editor.plays;
  return 0;
}

// A negative start becomes 0. No upper limit is applied here, so a start beyond the buffer's
// length is stored as given.
int32_t EditSamplePosIs(int32_t start) {
  logCall("EditSamplePosIs", {arg(start)});
  state().editor.startPos = std::max(0, start);
  return 0;
}

// A rate of zero or less is ignored, though the call still returns 0. The stored rate is later
// used to convert the buffer to 44100 Hz.
int32_t SetEditorSampleRate(int32_t rate) {
  logCall("SetEditorSampleRate", {arg(rate)});
  if (rate > 0) state().editor.rate = rate;
  return 0;
}

// Gives -1 once the play has ended, until EditPlay clears that flag; otherwise the streamed count
// with its fraction cut off. moveToNow comes before both are read.
int32_t GetNoStreamedSamples() {
  logCall("GetNoStreamedSamples", {});
  detail::moveToNow();
  const detail::Editor& e = state().editor;
  if (e.ended) return -1;
  return static_cast<int32_t>(e.streamed);
}

// Returns 0 when the file is complete, 1 for no buffer, an empty path or a failed write, and 2
// when goOn asked to stop.
int32_t EditSaveSample(char* path, const std::function<bool(double done)>& goOn) {
  logCall("EditSaveSample", {arg(path)});
  const detail::Editor& e = state().editor;
  const std::string p = detail::in(path);
  const auto it = e.buffers.find(e.handle);
  if (it == e.buffers.end() || p.empty()) return 1;
  // A block at a time from the frames to the file: a long sample is never
  // held a second time, as floats or as the file's bytes.
  const detail::EditBuffer& b = it->second;
  // The index counts single 16-bit values with left and right in turn, so frame 3 is at 6 and 7.
  // Dividing by 32768 maps -32768 to -1.0 and 16384 to 0.5.
  const auto sample = [&b](int64_t i) { return float(b.at(std::size_t(i)) / 32768.0); };
  int64_t read = 0;
  // The chain pulls its input through this callback, and read remembers where the next pull
  // continues. Both sample and read are captured by reference, so they must be declared before the
  // chain and outlive it.
  EditorEffectsStream chain(editorFx(e, e.volume), e.vocoderCarrier.get(), framesAt44k(b.frames, e.rate),
                            [&](float* block, int64_t count) {
                              stereo44kPart(sample, b.frames, e.rate, read, count, block);
                              read += count;
                            });
  // The length is asked of the chain, not of the buffer: conversion to 44100 Hz alone can change
  // the number of frames.
  const int64_t frames = chain.frames();
  const std::unique_ptr<WaveBlockWriter> file = WaveBlockWriter::create(p, frames);
  if (file == nullptr) return 1;
  // The caller is asked about every six seconds of sound, not at each block.
  constexpr int64_t kAskEvery = 16 * WaveBlockWriter::kBlock;
  int64_t done = 0;
  while (!file->complete()) {
    // The remainder test hits only if done lands exactly on multiples of kAskEvery, which relies
    // on the writer asking for whole blocks until the last. The test for done > 0 avoids a
    // question before any work. Stopping leaves without calling finish().
    if (goOn && done > 0 && done % kAskEvery == 0 && !goOn(double(done) / double(frames))) return 2;
    if (!file->next([&](float* block, int64_t count) {
          chain.next(block, count);
          done += count;
        }))
      return 1;
  }
  return file->finish() ? 0 : 1;
}

// The value is limited to between 0 and kMaxVolume. It goes into a saved file, while
// editorSoundToPlay builds its sound at volume 1.0.
int32_t EditSetVoulme(double volume) {
  logCall("EditSetVoulme", {arg(volume)});
  state().editor.volume = std::clamp(volume, 0.0, EditorFx::kMaxVolume);
  return 0;
}

int32_t EditPlay(int32_t use) {
  logCall("EditPlay", {arg(use)});
  detail::moveToNow();
  detail::Editor& e = state().editor;
  // The stop the studio sends once a play has ended on its own lets that play's echo ring out.
  const bool ringsOut = use == 0 && !e.playing;
  // Asking to play without a buffer is no error: playing just stays false and the call returns 0.
  e.playing = use != 0 && e.buffers.count(e.handle) != 0;
  // The tempo is taken once per call. The TimeTune setters do not touch it, so a rate changed
  // later reaches it at the next EditPlay.
  e.tempo = editorFx(e, e.volume).tempo();
  e.ended = false;
  e.streamed = 0.0;
  if (ringsOut) return 0;
  e.ringing = -1.0;
  ++e.plays;
  return 0;
}

// moveToNow runs before the flag changes, so that time already passed is handled under the old
// setting. EditUseTuneA keeps the same order.
int32_t EditMetronomUse(int32_t use) {
  logCall("EditMetronomUse", {arg(use)});
  detail::moveToNow();
  state().editor.metronome = use != 0;
  return 0;
}

// Unlike EditPlay(0) after a finished play, this ends the ringing echo as well. The streamed
// count, the ended flag and plays are left untouched.
int32_t EditStop() {
  logCall("EditStop", {});
  state().editor.playing = false;
  state().editor.ringing = -1.0;
  return 0;
}

// EffectsAhead copies this flag when it is built, so a stream already made keeps the looping it
// started with.
int32_t EditLoop(int32_t use) {
  logCall("EditLoop", {arg(use)});
  state().editor.loop = use != 0;
  return 0;
}

int32_t EditUseTuneA(int32_t onOff) {
  logCall("EditUseTuneA", {arg(onOff)});
  detail::moveToNow();
  state().editor.tuneAOn = onOff != 0;
  return 0;
}

// The old tone is dropped before the new one is read, so a failed read leaves no tone, while the
// path stays stored. An empty path is the way to clear the tone and returns 0; an unreadable file
// or one without frames returns 1.
int32_t SetTuneAFile(char* path) {
  logCall("SetTuneAFile", {arg(path)});
  detail::Editor& e = state().editor;
  e.tuneAFile = detail::in(path);
  e.tuneA.reset();
  auto tone = std::make_shared<SoundData>();
  if (e.tuneAFile.empty() || !readWave(e.tuneAFile, *tone) || tone->frames() == 0) return e.tuneAFile.empty() ? 0 : 1;
  e.tuneA = std::move(tone);
  return 0;
}

// ---------------------------------------------------------------- editor effect chain

int32_t EQUse(int32_t use) {
  logCall("EQUse", {arg(use)});
  return setEditor("EQUse", use);
}
// There are 21 bands, stored as EQ0 to EQ20; band 7 becomes the name EQ7. A band outside that
// range returns 1 and stores nothing, but the value itself is not limited.
int32_t EQSetFader(int32_t band, double value) {
  logCall("EQSetFader", {arg(band), arg(value)});
  if (band < 0 || band > 20) return 1;
  state().editor.params["EQ" + std::to_string(band)] = value;
  return 0;
}
// Writes 0.5 into all 21 faders instead of removing their entries. The EQUse switch keeps its
// state.
int32_t EQReset() {
  logCall("EQReset", {});
  for (int band = 0; band <= 20; ++band) state().editor.params["EQ" + std::to_string(band)] = 0.5;
  return 0;
}
int32_t PowerSweepUse(int32_t use) {
  logCall("PowerSweepUse", {arg(use)});
  return setEditor("PowerSweepUse", use);
}
int32_t PowerSweepSetCutOff(double value) {
  logCall("PowerSweepSetCutOff", {arg(value)});
  return setEditor("PowerSweepCutOff", value);
}
int32_t PowerSweepSetResonance(double value) {
  logCall("PowerSweepSetResonance", {arg(value)});
  return setEditor("PowerSweepResonance", value);
}
int32_t PowerSweepSetDirection(double value) {
  logCall("PowerSweepSetDirection", {arg(value)});
  return setEditor("PowerSweepDirection", value);
}
int32_t PowerSweepSetTime(double value) {
  logCall("PowerSweepSetTime", {arg(value)});
  return setEditor("PowerSweepTime", value);
}
int32_t OverdriveUse(int32_t use) {
  logCall("OverdriveUse", {arg(use)});
  return setEditor("OverdriveUse", use);
}
int32_t OverdriveSetDrive(double value) {
  logCall("OverdriveSetDrive", {arg(value)});
  return setEditor("OverdriveDrive", value);
}
int32_t ChorusUse(int32_t use) {
  logCall("ChorusUse", {arg(use)});
  return setEditor("ChorusUse", use);
}
int32_t ChorusSetSpeed(double value) {
  logCall("ChorusSetSpeed", {arg(value)});
  return setEditor("ChorusSpeed", value);
}
int32_t ChorusSetDrive(double value) {
  logCall("ChorusSetDrive", {arg(value)});
  return setEditor("ChorusDrive", value);
}
int32_t EchoUse(int32_t use) {
  logCall("EchoUse", {arg(use)});
  return setEditor("EchoUse", use);
}
// The type is stored as a double like the other settings; a double holds each 32-bit integer
// exactly, so nothing is lost.
int32_t EchoSetType(int32_t type) {
  logCall("EchoSetType", {arg(type)});
  return setEditor("EchoType", type);
}
int32_t EchoSetTime(double value) {
  logCall("EchoSetTime", {arg(value)});
  return setEditor("EchoTime", value);
}
int32_t EchoSetFeedback(double value) {
  logCall("EchoSetFeedback", {arg(value)});
  return setEditor("EchoFeedback", value);
}
int32_t EchoSetVolume(double value) {
  logCall("EchoSetVolume", {arg(value)});
  return setEditor("EchoVolume", value);
}
int32_t ReverbUse(int32_t use) {
  logCall("ReverbUse", {arg(use)});
  return setEditor("ReverbUse", use);
}
int32_t ReverbSetType(int32_t type) {
  logCall("ReverbSetType", {arg(type)});
  return setEditor("ReverbType", type);
}
int32_t ReverbSetTime(double value) {
  logCall("ReverbSetTime", {arg(value)});
  return setEditor("ReverbTime", value);
}
int32_t ReverbSetPredelay(double value) {
  logCall("ReverbSetPredelay", {arg(value)});
  return setEditor("ReverbPredelay", value);
}
int32_t ReverbSetVolume(double value) {
  logCall("ReverbSetVolume", {arg(value)});
  return setEditor("ReverbVolume", value);
}
int32_t VocoderUse(int32_t use) {
  logCall("VocoderUse", {arg(use)});
  return setEditor("VocoderUse", use);
}
// Returns 0 when loaded or cleared by an empty path, 1 when the sound cannot be read and 2 when
// goOn gave up. The old carrier is released first, so after 1 or 2 there is no carrier, although
// the path is kept.
int32_t VocoderSetSound(char* path, const std::function<bool(double done)>& goOn) {
  logCall("VocoderSetSound", {arg(path)});
  detail::Editor& e = state().editor;
  e.vocoderSound = detail::in(path);
  e.vocoderCarrier.reset();
  if (e.vocoderSound.empty()) return 0;
  auto carrier = std::make_shared<SoundData>();
  bool gaveUp = false;
  // Turns goOn's answer round and notes it: when goOn returns false, gaveUp becomes true and the
  // reader is told false.
  const std::function<bool(double)> asked = [&](double done) { return !(gaveUp = !goOn(done)); };
  // readSound reports a failure and a stop alike as false, and gaveUp tells them apart. An empty
  // goOn is passed on as no callback, because calling an empty std::function throws.
  if (!readSound(e.vocoderSound, *carrier, goOn ? asked : nullptr)) return gaveUp ? 2 : 1;
  e.vocoderCarrier = std::move(carrier);
  return 0;
}
int32_t VocoderSetContour(double value) {
  logCall("VocoderSetContour", {arg(value)});
  return setEditor("VocoderContour", value);
}
int32_t VocoderSetTone(double value) {
  logCall("VocoderSetTone", {arg(value)});
  return setEditor("VocoderTone", value);
}
// Each interval is held once, so adding 7 twice gives one voice and a single
// RemoveHarmonizerVoice(7) takes it away. Removing an interval that is not there changes nothing.
int32_t AddHarmonizerVoice(int32_t interval) {
  logCall("AddHarmonizerVoice", {arg(interval)});
  auto& voices = state().editor.harmonizer;
  if (std::find(voices.begin(), voices.end(), interval) == voices.end()) voices.push_back(interval);
  return 0;
}
int32_t RemoveHarmonizerVoice(int32_t interval) {
  logCall("RemoveHarmonizerVoice", {arg(interval)});
  std::erase(state().editor.harmonizer, interval);
  return 0;
}
// Only the switch changes; the list of voices survives being turned off and on.
int32_t UseHarmonizer(int32_t use) {
  logCall("UseHarmonizer", {arg(use)});
  return setEditor("HarmonizerUse", use);
}
int32_t TimeTuneUse(int32_t use) {
  logCall("TimeTuneUse", {arg(use)});
  return setEditor("TimeTuneUse", use);
}
int32_t TimeTuneSetTune(double semitones) {
  logCall("TimeTuneSetTune", {arg(semitones)});
  return setEditor("TimeTuneTune", semitones);
}
int32_t TimeTuneSetNewRate(int32_t bpm) {
  logCall("TimeTuneSetNewRate", {arg(bpm)});
  return setEditor("TimeTuneNewRate", bpm);
}
// Zero or a negative value is stored too, but editorOriginalRate then passes over it and uses the
// base tempo.
int32_t TimeTuneSetOriginalRate(int32_t bpm) {
  logCall("TimeTuneSetOriginalRate", {arg(bpm)});
  return setEditor("TimeTuneOriginalRate", bpm);
}
// Gives the rate in effect, not the bare stored value: with nothing set it is the rounded base
// tempo.
int32_t TimeTuneGetCurrentRate() {
  logCall("TimeTuneGetCurrentRate", {});
  return newRate();
}
int32_t TimeTuneGetOriginalRate() {
  logCall("TimeTuneGetOriginalRate", {});
  return originalRate();
}

// ---------------------------------------------------------------- master effects

int32_t MEQUse(int32_t use) {
  logCall("MEQUse", {arg(use)});
  return setMaster("MEQUse", use);
}
// Ten bands, stored as MEQ0 to MEQ9. A refused band leaves the revision as it was, as setMaster is
// not reached.
int32_t MEQSetFader(int32_t band, double value) {
  logCall("MEQSetFader", {arg(band), arg(value)});
  if (band < 0 || band > 9) return 1;
  return setMaster("MEQ" + std::to_string(band), value);
}
// The stored name is spelled differently from the function, and whatever reads the setting has to
// use the stored one.
int32_t UseComperssor(int32_t use) {
  logCall("UseComperssor", {arg(use)});
  return setMaster("CompressorUse", use);
}
int32_t SetCompressorDrive(double value) {
  logCall("SetCompressorDrive", {arg(value)});
  return setMaster("CompressorDrive", value);
}
int32_t SetCompressorGain(double value) {
  logCall("SetCompressorGain", {arg(value)});
  return setMaster("CompressorGain", value);
}
int32_t UseStereoWide(int32_t use) {
  logCall("UseStereoWide", {arg(use)});
  return setMaster("StereoWideUse", use);
}
int32_t SetStereoWide(double value) {
  logCall("SetStereoWide", {arg(value)});
  return setMaster("StereoWide", value);
}
int32_t MReverbUse(int32_t use) {
  logCall("MReverbUse", {arg(use)});
  return setMaster("MReverbUse", use);
}
int32_t MReverbSetTime(double value) {
  logCall("MReverbSetTime", {arg(value)});
  return setMaster("MReverbTime", value);
}
int32_t MReverbSetPredelay(double value) {
  logCall("MReverbSetPredelay", {arg(value)});
  return setMaster("MReverbPredelay", value);
}
int32_t MReverbSetVolume(double value) {
  logCall("MReverbSetVolume", {arg(value)});
  return setMaster("MReverbVolume", value);
}
// Gives back the number MReverbUse stored, not reduced to 0 or 1: after MReverbUse(5) it is 5, and
// before any call it is 0.
int32_t MReverbUsage() {
  logCall("MReverbUsage", {});
  return static_cast<int32_t>(master("MReverbUse"));
}
// The argument only goes into the log; the result depends on the stored value alone. The other
// getters with an unused argument work the same way.
double MReverbGetTime(double unused) {
  logCall("MReverbGetTime", {arg(unused)});
  return master("MReverbTime");
}
double MReverbGetPredelay(double unused) {
  logCall("MReverbGetPredelay", {arg(unused)});
  return master("MReverbPredelay");
}
double MReverbGetVolume(double unused) {
  logCall("MReverbGetVolume", {arg(unused)});
  return master("MReverbVolume");
}
int32_t MSetReverbType(int32_t type) {
  logCall("MSetReverbType", {arg(type)});
  return setMaster("MReverbType", type);
}
int32_t MEchoUse(int32_t use) {
  logCall("MEchoUse", {arg(use)});
  return setMaster("MEchoUse", use);
}
int32_t MSetEchoType(int32_t type) {
  logCall("MSetEchoType", {arg(type)});
  return setMaster("MEchoType", type);
}
int32_t MEchoSetTime(double value) {
  logCall("MEchoSetTime", {arg(value)});
  return setMaster("MEchoTime", value);
}
int32_t MEchoSetFeedback(double value) {
  logCall("MEchoSetFeedback", {arg(value)});
  return setMaster("MEchoFeedback", value);
}
int32_t MEchoSetVolume(double value) {
  logCall("MEchoSetVolume", {arg(value)});
  return setMaster("MEchoVolume", value);
}
int32_t MEchoUsage() {
  logCall("MEchoUsage", {});
  return static_cast<int32_t>(master("MEchoUse"));
}
double MEchoGetTime(double unused) {
  logCall("MEchoGetTime", {arg(unused)});
  return master("MEchoTime");
}
double MEchoGetFeedback(double unused) {
  logCall("MEchoGetFeedback", {arg(unused)});
  return master("MEchoFeedback");
}
double MEchoGetVolume(double unused) {
  logCall("MEchoGetVolume", {arg(unused)});
  return master("MEchoVolume");
}
int32_t MChorusUse(int32_t use) {
  logCall("MChorusUse", {arg(use)});
  return setMaster("MChorusUse", use);
}
int32_t MChorusSetSpeed(double value) {
  logCall("MChorusSetSpeed", {arg(value)});
  return setMaster("MChorusSpeed", value);
}
int32_t MChorusSetDrive(double value) {
  logCall("MChorusSetDrive", {arg(value)});
  return setMaster("MChorusDrive", value);
}
int32_t MChorusUsage() {
  logCall("MChorusUsage", {});
  return static_cast<int32_t>(master("MChorusUse"));
}
double MChorusGetSpeed(double unused) {
  logCall("MChorusGetSpeed", {arg(unused)});
  return master("MChorusSpeed");
}
double MChorusGetDrive() {
  logCall("MChorusGetDrive", {});
  return master("MChorusDrive");
}

// Builds the full effect settings anew on each call, so the curve follows the latest slider
// values. The number of points is logged but has no part in the result.
double GetSweepSliderValue(double position, int32_t points) {
  logCall("GetSweepSliderValue", {arg(position), arg(points)});
  const detail::Editor& e = state().editor;
  return sweepCurve(editorFx(e, e.volume), position);
}

namespace detail {

int32_t editorOriginalRate(const State& s) {
  // Tempi count from the engine's base tempo until the program sends others.
  const auto& p = s.editor.params;
  const auto it = p.find("TimeTuneOriginalRate");
  // The finite test comes before the cast because converting NaN or infinity to an integer is
  // undefined in C++.
  const auto rate = it != p.end() && std::isfinite(it->second) ? static_cast<int32_t>(it->second) : 0;
  // A set rate has its fraction cut off, while the base tempo is rounded: a base of 127.5 gives
  // 128.
  return rate > 0 ? rate : static_cast<int32_t>(std::lround(s.transport.baseBpm));
}

namespace {

// The editor's frames through its effects, made a block at a time as the
// player asks for them: the start holds no copy of the sample, as floats or
// otherwise, and a long one sounds at once. Looped, each time round starts
// the chain afresh, as the sound made whole repeats; played once, the echo's
// and the reverb's ring-out follows the last frame.
class EffectsAhead {
 public:
  // Settings are copied and the frames and carrier held by shared pointers, so later setter calls
  // do not change this sound and replacing the buffer does not free what it reads. Ring-out is
  // turned off when looping.
  EffectsAhead(const EditBuffer& b, int rate, const EditorFx& fx, SoundPtr carrier, bool loop, bool ringOut)
      : frames_(b.shared),
        first_(b.first),
        count_(b.count),
        bufferFrames_(b.frames),
        rate_(rate),
        fx_(fx),
        carrier_(std::move(carrier)),
        loop_(loop),
        ringOut_(ringOut && !loop) {
    // Frames written into the buffer may change or go while this plays: a
    // copy of them (16-bit, as they are) is played. A long sample's are shared.
    if (!b.own.empty()) {
      // The copy begins at the buffer's first frame, so the offset and count of the shared part no
      // longer apply and are replaced together with the pointer. The copy has to hold both
      // channels of all the buffer's frames.
      frames_ = std::make_shared<const files::Frames16>(b.own);
      first_ = 0;
      count_ = b.frames;
    }
    // Comes last because start() builds a chain that reads the frames, offset and count settled
    // above.
    start();
  }
  int64_t frames() const { return length_; }
  bool loops() const { return loop_; }
  // A looped block may span the end of a round. With 1000 frames a round, 900 given and 300 asked
  // for, the first pass takes 100, start() begins the next round, and the second pass takes 200.
  // The test for length_ > 0 keeps an empty loop from going round for ever with nothing to take.
  // Played once, the whole count is asked of the chain in one go.
  int64_t fill(float* block, int64_t count) {
    for (int64_t made = 0; made < count && length_ > 0;) {
      const int64_t n = loop_ ? std::min(count - made, length_ - given_) : count - made;
      chain_->next(block + made * 2, n);
      made += n;
      given_ += n;
      // Equality is enough, since n never exceeds what is left of the round.
      if (loop_ && given_ == length_) start();
    }
    return count;
  }

 private:
  // Both counters are reset before the new chain is built, so its first pull begins at the
  // sample's start. The callbacks keep this object's address, so it must stay where it was created
  // and not be copied or moved.
  void start() {
    read_ = given_ = 0;
    const auto sample = [this](int64_t i) {
      // The shared frames may be a stretch of a longer sound: with first_ at 100, value 5 is read
      // from index 205. Values past count_ are silent, which fills a buffer longer than its shared
      // part.
      const int16_t v = frames_ && i < count_ * 2 ? (*frames_)[std::size_t(first_ * 2 + i)] : int16_t(0);
      return float(v / 32768.0);
    };
    chain_ = std::make_unique<EditorEffectsStream>(
        fx_, carrier_.get(), framesAt44k(bufferFrames_, rate_),
        [this, sample](float* block, int64_t count) {
          // The whole buffer length is passed, not count_, so the silent tail is part of the
          // sound.
          stereo44kPart(sample, bufferFrames_, rate_, read_, count, block);
          read_ += count;
        },
        ringOut_);
    length_ = chain_->frames();
  }

  files::SharedFrames frames_;
  int64_t first_, count_, bufferFrames_;
  int rate_;
  EditorFx fx_;
  SoundPtr carrier_;
  bool loop_, ringOut_;
  std::unique_ptr<EditorEffectsStream> chain_;  // this time round's
  int64_t length_ = 0;                          // the frames a time round gives
  int64_t read_ = 0, given_ = 0;                // the sample's frames read and the chain's given, this time round
};

}  // namespace

// Without a buffer this gives an empty sound, not a null pointer, so the result can be used
// without a null test.
SoundPtr editorSoundToPlay(const Editor& e, bool ringOut) {
  auto sound = std::make_shared<SoundData>();
  const auto it = e.buffers.find(e.handle);
  if (it == e.buffers.end()) return sound;
  const EditBuffer& b = it->second;
  // The volume is fixed at 1.0, so the editor's volume has no influence on whether the frames can
  // be shared as they are.
  const EditorFx fx = editorFx(e, 1.0);
  // Heard as it is, the buffer being all of the editor's frames at the
  // engine's rate: those frames play, shared, not a copy of them.
  if (b.own.empty() && b.shared && b.first == 0 && b.count == b.frames &&
      b.shared->size() == std::size_t(b.count) * 2 && e.rate == kRate &&
      EditorEffectsRun::changesNothing(fx, e.vocoderCarrier.get())) {
    // Only the array is handed over, with no offset or count, which is why the test above requires
    // it to hold exactly the buffer's frames. A shorter stretch would otherwise play the longer
    // sound around it.
    sound->pcm = b.shared;
    return sound;
  }
  auto ahead = std::make_shared<EffectsAhead>(b, e.rate, fx, e.vocoderCarrier, e.loop, ringOut);
  // The callback owns a share of ahead, so the chain lives as long as the stream. Each fill moves
  // its position on, so blocks come out in order and cannot be asked for twice.
  sound->stream = std::make_shared<SoundStream>(
      ahead->frames(), [ahead](float* block, int64_t count) { return ahead->fill(block, count); }, ahead->loops());
  return sound;
}

// Makes the whole sound in memory, unlike the streams used for playing and saving, so its cost
// grows with the buffer's length. Without a buffer the result is empty.
std::vector<float> editorSoundWithEffects(const Editor& e, bool withVolume, bool ringOut) {
  const auto it = e.buffers.find(e.handle);
  if (it == e.buffers.end()) return {};
  // Two values per frame, left and right in turn, which is also why the conversion below is told 2
  // channels.
  std::vector<float> samples(std::size_t(it->second.frames) * 2);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = float(it->second.at(i) / 32768.0);
  // A sample of another rate is made 44100 Hz first, as it plays, so it is saved at its own speed.
  return applyEditorEffects(editorFx(e, withVolume ? e.volume : 1.0), toStereo44k(samples, 2, e.rate),
                            e.vocoderCarrier.get(), ringOut);
}

}  // namespace detail

}  // namespace plat::audioengine
