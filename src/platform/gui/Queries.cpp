// Hit testing and coordinate questions: which window lies at a point, where
// a window lies, which window has a caption.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/gui/WindowState.h"
#include "platform/text/Text.h"

namespace plat::gui {
namespace {

// Points come from scripts, backends and the program's own arithmetic and may
// lie anywhere; far off every window, they stay far off instead of wrapping.
int32_t saturated(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
Point moved(Point p, int64_t dx, int64_t dy) { return {saturated(p.x + dx), saturated(p.y + dy)}; }

bool covers(const Window& w, Point local) {
  return w.visible() && Rect{0, 0, w.placement.width(), w.placement.height()}.contains(local) && w.inRegion(local);
}

// The deepest shown window under `local` (coordinates of w); a disabled child
// stops the descent at its parent, which takes the child's mouse input.
Hwnd deepest(const WindowSystem::State& s, const Window& w, Point local) {
  for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
    const Window* c = s.find(*it);
    if (!c) continue;
    const Point cl = moved(local, -int64_t(c->placement.left), -int64_t(c->placement.top));
    if (!covers(*c, cl)) continue;
    if (!c->enabled()) return w.handle;
    return deepest(s, *c, cl);
  }
  return w.handle;
}

}  // namespace

Hwnd WindowSystem::windowFromPoint(Point screen) const {
  for (auto it = s_->topLevels.rbegin(); it != s_->topLevels.rend(); ++it) {
    const Window* w = s_->find(*it);
    if (!w) continue;
    const Point local = moved(screen, -int64_t(w->placement.left), -int64_t(w->placement.top));
    if (covers(*w, local)) return w->enabled() ? deepest(*s_, *w, local) : w->handle;
  }
  return 0;
}

Hwnd WindowSystem::childFromPoint(Hwnd parent, Point client, uint32_t flags) const {
  const Window* p = s_->find(parent);
  if (!p || !Rect{0, 0, p->placement.width(), p->placement.height()}.contains(client) || !p->inRegion(client)) return 0;
  for (auto it = p->children.rbegin(); it != p->children.rend(); ++it) {
    const Window* c = s_->find(*it);
    if (!c) continue;
    if ((flags & cwp::SkipInvisible) && !c->visible()) continue;
    if ((flags & cwp::SkipDisabled) && !c->enabled()) continue;
    const Point cl = moved(client, -int64_t(c->placement.left), -int64_t(c->placement.top));
    if (Rect{0, 0, c->placement.width(), c->placement.height()}.contains(cl) && c->inRegion(cl)) return c->handle;
  }
  return parent;
}

Point WindowSystem::screenToClient(Hwnd h, Point screen) const {
  const Window* w = s_->find(h);
  if (!w) return screen;
  const Point o = s_->origin(*w);
  return moved(screen, -int64_t(o.x), -int64_t(o.y));
}

Point WindowSystem::clientToScreen(Hwnd h, Point client) const {
  const Window* w = s_->find(h);
  if (!w) return client;
  const Point o = s_->origin(*w);
  return moved(client, o.x, o.y);
}

Hwnd WindowSystem::findWindow(std::string_view caption) const {
  for (auto it = s_->topLevels.rbegin(); it != s_->topLevels.rend(); ++it)
    if (const Window* w = s_->find(*it); w && plat::text::equalsNoCase(w->caption, caption)) return w->handle;
  return 0;
}

}  // namespace plat::gui
