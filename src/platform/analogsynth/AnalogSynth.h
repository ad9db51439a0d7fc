#pragma once
// Stand-in for the analog-synthesizer library AnalogSynth.dll: a 16-step
// synthesizer (StepSynth.h) with its own sound output and a recorder of that
// output. It runs on the program's millisecond clock at the song's speed
// (the engine's tempo rule): its bar is made at the base tempo and played at
// tempo / base tempo, so the step the loop is on and the length recorded (in
// frames at the base tempo) follow the song's beats, and a one-bar recording
// fills one bar of the song at any tempo. What it
// plays goes out through the audio engine's output (the device, or on the
// clock into QUELBO_AUDIO_OUT) while the engine runs; the recording is
// rendered from the same pattern, with every change at the time it was made.
// Every argument and result is a 32-bit integer, as the library's callers expect.
#include <cstdint>
#include <string>
#include <vector>

namespace plat::analogsynth {

// Makes the library ready (1) and releases it.
int32_t fnPrepare();
void fnCleanup();
// Starts the 16-step loop at its first step; stops it (a recording with it).
void fnPlay();
void fnStop();
// Sounds one note of the pitch 1..25.
void fnPreview(int32_t pitch);
// The pattern: a step 1..16 gets a pitch 0 (silent) .. 25 (others sound as
// silence) or a note length 1000, 2000, 4000 (one step), 8000 or 16000.
// Other steps change nothing.
void fnSetStepPitch(int32_t step, int32_t pitch);
void fnSetStepLength(int32_t step, int32_t length);
// The sound; values outside their ranges are held at the nearest end.
void fnSetMixerMode(int32_t mode);          // 0..3
void fnSetPitchSaw1(int32_t pitch);         // 1..12
void fnSetPitchSaw2(int32_t pitch);         // 1..12
void fnSetSawPhaseShift(int32_t value);     // 0..65535
void fnSetBalance(int32_t value);           // 0..65535
void fnSetCutOffFreq(int32_t value);        // 0..65535
void fnSetDetune(int32_t value);            // 0..100
void fnSetAmpModEnvPeriod(int32_t period);  // 1..16
void fnSetIntensityAmount(int32_t value);   // 0..32768
void fnSetPitchMod(int32_t value);          // 0..32768
// The length of the next recording, 1 to 16 bars; returns it in frames at
// 44.1 kHz, the unit of fnGetRecordLength.
int32_t fnSetLength(int32_t bars);
// Begins recording the output (forgetting the last recording); ends it.
void fnStartRecord();
void fnEndRecord();
// Frames recorded so far; it stops growing at the length fnSetLength gave.
int32_t fnGetRecordLength();
// The step the loop is on, 0..15 (0 while nothing plays).
int32_t fnGetStepPos();
// Writes the last recording as a 16-bit stereo 44.1 kHz WAV; 1 when written,
// 0 when there is nothing recorded or the file cannot be written.
[[nodiscard]] int32_t fnWriteFile(const std::string& path);

// ---- beyond the entry points
struct SynthParams;
// The pattern and the sound as the entry points set them.
const SynthParams& currentParams();
bool isPrepared();
bool isPlaying();
bool isRecording();
// The frames the next recording takes, as fnSetLength set them.
int32_t nextRecordLength();
// The last recording, interleaved stereo.
const std::vector<float>& lastRecording();
// Stops and forgets: a fresh start (tests).
void reset();

}  // namespace plat::analogsynth
