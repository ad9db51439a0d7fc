#pragma once
// Every step guarded: a step that fails is skipped and the caller goes on.

namespace skin::engine {

template <class Fn>
void guarded(Fn&& step) {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace skin::engine
