// The tool library's raw pictures: a picture file made into a memory picture
// of the asked size, and nothing when it cannot be.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/Files.h"
#include "platform/gfx/Picture.h"
#include "platform/gfx/Surface.h"
#include "platform/toollib/RawPicture.h"
#include "support/TempDir.h"

namespace {

class RawPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = plat::files::root();
    std::filesystem::create_directories(root_.path() / "c");
    plat::files::setRoot(root_.path());
    // Left half red, right half blue.
    plat::Surface source(4, 2, plat::rgb(255, 0, 0));
    for (int y = 0; y < 2; ++y)
      for (int x = 2; x < 4; ++x) source.set(x, y, plat::rgb(0, 0, 255));
    // The file holds a BMP although its name ends in .raw, so the picture has to load in spite of
    // its extension.
    ASSERT_TRUE(plat::saveBmpFile(source, "C:\\Clip.raw"));
  }
  void TearDown() override {
    plat::toollib::ATempPic(0, 0, 0);
    plat::files::setRoot(before_);
  }
  testsupport::TempDir root_;
  std::filesystem::path before_;
};

TEST_F(RawPicture, IsStretchedToTheAskedSize) {
  // The 4x2 source grows ten times in width and five times in height, which puts the colour seam
  // at x = 20. The points checked, x = 5 and x = 35, lie well away from it, so any blending at the
  // seam cannot matter. The test does not free the returned picture.
  const plat::Surface* picture = plat::toollib::ARaw2MemBild("C:\\Clip.raw", 40, 10);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 40);
  EXPECT_EQ(picture->height(), 10);
  EXPECT_EQ(picture->at(5, 5), plat::rgb(255, 0, 0));
  EXPECT_EQ(picture->at(35, 5), plat::rgb(0, 0, 255));
}

TEST_F(RawPicture, NothingForAMissingFileOrAnEmptyOrGarbledSize) {
  // Each case breaks one thing only. The last size, 1 << 30 by 2, is positive on both sides but
  // makes 2^31 pixels, one more than a signed 32-bit count can hold.
  struct Case {
    const char* file;
    int32_t width, height;
  } cases[] = {
      {"C:\\None.raw", 10, 10}, {"C:\\Clip.raw", 0, 10}, {"C:\\Clip.raw", 10, -1}, {"C:\\Clip.raw", 1 << 30, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(plat::toollib::ARaw2MemBild(c.file, c.width, c.height), nullptr)
        << c.file << " " << c.width << "x" << c.height;
}

}  // namespace
