#pragma once
// Inside the window system: the windows, the queue, timers, filters and the
// input state that WindowSystem's member files share. Not for other folders.
#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/PixelRows.h"
#include "platform/gui/Compositor.h"
#include "platform/gui/InputScript.h"
#include "platform/gui/WindowSystem.h"

namespace plat::gui {

// Pixels of one colour in a row, read on across row ends.
struct PixelRun {
  Pixel colour;
  uint32_t count;
};

// Where the run of p[start]'s colour ends. Skins are mostly long runs: they
// are compared eight pixels at a time, without a branch per pixel.
inline std::size_t runEnd(const Pixel* p, std::size_t start, std::size_t n) {
  const Pixel colour = p[start];
  std::size_t i = start + 1;
  for (; i + 8 <= n; i += 8) {
    Pixel differs = 0;
    for (std::size_t k = 0; k < 8; ++k) differs |= p[i + k] ^ colour;
    if (differs) break;
  }
  while (i < n && p[i] == colour) ++i;
  return i;
}

struct Window {
  Hwnd handle = 0;
  Hwnd parent = 0;
  std::vector<Hwnd> children;  // bottom of the z-order first
  Rect placement;              // relative to the parent's client area
  uint32_t style = 0;          // style::Visible and style::Disabled are the live state
  uint32_t exStyle = 0;        // exstyle::Topmost is the live state
  std::string caption;
  std::optional<Surface> icon;
  // The retained content. A window that is not shown may keep it packed as
  // runs of one colour instead (skins are mostly flat areas), and a new
  // window starts as one run of its background; pixels() unpacks it.
  mutable Surface surface;
  mutable std::vector<PixelRun> packed;  // not empty: the content is here, `surface` is empty
  int packedWidth = 0;
  int packedHeight = 0;
  bool touched = false;  // its pixels were asked for since the last packing pass
  Pixel background = 0xFF000000u;
  std::optional<Region> region;
  WindowSystem::Handler handler;
  bool paintPending = false;
  Rect paintRect;
  bool destroying = false;
  // The window that was active, and the focus, when this top-level window
  // took the activation: they get it back when this one goes while active.
  Hwnd activatedFrom = 0;
  Hwnd focusBefore = 0;

  bool visible() const { return style & style::Visible; }
  bool enabled() const { return !(style & style::Disabled); }
  bool topmost() const { return exStyle & exstyle::Topmost; }
  bool inRegion(Point local) const { return !region || region->contains(local); }
  Rect clientBounds() const { return {0, 0, placement.width(), placement.height()}; }

  Surface& pixels() const {
    if (!packed.empty()) unpack();
    return surface;
  }
  // Before a drawing that covers `area` at once: content still of one colour
  // (as a new window's is) is not laid out in pixels first when the drawing
  // covers all of it.
  void prepareCover(const Rect& area) {
    const Rect all{0, 0, packedWidth, packedHeight};
    if (packed.size() != 1 || area.intersect(all) != all) return;
    packed = {};
    surface = Surface(packedWidth, packedHeight, Surface::kUnfilled);
  }
  // The colour of content that is one run (as a new window's is).
  std::optional<Pixel> uniformColour() const {
    return packed.size() == 1 ? std::optional<Pixel>(packed.front().colour) : std::nullopt;
  }
  void fill(int width, int height, Pixel colour) {
    packed.clear();
    packedWidth = std::max(width, 0);
    packedHeight = std::max(height, 0);
    // Content without pixels keeps its one side as it is: nothing to pack.
    surface = packedWidth > 0 && packedHeight > 0 ? Surface() : Surface(packedWidth, packedHeight);
    if (packedWidth > 0 && packedHeight > 0) packed.push_back({colour, uint32_t(packedWidth) * uint32_t(packedHeight)});
  }
  // Packs the content when that at least halves what it holds; content that
  // does not is given up as soon as that shows. One pass: the pixels are
  // far more than the runs.
  void pack() {
    if (!packed.empty() || surface.empty()) return;
    const std::size_t n = std::size_t(surface.width()) * std::size_t(surface.height());
    const std::size_t most = n * sizeof(Pixel) / (2 * sizeof(PixelRun));
    const Pixel* p = surface.data();
    std::vector<PixelRun> runs;
    for (std::size_t i = 0, end = 0; i < n; i = end) {
      if (runs.size() == most) return;
      end = runEnd(p, i, n);
      runs.push_back({p[i], uint32_t(end - i)});
    }
    runs.shrink_to_fit();
    packed = std::move(runs);
    packedWidth = surface.width();
    packedHeight = surface.height();
    surface = Surface();
  }

 private:
  void unpack() const {
    surface = Surface(packedWidth, packedHeight, Surface::kUnfilled);
    Pixel* out = surface.data();
    for (const PixelRun& r : packed) {
      fillPixels(out, r.count, r.colour);
      out += r.count;
    }
    packed = {};
  }
};

struct TimerEntry {
  Hwnd hwnd = 0;
  uint32_t id = 0;
  uint32_t period = 0;
  uint32_t due = 0;
  uint64_t order = 0;  // ties between timers due at once go by creation
  WindowSystem::TimerCallback callback;
  bool alive = true;
};

struct FilterEntry {
  int id = 0;
  Hwnd hwnd = 0;  // 0: every window
  WindowSystem::Filter filter;
  bool removed = false;
};

struct WindowSystem::State {
  std::unique_ptr<Backend> backend;
  std::unordered_map<Hwnd, std::unique_ptr<Window>> windows;
  std::vector<Hwnd> topLevels;  // bottom of the z-order first
  Hwnd nextHandle = 0x00010010u;
  Hwnd active = 0;
  Hwnd focus = 0;
  Hwnd capture = 0;
  bool implicitCapture = false;  // taken by a press, given up when every button is up

  std::deque<Message> queue;
  // Windows with a paint pending, in creation order (parents before their
  // children), so that a pass with nothing to paint visits no window. Those
  // pending while hidden wait in paintParked until some window is shown.
  std::set<Hwnd> paintQueue;
  std::set<Hwnd> paintParked;
  // Windows whose content may be packed at the end of a pass: those hidden,
  // and those whose pixels were asked for. Only they are looked at.
  std::set<Hwnd> packCandidates;
  // Install order. While messages pass through them the list is walked in
  // place: removed filters stay (marked) until the last walk ends, and new
  // ones join at the end, past where the walks began.
  std::vector<std::shared_ptr<FilterEntry>> filters;
  int filterWalks = 0;
  bool filtersRemoved = false;
  int nextFilterId = 1;
  std::vector<std::shared_ptr<TimerEntry>> timers;
  uint32_t nextTimerId = 0x7F00;
  uint64_t nextTimerOrder = 0;
  // The windows input is kept to, the innermost last: a modal loop's (all
  // input) or one held modal while the program's own loop goes on (the
  // mouse and drops; the keys still go to the focus).
  struct Modal {
    Hwnd hwnd = 0;
    bool keysPass = false;
  };
  std::vector<Modal> modalStack;
  // The modal loops running, innermost last, each with what it waits for.
  struct ModalLoop {
    Hwnd hwnd = 0;
    const std::function<bool()>* until = nullptr;
  };
  std::vector<ModalLoop> modalLoops;
  bool quit = false;
  bool quitMayAsk = false;
  std::string clipboard;

  std::array<bool, 256> keyDown{};
  std::array<bool, 256> keyPressed{};
  Point cursor;
  Point pointerShift;  // see WindowSystem::pointerShift
  CursorShape cursorShape = CursorShape::Arrow;
  int cursorCount = 0;

  Compositor compositor;
  std::unique_ptr<InputScript> script;
  bool scriptInputHeld = false;

  void dropRemovedFilters() {
    if (filterWalks != 0 || !filtersRemoved) return;
    std::erase_if(filters, [](const auto& f) { return f->removed; });
    filtersRemoved = false;
  }
  Window* find(Hwnd h) const {
    if (h == 0) return nullptr;
    auto it = windows.find(h);
    return it == windows.end() ? nullptr : it->second.get();
  }
  std::vector<Hwnd>& siblingsOf(const Window& w) { return w.parent ? find(w.parent)->children : topLevels; }
  // Screen position of the window's top-left corner.
  Point origin(const Window& w) const {
    Point p{w.placement.left, w.placement.top};
    for (const Window* a = find(w.parent); a; a = find(a->parent)) {
      p.x += a->placement.left;
      p.y += a->placement.top;
    }
    return p;
  }
  bool shown(const Window& w) const {
    for (const Window* a = &w; a; a = find(a->parent))
      if (!a->visible()) return false;
    return true;
  }
  // The screen area where the window can show: its rectangle clipped by its
  // ancestors' (empty when it is not shown).
  Rect visibleScreenRect(const Window& w) const {
    if (!shown(w)) return {};
    const Point o = origin(w);
    Rect r = Rect::fromSize(o.x, o.y, w.placement.width(), w.placement.height());
    for (const Window* a = find(w.parent); a; a = find(a->parent)) {
      const Point ao = origin(*a);
      r = r.intersect(Rect::fromSize(ao.x, ao.y, a->placement.width(), a->placement.height()));
    }
    return r;
  }
  void markDirty(const Window& w) { compositor.markDirty(visibleScreenRect(w)); }
  // Orders w among its siblings: to the top of its band (topmost windows
  // stay above the others), or to the bottom.
  void placeInZOrder(Window& w, bool top) {
    auto& list = siblingsOf(w);
    std::erase(list, w.handle);
    if (top) {
      auto it = list.begin();
      if (w.topmost())
        it = list.end();
      else
        while (it != list.end() && !find(*it)->topmost()) ++it;
      list.insert(it, w.handle);
    } else {
      auto it = list.begin();
      if (w.topmost())
        while (it != list.end() && !find(*it)->topmost()) ++it;
      list.insert(it, w.handle);
    }
  }
  void requestPaint(Window& w, const Rect& clientArea) {
    const Rect r = clientArea.intersect(w.clientBounds());
    if (r.empty()) return;
    w.paintRect = w.paintPending ? w.paintRect.unite(r) : r;
    w.paintPending = true;
    paintQueue.insert(w.handle);
  }
  // Marks the window and those under it for packing once they are hidden.
  void mayPack(const Window& w) {
    std::vector<const Window*> todo{&w};
    while (!todo.empty()) {
      const Window* t = todo.back();
      todo.pop_back();
      packCandidates.insert(t->handle);
      for (Hwnd c : t->children)
        if (const Window* cw = find(c)) todo.push_back(cw);
    }
  }
  // Packs the content of the candidates that are not shown and whose pixels
  // nobody asked for during a whole pass, so that a pointer to them taken
  // in the pass before stays good.
  void packHidden(bool evenTouched = false) {
    for (auto it = packCandidates.begin(); it != packCandidates.end();) {
      Window* w = find(*it);
      if (w && w->touched && !evenTouched) {
        w->touched = false;
        ++it;
        continue;
      }
      if (w && !shown(*w)) {
        w->pack();
        w->touched = false;
      }
      it = packCandidates.erase(it);
    }
  }
  // A window shown may uncover parked paints anywhere below it.
  void unparkPaints() { paintQueue.merge(paintParked); }
};

}  // namespace plat::gui
