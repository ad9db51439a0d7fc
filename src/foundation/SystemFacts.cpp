#include "foundation/SystemFacts.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/files/Files.h"
#include "platform/gui/Process.h"
#include "platform/gui/Settings.h"

namespace {

namespace fs = std::filesystem;

int32_t fillBuffer(std::string& buffer, const std::string& folder) {
  if (buffer.size() < folder.size() + 1) buffer.resize(folder.size() + 1, ' ');
  buffer.replace(0, folder.size(), folder);
  buffer[folder.size()] = '\0';
  return static_cast<int32_t>(folder.size());
}

// The platform's screen (QUELBO_SCREEN) in 32 bits per pixel, until the window
// system answers for its drawing contexts.
int32_t defaultDeviceCaps(int64_t /*hdc*/, int32_t index) {
  const auto screen = plat::gui::settings::screenSize();
  switch (index) {
    case HORZRES:
      return screen.width;
    case VERTRES:
      return screen.height;
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    default:
      return 0;
  }
}

// The window system's instance lock in the installation root, held while the
// facts live (the program's live as long as the program). The system frees
// it however the process ends, so a run that crashed never blocks the next one.
class InstanceCheck {
 public:
  bool otherRunning() {
    if (!lock_.held() || lockedRoot_ != plat::files::root()) {
      lock_ = plat::gui::InstanceLock();
      lock_ = plat::gui::lockInstance("quelbo");
      lockedRoot_ = plat::files::root();
      // A lock that cannot be made (a read-only installation) keeps no
      // second start out, but it is no reason to refuse this one.
      if (!lock_.held() && !lock_.heldByAnother() && !told_) {
        told_ = true;
        std::fprintf(stderr, "quelbo: %s cannot be made (%s); a second start on this installation is not kept out\n",
                     (lockedRoot_ / "quelbo.lock").c_str(), std::strerror(lock_.error()));
      }
    }
    return lock_.heldByAnother();
  }

 private:
  plat::gui::InstanceLock lock_;
  fs::path lockedRoot_;
  bool told_ = false;
};

}  // namespace

SystemFacts platformSystemFacts() {
  SystemFacts f;
  f.version = plat::gui::settings::windowsVersion;
  // The platform starts in the program folder; later changes of the current
  // folder must not move the executable.
  f.executableFolder = [folder = plat::files::currentFolder()] { return folder; };
  f.windowsDirectory = [](std::string& buffer) { return fillBuffer(buffer, "C:\\WINDOWS"); };
  f.systemDirectory = [](std::string& buffer) { return fillBuffer(buffer, "C:\\WINDOWS\\system32"); };
  f.deviceCaps = defaultDeviceCaps;
  f.otherInstanceRunning = [check = std::make_shared<InstanceCheck>()] { return check->otherRunning(); };
  f.systemTime = GetSystemTime;
  return f;
}
