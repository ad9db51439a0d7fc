/*
 * Sets up files, clock, fonts and window system for a test in that order, and undoes it starting
 * from the window system. All of these are process-wide, so two worlds should not overlap.
 */
#include "support/world/HeadlessWorld.h"

#include <memory>

#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gfx/Font.h"
#include "platform/gui/Gui.h"
#include "platform/gui/HeadlessBackend.h"
#include "support/DemoInstallation.h"

namespace testsupport {

HeadlessWorld::HeadlessWorld(uint32_t clockStart, Root root, plat::Size screen) {
  if (root != Root::Process) {
    // Both values must be read before setRoot and setCurrentFolder replace them; the destructor
    // restores them only if they were saved.
    saved_ = Saved{plat::files::root(), plat::files::currentFolder()};
    if (root == Root::Demo) {
      demoInstalled_ = copyDemoInstallation(root_.path());
    } else {
      std::filesystem::create_directories(demoProgramFolder(root_.path()));
    }
    plat::files::setRoot(root_.path());
    if (root == Root::Empty || demoInstalled_) plat::files::setCurrentFolder(kProgramFolder);
  }
  plat::clock::useFakeClock(clockStart);
  plat::fonts().reset();
  // initWith replaces whatever an earlier test may have left running.
  ws_ = &plat::gui::initWith(std::make_unique<plat::gui::HeadlessBackend>(screen));
}

HeadlessWorld::~HeadlessWorld() {
  // A test may already have shut the window system down itself.
  if (plat::gui::running()) plat::gui::shutdown();
  plat::fonts().reset();
  plat::clock::useRealClock();
  if (demoInstalled_) keepDemoInstallation(root_.path());
  if (saved_) {
    plat::files::setRoot(saved_->root);
    plat::files::setCurrentFolder(saved_->currentFolder);
  }
}

void HeadlessWorld::run(uint32_t ms, uint32_t step) {
  ws_->processPendingMessagesOnce();
  // Time moves in whole steps: run(25, 10) makes passes at 0, 10, 20 and 30 ms. A step of 0 would
  // never end.
  for (uint32_t t = 0; t < ms; t += step) {
    plat::clock::advance(step);
    ws_->processPendingMessagesOnce();
  }
}

std::filesystem::path HeadlessWorld::programFolder() const { return demoProgramFolder(root_.path()); }

}  // namespace testsupport
