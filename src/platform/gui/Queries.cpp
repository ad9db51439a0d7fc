// Hit testing and coordinate questions: which window lies at a point, where
// a window lies, which window has a caption.
#include "platform/gui/WindowState.h"
#include "platform/text/Text.h"

namespace plat::gui {
namespace {

bool covers(const Window& w, Point local) {
  return w.visible() && Rect{0, 0, w.placement.width(), w.placement.height()}.contains(local) && w.inRegion(local);
}

// The deepest shown window under `local` (coordinates of w); a disabled child
// stops the descent at its parent, which takes the child's mouse input.
Hwnd deepest(const WindowSystem::State& s, const Window& w, Point local) {
  for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
    const Window* c = s.find(*it);
    if (!c) continue;
    const Point cl{local.x - c->placement.left, local.y - c->placement.top};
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
    const Point local{screen.x - w->placement.left, screen.y - w->placement.top};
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
    const Point cl{client.x - c->placement.left, client.y - c->placement.top};
    if (Rect{0, 0, c->placement.width(), c->placement.height()}.contains(cl) && c->inRegion(cl)) return c->handle;
  }
  return parent;
}

Point WindowSystem::screenToClient(Hwnd h, Point screen) const {
  const Window* w = s_->find(h);
  if (!w) return screen;
  const Point o = s_->origin(*w);
  return {screen.x - o.x, screen.y - o.y};
}

Point WindowSystem::clientToScreen(Hwnd h, Point client) const {
  const Window* w = s_->find(h);
  if (!w) return client;
  const Point o = s_->origin(*w);
  return {client.x + o.x, client.y + o.y};
}

Hwnd WindowSystem::findWindow(std::string_view caption) const {
  for (auto it = s_->topLevels.rbegin(); it != s_->topLevels.rend(); ++it)
    if (const Window* w = s_->find(*it); w && plat::text::equalsNoCase(w->caption, caption)) return w->handle;
  return 0;
}

}  // namespace plat::gui
