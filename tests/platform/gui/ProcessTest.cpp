// One instance at a time, outside programs run while messages flow.
#include "GuiFixture.h"

#include <cstdlib>

#include "platform/gui/Gui.h"
#include "platform/gui/Process.h"
#include "support/TempDir.h"

namespace guitest {
namespace {

TEST(Process, OnlyOneInstanceHoldsTheLock) {
  testsupport::TempDir dir;
  {
    InstanceLock first = lockInstance(dir.path(), "quelbo");
    EXPECT_TRUE(first.held());
    EXPECT_FALSE(lockInstance(dir.path(), "quelbo").held());
    EXPECT_TRUE(lockInstance(dir.path(), "quelbo").heldByAnother());
    EXPECT_TRUE(lockInstance(dir.path(), "other").held());
    InstanceLock moved = std::move(first);
    EXPECT_TRUE(moved.held());
    EXPECT_FALSE(lockInstance(dir.path(), "quelbo").held());
  }
  EXPECT_TRUE(lockInstance(dir.path(), "quelbo").held());
}

// A lock file that cannot be made (a read-only installation; as the
// superuser, a folder in the way or a missing folder) is nobody's lock: the
// start goes on instead of taking it for another instance.
TEST(Process, ALockThatCannotBeMadeIsNotAnotherInstance) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.path() / "folder" / "quelbo.lock");
  for (const std::filesystem::path& folder : {dir.path() / "missing", dir.path() / "folder"}) {
    const InstanceLock lock = lockInstance(folder, "quelbo");
    EXPECT_FALSE(lock.held()) << folder;
    EXPECT_FALSE(lock.heldByAnother()) << folder;
    EXPECT_NE(lock.error(), 0) << folder;
  }
}

TEST(Process, WaitingForAProgramKeepsTimersRunning) {
  plat::clock::useFakeClock(1000);
  WindowSystem& ws = initWith(std::make_unique<HeadlessBackend>(Size{100, 100}));
  int ticks = 0;
  ws.setTimer(0, 0, 10, [&](uint32_t) { ++ticks; });
  EXPECT_EQ(runProgramAndWait({"/bin/sh", "-c", "sleep 0.2; exit 3"}), 3);
  EXPECT_GT(ticks, 2);
  EXPECT_EQ(runProgramAndWait({"/nonexistent/program"}), -1);
  EXPECT_EQ(runProgramAndWait({}), -1);
  shutdown();
  plat::clock::useRealClock();
}

TEST(Process, OpeningWithTheDesktopNeedsAHandler) {
  const char* old = std::getenv("PATH");
  const std::string saved = old ? old : "";
  setenv("PATH", "/nonexistent", 1);
  EXPECT_FALSE(openWithDesktop("/tmp/x.txt"));
  setenv("PATH", saved.c_str(), 1);
  EXPECT_FALSE(openWithDesktop(""));
}

}  // namespace
}  // namespace guitest
