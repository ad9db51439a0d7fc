#pragma once
// Sound files brought into the program from elsewhere: the layout of a WAV
// file read from its chunks (not from fixed offsets, so a file with extra
// chunks or a short header is measured right), opened the way Windows opens a
// file another program may hold, and any sound file libsndfile reads (WAV of
// 8, 16, 24 or 32 bits, integer or float, mono or stereo, at any rate)
// brought into the one form the program's own code takes as it is: 16-bit
// PCM at 44100 Hz with the plain 16-byte format chunk. MP3 files are decoded
// by the sound-conversion library (QsbKom) first and then brought into that
// form here.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace plat::soundfile {

constexpr int32_t kProgramRate = 44100;

// What a WAV file says of itself. Sizes are as the chunks give them, cut to
// what the file really holds.
struct WaveHeader {
  bool riff = false;       // "RIFF" .... "WAVE"
  bool hasFormat = false;  // a "fmt " chunk of at least 16 bytes
  int32_t formatChunkSize = 0;
  int32_t formatTag = 0;  // 1 PCM, 3 float, 0xFFFE extensible
  int32_t channels = 0;
  int32_t rate = 0;
  int32_t byteRate = 0;
  int32_t blockAlign = 0;
  int32_t bitsPerSample = 0;
  bool hasData = false;
  int64_t dataOffset = 0;  // first byte of the samples
  int64_t dataBytes = 0;
  int64_t fileSize = 0;

  // Whole frames of the data chunk; 0 without a block alignment.
  int64_t frames() const { return blockAlign > 0 ? dataBytes / blockAlign : 0; }
};

// Reads the chunks of a WAV file held in `bytes` (the start of the file, or
// all of it); `fileSize` is the whole file's size, which bounds the data chunk.
WaveHeader parseWaveHeader(std::string_view bytes, int64_t fileSize);

enum class Access {
  Read,        // the header was read (it may still not be a WAV file)
  Missing,     // no such file
  Locked,      // another program holds the file and lets no one read it now
  Unreadable,  // the file exists but cannot be opened
};
// One attempt to open a file and read its header; never waits.
[[nodiscard]] Access readWaveHeader(std::string_view winPath, WaveHeader& out);

// 16-bit PCM at 44100 Hz, one or two channels, with the 16-byte format chunk:
// what the program's own wave check accepts.
bool isProgramForm(const WaveHeader& header);

// What a conversion into the program's form came to.
enum class [[nodiscard]] Conversion{
    Done,
    NoSound,     // the source cannot be read as sound (or is longer than the program holds)
    NotWritten,  // the target could not be written (a full disk, a folder one may not write)
    GivenUp,     // `goOn` said no: nothing of the target was written
};

// Writes `target` as `source` in the program's form: samples converted to 16
// bits, the rate converted to 44100 Hz (libsamplerate), channels past two
// dropped. The target appears only when complete; the source may be the
// target. `goOn`, when given, is asked between the blocks with the part
// done (0 to 1), and its false gives the conversion up.
Conversion convertToProgramForm(std::string_view source, std::string_view target,
                                const std::function<bool(double)>& goOn = {});

// Converts a WAV file where it lies when it is not in the program's form
// (a decoder's output at another rate); Done when it is in that form now.
Conversion toProgramFormInPlace(std::string_view path, const std::function<bool(double)>& goOn = {});

// An exclusive hold on a file, as a program that is still writing it keeps
// one: while it lasts, readWaveHeader answers Locked. Released when it goes.
class FileHold {
 public:
  explicit FileHold(std::string_view winPath);
  ~FileHold();
  FileHold(const FileHold&) = delete;
  FileHold& operator=(const FileHold&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace plat::soundfile
