/*
 * Takes a snapshot of the process's age, processor time, memory and held resources and appends it
 * as one line of text to a file. The helpers turn kernel text and byte counts into plain numbers,
 * with -1 for a figure that cannot be read, so the line keeps the same columns.
 */
#include "app/StartupFigures.h"

#include <iterator>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "engine/HeldSounds.h"
#include "platform/clock/Clock.h"
#include "platform/gfx/Font.h"
#include "platform/gui/Gui.h"
#include "platform/loadimage/LoadImage.h"

namespace {

// A "Vm...:   123 kB" line of /proc/self/status, in KiB (-1 when missing).
long statusKib(const std::string& status, const char* field) {
  // The newline and colon pin the match to a whole field name at the start of a line.
  const std::size_t at = status.find(std::string("\n") + field + ":");
  if (at == std::string::npos) return -1;
  return std::strtol(status.c_str() + at + 2 + std::char_traits<char>::length(field), nullptr, 10);
}

// Rounds up, so a single byte still shows: 0 gives 0, 1024 gives 1, 1025 gives 2.
long kib(std::size_t bytes) { return long((bytes + 1023) / 1024); }

// Milliseconds since the process started, by the kernel's own start time
// (-1 when it cannot be read).
long sinceStartMs() {
  std::ifstream statFile("/proc/self/stat");
  const std::string stat(std::istreambuf_iterator<char>(statFile), {});
  // The fields after the command's closing parenthesis; the start time is the 20th of them.
  std::size_t at = stat.rfind(')');
  // The search starts from the last parenthesis because the command name may itself hold spaces or
  // parentheses. Twenty steps end on the space before the start time.
  for (int field = 0; field < 20 && at != std::string::npos; ++field) at = stat.find(' ', at + 1);
  timespec now{};
  const long ticks = ::sysconf(_SC_CLK_TCK);
  if (at == std::string::npos || ticks <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  // The start time counts clock ticks since boot, hence CLOCK_BOOTTIME above: at 100 ticks a
  // second, 12345 means 123.45 s, and a clock at 124.00 s gives 550 ms.
  const double started = double(std::strtoull(stat.c_str() + at + 1, nullptr, 10)) / double(ticks);
  return long((double(now.tv_sec) + double(now.tv_nsec) / 1e9 - started) * 1000.0);
}

}  // namespace

void writeStartupFigures(std::string_view moment) {
  const char* path = std::getenv("QUELBO_STARTUP_FIGURES");
  if (path == nullptr || *path == '\0') return;
  std::ifstream statusFile("/proc/self/status");
  // The added newline lets statusKib match the first line too.
  const std::string status = std::string("\n") + std::string(std::istreambuf_iterator<char>(statusFile), {});

  const plat::clock::PauseTotals pauses = plat::clock::pauseTotals();
  const auto& pictures = plat::loadimage::library();
  const auto held = pictures.held();
  const auto windows = plat::gui::ws().surfaceTotals();
  const HeldSoundTotals sounds = heldSoundTotals();
  const auto fonts = plat::fonts().held();

  std::string line(moment);
  const auto add = [&line](const char* name, long value) {
    line += std::string(" ") + name + " " + std::to_string(value);
  };
  add("since_start_ms", sinceStartMs());
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  // Microseconds are summed before dividing, so user and system remainders carry together: 700 us
  // and 600 us give 1 ms, not 0.
  add("cpu_ms", long(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
                    long(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000);
  add("pause_calls", long(pauses.calls));
  add("pause_requested_ms", long(pauses.requestedMs));
  add("pause_spent_ms", long(pauses.spentUs / 1000));
  add("rss_kib", statusKib(status, "VmRSS"));
  add("peak_rss_kib", statusKib(status, "VmHWM"));
  add("anon_kib", statusKib(status, "RssAnon"));
  add("file_kib", statusKib(status, "RssFile"));
  add("pictures", long(pictures.pictureCount()));
  add("block_pictures", long(pictures.blockCount()));
  add("pictures_decoded", long(held.decoded));
  add("pictures_kib", kib(held.bytes));
  add("pictures_peak_kib", kib(pictures.peakHeldBytes()));
  add("windows", long(windows.windows));
  add("window_surfaces_kib", kib(windows.bytes));
  add("sounds", long(sounds.sounds));
  add("sounds_kib", kib(sounds.bytes));
  add("fonts", long(fonts.fonts));
  add("glyphs_kib", kib(fonts.glyphBytes));
  std::ofstream(path, std::ios::app) << line << "\n";
}
