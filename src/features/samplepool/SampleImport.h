#pragma once
// How a wave file becomes a pool sample: its length from its data chunk, the
// reasons one is refused, and the paths cut out of a dropped or chosen text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sampleimport {

constexpr int64_t kBarFrames = 75600;
// A rest of more than this many frames after the whole bars counts as one more bar.
constexpr int64_t kRestFrames = 3000;
// Fewer data bytes than this hold no sample worth adding.
constexpr int64_t kMinDataBytes = 3001;
constexpr int32_t kOwnGroup = 12;
// Opening a file another program holds is tried this often, 10 ms apart,
// and then refused: a held file never freezes the program for long.
constexpr int32_t kHeldFileAttempts = 10;
constexpr uint32_t kHeldFilePause = 10;

// The length unit is a quarter bar; a sample takes whole bars.
float lengthOfFrames(int64_t frames);
// Frames of a data chunk, rounded to the nearest whole frame, halves to the even one.
int64_t framesOf(int64_t dataBytes, int32_t blockAlign);

enum class Refusal {
  None,
  Missing,     // no such file: refused without a word, as the callers report missing files themselves
  Held,        // another program holds it
  Unreadable,  // it cannot be opened (no permission to read it)
  TooShort,    // its data holds kMinDataBytes or fewer
  TooLong,     // longer than the program holds in memory
  NotSound,    // no WAV data in it
  BadName,     // its host name holds a "\": it has no Windows path and came as its host path
};
// The text key of the message that says why a file was refused ("" for none).
std::string_view refusalMessageKey(Refusal refusal);

struct Measured {
  Refusal refusal = Refusal::None;
  float length = 0.0f;  // in length units
};
// Opens the file (briefly retried while it is held) and measures it.
Measured measureWave(const std::string& path);
// Why a sound file brought in from elsewhere (a WAV of any form libsndfile
// reads) cannot become a sample, judged by the data it would hold once in the
// program's form, 16-bit at 44.1 kHz; None when it can or when only the
// conversion can tell.
Refusal refusalBeforeConversion(const std::string& path);
// Why a conversion into the program's form failed: a sound longer than the
// program holds (at its own rate, or once brought to 44.1 kHz) is too long;
// anything else holds no sound.
Refusal refusalOfFailedConversion(const std::string& path);

// True when two paths name one file: the same text, or the same but for the
// case of letters where no file of the one's exact name stands beside the
// other's (the installation's own names differ so from what its mixes and
// catalogue say). Two files of a person's whose names differ only in case
// are two files.
bool namesOneFile(std::string_view a, std::string_view b);

// The paths in a text that holds one or more full paths with drive letters,
// each running to the next drive letter; repeated ones (without case) once,
// blanks around each trimmed. A host path before the first drive letter (a
// file with no Windows path) is one of them; any other path without a drive
// letter is not found.
std::vector<std::string> cutDroppedPaths(std::string_view text);

}  // namespace sampleimport
