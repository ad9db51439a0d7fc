#pragma once
// The lettering-tag control, as a widget of our own on the window system: a
// short word drawn letter by letter, each letter a picture of a font strip
// (one bitmap file per letter), side by side across the drawing area. The
// tag can be distorted, coloured, undone and redone, laid over a background
// picture, saved to and loaded from a tag file and exported as a bitmap.
//
// Letter positions: an addition inserts before the letter at the position
// (0 = first); a removal takes out the letter at the position. Either
// position is held to the letters there are, so the last letter is the one
// named by any position beyond the end.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"
#include "platform/gui/Types.h"

namespace plat::gui {
class WindowSystem;
}

namespace plat::lettertag {

// Distortion modes; any other mode draws the letters straight.
enum Distortion : int16_t { Straight = 0, Concave = 1, Convex = 2 };

// Where each letter of the given picture sizes sits in an area: letters take
// the area's height less a margin of a tenth above and below, keep their
// proportions, and stand side by side, shrunk together when they would be
// wider than the area, and centred. A concave tag makes the letters towards
// the middle lower (down to 60%), a convex one those at the ends; each stays
// centred on the tag's middle line.
std::vector<Rect> layoutLetters(const std::vector<Size>& letters, Size area, int16_t distortion);

// What a tag is: its letters (each the character and the bitmap it is
// drawn from), the distortion, the letter colour (COLORREF; none: as drawn).
struct TagState {
  struct Letter {
    std::string text;
    std::string bitmap;
    friend bool operator==(const Letter&, const Letter&) = default;
  };
  std::vector<Letter> letters;
  int16_t distortion = Straight;
  std::optional<uint32_t> colour;
  friend bool operator==(const TagState&, const TagState&) = default;
};

// The tag file: "QBTAG1", then "id=", "distort=", "colour=" and one
// "letter=<character>|<bitmap>" line per letter. nullopt for a file that is
// not a tag file or holds a value that does not parse.
struct TagFile {
  std::string id;
  TagState state;
};
std::string writeTagFile(const TagFile& file);
std::optional<TagFile> readTagFile(std::string_view bytes);

class LetterTag {
 public:
  // A hidden child of `parent` (top-level when parent is 0).
  LetterTag(gui::WindowSystem& ws, gui::Hwnd parent);
  ~LetterTag();
  LetterTag(const LetterTag&) = delete;
  LetterTag& operator=(const LetterTag&) = delete;

  gui::Hwnd hwnd() const { return hwnd_; }

  // ---- properties
  void setTempPath(std::string_view folder) { tempPath_ = folder; }
  const std::string& tempPath() const { return tempPath_; }
  void setMaxLetters(int32_t count) { maxLetters_ = count; }
  // The count the tag is about to have; kept as a hint only.
  void setLetterCount(int32_t count) { letterCountHint_ = count; }
  void setWidth(float pixels);
  void setHeight(float pixels);
  void setTransparentColor(uint32_t colorref);

  // ---- operations
  void init();
  // `bitmap` is the letter's picture file; when it is none (a folder or
  // prefix), the letter's file is looked for as bitmap + letter + ".bmp";
  // without a picture the letter is drawn in the system font. Refused
  // beyond the maximum letters.
  void addLetter(const std::string& bitmap, int32_t position, const std::string& letter);
  void removeLetter(int32_t position);
  void clear();
  void distort(int16_t mode);
  void undo();
  void redo();
  // The tag id of the file, "" when it could not be read.
  std::string load(const std::string& path);
  [[nodiscard]] bool save(const std::string& path, const std::string& id);
  // An empty path (or a picture that cannot be read) shows none.
  void loadBackground(const std::string& path);
  void setColor(uint32_t colorref);
  void setMarkColors(uint32_t inside, uint32_t outside, uint32_t point);
  // Writes the tag as a 24-bit bitmap of the given size.
  [[nodiscard]] bool exportBitmap(int32_t width, int32_t height, const std::string& path);

  // ---- what it shows
  std::string text() const;
  int32_t letterCount() const { return static_cast<int32_t>(state_.letters.size()); }
  const TagState& state() const { return state_; }
  // The tag drawn at a size (the window's own content at the window's size).
  Surface render(Size size) const;

 private:
  void change(TagState next);
  void repaint();
  std::optional<Surface> letterPicture(const TagState::Letter& letter) const;

  gui::WindowSystem& ws_;
  gui::Hwnd hwnd_ = 0;
  std::string tempPath_;
  int32_t maxLetters_ = 20;
  int32_t letterCountHint_ = 0;
  Size size_{0, 0};
  uint32_t transparent_ = 0x1B1A02;
  uint32_t marks_[3] = {0, 0, 0};
  std::optional<Surface> background_;
  TagState state_;
  std::vector<TagState> undo_, redo_;
};

}  // namespace plat::lettertag
