// Quelbo: starts the platform (the backend its settings choose), runs the
// program's main module and returns the exit status it ended with.
//
// Headless and without an input script, nobody can look at or close the
// program, so it shows its main scene for a moment, writes the screen to
// <root>/screenshot.png and ends. A second start while the program runs ends
// at once, so it says that instead.
#include <malloc.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/UniMatrix.h"
#include "foundation/SystemFacts.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/gui/InputScript.h"
#include "platform/video/VideoLibraries.h"

namespace {

void watchHeadlessRun(plat::gui::WindowSystem& ws) {
  if (std::string(ws.backend().name()) != "headless" || ws.inputScript() != nullptr) return;
  const std::string shot = (plat::files::root() / "screenshot.png").string();
  ws.setInputScript(std::make_unique<plat::gui::InputScript>(
      plat::gui::InputScript::parse("wait 2000\nscreenshot " + shot + "\n")));
  std::printf("quelbo: headless; the main scene goes to %s\n", shot.c_str());
}

}  // namespace

int main() {
  // Pictures and window surfaces are large and come and go while the
  // program starts: a fixed threshold keeps each in its own mapping, handed
  // back when it is freed, where the allocator's moving threshold would
  // soon keep them on the heap for good.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  plat::gui::WindowSystem& ws = plat::gui::init();
  // After the window system's set-up, which loads libraries of its own.
  plat::video::loadVideoLibrariesAhead();
  int32_t exitCode = 0;
  {
    // The process ends by leaving main, so everything is released in order.
    UniMatrix::Hooks hooks;
    hooks.endProcess = [&exitCode](int32_t code) { exitCode = code; };
    UniMatrix program(std::move(hooks));
    // The start-up asks the same question first thing and ends without a word.
    if (program.services().foundation.facts.otherInstanceRunning())
      std::fprintf(stderr, "quelbo: already running on %s; this start ends\n", plat::files::root().string().c_str());
    else
      watchHeadlessRun(ws);
    program.Main();
  }
  plat::gui::shutdown();
  return exitCode;
}
