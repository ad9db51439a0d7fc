#pragma once
// What the audio engine holds, read for the program's own checks of what the
// screen shows (nothing while the engine is not running): whether the song
// plays, where its clips lie (beats; tracks from 0), the bytes of the
// sounds the program holds, the effects studio's sample among them, and of
// the pool's sample list.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/qb_AudioProxy.h"
#include "platform/audioengine/Facts.h"

namespace enginefacts {

bool songPlaying();
struct SongClip {
  int32_t track = 0;
  double pos = 0.0;
  double length = 0.0;
  std::string name;
};
std::vector<SongClip> songClips();
// The starts of the song's play the engine wrote into QUELBO_AUDIO_OUT since
// the last call, with what should be heard there.
std::vector<plat::audioengine::PlayStart> playStarts();
uint64_t soundBytes();
// The memory of the pool's sample list the engine holds: on the heap, and in
// blocks mapped apart from it (resident, but none of the heap's).
struct SampleListBytes {
  uint64_t heap = 0;
  uint64_t mapped = 0;
};
SampleListBytes sampleListBytes();

// The value the engine holds for what a proxy call sends, in the call's
// units (what the call would have to be given to make it); nothing for a
// call whose value is not read back, or one never made.
std::optional<double> held(int32_t (qb_AudioProxy::*set)(double));
std::optional<double> held(int32_t (qb_AudioProxy::*use)(int32_t));
// The same for an equalizer fader (the effects studio's or the mixer's),
// counted from 1 as the call counts it, and for a 3D track's scale.
std::optional<double> held(int32_t (qb_AudioProxy::*set)(int32_t, double), int32_t fader);
// The same for one of a call's three values (from 0): the 3D view's ambient
// red, green and blue, the song's loop on (its bounds not read back).
std::optional<double> held(int32_t (qb_AudioProxy::*set)(int32_t, int32_t, int32_t), int32_t argument);
// The playback type a start of the song plays with (1 the playback, 2 the
// click, 4 the count-in); nothing while the engine is not running.
std::optional<int32_t> playbackType();
// A drum pad's switches (1 on) and levels as the engine keeps them, in the
// units its calls take; pads counted from 0.
struct PadValues {
  double fx = 0.0, reverse = 0.0, volume = 0.0, pitch = 0.0, pan = 0.0;
};
std::optional<PadValues> groovePad(int32_t pad);
// What a transport light stands for, as the engine plays it now: the song
// (a generator's pattern looped with it too), a generator's pattern (looped
// or previewed), the effects studio's sample, the noise generator's
// pattern, a take being recorded; nothing while the engine is not running.
enum class Plays { Song, HyperPattern, BassPattern, GroovePattern, StudioSample, NoisePattern, Take };
std::optional<bool> plays(Plays what);

// The noise generator's synthesizer: the value it holds for what one of its
// calls sends, in the call's units; nothing before it is made ready.
using SynthCall = void (*)(int32_t);
using SynthStepCall = void (*)(int32_t, int32_t);
std::optional<double> held(SynthCall set);
// The same for a call that sets one step of the pattern (steps from 1).
std::optional<double> held(SynthStepCall set, int32_t step);
// What a person's work on the song holds, as a text that changes whenever
// it does: a generator's patterns (1 hyper, 2 bass, 3 groove), or with 0 the
// mixer's master effects; nothing while the engine is not running.
std::optional<std::string> workPrint(int32_t generator);
// The names of the samples selected in the pool's sample list.
std::vector<std::string> selectedSamples();
// The length in bars its next recording takes.
std::optional<double> synthRecordBars();

}  // namespace enginefacts
