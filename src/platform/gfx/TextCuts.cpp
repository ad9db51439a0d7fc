#include "platform/gfx/TextCuts.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

namespace plat::textcuts {

namespace {

// A letter's soft edge may reach a pixel past its advance.
constexpr int kEdge = 1;

std::atomic<bool> watched{false};
std::mutex guard;
std::vector<Cut> noted;  // under guard
// The lines shown, by surface, place and the line's start: a line drawn
// again there paints over the one before. Under guard.
using ShownKey = std::tuple<const Surface*, int, int, int, int, int, int>;
std::map<ShownKey, Shown> shownLines;
// A step that draws more lines than this at as many places (none does) keeps the first.
constexpr std::size_t kMostShown = 1 << 16;

thread_local std::string_view wholeText;
thread_local bool inWhole = false;
thread_local bool scrollsAcross = false;
thread_local bool scrollsDown = false;
thread_local bool paused = false;

}  // namespace

void watch(bool on) {
  watched = on;
  if (!on) {
    std::lock_guard lock(guard);
    noted.clear();
    shownLines.clear();
  }
}

bool watching() { return watched; }

std::vector<Cut> take() {
  std::lock_guard lock(guard);
  return std::exchange(noted, {});
}

std::vector<Shown> takeShown() {
  std::lock_guard lock(guard);
  std::vector<Shown> out;
  out.reserve(shownLines.size());
  for (auto& [key, line] : shownLines) out.push_back(std::move(line));
  shownLines.clear();
  return out;
}

void drawn(const Surface* surface, std::string_view line, const Rect& place, const Rect& ink, const Rect& box) {
  if (!watched || paused || ink.empty()) return;
  // A line whose box lies within the place in the way the view scrolls is
  // not scrolled to: its marks beyond the place are cut.
  const bool boxAcross = box.left >= place.left && box.right <= place.right;
  const bool boxDown = box.top >= place.top && box.bottom <= place.bottom;
  const bool across =
      (!scrollsAcross || boxAcross) && (ink.left < place.left - kEdge || ink.right > place.right + kEdge);
  const bool down = (!scrollsDown || boxDown) && (ink.top < place.top - kEdge || ink.bottom > place.bottom + kEdge);
  const std::string_view text = inWhole ? wholeText : line;
  std::lock_guard lock(guard);
  if (const Rect seen = ink.intersect(place); !seen.empty()) {
    const ShownKey key{surface, place.left, place.top, place.right, place.bottom, box.left, box.top};
    Shown line{surface, std::string(text), seen, box, scrollsAcross, scrollsDown};
    if (const auto it = shownLines.find(key); it != shownLines.end())
      it->second = std::move(line);
    else if (shownLines.size() < kMostShown)
      shownLines.emplace(key, std::move(line));
  }
  const auto same = [&](const Cut& c) { return c.surface == surface && c.text == text; };
  if (!across && !down) {
    // Drawn whole where it was cut before in this step: laid out anew.
    if (!noted.empty()) std::erase_if(noted, [&](const Cut& c) { return same(c) && c.place != place; });
    return;
  }
  if (std::any_of(noted.begin(), noted.end(), [&](const Cut& c) { return same(c) && c.place == place; })) return;
  noted.push_back({surface, std::string(text), place, ink});
}

void forget(const Surface* surface) {
  if (!watched) return;
  std::lock_guard lock(guard);
  std::erase_if(noted, [&](const Cut& c) { return c.surface == surface; });
  std::erase_if(shownLines, [&](const auto& entry) { return entry.second.surface == surface; });
}

void shortened(const Surface* surface, std::string_view whole, const Rect& place) {
  if (!watched || paused) return;
  std::lock_guard lock(guard);
  if (std::any_of(noted.begin(), noted.end(),
                  [&](const Cut& c) { return c.surface == surface && c.text == whole && c.place == place; }))
    return;
  noted.push_back({surface, std::string(whole), place, place});
}

WholeText::WholeText(std::string_view whole) : before_(wholeText), hadBefore_(inWhole) {
  wholeText = whole;
  inWhole = true;
}

WholeText::~WholeText() {
  wholeText = before_;
  inWhole = hadBefore_;
}

Scrolls::Scrolls(bool across, bool down) : acrossBefore_(scrollsAcross), downBefore_(scrollsDown) {
  scrollsAcross = scrollsAcross || across;
  scrollsDown = scrollsDown || down;
}

Scrolls::~Scrolls() {
  scrollsAcross = acrossBefore_;
  scrollsDown = downBefore_;
}

Paused::Paused() : before_(paused) { paused = true; }

Paused::~Paused() { paused = before_; }

}  // namespace plat::textcuts
