// Quelbo: starts the platform (the backend its settings choose), runs the
// program's main module and returns the exit status it ended with.
//
// Headless and without an input script, nobody can look at or close the
// program, so it shows its main scene for a moment, writes the screen to
// <root>/screenshot.png and ends. A second start while the program runs ends
// at once, so it says that instead.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/StartupFigures.h"
#include "app/UniMatrix.h"
#include "foundation/SystemFacts.h"
#include "platform/clock/RealTime.h"
#include "platform/files/Files.h"
#include "platform/files/LargePages.h"
#include "platform/gfx/Font.h"
#include "platform/gui/Gui.h"
#include "platform/gui/InputScript.h"
#include "platform/gui/Settings.h"
#include "platform/video/VideoLibraries.h"

namespace {

void watchHeadlessRun(plat::gui::WindowSystem& ws) {
  if (std::string(ws.backend().name()) != "headless" || ws.inputScript() != nullptr) return;
  const std::string shot = (plat::files::root() / "screenshot.png").string();
  ws.setInputScript(
      std::make_unique<plat::gui::InputScript>(plat::gui::InputScript::parse("wait 2000\nscreenshot " + shot + "\n")));
  std::printf("quelbo: headless; the main scene goes to %s\n", shot.c_str());
}

// Nearly two thirds of the start's page faults, each some tens of
// microseconds, are the heap's first touches of its 4 KiB pages. The heap
// takes a reserve now, which it keeps (it hands memory back only past the
// reserve: up to 32 MiB stay unused at its top), and the system is asked to
// back the reserve with large pages, so that one fault makes 2 MiB where it
// made 4 KiB. Where the system gives no large pages that request does
// nothing. Gives the part of the reserve every start fills.
struct HeapPart {
  std::uintptr_t from = 0, to = 0;
};

HeapPart heapOnLargePages() {
  constexpr std::size_t kLarge = std::size_t(2) << 20;
  constexpr std::size_t kReserve = plat::files::kHeapReserve;
  constexpr std::size_t kFilledByEveryStart = std::size_t(16) << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  mallopt(M_TOP_PAD, int(kReserve));
  // Past the heap's present top, below the mapping threshold: the heap grows
  // (through a volatile, which the compiler may not leave out).
  void* volatile grown = std::malloc(kLarge);
  std::free(grown);
  const auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  const std::uintptr_t from = (start + kLarge - 1) & ~(kLarge - 1);
  if (end <= from) return {};
  ::madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
  return {from, from + std::min(end - from, kFilledByEveryStart)};
}

// Makes the part ready on a thread of its own, which leaves what is there as
// it is: the start then finds it in place.
void fillHeapPart(HeapPart part) {
#ifdef MADV_POPULATE_WRITE
  // A piece at a time: the start's own mappings wait for none longer.
  std::thread([part] {
    constexpr std::uintptr_t kPiece = std::uintptr_t(2) << 20;
    for (std::uintptr_t at = part.from; at < part.to; at += kPiece)
      ::madvise(reinterpret_cast<void*>(at), std::min(kPiece, part.to - at), MADV_POPULATE_WRITE);
  }).detach();
#else
  (void)part;
#endif
}

}  // namespace

int main() {
  // Pictures and window surfaces (up to a screen, 3 MiB) come and go many
  // times over while the program starts. Kept on the heap, a freed one's
  // memory serves the next, where a mapping of its own would be handed back
  // and every new one would fault in fresh zeroed pages (two thirds of the
  // start-up's page faults); the heap keeps up to 16 MiB unused at its top
  // for the same reason. Fixed thresholds: the allocator's moving one would
  // soon keep far larger buffers (sounds) on the heap for good.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  mallopt(M_TRIM_THRESHOLD, int(plat::files::kHeapTrimThreshold));
  const HeapPart filled = heapOnLargePages();
  // A full disk and a size limit are one failure for every write: told,
  // with the old file kept.
  plat::files::failWritesPastSizeLimit();
  // Before any window opens: a screen the skin cannot be laid out on is
  // refused here rather than with a message on a black screen.
  const plat::Size screen = plat::gui::settings::screenSize();
  if (const std::string refusal = UniMatrix::screenRefusal(plat::files::currentFolder(), screen.width, screen.height);
      !refusal.empty()) {
    std::fprintf(stderr, "quelbo: %s\n", refusal.c_str());
    return EXIT_FAILURE;
  }
  plat::gui::WindowSystem& ws = plat::gui::init();
  writeStartupFigures("window_system");
  // The system's faces, which the skin engine asks for first, are read on a
  // thread of their own from here on (the start-up's own request then finds
  // it under way), and the heap's part is made ready on another: a thread
  // made while the video libraries load below waits for the dynamic
  // loader's lock, up to a tenth of a second on a busy machine. After the
  // window: beside the window system's set-up, whose mappings waited for
  // the filling pieces, each slowed the other down.
  plat::fonts().scanSystemAhead();
  fillHeapPart(filled);
  // The video libraries' loading holds the dynamic loader's lock for a good
  // part of the start, so this thread first does what it would otherwise
  // wait for that lock to do: a thread-local's first use registers its
  // destructor under it.
  (void)plat::clock::takeLongestWork(0);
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
  return plat::gui::displayLost() ? EXIT_FAILURE : exitCode;
}
