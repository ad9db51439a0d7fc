#pragma once
// A fresh folder under the system temporary folder, removed with its content
// when the object goes.
#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file (creating folders) relative to the temporary folder.
  void write(const std::string& relative, const std::string& bytes) const;
  std::string read(const std::string& relative) const;

 private:
  std::filesystem::path path_;
};

// The source tree and build tree, for fixtures and the demo installation.
std::filesystem::path sourceDir();
std::filesystem::path binaryDir();

}  // namespace testsupport
