#pragma once
// DrawText: text laid out in a rectangle with the window system's format
// flags. The layout (line breaking, prefix characters, positions) is a pure
// function of the text, the rectangle and how wide a piece of text is, so it
// can be checked without pixels; drawText lays out with a Font and draws.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"

namespace plat {

class Painter;

// The format flags, with their Windows values.
constexpr unsigned DT_TOP = 0x0;
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;
constexpr unsigned DT_BOTTOM = 0x8;
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_EXPANDTABS = 0x40;
constexpr unsigned DT_NOCLIP = 0x100;
constexpr unsigned DT_CALCRECT = 0x400;
constexpr unsigned DT_NOPREFIX = 0x800;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;

// What the layout needs to know of a font.
struct TextMetrics {
  int lineHeight = 0;
  std::function<int(std::string_view)> width;
  // Whether a line reads from its right end; none: every line reads from its left.
  std::function<bool(std::string_view)> rightToLeft;
};
TextMetrics metricsOf(const Font& font);

struct TextLine {
  std::string text;  // as drawn: prefix characters removed, tabs expanded
  int x = 0;         // left end of the line
  int y = 0;         // top of the line
  int width = 0;
  std::vector<std::size_t> marked;  // byte offsets of the characters an "&" underlines
  // A right-to-left line cut with DT_END_ELLIPSIS stands at the right edge,
  // where it begins.
  bool anchorRight = false;
  friend bool operator==(const TextLine&, const TextLine&) = default;
};

struct TextLayout {
  std::vector<TextLine> lines;
  // The rectangle DT_CALCRECT answers: left and top kept, right at the widest
  // line, bottom below the last line.
  Rect extent;
  // What drawText answers: the text height, or with DT_VCENTER / DT_BOTTOM on
  // a single line the distance from the rectangle's top to the text's bottom.
  int result = 0;
};

TextLayout layoutText(const TextMetrics& metrics, std::string_view utf8, const Rect& rect, unsigned flags);

// Draws transparently (the background stays) in `colour`, clipped to `rect`
// unless DT_NOCLIP. With DT_CALCRECT nothing is drawn and rect's right and
// bottom are set to the extent. Answers the text height.
int drawText(Painter& painter, const Font& font, std::string_view utf8, Rect& rect, unsigned flags, Pixel colour);

// Width and height of one line, no prefix processing.
Size measureText(const Font& font, std::string_view line);

// One line of a name in the width of `room`: whole when it fits, else cut
// after whole letters with an ellipsis, so that its beginning stays in view
// in either direction: a left-to-right line stands at room.left and is cut
// at its right end, a right-to-left one stands at room.right and is cut at
// its left end, where the ellipsis then shows.
struct FittedLine {
  std::string text;  // as drawn, the ellipsis included
  int x = 0;         // the left end of the drawn line
  int width = 0;
  bool cut = false;
};
FittedLine fitLine(const Font& font, std::string_view text, const Rect& room);
// Draws the fitted line with its top at `top`, clipped to the room's width.
FittedLine drawFittedLine(Painter& painter, const Font& font, std::string_view text, const Rect& room, int top,
                          Pixel colour);

}  // namespace plat
