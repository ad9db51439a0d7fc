// The window tree: creating and destroying windows, parents, placement,
// z-order, visibility, styles and the retained content.
#include <algorithm>

#include "platform/clock/Clock.h"
#include "platform/gfx/TextCuts.h"
#include "platform/gui/Covering.h"
#include "platform/gui/StepWatch.h"
#include "platform/gui/WindowState.h"

namespace plat::gui {
namespace {

// Keeps the content's top-left part; new area takes the background colour.
void resizeSurface(Window& w, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // While the content is packed its size stands in packedWidth and packedHeight, not in the
  // surface, so the test for an unchanged size reads whichever pair is in force and need not
  // unpack anything.
  const bool packed = !w.packed.empty();
  if ((packed ? w.packedWidth : w.surface.width()) == width && (packed ? w.packedHeight : w.surface.height()) == height)
    return;
  const bool blank = !packed && w.surface.empty();
  // Content that is empty, or all in the present background colour, has nothing to keep, so it is
  // filled anew at the new size without copying. Content all in some other colour takes the long
  // way below, because the grown part must differ from it.
  if (const auto colour = w.uniformColour(); blank || (colour && *colour == w.background)) {
    w.fill(width, height, w.background);
    return;
  }
  // Called for its effect: packed content is laid out in w.surface, which the copy below reads.
  w.pixels();
  Surface next(width, height, w.background);
  // Only the overlap of the old and new sizes is copied. From 100x50 to 120x40, 100 pixels of each
  // of the first 40 rows are kept, the 20 columns on the right stay background and the last 10
  // rows are lost.
  const int cw = std::min(width, w.surface.width());
  for (int y = 0; y < std::min(height, w.surface.height()); ++y)
    std::copy(w.surface.row(y), w.surface.row(y) + cw, next.row(y));
  w.surface = std::move(next);
}

}  // namespace

namespace window_tree {
// A window of its own (a dialog, a notice, a menu) shown, by its caption.
void noteShown(const Window& w) {
  if (w.parent == 0 && !w.caption.empty()) noteReached({"window ", w.caption});
}
}  // namespace window_tree

WindowSystem::WindowSystem(std::unique_ptr<Backend> backend) : s_(std::make_unique<State>()) {
  // The backend must be in place before the next lines, which ask it for the screen size. The
  // cursor starts in the middle: 512, 384 on a 1024x768 screen.
  s_->backend = std::move(backend);
  s_->compositor.resize(s_->backend->screenSize());
  s_->cursor = {s_->backend->screenSize().width / 2, s_->backend->screenSize().height / 2};
}

// What the covering code holds for this object is dropped in the body, while the state still
// exists; s_ itself goes only afterwards.
WindowSystem::~WindowSystem() { forgetCovering(*this); }

Backend& WindowSystem::backend() { return *s_->backend; }

// No message is sent, and no handler can be set until the caller has the handle; the first Paint
// is merely asked for, also for a hidden window. A placement with its edges crossed gives an empty
// window: left 10 and right 4 make a width of 0.
Hwnd WindowSystem::createWindow(Hwnd parent, const Rect& placement, uint32_t windowStyle, std::string_view caption,
                                uint32_t extendedStyle) {
  auto w = std::make_unique<Window>();
  w->handle = s_->nextHandle++;
  w->parent = s_->find(parent) ? parent : 0;
  w->placement =
      Rect::fromSize(placement.left, placement.top, std::max(placement.width(), 0), std::max(placement.height(), 0));
  w->style = windowStyle;
  w->exStyle = extendedStyle;
  w->caption = std::string(caption);
  w->fill(w->placement.width(), w->placement.height(), w->background);
  // The map takes over the pointer on the next line and leaves w null. The Window itself stays
  // where it is on the heap, so this reference remains good.
  Window& ref = *w;
  s_->windows.emplace(ref.handle, std::move(w));
  // The window has to be in its siblings' list first; placeInZOrder then brings it to its place
  // there according to its styles.
  s_->siblingsOf(ref).push_back(ref.handle);
  s_->placeInZOrder(ref, true);
  s_->requestPaint(ref, ref.clientBounds());
  s_->markDirty(ref);
  if (ref.parent == 0 && !ref.caption.empty() && !(ref.exStyle & exstyle::ToolWindow))
    s_->backend->setTitle(ref.caption);
  if (ref.visible()) window_tree::noteShown(ref);
  return ref.handle;
}

void WindowSystem::releaseWindow(Hwnd h) {
  if (!isWindow(h)) return;
  // Only this window's handler goes. Its children keep theirs and still get their own Destroy.
  setHandler(h, nullptr);
  destroyWindow(h);
}

void WindowSystem::destroyWindow(Hwnd h) {
  Window* w = s_->find(h);
  // A handler may call destroyWindow again while Destroy is being delivered, for this window or
  // one below it. The destroying flag makes such a call return at once.
  if (!w || w->destroying) return;
  // Taken now, because the window's fields and s_->active are gone by the time the activation is
  // handed back at the end.
  const bool wasActive = s_->active == h && w->parent == 0;
  const Hwnd back = wasActive ? w->activatedFrom : 0, focusBack = w->focusBefore;
  // Parent first, then its children, as the window system the program was
  // written for does; handlers may still look at the children.
  std::vector<Hwnd> doomed{h};
  // The list grows while it is walked, which gives the tree level by level: for h with children a
  // and b, and c under a, the order is h, a, b, c. The index is needed since push_back may move
  // the elements.
  for (std::size_t i = 0; i < doomed.size(); ++i)
    if (Window* d = s_->find(doomed[i]))
      for (Hwnd c : d->children) doomed.push_back(c);
  s_->markDirty(*w);
  // Every window is flagged before the first message goes out, so that no handler can start a
  // second destruction inside the same subtree.
  for (Hwnd d : doomed)
    if (Window* dw = s_->find(d)) dw->destroying = true;
  // Handlers run here and may change the tree, so from this point on windows are looked up again
  // by handle instead of through w.
  for (Hwnd d : doomed) notify(d, MessageType::Destroy);
  // Marked a second time because a handler may have moved or changed the window since the first
  // mark.
  if (Window* top = s_->find(h)) s_->markDirty(*top);
  for (Hwnd d : doomed) {
    for (auto& t : s_->timers)
      if (t->hwnd == d) t->alive = false;
    std::erase_if(s_->timers, [](const auto& t) { return !t->alive; });
    for (auto& f : s_->filters)
      if (f->hwnd == d) f->removed = s_->filtersRemoved = true;
    s_->dropRemovedFilters();
    std::erase_if(s_->modalStack, [d](const State::Modal& m) { return m.hwnd == d; });
    forgetCovering(*this, d);
    // The text cuts are kept by the surface's address, so they are dropped while the window still
    // exists; a later surface could come to lie at the same address.
    if (const Window* dw = s_->find(d)) textcuts::forget(&dw->surface);
    if (s_->focus == d) s_->focus = 0;
    if (s_->capture == d) s_->capture = 0;
    if (s_->active == d) s_->active = 0;
  }
  // Must come before the erasing below, since the siblings' list is found through the window's
  // parent. The descendants need no unlinking: the lists that name them go with their parents.
  if (Window* top = s_->find(h)) std::erase(s_->siblingsOf(*top), h);
  for (Hwnd d : doomed) {
    s_->packCandidates.erase(d);
    s_->windows.erase(d);
    s_->paintQueue.erase(d);
    s_->paintParked.erase(d);
  }
  // An active window that goes hands the activation, and the keys, back to
  // the window it took them from (a progress window closed by its Cancel):
  // else the keys would reach no window until the next click.
  if (back != 0 && back != h && isShown(back) && s_->active == 0) {
    // The focus is left alone by this call and set on the next line only when it is empty. The old
    // focus window is used if it still exists inside `back`, otherwise `back` itself.
    activate(back, false);
    if (s_->focus == 0) setFocus(isWindow(focusBack) && isDescendant(back, focusBack) ? focusBack : back);
  }
}

bool WindowSystem::isWindow(Hwnd h) const { return s_->find(h) != nullptr; }

Hwnd WindowSystem::parent(Hwnd h) const {
  const Window* w = s_->find(h);
  return w ? w->parent : 0;
}

Hwnd WindowSystem::setParent(Hwnd h, Hwnd newParent) {
  Window* w = s_->find(h);
  if (!w) return 0;
  // isDescendant is true for h itself too, so this refuses both a window as its own parent and a
  // loop in the tree, on which the walks up to the top level would never end.
  if (newParent != 0 && (!s_->find(newParent) || isDescendant(h, newParent))) return 0;
  const Hwnd old = w->parent;
  // Marked here at the old place and again at the end at the new one, since the same placement
  // numbers mean another spot on the screen under another parent.
  s_->markDirty(*w);
  // siblingsOf follows w->parent, so the window leaves the old list before the parent changes and
  // joins the new one after.
  std::erase(s_->siblingsOf(*w), h);
  w->parent = newParent;
  s_->siblingsOf(*w).push_back(h);
  s_->placeInZOrder(*w, true);
  // The active window is a top-level one. When it becomes a child, the top level it now lies in
  // takes its place.
  if (s_->active == h && newParent != 0) s_->active = topLevel(h);
  s_->unparkPaints();  // under a shown parent, its parked paints are due
  s_->mayPack(*w);
  s_->markDirty(*w);
  return old;
}

std::vector<Hwnd> WindowSystem::children(Hwnd h) const {
  if (h == 0) return s_->topLevels;
  const Window* w = s_->find(h);
  return w ? w->children : std::vector<Hwnd>{};
}

Hwnd WindowSystem::topLevel(Hwnd h) const {
  const Window* w = s_->find(h);
  if (!w) return 0;
  while (w->parent) w = s_->find(w->parent);
  return w->handle;
}

bool WindowSystem::isDescendant(Hwnd ancestor, Hwnd h) const {
  // The walk ends above the top-level window, whose parent is 0, so an ancestor of 0 answers
  // false: the desktop does not count as one.
  for (const Window* w = s_->find(h); w; w = s_->find(w->parent))
    if (w->handle == ancestor) return true;
  return false;
}

Rect WindowSystem::placement(Hwnd h) const {
  const Window* w = s_->find(h);
  return w ? w->placement : Rect{};
}

Rect WindowSystem::windowRect(Hwnd h) const {
  const Window* w = s_->find(h);
  if (!w) return {};
  // The rectangle is not clipped by the ancestors. A child placed at 10, 20 in a top-level window
  // at 100, 50 starts at 110, 70 even where it sticks out of that window.
  const Point o = s_->origin(*w);
  return Rect::fromSize(o.x, o.y, w->placement.width(), w->placement.height());
}

Rect WindowSystem::clientRect(Hwnd h) const {
  const Window* w = s_->find(h);
  return w ? Rect{0, 0, w->placement.width(), w->placement.height()} : Rect{};
}

// The steps run in a fixed order: place, size, z-order, visibility, activation. The window is
// marked before the first and after the fourth, so that both the area it leaves and the area it
// takes are recomposited.
bool WindowSystem::setWindowPos(Hwnd h, Hwnd insertAfter, int x, int y, int width, int height, uint32_t flags) {
  Window* w = s_->find(h);
  if (!w) return false;
  s_->markDirty(*w);
  if (!(flags & swp::NoMove)) w->placement = Rect::fromSize(x, y, w->placement.width(), w->placement.height());
  if (!(flags & swp::NoSize)) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Only growth in either direction asks for a Paint, as it bares new area. From 100x50 to
    // 120x40 counts as growth; to 80x50 does not, since the kept top-left part is still right.
    const bool grew = width > w->placement.width() || height > w->placement.height();
    w->placement = Rect::fromSize(w->placement.left, w->placement.top, width, height);
    resizeSurface(*w, width, height);
    if (grew) s_->requestPaint(*w, w->clientBounds());
  }
  if (!(flags & swp::NoZOrder)) {
    switch (insertAfter) {
      case HwndTop:
        s_->placeInZOrder(*w, true);
        break;
      case HwndBottom:
        // Going to the bottom gives up Topmost, so the window lands below the ordinary siblings as
        // well and not just below the topmost ones.
        w->exStyle &= ~exstyle::Topmost;
        s_->placeInZOrder(*w, false);
        break;
      case HwndTopmost:
        w->exStyle |= exstyle::Topmost;
        s_->placeInZOrder(*w, true);
        break;
      case HwndNoTopmost:
        w->exStyle &= ~exstyle::Topmost;
        s_->placeInZOrder(*w, true);
        break;
      default: {
        const Window* below = s_->find(insertAfter);
        // An unusable sibling leaves the z-order as it was; the other changes asked for still
        // happen and the call answers true.
        if (!below || below->parent != w->parent || insertAfter == h) break;
        auto& list = s_->siblingsOf(*w);
        std::erase(list, h);
        // The window goes just below `insertAfter`, taking its band.
        if (below->topmost())
          w->exStyle |= exstyle::Topmost;
        else
          w->exStyle &= ~exstyle::Topmost;
        // Lists run from bottom to top, so inserting before `insertAfter` puts the window just
        // below it: in A, B, C, placing A after C gives B, A, C.
        list.insert(std::find(list.begin(), list.end(), insertAfter), h);
      }
    }
  }
  if ((flags & swp::ShowWindow) && !w->visible()) {
    w->style |= style::Visible;
    s_->unparkPaints();
  }
  // Tested after ShowWindow, so hiding wins when both flags are given.
  if ((flags & swp::HideWindow) && w->visible()) {
    w->style &= ~style::Visible;
    s_->mayPack(*w);
  }
  s_->markDirty(*w);
  // Left to the end so that a window shown by this very call counts as visible and is activated at
  // its final place.
  if (!(flags & swp::NoActivate) && w->parent == 0 && w->visible()) setActiveWindow(h);
  return true;
}

bool WindowSystem::moveWindow(Hwnd h, const Rect& r) {
  // The 0 for insertAfter is not looked at, because of NoZOrder.
  return setWindowPos(h, 0, r.left, r.top, r.width(), r.height(), swp::NoZOrder | swp::NoActivate);
}

bool WindowSystem::bringToTop(Hwnd h) {
  return setWindowPos(h, HwndTop, 0, 0, 0, 0, swp::NoMove | swp::NoSize | swp::NoActivate);
}

bool WindowSystem::sendToBottom(Hwnd h) {
  return setWindowPos(h, HwndBottom, 0, 0, 0, 0, swp::NoMove | swp::NoSize | swp::NoActivate);
}

bool WindowSystem::setTopmost(Hwnd h, bool topmost) {
  // Taking Topmost away leaves the window at the top of the ordinary siblings, not where it lay
  // before it became topmost.
  return setWindowPos(h, topmost ? HwndTopmost : HwndNoTopmost, 0, 0, 0, 0,
                      swp::NoMove | swp::NoSize | swp::NoActivate);
}

bool WindowSystem::show(Hwnd h, bool visible) {
  Window* w = s_->find(h);
  if (!w) return false;
  const uint32_t next = visible ? (w->style | style::Visible) : (w->style & ~style::Visible);
  // Going through setStyle brings the rest along: the repaint on showing, and on hiding the
  // release of the capture and the chance to pack the content.
  return setStyle(h, next);
}

bool WindowSystem::isVisible(Hwnd h) const {
  const Window* w = s_->find(h);
  return w && w->visible();
}

bool WindowSystem::isShown(Hwnd h) const {
  const Window* w = s_->find(h);
  return w && s_->shown(*w);
}

bool WindowSystem::enable(Hwnd h, bool enabled) {
  Window* w = s_->find(h);
  if (!w) return false;
  if (enabled)
    w->style &= ~style::Disabled;
  else
    w->style |= style::Disabled;
  // The capture may be held by a child of the disabled window, so the whole subtree is checked.
  if (!enabled && s_->capture && isDescendant(h, s_->capture)) releaseCapture();
  return true;
}

bool WindowSystem::isEnabled(Hwnd h) const {
  const Window* w = s_->find(h);
  return w && w->enabled();
}

uint32_t WindowSystem::styleOf(Hwnd h) const {
  const Window* w = s_->find(h);
  return w ? w->style : 0;
}

bool WindowSystem::setStyle(Hwnd h, uint32_t windowStyle) {
  Window* w = s_->find(h);
  if (!w) return false;
  // Read before the style is overwritten; the steps below act only on a real change, so showing a
  // window already visible asks for no new Paint.
  const bool wasVisible = w->visible();
  s_->markDirty(*w);
  w->style = windowStyle;
  if (!w->visible() && s_->capture && isDescendant(h, s_->capture)) releaseCapture();
  if (!wasVisible && w->visible()) {
    s_->requestPaint(*w, w->clientBounds());
    // Paints of the windows below this one may have been parked while it was hidden, so all parked
    // ones are looked at again, not just its own.
    s_->unparkPaints();
    window_tree::noteShown(*w);
  }
  if (wasVisible && !w->visible()) s_->mayPack(*w);
  s_->markDirty(*w);
  if (!w->enabled() && s_->capture && isDescendant(h, s_->capture)) releaseCapture();
  return true;
}

uint32_t WindowSystem::exStyleOf(Hwnd h) const {
  const Window* w = s_->find(h);
  return w ? w->exStyle : 0;
}

bool WindowSystem::setExStyle(Hwnd h, uint32_t extendedStyle) {
  Window* w = s_->find(h);
  if (!w) return false;
  const bool wasTopmost = w->topmost();
  w->exStyle = extendedStyle;
  // The window is restacked only when Topmost itself changes; setting any other bit keeps its
  // place among its siblings.
  if (wasTopmost != w->topmost()) {
    s_->placeInZOrder(*w, true);
    s_->markDirty(*w);
  }
  return true;
}

std::string WindowSystem::caption(Hwnd h) const {
  const Window* w = s_->find(h);
  return w ? w->caption : std::string();
}

bool WindowSystem::setCaption(Hwnd h, std::string_view text) {
  Window* w = s_->find(h);
  if (!w) return false;
  w->caption = std::string(text);
  // The backend has one title for the whole screen, so the top-level window captioned last gives
  // it, whether or not that window is visible.
  if (w->parent == 0 && !(w->exStyle & exstyle::ToolWindow)) s_->backend->setTitle(w->caption);
  return true;
}

const Surface* WindowSystem::icon(Hwnd h) const {
  const Window* w = s_->find(h);
  // Points into the window, so it is good only as long as the window exists.
  return w && w->icon ? &*w->icon : nullptr;
}

bool WindowSystem::setIcon(Hwnd h, const Surface& picture) {
  Window* w = s_->find(h);
  if (!w) return false;
  w->icon = picture;
  if (w->parent == 0 && !(w->exStyle & exstyle::ToolWindow)) s_->backend->setIcon(picture);
  return true;
}

Surface* WindowSystem::surface(Hwnd h) {
  Window* w = s_->find(h);
  if (!w) return nullptr;
  // Notes the request for the packing: a hidden window's content stays laid out until a whole pass
  // goes by without one. Fetch the rows again after a size change, as resizeSurface puts new
  // pixels in.
  w->touched = true;
  s_->packCandidates.insert(h);
  return &w->pixels();
}

Surface* WindowSystem::surfaceToCover(Hwnd h, const Rect& area) {
  // Has to come before surface(), which would otherwise lay out packed content that the drawing is
  // about to cover.
  if (Window* w = s_->find(h)) w->prepareCover(area);
  return surface(h);
}

WindowSystem::SurfaceTotals WindowSystem::surfaceTotals() const {
  SurfaceTotals out;
  for (const auto& [h, w] : s_->windows) {
    ++out.windows;
    // Counts both forms, laid out and packed. The factors are widened before they are multiplied,
    // so a large window does not overflow an int.
    out.bytes += std::size_t(w->surface.width()) * std::size_t(w->surface.height()) * sizeof(Pixel) +
                 w->packed.size() * sizeof(PixelRun);
  }
  return out;
}

// The true makes it pack now instead of waiting for a pass without requests.
void WindowSystem::packHiddenContent() { s_->packHidden(true); }

const Surface* WindowSystem::surface(Hwnd h) const {
  Window* w = s_->find(h);
  if (!w) return nullptr;
  // Reading counts as a request just as drawing does: the caller holds the pixels either way, and
  // packed content must be laid out for it.
  w->touched = true;
  s_->packCandidates.insert(h);
  return &w->pixels();
}

bool WindowSystem::setBackground(Hwnd h, Pixel colour) {
  Window* w = s_->find(h);
  if (!w) return false;
  // Pixels already there are not repainted. A window filled white and then given a grey background
  // keeps its white part when it grows from 100 to 120 wide; only the 20 new columns are grey.
  w->background = colour;
  return true;
}

bool WindowSystem::invalidate(Hwnd h, std::optional<Rect> clientArea) {
  // Answers false only for a missing window, so the lookup on the next line cannot fail.
  if (!contentChanged(h, clientArea)) return false;
  Window* w = s_->find(h);
  const Rect area = clientArea ? clientArea->intersect(w->clientBounds()) : w->clientBounds();
  if (!area.empty()) s_->requestPaint(*w, area);
  return true;
}

bool WindowSystem::contentChanged(Hwnd h, std::optional<Rect> clientArea) {
  Window* w = s_->find(h);
  if (!w) return false;
  const Rect area = clientArea ? clientArea->intersect(w->clientBounds()) : w->clientBounds();
  // An area wholly outside the window is no failure: nothing is marked and the answer is still
  // true.
  if (area.empty()) return true;
  const Point o = s_->origin(*w);
  // Moved to screen pixels, then cut to what can be seen: with the window at 200, 100, an area
  // starting at 10, 10 is marked from 210, 110.
  s_->compositor.markDirty(area.offset(o.x, o.y).intersect(s_->visibleScreenRect(*w)));
  return true;
}

bool WindowSystem::paintPending(Hwnd h) const {
  const Window* w = s_->find(h);
  return w != nullptr && w->paintPending;
}

bool WindowSystem::updateWindow(Hwnd h) {
  Window* w = s_->find(h);
  if (!w) return false;
  // Runs the window's handler, which may even destroy the window, so w is not used after it.
  sendPaint(h);
  // A pass of the message loop shows the screen once, at its end: showing
  // it here as well would send it to the display, and wait for the display
  // to take it, once more for every window brought up to date in the pass.
  // Outside the loop nothing else would show it.
  if (passDepth() == 0) composite();
  return true;
}

bool WindowSystem::setRegion(Hwnd h, std::optional<Region> region) {
  Window* w = s_->find(h);
  if (!w) return false;
  s_->markDirty(*w);
  // An empty region is not the same as nullopt: it is a shape without a single pixel, and region()
  // then gives a pointer to it instead of null.
  w->region = std::move(region);
  return true;
}

const Region* WindowSystem::region(Hwnd h) const {
  const Window* w = s_->find(h);
  return w && w->region ? &*w->region : nullptr;
}

}  // namespace plat::gui
