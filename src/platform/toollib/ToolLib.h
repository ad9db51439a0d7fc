#pragma once
// Stand-in for the tool library qB_Tool.dll: the system mixer's master volume,
// the record time and input peak of a recording, and the screen mode of the
// full-screen 3D view. There is no system mixer or display mode here: the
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
