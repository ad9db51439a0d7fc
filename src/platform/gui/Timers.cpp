// Timers: they fire from whatever message loop passes, modal ones included.
#include <algorithm>

#include "platform/clock/Clock.h"
#include "platform/gui/WindowState.h"

namespace plat::gui {
namespace {

// Shorter periods are raised to this, as the window system the program was
// written for does.
constexpr uint32_t kMinimumPeriodMs = 10;

void fire(WindowSystem& ws, TimerEntry& t, uint32_t now) {
  // Once per pass however late it is; a timer that fell behind keeps its
  // period from now instead of catching up in bursts.
  t.due += t.period;
  if (plat::clock::reached(now, t.due)) t.due = now + t.period;
  // The entry, held by the caller, keeps its callback alive even when the
  // callback kills its timer: it is called in place.
  if (t.callback) {
    t.callback(t.id);
    return;
  }
  Message m;
  m.type = MessageType::Timer;
  m.hwnd = t.hwnd;
  m.timerId = t.id;
  m.time = now;
  ws.sendMessage(m);
}

}  // namespace

uint32_t WindowSystem::setTimer(Hwnd h, uint32_t id, uint32_t periodMs, TimerCallback callback) {
  if (h != 0 && !s_->find(h)) return 0;
  if (h == 0 && !callback) return 0;
  if (h == 0 && id == 0) id = s_->nextTimerId++;
  for (auto& t : s_->timers)
    if (t->alive && t->hwnd == h && t->id == id) t->alive = false;
  std::erase_if(s_->timers, [](const auto& t) { return !t->alive; });
  auto t = std::make_shared<TimerEntry>();
  t->hwnd = h;
  t->id = id;
  t->period = std::max(periodMs, kMinimumPeriodMs);
  t->due = plat::clock::now() + t->period;
  t->order = s_->nextTimerOrder++;
  t->callback = std::move(callback);
  s_->timers.push_back(std::move(t));
  return id;
}

bool WindowSystem::killTimer(Hwnd h, uint32_t id) {
  bool found = false;
  for (auto& t : s_->timers)
    if (t->alive && t->hwnd == h && t->id == id) {
      t->alive = false;
      found = true;
    }
  std::erase_if(s_->timers, [](const auto& t) { return !t->alive; });
  return found;
}

std::optional<uint32_t> WindowSystem::nextTimerDue() const {
  std::optional<uint32_t> best;
  const uint32_t now = plat::clock::now();
  for (const auto& t : s_->timers) {
    if (!t->alive) continue;
    const int32_t left = plat::clock::elapsed(now, t->due);
    const uint32_t wait = left > 0 ? uint32_t(left) : 0;
    if (!best || wait < *best) best = wait;
  }
  return best;
}

void WindowSystem::fireDueTimers() {
  const uint32_t now = plat::clock::now();
  const auto isDue = [&](const std::shared_ptr<TimerEntry>& t) {
    return t->alive && plat::clock::reached(now, t->due);
  };
  // Most passes find one due or none: no list is made for them.
  const auto first = std::find_if(s_->timers.begin(), s_->timers.end(), isDue);
  if (first == s_->timers.end()) return;
  if (std::none_of(std::next(first), s_->timers.end(), isDue)) {
    const std::shared_ptr<TimerEntry> only = *first;  // kept while it runs: it may kill itself
    fire(*this, *only, now);
    return;
  }
  std::vector<std::shared_ptr<TimerEntry>> due;
  for (const auto& t : s_->timers)
    if (isDue(t)) due.push_back(t);
  std::sort(due.begin(), due.end(), [&](const auto& a, const auto& b) {
    const int32_t da = plat::clock::elapsed(now, a->due), db = plat::clock::elapsed(now, b->due);
    return da != db ? da < db : a->order < b->order;
  });
  for (const auto& t : due)
    if (t->alive) fire(*this, *t, now);
}

}  // namespace plat::gui
