#include "platform/gfx/Font.h"
#include "platform/gfx/FontFiles.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <fribidi.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/gfx/Clusters.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/TextCuts.h"
#include "platform/gfx/Utf8.h"

namespace plat {

using namespace font_files;

namespace {

struct Glyph {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int advance = 0;
  std::vector<uint8_t> coverage;
  Surface picture;  // a colour glyph (an emoji) instead of coverage
};

int roundFixed(FT_Pos v) { return int((v + 32) >> 6); }

// Letters that take their shape from their neighbours or run right to left,
// and the marks that set direction: a line with one of them is shaped and
// ordered as a whole. Any other line keeps the plain letter-by-letter
// drawing, which costs nothing to set up.
bool needsShaping(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) ||  // accents stacked on a letter
         (c >= 0x0590 && c <= 0x109F) ||  // Hebrew, Arabic, Syriac .. Indic, Thai, Tibetan, Myanmar
         (c >= 0x1100 && c <= 0x11FF) ||  // Hangul letters that make a syllable
         (c >= 0x1780 && c <= 0x18AF) ||  // Khmer, Mongolian
         (c >= 0x1A00 && c <= 0x1CFF) ||  // more of South-East Asia and India
         (c >= 0x200C && c <= 0x200F) ||  // joiners and direction marks
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
         (c >= 0xA800 && c <= 0xABFF) ||                                      // more Indic and South-East Asian
         (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||      // presentation forms
         (c >= 0x10800 && c <= 0x11FFF) || (c >= 0x1E800 && c <= 0x1EFFF) ||  // more scripts of Asia and Africa
         (c >= 0xFE00 && c <= 0xFE0F) || c == 0x20E3 ||                       // variation selectors, the keycap
         (c >= 0x1F000 && c <= 0x1FAFF) ||                                    // emoji, skin tones, flags' letters
         (c >= 0xE0000 && c <= 0xE01EF);                                      // tags of flags, more selectors
}

// Pictographs drawn from a colour face where the system has one: each emoji
// sequence (a person with a skin tone, a job, a flag) is one sign there.
bool isEmoji(char32_t c) { return c >= 0x1F000 && c <= 0x1FAFF; }

// The signs below the emoji block that are emoji without a selector (a
// watch, a zodiac sign, a check mark): drawn in colour as they stand.
bool isEmojiByDefault(char32_t c) {
  static constexpr std::pair<char32_t, char32_t> kRanges[] = {
      {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE}, {0x2614, 0x2615},
      {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1}, {0x26AA, 0x26AB}, {0x26BD, 0x26BE},
      {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4}, {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5},
      {0x26FA, 0x26FA}, {0x26FD, 0x26FD}, {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C},
      {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
      {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}};
  if (c < 0x231A || c > 0x2B55) return false;
  for (const auto& [first, last] : kRanges)
    if (c >= first && c <= last) return true;
  return false;
}

// Characters with no look of their own (direction marks, joiners): they go
// with their neighbour's face so that they do not split a run.
bool isFormatCharacter(char32_t c) {
  return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0000 && c <= 0xE007F);
}

// A glyph of a shaped line: which face, which glyph, where from the line's
// left end and above the baseline.
struct PlacedGlyph {
  FT_Face face = nullptr;
  FT_UInt index = 0;
  int x = 0;
  int y = 0;
  int advance = 0;
};

// A line ordered and shaped: its glyphs in drawing order, its width, and the
// box each character (in stored order) covers, for carets and selections.
struct ShapedLine {
  std::vector<PlacedGlyph> glyphs;
  int width = 0;
  int strayMarks = 0;  // marks drawn on the shaper's dotted circle
  std::vector<int> left;
  std::vector<int> right;
  std::vector<bool> rightToLeft;
};

// A stretch of one line in one direction, face and script, shaped at once.
struct Run {
  std::size_t start = 0;
  std::size_t end = 0;
  FriBidiLevel level = 0;
  FT_Face face = nullptr;
};

// The runs in the order they are shown: from the highest level down to the
// lowest odd one, every stretch of runs at that level or above turns round.
std::vector<std::size_t> visualOrder(const std::vector<Run>& runs) {
  std::vector<std::size_t> order(runs.size());
  std::iota(order.begin(), order.end(), 0);
  if (runs.empty()) return order;
  int highest = 0, lowest = 255;
  for (const Run& r : runs) {
    highest = std::max<int>(highest, r.level);
    lowest = std::min<int>(lowest, r.level);
  }
  for (int level = highest; level >= (lowest | 1); --level) {
    for (std::size_t i = 0; i < order.size();) {
      if (runs[order[i]].level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < order.size() && runs[order[j]].level >= level) ++j;
      std::reverse(order.begin() + std::ptrdiff_t(i), order.begin() + std::ptrdiff_t(j));
      i = j;
    }
  }
  return order;
}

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

  // The face nearest to the asked weight and slant that has every one of the
  // characters (a letter, a cluster or a word of one script); for an emoji a
  // colour face first.
  std::optional<FallbackFace> faceFor(std::u32string_view characters, bool bold, bool italic, bool colour) {
    std::u32string key(characters);
    key += char32_t((bold ? 1 : 0) | (italic ? 2 : 0) | (colour ? 4 : 0));
    const auto known = answers_.find(key);
    if (known != answers_.end()) return known->second;
    // The words of a long list of names come and go.
    if (answers_.size() >= 4096) answers_.clear();
    return answers_.emplace(std::move(key), lookUp(characters, bold, italic, colour)).first->second;
  }

 private:
  std::optional<FallbackFace> lookUp(std::u32string_view characters, bool bold, bool italic, bool colour) {
    if (!tried_) {
      tried_ = true;
      config_ = FcInitLoadConfigAndFonts();
    }
    if (config_ == nullptr) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    for (const char32_t c : characters)
      if (c >= 0x20 && !isFormatCharacter(c)) FcCharSetAddChar(wanted, FcChar32(c));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(colour ? "emoji" : "sans-serif"));
    if (colour)
      FcPatternAddBool(pattern, FC_COLOR, FcTrue);
    else
      FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(config_, pattern, FcFalse, nullptr, &result);
    std::optional<FallbackFace> found;
    for (int i = 0; sorted != nullptr && i < sorted->nfont && !found; ++i) {
      FcPattern* font = sorted->fonts[i];
      FcCharSet* has = nullptr;
      FcChar8* file = nullptr;
      FcBool outline = FcFalse, coloured = FcFalse;
      int index = 0;
      // Outlines, drawn as coverage in the text's colour; for an emoji also
      // a face of colour pictures, scaled to the line.
      FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
      FcPatternGetBool(font, FC_COLOR, 0, &coloured);
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetIsSubset(wanted, has) ||
          !(outline || (colour && coloured)) || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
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
  std::unordered_map<std::u32string, std::optional<FallbackFace>> answers_;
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
  std::shared_ptr<const FileBytes> fileBytes;  // the face reads from them while it lives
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
  // The fallback faces found for each script this face lacks, the first
  // found first: a later word of the script comes from one of them where it
  // has the whole word, so that a script's words keep one face.
  std::map<hb_script_t, std::vector<FT_Face>> scriptFaces;
  // Faces of colour pictures (emoji) and how much their pictures shrink to
  // the line's size.
  std::map<FT_Face, double> pictureScale;
  // For shaped lines: the shaper's view of each face used, the glyphs by
  // face and index, and the lines shaped lately.
  std::map<FT_Face, hb_font_t*> shapers;
  std::map<std::pair<FT_Face, FT_UInt>, Glyph> shapedGlyphs;
  std::unordered_map<std::string, ShapedLine> shapedLines;

  ~Impl() {
    for (const auto& [from, shaper] : shapers) hb_font_destroy(shaper);
    for (const auto& [where, other] : fallbackFaces)
      if (other) FT_Done_Face(other);
    if (face) FT_Done_Face(face);
  }

  // The face to draw a character from: this one, or where it has no such
  // glyph a face of the system that has it, so that no letter shows as a box.
  // An emoji is taken from a colour face before this one.
  FT_Face faceFor(char32_t c) {
    if (!face || c < 0x20) return face;
    const std::u32string_view one(&c, 1);
    const bool emoji = isEmoji(c) || isEmojiByDefault(c);
    FT_Face found = faceCovering(one, scriptOf(c), emoji);
    if (found == nullptr && emoji) found = faceCovering(one, HB_SCRIPT_COMMON, false);
    return found != nullptr ? found : face;
  }

  static hb_script_t scriptOf(char32_t c) { return hb_unicode_script(hb_unicode_funcs_get_default(), c); }
  static bool ownScript(hb_script_t script) {
    return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN;
  }

  // Whether a face has every character that shows of a stretch of text.
  static bool covers(FT_Face from, std::u32string_view characters) {
    if (from == nullptr) return false;
    for (const char32_t c : characters)
      if (c >= 0x20 && !isFormatCharacter(c) && FT_Get_Char_Index(from, c) == 0) return false;
    return true;
  }

  // The face for a stretch of text drawn as one (a letter with its marks, an
  // emoji sequence, a run of one script): this face, one the script was
  // given before, or a face of the system, whichever has it whole; for an
  // emoji a colour face. Null when no face has it whole.
  FT_Face faceCovering(std::u32string_view characters, hb_script_t script, bool emoji) {
    if (!face) return nullptr;
    if (!emoji && covers(face, characters)) return face;
    const bool given = !emoji && ownScript(script);
    if (given)
      for (FT_Face known : scriptFaces[script])
        if (covers(known, characters)) return known;
    const std::optional<FallbackFace> where = fallbacks().faceFor(characters, desc.bold, desc.italic, emoji);
    FT_Face other = where ? opened(*where) : nullptr;
    if (!covers(other, characters)) return nullptr;
    if (given) {
      std::vector<FT_Face>& known = scriptFaces[script];
      if (std::find(known.begin(), known.end(), other) == known.end()) known.push_back(other);
    }
    return other;
  }

  // Whether a cluster is an emoji drawn in colour: a pictograph, a sign that
  // is an emoji by default, or any sign asked for in emoji style (a heart or
  // a digit with the emoji selector, a keycap, a skin tone); never one asked
  // for in text style.
  static bool isEmojiCluster(std::u32string_view cluster) {
    bool emoji = false;
    for (const char32_t c : cluster) {
      if (c == 0xFE0E) return false;
      emoji =
          emoji || isEmoji(c) || isEmojiByDefault(c) || c == 0xFE0F || c == 0x20E3 || (c >= 0xE0020 && c <= 0xE007F);
    }
    return emoji;
  }

  // The face each character of a line is drawn from. A run of one script
  // (with the spaces, digits and signs among it) takes one face where a
  // face has the whole run; else each cluster takes a face that has the
  // whole cluster. A letter and its marks, or the parts of an emoji
  // sequence, never come from two faces, so no mark is left to stand alone.
  std::vector<FT_Face> facesOf(std::u32string_view text) {
    struct Cluster {
      std::size_t start;
      std::size_t end;
      hb_script_t script;
      bool emoji;
      bool format;  // only characters with no look of their own
    };
    std::vector<Cluster> parts;
    std::size_t i = 0;
    for (const std::size_t end : clusters::ends(text)) {
      Cluster c{i, end, HB_SCRIPT_COMMON, isEmojiCluster(text.substr(i, end - i)), true};
      for (std::size_t k = i; k < end; ++k) {
        if (c.script == HB_SCRIPT_COMMON && ownScript(scriptOf(text[k]))) c.script = scriptOf(text[k]);
        c.format = c.format && isFormatCharacter(text[k]);
      }
      parts.push_back(c);
      i = end;
    }
    std::vector<FT_Face> out(text.size(), face);
    for (std::size_t a = 0; a < parts.size();) {
      std::size_t b = a + 1;
      hb_script_t script = parts[a].script;
      if (!parts[a].emoji)
        for (; b < parts.size() && !parts[b].emoji; ++b) {
          if (parts[b].script == HB_SCRIPT_COMMON) continue;
          if (script != HB_SCRIPT_COMMON && parts[b].script != script) break;
          script = parts[b].script;
        }
      // The face is the one the script's letters ask for: a face chosen for
      // having the signs among them too (a full stop) may be a lesser one
      // for the letters (one whose tones fall onto the vowels under them).
      std::u32string letters;
      for (std::size_t k = a; k < b; ++k)
        if (parts[k].script != HB_SCRIPT_COMMON || k == a)
          letters.append(text.substr(parts[k].start, parts[k].end - parts[k].start));
      FT_Face whole = faceCovering(letters, script, parts[a].emoji);
      for (std::size_t k = a; k < b; ++k) {
        const Cluster& c = parts[k];
        const std::u32string_view cluster = text.substr(c.start, c.end - c.start);
        FT_Face chosen = whole != nullptr && (c.emoji || covers(whole, cluster)) ? whole : nullptr;
        if (chosen == nullptr && c.format && c.start > 0) chosen = out[c.start - 1];
        if (chosen == nullptr) chosen = faceCovering(cluster, c.script, c.emoji);
        if (chosen == nullptr && c.emoji) chosen = faceCovering(cluster, c.script, false);
        // No face has the whole cluster: its first letter's, the rest boxes.
        if (chosen == nullptr) chosen = faceFor(text[c.start]);
        std::fill(out.begin() + std::ptrdiff_t(c.start), out.begin() + std::ptrdiff_t(c.end), chosen);
      }
      a = b;
    }
    return out;
  }

  // A fallback face at this font's size, opened on its first letter.
  FT_Face opened(const FallbackFace& where) {
    auto it = fallbackFaces.find(where);
    if (it != fallbackFaces.end()) return it->second;
    FT_Face other = nullptr;
    if (FT_New_Face(library->lib, where.file.c_str(), where.index, &other) != 0 || !sized(other)) {
      if (other) FT_Done_Face(other);
      other = nullptr;
    }
    return fallbackFaces.emplace(where, other).first->second;
  }

  // Sets a fallback face to the line's size; a face of pictures in fixed
  // sizes takes its nearest size at or above, shrunk when drawn.
  bool sized(FT_Face other) {
    const int px = std::clamp(desc.pixelHeight(), 1, 2048);
    if (FT_IS_SCALABLE(other) || other->num_fixed_sizes <= 0) return FT_Set_Pixel_Sizes(other, 0, FT_UInt(px)) == 0;
    int best = 0;
    for (int i = 1; i < other->num_fixed_sizes; ++i) {
      const FT_Pos have = other->available_sizes[i].y_ppem, was = other->available_sizes[best].y_ppem;
      const bool bigEnough = have >= FT_Pos(px) * 64, wasBigEnough = was >= FT_Pos(px) * 64;
      if ((bigEnough && (!wasBigEnough || have < was)) || (!bigEnough && !wasBigEnough && have > was)) best = i;
    }
    if (FT_Select_Size(other, best) != 0) return false;
    const FT_Pos ppem = other->available_sizes[best].y_ppem;
    pictureScale[other] = ppem > 0 ? double(px) * 64.0 / double(ppem) : 1.0;
    return true;
  }

  double scaleOf(FT_Face from) const {
    const auto it = pictureScale.find(from);
    return it == pictureScale.end() ? 1.0 : it->second;
  }
  bool drawsPictures(FT_Face from) const { return pictureScale.count(from) != 0; }
  FT_Int32 loadFlags(FT_Face from) const {
    return drawsPictures(from) ? FT_LOAD_DEFAULT | FT_LOAD_COLOR : FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP;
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
    if (from && c >= 0x20 && FT_Load_Char(from, c, loadFlags(from)) == 0) g = rasterise(from);
    return glyphs.emplace(c, std::move(g)).first->second;
  }

  const Glyph& glyphAt(FT_Face from, FT_UInt index) {
    const auto key = std::make_pair(from, index);
    auto it = shapedGlyphs.find(key);
    if (it != shapedGlyphs.end()) return it->second;
    Glyph g;
    if (FT_Load_Glyph(from, index, loadFlags(from)) == 0) g = rasterise(from);
    return shapedGlyphs.emplace(key, std::move(g)).first->second;
  }

  // A face drawn from lacks the asked weight or slant: this face when its
  // file has none, a fallback face when it has none where the font asks it.
  bool emboldens(FT_Face from) const {
    if (drawsPictures(from)) return false;
    return from == face ? synthBold : desc.bold && (from->style_flags & FT_STYLE_FLAG_BOLD) == 0;
  }
  bool slants(FT_Face from) const {
    return from == face ? synthItalic : desc.italic && (from->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
  }

  // The glyph loaded in the face's slot, made bold or slanted as needed, as
  // coverage.
  Glyph rasterise(FT_Face from) {
    FT_GlyphSlot slot = from->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      if (slants(from)) {
        // The slant of an oblique face: about 12 degrees.
        FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
      }
      if (emboldens(from) && FT_Outline_Embolden(&slot->outline, emboldenStrength) == 0)
        slot->advance.x += emboldenStrength;
    }
    Glyph g;
    if (drawsPictures(from)) return picture(slot, scaleOf(from));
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
    return g;
  }

  // A colour picture (premultiplied blue, green, red, alpha) shrunk by
  // `scale`, each pixel the mean of the picture's pixels it covers.
  static Glyph picture(FT_GlyphSlot slot, double scale) {
    Glyph g;
    g.advance = int(std::lround(double(slot->advance.x) * scale / 64.0));
    const FT_Bitmap& b = slot->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_BGRA || b.width == 0 || b.rows == 0 || scale <= 0) return g;
    const int w = int(b.width), h = int(b.rows);
    g.width = std::max(1, int(std::lround(w * scale)));
    g.height = std::max(1, int(std::lround(h * scale)));
    g.left = int(std::lround(slot->bitmap_left * scale));
    g.top = int(std::lround(slot->bitmap_top * scale));
    g.picture = Surface(g.width, g.height, Pixel(0));
    for (int y = 0; y < g.height; ++y) {
      const int y0 = y * h / g.height, y1 = std::max(y0 + 1, (y + 1) * h / g.height);
      for (int x = 0; x < g.width; ++x) {
        const int x0 = x * w / g.width, x1 = std::max(x0 + 1, (x + 1) * w / g.width);
        uint64_t sum[4] = {0, 0, 0, 0};
        for (int sy = y0; sy < y1; ++sy) {
          const unsigned char* row = b.buffer + std::ptrdiff_t(sy) * b.pitch;
          for (int sx = x0; sx < x1; ++sx)
            for (int k = 0; k < 4; ++k) sum[k] += row[sx * 4 + k];
        }
        const uint64_t n = uint64_t(y1 - y0) * uint64_t(x1 - x0);
        const uint64_t a = sum[3] / n;
        if (a == 0) continue;
        // Straight colour again, as the painter blends it.
        const auto straight = [&](uint64_t v) { return uint32_t(std::min<uint64_t>(255, v / n * 255 / a)); };
        g.picture.row(y)[x] =
            (uint32_t(a) << 24) | (straight(sum[2]) << 16) | (straight(sum[1]) << 8) | straight(sum[0]);
      }
    }
    return g;
  }

  bool shapes(std::string_view utf8) const {
    if (!face) return false;
    for (std::size_t pos = 0; pos < utf8.size();) {
      const char32_t c = utf8::next(utf8, pos);
      if (needsShaping(c) || isEmojiByDefault(c) || (c >= 0x0300 && clusters::isMark(c))) return true;
    }
    return false;
  }

  hb_font_t* shaperFor(FT_Face from) {
    auto it = shapers.find(from);
    if (it != shapers.end()) return it->second;
    hb_font_t* shaper = hb_ft_font_create_referenced(from);
    // Hinted advances, as the letter-by-letter drawing has them.
    hb_ft_font_set_load_flags(shaper, loadFlags(from));
    return shapers.emplace(from, shaper).first->second;
  }

  const ShapedLine& shaped(std::string_view utf8) {
    auto it = shapedLines.find(std::string(utf8));
    if (it != shapedLines.end()) return it->second;
    // Lines are few on a screen; the names of a long list come and go.
    if (shapedLines.size() >= 512) shapedLines.clear();
    return shapedLines.emplace(std::string(utf8), shape(utf8)).first->second;
  }

  ShapedLine shape(std::string_view utf8) {
    std::vector<FriBidiChar> text;
    for (std::size_t pos = 0; pos < utf8.size();) text.push_back(FriBidiChar(utf8::next(utf8, pos)));
    const auto n = FriBidiStrIndex(text.size());
    ShapedLine out;
    out.left.assign(text.size(), 0);
    out.right.assign(text.size(), 0);
    out.rightToLeft.assign(text.size(), false);
    if (n == 0) return out;

    // Levels by the bidirectional algorithm; the base direction from the
    // first strong letter, left to right when there is none.
    std::vector<FriBidiCharType> types(text.size());
    fribidi_get_bidi_types(text.data(), n, types.data());
    std::vector<FriBidiBracketType> brackets(text.size());
    fribidi_get_bracket_types(text.data(), n, types.data(), brackets.data());
    FriBidiParType base = FRIBIDI_PAR_ON;
    std::vector<FriBidiLevel> levels(text.size(), 0);
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0)
      std::fill(levels.begin(), levels.end(), FriBidiLevel(0));

    // A cluster keeps one level and one script run: an emoji sequence's
    // joiners, or a mark of a script of its own, stay with it.
    const std::u32string characters(text.begin(), text.end());
    std::vector<bool> clusterStart(text.size(), false);
    std::size_t start = 0;
    for (const std::size_t end : clusters::ends(characters)) {
      std::fill(levels.begin() + std::ptrdiff_t(start), levels.begin() + std::ptrdiff_t(end), levels[start]);
      clusterStart[start] = true;
      start = end;
    }

    // Runs of one level, face and script.
    const std::vector<FT_Face> faces = facesOf(characters);
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<Run> runs;
    hb_script_t runScript = HB_SCRIPT_COMMON;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char32_t c = text[i];
      FT_Face from = faces[i];
      hb_script_t script = hb_unicode_script(unicode, c);
      const bool neutral = script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
      const bool newScript = !neutral && runScript != HB_SCRIPT_COMMON && script != runScript && clusterStart[i];
      if (runs.empty() || runs.back().level != levels[i] || runs.back().face != from || newScript) {
        runs.push_back({i, i + 1, levels[i], from});
        runScript = neutral ? HB_SCRIPT_COMMON : script;
      } else {
        runs.back().end = i + 1;
        if (!neutral) runScript = script;
      }
    }

    hb_buffer_t* buffer = hb_buffer_create();
    FT_Pos pen = 0;
    for (const std::size_t r : visualOrder(runs)) {
      const Run& run = runs[r];
      const bool rtl = (run.level & 1) != 0;
      hb_buffer_clear_contents(buffer);
      // The whole line is the context, so that letters join across runs.
      hb_buffer_add_utf32(buffer, text.data(), int(n), unsigned(run.start), int(run.end - run.start));
      hb_buffer_set_direction(buffer, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
      hb_buffer_guess_segment_properties(buffer);
      hb_shape(shaperFor(run.face), buffer, nullptr, 0);
      unsigned count = 0;
      const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
      const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
      const FT_Pos extra = emboldens(run.face) ? emboldenStrength : 0;
      // The shaper's dotted circle, put under a mark it found no letter for.
      hb_codepoint_t dotted = 0;
      const bool hasDotted = hb_font_get_nominal_glyph(shaperFor(run.face), 0x25CC, &dotted) != 0;
      // A face of pictures places them at its own size: shrunk to the line.
      const double k = scaleOf(run.face);
      const auto scaled = [k](hb_position_t v) { return FT_Pos(std::lround(double(v) * k)); };
      // Each cluster's stretch; its characters share it in their direction.
      std::map<unsigned, std::pair<int, int>> clusters;
      for (unsigned g = 0; g < count; ++g) {
        const FT_Pos advance = scaled(position[g].x_advance) + (position[g].x_advance != 0 ? extra : 0);
        if (hasDotted && info[g].codepoint == dotted && info[g].cluster < text.size() &&
            text[info[g].cluster] != 0x25CC)
          ++out.strayMarks;
        out.glyphs.push_back({run.face, info[g].codepoint, roundFixed(pen + scaled(position[g].x_offset)),
                              roundFixed(scaled(position[g].y_offset)), roundFixed(advance)});
        const std::pair<int, int> box{roundFixed(pen), roundFixed(pen + advance)};
        auto [at, added] = clusters.try_emplace(info[g].cluster, box);
        if (!added)
          at = clusters.insert_or_assign(
              at, info[g].cluster,
              std::pair{std::min(at->second.first, box.first), std::max(at->second.second, box.second)});
        pen += advance;
      }
      for (auto at = clusters.begin(); at != clusters.end(); ++at) {
        const std::size_t first = at->first;
        const std::size_t last = std::next(at) == clusters.end() ? run.end : std::next(at)->first;
        const int l = at->second.first, w = at->second.second - l;
        const int parts = int(last - first);
        for (int k = 0; k < parts; ++k) {
          const std::size_t i = first + std::size_t(k);
          out.rightToLeft[i] = rtl;
          out.left[i] = rtl ? l + w - w * (k + 1) / parts : l + w * k / parts;
          out.right[i] = rtl ? l + w - w * k / parts : l + w * (k + 1) / parts;
        }
      }
    }
    hb_buffer_destroy(buffer);
    out.width = roundFixed(pen);
    return out;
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
  if (impl_->shapes(utf8)) return impl_->shaped(utf8).width;
  int w = 0;
  for (std::size_t pos = 0; pos < utf8.size();) w += impl_->glyph(utf8::next(utf8, pos)).advance;
  return w;
}

std::size_t Font::glyphBytes() const {
  std::size_t bytes = 0;
  const auto of = [](const Glyph& g) {
    return sizeof(Glyph) + g.coverage.size() + std::size_t(g.picture.width()) * std::size_t(g.picture.height()) * 4;
  };
  for (const auto& [code, glyph] : impl_->glyphs) bytes += of(glyph);
  for (const auto& [key, glyph] : impl_->shapedGlyphs) bytes += of(glyph);
  return bytes;
}

bool Font::shapes(std::string_view utf8) const { return impl_->shapes(utf8); }

bool Font::rightToLeft(std::string_view utf8) const {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const FriBidiCharType type = fribidi_get_bidi_type(FriBidiChar(utf8::next(utf8, pos)));
    if (FRIBIDI_IS_LETTER(type)) return FRIBIDI_IS_RTL(type);
  }
  return false;
}

int Font::missingGlyphs(std::string_view utf8) const {
  int missing = 0;
  if (impl_->face == nullptr) return 0;
  if (impl_->shapes(utf8)) {
    for (const PlacedGlyph& placed : impl_->shaped(utf8).glyphs) missing += placed.index == 0 ? 1 : 0;
    return missing;
  }
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = utf8::next(utf8, pos);
    if (c >= 0x20 && !isFormatCharacter(c) && FT_Get_Char_Index(impl_->faceFor(c), c) == 0) ++missing;
  }
  return missing;
}

int Font::strayMarks(std::string_view utf8) const {
  return impl_->face != nullptr && impl_->shapes(utf8) ? impl_->shaped(utf8).strayMarks : 0;
}

std::vector<Font::Sign> Font::signs(std::string_view utf8) const {
  std::vector<Sign> out;
  if (impl_->shapes(utf8)) {
    // From the shaping alone: a sign with no room and no ink (a joiner the
    // face hides) is none.
    for (const PlacedGlyph& placed : impl_->shaped(utf8).glyphs)
      if (placed.advance != 0 || impl_->glyphAt(placed.face, placed.index).width != 0)
        out.push_back({placed.x, placed.advance, impl_->drawsPictures(placed.face)});
    return out;
  }
  int pen = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Glyph& g = impl_->glyph(utf8::next(utf8, pos));
    if (g.advance != 0 || g.width != 0) out.push_back({pen, g.advance, !g.picture.empty()});
    pen += g.advance;
  }
  return out;
}

std::vector<int> Font::caretOffsets(std::string_view utf8) const {
  std::vector<int> out{0};
  if (!impl_->shapes(utf8)) {
    for (std::size_t pos = 0; pos < utf8.size();)
      out.push_back(out.back() + impl_->glyph(utf8::next(utf8, pos)).advance);
    return out;
  }
  const ShapedLine& line = impl_->shaped(utf8);
  const std::size_t n = line.left.size();
  out.clear();
  for (std::size_t i = 0; i < n; ++i) out.push_back(line.rightToLeft[i] ? line.right[i] : line.left[i]);
  out.push_back(n == 0 ? 0 : line.rightToLeft[n - 1] ? line.left[n - 1] : line.right[n - 1]);
  return out;
}

std::vector<std::pair<int, int>> Font::spansOf(std::string_view utf8, int from, int to) const {
  std::vector<std::pair<int, int>> boxes;
  if (!impl_->shapes(utf8)) {
    const std::vector<int> carets = caretOffsets(utf8);
    from = std::clamp(from, 0, int(carets.size()) - 1);
    to = std::clamp(to, 0, int(carets.size()) - 1);
    if (from < to) boxes.emplace_back(carets[std::size_t(from)], carets[std::size_t(to)]);
    return boxes;
  }
  const ShapedLine& line = impl_->shaped(utf8);
  for (int i = std::max(from, 0); i < std::min(to, int(line.left.size())); ++i)
    boxes.emplace_back(line.left[std::size_t(i)], line.right[std::size_t(i)]);
  std::sort(boxes.begin(), boxes.end());
  std::vector<std::pair<int, int>> out;
  for (const auto& box : boxes) {
    if (!out.empty() && box.first <= out.back().second)
      out.back().second = std::max(out.back().second, box.second);
    else
      out.push_back(box);
  }
  return out;
}

Font::Overhang Font::overhang(std::string_view utf8) const {
  if (!impl_->shapes(utf8)) return {};
  const ShapedLine& line = impl_->shaped(utf8);
  // The ink's reach: rows from the baseline up, columns from the line's start.
  int top = 0, bottom = 0, left = 0, right = line.width;
  for (const PlacedGlyph& placed : line.glyphs) {
    const Glyph& g = impl_->glyphAt(placed.face, placed.index);
    if (g.height <= 0 || g.width <= 0) continue;
    top = std::max(top, placed.y + g.top);
    bottom = std::min(bottom, placed.y + g.top - g.height);
    left = std::min(left, placed.x + g.left);
    right = std::max(right, placed.x + g.left + g.width);
  }
  return {std::max(0, top - impl_->ascent), std::max(0, -bottom - impl_->descent), -left, right - line.width};
}

void Font::drawLine(Painter& painter, Point origin, std::string_view utf8, Pixel colour) const {
  int pen = origin.x;
  int baseline = origin.y + impl_->ascent;
  // Where the letters reach, for the note of a text drawn cut.
  const bool noting = textcuts::watching();
  Rect ink{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
           std::numeric_limits<int>::min()};
  const auto reach = [&](int x, int y, int w, int h) {
    if (!noting || w <= 0 || h <= 0) return;
    ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + w), std::max(ink.bottom, y + h)};
  };
  if (impl_->shapes(utf8)) {
    const ShapedLine& line = impl_->shaped(utf8);
    for (const PlacedGlyph& placed : line.glyphs) {
      const Glyph& g = impl_->glyphAt(placed.face, placed.index);
      const Point at{origin.x + placed.x + g.left, baseline - placed.y - g.top};
      if (!g.picture.empty()) {
        painter.blitAlpha(g.picture, g.picture.bounds(), at);
        reach(at.x, at.y, g.picture.width(), g.picture.height());
      } else if (!g.coverage.empty()) {
        painter.drawCoverage(at, g.width, g.height, g.coverage.data(), g.width, colour);
        reach(at.x, at.y, g.width, g.height);
      }
    }
    pen += line.width;
  } else {
    for (std::size_t pos = 0; pos < utf8.size();) {
      const Glyph& g = impl_->glyph(utf8::next(utf8, pos));
      if (!g.coverage.empty()) {
        painter.drawCoverage({pen + g.left, baseline - g.top}, g.width, g.height, g.coverage.data(), g.width, colour);
        reach(pen + g.left, baseline - g.top, g.width, g.height);
      }
      pen += g.advance;
    }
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
  if (noting && ink.left < ink.right) {
    const Point at = painter.translation();
    textcuts::drawn(&painter.target(), utf8, painter.clip().offset(at.x, at.y), ink.offset(at.x, at.y),
                    Rect{origin.x, origin.y, pen, origin.y + height()}.offset(at.x, at.y));
  }
}

Size textSize(const Font& font, std::string_view utf8) { return font.textSize(utf8); }

namespace font_files {

FontHandle openFont(const FontDesc& desc, std::shared_ptr<Library> library, std::shared_ptr<const FileBytes> bytes,
                    const FaceFile* face) {
  auto impl = std::make_unique<Font::Impl>();
  impl->library = std::move(library);
  impl->desc = desc;
  impl->fileBytes = std::move(bytes);
  if (impl->fileBytes && FT_New_Memory_Face(impl->library->lib, impl->fileBytes->data(),
                                            FT_Long(impl->fileBytes->size()), face->index, &impl->face) == 0) {
    impl->faceName = face->family;
    impl->synthBold = desc.bold && !face->bold;
    impl->synthItalic = desc.italic && !face->italic;
  } else {
    impl->face = nullptr;
    impl->faceName = kFallbackFace;
  }
  impl->setUp();
  return std::make_shared<const Font>(std::move(impl));
}

}  // namespace font_files

}  // namespace plat
