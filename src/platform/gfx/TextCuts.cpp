#include "platform/gfx/TextCuts.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

namespace plat::textcuts {

namespace {

// A letter's soft edge may reach a pixel past its advance.
constexpr int kEdge = 1;

std::atomic<bool> watched{false};
std::mutex guard;
std::vector<Cut> noted;  // under guard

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
  }
}

bool watching() { return watched; }

std::vector<Cut> take() {
  std::lock_guard lock(guard);
  return std::exchange(noted, {});
}

void drawn(const Surface* surface, std::string_view line, const Rect& place, const Rect& ink) {
  if (!watched || paused || ink.empty()) return;
  const bool across = !scrollsAcross && (ink.left < place.left - kEdge || ink.right > place.right + kEdge);
  const bool down = !scrollsDown && (ink.top < place.top - kEdge || ink.bottom > place.bottom + kEdge);
  const std::string_view text = inWhole ? wholeText : line;
  std::lock_guard lock(guard);
  const auto same = [&](const Cut& c) { return c.surface == surface && c.text == text; };
  if (!across && !down) {
    // Drawn whole where it was cut before in this step: laid out anew.
    if (!noted.empty()) std::erase_if(noted, [&](const Cut& c) { return same(c) && c.place != place; });
    return;
  }
  if (std::any_of(noted.begin(), noted.end(), [&](const Cut& c) { return same(c) && c.place == place; })) return;
  noted.push_back({surface, std::string(text), place, ink});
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
