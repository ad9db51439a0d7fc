#pragma once
// The controls whose value the engine holds, as each feature lists them from
// the same table it tells the engine with when it starts: the value the
// control shows and the one the engine holds now, in the engine call's
// units; and the transport lights beside what the engine plays. The
// program checks after each step that the two are one.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class AppContext;

struct ShownValue {
  std::string control;  // the element's name
  double shown = 0.0;   // what the control shows, as its call would send it
  double engine = 0.0;  // what the engine holds
  // A transport light (Play, Record): 1 shown while lit, 1 held while the
  // engine plays what the light stands for.
  bool light = false;
};

using ShownValuesList = std::function<std::vector<ShownValue>()>;

namespace shownvalues {

struct Entry {
  const AppContext* app;
  const void* owner;
  ShownValuesList list;
};

inline std::vector<Entry>& entries() {
  static std::vector<Entry> all;
  return all;
}

// A feature's list, in place of one it gave before.
inline void give(const AppContext& app, const void* owner, ShownValuesList list) {
  for (Entry& e : entries())
    if (e.app == &app && e.owner == owner) {
      e.list = std::move(list);
      return;
    }
  entries().push_back({&app, owner, std::move(list)});
}

// Every list of the program's features.
inline std::vector<ShownValue> all(const AppContext& app) {
  std::vector<ShownValue> out;
  for (const Entry& e : entries())
    if (e.app == &app && e.list) {
      std::vector<ShownValue> more = e.list();
      out.insert(out.end(), more.begin(), more.end());
    }
  return out;
}

// The program's lists forgotten as its features go.
inline void forget(const AppContext& app) {
  std::erase_if(entries(), [&app](const Entry& e) { return e.app == &app; });
}

}  // namespace shownvalues
