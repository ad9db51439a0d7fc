// The start-up on the demo installation, which has a preloader video and no
// intro: the preloader is on screen before the skin loads, plays while it
// does, is stopped once the first scenes are loaded and closed after the
// main scene is shown; the skin's own intro screen stays off.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "ProgramFixture.h"
#include "platform/gfx/Picture.h"
#include "platform/media/Mci.h"

using namespace programtest;

namespace {

class IntroVideo : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    plat::media::resetMciForTests();
    // The platform's device does the work; the log shows when it was asked.
    mci = [this](const char* command, char* answer, int32_t length, int32_t window) {
      log.push_back(std::string("MCI ") + command);
      return plat::media::mciSendString(command, answer, length, window);
    };
  }
  void TearDown() override {
    ProgramTest::TearDown();
    plat::media::resetMciForTests();
  }
};

constexpr const char* kPreloader = "C:\\WINDOWS\\quelboMedia\\Morvel4\\preloader_int.avi";

TEST_F(IntroVideo, ThePreloaderRunsFromBeforeTheSkinLoadsToTheMainScene) {
  UniMatrix& m = make();
  ASSERT_TRUE(m.StartUp());
  Log mciCommands;
  std::copy_if(log.begin(), log.end(), std::back_inserter(mciCommands),
               [](auto& l) { return l.rfind("MCI ", 0) == 0; });
  ASSERT_EQ(mciCommands.size(), 6u) << ::testing::PrintToString(mciCommands);
  EXPECT_EQ(mciCommands[0], "MCI close all");
  EXPECT_EQ(
      mciCommands[1].rfind(std::string("MCI open \"") + kPreloader + "\" type mpegVideo alias Animation parent ", 0),
      0u);
  EXPECT_EQ(Log(mciCommands.begin() + 2, mciCommands.end()),
            (Log{"MCI put Animation window at 352 334 320 100", "MCI play Animation repeat", "MCI stop Animation",
                 "MCI close Animation"}));
  // Before the controllers' first initialisation (the skin engine has started
  // then), stopped after the first scenes and the dialogs, before the options
  // that follow the audio engine's start.
  EXPECT_TRUE(inOrder(log, {"MCI play Animation repeat", "FirstInit qb_3DStudio", "SecondInit qb_ShortCuts",
                            "MCI stop Animation", "SecondInit qb_Options", "MCI close Animation"}))
      << ::testing::PrintToString(log);
  EXPECT_TRUE(m.state().PreloaderRunning);
  EXPECT_EQ(plat::media::mciState().videoAlias, "") << "closed at the end of the start-up";
}

TEST_F(IntroVideo, ThePreloaderIsTheFirstPictureOnScreen) {
  const std::string shot = (root.path() / "early.png").string();
  script("wait 100\nscreenshot " + shot + "\n");
  UniMatrix& m = make();
  ASSERT_TRUE(m.StartUp());
  std::ifstream in(shot, std::ios::binary);
  ASSERT_TRUE(in.good()) << "no screenshot taken during the start-up";
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<plat::Surface> screen = plat::loadPicture(bytes);
  ASSERT_TRUE(screen);
  // Black all round, the preloader's window in the middle with the name in it.
  const plat::Rect video = plat::Rect::fromSize(352, 334, 320, 100);
  int named = 0;
  for (int y = 0; y < screen->height(); y += 4)
    for (int x = 0; x < screen->width(); x += 4) {
      const bool black = (screen->at(x, y) & 0xFFFFFF) < 0x101010;
      if (!video.contains({x, y})) {
        ASSERT_TRUE(black) << "at " << x << ", " << y;
      } else if (!black) {
        ++named;
      }
    }
  EXPECT_GT(named, 100);
}

}  // namespace
