#pragma once
// Stand-in for the tool library qB_Tool.dll: the system mixer's volumes and
// recording levels, the recording input and the takes written from it, the
// input peak, the screen mode of the full-screen 3D view, and the sound
// library's samples taken out of their block files and re-pitched. The
// master volume is the wave volume of the program's sound output
// (plat::sounddevice): it turns down what is heard and what QUELBO_AUDIO_OUT
// receives, never a file the program writes. There is no display mode here:
// the stand-in keeps it itself and records every screen-mode call.
//
// The recording input is SDL's capture device where one opens (behind a
// display, on the real clock); otherwise the WAV file named by the platform
// setting QUELBO_RECORD_INPUT, played from its start each time the input
// opens and silent past its end; otherwise silence. Input is taken in step
// with the millisecond clock, so a headless run records the file frame for
// frame as its virtual time passes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/FramePeaks.h"

namespace plat::toollib {

// Mode 2 reports the left and right master volume (0..65536, 65536 = full);
// mode 3 sets them from the two values, and what is heard follows at once. Other modes leave everything as it is.
void AMixerVol(int32_t& left, int32_t& right, int32_t mode);
// Free space on the drive of a folder (a Windows path) in whole megabytes
// (1024 x 1024 bytes, rounded down, at most 2^31 - 1); 0 when the drive does
// not exist.
int32_t AGetDiskFreeSpace(const std::string& folder);
// Mode 0 reports the microphone's recording level and mode 2 the CD's
// (0..65535); mode 1 sets the microphone's and mode 3 the CD's to the value.
// The reporting modes answer the level, the others 0.
int32_t AMixerInput(int32_t value, int32_t mode);
// Selects the recording line of that name (compared without case): non-zero
// when the system has such a line.
int32_t ASelectInput2(const std::string& lineName);
// Called on every pass of a recording with its present record time: the
// count-in position in seconds, negative before the downbeat (input before
// it is not written), 1.0 without a count-in, -1.0 after the recording.
void AUpdateRecordTime(float value);
// Opens and closes the recording input (the microphone or line-in). 1 when it opened.
int32_t AStartInput();
void AStopInput();
// Starts writing the input into a new take at the path (a Windows path);
// 1 when started, 0 without an open input. The second argument is not used.
int32_t AStartRecord(const std::string& path, int32_t unused);
// Ends the take: the wave file (16-bit stereo, 44.1 kHz) is complete and
// closed afterwards. 1 when it was written, 0 otherwise. The file is written
// as the input comes; what came since the last call that took input is
// taken now, and `progress(done)` is told the part taken (0 to 1) between
// stretches of it, where it is long.
[[nodiscard]] int32_t AStopRecord(const std::function<void(double done)>& progress = {});
// A take whose file could not be written at its end (a full disk, a
// file-size limit, a temporary folder that takes no file) is not lost: it
// stays held in memory until AWriteHeldTake writes it or a new take starts.
// Its frames; 0 when none is held.
int64_t AHeldTakeFrames();
// Writes the held take to its path again: 1 when written, and it is no longer held.
[[nodiscard]] int32_t AWriteHeldTake();
// Frames [first, first + count) of the held take into `out` (stereo,
// interleaved); false where no take is held or they lie past its end.
bool readHeldTake(int64_t first, int64_t count, int16_t* out);
// The running take keeps at most `frames` past its downbeat; the input after
// them is measured, not kept. A new take has no end until it is given one.
void limitTake(int64_t frames);
// The frames the running take has kept; 0 when none runs.
int64_t takeFrames();
// The memory of takes held: the running one's and one held. What of their
// pieces was written is what they keep resident; a heap that counts every
// block it handed out whole (a sanitized build's) counts a piece whole from
// its first frame: a take of seconds as 200 seconds.
struct TakeMemory {
  uint64_t written = 0;
  uint64_t reserved = 0;
};
TakeMemory takeMemory();
// The lowest and highest sample of each block of the take's frames, kept as
// they came: the running take's, or the last one's after its stop (until
// the next starts). Its picture is drawn from them, without a read of its file.
files::FramePeaks takePeaks();
// The running take's file could not be begun (its folder takes no file):
// the take is kept in memory only, to be written at its end or held.
bool takeWithoutFile();
// The peak of the input taken since the last call, 0..32767; the last peak
// while no time has passed; 0 while no input runs.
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
[[nodiscard]] int32_t ADecompress(const std::string& blockFile, int32_t blockStart, int32_t blockLength,
                                  int32_t loopStart, int32_t loopLength, int32_t outputLength,
                                  const std::string& target);
// Writes the target as the source played `factor` times as fast: higher and
// shorter above 1, lower and longer below. 1 when written, 0 otherwise.
[[nodiscard]] int32_t APitchWaveFile(const std::string& source, const std::string& target, float factor);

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
bool recording();
// Where the open input comes from: "device", "file", "silence", or "" while closed.
std::string inputSource();
// The recording line selected last; "" before the first selection.
std::string selectedLine();
// The recording lines the system has (default: "Microphone", "Line In", "CD Audio").
void setInputLines(std::vector<std::string> lines);
// Back to the state at start: volume 49152 on both sides, recording levels
// 32768, no input, the default lines, original mode.
void reset();

}  // namespace plat::toollib
