#pragma once
// Effect settings from the values the program handed the engine, kept by name:
// shared by the master and the editor effects.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace plat::audioengine::effectvalues {

using Values = std::map<std::string, double>;

inline bool switchedOn(const Values& v, const std::string& key) {
  const auto it = v.find(key);
  return it != v.end() && it->second != 0.0;
}

// A fraction 0..1; a value never set (or not a number) leaves `into` as it was.
template <typename T>
void take(const Values& v, const std::string& key, T& into) {
  if (const auto it = v.find(key); it != v.end() && std::isfinite(it->second))
    into = static_cast<T>(std::clamp(it->second, 0.0, 1.0));
}

// An echo or reverb type: one outside 0..4 sounds as type 0.
inline int typeOf(const Values& v, const std::string& key) {
  const auto it = v.find(key);
  if (it == v.end() || !(it->second >= 0.0 && it->second <= 4.0)) return 0;
  return static_cast<int>(it->second);
}

}  // namespace plat::audioengine::effectvalues
