// The media control interface's "mpegVideo" device: a video decoded into a
// child window, placed by "put", played picture by picture on the clock,
// once or in a loop, and closed with its window.
#include <fstream>
#include <memory>
#include <string>

#include "MediaFixture.h"
#include "platform/gui/Gui.h"
#include "platform/gui/HeadlessBackend.h"
#include "platform/media/MciVideo.h"
#include "support/VideoFiles.h"
#include "support/world/HeadlessWorld.h"

namespace {

using namespace plat::media;
using mediatest::Answer;
using mediatest::send;
using plat::Pixel;

// Six pictures of 100 ms each.
const std::vector<Pixel> kColours = {plat::rgb(220, 30, 30),   plat::rgb(30, 200, 40), plat::rgb(30, 40, 220),
                                     plat::rgb(240, 240, 240), plat::rgb(10, 10, 10),  plat::rgb(230, 210, 20)};
constexpr int kFramesPerSecond = 10;

// Adds a headless window system, a visible parent window and a short test video to the media
// fixture. The tests move the clock and pass messages together through run(), then compare the
// window's pixels with the colour expected for that time.
class MciVideo : public MediaFixture {
 protected:
  // The base comes first: it sets the root that host() resolves against and makes the folder the
  // video is written into.
  void SetUp() override {
    MediaFixture::SetUp();
    parent =
        ws->createWindow(0, plat::Rect::fromSize(0, 0, 640, 480), plat::gui::style::Popup | plat::gui::style::Visible);
    ASSERT_TRUE(testsupport::writeColourVideo(host("C:\\w\\v.avi"), kColours, kFramesPerSecond));
  }

  Answer open(const std::string& path = "C:\\w\\v.avi") {
    return send("open \"" + path + "\" type mpegVideo alias Animation parent " + std::to_string(parent) +
                " style child");
  }
  plat::gui::Hwnd window() const { return static_cast<plat::gui::Hwnd>(mciState().videoWindow); }
  // The clock moves on by `ms` with a message pass every 10 ms.
  void run(uint32_t ms) {
    // A time that is no multiple of 10 is rounded up: run(25) would move the clock by 30.
    for (uint32_t t = 0; t < ms; t += 10) {
      plat::clock::advance(10);
      ws->processPendingMessagesOnce();
    }
  }
  // Samples the centre, which is enough as each picture is one colour; a window without a surface
  // gives 0.
  Pixel shown() const {
    const plat::Surface* s = ws->surface(window());
    return s == nullptr ? 0 : s->at(s->width() / 2, s->height() / 2);
  }
  std::string mode() { return send("status Animation mode").text; }

  testsupport::HeadlessWorld world{1000, testsupport::HeadlessWorld::Root::Process, {640, 480}};
  // Taken from world, so world has to be declared first; a pointer, because one test switches to
  // another window system.
  plat::gui::WindowSystem* ws = &world.ws();
  plat::gui::Hwnd parent = 0;
};

TEST_F(MciVideo, OpensIntoAChildWindowShowingTheFirstPicture) {
  ASSERT_EQ(open().error, kMciOk);
  const MciState s = mciState();
  EXPECT_EQ(s.videoAlias, "Animation");
  EXPECT_EQ(s.videoPath, "C:\\w\\v.avi");
  EXPECT_FALSE(s.videoPlaying);
  ASSERT_NE(window(), 0u);
  EXPECT_EQ(ws->parent(window()), parent);
  EXPECT_EQ(ws->placement(window()), plat::Rect::fromSize(0, 0, 64, 48));
  EXPECT_TRUE(ws->isShown(window()));
  EXPECT_TRUE(testsupport::nearColour(shown(), kColours[0]));
  EXPECT_EQ(mode(), "stopped");
  EXPECT_EQ(send("status Animation length").text, "600");
}

TEST_F(MciVideo, PutPlacesTheWindowAndScalesThePicture) {
  ASSERT_EQ(open().error, kMciOk);
  struct Case {
    const char* command;
    int32_t error;
    plat::Rect placement;
  } cases[] = {
      {"put Animation window at 288 216 64 48", kMciOk, plat::Rect::fromSize(288, 216, 64, 48)},
      {"put Animation window at 160 190 320 100", kMciOk, plat::Rect::fromSize(160, 190, 320, 100)},
      {"put Animation window at -200 -200 200 200", kMciOk, plat::Rect::fromSize(-200, -200, 200, 200)},
      {"put Animation window at 1 2 3", kMciErrMissingParameter, plat::Rect::fromSize(-200, -200, 200, 200)},
  };
  // The last row has three numbers where four are needed, so the window must stay where the third
  // row put it.
  for (const Case& c : cases) {
    EXPECT_EQ(send(c.command).error, c.error) << c.command;
    EXPECT_EQ(ws->placement(window()), c.placement) << c.command;
    const plat::Surface* s = ws->surface(window());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width(), c.placement.width()) << c.command;
    // The far corner shows the colour only if the picture fills the window's whole new size, not
    // just its first 64 by 48 pixels.
    EXPECT_TRUE(testsupport::nearColour(s->at(s->width() - 1, s->height() - 1), kColours[0])) << c.command;
  }
}

TEST_F(MciVideo, PlaysPictureByPictureOnTheClockAndStopsAtTheEnd) {
  ASSERT_EQ(open().error, kMciOk);
  ASSERT_EQ(send("play Animation").error, kMciOk);
  struct Step {
    uint32_t at;  // ms after the play
    std::size_t picture;
    const char* mode;
  } steps[] = {{0, 0, "playing"},   {50, 0, "playing"},  {150, 1, "playing"}, {250, 2, "playing"},
               {450, 4, "playing"}, {590, 5, "playing"}, {700, 5, "stopped"}};
  uint32_t now = 0;
  for (const Step& s : steps) {
    // The steps count from the play, so only the difference is run: from 450 to 590 is 140 ms.
    // Picture 5 is due from 500 and stays after the end at 600.
    run(s.at - now);
    now = s.at;
    EXPECT_TRUE(testsupport::nearColour(shown(), kColours[s.picture])) << "at " << s.at;
    EXPECT_EQ(mode(), s.mode) << "at " << s.at;
  }
  EXPECT_EQ(send("status Animation position").text, "600");
  // Played again after its end, it starts over.
  ASSERT_EQ(send("play Animation").error, kMciOk);
  // Read before any message pass, so play itself must bring back the first picture.
  EXPECT_TRUE(testsupport::nearColour(shown(), kColours[0]));
  EXPECT_EQ(mode(), "playing");
}

TEST_F(MciVideo, RepeatLoopsAndALatePassSkipsWholeLoops) {
  ASSERT_EQ(open().error, kMciOk);
  ASSERT_EQ(send("play Animation repeat").error, kMciOk);
  EXPECT_TRUE(mciState().videoRepeating);
  // 650 ms is 50 into the second loop, so picture 0; 230 more make 880, which is 280 into it, so
  // picture 2.
  run(650);
  EXPECT_TRUE(testsupport::nearColour(shown(), kColours[0]));
  run(230);
  EXPECT_TRUE(testsupport::nearColour(shown(), kColours[2]));
  EXPECT_EQ(mode(), "playing");
  // A long step of the start-up: no pass for six loops and a bit.
  plat::clock::advance(6 * 600 + 120);
  // 880 + 3720 is 4600, or seven loops and 400 ms: one pass must land on picture 4 without playing
  // the loops between.
  ws->processPendingMessagesOnce();
  EXPECT_TRUE(testsupport::nearColour(shown(), kColours[4]));
  EXPECT_EQ(mode(), "playing");
  ASSERT_EQ(send("stop Animation").error, kMciOk);
  EXPECT_EQ(mode(), "stopped");
  run(300);
  EXPECT_TRUE(testsupport::nearColour(shown(), kColours[4])) << "a stopped video keeps its picture";
}

TEST_F(MciVideo, PauseHoldsThePictureAndResumeGoesOn) {
  ASSERT_EQ(open().error, kMciOk);
  send("play Animation");
  run(250);
  ASSERT_EQ(send("pause Animation").error, kMciOk);
  EXPECT_EQ(mode(), "paused");
  // Had the pause not held, 550 ms would show picture 5; the 100 ms after the resume count from
  // 250 and reach picture 3.
  run(300);
  EXPECT_TRUE(testsupport::nearColour(shown(), kColours[2]));
  ASSERT_EQ(send("resume Animation").error, kMciOk);
  run(100);
  EXPECT_TRUE(testsupport::nearColour(shown(), kColours[3]));
  EXPECT_EQ(mode(), "playing");
}

TEST_F(MciVideo, CloseTakesTheWindowWithIt) {
  // The second round opens under the same alias, which also shows that the first close released
  // it.
  for (const char* close : {"close Animation", "close all"}) {
    ASSERT_EQ(open().error, kMciOk) << close;
    send("play Animation repeat");
    const plat::gui::Hwnd w = window();
    ASSERT_EQ(send(close).error, kMciOk) << close;
    EXPECT_FALSE(ws->isWindow(w)) << close;
    EXPECT_EQ(mciState().videoAlias, "") << close;
    run(200);  // its timer is gone too
  }
}

TEST_F(MciVideo, ADeviceLeftOpenLeavesTheNextWindowSystemAlone) {
  ASSERT_EQ(open().error, kMciOk);
  send("play Animation repeat");
  const plat::gui::Hwnd old = window();
  // The device still holds a handle from the system replaced here, and ws must follow so that
  // run() passes messages in the new one.
  ws = &plat::gui::initWith(std::make_unique<plat::gui::HeadlessBackend>(plat::Size{640, 480}));
  // A window of the new system that got the video window's handle, with a timer of the same id.
  plat::gui::Hwnd same = 0;
  for (int i = 0; i < 1000 && same != old; ++i) same = ws->createWindow(0, plat::Rect::fromSize(0, 0, 10, 10));
  ASSERT_EQ(same, old);
  int fired = 0;
  ws->setTimer(same, 1, 10, [&](uint32_t) { ++fired; });
  // Closing must neither destroy the window that now bears the old handle nor stop its timer.
  ASSERT_EQ(send("close all").error, kMciOk);
  EXPECT_TRUE(ws->isWindow(same));
  run(30);
  EXPECT_GT(fired, 0);
}

TEST_F(MciVideo, FailuresAnswerWithTheirCodes) {
  std::ofstream(host("C:\\w\\text.avi")) << "no video in here";
  struct Case {
    std::string command;
    int32_t error;
  } cases[] = {
      {"status Animation mode", kMciErrInvalidDevice},
      {"open \"C:\\w\\missing.avi\" type mpegVideo alias Animation", kMciErrFileNotFound},
      {"open \"C:\\w\\text.avi\" type mpegVideo alias Animation", kMciErrInvalidFile},
      {"open \"C:\\w\\v.avi\" type mpegVideo alias Animation", kMciOk},
      {"open \"C:\\w\\v.avi\" type mpegVideo alias Second", kMciErrDuplicateAlias},
      {"status Animation volume", kMciErrUnrecognizedCommand},
      {"put Animation window at x y 10 10", kMciErrMissingParameter},
  };
  // Order matters: the status comes before any open, the two failed opens must not block the good
  // one, and a second video is refused even under another alias.
  for (const Case& c : cases) EXPECT_EQ(send(c.command).error, c.error) << c.command;
}

}  // namespace
