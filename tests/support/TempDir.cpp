/*
 * Gives a test its own scratch folder, files in it written and read as raw bytes, and the source
 * and build folders from macros.
 */
#include "support/TempDir.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace testsupport {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto candidate = base / ("quelbo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                             std::to_string(rd() % 100000));
    // True only when this call made the folder, so a name already taken leads to another try and
    // is not shared.
    if (std::filesystem::create_directories(candidate)) {
      path_ = candidate;
      break;
    }
  }
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& relative, const std::string& bytes) const {
  const auto p = path_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string TempDir::read(const std::string& relative) const {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path_ / relative, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

#ifndef QUELBO_SOURCE_DIR
#define QUELBO_SOURCE_DIR "."
#endif
#ifndef QUELBO_BINARY_DIR
#define QUELBO_BINARY_DIR "."
#endif

std::filesystem::path sourceDir() { return QUELBO_SOURCE_DIR; }
std::filesystem::path binaryDir() { return QUELBO_BINARY_DIR; }

}  // namespace testsupport
