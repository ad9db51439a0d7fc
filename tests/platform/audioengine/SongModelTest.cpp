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

TEST(SongModel, SampleNamesAndPathsChangeEveryClipThatUsesThem) {
  SongModel m;
  Clip lib = songClip(0, 0, 4, "Kick");
  lib.sound.isWave = 0;
  lib.sound.blockType = 1;
  lib.sound.file = "blockA.qsb";
  m.addClip(lib);
  m.addClip(songClip(1, 0, 4, "kick"));
  m.addClip(songClip(2, 0, 4, "Snare"));
  EXPECT_TRUE(m.replaceSampleName("KICK", "Kick 2"));
  EXPECT_EQ(m.song().clips[1].sound.name, "Kick 2");
  EXPECT_TRUE(m.setPathForName("kick 2", "C:\\MIXWAVES\\k.wav"));
  for (int i : {0, 1}) {
    EXPECT_EQ(m.song().clips[i].sound.file, "C:\\MIXWAVES\\k.wav");
    EXPECT_EQ(m.song().clips[i].sound.blockType, -1);
  }
  EXPECT_FALSE(m.replaceSampleName("none", "x"));
  EXPECT_TRUE(m.deleteSound("snare"));
  EXPECT_EQ(m.song().clips.size(), 2u);
}
