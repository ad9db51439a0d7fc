/*
 * Drives the timer window through its ticks and checks the three jobs it does there: answering
 * conversion requests that arrive as a file, handing finished downloads on for import, and
 * redrawing engine views. Some tests call a tick directly; others let the message loop run on a
 * fake clock, so that the timers fire by themselves. A request travels as thread variables saved
 * to a text file, and its answer comes back the same way. What the window asks of its surroundings
 * ends up in the log of RecordingWindowCalls.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "InstallationFixture.h"
#include "RecordingWindowCalls.h"
#include "foundation/TimerWindow.h"
#include "platform/gui/Gui.h"
#include "platform/gui/HeadlessBackend.h"
#include "platform/files/Failures.h"
#include "platform/threadvars/ThreadVars.h"

namespace {

namespace tv = plat::threadvars;

const std::string kFolder = "C:\\Quelbo\\Morvel4\\Program\\";
const std::string kRequest = kFolder + "convertRequest.dat";
const std::string kResult = kFolder + "convertResult.dat";

class TimerWindowTest : public InstallationFixture {
 protected:
  void SetUp() override {
    InstallationFixture::SetUp();
    // Thread variables are not part of the context and would outlast a test, so they are emptied
    // before and after each one.
    tv::TV_RemoveAll();
    context.values.ProgramFolder = kFolder;
    services = std::make_unique<WindowServices>(context);
    calls = std::make_unique<RecordingWindowCalls>(*services);
    window = &services->timerWindow();
    // A download counts as running as long as its address is in the set.
    window->isDownloadActive = [this](std::string_view url) { return active.count(std::string(url)) ? 1 : 0; };
  }
  void TearDown() override {
    // Members are destroyed in reverse order, which would take calls away before services.
    // Dropping services here first means no timer can reach a recorder that is gone.
    services.reset();
    tv::TV_RemoveAll();
    InstallationFixture::TearDown();
  }

  // The message loop for `ms` milliseconds of the fake clock.
  static void run(uint32_t ms) {
    // Both ends count: run(200) makes 21 passes and moves the clock on by 210 ms.
    for (uint32_t t = 0; t <= ms; t += 10) {
      plat::gui::ws().processPendingMessagesOnce();
      plat::clock::advance(10);
    }
  }
  static void writeRequest(const std::string& taskId, const std::string& infoOnly) {
    // Saving writes the variables that are set, so others must be gone before. They are emptied
    // again afterwards, so that the window can only know the request from the file.
    tv::TV_RemoveAll();
    tv::VSet("QuelbO_Request_Taskid", taskId);
    tv::VSet("QuelbO_Request_Infoonly", infoOnly);
    ASSERT_EQ(tv::TV_SaveValueTextFile(kRequest), 1);
    tv::TV_RemoveAll();
  }
  static std::map<std::string, std::string> readResult() {
    std::map<std::string, std::string> values;
    // No answer file gives an empty map, which is how a table row says that nothing was answered.
    if (!plat::files::fileExists(kResult)) return values;
    tv::TV_RemoveAll();
    tv::TV_LoadValueTextFile(kResult);
    for (const char* key : {"QuelbO_Result_Taskid", "quelbo_result_title", "quelbo_result_author",
                            "quelbo_result_duration", "quelbo_test"})
      values[key] = tv::VGet(key);
    return values;
  }

  FoundationContext context;
  std::unique_ptr<WindowServices> services;
  std::unique_ptr<RecordingWindowCalls> calls;
  iconForm* window = nullptr;
  std::set<std::string> active;
};

TEST_F(TimerWindowTest, ConversionRequests) {
  using Result = std::map<std::string, std::string>;
  // Title and author are the values RecordingWindowCalls starts with.
  const Result facts7 = {{"QuelbO_Result_Taskid", "7"},
                         {"quelbo_result_title", "My Song"},
                         {"quelbo_result_author", "Me"},
                         {"quelbo_result_duration", "103"},
                         {"quelbo_test", "QB4CONV"}};
  struct Case {
    std::string name;
    std::string raw;  // written as it stands when not empty
    std::string taskId, infoOnly;
    bool polled;
    bool requestLeft;
    Result result;
  };
  Result facts8 = facts7;
  facts8["QuelbO_Result_Taskid"] = "8";
  // An info value other than 0 asks for facts only, and a task id is rounded, so "7.6" is answered
  // as 8. A request that is too short or not polled yet stays on disk, while one whose id comes to
  // 0 is removed without an answer.
  const std::vector<Case> cases = {
      {"nine bytes are not a request yet", "123456789", "", "", true, true, {}},
      {"facts only", "", "7", "1", true, false, facts7},
      {"any other number asks for facts", "", "7", "-2", true, false, facts7},
      {"task id to the nearest whole number", "", "7.6", "1", true, false, facts8},
      {"not polled before a wizard or the menu ran", "", "7", "1", false, true, {}},
      {"task id 0 is removed unanswered", "", "0", "1", true, false, {}},
      {"a non-numeric task id is removed unanswered", "", "abc", "1", true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must succeed even when there is no answer file, as in the first row.
    EXPECT_TRUE(plat::files::deleteFile(kResult));
    if (c.raw.empty())
      writeRequest(c.taskId, c.infoOnly);
    else
      write("Quelbo/Morvel4/Program/convertRequest.dat", c.raw);
    services->values.ConversionPollFlag = c.polled;
    calls->log.clear();
    window->BTimer2_Timer();
    EXPECT_EQ(plat::files::fileExists(kRequest), c.requestLeft);
    EXPECT_EQ(readResult(), c.result);
    EXPECT_EQ(services->values.LastConversionTaskId, 0);
    // Reading title, author and length is not logged, so an empty log means that no command went
    // to the engine or the surface.
    EXPECT_TRUE(calls->log.empty());
  }
}

TEST_F(TimerWindowTest, TheSameTaskIdIsServedAgainOnTheTimer) {
  services->values.ConversionPollFlag = true;
  // The same id comes twice. The window has to forget an id once its request is removed, or the
  // second round would be passed over as already served.
  for (int round = 0; round < 2; ++round) {
    writeRequest("42", "1");
    EXPECT_TRUE(plat::files::deleteFile(kResult));
    run(200);
    EXPECT_FALSE(plat::files::fileExists(kRequest)) << round;
    EXPECT_EQ(readResult()["QuelbO_Result_Taskid"], "42") << round;
  }
}

TEST_F(TimerWindowTest, VideoJobRendersThenInterleavesAndPutsTheScreenBack) {
  services->values.ConversionPollFlag = true;
  services->values.ExternalModalFlag = 1;
  // The job must clear away an answer left from before, and it writes none of its own.
  write("Quelbo/Morvel4/Program/convertResult.dat", "stale result");
  writeRequest("9", "0");
  const uint32_t now = plat::clock::now();
  window->BTimer2_Timer();

  // The order matters: the picture is rendered into videoTemp.avi first, because the interleaving
  // step takes that file as its input. Both steps start from bar 4, the recorder's firstBar, hence
  // the second seek. After that the escape message, the scene and the mouse pointer are put back.
  const std::vector<std::string> expected = {
      "UB_UpdateWindow",
      "R_SeekToBar 4",
      "R_DoLive3DExport " + kFolder + "videoTemp.avi -1 -1 320 240 12 []",
      "R_SeekToBar 4",
      "R_ExportInterleaved " + kFolder + "videoIntTemp.avi " + kFolder + "videoTemp.avi",
      "UB_UpdateWindow",
      "escMessage false",
      "SceneSwitch -1 0 0 0 0 0 0 0 0 0 0 quiet",
      "Scene_ResetSceneModal",
      "UB_UpdateWindow",
      "UB_MausZeiger",
      "R_SendProxyCommand MousePointerWait 0",
  };
  EXPECT_EQ(calls->log, expected);
  EXPECT_FALSE(plat::files::fileExists(kRequest));
  EXPECT_FALSE(plat::files::fileExists(kResult));
  // Exact, since the fake clock does not move during a direct tick.
  EXPECT_EQ(calls->escBlockedUntil, now + 2000);
  EXPECT_EQ(services->values.ExternalModalFlag, 1);
  EXPECT_EQ(services->values.LastConversionTaskId, 0);
}

// A program folder that takes no change (a read-only installation) keeps
// the request: it is served once, not again at every tick, and a request
// of another task id is served when it comes.
TEST_F(TimerWindowTest, ARequestThatCannotBeRemovedIsServedOnce) {
  // How often a request was served: its answer's write tried (and refused
  // there), or its job rendered.
  uint64_t failedBefore = 0;
  const struct {
    const char* name;
    const char* infoOnly;
    std::function<std::size_t()> served;
  } cases[] = {
      {"facts only", "1", [&] { return std::size_t(plat::files::failures() - failedBefore); }},
      {"video job", "0",
       [&] {
         return std::size_t(std::count_if(calls->log.begin(), calls->log.end(), [](const std::string& call) {
           return call.rfind("R_DoLive3DExport", 0) == 0;
         }));
       }},
  };
  // Without write permission on the folder no file in it can be removed or created. Root is not
  // held back by these permission bits, so the test needs an ordinary user.
  const std::filesystem::path folder = host("Quelbo/Morvel4/Program");
  services->values.ConversionPollFlag = true;
  int taskId = 50;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const int round : {1, 2}) {
      // Written while the folder still takes changes. Each round has a new id, 51 and 52 for
      // facts, 53 and 54 for video, because a request that stays on disk is told from a new one by
      // its id.
      writeRequest(std::to_string(++taskId), c.infoOnly);
      ::chmod(folder.c_str(), 0555);
      calls->log.clear();
      failedBefore = plat::files::failures();
      // Long enough for many ticks, of which just one may serve the request.
      run(2000);
      ::chmod(folder.c_str(), 0755);
      EXPECT_TRUE(plat::files::fileExists(kRequest));
      EXPECT_EQ(c.served(), 1u) << "round " << round;
    }
  }
}

TEST_F(TimerWindowTest, FinishedDownloadsAreTakenInInOrderTenATick) {
  DownloadQueue& queue = services->values.downloadQueue;
  for (int i = 1; i <= 4; ++i) queue.add("http://a/" + std::to_string(i), "T" + std::to_string(i));
  // Only the first download is still running, yet the three behind it wait as well, which keeps
  // the imports in the order of the queue.
  active.insert("http://a/1");
  window->BTimer2_Timer();
  EXPECT_TRUE(calls->log.empty());
  EXPECT_EQ(queue.addresses.size(), 4u);

  active.clear();
  window->BTimer2_Timer();
  EXPECT_EQ(calls->log, (std::vector<std::string>{"ImportDroppedFiles T1", "ImportDroppedFiles T2",
                                                  "ImportDroppedFiles T3", "ImportDroppedFiles T4"}));

  for (int i = 1; i <= 12; ++i) queue.add("http://b/" + std::to_string(i), "U" + std::to_string(i));
  calls->log.clear();
  window->BTimer2_Timer();
  // A tick takes at most ten: U1 to U10 now, U11 and U12 on the next. The log is not emptied in
  // between, so it then holds 12.
  EXPECT_EQ(calls->log.size(), 10u);
  EXPECT_EQ(calls->log.back(), "ImportDroppedFiles U10");
  window->BTimer2_Timer();
  EXPECT_EQ(calls->log.size(), 12u);
  EXPECT_TRUE(queue.addresses.empty());
  EXPECT_TRUE(queue.targets.empty());
}

TEST_F(TimerWindowTest, EngineViewsRedrawnWhileModalAndInTheThreeDStudio) {
  struct Case {
    std::string scene;
    int32_t modal;
    int ticks;
    int redraws;
  };
  // In the animator scene the first five ticks only count and each later one redraws, so 8 ticks
  // give 3 redraws. The scene name is compared without regard to capitals.
  const std::vector<Case> cases = {
      {"MAIN", 1, 3, 3},      // every tick while an outside window is modal
      {"ANIMATOR", 0, 5, 0},  // the 3D refresh waits for five ticks
      {"ANIMATOR", 0, 8, 3}, {"animator", 0, 8, 3}, {"MAIN", 0, 8, 0},
  };
  for (const Case& c : cases) {
    // New services for each row let the tick count start at 0. The window pointer from SetUp
    // belongs to the old services, so the timer window has to be asked for again below.
    services = std::make_unique<WindowServices>(context);
    calls = std::make_unique<RecordingWindowCalls>(*services);
    calls->scene = c.scene;
    services->values.ExternalModalFlag = c.modal;
    for (int i = 0; i < c.ticks; ++i) services->timerWindow().Btimer_Timer();
    EXPECT_EQ(static_cast<int>(calls->log.size()), c.redraws) << c.scene << " " << c.ticks;
  }
}

TEST_F(TimerWindowTest, TimersFireInsideAModalLoop) {
  plat::gui::WindowSystem& ws = plat::gui::ws();
  // With this flag each tick redraws, so the number of redraws shows how often the timer fired.
  services->values.ExternalModalFlag = 1;
  const plat::gui::Hwnd dialog =
      ws.createWindow(0, plat::Rect::fromSize(0, 0, 10, 10), plat::gui::style::Popup | plat::gui::style::Visible);
  const uint32_t end = plat::clock::now() + 400;
  ws.runModalLoop(dialog, [&] { return plat::clock::reached(plat::clock::now(), end); });
  const auto redraws = std::count(calls->log.begin(), calls->log.end(), "R_UpdateDisplayWindows");
  // One redraw of leeway, because the first and last tick need not line up with the 400 ms.
  EXPECT_GE(redraws, 9);
  EXPECT_LE(redraws, 10);
}

}  // namespace
