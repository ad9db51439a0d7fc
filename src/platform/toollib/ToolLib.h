#pragma once
// Stand-in for the tool library qB_Tool.dll: the system mixer's master volume,
// the record time and input peak of a recording, the screen mode of the
// full-screen 3D view, and the sound library's samples taken out of their
// block files and re-pitched. There is no system mixer or display mode here: the
// stand-in keeps the values itself and records every screen-mode call.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat::toollib {

// Mode 2 reports the left and right master volume (0..65536, 65536 = full);
// mode 3 sets them from the two values. Other modes leave everything as it is.
void AMixerVol(int32_t& left, int32_t& right, int32_t mode);
// Free space on the drive of a folder (a Windows path) in whole megabytes
// (1024 x 1024 bytes, rounded down, at most 2^31 - 1); 0 when the drive does
// not exist.
int32_t AGetDiskFreeSpace(const std::string& folder);
// Called on every pass of a recording with its present record time.
void AUpdateRecordTime(float value);
// Opens and closes the recording input (the microphone or line-in).
void AStartInput();
void AStopInput();
// The recording input's present peak, 0..32767; 0 while no input runs.
int32_t AGetInputPeek();
// Screen modes: the first switch of a run on the NT family, the same on the
// older family, every later switch, and the restoring of the original mode.
// Each gives 0 (changed).
int32_t AScreenMode(int32_t width, int32_t height, int32_t bitsPerPixel);
int32_t AScreenMode98(int32_t width, int32_t height, int32_t bitsPerPixel);
int32_t AScreenChange(int32_t width, int32_t height, int32_t bitsPerPixel);
void AScreenExit();

// The sound library's sample at `blockStart`, `blockLength` (frames) of a block
// file, followed by its loop part (`loopStart`, `loopLength`) over and over,
// as a 16-bit stereo WAV at 44.1 kHz of `outputLength` sample values (two a
// frame): a sample shorter than that without a loop is followed by silence.
// A block file is a 16-bit stereo WAV at 44.1 kHz holding its samples one
// after another. 1 when the target was written, 0 otherwise.
int32_t ADecompress(const std::string& blockFile, int32_t blockStart, int32_t blockLength, int32_t loopStart,
                    int32_t loopLength, int32_t outputLength, const std::string& target);
// Writes the target as the source played `factor` times as fast: higher and
// shorter above 1, lower and longer below. 1 when written, 0 otherwise.
int32_t APitchWaveFile(const std::string& source, const std::string& target, float factor);

// What the stand-in keeps, for tests and for showing it.
struct ScreenModeCall {
  std::string function;  // "AScreenMode", "AScreenMode98", "AScreenChange", "AScreenExit"
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
};
struct ScreenMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
};
std::vector<ScreenModeCall> screenModeCalls();
// The mode a screen-mode call set; nothing while the original mode is on.
std::optional<ScreenMode> currentScreenMode();
float recordTime();
bool inputRunning();
// A running recording input and its peak (the input calls of later issues drive it).
void setInput(bool running, int32_t peak);
// Back to the state at start: volume 49152 on both sides, no input, original mode.
void reset();

}  // namespace plat::toollib
