#pragma once
// The media control interface: devices driven by command strings, answers as
// text. Three devices are here:
//   "cdaudio"   a CD drive with no disc in it. The door opens and closes
//               ("set cdaudio door open|closed"); "status cdaudio media
//               present" answers "false"; track, position and length
//               queries, play, seek and pause fail as they do without a disc.
//   waveaudio   WAV files: "open "path" alias NAME" (a quoted path; the type
//               "waveaudio" may be given), "set NAME time format
//               milliseconds", "status NAME length|position|mode",
//               "play NAME [from MS]", "pause NAME", "resume NAME",
//               "seek NAME to MS", "stop NAME", "close NAME". The position
//               runs on the millisecond clock and stops at the length; the
//               sound goes to the audio device through SDL where one opens
//               (never on the fake clock), so without one it is silently
//               timed. An alias is open once at a time.
//   mpegVideo   a video file decoded into a window (MciVideo.h), one at a time.
// "close all" closes every device. Words are compared without case. The
// answer buffer gets a zero-terminated text of at most `answerLength` - 1
// characters on success (empty for commands without an answer) and is left
// as it was on failure.
#include <cstdint>
#include <string>

namespace plat::media {

constexpr int32_t kMciOk = 0;
constexpr int32_t kMciErrUnrecognizedCommand = 261;
constexpr int32_t kMciErrInvalidDevice = 263;
constexpr int32_t kMciErrMissingParameter = 273;
constexpr int32_t kMciErrOutOfRange = 274;
constexpr int32_t kMciErrFileNotFound = 275;
constexpr int32_t kMciErrDeviceNotReady = 276;
constexpr int32_t kMciErrDuplicateAlias = 289;

int32_t mciSendString(const char* command, char* answer, int32_t answerLength, int32_t callbackWindow);

// What the devices are doing, for tests.
struct MciState {
  bool cdOpen = false;
  bool cdDoorOpen = false;
  std::string waveAlias;  // "" while no wave file is open
  std::string wavePath;
  bool wavePlaying = false;
  bool waveSounding = false;  // its samples go to an audio device
  std::string videoAlias;     // "" while no video is open
  std::string videoPath;
  int32_t videoWindow = 0;  // the window the video shows in
  bool videoPlaying = false;
  bool videoRepeating = false;
};
MciState mciState();
// Closes every device and shuts the door: a fresh machine.
void resetMciForTests();

}  // namespace plat::media
