/*
 * Tests rows of letters drawn as one picture, on three levels. The layout test calls the function
 * that turns letter sizes into cells, and the file test passes a tag through its text form and
 * back; neither opens a window. The other tests share a fixture with a headless world, a host
 * window and a tag on it. They change the tag through its own calls, then look at its text, its
 * state, the pixels it renders or the files it writes.
 */
#include "platform/lettertag/LetterTag.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/files/WorkingFiles.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/Picture.h"
#include "support/world/HeadlessWorld.h"

namespace {

using namespace plat;
using plat::lettertag::LetterTag;
namespace lt = plat::lettertag;

// Gives left,top,right,bottom as text, so that a failed comparison of cell lists prints readable
// numbers.
std::string str(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST(LetterTagLayout, LettersStandSideBySideAtTheAreasHeight) {
  struct Case {
    const char* name;
    std::vector<Size> letters;
    Size area;
    int16_t distortion;
    std::vector<std::string> cells;
  };
  // Letters take 80% of the height (a tenth above and below) and keep their proportions.
  for (const Case& k : {
           // The letter is 80% of 50 = 40 high and, being square, 40 wide; centred in 100 it
           // starts at (100 - 40) / 2 = 30. In the third case three such letters need 120 of a
           // width of 60, so both sides are halved to 20 and the row is centred from 15 to 35.
           // Concave and convex leave the cells 40 wide and centred on y = 25, with heights 34,
           // 24, 34 and 30, 40, 30.
           Case{"one square letter, centred", {{10, 10}}, {100, 50}, lt::Straight, {"30,5,70,45"}},
           Case{"two letters of their own widths",
                {{10, 20}, {20, 20}},
                {200, 50},
                lt::Straight,
                {"70,5,90,45", "90,5,130,45"}},
           Case{"too wide: shrunk together",
                {{10, 10}, {10, 10}, {10, 10}},
                {60, 50},
                lt::Straight,
                {"0,15,20,35", "20,15,40,35", "40,15,60,35"}},
           Case{"concave: the middle letter lower",
                {{10, 10}, {10, 10}, {10, 10}},
                {200, 50},
                lt::Concave,
                {"40,8,80,42", "80,13,120,37", "120,8,160,42"}},
           Case{"convex: the end letters lower",
                {{10, 10}, {10, 10}, {10, 10}},
                {200, 50},
                lt::Convex,
                {"40,10,80,40", "80,5,120,45", "120,10,160,40"}},
           Case{"a mode it does not know draws straight", {{10, 10}}, {100, 50}, 7, {"30,5,70,45"}},
           Case{"no area: empty cells", {{10, 10}}, {0, 50}, lt::Straight, {"0,0,0,0"}},
       }) {
    // One cell comes back per letter, in order, even for an area without width; comparing whole
    // lists also catches a missing or extra cell.
    const std::vector<Rect> got = lt::layoutLetters(k.letters, k.area, k.distortion);
    std::vector<std::string> cells;
    for (const Rect& r : got) cells.push_back(str(r));
    EXPECT_EQ(cells, k.cells) << k.name;
  }
}

TEST(LetterTagFile, ReadsWhatItWritesAndRefusesOtherFiles) {
  lt::TagFile f;
  f.id = "my tag";
  // One letter names a bitmap file, the other a folder ending in a backslash; both forms must
  // survive the round trip.
  f.state.letters = {{"Q", "C:\\font\\Q.bmp"}, {"b", "C:\\font\\"}};
  f.state.distortion = lt::Concave;
  f.state.colour = 0x00FF00;
  const auto back = lt::readTagFile(lt::writeTagFile(f));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->id, "my tag");
  EXPECT_EQ(back->state, f.state);
  // One bad line is enough to refuse the whole text, even after a right first line. 40000 is a
  // number but lies above 32767, the largest signed 16-bit value.
  for (const char* bad : {"", "QBTAG2\r\n", "QBTAG1\r\nsize=3\r\n", "QBTAG1\r\ndistort=x\r\n",
                          "QBTAG1\r\ndistort=40000\r\n", "QBTAG1\r\ncolour=-1\r\n", "QBTAG1\r\nletter=|a.bmp\r\n",
                          "QBTAG1\r\nletter=A\r\n", "QBTAG1\r\nno equals sign\r\n"})
    EXPECT_FALSE(lt::readTagFile(bad)) << bad;
}

class LetterTagTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse: the host needs the world's window
  // system and the tag needs both, so the world has to stay first.
  testsupport::HeadlessWorld world{1000, testsupport::HeadlessWorld::Root::Empty};
  gui::Hwnd host = world.ws().createWindow(0, Rect::fromSize(0, 0, 200, 50), gui::style::Visible);
  LetterTag tag{world.ws(), host};

  // Adds the characters at positions 0, 1, 2 and so on, which spells the text only on an empty
  // tag. Each letter is a change of its own, so one undo takes back one letter.
  void spell(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) tag.addLetter("", int32_t(i), text.substr(i, 1));
  }
};

TEST_F(LetterTagTest, PositionsBeyondTheLettersNameTheEnd) {
  struct Step {
    char op;  // '+' add, '-' remove
    int32_t position;
    const char* letter;
    const char* text;
  };
  // From TAGS: the additions and removals a host sends when the text changes.
  spell("TAGS");
  // Each step works on the text the step before it left. Removing at 4 from TAGS, whose last
  // position is 3, takes the S; removing at -2 from XTA takes the first letter; adding at 99
  // appends.
  for (const Step s : {Step{'-', 4, "", "TAG"}, Step{'+', 3, "S", "TAGS"}, Step{'-', 1, "", "TGS"},
                       Step{'+', 1, "A", "TAGS"}, Step{'-', 3, "", "TAG"}, Step{'-', 3, "", "TA"},
                       Step{'+', 0, "X", "XTA"}, Step{'-', -2, "", "TA"}, Step{'+', 99, "!", "TA!"}}) {
    if (s.op == '+')
      tag.addLetter("", s.position, s.letter);
    else
      tag.removeLetter(s.position);
    EXPECT_EQ(tag.text(), s.text) << s.op << s.position << s.letter;
  }
}

TEST_F(LetterTagTest, ChangesAreUndoneAndRedoneInTurn) {
  spell("AB");
  tag.distort(lt::Concave);
  tag.setColor(0x0000FF);
  tag.undo();
  EXPECT_FALSE(tag.state().colour);
  tag.undo();
  EXPECT_EQ(tag.state().distortion, lt::Straight);
  tag.undo();
  EXPECT_EQ(tag.text(), "A");
  // Two of the three undone changes come back, the letter B and the concave shape. The colour is
  // still waiting to be redone when C is added, so the redo after that must change nothing.
  tag.redo();
  tag.redo();
  EXPECT_EQ(tag.text(), "AB");
  EXPECT_EQ(tag.state().distortion, lt::Concave);
  tag.addLetter("", 2, "C");  // a new change ends the redo history
  tag.redo();
  EXPECT_EQ(tag.text(), "ABC");
  EXPECT_FALSE(tag.state().colour);
}

TEST_F(LetterTagTest, TakesNoMoreThanTheMostLetters) {
  tag.setMaxLetters(3);
  spell("ABCDE");
  EXPECT_EQ(tag.text(), "ABC");
}

TEST_F(LetterTagTest, DrawsEachLetterFromItsPictureOrElseInTheSystemFont) {
  // A letter strip's "A": a red bar on the transparent colour.
  const uint32_t key = 0x1B1A02;
  Surface a(10, 10, fromColorref(key));
  Painter(a).fillRect(Rect::fromSize(3, 0, 4, 10), rgb(255, 0, 0));
  ASSERT_TRUE(files::createFolder("C:\\font"));
  ASSERT_TRUE(saveBmpFile(a, "C:\\font\\A.bmp"));
  tag.setTransparentColor(key);
  struct Case {
    const char* name;
    std::string bitmap;
    const char* letter;
    bool red;
  };
  for (const Case& k :
       {Case{"the letter's own file", "C:\\font\\A.bmp", "A", true},
        Case{"the strip's folder", "C:\\font\\", "A", true}, Case{"no picture", "C:\\font\\", "B", false}}) {
    // Clearing drops the letters but keeps the transparent colour set before the loop, which the
    // corner check below relies on.
    tag.clear();
    tag.addLetter(k.bitmap, 0, k.letter);
    const Surface s = tag.render({200, 50});
    // Counts the bar's exact red apart from everything that is not transparent: B has no file in
    // the folder, so it must give no red and still leave something drawn.
    int red = 0, lit = 0;
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) {
        const Pixel p = s.at(x, y);
        red += p == rgb(255, 0, 0);
        lit += p != fromColorref(key);
      }
    EXPECT_EQ(red > 0, k.red) << k.name;
    EXPECT_GT(lit, 0) << k.name;                         // something legible shows
    EXPECT_EQ(s.at(0, 0), fromColorref(key)) << k.name;  // around it the transparent colour
  }
  tag.setColor(0x00FF00);  // green letters keep the strip's brightness
  tag.clear();
  tag.addLetter("C:\\font\\", 0, "A");
  // The letter's cell spans x 80 to 120, and the bar, columns 3 to 6 of 10, covers 92 to 108, so
  // this pixel lies on it. The expected green of 85 is (255 + 0 + 0) / 3, the mean of the bar's
  // red channels.
  EXPECT_EQ(tag.render({200, 50}).at(100, 25), rgb(0, 85, 0));
}

TEST_F(LetterTagTest, SavedTagsLoadBackAndExportAsBitmaps) {
  spell("HI");
  tag.distort(lt::Concave);
  ASSERT_TRUE(tag.save("C:\\tag.qbt", "greeting"));
  tag.clear();
  EXPECT_EQ(tag.load("C:\\tag.qbt"), "greeting");
  EXPECT_EQ(tag.text(), "HI");
  EXPECT_EQ(tag.state().distortion, lt::Concave);
  // A load that fails must leave the letters already in the tag alone.
  EXPECT_EQ(tag.load("C:\\missing.qbt"), "");
  EXPECT_EQ(tag.text(), "HI");
  ASSERT_TRUE(tag.exportBitmap(120, 30, "C:\\tag.bmp"));
  const auto picture = loadPictureFile("C:\\tag.bmp");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 120);
  EXPECT_EQ(picture->height(), 30);
  EXPECT_FALSE(tag.exportBitmap(0, 30, "C:\\none.bmp"));
}

// A save or an export over an earlier file that cannot be written answers
// so and leaves that file byte for byte: a full disk, a folder that takes no
// file, the folder gone.
TEST_F(LetterTagTest, ASaveOrExportThatCannotBeWrittenLeavesTheEarlierFile) {
  spell("HI");
  // The same folder as C:\tags, seen from the host's side, so that the test can lock it, move it
  // and read the file directly.
  const std::filesystem::path folder = world.root().path() / "c" / "tags";
  const struct {
    const char* door;
    std::function<bool(const std::string&)> write;
  } doors[] = {
      {"save", [&](const std::string& path) { return tag.save(path, "greeting"); }},
      {"export", [&](const std::string& path) { return tag.exportBitmap(120, 30, path); }},
  };
  enum class Refusal { FullDisk, LockedFolder, FolderGone };
  const char* const refusalNames[] = {"a full disk", "a folder that takes no file", "the folder gone"};
  for (const auto& d : doors)
    for (const Refusal r : {Refusal::FullDisk, Refusal::LockedFolder, Refusal::FolderGone}) {
      SCOPED_TRACE(std::string(d.door) + ", " + refusalNames[int(r)]);
      world.root().write("c/tags/mine", "the person's earlier file");
      if (r == Refusal::FullDisk) files::setWriteBudget(0);
      // Without write permission on the folder no file can be created or renamed in it, though an
      // existing file could still be overwritten in place.
      if (r == Refusal::LockedFolder) ::chmod(folder.c_str(), 0555);
      if (r == Refusal::FolderGone) std::filesystem::rename(folder, folder.parent_path() / "aside");
      // An expectation rather than an assertion, so that the clean-up below runs even when the
      // write wrongly succeeds.
      EXPECT_FALSE(d.write("C:\\tags\\mine"));
      // Both limits are lifted whatever the refusal was, so the next round starts afresh. With the
      // folder moved aside, the chmod finds nothing and merely fails.
      files::setWriteBudget(-1);
      ::chmod(folder.c_str(), 0755);
      if (r == Refusal::FolderGone) {
        EXPECT_FALSE(std::filesystem::exists(folder)) << "a folder was made";
        std::filesystem::rename(folder.parent_path() / "aside", folder);
      }
      EXPECT_EQ(world.root().read("c/tags/mine"), "the person's earlier file");
    }
}

}  // namespace
