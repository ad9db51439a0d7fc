#include "platform/gfx/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>
#include <unordered_map>

#include "platform/gfx/Painter.h"
#include "platform/gfx/Utf8.h"

namespace plat {

namespace {

const char* const kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";
const char* const kFallbackFace = "DejaVu Sans";

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

bool sameFace(std::string_view a, std::string_view b) { return lowerAscii(a) == lowerAscii(b); }

struct Library {
  FT_Library lib = nullptr;
  Library() {
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
  }
  ~Library() {
    if (lib) FT_Done_FreeType(lib);
  }
};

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
  return face->family_name ? face->family_name : "";
}

struct FaceFile {
  std::filesystem::path path;
  long index = 0;
  std::string family;
  bool bold = false;
  bool italic = false;
};

// Reads the faces of a font file; empty when FreeType does not take it.
std::vector<FaceFile> readFaces(FT_Library lib, const std::filesystem::path& path) {
  std::vector<FaceFile> out;
  if (!lib) return out;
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

struct Glyph {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int advance = 0;
  std::vector<uint8_t> coverage;
};

int roundFixed(FT_Pos v) { return int((v + 32) >> 6); }

// A face that has a character a font lacks: a file and the face's index in it.
struct FallbackFace {
  std::string file;
  int index = 0;
  friend bool operator<(const FallbackFace& a, const FallbackFace& b) {
    return std::tie(a.file, a.index) < std::tie(b.file, b.index);
  }
};

// Where the system's fonts are asked which face has a character: the font
// configuration, read once, and its answers kept per character.
class FallbackFinder {
 public:
  ~FallbackFinder() {
    if (config_ != nullptr) FcConfigDestroy(config_);
  }

  std::optional<FallbackFace> faceFor(char32_t c) {
    const auto known = answers_.find(c);
    if (known != answers_.end()) return known->second;
    return answers_.emplace(c, lookUp(c)).first->second;
  }

 private:
  std::optional<FallbackFace> lookUp(char32_t c) {
    if (!tried_) {
      tried_ = true;
      config_ = FcInitLoadConfigAndFonts();
    }
    if (config_ == nullptr) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, FcChar32(c));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(config_, pattern, FcFalse, nullptr, &result);
    std::optional<FallbackFace> found;
    for (int i = 0; sorted != nullptr && i < sorted->nfont && !found; ++i) {
      FcPattern* font = sorted->fonts[i];
      FcCharSet* has = nullptr;
      FcChar8* file = nullptr;
      FcBool outline = FcFalse;
      int index = 0;
      // Outlines only: glyphs are drawn as coverage, in the text's colour.
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, FcChar32(c)) ||
          FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline ||
          FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
        continue;
      FcPatternGetInteger(font, FC_INDEX, 0, &index);
      found = FallbackFace{reinterpret_cast<const char*>(file), index};
    }
    if (sorted != nullptr) FcFontSetDestroy(sorted);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return found;
  }

  bool tried_ = false;
  FcConfig* config_ = nullptr;
  std::unordered_map<char32_t, std::optional<FallbackFace>> answers_;
};

FallbackFinder& fallbacks() {
  static FallbackFinder finder;
  return finder;
}

}  // namespace

int FontDesc::pixelHeight() const {
  if (pointSize < 0) return -pointSize;
  if (pointSize == 0) return 13;
  return int(std::lround(pointSize * 96.0 / 72.0));
}

struct Font::Impl {
  std::shared_ptr<Library> library;
  std::shared_ptr<const std::string> fileBytes;  // the face reads from them while it lives
  FT_Face face = nullptr;
  FontDesc desc;
  std::string faceName;
  bool synthBold = false;
  bool synthItalic = false;
  int ascent = 0;
  int descent = 0;
  int underlineOffset = 0;
  int strikeoutOffset = 0;
  int thickness = 1;
  FT_Pos emboldenStrength = 0;
  std::unordered_map<char32_t, Glyph> glyphs;
  // Faces the characters this face lacks are drawn from, opened at its size.
  std::map<FallbackFace, FT_Face> fallbackFaces;

  ~Impl() {
    for (const auto& [where, other] : fallbackFaces)
      if (other) FT_Done_Face(other);
    if (face) FT_Done_Face(face);
  }

  // The face to draw a character from: this one, or where it has no such
  // glyph a face of the system that has it, so that no letter shows as a box.
  FT_Face faceFor(char32_t c) {
    if (!face || c < 0x20 || FT_Get_Char_Index(face, c) != 0) return face;
    const std::optional<FallbackFace> where = fallbacks().faceFor(c);
    if (!where) return face;
    auto it = fallbackFaces.find(*where);
    if (it == fallbackFaces.end()) {
      FT_Face other = nullptr;
      if (FT_New_Face(library->lib, where->file.c_str(), where->index, &other) != 0 ||
          FT_Set_Pixel_Sizes(other, 0, FT_UInt(std::clamp(desc.pixelHeight(), 1, 2048))) != 0) {
        if (other) FT_Done_Face(other);
        other = nullptr;
      }
      it = fallbackFaces.emplace(*where, other).first;
    }
    return it->second ? it->second : face;
  }

  void setUp() {
    int px = std::clamp(desc.pixelHeight(), 1, 2048);
    if (!face || FT_Set_Pixel_Sizes(face, 0, FT_UInt(px)) != 0) {
      if (face) FT_Done_Face(face);
      face = nullptr;
      ascent = px - px / 5;
      descent = px / 5;
      return;
    }
    const FT_Size_Metrics& m = face->size->metrics;
    ascent = roundFixed(m.ascender);
    descent = roundFixed(-m.descender);
    FT_Fixed yScale = m.y_scale;
    thickness = std::max(1, roundFixed(FT_MulFix(face->underline_thickness, yScale)));
    underlineOffset = ascent - roundFixed(FT_MulFix(face->underline_position, yScale));
    underlineOffset = std::min(underlineOffset, ascent + descent - thickness);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    int strike =
        os2 && os2->yStrikeoutPosition > 0 ? roundFixed(FT_MulFix(os2->yStrikeoutPosition, yScale)) : ascent * 3 / 10;
    strikeoutOffset = ascent - strike;
    // Synthesised bold widens each glyph by about a twenty-fourth of the
    // em, at least one pixel, as a heavier weight would.
    emboldenStrength = std::max<FT_Pos>(64, (FT_Pos(px) * 64 / 24) & ~FT_Pos(63));
  }

  const Glyph& glyph(char32_t c) {
    auto it = glyphs.find(c);
    if (it != glyphs.end()) return it->second;
    Glyph g;
    FT_Face from = faceFor(c);
    if (from && c >= 0x20 && load(from, c)) {
      FT_GlyphSlot slot = from->glyph;
      g.advance = roundFixed(slot->advance.x);
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const FT_Bitmap& b = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int(b.width);
        g.height = int(b.rows);
        g.coverage.resize(std::size_t(g.width) * std::size_t(g.height));
        int pitch = std::abs(b.pitch);
        for (int y = 0; y < g.height; ++y) {
          const unsigned char* row = b.buffer + std::ptrdiff_t(b.pitch >= 0 ? y : g.height - 1 - y) * pitch;
          std::copy_n(row, g.width, g.coverage.data() + std::size_t(y) * std::size_t(g.width));
        }
      }
    }
    return glyphs.emplace(c, std::move(g)).first->second;
  }

  bool load(FT_Face from, char32_t c) {
    if (FT_Load_Char(from, c, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = from->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return true;
    if (synthItalic) {
      // The slant of an oblique face: about 12 degrees.
      FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (synthBold && FT_Outline_Embolden(&slot->outline, emboldenStrength) == 0) {
      slot->advance.x += emboldenStrength;
    }
    return true;
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

const FontDesc& Font::desc() const { return impl_->desc; }
const std::string& Font::faceName() const { return impl_->faceName; }
int Font::ascent() const { return impl_->ascent; }
int Font::descent() const { return impl_->descent; }
int Font::height() const { return impl_->ascent + impl_->descent; }
int Font::underlineOffset() const { return impl_->underlineOffset; }
int Font::strikeoutOffset() const { return impl_->strikeoutOffset; }
int Font::lineThickness() const { return impl_->thickness; }

int Font::width(std::string_view utf8) const {
  int w = 0;
  for (std::size_t pos = 0; pos < utf8.size();) w += impl_->glyph(utf8::next(utf8, pos)).advance;
  return w;
}

std::size_t Font::glyphBytes() const {
  std::size_t bytes = 0;
  for (const auto& [code, glyph] : impl_->glyphs) bytes += sizeof(Glyph) + glyph.coverage.size();
  return bytes;
}

void Font::drawLine(Painter& painter, Point origin, std::string_view utf8, Pixel colour) const {
  int pen = origin.x;
  int baseline = origin.y + impl_->ascent;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Glyph& g = impl_->glyph(utf8::next(utf8, pos));
    if (!g.coverage.empty())
      painter.drawCoverage({pen + g.left, baseline - g.top}, g.width, g.height, g.coverage.data(), g.width, colour);
    pen += g.advance;
  }
  int t = impl_->thickness;
  if (impl_->desc.underline) {
    int y = origin.y + impl_->underlineOffset;
    painter.fillRect({origin.x, y, pen, y + t}, colour);
  }
  if (impl_->desc.strikeout) {
    int y = origin.y + impl_->strikeoutOffset;
    painter.fillRect({origin.x, y, pen, y + t}, colour);
  }
}

Size textSize(const Font& font, std::string_view utf8) { return font.textSize(utf8); }

struct FontManager::State {
  std::shared_ptr<Library> library = std::make_shared<Library>();
  struct Registration {
    std::filesystem::path path;
    int count = 0;
    std::vector<FaceFile> faces;
  };
  std::vector<Registration> registered;
  std::vector<FaceFile> system;
  bool systemScanned = false;
  std::map<std::string, FontHandle> cache;
  // Font files read once for all the sizes and styles opened from them: a
  // face opened from the file would map it again for each.
  std::map<std::filesystem::path, std::weak_ptr<const std::string>> files;

  std::shared_ptr<const std::string> fileBytes(const std::filesystem::path& path) {
    std::weak_ptr<const std::string>& slot = files[path];
    if (auto held = slot.lock()) return held;
    // In one read of the file's size: taken a character at a time, a font
    // of some megabytes costs the start-up milliseconds.
    // Only a regular file: a folder put in a font's place would report a
    // size no read can fill.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::size_t(size), '\0');
    if (!in.read(bytes.data(), std::streamsize(size))) return nullptr;
    auto shared = std::make_shared<const std::string>(std::move(bytes));
    slot = shared;
    return shared;
  }

  void scanSystem() {
    if (systemScanned) return;
    systemScanned = true;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(kSystemFontFolder, ec))
      if (e.is_regular_file(ec)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
      for (auto& face : readFaces(library->lib, f)) system.push_back(std::move(face));
  }

  // Registered faces first, so a registered file wins over a system face of
  // the same name.
  std::vector<const FaceFile*> family(std::string_view face) {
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
      int score = (f->bold == desc.bold ? 2 : 0) + (f->italic == desc.italic ? 1 : 0);
      if (score > bestScore) {
        best = f;
        bestScore = score;
      }
    }
    auto impl = std::make_unique<Font::Impl>();
    impl->library = library;
    impl->desc = desc;
    if (best && library->lib) impl->fileBytes = fileBytes(best->path);
    if (impl->fileBytes && !impl->fileBytes->empty() &&
        FT_New_Memory_Face(library->lib, reinterpret_cast<const FT_Byte*>(impl->fileBytes->data()),
                           FT_Long(impl->fileBytes->size()), best->index, &impl->face) == 0) {
      impl->faceName = best->family;
      impl->synthBold = desc.bold && !best->bold;
      impl->synthItalic = desc.italic && !best->italic;
    } else {
      impl->face = nullptr;
      impl->faceName = kFallbackFace;
    }
    impl->setUp();
    return std::make_shared<const Font>(std::move(impl));
  }
};

FontManager::FontManager() : state_(std::make_unique<State>()) {}
FontManager::~FontManager() = default;

int FontManager::registerFontFile(const std::filesystem::path& file, std::string& faceName) {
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
  state_->cache.clear();
  return n;
}

bool FontManager::removeFontFile(const std::filesystem::path& file) {
  auto& regs = state_->registered;
  auto it = std::find_if(regs.begin(), regs.end(), [&](const State::Registration& r) { return r.path == file; });
  if (it == regs.end()) return false;
  if (--it->count == 0) {
    regs.erase(it);
    state_->cache.clear();  // fonts already handed out keep their own face
  }
  return true;
}

bool FontManager::hasFace(std::string_view face) { return !face.empty() && !state_->family(face).empty(); }

std::vector<std::string> FontManager::listFaces() {
  state_->scanSystem();
  std::vector<std::string> out;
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
  std::string key = lowerAscii(desc.face) + '\n' + std::to_string(desc.pointSize) + (desc.bold ? "b" : "") +
                    (desc.italic ? "i" : "") + (desc.underline ? "u" : "") + (desc.strikeout ? "s" : "");
  auto it = state_->cache.find(key);
  if (it != state_->cache.end()) return it->second;
  FontHandle font = state_->open(desc);
  state_->cache.emplace(std::move(key), font);
  return font;
}

FontManager::Held FontManager::held() const {
  Held out;
  for (const auto& [key, font] : state_->cache) {
    ++out.fonts;
    out.glyphBytes += font->glyphBytes();
  }
  return out;
}

void FontManager::reset() {
  state_->registered.clear();
  state_->cache.clear();
}

FontManager& fonts() {
  static FontManager manager;
  return manager;
}

}  // namespace plat
