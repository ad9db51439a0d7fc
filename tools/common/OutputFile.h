#pragma once
// Output files of the build-time generators. An output is rewritten only when
// its bytes change, so its file time stays put and nothing downstream (the
// demo installation, the skin's picture caches) sees a change that is none.
// Where an output goes below the installation root is plat::files::toHostUnder's
// to say, as for every Windows path.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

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

}  // namespace demo
