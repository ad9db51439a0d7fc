// The message queue: routing input to windows, filters around handlers,
// passes of the message loop, modal loops, activation, focus and capture.
#include <algorithm>

#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"
#include "platform/gui/Covering.h"
#include "platform/gui/StepWatch.h"
#include "platform/gui/WindowState.h"

namespace plat::gui {
namespace {

constexpr uint32_t kIdleWaitMs = 10;

bool appliesTo(const FilterEntry& f, Hwnd h) { return !f.removed && (f.hwnd == 0 || f.hwnd == h); }

// Through the filters below `end` in the list that apply to the window (latest
// first), then the handler, then the filters' After phase in the opposite order.
bool throughFilters(const WindowSystem::State& s, std::size_t end, Hwnd target, const WindowSystem::Handler& handler,
                    Message& m) {
  while (end > 0 && !appliesTo(*s.filters[end - 1], target)) --end;
  if (end == 0) return handler ? handler(m) : false;
  FilterEntry& f = *s.filters[end - 1];
  if (f.filter(m, FilterPhase::Before)) return true;
  const bool handled = throughFilters(s, end - 1, target, handler, m);
  if (!f.removed) f.filter(m, FilterPhase::After);
  return handled;
}

}  // namespace

void WindowSystem::setHandler(Hwnd h, Handler handler) {
  if (Window* w = s_->find(h)) w->handler = std::move(handler);
}

int WindowSystem::addFilter(Hwnd h, Filter filter) {
  if (h != 0 && !s_->find(h)) return 0;
  auto f = std::make_shared<FilterEntry>();
  f->id = s_->nextFilterId++;
  f->hwnd = h;
  f->filter = std::move(filter);
  s_->filters.push_back(f);
  return f->id;
}

void WindowSystem::removeFilter(int filterId) {
  for (auto& f : s_->filters)
    if (f->id == filterId) f->removed = s_->filtersRemoved = true;
  s_->dropRemovedFilters();
}

void WindowSystem::postMessage(Message m) {
  if (m.time == 0) m.time = plat::clock::now();
  s_->queue.push_back(std::move(m));
}

bool WindowSystem::sendMessage(Message& m) {
  Window* w = s_->find(m.hwnd);
  if (!w) return false;
  // A copy: the handler may replace itself or destroy its window.
  const Handler handler = w->handler;
  // The filters that apply are those that did when the message set out.
  struct Walk {
    State& s;
    explicit Walk(State& state) : s(state) { ++s.filterWalks; }
    ~Walk() {
      --s.filterWalks;
      s.dropRemovedFilters();
    }
  } walk(*s_);
  return throughFilters(*s_, s_->filters.size(), m.hwnd, handler, m);
}

namespace {

// Input posted without a window goes to the window that takes it now.
Hwnd routeInput(WindowSystem& ws, const WindowSystem::State& s, const Message& m) {
  switch (m.type) {
    case MessageType::MouseDown:
    case MessageType::MouseUp:
    case MessageType::MouseMove:
    case MessageType::MouseWheel:
      if (s.capture) return s.capture;
      return ws.windowFromPoint({m.screenX, m.screenY});
    case MessageType::DropFiles:
    case MessageType::DropText:
      return ws.windowFromPoint({m.screenX, m.screenY});
    case MessageType::KeyDown:
    case MessageType::KeyUp:
    case MessageType::Char:
      return s.focus ? s.focus : s.active;
    default:
      return 0;
  }
}

}  // namespace

namespace {

bool isKey(MessageType t) { return t == MessageType::KeyDown || t == MessageType::KeyUp || t == MessageType::Char; }

// While a modal window is shown, input goes only to it and its descendants.
// A release still reaches the window that holds the mouse since a press
// made before the modal window came up, so that the press ends there and
// leaves nothing held. A window held modal leaves the keys to the focus.
bool passesModal(const WindowSystem& ws, const WindowSystem::State& s, const Message& m) {
  for (auto it = s.modalStack.rbegin(); it != s.modalStack.rend(); ++it) {
    if (!ws.isShown(it->hwnd)) continue;
    if (ws.isDescendant(it->hwnd, m.hwnd)) return true;
    if (m.type == MessageType::MouseUp && m.hwnd == s.capture) return true;
    return it->keysPass && isKey(m.type);
  }
  return true;
}

// A modal loop has what it waits for, or its window went.
bool modalLoopEnded(const WindowSystem& ws, const WindowSystem::State::ModalLoop& loop) {
  return (*loop.until && (*loop.until)()) || (loop.hwnd != 0 && !ws.isShown(loop.hwnd));
}

void dispatchQueued(WindowSystem& ws, WindowSystem::State& s, Message m) {
  if (m.hwnd == 0 && isInput(m.type)) {
    m.hwnd = routeInput(ws, s, m);
    if (m.hwnd == 0) return;
  }
  if (!ws.isWindow(m.hwnd)) return;
  if (isInput(m.type)) {
    // A disabled window takes no input; while a modal loop runs, only its
    // window and that window's descendants do.
    if (!ws.isEnabled(m.hwnd) || !ws.isEnabled(ws.topLevel(m.hwnd))) return;
    if (!passesModal(ws, s, m)) return;
    const Point c = ws.screenToClient(m.hwnd, {m.screenX, m.screenY});
    m.x = c.x;
    m.y = c.y;
  }
  if (m.type == MessageType::MouseDown) {
    // The pressed window keeps the mouse until every button is up, as the
    // forms the program was written with do; an explicit capture wins.
    if (!s.capture) {
      s.capture = m.hwnd;
      s.implicitCapture = true;
    }
    const Hwnd top = ws.topLevel(m.hwnd);
    if (!(ws.exStyleOf(top) & exstyle::NoActivate)) ws.setActiveWindow(top);
    if (!ws.isWindow(m.hwnd)) return;
  }
  if (m.type == MessageType::MouseUp && m.held == 0 && s.implicitCapture) {
    ws.sendMessage(m);
    if (s.implicitCapture) ws.releaseCapture();
    return;
  }
  if (m.type == MessageType::MouseWheel || m.type == MessageType::DropFiles || m.type == MessageType::DropText) {
    // Unhandled wheel turns go on to the parent, up to the top level; so do
    // drops, as the drop target of a window is looked for among its parents.
    for (Hwnd h = m.hwnd; h; h = ws.parent(h)) {
      m.hwnd = h;
      const Point c = ws.screenToClient(h, {m.screenX, m.screenY});
      m.x = c.x;
      m.y = c.y;
      if (ws.sendMessage(m) || !ws.isWindow(h)) return;
    }
    return;
  }
  ws.sendMessage(m);
}

}  // namespace

namespace {
std::function<void()>& passObserver() {
  static std::function<void()> observer;
  return observer;
}
int g_passDepth = 0;
uint64_t g_passStartedAt = 0;
uint64_t g_inputHandledAt = 0;

// What a message is, for the watch that names what held the screen.
std::string workOf(const WindowSystem& ws, const Message& m) {
  const char* what = "a message";
  switch (m.type) {
    case MessageType::MouseDown:
      what = "a mouse press";
      break;
    case MessageType::MouseUp:
      what = "a mouse release";
      break;
    case MessageType::MouseMove:
      what = "a mouse move";
      break;
    case MessageType::MouseWheel:
      what = "a wheel turn";
      break;
    case MessageType::KeyDown:
    case MessageType::KeyUp:
    case MessageType::Char:
      what = "a key";
      break;
    case MessageType::DropFiles:
    case MessageType::DropText:
      what = "a drop";
      break;
    case MessageType::Close:
      what = "a close request";
      break;
    default:
      break;
  }
  const std::string caption = m.hwnd != 0 ? ws.caption(m.hwnd) : std::string();
  return caption.empty() ? std::string(what) : std::string(what) + " in \"" + caption + "\"";
}

}  // namespace

void setPassObserver(std::function<void()> observer) { passObserver() = std::move(observer); }

int passDepth() { return g_passDepth; }

uint64_t passStartedAtMicros() { return g_passStartedAt; }

uint64_t inputHandledAtMicros() { return g_inputHandledAt; }

void WindowSystem::processPendingMessagesOnce() {
  struct Depth {
    Depth() { ++g_passDepth; }
    ~Depth() { --g_passDepth; }
  } depth;
  g_passStartedAt = plat::clock::realMicros();
  if (passObserver()) passObserver()();
  s_->backend->pump(*this);
  if (s_->script) s_->script->step(*this);
  // Only what was queued before the pass: messages posted by handlers wait
  // for the next pass, so a pass always ends. A pass of a modal loop ends
  // where the loop has its answer (a key closed the dialog): what came
  // after it (a click at once) is the loop outside's, taken once the
  // dialog's caller has the answer, not dropped at a dialog no longer there.
  const std::size_t loop = s_->modalLoops.size();
  for (std::size_t n = s_->queue.size(); n > 0 && !s_->queue.empty(); --n) {
    Message m = std::move(s_->queue.front());
    s_->queue.pop_front();
    if (isInput(m.type) && m.type != MessageType::MouseMove) g_inputHandledAt = plat::clock::realMicros();
    const plat::clock::WorkSpan work(workOf(*this, m));
    dispatchQueued(*this, *s_, std::move(m));
    if (loop > 0 && loop <= s_->modalLoops.size() && modalLoopEnded(*this, s_->modalLoops[loop - 1])) break;
  }
  {
    const plat::clock::WorkSpan work("the timers");
    fireDueTimers();
  }
  deliverPaints();
  composite();
  s_->packHidden();
}

bool WindowSystem::letterQueuedFor(Hwnd h) const {
  if (s_->queue.empty() || h == 0) return false;
  const Message& m = s_->queue.front();
  // Routed as routeInput routes it when it is taken.
  const Hwnd to = m.hwnd ? m.hwnd : s_->focus ? s_->focus : s_->active;
  return m.type == MessageType::Char && to == h;
}

void WindowSystem::sleep(uint32_t ms) { s_->backend->sleep(ms); }

void WindowSystem::discardPendingInput() {
  s_->backend->pump(*this);
  // Releases stay, so that nothing waits for the end of a press made before.
  std::erase_if(s_->queue, [](const Message& m) {
    switch (m.type) {
      case MessageType::MouseDown:
      case MessageType::MouseWheel:
      case MessageType::KeyDown:
      case MessageType::Char:
        return true;
      default:
        return false;
    }
  });
}

bool WindowSystem::notify(Hwnd h, MessageType type, int64_t param) {
  Message m;
  m.type = type;
  m.hwnd = h;
  m.param = param;
  m.time = plat::clock::now();
  return sendMessage(m);
}

void WindowSystem::sendPaint(Hwnd h) {
  Window* w = s_->find(h);
  if (!w || !w->paintPending || !s_->shown(*w)) return;
  w->paintPending = false;
  Message m;
  m.type = MessageType::Paint;
  m.hwnd = h;
  m.rect = w->paintRect;
  m.time = plat::clock::now();
  sendMessage(m);
}

void WindowSystem::deliverPaints() {
  if (s_->paintQueue.empty()) return;
  // Paints requested by these handlers wait for the next pass.
  const std::vector<Hwnd> pending(s_->paintQueue.begin(), s_->paintQueue.end());
  s_->paintQueue.clear();
  for (Hwnd h : pending) {
    const Window* w = s_->find(h);
    if (!w || !w->paintPending) continue;
    if (s_->shown(*w))
      sendPaint(h);
    else
      s_->paintParked.insert(h);
  }
}

namespace {

// The innermost entry of the window, as it was put there.
void dropModal(const WindowSystem& ws, WindowSystem::State& s, Hwnd modal, bool held) {
  const auto it = std::find_if(s.modalStack.rbegin(), s.modalStack.rend(), [&](const WindowSystem::State::Modal& m) {
    return m.hwnd == modal && m.keysPass == held;
  });
  if (it == s.modalStack.rend()) return;
  s.modalStack.erase(std::next(it).base());
  stopCoveringOnPurpose(ws, modal);
}

// A modal window lies over the windows it holds back on purpose.
void pushModal(const WindowSystem& ws, WindowSystem::State& s, Hwnd modal, bool held) {
  s.modalStack.push_back({modal, held});
  coverOnPurpose(ws, modal);
}

}  // namespace

bool WindowSystem::runModalLoop(Hwnd modal, const std::function<bool()>& until) {
  if (modal != 0 && !s_->find(modal)) return true;
  if (modal != 0) pushModal(*this, *s_, modal, false);
  s_->modalLoops.push_back({modal, &until});
  bool endedByQuit = false;
  for (;;) {
    if (modalLoopEnded(*this, s_->modalLoops.back())) break;
    if (s_->quit) {
      endedByQuit = true;
      break;
    }
    processPendingMessagesOnce();
    if (until && until()) break;
    uint32_t wait = kIdleWaitMs;
    if (auto due = nextTimerDue()) wait = std::min(wait, *due);
    if (wait > 0) s_->backend->waitForInput(wait);
  }
  s_->modalLoops.pop_back();
  if (modal != 0) dropModal(*this, *s_, modal, false);
  return !endedByQuit;
}

void WindowSystem::runModalPass(Hwnd modal) {
  // As the loop's one pass: none over a window gone or hidden, or once a quit is asked.
  if ((modal != 0 && !isShown(modal)) || s_->quit) return;
  if (modal != 0) pushModal(*this, *s_, modal, false);
  processPendingMessagesOnce();
  if (modal != 0) dropModal(*this, *s_, modal, false);
}

void WindowSystem::holdModal(Hwnd modal) {
  if (s_->find(modal)) pushModal(*this, *s_, modal, true);
}

void WindowSystem::letGoModal(Hwnd modal) { dropModal(*this, *s_, modal, true); }

Hwnd WindowSystem::modalWindow() const { return s_->modalStack.empty() ? 0 : s_->modalStack.back().hwnd; }

void WindowSystem::requestQuit() {
  s_->quitMayAsk = !s_->quit || s_->quitMayAsk;
  s_->quit = true;
  std::vector<Hwnd> targets;
  for (Hwnd h : s_->topLevels)
    if (isShown(h)) targets.push_back(h);
  if (targets.empty()) targets = s_->topLevels;
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    Message m;
    m.type = MessageType::Close;
    m.hwnd = *it;
    postMessage(std::move(m));
  }
}

void WindowSystem::requestEnd() {
  requestQuit();
  s_->quitMayAsk = false;
}

bool WindowSystem::minimizeScreen() { return s_->backend->minimize(); }

bool WindowSystem::quitRequested() const { return s_->quit; }

bool WindowSystem::quitMayAsk() const { return s_->quit && s_->quitMayAsk; }

void WindowSystem::clearQuitRequest() { s_->quit = false; }

Hwnd WindowSystem::activeWindow() const { return s_->active; }

void WindowSystem::activate(Hwnd top, bool moveFocus) {
  if (top == s_->active) return;
  const Hwnd old = s_->active;
  s_->active = top;
  if (Window* w = s_->find(top)) {
    w->activatedFrom = old;
    w->focusBefore = s_->focus;
  }
  if (s_->find(old)) {
    notify(old, MessageType::Deactivate, top);
  }
  if (s_->active == top && s_->find(top)) {
    notify(top, MessageType::Activate, old);
    if (moveFocus && s_->active == top && !(s_->focus && isDescendant(top, s_->focus))) setFocus(top);
  }
}

Hwnd WindowSystem::setActiveWindow(Hwnd h) {
  const Hwnd old = s_->active;
  if (h != 0 && !s_->find(h)) return old;
  activate(topLevel(h), true);
  return old;
}

Hwnd WindowSystem::focus() const { return s_->focus; }

Hwnd WindowSystem::setFocus(Hwnd h) {
  const Hwnd old = s_->focus;
  if (h != 0 && !s_->find(h)) return old;
  if (h != 0) activate(topLevel(h), false);
  if (h == s_->focus) return old;
  s_->focus = h;
  if (s_->find(old)) {
    notify(old, MessageType::KillFocus, h);
  }
  if (h != 0 && s_->focus == h && s_->find(h)) {
    notify(h, MessageType::SetFocus, old);
  }
  return old;
}

Hwnd WindowSystem::capture() const { return s_->capture; }

Hwnd WindowSystem::setCapture(Hwnd h) {
  const Hwnd old = s_->capture;
  if (h == 0 || !s_->find(h)) return old;
  s_->capture = h;
  s_->implicitCapture = false;
  if (old && old != h && s_->find(old)) {
    notify(old, MessageType::CaptureLost, h);
  }
  return old;
}

void WindowSystem::releaseCapture() {
  const Hwnd old = s_->capture;
  s_->implicitCapture = false;
  if (!old) return;
  s_->capture = 0;
  if (s_->find(old)) {
    notify(old, MessageType::CaptureLost);
  }
}

}  // namespace plat::gui
