// The start-up's video player: the media commands of the intro and the
// preloader in order, which files it takes, what ends the intro, the Shift
// skip, and where the video windows go on screens of several sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "ui/qB_VideoPlayer.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/gui/VirtualKeys.h"
#include "support/kit/RecordingSkin.h"
#include "support/program/ProgramWorld.h"

namespace {

using Log = std::vector<std::string>;
using plat::gui::vk::Escape;
using plat::gui::vk::LButton;
using plat::gui::vk::Shift;

// Both folders end in a backslash because file names are appended to them as they stand.
constexpr const char* kMedia = "C:\\WINDOWS\\quelboMedia\\Morvel4\\";
constexpr const char* kProgram = "C:\\Quelbo\\Morvel4\\Program\\";

// The foundation's cursor words (the hourglass is "UB_MausUhr").
class CursorWords : public SkinEngineCalls {
 public:
  explicit CursorWords(Log& log) : log_(log) {}
  int32_t UniversalBefehl(std::string_view word) override {
    log_.push_back("cursor " + std::string(word));
    return 1;
  }

 private:
  // This is the fixture's own log, so the cursor words stand in one sequence with the skin notes
  // and the media commands, and a test can check the order across all three.
  Log& log_;
};

// The answer to one status query, and what the user does just before it.
struct Poll {
  // A value other than 0 makes the query fail with that code, and the mode is then not copied into
  // the answer.
  int32_t error = 0;
  const char* mode = "playing";
  // 0 presses nothing. LButton goes in as a mouse button, and another value as a key. It stays
  // down until the test lets it go.
  int keyDown = 0;
};

class VideoPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    services().foundation.neighbours.setSkinEngine(&cursor);
    skin.onNote = [this](const std::string& line) { log.push_back("skin " + line); };
    app.setSkinEngine(&skin);
    app.services = &services();
    app.state.ProgramFolder = kProgram;
  }
  void TearDown() override {
    // The player goes first because its destructor can still send a close command, which needs the
    // log and the services. The foundation then drops its pointer to the cursor, which is
    // destroyed before the world that holds the foundation.
    player.reset();
    services().foundation.neighbours.setSkinEngine(nullptr);
  }

  ProgramServices& services() { return world.services(); }
  void file(const std::string& winPath) {
    const auto host = plat::files::toHost(winPath);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host) << "video";
  }

  // The player with the media control interface replaced by one that notes
  // every command and answers the status queries from `polls`.
  qB_VideoPlayer& make() {
    // The handle is copied once the constructor has returned. The copy is needed because mci() is
    // also called from the player's destructor, and by then reset() has already emptied the
    // pointer, so player->hWnd() could not be asked there.
    player = std::make_unique<qB_VideoPlayer>(
        app, services().foundation, [this](const char* command, char* answer, int32_t length, int32_t window) {
          return mci(command, answer, length, window);
        });
    formHandle = player->hWnd();
    return *player;
  }
  int32_t mci(const char* command, char* answer, int32_t length, int32_t window) {
    std::string text = command;
    // A command sent with another window than the form gets this suffix, so it no longer equals
    // the text a test expects. A status query marked this way is not taken for one below either.
    if (window != int32_t(formHandle)) text += " (not to the form)";
    log.push_back("mci " + text);
    if (text != "status Animation mode") return 0;
    // The time is noted before the answer is given, so the list holds the moments at which the
    // player asked.
    statusTimes.push_back(plat::clock::now());
    // With no script left the video reports that it has stopped. A test that doesn't care about
    // polling can leave the script empty, and a player that polls too long ends with one query too
    // many instead of looping forever.
    Poll p = polls.empty() ? Poll{0, "stopped"} : polls.front();
    if (!polls.empty()) polls.pop_front();
    // The press happens inside the query, so the player finds the key down as soon as this answer
    // returns, in the same round of its loop.
    if (p.keyDown == LButton)
      world.ws().injectMouseButton(plat::gui::button::Left, true);
    else if (p.keyDown != 0)
      world.ws().injectKey(p.keyDown, true);
    if (p.error == 0 && length > 0) std::strncpy(answer, p.mode, std::size_t(length));
    return p.error;
  }
  std::string form() const { return std::to_string(player->hWnd()); }
  // The text holds the current form's handle, so this can be called only after make().
  std::string opened(const std::string& path) const {
    return "mci open \"" + path + "\" type mpegVideo alias Animation parent " + form() + " style child";
  }
  // The commands from the first one with the prefix on.
  Log commands(const std::string& prefix = "mci ") const {
    Log out;
    // Each line that begins with the prefix is taken, wherever it stands in the log; lines between
    // them that begin otherwise drop out.
    for (const auto& l : log)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  void playIntros() { player->PlayIntros(services().foundation.toolBox.GetSysDir()); }

  testsupport::ProgramWorld world{1000, testsupport::HeadlessWorld::Root::Empty};
  // The order of these members matters: the cursor binds to the log, so the log comes before it,
  // and the player stands last so that it is destroyed before the things it uses.
  Log log;
  kit::RecordingSkin skin;
  CursorWords cursor{log};
  AppContext app;
  std::deque<Poll> polls;
  std::vector<uint32_t> statusTimes;
  plat::gui::Hwnd formHandle = 0;
  std::unique_ptr<qB_VideoPlayer> player;
};

TEST_F(VideoPlayer, PlaysTheIntroToItsEndAndThenLoopsThePreloader) {
  file(std::string(kMedia) + "intro_int.avi");
  file(std::string(kMedia) + "preloader_int.avi");
  // Both "playing" and "seeking" keep the intro going; the third answer ends it. A fourth query
  // would show as an extra line in the log.
  polls = {{0, "playing"}, {0, "seeking"}, {0, "stopped"}};
  make();
  EXPECT_FALSE(world.ws().isShown(player->hWnd())) << "hidden until a video opens";
  // Taken before PlayIntros, so the first expected time, 170, also contains what passes before the
  // play command.
  const uint32_t start = plat::clock::now();
  playIntros();
  // The places follow from the 1024 by 768 screen: (1024 - 480) / 2 = 272 and (768 - 360) / 2 =
  // 204 for the intro, 352 and 334 for the 320 by 100 preloader. The intro is moved off the screen
  // before it is closed, and the preloader opens only after that.
  EXPECT_EQ(log, (Log{"skin UB_NULLMAUS", "mci close all", opened(std::string(kMedia) + "intro_int.avi"),
                      "mci put Animation window at 272 204 480 360", "mci play Animation", "mci status Animation mode",
                      "mci status Animation mode", "mci status Animation mode",
                      "mci put Animation window at -200 -200 200 200", "mci close Animation",
                      opened(std::string(kMedia) + "preloader_int.avi"), "mci put Animation window at 352 334 320 100",
                      "mci play Animation repeat", "skin UB_NULLMAUS"}));
  EXPECT_TRUE(app.state.PreloaderRunning);
  // The first poll 100 ms after the play, then every 50 ms.
  EXPECT_EQ(statusTimes, (std::vector<uint32_t>{start + 170, start + 220, start + 270}));
  EXPECT_TRUE(world.ws().isShown(player->hWnd()));
  EXPECT_EQ(world.ws().windowRect(player->hWnd()), plat::Rect::fromSize(0, 0, 1024, 768));
  EXPECT_EQ(world.ws().exStyleOf(player->hWnd()) & plat::gui::exstyle::ToolWindow, plat::gui::exstyle::ToolWindow)
      << "no task-bar button";
}

TEST_F(VideoPlayer, TakesEachVideoFromTheMediaFolderFirstAndByTheDecoder) {
  struct Case {
    const char* name;
    // The letter before the colon names the folder: M media, P program, S system. It is resolved
    // by where() below.
    std::vector<std::string> files;
    std::string intro;      // "" none
    std::string preloader;  // "" none
  } cases[] = {
      {"without the decoder the _int videos",
       {"M:intro.avi", "M:intro_int.avi", "M:preloader.avi", "M:preloader_int.avi"},
       "M:intro_int.avi",
       "M:preloader_int.avi"},
      {"with the decoder the others",
       {"S:mpg4ds32.ax", "M:intro.avi", "M:intro_int.avi", "M:preloader.avi"},
       "M:intro.avi",
       "M:preloader.avi"},
      {"the media folder before the program folder",
       {"M:intro_int.avi", "P:intro_int.avi", "P:preloader_int.avi"},
       "M:intro_int.avi",
       "P:preloader_int.avi"},
      {"no intro: the preloader alone", {"M:preloader_int.avi"}, "", "M:preloader_int.avi"},
      {"with the decoder but only _int videos: none",
       {"S:mpg4ds32.ax", "M:intro_int.avi", "M:preloader_int.avi"},
       "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Files of the case before would change the choice. The media and system folders both lie
    // below C:\WINDOWS, so two removals clear all three places.
    std::filesystem::remove_all(plat::files::toHost("C:\\WINDOWS"));
    std::filesystem::remove_all(plat::files::toHost(kProgram));
    // The letter picks the folder and substr(2) drops it with its colon, so "P:intro_int.avi"
    // becomes the program folder followed by "intro_int.avi".
    auto where = [](const std::string& f) {
      const std::string folder = f[0] == 'M' ? kMedia : f[0] == 'P' ? kProgram : "C:\\WINDOWS\\SYSTEM32\\";
      return folder + f.substr(2);
    };
    for (const std::string& f : c.files) file(where(f));
    log.clear();
    polls.clear();
    make();
    playIntros();
    // Comparing the whole list of opens checks the order as well, and that no further file was
    // tried.
    const Log opens = commands("mci open");
    Log expected;
    if (!c.intro.empty()) expected.push_back(opened(where(c.intro)));
    if (!c.preloader.empty()) expected.push_back(opened(where(c.preloader)));
    EXPECT_EQ(opens, expected);
    EXPECT_TRUE(app.state.PreloaderRunning);
    // Set back so that the next case has to raise the flag itself.
    app.state.PreloaderRunning = false;
    player.reset();
  }
}

TEST_F(VideoPlayer, NoVideoLeavesTheHourglassAndTheFormHidden) {
  make();
  playIntros();
  EXPECT_EQ(log, (Log{"skin UB_NULLMAUS", "mci close all", "cursor UB_MausUhr"}));
  EXPECT_TRUE(app.state.PreloaderRunning) << "there is nothing to stop, yet the start-up sends its stop";
  EXPECT_FALSE(world.ws().isShown(player->hWnd()));
}

TEST_F(VideoPlayer, ShiftHeldSkipsEverything) {
  file(std::string(kMedia) + "intro_int.avi");
  file(std::string(kMedia) + "preloader_int.avi");
  struct Case {
    const char* name;
    bool pressed, released;
    bool skipped;
  } cases[] = {
      {"held", true, false, true},
      {"pressed and let go before the start", true, true, false},
      {"not touched", false, false, false},
  };
  // What counts is whether Shift is down when the intros start; an earlier press that was let go
  // does not skip them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    app.state.PreloaderRunning = false;
    if (c.pressed) world.ws().injectKey(Shift, true);
    if (c.released) world.ws().injectKey(Shift, false);
    make();
    playIntros();
    if (c.skipped) {
      // The whole log is this one word: a skip happens before the skin note and before "close
      // all".
      EXPECT_EQ(log, (Log{"cursor UB_MausUhr"}));
      EXPECT_FALSE(app.state.PreloaderRunning);
      EXPECT_FALSE(world.ws().isShown(player->hWnd()));
    } else {
      // The script is empty, so the intro ends at its first query and the preloader follows, which
      // makes two opens.
      EXPECT_EQ(commands("mci open").size(), 2u);
      EXPECT_TRUE(app.state.PreloaderRunning);
    }
    // The held case leaves Shift down, and the next case would then be skipped too.
    world.ws().injectKey(Shift, false);
    player.reset();
  }
}

// There is no preloader file here, so the commands that end the intro are the last ones in the
// log.
TEST_F(VideoPlayer, TheIntroEndsAtTheFirstPollThatSaysSo) {
  file(std::string(kMedia) + "intro_int.avi");
  struct Case {
    const char* name;
    std::deque<Poll> polls;
    std::size_t queries;
  } cases[] = {
      {"it ends by itself", {{0, "playing"}, {0, "Stopped"}}, 2},
      {"its status fails", {{0, "playing"}, {277, ""}}, 2},
      {"it cannot be played", {{263, ""}}, 1},
      {"it is paused from outside", {{0, "paused"}}, 1},
      {"Escape", {{0, "playing"}, {0, "playing", Escape}}, 2},
      {"the left mouse button", {{0, "playing", LButton}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    polls = c.polls;
    make();
    playIntros();
    // The count shows that the intro ended in the very round of the event. In the Escape case the
    // key goes down during the second query, which still says "playing"; a player that missed it
    // would ask a third time.
    EXPECT_EQ(commands("mci status").size(), c.queries);
    const Log all = commands();
    // Stops the test here if the log is too short for the step back from its end below.
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(Log(all.end() - 2, all.end()),
              (Log{"mci put Animation window at -200 -200 200 200", "mci close Animation"}));
    world.ws().injectKey(Escape, false);
    world.ws().injectMouseButton(plat::gui::button::Left, false);
    player.reset();
  }
}

// Each place is (screen - video) / 2 in whole numbers. 1023 gives 543 / 2 = 271 for the intro, and
// 401 gives -79 / 2 = -39, where rounding down would give -40.
TEST_F(VideoPlayer, VideoWindowsAreCentredOnTheScreen) {
  file(std::string(kMedia) + "intro_int.avi");
  file(std::string(kMedia) + "preloader_int.avi");
  struct Case {
    plat::Size screen;
    const char* intro;
    const char* preloader;
  } cases[] = {
      {{1024, 768}, "272 204 480 360", "352 334 320 100"},
      {{800, 600}, "160 120 480 360", "240 250 320 100"},
      {{1280, 1024}, "400 332 480 360", "480 462 320 100"},
      {{1023, 767}, "271 203 480 360", "351 333 320 100"},
      // Smaller than the video: negative places, halves cut toward zero.
      {{401, 301}, "-39 -29 480 360", "40 100 320 100"},
      {{300, 90}, "-90 -135 480 360", "-10 -5 320 100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
    ASSERT_TRUE(world.ws().setScreenSize(c.screen));
    log.clear();
    make();
    playIntros();
    const Log puts = commands("mci put");
    EXPECT_EQ(puts, (Log{std::string("mci put Animation window at ") + c.intro,
                         "mci put Animation window at -200 -200 200 200",
                         std::string("mci put Animation window at ") + c.preloader}));
    EXPECT_EQ(world.ws().windowRect(player->hWnd()), plat::Rect::fromSize(0, 0, c.screen.width, c.screen.height));
    player.reset();
  }
}

TEST_F(VideoPlayer, UnloadingClosesAVideoLeftOpen) {
  file(std::string(kMedia) + "preloader_int.avi");
  make();
  playIntros();
  // Cleared so that the log shows only what the destructor sends.
  log.clear();
  player.reset();  // a start-up that ended before CloseVideo
  EXPECT_EQ(log, (Log{"mci close Animation"}));
  make();
  playIntros();
  player->CloseVideo();
  // CloseVideo has sent its own commands by now; after this the destructor must add none.
  log.clear();
  player.reset();
  EXPECT_EQ(log, Log{}) << "closed once";
}

TEST_F(VideoPlayer, CloseVideoWaitsAMomentBeforeItCloses) {
  const uint32_t start = plat::clock::now();
  uint32_t closedAt = 0;
  // Built without make() because this test needs the time of the close command and not its text.
  // No video was opened, and CloseVideo sends the close all the same.
  player =
      std::make_unique<qB_VideoPlayer>(app, services().foundation, [&](const char* command, char*, int32_t, int32_t) {
        if (std::string(command) == "close Animation") closedAt = plat::clock::now();
        return 0;
      });
  player->CloseVideo();
  EXPECT_EQ(closedAt, start + 300);
}

}  // namespace
