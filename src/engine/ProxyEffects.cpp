// Sample-editor members (buffer, playback, effect chain) and master effects.
#include <algorithm>
#include <cstring>

#include "engine/EditorFrames.h"
#include "engine/ProxyCall.h"
#include "engine/qb_AudioProxy.h"
#include "platform/text/Text.h"

using proxycall::Ansi;
using proxycall::call;
using proxycall::call0;
namespace ae = plat::audioengine;

// ---------------------------------------------------------------- editor buffer and playback

int32_t qb_AudioProxy::R_AlocateEditSample(int32_t length) {
  // Cleared before anything can fail, so CopyToEditorBuffer refuses frames until this call has
  // obtained a new buffer.
  editBufferFrames_ = 0;
  if (!audioPI) return 0;
  // The engine gets the old address and overwrites it on success; an unchanged value afterwards
  // means that no new buffer was handed out.
  int32_t address = editorSampleAddress;
  call0(audioPI, [&] { ae::AlocateEditSample(length, &address); });
  // Only a buffer handed out by this call, for at least this length, may be filled.
  if (address != editorSampleAddress && ae::editBufferFrames(address) >= length) editBufferFrames_ = length;
  // The address is kept even when the buffer was not accepted for copying; editBufferFrames_, not
  // the address, decides whether it may be filled.
  editorSampleAddress = address;
  return 0;
}

// Copies frames into the buffer from R_AlocateEditSample, which must have succeeded first. It
// copies all the frames or none: a count above the agreed length is refused rather than cut short.
// A count of 0 is accepted if the buffer exists.
bool qb_AudioProxy::CopyToEditorBuffer(const int16_t* frames, int32_t frameCount) {
  if (!audioPI || frames == nullptr || frameCount < 0 || frameCount > editBufferFrames_) return false;
  int32_t capacity = 0;
  int16_t* buffer = ae::editBuffer(editorSampleAddress, &capacity);
  // Checks the capacity again at the moment of copying, since the engine owns the buffer and the
  // remembered length is only this proxy's record.
  if (buffer == nullptr || capacity < frameCount) return false;
  // A frame is two 16-bit samples, so 100 frames are 100 * 2 * 2 = 400 bytes. frames must hold
  // that many; only its count is known here, not its real size.
  std::memcpy(buffer, frames, static_cast<std::size_t>(frameCount) * 2 * sizeof(int16_t));
  return true;
}

// Offers the engine a range of shared frames for the current editor buffer instead of copying them
// here. It needs a ready engine, frames that are set and a nonzero buffer address, and answers
// false if the call fails. Unlike CopyToEditorBuffer it does not look at editBufferFrames_, so the
// range is left for the engine to judge.
bool shareWithEditorBuffer(const qb_AudioProxy& proxy, const plat::files::SharedFrames& frames, int64_t first,
                           int32_t count) {
  if (!proxy.audioPI || !frames || proxy.editorSampleAddress == 0) return false;
  return guardedOr(false, [&] { return ae::shareEditBuffer(proxy.editorSampleAddress, frames, first, count); });
}

int32_t qb_AudioProxy::R_EditorDataChanged() {
  // Passes true instead of audioPI, so the engine is told even while the proxy does not count it
  // as ready. Failures are still swallowed.
  return call0(true, [] { ae::EditorDataChanged(); });
}
int32_t qb_AudioProxy::R_SetEditorSampleRate(int32_t rate) {
  // Sent regardless of audioPI, like R_EditorDataChanged.
  return call0(true, [&] { ae::SetEditorSampleRate(rate); });
}
int32_t qb_AudioProxy::R_EditSamplePosIs(int32_t start) {
  return call0(audioPI, [&] { ae::EditSamplePosIs(start); });
}
// Asks the engine without looking at audioPI, and falls back to -1 rather than the usual 0, which
// a caller could take for playback that has only just begun.
int32_t qb_AudioProxy::R_GetNoStreamedSamples() {
  // A failed ask counts as the end of playback: the studio stops instead of waiting on.
  return guardedOr(int32_t{-1}, [] { return ae::GetNoStreamedSamples(); });
}
// 0 means written; an engine that is not ready or a failed call gives 1. goOn is handed on for the
// engine to call while it saves.
int32_t qb_AudioProxy::R_EditSaveSample(const std::string& filePath, const std::function<bool(double done)>& goOn) {
  Ansi p(filePath);
  return proxycall::writing(audioPI, [&] { return ae::EditSaveSample(p.p(), goOn); });
}
int32_t qb_AudioProxy::R_EditSetVoulme(double percent) {
  return call0(audioPI, [&] { ae::EditSetVoulme(percent); });
}
// use is passed on as it is; stopping has its own member, R_EditStop.
int32_t qb_AudioProxy::R_EditPlay(int32_t use) {
  return call0(audioPI, [&] { ae::EditPlay(use); });
}
int32_t qb_AudioProxy::R_EditMetronomUseToggle(int32_t use) {
  return call0(audioPI, [&] { ae::EditMetronomUse(use); });
}
int32_t qb_AudioProxy::R_EditStop() {
  return call0(audioPI, [] { ae::EditStop(); });
}
int32_t qb_AudioProxy::R_EditLoopToggle(int32_t use) {
  return call0(audioPI, [&] { ae::EditLoop(use); });
}
int32_t qb_AudioProxy::R_TimeTuneSetTuneA(int32_t onOff) {
  return call0(audioPI, [&] { ae::EditUseTuneA(onOff); });
}
// The path is converted for the engine only for the length of this call, so it gets no pointer it
// could use afterwards.
int32_t qb_AudioProxy::R_SetTuneAFile(const std::string& filePath) {
  Ansi p(filePath);
  return call0(audioPI, [&] { ae::SetTuneAFile(p.p()); });
}

// ---------------------------------------------------------------- editor effect chain

int32_t qb_AudioProxy::R_EQUseToggle(int32_t use) {
  return call0(audioPI, [&] { ae::EQUse(use); });
}
int32_t qb_AudioProxy::R_EQSetFader(int32_t fader, double percent) {
  const int32_t band = fader - 1;  // the controller counts bands from 1, the engine from 0
  // Faders 1 to 21 reach the engine as bands 0 to 20. Faders 0 and 22 are dropped without a trace
  // line, and the 0 returned looks the same as for an accepted one.
  if (band < 0 || band > 20) return 0;
  trace("R_EQSetFader: " + std::to_string(band) + "\t" + plat::text::numberToText(percent));
  return call0(audioPI, [&] { ae::EQSetFader(band, percent); });
}
int32_t qb_AudioProxy::R_EQReset() {
  return call0(audioPI, [] { ae::EQReset(); });
}
// As with the other effects of this chain, switching it and setting its values are separate calls,
// and no setter here switches the effect on.
int32_t qb_AudioProxy::R_PowerSweepUseToggle(int32_t use) {
  return call0(audioPI, [&] { ae::PowerSweepUse(use); });
}
int32_t qb_AudioProxy::R_PowerSweepSetCutOff(double percent) {
  return call0(audioPI, [&] { ae::PowerSweepSetCutOff(percent); });
}
int32_t qb_AudioProxy::R_PowerSweepSetResonance(double percent) {
  return call0(audioPI, [&] { ae::PowerSweepSetResonance(percent); });
}
int32_t qb_AudioProxy::R_PowerSweepSetDirection(double direction) {
  return call0(audioPI, [&] { ae::PowerSweepSetDirection(direction); });
}
int32_t qb_AudioProxy::R_PowerSweepSetTime(double duration) {
  return call0(audioPI, [&] { ae::PowerSweepSetTime(duration); });
}
int32_t qb_AudioProxy::R_OverdriveUseToggle(int32_t use) {
  return call0(audioPI, [&] { ae::OverdriveUse(use); });
}
int32_t qb_AudioProxy::R_OverdriveSetDrive(double percent) {
  return call0(audioPI, [&] { ae::OverdriveSetDrive(percent); });
}
int32_t qb_AudioProxy::R_ChorusUseToggle(int32_t use) {
  return call0(audioPI, [&] { ae::ChorusUse(use); });
}
int32_t qb_AudioProxy::R_ChorusSetSpeed(double percent) {
  return call0(audioPI, [&] { ae::ChorusSetSpeed(percent); });
}
int32_t qb_AudioProxy::R_ChorusSetDrive(double percent) {
  return call0(audioPI, [&] { ae::ChorusSetDrive(percent); });
}
int32_t qb_AudioProxy::R_EchoUseToggle(int32_t use) {
  return call0(audioPI, [&] { ae::EchoUse(use); });
}
int32_t qb_AudioProxy::R_EchoSetType(int32_t echoType) {
  return call0(audioPI, [&] { ae::EchoSetType(echoType); });
}
int32_t qb_AudioProxy::R_EchoSetTime(double duration) {
  return call0(audioPI, [&] { ae::EchoSetTime(duration); });
}
int32_t qb_AudioProxy::R_EchoSetFeedback(double percent) {
  return call0(audioPI, [&] { ae::EchoSetFeedback(percent); });
}
int32_t qb_AudioProxy::R_EchoSetVolume(double percent) {
  return call0(audioPI, [&] { ae::EchoSetVolume(percent); });
}
int32_t qb_AudioProxy::R_ReverbUseToggle(int32_t use) {
  return call0(audioPI, [&] { ae::ReverbUse(use); });
}
int32_t qb_AudioProxy::R_ReverbSetType(int32_t reverbType) {
  return call0(audioPI, [&] { ae::ReverbSetType(reverbType); });
}
int32_t qb_AudioProxy::R_ReverbSetTime(double duration) {
  return call0(audioPI, [&] { ae::ReverbSetTime(duration); });
}
int32_t qb_AudioProxy::R_ReverbSetPredelay(double percent) {
  return call0(audioPI, [&] { ae::ReverbSetPredelay(percent); });
}
int32_t qb_AudioProxy::R_ReverbSetVolume(double percent) {
  return call0(audioPI, [&] { ae::ReverbSetVolume(percent); });
}
int32_t qb_AudioProxy::R_VocoderUseToggle(int32_t use) {
  return call0(audioPI, [&] { ae::VocoderUse(use); });
}
// One of the few effect members that returns the engine's own answer, with goOn passed along for
// progress. An engine that is not ready gives 0.
int32_t qb_AudioProxy::R_VocoderSetSound(const std::string& sample, const std::function<bool(double done)>& goOn) {
  Ansi p(sample);
  return call<int32_t>(audioPI, [&] { return ae::VocoderSetSound(p.p(), goOn); });
}
int32_t qb_AudioProxy::R_VocoderSetContour(double percent) {
  return call0(audioPI, [&] { ae::VocoderSetContour(percent); });
}
int32_t qb_AudioProxy::R_VocoderSetTone(double percent) {
  return call0(audioPI, [&] { ae::VocoderSetTone(percent); });
}
// The position goes to the engine unchecked, and here as in R_VocoderRemoveHarmonizer the proxy
// keeps no list of the voices.
int32_t qb_AudioProxy::R_VocoderAddHarmonizer(int32_t position) {
  return call0(audioPI, [&] { ae::AddHarmonizerVoice(position); });
}
int32_t qb_AudioProxy::R_VocoderRemoveHarmonizer(int32_t position) {
  return call0(audioPI, [&] { ae::RemoveHarmonizerVoice(position); });
}
int32_t qb_AudioProxy::R_UseHarmonizer(int32_t use) {
  return call0(audioPI, [&] { ae::UseHarmonizer(use); });
}
int32_t qb_AudioProxy::R_TimeTuneUseToggle(int32_t use) {
  return call0(audioPI, [&] { ae::TimeTuneUse(use); });
}
// The whole-number change is widened to the double the engine expects; the two rate members below
// pass their integers unchanged.
int32_t qb_AudioProxy::R_TimeTuneSetTune(int32_t addedValue) {
  return call0(audioPI, [&] { ae::TimeTuneSetTune(double(addedValue)); });
}
int32_t qb_AudioProxy::R_TimeTuneSetRate(int32_t bpmRate) {
  return call0(audioPI, [&] { ae::TimeTuneSetNewRate(bpmRate); });
}
int32_t qb_AudioProxy::R_TimeTuneSetOriginalRate(int32_t bpmRate) {
  return call0(audioPI, [&] { ae::TimeTuneSetOriginalRate(bpmRate); });
}
// Returns 0, not a rate: call0 passes nothing back from the engine. The same is true of
// R_TimeTuneGetOriginalRate.
int32_t qb_AudioProxy::R_TimeTuneGetCurrentRate() {
  return call0(audioPI, [] { ae::TimeTuneGetCurrentRate(); });
}
int32_t qb_AudioProxy::R_TimeTuneGetOriginalRate() {
  return call0(audioPI, [] { ae::TimeTuneGetOriginalRate(); });
}

// ---------------------------------------------------------------- master effects

int32_t qb_AudioProxy::R_MEQUse(int32_t use) {
  return call0(audioPI, [&] { ae::MEQUse(use); });
}
int32_t qb_AudioProxy::R_MEQSetFader(int32_t fader, double percent) {
  const int32_t band = fader - 1;
  // The master equalizer has ten bands against the editor's 21: faders 1 to 10 become bands 0 to
  // 9, and anything outside is ignored before the trace.
  if (band < 0 || band > 9) return 0;
  trace("R_MEQSetFader: " + std::to_string(band) + "\t" + plat::text::numberToText(percent));
  return call0(audioPI, [&] { ae::MEQSetFader(band, percent); });
}
int32_t qb_AudioProxy::R_UseComperssor(int32_t use) {
  return call0(audioPI, [&] { ae::UseComperssor(use); });
}
// The engine gets half the value, so a drive of 50 is sent as 25. The gain below is sent unscaled.
int32_t qb_AudioProxy::R_SetCompressorDrive(double drive) {
  return call0(audioPI, [&] { ae::SetCompressorDrive(drive / 2.0); });
}
int32_t qb_AudioProxy::R_SetCompressorGain(double gain) {
  return call0(audioPI, [&] { ae::SetCompressorGain(gain); });
}
int32_t qb_AudioProxy::R_UseStereoWide(int32_t use) {
  return call0(audioPI, [&] { ae::UseStereoWide(use); });
}
int32_t qb_AudioProxy::R_SetStereoWide(double wide) {
  return call0(audioPI, [&] { ae::SetStereoWide(wide); });
}
int32_t qb_AudioProxy::R_MReverbUse(int32_t use) {
  return call0(audioPI, [&] { ae::MReverbUse(use); });
}
int32_t qb_AudioProxy::R_MReverbSetTime(double duration) {
  return call0(audioPI, [&] { ae::MReverbSetTime(duration); });
}
int32_t qb_AudioProxy::R_MReverbSetPredelay(double percent) {
  return call0(audioPI, [&] { ae::MReverbSetPredelay(percent); });
}
int32_t qb_AudioProxy::R_MReverbSetVolume(double percent) {
  return call0(audioPI, [&] { ae::MReverbSetVolume(percent); });
}
// The engine's answer is passed back here, unlike in the setters around it; 0 also stands for an
// engine that is not ready.
int32_t qb_AudioProxy::R_MReverbUsage() {
  return call<int32_t>(audioPI, [] { return ae::MReverbUsage(); });
}
// The read members hand the engine the caller's value and pass nothing back.
int32_t qb_AudioProxy::R_MReverbGetTime(double duration) {
  return call0(audioPI, [&] { ae::MReverbGetTime(duration); });
}
int32_t qb_AudioProxy::R_MReverbGetPredelay(double percent) {
  return call0(audioPI, [&] { ae::MReverbGetPredelay(percent); });
}
int32_t qb_AudioProxy::R_MReverbGetVolume(double percent) {
  return call0(audioPI, [&] { ae::MReverbGetVolume(percent); });
}
int32_t qb_AudioProxy::R_MSetReverbType(int32_t reverbType) {
  return call0(audioPI, [&] { ae::MSetReverbType(reverbType); });
}
int32_t qb_AudioProxy::R_MEchoUse(int32_t use) {
  return call0(audioPI, [&] { ae::MEchoUse(use); });
}
int32_t qb_AudioProxy::R_MSetEchoType(int32_t echoType) {
  return call0(audioPI, [&] { ae::MSetEchoType(echoType); });
}
int32_t qb_AudioProxy::R_MEchoSetTime(double duration) {
  return call0(audioPI, [&] { ae::MEchoSetTime(duration); });
}
int32_t qb_AudioProxy::R_MEchoSetFeedback(double percent) {
  return call0(audioPI, [&] { ae::MEchoSetFeedback(percent); });
}
int32_t qb_AudioProxy::R_MEchoSetVolume(double percent) {
  return call0(audioPI, [&] { ae::MEchoSetVolume(percent); });
}
// Gives back the engine's answer, or 0 when it is not ready or the call failed, as R_MReverbUsage
// does.
int32_t qb_AudioProxy::R_MEchoUsage() {
  return call<int32_t>(audioPI, [] { return ae::MEchoUsage(); });
}
// duration is a copy, so the caller's variable does not change and the return value is 0.
int32_t qb_AudioProxy::R_MEchoGetTime(double duration) {
  return call0(audioPI, [&] { ae::MEchoGetTime(duration); });
}
int32_t qb_AudioProxy::R_MEchoGetFeedback(double percent) {
  return call0(audioPI, [&] { ae::MEchoGetFeedback(percent); });
}
int32_t qb_AudioProxy::R_MEchoGetVolume(double percent) {
  return call0(audioPI, [&] { ae::MEchoGetVolume(percent); });
}
int32_t qb_AudioProxy::R_MChorusUse(int32_t use) {
  return call0(audioPI, [&] { ae::MChorusUse(use); });
}
int32_t qb_AudioProxy::R_MChorusSetSpeed(double percent) {
  return call0(audioPI, [&] { ae::MChorusSetSpeed(percent); });
}
int32_t qb_AudioProxy::R_MChorusSetDrive(double percent) {
  return call0(audioPI, [&] { ae::MChorusSetDrive(percent); });
}
// Same rule as the reverb and echo usage members: 0 can also mean that no answer was obtained.
int32_t qb_AudioProxy::R_MChorusUsage() {
  return call<int32_t>(audioPI, [] { return ae::MChorusUsage(); });
}
int32_t qb_AudioProxy::R_MChorusGetSpeed(double percent) {
  return call0(audioPI, [&] { ae::MChorusGetSpeed(percent); });
}
// Leaves the conversion of the slider to the engine and returns its result; 0.0 comes back when
// the engine is not ready or the call failed.
double qb_AudioProxy::R_GetSweepSliderValue(double slider, int32_t noSliders) {
  return call<double>(audioPI, [&] { return ae::GetSweepSliderValue(slider, noSliders); });
}
