#pragma once
// What the engine holds, read for the program's own checks of what the
// screen shows: whether the song plays, where its clips lie, the sound and
// the sample list it holds in memory, the effect values and the playback type.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/SharedFrames.h"

namespace plat::audioengine {

// A count-in too.
bool songPlaying();
struct ClipPlace {
  int32_t track = 0;
  double pos = 0.0;     // beats
  double length = 0.0;  // beats
  std::string name;     // the sound's name as the clip shows it
};
std::vector<ClipPlace> songClips();
// A start of the song's play (or a move of its playhead while it plays) as
// the output wrote it into QUELBO_AUDIO_OUT, with what the song's clips, as
// the song shows them, should make heard there; none without that file.
struct PlayStart {
  int64_t frame = 0;  // the file's frame the play began at
  double beat = 0.0;  // the song's beat it began from
  double framesPerBeat = 0.0;
  int64_t frames = 0;  // how long it played so, before what sounds changed
  bool alone = false;  // nothing sounded but the song: no pad, preview, click, loop or master effect
  double level = 0.0;  // the master volume by the system's wave volume (the louder side)
  // The least peak the file holds within its first kHeardWithin frames, where
  // clips start at the beat and nothing else of the song lies over those
  // frames (their sounds summed at their gains); 0 where none is known.
  double heard = 0.0;
  // Frames from the start (at most kSilentWithin) over which no clip that
  // sounds lies: silence, where the song played alone; 0 otherwise.
  int64_t silent = 0;
  static constexpr int64_t kHeardWithin = 220;    // 5 ms
  static constexpr int64_t kSilentWithin = 4410;  // 100 ms
};
// The play starts the output wrote since the last call, oldest first (a
// bounded number of them).
std::vector<PlayStart> takePlayStarts();
// The sound it holds in memory, told to `held`: its decoded sounds, the
// frames shared into the sample editor's buffers (all of them: a share of an
// hour keeps the hour, however little of it the buffer plays) or written
// into them, and the vocoder's carrier.
void countHeld(files::HeldFrames& held);
// The memory of the sample list (the pool's list of a category's samples,
// its clips laid out in rows): on the heap, and in blocks mapped outside it.
struct SampleListMemory {
  std::size_t heap = 0;
  std::size_t mapped = 0;
};
SampleListMemory sampleListMemory();
// A master effect's value as the engine keeps it ("MEchoTime", "MEQUse",
// ...); false when it was never set.
bool masterEffect(const std::string& key, double& value);
// The speed the song plays at, as a ratio to the base tempo.
double masterPitch();
// An effect value of the effects studio as the engine keeps it ("EchoTime",
// "EQ3", ...; "Volume", "Metronome" and "TuneA" too); false when it was
// never set.
bool editorEffect(const std::string& key, double& value);
// The playback type a start of the song plays with (1 the playback, 2 the
// click, 4 the count-in).
int32_t playbackType();
// A drum pad's switches and levels as the engine keeps them, in the units its
// calls take (the pitch in octaves); false for no such pad.
struct PadLevels {
  bool fx = false;
  bool reverse = false;
  double volume = 0.0;
  double pitch = 0.0;
  double pan = 0.0;
};
bool groovePad(int32_t pad, PadLevels& out);
// The generator whose pattern sounds (1 hyper, 2 bass, 3 groove; 0 none),
// looped with the song or previewed for a bar, and whether the effects
// studio's sample plays.
int32_t soundingPattern();
bool editorPlaying();
// The song's loop, the effects studio's loop and the groove's recording of
// the pads played, each on or off.
bool songLoops();
bool editorLoops();
bool padsRecorded();
// The 3D view's scale of a track (1 where none was set) and its ambient
// colour (red, green, blue, 0..255 each).
double trackScale(int32_t track);
std::array<int32_t, 3> ambientColour();
// What a person's work on the song holds, as a text that changes whenever it
// does: a generator's patterns (1 hyper, 2 bass, 3 groove: the current one
// and those of its clips in the song), or with 0 the master effects.
std::string workPrint(int32_t generator);
// The names of the samples selected in the sample list.
std::vector<std::string> selectedArchiveSamples();

}  // namespace plat::audioengine
