#pragma once
// Every step guarded: a step that fails is skipped and the caller goes on with
// its default. The one place a failure is swallowed, for every layer above the
// platform, so procedures read as their steps instead of try/catch blocks.
#include <utility>

// Runs the step; false when it failed.
template <class Fn>
bool guarded(Fn&& step) {
  try {
    std::forward<Fn>(step)();
    return true;
  } catch (...) {
    return false;
  }
}

// The step's result, or the fallback when the step failed.
template <class R, class Fn>
R guardedOr(R fallback, Fn&& step) {
  try {
    return static_cast<R>(std::forward<Fn>(step)());
  } catch (...) {
    return fallback;
  }
}
