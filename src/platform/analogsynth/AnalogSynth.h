#pragma once
// Stand-in for the analog-synthesizer library AnalogSynth.dll, which plays,
// records and renders the noise generator's step patterns. For now it holds
// the playback and recording state that the program asks about; the
// generators' issue grows it into the whole library.
#include <cstdint>

namespace plat::analogsynth {

// Stops the pattern playback (and a recording with it).
void fnStop();
// The step now playing, counted from 0; 0 while nothing plays.
int32_t fnGetStepPos();
// The length recorded so far; 0 while nothing records.
int32_t fnGetRecordLength();
// Releases what the library holds: everything stops and is forgotten.
void fnCleanup();

// The library's own playback and recording, as its other entry points start them.
void startPlayback(int32_t stepPos);
void startRecording(int32_t recordedLength);
bool isPlaying();
bool isRecording();

// Stops and forgets: a fresh start (tests).
void reset();

}  // namespace plat::analogsynth
