#pragma once
// Stand-ins for the scratch libraries: scratch.dll (a wave drawn into a
// bitmap with a cursor line and a recorded movement, an absolute cursor that
// follows the pointer without end, recording that movement into a movement
// file, and rendering the scratched audio), ScratchDLL.dll (the live scratch:
// the sample played through the simulated engine at the speed and in the
// direction of the hand's movement) and qsb32d5.dll's wave length.
//
// As the originals, no call carries a handle: each acts on the one bitmap,
// wave, movement file, cursor or live scratch the library holds. Positions of
// the absolute cursor are pointer pixels; at a flow factor of 1000 one unit
// moves one millisecond through the wave.
//
// A movement file is text: the line "QSCRATCH 1", then one line per step,
// "milliseconds position", times rising from 0.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Surface.h"

namespace plat::scratch {

// ---- scratch.dll
void scratchRGB(int32_t red, int32_t green, int32_t blue);
// A new bitmap (the old one goes); its handle, 0 when the size is not positive.
int32_t scratchCreateBitmap(int32_t width, int32_t height);
void scratchDeleteBitmap();
int32_t scratchLoadWave(const std::string& wavePath);
int32_t scratchDrawWave();
void scratchDeleteWave();
void scratchDrawLine(int32_t x, int32_t y);
void scratchGetLineUpdate(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
void scratchStartFlow(const std::string& movementPath);
void scratchDrawFlow(int32_t x, int32_t y, int32_t flowFactor, int32_t waveBytes);
void scratchGetFlowUpdate(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
void scratchStopFlow();
void scratchStartAbsoluteCursor(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t flowFactor);
int32_t scratchGetAbsoluteCursorX();
void scratchStopAbsoluteCursor();
int32_t scratchStartRecord(const std::string& movementPath);
[[nodiscard]] int32_t scratchStopRecord();
[[nodiscard]] int32_t scratchSaveAudioStreamWithVolume(const std::string& wavePath, const std::string& target,
                                                       const std::string& movementPath, int32_t startMs,
                                                       int32_t flowFactor, int32_t attenuation);

// ---- ScratchDLL.dll
void Sinit(const std::string& wavePath, int32_t startOffset, int32_t flowFactor, int32_t volume);
void Supdate(int32_t absoluteX);
void Sclose();

// ---- qsb32d5.dll: the wave's length, 176.4 units per millisecond (its 16-bit stereo bytes)
int32_t AWaveDauer(const std::string& wavePath);

// ---- what the stand-in keeps, for the window and the tests
// The bitmap the handle stands for; nullptr while there is none.
const Surface* bitmap();
struct MovementStep {
  int32_t ms = 0;
  int32_t x = 0;
};
// A movement file's steps; false when it cannot be read as one.
bool parseMovement(std::string_view text, std::vector<MovementStep>& out);
// The live scratch: open, the wave frame it stands at, and the sounds it
// handed to the engine.
bool liveOpen();
int64_t liveFrame();
int32_t liveSoundsPlayed();
// Back to nothing held.
void reset();

}  // namespace plat::scratch
