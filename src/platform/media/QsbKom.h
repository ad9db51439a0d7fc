#pragma once
// The sound-conversion library: an MP3 file decoded into a WAV file piece by
// piece, so that the caller can show progress and cancel between pieces.
// Texts are zero-terminated code-page strings; paths are Windows paths. One
// conversion runs at a time. The WAV file (16-bit PCM at the MP3's rate and
// channel count) appears only once the conversion is complete; a cancelled
// one leaves no file.
#include <cstdint>

namespace plat::media {

constexpr int32_t kSoundStarted = 1;
constexpr int32_t kSoundCannotOpen = 0;   // source unreadable, or the WAV file cannot be written
constexpr int32_t kSoundNotMpeg = 2000;   // the source holds no MPEG audio
constexpr int32_t kSoundStepDone = 1000;  // per mille: finished
// Frames decoded by one step.
constexpr int32_t kSoundStepFrames = 32768;

// Starts converting `source` into `destination` (any earlier conversion is
// cancelled first). `mode` is unused.
[[nodiscard]] int32_t SoundPlay(const char* source, int32_t mode, const char* destination);
// 0: converts the next piece and answers the progress in per mille (1000 once
// the WAV file is complete, and while no conversion runs). 1000: ends the
// conversion; an unfinished one is cancelled.
int32_t SoundSchritt(int32_t value);
// True when the last conversion left no WAV file because that file could not
// be written (a full disk, a folder one may not write), not for want of
// sound; until the next SoundPlay.
bool SoundNotWritten();

// Drops a conversion under way: a fresh start (tests).
void resetQsbKom();

}  // namespace plat::media
