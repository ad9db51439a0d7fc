/*
 * Builds the screen image by painting windows in a depth-first walk, each parent before its
 * children, so later windows overwrite earlier ones. Changes arrive as dirty rectangles, which
 * stay clipped to the screen and disjoint, and recompose repaints those and empties the list. The
 * owners query makes the same walk but writes window handles instead of pixels, so the two walks
 * must keep the same order, clipping and shape tests. resize has to come first, since marking is
 * clipped to the current surface.
 */
#include "platform/gui/Compositor.h"

#include "platform/gfx/PixelRows.h"
#include "platform/gui/WindowState.h"

namespace plat::gui {
namespace {

constexpr std::size_t kMaxDirtyRects = 16;

// A window's region together with the screen position of that window's top-left corner, as regions
// are kept in window coordinates. The region is borrowed from the window, so an entry is good only
// during the walk that pushed it.
struct ShapeClip {
  const Region* region;
  int originX;
  int originY;
};

bool insideShapes(const std::vector<ShapeClip>& shapes, int x, int y) {
  for (const auto& s : shapes)
    if (!s.region->contains(x - s.originX, y - s.originY)) return false;
  return true;
}

// ox and oy are the window's origin on the screen. The clip must lie within the screen, because
// rows are written without a further bounds check.
void drawWindow(const WindowSystem::State& state, const Window& w, const Rect& clip, int ox, int oy,
                std::vector<ShapeClip>& shapes, Surface& screen) {
  if (!w.visible()) return;
  const Rect area = Rect::fromSize(ox, oy, w.placement.width(), w.placement.height()).intersect(clip);
  if (area.empty()) return;
  if (w.region) shapes.push_back({&*w.region, ox, oy});
  // Content of one colour is drawn as it is kept, without unpacking it.
  if (const std::optional<Pixel> colour = w.uniformColour()) {
    // The alpha byte is forced to opaque, so the screen never holds a translucent pixel.
    const Pixel p = *colour | 0xFF000000u;
    for (int y = area.top; y < area.bottom; ++y) {
      Pixel* dst = screen.row(y);
      if (shapes.empty()) {
        fillPixels(dst + area.left, std::size_t(area.width()), p);
        continue;
      }
      for (int x = area.left; x < area.right; ++x)
        if (insideShapes(shapes, x, y)) dst[x] = p;
    }
  } else {
    const Surface& pixels = w.pixels();
    for (int y = area.top; y < area.bottom; ++y) {
      const Pixel* src = pixels.row(y - oy);
      Pixel* dst = screen.row(y);
      if (shapes.empty()) {
        copyOpaque(dst + area.left, src + (area.left - ox), std::size_t(area.width()));
      } else {
        for (int x = area.left; x < area.right; ++x)
          if (insideShapes(shapes, x, y)) dst[x] = src[x - ox] | 0xFF000000u;
      }
    }
  }
  // Children get the parent's visible area as their clip, so nothing of them shows outside it, and
  // their origins add up from the parent's.
  for (Hwnd c : w.children)
    if (const Window* child = state.find(c))
      drawWindow(state, *child, area, ox + child->placement.left, oy + child->placement.top, shapes, screen);
  // Matches the push above; the early returns come before that push, so the stack is balanced for
  // the next sibling.
  if (w.region) shapes.pop_back();
}

// Whose content shows at each pixel of `area` (screen pixels), as drawWindow
// puts it there.
void ownWindow(const WindowSystem::State& state, const Window& w, const Rect& clip, int ox, int oy,
               std::vector<ShapeClip>& shapes, const Rect& area, std::vector<Hwnd>& out) {
  if (!w.visible()) return;
  const Rect mine = Rect::fromSize(ox, oy, w.placement.width(), w.placement.height()).intersect(clip);
  if (mine.empty()) return;
  if (w.region) shapes.push_back({&*w.region, ox, oy});
  for (int y = mine.top; y < mine.bottom; ++y)
    for (int x = mine.left; x < mine.right; ++x)
      if (shapes.empty() || insideShapes(shapes, x, y))
        out[std::size_t(y - area.top) * std::size_t(area.width()) + std::size_t(x - area.left)] = w.handle;
  for (Hwnd c : w.children)
    if (const Window* child = state.find(c))
      ownWindow(state, *child, mine, ox + child->placement.left, oy + child->placement.top, shapes, area, out);
  if (w.region) shapes.pop_back();
}

}  // namespace

std::vector<Hwnd> Compositor::owners(const WindowSystem::State& state, const Rect& screenArea) const {
  if (screenArea.empty()) return {};
  // One entry for each pixel of the asked area, even off the screen. With left 10, top 20 and
  // width 5, pixel (12, 21) is entry 1 * 5 + 2 = 7.
  std::vector<Hwnd> out(std::size_t(screenArea.width()) * std::size_t(screenArea.height()), 0);
  const Rect onScreen = screenArea.intersect(screen_.bounds());
  if (onScreen.empty()) return out;
  std::vector<ShapeClip> shapes;
  for (Hwnd h : state.topLevels)
    if (const Window* w = state.find(h))
      ownWindow(state, *w, onScreen, w->placement.left, w->placement.top, shapes, screenArea, out);
  return out;
}

void Compositor::resize(Size size) {
  screen_ = Surface(size.width, size.height, kDesktop);
  dirty_.clear();
  markDirty(screen_.bounds());
}

void Compositor::markDirty(const Rect& screenArea) {
  Rect r = screenArea.intersect(screen_.bounds());
  if (r.empty()) return;
  // Overlapping areas are merged so that no pixel is composited twice.
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = dirty_.begin(); it != dirty_.end(); ++it) {
      if (!it->intersect(r).empty()) {
        r = r.unite(*it);
        // The erase invalidates the iterator and the grown rectangle may now touch ones already
        // passed, so the search starts over.
        dirty_.erase(it);
        merged = true;
        break;
      }
    }
  }
  dirty_.push_back(r);
  // A seventeenth rectangle collapses the list into one bounding box: more pixels are repainted,
  // but the list stays short.
  if (dirty_.size() > kMaxDirtyRects) {
    Rect all;
    for (const Rect& d : dirty_) all = all.unite(d);
    dirty_.assign(1, all);
  }
}

Rect Compositor::recompose(const WindowSystem::State& state) {
  Rect changed;
  std::vector<ShapeClip> shapes;
  for (const Rect& area : dirty_) {
    // The desktop colour goes down first, so a window that closed or moved leaves nothing behind.
    for (int y = area.top; y < area.bottom; ++y)
      fillPixels(screen_.row(y) + area.left, std::size_t(area.width()), kDesktop);
    for (Hwnd h : state.topLevels)
      if (const Window* w = state.find(h))
        drawWindow(state, *w, area, w->placement.left, w->placement.top, shapes, screen_);
    changed = changed.unite(area);
  }
  dirty_.clear();
  return changed;
}

}  // namespace plat::gui
