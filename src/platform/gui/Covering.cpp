/*
 * Keeps a process-wide count of marks for each pair of window system and window, guarded by one
 * mutex. A query climbs from a window through its parents until it meets a mark. Marks are keyed
 * by address, so they must be forgotten when a window system goes.
 */
#include "platform/gui/Covering.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/gui/WindowSystem.h"

namespace plat::gui {
namespace {

std::mutex guard;
// By window system and window: how many marks it holds. Under guard.
std::map<std::pair<const WindowSystem*, Hwnd>, int> marks;

}  // namespace

void coverOnPurpose(const WindowSystem& ws, Hwnd h) {
  if (h == 0) return;
  std::lock_guard lock(guard);
  ++marks[{&ws, h}];
}

void stopCoveringOnPurpose(const WindowSystem& ws, Hwnd h) {
  std::lock_guard lock(guard);
  const auto it = marks.find({&ws, h});
  // A window marked twice needs two calls to lose its mark; a call for an unmarked window does
  // nothing.
  if (it != marks.end() && --it->second <= 0) marks.erase(it);
}

bool coversOnPurpose(const WindowSystem& ws, Hwnd h) {
  std::lock_guard lock(guard);
  // The lock is held during the climb, so parent() must not call back into these functions: the
  // mutex is not recursive.
  for (Hwnd w = h; w != 0; w = ws.parent(w))
    if (marks.contains({&ws, w})) return true;
  return false;
}

void forgetCovering(const WindowSystem& ws, Hwnd h) {
  std::lock_guard lock(guard);
  marks.erase({&ws, h});
}

void forgetCovering(const WindowSystem& ws) {
  std::lock_guard lock(guard);
  std::erase_if(marks, [&ws](const auto& m) { return m.first.first == &ws; });
}

}  // namespace plat::gui
