// The song model: clips, selection, clipboard, undo and redo.
#include <gtest/gtest.h>

#include "platform/audioengine/song/SongModel.h"

using plat::audioengine::Clip;
using plat::audioengine::SongModel;

namespace {

Clip songClip(int32_t track, double pos, double length, const char* name) {
  Clip c;
  c.track = track;
  c.pos = pos;
  c.length = length;
  c.sound.name = name;
  return c;
}

std::vector<std::pair<int32_t, double>> places(const SongModel& m) {
  std::vector<std::pair<int32_t, double>> out;
  for (const Clip& c : m.song().clips) out.emplace_back(c.track, c.pos);
  return out;
}

}  // namespace

TEST(SongModel, RejectsClipsOutsideTheSong) {
  SongModel m;
  struct Case {
    Clip c;
    bool added;
  } cases[] = {{songClip(0, 0, 4, "a"), true},   {songClip(-1, 0, 4, "a"), false}, {songClip(256, 0, 4, "a"), false},
               {songClip(0, -1, 4, "a"), false}, {songClip(0, 0, 0, "a"), false},  {songClip(40, 8, 2, "a"), true}};
  for (const Case& c : cases) EXPECT_EQ(m.addClip(c.c) != 0, c.added) << c.c.track << " " << c.c.pos;
  EXPECT_EQ(m.trackCount(), 41);  // tracks grow to the highest clip
  EXPECT_DOUBLE_EQ(m.lengthInBars(), 2.5);
}

TEST(SongModel, UndoAndRedoWalkTheHistory) {
  SongModel m;
  EXPECT_FALSE(m.canUndo());
  const int32_t a = m.addClip(songClip(0, 0, 4, "a"));
  m.addClip(songClip(1, 4, 4, "b"));
  m.moveClip(a, 2, 8);
  EXPECT_TRUE(m.canUndo());
  EXPECT_EQ(places(m), (std::vector<std::pair<int32_t, double>>{{2, 8.0}, {1, 4.0}}));
  EXPECT_DOUBLE_EQ(m.lengthInBars(), 3.0);
  ASSERT_TRUE(m.undo());
  EXPECT_EQ(places(m), (std::vector<std::pair<int32_t, double>>{{0, 0.0}, {1, 4.0}}));
  EXPECT_DOUBLE_EQ(m.lengthInBars(), 2.0);  // the length follows the history too
  ASSERT_TRUE(m.undo());
  ASSERT_TRUE(m.undo());
  EXPECT_TRUE(m.song().clips.empty());
  EXPECT_FALSE(m.undo());
  ASSERT_TRUE(m.redo());
  ASSERT_TRUE(m.redo());
  EXPECT_EQ(m.song().clips.size(), 2u);
  // A new change after undoing drops what could have been redone.
  m.undo();
  m.addClip(songClip(3, 0, 1, "c"));
  EXPECT_FALSE(m.canRedo());
  m.clearHistory();
  EXPECT_FALSE(m.canUndo());
  EXPECT_EQ(m.song().clips.size(), 2u);
}

TEST(SongModel, CutCopyPasteKeepTracksAndSpacing) {
  SongModel m;
  const int32_t a = m.addClip(songClip(0, 8, 4, "a"));
  const int32_t b = m.addClip(songClip(3, 10, 2, "b"));
  m.addClip(songClip(1, 0, 4, "c"));
  m.select(a, false);
  m.select(b, true);
  ASSERT_TRUE(m.copySelected());
  ASSERT_TRUE(m.paste(20));
  std::vector<std::pair<int32_t, double>> pasted;
  for (const Clip& c : m.song().clips)
    if (c.selected) pasted.emplace_back(c.track, c.pos);
  EXPECT_EQ(pasted, (std::vector<std::pair<int32_t, double>>{{0, 20.0}, {3, 22.0}}));
  // Cut: the selection goes and can be pasted again; one undo brings it back.
  ASSERT_TRUE(m.cutSelected());
  EXPECT_EQ(m.song().clips.size(), 3u);
  ASSERT_TRUE(m.paste(40));
  EXPECT_EQ(m.song().clips.size(), 5u);
  m.undo();
  m.undo();
  EXPECT_EQ(m.song().clips.size(), 5u);  // before the cut: originals and the first paste
  EXPECT_FALSE(m.paste(-1));
}

// Clips never lie on one another: a move or a paste onto a place a clip
// covers, wholly or in part, is refused and changes nothing; a place that
// only touches a clip's end, another track, or the moved clip's own place is free.
TEST(SongModel, MovesAndPastesOntoAClipAreRefused) {
  SongModel m;
  const int32_t a = m.addClip(songClip(4, 0, 4, "a"));  // bar 1
  const int32_t b = m.addClip(songClip(4, 8, 8, "b"));  // bars 3 and 4
  const int32_t c = m.addClip(songClip(5, 0, 2, "c"));  // half a bar
  const struct {
    const char* what;
    int32_t id, track;
    double pos;
    bool moved;
  } moves[] = {{"a onto b's start", a, 4, 8, false},
               {"a into b's second bar", a, 4, 12, false},
               {"a over b's start from before it", a, 4, 6, false},
               {"b back over a's end", b, 4, 2, false},
               {"c onto a", c, 4, 0, false},
               {"a to the bar between, touching both", a, 4, 4, true},
               {"b over its own place", b, 4, 10, true},
               {"c beside a on the next track", c, 5, 2, true},
               {"a to another track", a, 6, 8, true}};
  for (const auto& mv : moves) {
    SCOPED_TRACE(mv.what);
    const auto before = places(m);
    const Clip* clip = m.clip(mv.id);
    EXPECT_EQ(m.moveClip(mv.id, mv.track, mv.pos), mv.moved);
    if (!mv.moved) {
      EXPECT_EQ(places(m), before) << "refused: back where it came from";
    } else {
      EXPECT_EQ(clip->track, mv.track);
      EXPECT_EQ(clip->pos, mv.pos);
    }
  }
  // Now: a on track 6 at 8, b on track 4 at 10..18, c on track 5 at 2..4.
  m.select(b, false);
  m.select(c, true);
  ASSERT_TRUE(m.copySelected());  // b and c, c first: c at 0, b at 8 beats after it
  const std::size_t clips = m.song().clips.size();
  for (const double pos : {0.0, 2.0, 8.0}) {
    SCOPED_TRACE(pos);
    EXPECT_FALSE(m.paste(pos)) << "one of the pasted clips would lie on b or c";
    EXPECT_EQ(m.song().clips.size(), clips);
  }
  EXPECT_TRUE(m.paste(18.0));  // c at 18 on its track, b at 26 on its own
  EXPECT_EQ(m.song().clips.size(), clips + 2);
}

TEST(SongModel, SelectionAndDeletion) {
  SongModel m;
  const int32_t a = m.addClip(songClip(0, 0, 4, "a"));
  const int32_t b = m.addClip(songClip(0, 4, 4, "b"));
  EXPECT_FALSE(m.deleteSelected());  // nothing selected, nothing to undo
  m.select(a, false);
  m.select(b, false);  // a plain click replaces the selection
  EXPECT_EQ(m.selectedIds(), std::vector<int32_t>{b});
  m.select(a, true);  // an added click toggles
  m.select(b, true);
  EXPECT_EQ(m.selectedIds(), std::vector<int32_t>{a});
  m.selectAll(true);
  ASSERT_TRUE(m.deleteSelected());
  EXPECT_TRUE(m.song().clips.empty());
  EXPECT_FALSE(m.copySelected());
}

// A sample is known by its exact name: "kick" beside "Kick" is a sound of its own.
TEST(SongModel, SampleNamesAndPathsChangeEveryClipThatUsesThem) {
  SongModel m;
  Clip lib = songClip(0, 0, 4, "Kick");
  lib.sound.isWave = 0;
  lib.sound.blockType = 1;
  lib.sound.file = "blockA.qsb";
  m.addClip(lib);
  m.addClip(songClip(1, 0, 4, "kick"));
  m.addClip(songClip(2, 0, 4, "Snare"));
  m.addClip(songClip(3, 4, 4, "Kick"));
  EXPECT_FALSE(m.replaceSampleName("KICK", "Kick 2"));
  EXPECT_TRUE(m.replaceSampleName("Kick", "Kick 2"));
  EXPECT_EQ(m.song().clips[0].sound.name, "Kick 2");
  EXPECT_EQ(m.song().clips[1].sound.name, "kick");
  EXPECT_EQ(m.song().clips[3].sound.name, "Kick 2");
  EXPECT_TRUE(m.setPathForName("Kick 2", "C:\\MIXWAVES\\k.wav"));
  for (int i : {0, 3}) {
    EXPECT_EQ(m.song().clips[i].sound.file, "C:\\MIXWAVES\\k.wav");
    EXPECT_EQ(m.song().clips[i].sound.blockType, -1);
  }
  EXPECT_NE(m.song().clips[1].sound.file, "C:\\MIXWAVES\\k.wav");
  EXPECT_FALSE(m.replaceSampleName("none", "x"));
  EXPECT_FALSE(m.deleteSound("snare"));
  EXPECT_TRUE(m.deleteSound("Snare"));
  EXPECT_EQ(m.song().clips.size(), 3u);
}
