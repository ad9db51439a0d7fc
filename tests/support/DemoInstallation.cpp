#include "support/DemoInstallation.h"

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace testsupport {

namespace demo_installation {
bool g_withBlock = false;
}  // namespace demo_installation

void copyGraphicsBlockToo() { demo_installation::g_withBlock = true; }

std::filesystem::path demoProgramFolder(const std::filesystem::path& root) {
  return root / "c" / "Quelbo" / "Morvel4" / "Program";
}

bool copyDemoInstallation(const std::filesystem::path& root) {
  const std::filesystem::path demo = demoProgramFolder(binaryDir() / "demo-root");
  if (!std::filesystem::exists(demo / "Quelbo_AM.ini")) return false;
  std::filesystem::create_directories(demoProgramFolder(root));
  std::filesystem::copy(demo, demoProgramFolder(root), std::filesystem::copy_options::recursive);
  // The block is linked, not copied: copying and removing its tens of
  // megabytes cost each whole-program test a good part of a second. The
  // program replaces it only by writing a new file and renaming it over the
  // old one, and the tests only remove it, so the build's own stays as made.
  // Across file systems it is copied.
  const std::filesystem::path block = binaryDir() / "demo-block";
  if (demo_installation::g_withBlock && std::filesystem::exists(block / "fingerprint.txt"))
    for (const auto& e : std::filesystem::recursive_directory_iterator(block))
      if (e.is_regular_file() && e.path().extension() == ".bin") {
        const std::filesystem::path to = demoProgramFolder(root) / e.path().lexically_relative(block);
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::remove(to);
        std::error_code linked;
        std::filesystem::create_hard_link(e.path(), to, linked);
        if (linked) std::filesystem::copy_file(e.path(), to, std::filesystem::copy_options::overwrite_existing);
      }
  // The Windows folder holds the start-up videos.
  const std::filesystem::path windows = binaryDir() / "demo-root" / "c" / "WINDOWS";
  if (std::filesystem::exists(windows))
    std::filesystem::copy(windows, root / "c" / "WINDOWS", std::filesystem::copy_options::recursive);
  return true;
}

void forgetGraphicsBlock(const std::filesystem::path& programFolder) {
  std::vector<std::filesystem::path> block;
  for (const auto& e : std::filesystem::recursive_directory_iterator(programFolder / "Skin")) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name.rfind("data", 0) == 0 && e.path().extension() == ".bin") block.push_back(e.path());
  }
  for (const auto& f : block) std::filesystem::remove(f);
}

}  // namespace testsupport
