#pragma once
// The text layer's own view of font files (not for callers outside it):
// the faces a file holds, its bytes mapped, and a font opened from them.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/MappedFiles.h"
#include "platform/gfx/Font.h"

namespace plat::font_files {

// The face a font of an unknown name is drawn in.
inline constexpr const char* kFallbackFace = "DejaVu Sans";

struct Library {
  FT_Library lib = nullptr;
  Library() {
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
  }
  ~Library() {
    if (lib) FT_Done_FreeType(lib);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
};

// A font file's bytes, mapped rather than read: the face touches only the
// tables and glyphs it draws, and the pages stay the file cache's own
// instead of being copied into the program's memory.
class FileBytes {
 public:
  // Nothing for a file that is not a regular, non-empty one: a folder put in
  // a font's place has no bytes to map.
  static std::shared_ptr<const FileBytes> map(const std::filesystem::path& path);
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  const FT_Byte* data() const { return static_cast<const FT_Byte*>(data_); }
  std::size_t size() const { return size_; }

 private:
  // A font file another program cuts short while mapped reads as zeros past its end, and is told.
  FileBytes(void* data, std::size_t size, std::string host)
      : data_(data), size_(size), noted_(std::make_unique<plat::files::MappedRange>(data, size, std::move(host), 0)) {}
  void* data_;
  std::size_t size_;
  std::unique_ptr<plat::files::MappedRange> noted_;
};

struct FaceFile {
  std::filesystem::path path;
  long index = 0;
  std::string family;
  bool bold = false;
  bool italic = false;
};

// Reads the faces of a font file; empty when FreeType does not take it.
std::vector<FaceFile> readFaces(FT_Library lib, const std::filesystem::path& path);

// A font of `desc` in `face` of the file whose `bytes` are mapped (none:
// the fallback face, at the asked size).
FontHandle openFont(const FontDesc& desc, std::shared_ptr<Library> library, std::shared_ptr<const FileBytes> bytes,
                    const FaceFile* face);

}  // namespace plat::font_files
