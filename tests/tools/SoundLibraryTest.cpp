// The demo sound library: every record's stretch lies in the block file its
// number or block names, and the catalogue holds them in the file's framing.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "demo_library/SoundLibrary.h"

namespace {

uint32_t le32(const std::string& s, std::size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(s[at + i]);
  return v;
}

// Splits at CR LF and drops the line ends. Text that ends in CR LF gives no empty last line, so
// the number of entries is the number of lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
    // Needed to end the loop: npos + 2 wraps round to 1, and the search would start over near the
    // beginning of the text.
    if (end == std::string::npos) break;
    out.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

// Reads the length of each block file from its WAV header first, then checks every sample's start
// and length against the file it belongs to.
TEST(SoundLibrary, EveryStretchLiesInTheBlockItsRecordNames) {
  const demo::SoundLibrary lib = demo::makeSoundLibrary();
  std::map<std::string, uint32_t> framesOf;  // block file name -> frames
  for (const demo::Output& f : lib.files) {
    const std::string name = f.path.substr(f.path.rfind('\\') + 1);
    if (name == demo::kCatalogueName) continue;
    // The header fields read below reach up to byte 43.
    ASSERT_GE(f.bytes.size(), 44u) << name;
    EXPECT_EQ(le32(f.bytes, 24), 44100u) << name;
    EXPECT_EQ(le32(f.bytes, 28), 44100u * 4) << name << ": 16-bit stereo";
    // The data size in bytes over 4, as a stereo frame is two 16-bit samples.
    framesOf[name] = le32(f.bytes, 40) / 4;
  }
  EXPECT_EQ(framesOf.size(), 3u);
  for (const demo::LibrarySample& s : lib.samples) {
    SCOPED_TRACE(s.name + s.suffix);
    // The number alone decides between A and B, whose ranges join without a gap at 36692 and
    // 36693. Any other number leaves the name empty and falls back to the record's block.
    std::string block = s.number >= 21500 && s.number <= 36692   ? "QSBBLOCKA"
                        : s.number >= 36693 && s.number <= 37674 ? "QSBBLOCKB"
                                                                 : "";
    if (block.empty()) {
      EXPECT_EQ(s.block, 1) << "a number outside blocks A and B is found through its block";
      block = "krumo20";
    }
    // Checked before the lookup below, because operator[] would quietly add a missing block with 0
    // frames.
    ASSERT_TRUE(framesOf.count(block));
    EXPECT_GT(s.blockLength, 0);
    // The end is exclusive, so a stretch may reach exactly to the last frame of its block.
    EXPECT_LE(uint32_t(s.blockStart + s.blockLength), framesOf[block]);
    // A bar is 75600 frames, so a sound of 100000 frames needs at least 2 bars.
    EXPECT_GE(s.bars * 75600, s.blockLength) << "the length in bars covers the sound";
  }
}

TEST(SoundLibrary, ALoopedSampleIsFollowedByItsLoopPart) {
  const demo::SoundLibrary lib = demo::makeSoundLibrary();
  int looped = 0;
  for (std::size_t i = 0; i < lib.samples.size(); ++i) {
    if (lib.samples[i].taggedName.find("(L)") == std::string::npos) continue;
    ++looped;
    // A looped sample at the very end has no loop part, and the next line would read past the
    // list.
    ASSERT_LT(i + 1, lib.samples.size());
    EXPECT_EQ(lib.samples[i + 1].number, lib.samples[i].number + 1);
  }
  // Without any looped sample the loop above would check nothing and still pass.
  EXPECT_GT(looped, 0);
}

TEST(SoundLibrary, TheCatalogueHoldsTheHeaderAndTwelveItemsPerRecord) {
  const demo::SoundLibrary lib = demo::makeSoundLibrary();
  // The catalogue has to be the last file of the library.
  const demo::Output& cat = lib.files.back();
  EXPECT_EQ(cat.path, std::string(demo::kLibraryFolder) + demo::kCatalogueName);
  const std::vector<std::string> l = lines(cat.bytes);
  // 13 lines come before the first record, the last of them [SAMPLES]. Two records, for example,
  // make 13 + 24 = 37 lines.
  ASSERT_EQ((l.size() - 13) % 12, 0u);
  const std::size_t records = (l.size() - 13) / 12;
  ASSERT_GT(records, lib.samples.size()) << "the demo sounds follow as own samples";
  EXPECT_EQ(l[6], "\"C:\\Quelbo\\Morvel4\\QSB\\\"") << "block 1 lies in the library folder";
  EXPECT_EQ(l[12], "[SAMPLES]");
  const demo::LibrarySample& first = lib.samples.front();
  // Items 13 to 24; the end of the range is exclusive. Text items stand in quotes, numbers do not.
  const std::vector<std::string> record(l.begin() + 13, l.begin() + 25);
  EXPECT_EQ(record, (std::vector<std::string>{std::to_string(first.number), std::to_string(first.block),
                                              "\"" + first.taggedName + "\"", std::to_string(first.blockStart),
                                              std::to_string(first.blockLength), "\"" + first.name + "\"",
                                              "\"" + first.suffix + "\"", std::to_string(first.bars),
                                              std::to_string(first.group), "\"\"", "0", "\"\""}));
  // Own samples come after every library sample: block 99 with a quoted path,
  // or block 10 whose path is a raw line.
  for (std::size_t r = lib.samples.size(); r < records; ++r) {
    const std::vector<std::string> own(l.begin() + std::ptrdiff_t(13 + 12 * r),
                                       l.begin() + std::ptrdiff_t(25 + 12 * r));
    SCOPED_TRACE(own[5]);
    // Has to hold before the path is read, since the block number decides whether item 9 carries
    // quotes.
    ASSERT_TRUE(own[1] == "99" || own[1] == "10");
    // For block 99 the first and last character, the quotes, are cut off; for block 10 the line is
    // the path as it stands.
    const std::string path = own[1] == "10" ? own[9] : own[9].substr(1, own[9].size() - 2);
    EXPECT_EQ(path.rfind("C:\\Quelbo\\Morvel4\\QSB\\", 0), 0u);
    EXPECT_EQ(path.substr(path.size() - 4), ".wav");
  }
}

}  // namespace
