#pragma once
// The wave embedder library: user wave files embedded into an engine mix data
// file, and taken out of it again. Texts are zero-terminated code-page
// (Windows-1252) strings, paths Windows paths.
//
// The waves go behind whatever the file holds, in a section of our own that
// the file's end points to, so the engine's data in front stays as it was:
//   "QBWAVES1", count (u32), per wave: name (u32 length + bytes), listed path
//   (u32 length + bytes), the source file's size (u64) and FNV-1a hash (u64),
//   rate (u32), channels (u32), frames (u32), 16-bit samples;
//   then the section's length (u32, from "QBWAVES1" on) and "QBWAVEND"; a
//   section past 4 GiB ends in its length as a u64 and "QBWAVE64" instead.
// All integers little-endian. Waves of another rate (22050 Hz, ...) are
// embedded at 44100 Hz, the engine's rate.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace plat::files {
class FileReader;
}

namespace plat::media {

// Opens an engine mix data file for the calls that follow; 1 when it exists.
[[nodiscard]] int32_t fnOpenMixFile(const char* path);
// Starts a new list of waves for the open file (any waves it held are replaced on closing).
[[nodiscard]] int32_t fnWriteWaveList();
// Embeds one wave file under the name; 1 when it can be read. Its samples
// are read while the list is written.
[[nodiscard]] int32_t fnWriteNextWave(const char* sampleName, const char* wavePath);
// Writes the list (after fnWriteWaveList) and closes the file; 1 when done.
[[nodiscard]] int32_t fnCloseMixFile();
// Writes the next piece of the list instead, giving the part done so far
// (0 to 1) in `done`: 1 while pieces remain, 0 once the list is written and
// the file closed, -1 when it cannot be written (the file is then closed
// and keeps what it held before the list).
[[nodiscard]] int32_t fnWriteWaveListStep(double* done);
// Stops writing the list and closes the file, which keeps what it held before the list.
void fnAbandonWaveList();
// As fnOpenMixFile, for reading the waves embedded at the end of a stretch of
// the file, `size` bytes from `offset` (the engine's part of a mix file).
// `cut`: the file ends inside the stretch, `size` being what it has of it;
// the list is then what follows the first magic, read as a damaged one.
[[nodiscard]] int32_t openMixFileStretch(std::string_view winPath, uint64_t offset, uint64_t size, bool cut = false);
// The bytes of such a stretch in front of its waves: all `size` when it has
// none. A list its trailer places wrongly (a length one byte off, or cut to
// 32 bits) is found near where it says. Reads the list, no samples.
uint64_t bytesBeforeWaves(const plat::files::FileReader& file, uint64_t offset, uint64_t size, bool cut = false);
// Reads the list of the open file; the number of waves read. Of a damaged
// list (see waveListDamaged) the entries read whole up to the first that is
// not. The samples stay in the file until a wave is extracted.
int32_t fnReadWaveList();
// Where extracted waves are written (a folder path).
int32_t fnSetDefaultDestination(const char* folder);
// Delivers the next wave of that name. Non-zero when delivered: `pathBuffer`
// (500 bytes) then holds the path of the file that has the sample: the listed
// path when that file is still the one embedded, else a new file in the
// destination folder. A wave the list lacks is delivered by its listed file
// when that exists. 0 when it cannot be delivered.
[[nodiscard]] int32_t fnCreateNextWaveFile(const char* sampleName, const char* listedPath, char* pathBuffer);
// The same for a caller that shows long work: `goOn` is asked between the
// pieces of it (reading the listed file to see whether it is still the one
// embedded, unpacking the wave) with the part done (0 to 1). Once it
// answers false the work stops, nothing is delivered, and `stopped` is set:
// the wave is left as if never asked for, and no file is left half written.
// A listed file fingerprinted before (by this call or by embedding it) that
// kept its size and time of change since is known without reading it; the
// embedding itself always reads the file it embeds.
[[nodiscard]] int32_t createNextWaveFile(const char* sampleName, const char* listedPath, char* pathBuffer,
                                         const std::function<bool(double)>& goOn, bool& stopped);

constexpr int32_t kWaveEmbedPathBuffer = 500;

// True when, since the list was read, a wave it holds could not be written
// into the destination folder (a full disk, a folder one may not write).
bool waveNotWritten();
// True when the list read last did not read as written: not where its
// trailer says, its count not the entries it holds, or an entry cut short.
bool waveListDamaged();

// Writes the wave file at `source` (any rate, the speech's 22050 Hz among
// them) as a 16-bit wave file at 44100 Hz at `target`; 1 when written. The
// target appears only when complete. It is read, converted and written a
// block at a time, `goOn(done)` told the part done (0 to 1) between blocks:
// an answer of false stops it, nothing written.
[[nodiscard]] int32_t fnConvert22KTo44K(const char* source, const char* target,
                                        const std::function<bool(double)>& goOn = {});

// The bytes that end a section of that many bytes (from "QBWAVES1" on).
std::string waveSectionTrailer(uint64_t sectionBytes);
// The embedding section's bytes for tests and the cleaner: where it starts in
// a file image (the image's size when it has none).
std::size_t waveSectionStart(std::string_view fileBytes);

// Whether a file last changed at `lastWrite` (file-time ticks) may be known by
// that time and its size, not read again: a change stamped seconds before
// now, or on the fake clock before the run's start.
bool settledOnDisk(int64_t lastWrite, int64_t nowTicks, bool fakeClock, int64_t runStartTicks);

// Closes whatever the library had open and forgets it: a fresh start (tests).
void resetWaveEmbed();

}  // namespace plat::media
