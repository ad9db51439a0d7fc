#include "support/DemoInstallation.h"

#include "support/TempDir.h"

namespace testsupport {

std::filesystem::path demoProgramFolder(const std::filesystem::path& root) {
  return root / "c" / "Quelbo" / "Morvel4" / "Program";
}

bool copyDemoInstallation(const std::filesystem::path& root) {
  const std::filesystem::path demo = demoProgramFolder(binaryDir() / "demo-root");
  if (!std::filesystem::exists(demo / "Quelbo_AM.ini")) return false;
  std::filesystem::create_directories(demoProgramFolder(root));
  std::filesystem::copy(demo, demoProgramFolder(root), std::filesystem::copy_options::recursive);
  // The Windows folder holds the start-up videos.
  const std::filesystem::path windows = binaryDir() / "demo-root" / "c" / "WINDOWS";
  if (std::filesystem::exists(windows))
    std::filesystem::copy(windows, root / "c" / "WINDOWS", std::filesystem::copy_options::recursive);
  return true;
}

}  // namespace testsupport
