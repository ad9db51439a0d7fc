#pragma once
// Fonts through FreeType. A FontDesc names a face as the program does (face
// name, size in points on a 96-dpi screen, bold, italic, underline, strike-out);
// the FontManager turns it into a Font that measures and draws UTF-8 text.
// The DejaVu faces installed with the system are always there; font files can
// be registered under the face name they carry and removed again. A face that
// is not known falls back to "DejaVu Sans". Bold and italic are synthesised
// when a face has no such file. A character the face lacks (Japanese,
// Chinese, Devanagari, Thai) is drawn from a face of the system's fonts that
// has it, found through the font configuration when it is first drawn, on
// the same baseline, in the nearest weight and slant the system has (made
// bold or slanted where it has none). A face is chosen for a whole run of
// one script where a face has all of it (a face found for the script before
// first), else for each whole letter as a person sees it (a letter with its
// marks, a conjunct, an emoji sequence), never for a part of one: a vowel
// sign never comes from another face than its letter. An emoji (a
// pictograph, a sign that is an emoji by default, or one asked for in
// emoji style) comes from a face of colour pictures where one has the
// whole sequence, shrunk to the line's size. A line with letters that
// join, stack or run right to left (Arabic, Hebrew, the Indic scripts,
// Thai, marks, emoji) is ordered by the bidirectional algorithm, its base
// direction from its first strong letter, and shaped as a whole, so that
// an emoji sequence (a skin tone, a job, a flag, a keycap) is one sign; any
// other line is drawn letter by letter from each letter's glyph.
//
// Fonts keep glyph caches and are meant for the user-interface thread.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"

namespace plat {

class Painter;

struct FontDesc {
  std::string face;
  // Points at 96 dpi; a negative value is a pixel height, as in LOGFONT.
  int pointSize = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;

  // The character (em) height in pixels: 10 points give 13 pixels.
  int pixelHeight() const;
  friend bool operator==(const FontDesc&, const FontDesc&) = default;
};

class Font {
 public:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const FontDesc& desc() const;
  // The face actually used (after fall-back), e.g. "DejaVu Sans".
  const std::string& faceName() const;
  int ascent() const;   // pixels above the baseline
  int descent() const;  // pixels below it
  int height() const;   // one line: ascent + descent

  // Width of one line of text (sum of advances; control characters have none).
  int width(std::string_view utf8) const;
  Size textSize(std::string_view utf8) const { return {width(utf8), height()}; }

  // Lines under and through the text, as offsets from the top of the line.
  int underlineOffset() const;
  int strikeoutOffset() const;
  int lineThickness() const;

  // Draws one line, anti-aliased, over the existing pixels, with the top of
  // the line at origin.y and the pen starting at origin.x. Underline and
  // strike-out follow the font's FontDesc.
  void drawLine(Painter& painter, Point origin, std::string_view utf8, Pixel colour) const;
  // Whether the line is shaped as a whole (see above) rather than drawn
  // letter by letter.
  bool shapes(std::string_view utf8) const;
  // Whether the line's base direction is right to left (its first strong
  // letter is Hebrew, Arabic, ...): such a line is read from its right end.
  bool rightToLeft(std::string_view utf8) const;
  // How many glyphs of the line no face of the system has: each is drawn as
  // the face's missing-letter box.
  int missingGlyphs(std::string_view utf8) const;
  // How many marks of the line have no letter to stand on in the face they
  // are drawn from: each is drawn on a dotted circle.
  int strayMarks(std::string_view utf8) const;
  // The signs a line is drawn as, left to right as shaped: where each
  // starts from the line's left end, its advance, and whether it is a
  // picture in colour (an emoji) rather than a letter in the text's colour.
  struct Sign {
    int left = 0;
    int advance = 0;
    bool picture = false;
  };
  std::vector<Sign> signs(std::string_view utf8) const;
  // Where the caret stands before each character of one line and after the
  // last, in pixels from the line's left end, as the line is drawn: before a
  // letter of a right-to-left run is at its right edge.
  std::vector<int> caretOffsets(std::string_view utf8) const;
  // The stretches [left, right) of one line, from its left end, that the
  // characters [from, to) cover as drawn: one for text in one direction,
  // more where directions mix. Sorted left to right, never overlapping.
  std::vector<std::pair<int, int>> spansOf(std::string_view utf8, int from, int to) const;

  // How many pixels the letters of a shaped line reach beyond its box (its
  // top and bottom, where the pen starts and ends): marks stacked over a
  // letter (a Thai tone over a vowel) or under it (a Tibetan subjoined
  // letter, a Hebrew point) may stand beyond the face's ascent and descent,
  // a mark at the line's end beyond it. 0 for a line drawn letter by letter.
  struct Overhang {
    int above = 0;
    int below = 0;
    int left = 0;
    int right = 0;
  };
  Overhang overhang(std::string_view utf8) const;

  // The bytes of the glyphs drawn so far (kept for the next drawing).
  std::size_t glyphBytes() const;

 private:
  std::unique_ptr<Impl> impl_;
};

using FontHandle = std::shared_ptr<const Font>;

class FontManager {
 public:
  FontManager();
  ~FontManager();
  FontManager(const FontManager&) = delete;
  FontManager& operator=(const FontManager&) = delete;

  // Registers every face of a font file (host path) under the face name it
  // carries; answers the number of faces added (0 when it is not a font) and
  // the first face name. Registering a file again counts it again.
  int registerFontFile(const std::filesystem::path& file, std::string& faceName);
  // Undoes one registration; false when the file is not registered.
  bool removeFontFile(const std::filesystem::path& file);

  // Starts reading the system's faces on a thread of their own, for a
  // program that asks for a face only later: the first question then waits
  // for what is left of the reading instead of making all of it.
  void scanSystemAhead();
  // Whole face names, compared without case: "Arial Black" is not "Arial".
  bool hasFace(std::string_view face);
  // Every face name there is, registered ones and the system's, sorted.
  std::vector<std::string> listFaces();

  // Never null: an unknown face gives DejaVu Sans at the asked size.
  FontHandle resolve(const FontDesc& desc);
  // The fonts resolved so far and the bytes of their drawn glyphs.
  struct Held {
    std::size_t fonts = 0;
    std::size_t glyphBytes = 0;
  };
  Held held() const;
  // Forgets every registered font file and resolved font (fonts handed out
  // stay valid): the system's font table as at the start (tests).
  void reset();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The process-wide font table.
FontManager& fonts();

Size textSize(const Font& font, std::string_view utf8);

}  // namespace plat
