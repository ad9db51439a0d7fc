/*
 * Gives the harnesses a private folder tree posing as the Windows drive, a way to cut one input
 * into several files, and a check that aborts. A harness that touches files calls freshRoot first,
 * because it points the files layer at the tree that put then writes to.
 */
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/files/Files.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

// One folder of this run holds the installation and, as TMPDIR, the
// program's working folder, so both go at the end.
const fs::path& ownRoot() {
  static const fs::path root = [] {
    // Worked out before TMPDIR is changed below, since temp_directory_path reads that variable.
    // The process id keeps parallel runs apart.
    const fs::path run = fs::temp_directory_path() / ("quelbo-fuzz-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directories(run / "tmp", ec);
    ::setenv("TMPDIR", (run / "tmp").c_str(), 1);
    // Static because an atexit handler cannot capture, and built before the handler is registered
    // so that it is still alive when the handler runs.
    static const fs::path ownRun = run;
    std::atexit([] {
      std::error_code failed;
      fs::remove_all(ownRun, failed);
    });
    return run / "root";
  }();
  return root;
}

}  // namespace

void freshRoot() {
  std::error_code ec;
  fs::remove_all(ownRoot(), ec);
  fs::create_directories(ownRoot() / "c");
  plat::files::setRoot(ownRoot());
  plat::files::setCurrentFolder("C:\\");
}

void put(std::string_view winPath, std::string_view bytes) {
  const fs::path host = plat::files::toHost(winPath);
  fs::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::vector<std::string> filesUnderRoot() {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(ownRoot()))
    if (entry.is_regular_file()) found.push_back(plat::files::toWindows(entry.path()));
  std::sort(found.begin(), found.end());
  return found;
}

// The views point into the input, which must outlive them. With count 3, one break gives two parts
// and an empty third; breaks beyond the second stay in the last part.
std::vector<std::string_view> parts(std::string_view input, std::size_t count) {
  std::vector<std::string_view> out;
  while (out.size() + 1 < count) {
    const std::size_t cut = input.find(kPartBreak);
    if (cut == std::string_view::npos) break;
    out.push_back(input.substr(0, cut));
    input.remove_prefix(cut + kPartBreak.size());
  }
  out.push_back(input);
  out.resize(count);
  return out;
}

void require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", promise);
  std::abort();
}

}  // namespace fuzz
