/*
 * Reads back what the audio engine, the synthesizer and the wave editor hold or play now, in the
 * units of the proxy or synthesizer call that would set it. A caller names a value by handing over
 * the pointer to its setting call; the `held` overloads tell the kinds apart by signature and look
 * the pointer up in a table or compare it directly. Engine questions go through isRunning first
 * and synthesizer settings through isPrepared, and an empty optional means there is nothing to
 * compare, which is different from a zero. The two memory counts at the end ask neither.
 */
#include "engine/EngineFacts.h"

#include <utility>

#include "foundation/Guarded.h"
#include "platform/analogsynth/AnalogSynth.h"
#include "platform/analogsynth/StepSynth.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/audioengine/Facts.h"
#include "platform/files/SharedFrames.h"
#include "platform/toollib/ToolLib.h"
#include "platform/waveeditor/WaveData.h"

namespace enginefacts {

namespace ae = plat::audioengine;

// False covers an engine that is not running as well as a song that stands still; plays() tells
// the two apart.
bool songPlaying() {
  return ae::isRunning() && guardedOr(false, [] { return ae::songPlaying(); });
}

// No value means the engine could not be asked, so a caller must not take it for the print of
// empty work.
std::optional<std::string> workPrint(int32_t generator) {
  if (!ae::isRunning()) return std::nullopt;
  return guardedOr(std::optional<std::string>(), [&] { return std::optional<std::string>(ae::workPrint(generator)); });
}

// An empty list means either that nothing is selected or that the engine is not running.
std::vector<std::string> selectedSamples() {
  if (!ae::isRunning()) return {};
  return guardedOr(std::vector<std::string>(), [] { return ae::selectedArchiveSamples(); });
}

// The list is filled inside the guard and returned after it, so a failure there ends in the clips
// copied so far rather than in an exception for the caller.
std::vector<SongClip> songClips() {
  std::vector<SongClip> out;
  if (!ae::isRunning()) return out;
  guarded([&] {
    for (const ae::ClipPlace& c : ae::songClips()) out.push_back({c.track, c.pos, c.length, c.name});
  });
  return out;
}

std::vector<ae::PlayStart> playStarts() {
  if (!ae::isRunning()) return {};
  return guardedOr(std::vector<ae::PlayStart>(), [] { return ae::takePlayStarts(); });
}

namespace {

// Each call whose value is read back: where the engine keeps it (a master
// effect, else one of the effects studio's), its key there and what the
// proxy multiplies the value by on its way.
template <class Call>
struct Readback {
  // Serves only as the key of the lookup: it is compared with the caller's pointer and not called.
  Call call;
  // In the fader table this is only the front part of the key; the band number is added at the
  // lookup.
  const char* key;
  // The lookup divides by it, so it must not be 0.
  double factor;
  bool studio = false;
};

using SetCall = int32_t (qb_AudioProxy::*)(double);
using UseCall = int32_t (qb_AudioProxy::*)(int32_t);
using FaderCall = int32_t (qb_AudioProxy::*)(int32_t, double);

// A setter without a row here reads back as no value, so a new one needs its row, with the same
// factor the proxy applies. The compressor's drive is the one row whose factor is not 1.
const Readback<SetCall> kSetCalls[] = {
    {&qb_AudioProxy::R_MEchoSetTime, "MEchoTime", 1.0},
    {&qb_AudioProxy::R_MEchoSetFeedback, "MEchoFeedback", 1.0},
    {&qb_AudioProxy::R_MEchoSetVolume, "MEchoVolume", 1.0},
    {&qb_AudioProxy::R_MReverbSetPredelay, "MReverbPredelay", 1.0},
    {&qb_AudioProxy::R_MReverbSetTime, "MReverbTime", 1.0},
    {&qb_AudioProxy::R_MReverbSetVolume, "MReverbVolume", 1.0},
    {&qb_AudioProxy::R_MChorusSetSpeed, "MChorusSpeed", 1.0},
    {&qb_AudioProxy::R_MChorusSetDrive, "MChorusDrive", 1.0},
    {&qb_AudioProxy::R_SetCompressorDrive, "CompressorDrive", 0.5},
    {&qb_AudioProxy::R_SetCompressorGain, "CompressorGain", 1.0},
    {&qb_AudioProxy::R_SetStereoWide, "StereoWide", 1.0},
    {&qb_AudioProxy::R_EditSetVoulme, "Volume", 1.0, true},
    {&qb_AudioProxy::R_EchoSetTime, "EchoTime", 1.0, true},
    {&qb_AudioProxy::R_EchoSetFeedback, "EchoFeedback", 1.0, true},
    {&qb_AudioProxy::R_EchoSetVolume, "EchoVolume", 1.0, true},
    {&qb_AudioProxy::R_ReverbSetPredelay, "ReverbPredelay", 1.0, true},
    {&qb_AudioProxy::R_ReverbSetTime, "ReverbTime", 1.0, true},
    {&qb_AudioProxy::R_ReverbSetVolume, "ReverbVolume", 1.0, true},
    {&qb_AudioProxy::R_PowerSweepSetCutOff, "PowerSweepCutOff", 1.0, true},
    {&qb_AudioProxy::R_PowerSweepSetResonance, "PowerSweepResonance", 1.0, true},
    {&qb_AudioProxy::R_PowerSweepSetDirection, "PowerSweepDirection", 1.0, true},
    {&qb_AudioProxy::R_PowerSweepSetTime, "PowerSweepTime", 1.0, true},
    {&qb_AudioProxy::R_OverdriveSetDrive, "OverdriveDrive", 1.0, true},
    {&qb_AudioProxy::R_ChorusSetSpeed, "ChorusSpeed", 1.0, true},
    {&qb_AudioProxy::R_ChorusSetDrive, "ChorusDrive", 1.0, true},
    {&qb_AudioProxy::R_VocoderSetContour, "VocoderContour", 1.0, true},
    {&qb_AudioProxy::R_VocoderSetTone, "VocoderTone", 1.0, true},
};
// The rows are grouped by signature, not by meaning: besides the on and off switches, the echo and
// reverb types and TuneA stand here because their calls take one int32_t too.
const Readback<UseCall> kUseCalls[] = {
    {&qb_AudioProxy::R_MEchoUse, "MEchoUse", 1.0},
    {&qb_AudioProxy::R_MChorusUse, "MChorusUse", 1.0},
    {&qb_AudioProxy::R_MReverbUse, "MReverbUse", 1.0},
    {&qb_AudioProxy::R_MEQUse, "MEQUse", 1.0},
    {&qb_AudioProxy::R_UseComperssor, "CompressorUse", 1.0},
    {&qb_AudioProxy::R_UseStereoWide, "StereoWideUse", 1.0},
    {&qb_AudioProxy::R_EchoUseToggle, "EchoUse", 1.0, true},
    {&qb_AudioProxy::R_ReverbUseToggle, "ReverbUse", 1.0, true},
    {&qb_AudioProxy::R_EQUseToggle, "EQUse", 1.0, true},
    {&qb_AudioProxy::R_PowerSweepUseToggle, "PowerSweepUse", 1.0, true},
    {&qb_AudioProxy::R_OverdriveUseToggle, "OverdriveUse", 1.0, true},
    {&qb_AudioProxy::R_ChorusUseToggle, "ChorusUse", 1.0, true},
    {&qb_AudioProxy::R_VocoderUseToggle, "VocoderUse", 1.0, true},
    {&qb_AudioProxy::R_UseHarmonizer, "HarmonizerUse", 1.0, true},
    {&qb_AudioProxy::R_TimeTuneUseToggle, "TimeTuneUse", 1.0, true},
    {&qb_AudioProxy::R_EditMetronomUseToggle, "Metronome", 1.0, true},
    {&qb_AudioProxy::R_TimeTuneSetTuneA, "TuneA", 1.0, true},
    {&qb_AudioProxy::R_MSetEchoType, "MEchoType", 1.0},
    {&qb_AudioProxy::R_MSetReverbType, "MReverbType", 1.0},
    {&qb_AudioProxy::R_EchoSetType, "EchoType", 1.0, true},
    {&qb_AudioProxy::R_ReverbSetType, "ReverbType", 1.0, true},
};
// The faders' keys: the key and the band counted from 0.
const Readback<FaderCall> kFaderCalls[] = {
    {&qb_AudioProxy::R_MEQSetFader, "MEQ", 1.0},
    {&qb_AudioProxy::R_EQSetFader, "EQ", 1.0, true},
};

// The flag picks which of the engine's two stores is asked, so a key is only meaningful together
// with it. No value when that store does not know the key.
std::optional<double> keptValue(const std::string& key, bool studio) {
  double value = 0.0;
  if (!(studio ? ae::editorEffect(key, value) : ae::masterEffect(key, value))) return std::nullopt;
  return value;
}

// Undoes the proxy's scaling: a compressor drive kept as 0.3 with factor 0.5 comes back as 0.6,
// the number the call was given.
template <class Call, std::size_t N>
std::optional<double> readBack(const Readback<Call> (&table)[N], Call call, const std::string& suffix = {}) {
  if (!ae::isRunning()) return std::nullopt;
  for (const Readback<Call>& r : table)
    if (r.call == call)
      if (const std::optional<double> value = keptValue(r.key + suffix, r.studio)) return *value / r.factor;
  return std::nullopt;
}

}  // namespace

// The master pitch has a reader of its own in the engine, so it is answered before the table is
// searched.
std::optional<double> held(SetCall set) {
  if (set == &qb_AudioProxy::R_SetMasterPitch) return ae::isRunning() ? std::optional(ae::masterPitch()) : std::nullopt;
  return readBack(kSetCalls, set);
}

std::optional<double> held(UseCall use) {
  // Switches the engine keeps beside its effects.
  const std::pair<UseCall, bool (*)()> switches[] = {{&qb_AudioProxy::R_EditLoopToggle, &ae::editorLoops},
                                                     {&qb_AudioProxy::R_GrooveRecordPads, &ae::padsRecorded}};
  // A match answers here even when the engine is not running, so these two calls do not reach the
  // table, which has no row for them.
  for (const auto& [call, on] : switches)
    if (call == use) return ae::isRunning() ? std::optional(on() ? 1.0 : 0.0) : std::nullopt;
  return readBack(kUseCalls, use);
}

// Track scales take the number as it is given, while equalizer faders count from 1 and their keys
// from 0: fader 3 of the master equalizer is read under "MEQ2".
std::optional<double> held(FaderCall set, int32_t fader) {
  if (set == &qb_AudioProxy::R_SetTrackScale)
    return ae::isRunning() ? std::optional(ae::trackScale(fader)) : std::nullopt;
  return readBack(kFaderCalls, set, std::to_string(fader - 1));
}

// The engine must run for any answer, also for the noise pattern and the take, which other
// libraries report. The three generator patterns share one number, so a single reading matches at
// most one of them.
std::optional<bool> plays(Plays what) {
  if (!ae::isRunning()) return std::nullopt;
  switch (what) {
    case Plays::Song:
      return songPlaying();
    case Plays::HyperPattern:
      return ae::soundingPattern() == 1;
    case Plays::BassPattern:
      return ae::soundingPattern() == 2;
    case Plays::GroovePattern:
      return ae::soundingPattern() == 3;
    case Plays::StudioSample:
      return ae::editorPlaying();
    case Plays::NoisePattern:
      return plat::analogsynth::isPlaying();
    case Plays::Take:
      return guardedOr(false, [] { return plat::toollib::recording(); });
  }
  // Reached only by a value that is none of the cases above.
  return std::nullopt;
}

// These calls take three numbers, and `argument` says which of them is wanted, counted from 0.
std::optional<double> held(int32_t (qb_AudioProxy::*set)(int32_t, int32_t, int32_t), int32_t argument) {
  if (!ae::isRunning()) return std::nullopt;
  // The range is tested before the index is used: 0 to 2 pick a part of the ambient colour, and
  // anything else ends without a value.
  if (set == &qb_AudioProxy::R_SetAmbientColors && argument >= 0 && argument < 3)
    return double(ae::ambientColour()[std::size_t(argument)]);
  if (set == &qb_AudioProxy::R_ToggleMainLoop && argument == 0) return ae::songLoops() ? 1.0 : 0.0;
  return std::nullopt;
}

namespace {

namespace synth = plat::analogsynth;

// Each synthesizer call beside the value of the sound it sets.
struct SynthReadback {
  SynthCall call;
  // The lambdas below capture nothing, which lets them be stored as plain function pointers.
  double (*value)(const synth::SynthParams&);
};
const SynthReadback kSynthCalls[] = {
    {&synth::fnSetMixerMode, [](const synth::SynthParams& p) { return double(p.mode); }},
    {&synth::fnSetPitchSaw1, [](const synth::SynthParams& p) { return double(p.saw1); }},
    {&synth::fnSetPitchSaw2, [](const synth::SynthParams& p) { return double(p.saw2); }},
    {&synth::fnSetSawPhaseShift, [](const synth::SynthParams& p) { return double(p.phaseShift); }},
    {&synth::fnSetBalance, [](const synth::SynthParams& p) { return double(p.balance); }},
    {&synth::fnSetCutOffFreq, [](const synth::SynthParams& p) { return double(p.cutOff); }},
    {&synth::fnSetDetune, [](const synth::SynthParams& p) { return double(p.detune); }},
    {&synth::fnSetAmpModEnvPeriod, [](const synth::SynthParams& p) { return double(p.ampModPeriod); }},
    {&synth::fnSetIntensityAmount, [](const synth::SynthParams& p) { return double(p.intensity); }},
    {&synth::fnSetPitchMod, [](const synth::SynthParams& p) { return double(p.pitchMod); }},
};

}  // namespace

// Depends on the synthesizer being prepared, not on the engine running, since its values come from
// the synthesizer's own current sound.
std::optional<double> held(SynthCall set) {
  if (!synth::isPrepared()) return std::nullopt;
  for (const SynthReadback& r : kSynthCalls)
    if (r.call == set) return r.value(synth::currentParams());
  return std::nullopt;
}

// Steps count from 1 and the arrays from 0, so step 1 reads index 0; the range test must stay
// ahead of the subtraction.
std::optional<double> held(SynthStepCall set, int32_t step) {
  if (!synth::isPrepared() || step < 1 || step > synth::kSteps) return std::nullopt;
  const synth::SynthParams& p = synth::currentParams();
  if (set == &synth::fnSetStepLength) return double(p.length[std::size_t(step - 1)]);
  if (set == &synth::fnSetStepPitch) return double(p.pitch[std::size_t(step - 1)]);
  return std::nullopt;
}

std::optional<double> synthRecordBars() {
  if (!synth::isPrepared()) return std::nullopt;
  // Converted before the division so that part bars survive: a length of one and a half bars gives
  // 1.5.
  return double(synth::nextRecordLength()) / synth::kFramesPerBar;
}

std::optional<int32_t> playbackType() { return ae::isRunning() ? std::optional(ae::playbackType()) : std::nullopt; }

// The two switches become 1.0 or 0.0, so that all five values of a pad are compared as numbers.
std::optional<PadValues> groovePad(int32_t pad) {
  ae::PadLevels p;
  if (!ae::isRunning() || !ae::groovePad(pad, p)) return std::nullopt;
  return PadValues{p.fx ? 1.0 : 0.0, p.reverse ? 1.0 : 0.0, p.volume, p.pitch, p.pan};
}

// Each block of frames once, whoever holds it; frames of a read given up
// count until the system has them back, a sound being read from its start.
uint64_t soundBytes() {
  // One collector goes through both counts on purpose: with one for each, a block shared by the
  // engine and the wave editor would be added twice.
  plat::files::HeldFrames held;
  ae::countHeld(held);
  plat::waveeditor::countEveryHeld(held);
  return uint64_t(held.bytes()) + uint64_t(plat::files::bytesBeingRead()) + uint64_t(plat::files::bytesBeingLetGo());
}

SampleListBytes sampleListBytes() {
  const ae::SampleListMemory list = ae::sampleListMemory();
  return {uint64_t(list.heap), uint64_t(list.mapped)};
}

}  // namespace enginefacts
