/*
 * Turns a FontDesc into an opened Font and keeps what it opened. A request runs from resolve
 * through the cache to State::open, which gathers the faces of that name, picks the nearest in
 * weight and slant, and passes the file's mapped bytes to openFont. The system's folder is read
 * once, on first need or ahead on a thread. Adding or dropping a font file empties the cache,
 * because a name may then mean another face. State holds no lock, so calls on a manager belong to
 * one thread.
 */
#include "platform/gfx/Font.h"
#include "platform/gfx/FontFiles.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <system_error>

namespace plat {

namespace font_files {

std::shared_ptr<const FileBytes> FileBytes::map(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* data = MAP_FAILED;
  // mmap refuses a length of zero. Each failure here leaves data at MAP_FAILED, so the descriptor
  // is closed in one place; a mapping outlives its descriptor.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    data = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (data == MAP_FAILED) return nullptr;
  // The constructor is private, which rules out make_shared.
  return std::shared_ptr<const FileBytes>(new FileBytes(data, std::size_t(st.st_size), path.string()));
}

FileBytes::~FileBytes() {
  // Released by hand while the range is still mapped: members are destroyed only after this body,
  // which would be after munmap.
  noted_.reset();
  ::munmap(data_, size_);
}

namespace {

// The face name Windows shows for a font file is the legacy family name
// (name 1 of the Windows platform); FreeType's family_name may be the
// typographic family instead ("DejaVu Sans" for "DejaVu Sans Condensed").
std::string windowsFamilyName(FT_Face face) {
  FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
    if (name.name_id != TT_NAME_ID_FONT_FAMILY || name.platform_id != TT_PLATFORM_MICROSOFT) continue;
    if (name.language_id != TT_MS_LANGID_ENGLISH_UNITED_STATES) continue;
    std::string out;
    // The name is UTF-16, high byte first, and an odd last byte is dropped. The bytes 00 E9 give c
    // = 0xE9, written as the UTF-8 bytes C3 A9.
    for (FT_UInt k = 0; k + 1 < name.string_len; k += 2) {
      char32_t c = (char32_t(name.string[k]) << 8) | name.string[k + 1];
      if (c < 0x80) {
        out += char(c);
      } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
      } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
      }
    }
    if (!out.empty()) return out;
  }
  // No usable Microsoft name: FreeType's own is taken. It may be null, and the empty string then
  // makes readFaces leave the face out.
  return face->family_name ? face->family_name : "";
}

}  // namespace

std::vector<FaceFile> readFaces(FT_Library lib, const std::filesystem::path& path) {
  std::vector<FaceFile> out;
  if (!lib) return out;
  // Starts at 1 so that face 0 is opened; its num_faces then sets the real bound. A collection of
  // three is read at i = 0, 1 and 2. A face that fails to open ends the loop but keeps those
  // before it.
  long count = 1;
  for (long i = 0; i < count && i < 64; ++i) {
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), i, &face) != 0) break;
    count = face->num_faces;
    FaceFile f;
    f.path = path;
    f.index = i;
    f.family = windowsFamilyName(face);
    f.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    f.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    FT_Done_Face(face);
    if (!f.family.empty()) out.push_back(std::move(f));
  }
  return out;
}

}  // namespace font_files

using namespace font_files;

namespace {

const char* const kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";

// Folds A to Z only, whatever the locale; the bytes of other UTF-8 letters stay as they are, so
// accented capitals and small letters remain different.
std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

bool sameFace(std::string_view a, std::string_view b) { return lowerAscii(a) == lowerAscii(b); }

}  // namespace

struct FontManager::State {
  std::shared_ptr<Library> library = std::make_shared<Library>();
  // One entry for each path, with count telling how many removals it takes to drop it. faces is
  // never empty, which registerFontFile relies on when it takes front().
  struct Registration {
    std::filesystem::path path;
    int count = 0;
    std::vector<FaceFile> faces;
  };
  std::vector<Registration> registered;
  std::vector<FaceFile> system;
  bool systemScanned = false;
  // The system's faces read beside the start-up (scanSystemAhead), taken when first needed.
  std::future<std::vector<FaceFile>> systemAhead;
  std::map<std::string, FontHandle> cache;
  // Font files mapped once for all the sizes and styles opened from them: a
  // face opened from the file would map it again for each.
  std::map<std::filesystem::path, std::weak_ptr<const FileBytes>> files;

  // The map holds weak pointers, so a mapping goes when its last user does and is made anew on the
  // next request. A failed mapping leaves the slot empty and is tried again.
  std::shared_ptr<const FileBytes> fileBytes(const std::filesystem::path& path) {
    std::weak_ptr<const FileBytes>& slot = files[path];
    if (auto held = slot.lock()) return held;
    auto mapped = FileBytes::map(path);
    slot = mapped;
    return mapped;
  }

  // On a library of its own, so that it may run on another thread.
  static std::vector<FaceFile> readSystemFaces() {
    const Library own;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(kSystemFontFolder, ec))
      if (e.is_regular_file(ec)) files.push_back(e.path());
    // A directory is listed in no set order. Sorting makes the choice between equal faces in open
    // the same on each run.
    std::sort(files.begin(), files.end());
    std::vector<FaceFile> faces;
    for (const auto& f : files)
      for (auto& face : readFaces(own.lib, f)) faces.push_back(std::move(face));
    return faces;
  }

  void scanSystemAhead() {
    // A valid future means a reading is already under way.
    if (systemScanned || systemAhead.valid()) return;
    try {
      systemAhead = std::async(std::launch::async, &State::readSystemFaces);
    } catch (const std::system_error&) {
      // No thread to be had: the scan is made when first needed.
    }
  }

  void scanSystem() {
    if (systemScanned) return;
    systemScanned = true;
    // get waits for the thread and leaves the future invalid; systemScanned keeps it from being
    // called twice.
    system = systemAhead.valid() ? systemAhead.get() : readSystemFaces();
  }

  // Registered faces first, so a registered file wins over a system face of
  // the same name.
  std::vector<const FaceFile*> family(std::string_view face) {
    // The pointers answered lead into the registered and system vectors, so they hold only until
    // one of those changes.
    scanSystem();
    std::vector<const FaceFile*> out;
    for (const auto& r : registered)
      for (const auto& f : r.faces)
        if (sameFace(f.family, face)) out.push_back(&f);
    for (const auto& f : system)
      if (sameFace(f.family, face)) out.push_back(&f);
    return out;
  }

  FontHandle open(const FontDesc& desc) {
    std::vector<const FaceFile*> candidates = family(desc.face);
    if (candidates.empty()) candidates = family(kFallbackFace);
    const FaceFile* best = nullptr;
    int bestScore = -1;
    for (const FaceFile* f : candidates) {
      // Weight counts more than slant: for bold italic, a regular face scores 0, an italic one 1
      // and a bold one 2, so the bold one is taken. Only a higher score replaces the best, so
      // among equals the first stays, a registered face before a system one. Starting from -1 lets
      // a face that scores 0 be chosen.
      int score = (f->bold == desc.bold ? 2 : 0) + (f->italic == desc.italic ? 1 : 0);
      if (score > bestScore) {
        best = f;
        bestScore = score;
      }
    }
    return openFont(desc, library, best && library->lib ? fileBytes(best->path) : nullptr, best);
  }
};

FontManager::FontManager() : state_(std::make_unique<State>()) {}
FontManager::~FontManager() = default;

int FontManager::registerFontFile(const std::filesystem::path& file, std::string& faceName) {
  // Paths are compared as written. A repeat only raises the count; the file is not read again.
  for (auto& r : state_->registered) {
    if (r.path == file) {
      ++r.count;
      faceName = r.faces.front().family;
      return int(r.faces.size());
    }
  }
  std::vector<FaceFile> faces = readFaces(state_->library->lib, file);
  if (faces.empty()) return 0;
  faceName = faces.front().family;
  int n = int(faces.size());
  state_->registered.push_back({file, 1, std::move(faces)});
  // Cached fonts may have come from the fallback or from a system face that the new file now
  // hides.
  state_->cache.clear();
  return n;
}

bool FontManager::removeFontFile(const std::filesystem::path& file) {
  auto& regs = state_->registered;
  auto it = std::find_if(regs.begin(), regs.end(), [&](const State::Registration& r) { return r.path == file; });
  if (it == regs.end()) return false;
  // A file registered twice stays until its second removal.
  if (--it->count == 0) {
    regs.erase(it);
    state_->cache.clear();  // fonts already handed out keep their own face
  }
  return true;
}

void FontManager::scanSystemAhead() { state_->scanSystemAhead(); }

bool FontManager::hasFace(std::string_view face) { return !face.empty() && !state_->family(face).empty(); }

std::vector<std::string> FontManager::listFaces() {
  state_->scanSystem();
  std::vector<std::string> out;
  // Names that differ only in ASCII case are listed once, in the spelling met first, so a
  // registered file's spelling wins.
  auto add = [&](const std::string& name) {
    for (const auto& n : out)
      if (sameFace(n, name)) return;
    out.push_back(name);
  };
  for (const auto& r : state_->registered)
    for (const auto& f : r.faces) add(f.family);
  for (const auto& f : state_->system) add(f.family);
  std::sort(out.begin(), out.end(),
            [](const std::string& a, const std::string& b) { return lowerAscii(a) < lowerAscii(b); });
  return out;
}

FontHandle FontManager::resolve(const FontDesc& desc) {
  // Arial at 10 points in bold gives "arial", a line break, then "10b". Every field of FontDesc
  // must be in the key, or two different requests would share one font.
  std::string key = lowerAscii(desc.face) + '\n' + std::to_string(desc.pointSize) + (desc.bold ? "b" : "") +
                    (desc.italic ? "i" : "") + (desc.underline ? "u" : "") + (desc.strikeout ? "s" : "");
  auto it = state_->cache.find(key);
  if (it != state_->cache.end()) return it->second;
  FontHandle font = state_->open(desc);
  state_->cache.emplace(std::move(key), font);
  return font;
}

// Counts the cached fonts only; one dropped from the cache but still held by a caller is not
// included.
FontManager::Held FontManager::held() const {
  Held out;
  for (const auto& [key, font] : state_->cache) {
    ++out.fonts;
    out.glyphBytes += font->glyphBytes();
  }
  return out;
}

// The system's list stays, so its folder is not read again.
void FontManager::reset() {
  state_->registered.clear();
  state_->cache.clear();
}

FontManager& fonts() {
  static FontManager manager;
  return manager;
}

}  // namespace plat
