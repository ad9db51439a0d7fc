// The picture description: what a line turns into, and which lines are refused.
#include <gtest/gtest.h>

#include "demo_pictures/PictureList.h"

namespace {

using demo::parsePictureList;

const char* const kHead = "level 1024\nfolder Skin\\main\\grafike\n";

TEST(PictureList, LinesBecomePictures) {
  auto list = parsePictureList(std::string(kHead) +
                               "style blue face=#0000FF on=#00FF00\n"
                               "button play 90x60 blue text=#FFFFFF \"Play it\"\n"
                               "meter level 25x120 phases=16 on=#00FF00 off=#000000\n"
                               "knob pan 50x50 phases=8 face=#808080 pointer=#FFFFFF\n");
  ASSERT_TRUE(list.errors.empty()) << list.errors.front();
  ASSERT_EQ(list.pictures.size(), 3u);
  const auto& play = list.pictures[0];
  EXPECT_EQ(play.kind, "button");
  EXPECT_EQ(play.folder, "Skin\\main\\grafike");
  EXPECT_EQ(play.label, "Play it");
  EXPECT_EQ(play.colour("face", 0), 0xFF0000FFu);  // from the style
  EXPECT_EQ(play.colour("text", 0), 0xFFFFFFFFu);  // the line's own
  // Skin coordinates drawn at the 1024 level: 4/5.
  EXPECT_EQ(play.width, 72);
  // 90x60 times 4/5. The meter's 25 becomes 20 per frame and 16 frames give a strip 320 wide; the
  // knob's 50 becomes 40 and 8 frames give one 320 high.
  EXPECT_EQ(play.height, 48);
  auto files = demo::outputFiles(play);
  // A button yields one file per state, with the state as a suffix to its name, from _p to _ar.
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].path, "Skin\\main\\grafike\\play_p.bmp");
  EXPECT_EQ(files[3].path, "Skin\\main\\grafike\\play_ar.bmp");
  // Strips carry every frame: a meter's side by side, a knob's one below the other.
  EXPECT_EQ(demo::pictureWidth(list.pictures[1]), 20 * 16);
  EXPECT_EQ(demo::pictureHeight(list.pictures[1]), 96);
  EXPECT_EQ(demo::pictureWidth(list.pictures[2]), 40);
  EXPECT_EQ(demo::pictureHeight(list.pictures[2]), 40 * 8);
}

// Other pictures get .bmp added to their name; Clip.raw must not become Clip.raw.bmp.
TEST(PictureList, ANameWithItsOwnExtensionKeepsIt) {
  auto list = parsePictureList(std::string(kHead) + "fill Clip.raw 10x10 colour=#000000\n");
  ASSERT_EQ(list.pictures.size(), 1u);
  auto files = demo::outputFiles(list.pictures[0]);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].path, "Skin\\main\\grafike\\Clip.raw");
}

// The key on the line wins over the style wherever the two stand. Here on= comes before the style,
// so simply applying the words from left to right would end with #222222.
TEST(PictureList, AStyleGivenAfterAKeyDoesNotOverrideIt) {
  auto list = parsePictureList(std::string(kHead) + "style s face=#111111 on=#222222\nbutton b 10x10 on=#333333 s\n");
  ASSERT_EQ(list.pictures.size(), 1u);
  EXPECT_EQ(list.pictures[0].colour("on", 0), 0xFF333333u);
}

TEST(PictureList, FaultyLinesAreReportedWithTheirNumberAndSkipped) {
  struct Case {
    const char* line;
    // Each message is a fragment that must occur in the reported error. The two groups= cases fail
    // differently: 2,3 makes 5 instead of 4, while 3,1 does add up to 4 and is refused because of
    // its group of one frame, under the same message.
    const char* message;
  } cases[] = {
      {"fill a 10x10", "fill needs colour="},
      {"fill a 10 colour=#000000", "is not WIDTHxHEIGHT"},
      {"fill a 0x10 colour=#000000", "is not WIDTHxHEIGHT"},
      {"fill a 10x10 colour=#00000G", "is not #RRGGBB"},
      {"fill a 10x10 colour=#000000 edge=#000000", "fill takes no edge="},
      {"fill a 10x10 nostyle", "neither a style nor key=value"},
      {"circle a 10x10", "unknown word 'circle'"},
      {"meter m 10x10 phases=1 on=#000000 off=#000000", "phases= must be 2 or more"},
      {"meter m 10x10 phases=4 on=#000000 off=#000000 direction=down", "direction= is up or right"},
      {"meter m 10x10 phases=4 on=#000000 off=#000000 groups=2,3", "add up to phases="},
      {"meter m 10x10 phases=4 on=#000000 off=#000000 groups=3,1", "add up to phases="},
      {"frame f 10x10 fill=#000000 edge=#000000 \"open", "unclosed double quote"},
      {"level 1000", "level takes one of"},
  };
  for (const Case& c : cases) {
    auto list = parsePictureList(std::string(kHead) + "fill ok 10x10 colour=#000000\n" + c.line + "\n");
    ASSERT_EQ(list.errors.size(), 1u) << c.line;
    // rfind with start 0 can only match at the very beginning, so this tests that the error starts
    // with the line number.
    EXPECT_EQ(list.errors[0].rfind("4: ", 0), 0u) << list.errors[0];
    EXPECT_NE(list.errors[0].find(c.message), std::string::npos) << list.errors[0];
    // The good picture before the faulty line must survive, and the faulty one must not be added.
    EXPECT_EQ(list.pictures.size(), 1u) << c.line;
  }
}

TEST(PictureList, APictureNeedsAFolderAndAUniqueName) {
  auto noFolder = parsePictureList("fill a 10x10 colour=#000000\n");
  ASSERT_EQ(noFolder.errors.size(), 1u);
  EXPECT_NE(noFolder.errors[0].find("no folder"), std::string::npos);
  // The names differ only in case and still clash, as they would name the same file on Windows.
  // The different size does not make them distinct.
  auto twice = parsePictureList(std::string(kHead) + "fill a 10x10 colour=#000000\nfill A 20x20 colour=#000000\n");
  ASSERT_EQ(twice.errors.size(), 1u);
  EXPECT_NE(twice.errors[0].find("given twice"), std::string::npos);
}

TEST(PictureList, ScalesAsTheSkinDatabaseDoes) {
  struct Case {
    // Skin coordinates are 1280 wide, so the result is skin * level / 1280, rounded: 1 at 800 is
    // 0.625 and gives 1, while 1 at 640 is exactly one half and gives 0. At 1366 the proportion
    // would give 1, so the expected 0 shows that this level is not scaled like the others.
    int skin, level, pixels;
  } cases[] = {{100, 640, 50}, {100, 1024, 80}, {100, 1280, 100}, {100, 1600, 125},
               {1, 640, 0},    {1, 800, 1},     {25, 1024, 20},   {1, 1366, 0}};
  for (const Case& c : cases) EXPECT_EQ(demo::scaleToLevel(c.skin, c.level), c.pixels) << c.skin << " at " << c.level;
}

}  // namespace
