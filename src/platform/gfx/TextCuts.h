#pragma once
// Texts drawn where a person cannot read them whole: letters beyond the
// place they were drawn into (the rectangle a text was laid out in, the
// clip, the surface's edge), lines below its bottom. Every text is drawn by
// Font::drawLine, which notes such a text as it draws it, so that the
// program can tell after each step which texts it showed cut without
// painting anything again. A name cut by design ends in an ellipsis and fits
// its place; a view a person scrolls says so (Scrolls) while it draws.
// Noting is off (and costs nothing) until someone watches.
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Geometry.h"

namespace plat {

class Surface;

namespace textcuts {

struct Cut {
  const Surface* surface = nullptr;  // what it was drawn on (for a window's, the window's content)
  std::string text;                  // the whole text as given, every line of it
  Rect place;                        // where it had to show, in the surface's pixels
  Rect ink;                          // where its letters reach, in the surface's pixels
  friend bool operator==(const Cut&, const Cut&) = default;
};

void watch(bool on);
bool watching();

// The cuts noted since the last take; a place drawn whole again since its
// cut was noted (a notice laid out anew, larger) is not among them.
std::vector<Cut> take();

// Called by the drawing of one line: its letters' reach against the place it
// was given (the clip), and the line's own box (its pen's way, ascent to
// descent), all in the surface's pixels. A view that scrolls excuses a line
// that lies partly beyond it, never marks cut off a line that lies within it.
void drawn(const Surface* surface, std::string_view line, const Rect& place, const Rect& ink, const Rect& box);

// Where each line drawn since the last takeShown shows on its surface: its
// letters' reach within its place. The screen may still hide it (another
// window over it, the screen's edge); a line drawn again where it stood
// (same place, same start) replaces it.
struct Shown {
  const Surface* surface = nullptr;
  std::string text;  // the whole text, as for a cut
  Rect ink;          // in the surface's pixels, within the place
  Rect box;          // the line's own box, in the surface's pixels
  // It lies in a view a person scrolls that way (see Scrolls).
  bool scrollsAcross = false;
  bool scrollsDown = false;
  friend bool operator==(const Shown&, const Shown&) = default;
};
std::vector<Shown> takeShown();

// Forgets what was noted of a surface that goes: the memory of a window's
// content may be given to the next window made, which must not seem to show
// the old one's texts.
void forget(const Surface* surface);

// A text shortened to its place before it was drawn (letters left out, a
// mark such as "..." in their stead) where no name is meant to be cut: what
// shows fits, and is still not the whole text.
void shortened(const Surface* surface, std::string_view whole, const Rect& place);

// While one lives, the lines drawn are parts of `whole` laid out in `place`
// (drawText's lines): a cut is noted with the whole text once.
class WholeText {
 public:
  explicit WholeText(std::string_view whole);
  ~WholeText();
  WholeText(const WholeText&) = delete;
  WholeText& operator=(const WholeText&) = delete;

 private:
  std::string_view before_;
  bool hadBefore_;
};

// While one lives, what is drawn lies in a view a person scrolls (an edit
// field keeping its caret in view, a list, the song's tracks): letters beyond
// its edges in the directions it scrolls are reached by scrolling, not cut.
class Scrolls {
 public:
  Scrolls(bool across, bool down);
  ~Scrolls();
  Scrolls(const Scrolls&) = delete;
  Scrolls& operator=(const Scrolls&) = delete;

 private:
  bool acrossBefore_, downBefore_;
};

// While one lives nothing is noted: a paint that only compares pictures.
class Paused {
 public:
  Paused();
  ~Paused();
  Paused(const Paused&) = delete;
  Paused& operator=(const Paused&) = delete;

 private:
  bool before_;
};

}  // namespace textcuts
}  // namespace plat
