// The main of every test program. Each installation a test makes gets a
// working folder of its own under the system's temporary folder; here the
// whole program's run gets one private temporary folder (TMPDIR) that holds
// them all and goes with the run, so a test leaves nothing behind there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path makeTestRunFolder() {
  std::error_code ec;
  const char* env = std::getenv("TMPDIR");
  const std::filesystem::path base = env != nullptr && *env != '\0' ? env : "/tmp";
  std::string name = (base / "quelbo-tests-XXXXXX").string();
  if (::mkdtemp(name.data()) == nullptr) return {};
  ::setenv("TMPDIR", name.c_str(), 1);
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path run = makeTestRunFolder();
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ec;
  if (!run.empty()) std::filesystem::remove_all(run, ec);
  return result;
}
