/*
 * Builds the demo sound library in memory: the demo sounds are joined into block files, and a text
 * catalogue says which stretch belongs to which sample. makeSoundLibrary walks the entry table
 * once, appends each sound to the block its number selects and notes the start and length in the
 * same step, so the records fit the audio as long as both come from that loop. The catalogue text
 * is made last, from the finished records. The own samples add only catalogue records that point
 * to loose files in the library folder; their audio is not packed here.
 */
#include "demo_library/SoundLibrary.h"

#include <algorithm>
#include <map>

#include "demo_sounds/DemoSounds.h"
#include "demo_sounds/Wav.h"

namespace demo {
namespace {

// The demo sounds by file name, in stereo.
std::map<std::string, Sound> soundsByName() {
  std::map<std::string, Sound> out;
  for (const DemoSound& d : makeDemoSounds()) {
    // Without a backslash rfind gives npos, and npos + 1 is 0, so the whole path is the name.
    const std::string name = d.path.substr(d.path.rfind('\\') + 1);
    Sound s = d.sound;
    if (s.channels == 1) {
      Sound stereo;
      stereo.channels = 2;
      // Each mono value is written twice, so 5, 7 becomes 5, 5, 7, 7 and the number of frames
      // stays the same.
      for (int16_t v : s.samples) stereo.samples.insert(stereo.samples.end(), {v, v});
      s = std::move(stereo);
    }
    // If two sounds share a file name, the later one replaces the earlier.
    out[name] = std::move(s);
  }
  return out;
}

// A loop part that differs from its start: the loop with its second half first.
Sound rotated(const Sound& s) {
  Sound out = s;
  // Counted in samples, two to a frame, so a left and right pair is never split. Five frames give
  // 2 * 2 = 4: samples 4 to 9 come first, then 0 to 3, and the length is unchanged.
  const std::size_t half = (s.frames() / 2) * 2;
  std::rotate(out.samples.begin(), out.samples.begin() + std::ptrdiff_t(half), out.samples.end());
  return out;
}

struct Entry {
  int32_t number;
  int16_t block;
  const char* taggedName;
  const char* name;
  const char* suffix;
  int16_t group;
  // Key into the map of sounds. Entries may share one, as 21503 and 21509 do; each then gets its
  // own copy in the block.
  const char* sound;
};

struct Block {
  int16_t number;  // the block of the records that are neither A nor B
  const char* file;
};

// Catalogue order. The record after a looped one ("(L)") is its loop part.
const Entry kEntries[] = {
    {21500, 0, "beat$C(L)", "Demo Beat", "", 1, "Demo Loop.wav"},
    {21501, 0, "beat$C", "Demo Beat", "Turn", 1, "Demo Loop.wav turned"},
    {21502, 0, "bass$C", "Low Bass C", "", 3, "Bass C.wav"},
    {21503, 0, "lead$A", "Bright Lead A", "", 5, "Lead A.wav"},
    {21504, 0, "pad$C", "Warm Pad", "", 6, "Pad C Major.wav"},
    {21505, 0, "kick", "Deep Kick", "", 13, "Kick.wav"},
    {21506, 0, "snare", "Tight Snare", "", 14, "Snare.wav"},
    {21507, 0, "hihat", "Closed Hat", "", 15, "HiHat.wav"},
    {21508, 0, "clap", "Hand Clap", "", 17, "Clap.wav"},
    {21509, 0, "acid$A", "Acid A", "", 19, "Lead A.wav"},
    {21510, 0, "sub$C", "Sub C", "", 23, "Bass C.wav"},
    {36693, 0, "ride", "Bright Hat", "", 16, "HiHat.wav"},
    {36694, 0, "tone$A", "Tuning A", "", 10, "TonA.Wav"},
    {50001, 1, "blip", "Blip", "", 9, "metro.wav"},
    {50002, 1, "blip", "Blip", "High", 9, "counter.wav"},
};

// The demo sounds as own samples after the library, as imports stand: block
// 99, or block 10 whose file is a raw line of the catalogue.
struct OwnEntry {
  int32_t number;
  int16_t block;
  const char* taggedName;
  const char* name;
  int16_t group;
  const char* file;  // below the library folder
};
const OwnEntry kOwnEntries[] = {
    {90001, 99, "Kick$C", "Kick", 13, "Kick.wav"},
    {90002, 99, "Snare$C", "Snare", 14, "Snare.wav"},
    {90003, 99, "HiHat", "HiHat", 15, "HiHat.wav"},
    {90004, 99, "Clap", "Clap", 17, "Clap.wav"},
    {90005, 10, "Bass C$C", "Bass C", 3, "Bass C.wav"},
    {90006, 10, "Pad C Major$C(L)", "Pad C Major", 6, "Pad C Major.wav"},
    {90007, 99, "Lead A$A", "Lead A", 5, "Lead A.wav"},
};

// Where each record's stretch goes, by its number: block A, block B, or its block.
std::string blockFileOf(const Entry& e) {
  // Both ends of the ranges belong to them: 36692 still goes to block A and 36693 to block B. A
  // number outside both, such as 50001, falls through to the last file.
  if (e.number >= 21500 && e.number <= 36692) return "QSBBLOCKA";
  if (e.number >= 36693 && e.number <= 37674) return "QSBBLOCKB";
  return "krumo20";  // block 1
}

// The text goes in as it stands, so it must not contain a quote itself.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string catalogueText(const std::vector<LibrarySample>& samples) {
  const std::string folder = std::string("C:\\") + kLibraryFolder;
  // Items 1 to 6 are kept and written back; 7 to 12 name blocks 1, 3, 4, 5, 7, 8.
  std::vector<std::string> lines = {quoted("Quelbo sound library"),
                                    quoted("Demo"),
                                    "1",
                                    quoted(""),
                                    quoted(""),
                                    quoted(""),
                                    quoted(folder),
                                    quoted(""),
                                    quoted(""),
                                    quoted(""),
                                    quoted(""),
                                    quoted(""),
                                    "[SAMPLES]"};
  auto record = [&](int32_t number, int16_t block, const std::string& tagged, int32_t start, int32_t length,
                    const std::string& name, const std::string& suffix, int32_t bars, int16_t group,
                    const std::string& file) {
    // Twelve items make a record, and only their order tells them apart. A block 10 record gives
    // its file without quotes.
    for (const std::string& item :
         {std::to_string(number), std::to_string(block), quoted(tagged), std::to_string(start), std::to_string(length),
          quoted(name), quoted(suffix), std::to_string(bars), std::to_string(group), block == 10 ? file : quoted(file),
          std::string("0"), quoted("")})
      lines.push_back(item);
  };
  for (const LibrarySample& s : samples)
    record(s.number, s.block, s.taggedName, s.blockStart, s.blockLength, s.name, s.suffix, s.bars, s.group, "");
  // Own samples have no stretch in a block, so start and length are 0 and the full path of the
  // file stands in the record.
  for (const OwnEntry& o : kOwnEntries)
    record(o.number, o.block, o.taggedName, 0, 0, o.name, "", 1, o.group, folder + o.file);
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace

SoundLibrary makeSoundLibrary() {
  std::map<std::string, Sound> sounds = soundsByName();
  // The turned loop must be in the map before the loop below, because at() throws for a name it
  // does not find.
  sounds["Demo Loop.wav turned"] = rotated(sounds["Demo Loop.wav"]);
  std::map<std::string, Sound> blocks;  // file name -> the block's frames so far
  SoundLibrary lib;
  for (const Entry& e : kEntries) {
    const Sound& s = sounds.at(e.sound);
    Sound& block = blocks[blockFileOf(e)];
    // The samples are stereo pairs, so this has to be set before the frames are counted and the
    // block is encoded.
    block.channels = 2;
    LibrarySample r;
    r.number = e.number;
    r.block = e.block;
    r.taggedName = e.taggedName;
    r.name = e.name;
    r.suffix = *e.suffix ? std::string(" ") + e.suffix : "";
    r.group = e.group;
    // Read before the samples are appended, when the block's length is still the place where this
    // sound begins. Sounds of 100 and 60 frames get the starts 0 and 100.
    r.blockStart = int32_t(block.frames());
    r.blockLength = int32_t(s.frames());
    // Rounds up to whole bars: one frame more than a bar counts as 2, and an empty sound still
    // counts as 1.
    r.bars = std::max<int32_t>(1, int32_t((s.frames() + kBarFrames - 1) / kBarFrames));
    block.samples.insert(block.samples.end(), s.samples.begin(), s.samples.end());
    lib.samples.push_back(r);
  }
  // The map is sorted by name, so the block files come out in the same order on each run.
  for (const auto& [name, block] : blocks) lib.files.push_back({std::string(kLibraryFolder) + name, encodeWav(block)});
  lib.files.push_back({std::string(kLibraryFolder) + kCatalogueName, catalogueText(lib.samples)});
  return lib;
}

}  // namespace demo
