/*
 * Takes a per-folder instance lock, and starts outside programs either waited for or left to run.
 * Both ways of starting go through one spawn helper, and its caller must collect the child: the
 * waiting run polls between message passes, the desktop opener leaves it to a detached thread. A
 * lock lives as long as the open descriptor in its holder, so moving the holder moves the lock.
 */
#include "platform/gui/Process.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"

extern char** environ;

namespace plat::gui {
namespace {

constexpr uint32_t kPollMs = 10;

// The child inherits this process's environment and standard streams. The argument pointers borrow
// from argv, which must outlive the call; the list ends with a null.
pid_t spawn(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return -1;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  return pid;
}

// Empty entries are skipped: "/usr/bin::/bin" tries /usr/bin, then /bin.
bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view rest(path);
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::filesystem::path dir(std::string(rest.substr(0, colon)));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (!dir.empty() && ::access((dir / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so its destructor closes nothing and the lock survives the move.
InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), byAnother_(other.byAnother_), error_(other.error_) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    byAnother_ = other.byAnother_;
    error_ = other.error_;
  }
  return *this;
}

InstanceLock lockInstance(const std::filesystem::path& folder, std::string_view name) {
  InstanceLock lock;
  const auto file = folder / (std::string(name) + ".lock");
  // Close-on-exec keeps started programs from inheriting the descriptor, which would hold the lock
  // after this process ends.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A lock file left by a run that could write still locks when it can only
  // be read.
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // If both opens fail, the first error is the one reported.
    const int writeError = errno;
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) errno = writeError;
  }
  if (fd < 0) {
    lock.error_ = errno;
    return lock;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is read before close, which may overwrite it.
    lock.byAnother_ = errno == EWOULDBLOCK;
    lock.error_ = errno;
    ::close(fd);
    return lock;
  }
  lock.fd_ = fd;
  return lock;
}

InstanceLock lockInstance(std::string_view name) { return lockInstance(plat::files::root(), name); }

int runProgramAndWait(const std::vector<std::string>& argv) {
  const pid_t pid = spawn(argv);
  if (pid < 0) return -1;
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    // A failed wait also gives -1, for instance when the child was already collected elsewhere.
    if (r < 0) return -1;
    if (running()) ws().processPendingMessagesOnce();
    // On the fake clock sleeping takes no time; the other program runs in real time.
    if (plat::clock::isFake()) plat::clock::sleep(kPollMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
}

namespace {
DesktopOpener& desktopOpener() {
  static DesktopOpener opener;
  return opener;
}
}  // namespace

DesktopOpener setDesktopOpener(DesktopOpener opener) { return std::exchange(desktopOpener(), std::move(opener)); }

bool openWithDesktop(const std::string& hostPathOrUrl) {
  if (hostPathOrUrl.empty()) return false;
  if (desktopOpener()) return desktopOpener()(hostPathOrUrl);
  if (!onPath("xdg-open")) return false;
  // Success means only that xdg-open started, not that it opened anything.
  const pid_t pid = spawn({"xdg-open", hostPathOrUrl});
  if (pid < 0) return false;
  // xdg-open hands the file on and ends; collect it so it leaves no zombie.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
}

void exitProcess(int code) {
  std::fflush(nullptr);
  // Static destructors and atexit handlers run here, but locals on the stack are not destroyed.
  std::exit(code);
}

}  // namespace plat::gui
