#pragma once
// Processes as the program sees them: one instance at a time, outside
// programs run while the windows stay alive, files opened with the desktop's
// own handler, and ending the process.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::gui {

// Holds a lock file for the life of the process; a second instance cannot
// take it. The lock goes when the holder does (or the process ends).
class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  bool held() const { return fd_ >= 0; }
  // Another process holds the lock. When the lock file can neither be
  // created nor opened (a read-only installation) nobody holds it: neither
  // held() nor this, and error() says why.
  bool heldByAnother() const { return byAnother_; }
  int error() const { return error_; }

 private:
  friend InstanceLock lockInstance(const std::filesystem::path& folder, std::string_view name);
  int fd_ = -1;
  bool byAnother_ = false;
  int error_ = 0;
};

// Takes the lock "<name>.lock" in `folder`; see held() and heldByAnother().
InstanceLock lockInstance(const std::filesystem::path& folder, std::string_view name);
// The same in the installation root.
InstanceLock lockInstance(std::string_view name);

// Starts argv[0] (a host path, or a name looked up in PATH) with the given
// arguments and waits for it while the window system keeps processing
// messages (timers, paints). The exit code; -1 when it could not be started,
// -2 when it ended by a signal.
int runProgramAndWait(const std::vector<std::string>& argv);

// Opens a file or address with the desktop's handler (xdg-open) without
// waiting. False when there is no handler or it cannot be started.
bool openWithDesktop(const std::string& hostPathOrUrl);
// Puts another handler in place of the desktop's (tests watch what would be
// opened, and never start a browser); an empty one restores the desktop's.
// Answers the handler it replaces.
using DesktopOpener = std::function<bool(const std::string& hostPathOrUrl)>;
DesktopOpener setDesktopOpener(DesktopOpener opener);

// Ends the process at once with the code (streams flushed).
[[noreturn]] void exitProcess(int code);

}  // namespace plat::gui
