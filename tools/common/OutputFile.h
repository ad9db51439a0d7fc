#pragma once
// Output files of the build-time generators. An output is rewritten only when
// its bytes change, so its file time stays put and nothing downstream (the
// demo installation, the skin's picture caches) sees a change that is none.
// Where an output goes below the installation root is plat::files::toHostUnder's
// to say, as for every Windows path.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/files/Files.h"

namespace demo {

enum class WriteResult { Unchanged, Written, Failed };

inline WriteResult writeIfChanged(const std::filesystem::path& file, std::string_view bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == bytes.size()) {
    std::ifstream in(file, std::ios::binary);
    std::string old(bytes.size(), '\0');
    if (in.read(old.data(), static_cast<std::streamsize>(old.size())) && old == bytes) return WriteResult::Unchanged;
  }
  fs::create_directories(file.parent_path(), ec);
  // Through a temporary file, so an interrupted run never leaves half a file.
  fs::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.good()) {
      fs::remove(temp, ec);
      return WriteResult::Failed;
    }
  }
  fs::rename(temp, file, ec);
  if (ec) {
    fs::remove(temp, ec);
    return WriteResult::Failed;
  }
  return WriteResult::Written;
}

struct Output {
  std::string path;  // Windows path below drive C
  std::string bytes;
};

// A tool's main: writes its outputs below OUTPUT_ROOT (argv[2]) and says how
// many changed. Exit code 0, or 1 when an output could not be written.
inline int writeOutputs(const char* tool, int argc, char** argv, const std::vector<Output>& outputs) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE_DEMO_DIR OUTPUT_ROOT\n", tool);
    return 2;
  }
  const std::filesystem::path outRoot = argv[2];
  int written = 0, failed = 0;
  for (const Output& o : outputs) {
    auto result = writeIfChanged(plat::files::toHostUnder(outRoot, o.path), o.bytes);
    if (result == WriteResult::Failed) {
      std::fprintf(stderr, "%s: cannot write C:\\%s\n", tool, o.path.c_str());
      ++failed;
    } else if (result == WriteResult::Written) {
      ++written;
    }
  }
  if (written > 0) std::printf("%s: %d file(s) written\n", tool, written);
  return failed == 0 ? 0 : 1;
}

}  // namespace demo
