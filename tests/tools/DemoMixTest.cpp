// The demo installation's start song: a mix file the program can read, whose
// clips all name sounds the demo sounds tool makes.
#include <gtest/gtest.h>

#include <set>

#include "demo_mix/DemoMix.h"
#include "demo_sounds/DemoSounds.h"
#include "engine/MixFile.h"
#include "platform/audioengine/song/MixData.h"
#include "platform/text/Text.h"

namespace {

// Takes the bytes apart in two stages: mixfile::parse splits header and engine part, then parseMix
// reads the song out of the engine part. ASSERT guards each stage because the checks after it use
// its result.
TEST(DemoMix, FileReadsBackAsTheSongWithItsHeader) {
  const std::string bytes = demo::demoMixBytes();
  mixfile::Parts parts;
  ASSERT_TRUE(mixfile::parse(bytes, parts));
  EXPECT_TRUE(mixfile::isOwnFormat(parts.code));
  EXPECT_EQ(mixfile::authorOf(parts.header), "Quelbo");
  EXPECT_EQ(mixfile::titleOf(parts.header), "Demo Song");

  plat::audioengine::MixDocument doc;
  ASSERT_TRUE(plat::audioengine::parseMix(parts.engine, doc));
  EXPECT_EQ(doc.song, demo::demoSong().song);
  EXPECT_EQ(demo::demoMixBytes(), bytes) << "the same bytes on every run, so the output is left alone";
}

TEST(DemoMix, SongFillsFourTracksOverItsBarsWithTheDemoSounds) {
  std::set<std::string> made;
  // Sound paths are made absolute on drive C and lower-cased, the form in which the clips' file
  // names are compared below.
  for (const demo::DemoSound& s : demo::makeDemoSounds()) made.insert(plat::text::toLower("C:\\" + s.path));

  const auto song = demo::demoSong().song;
  std::set<int32_t> tracks, ids;
  double end = 0;
  for (const auto& c : song.clips) {
    EXPECT_TRUE(made.count(plat::text::toLower(c.sound.file))) << c.sound.file << " is no demo sound";
    EXPECT_EQ(c.sound.isWave, 1);
    EXPECT_FALSE(c.sound.name.empty());
    EXPECT_TRUE(ids.insert(c.id).second) << "clip id " << c.id << " twice";
    EXPECT_GE(c.pos, 0.0);
    tracks.insert(c.track);
    end = std::max(end, c.end());
  }
  EXPECT_EQ(tracks, (std::set<int32_t>{0, 1, 2, 3}));
  // A bar counts four units of clip position, so a song of 8 bars would have to end at exactly 32.
  EXPECT_EQ(end, demo::kDemoSongBars * 4.0);
  // The set is sorted, so its last entry is the highest id in use; a clip added later must not get
  // an id already taken.
  EXPECT_GT(song.nextClipId, *ids.rbegin());
}

}  // namespace
