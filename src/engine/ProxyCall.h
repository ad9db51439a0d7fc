#pragma once
// How every proxy member reaches the engine: only while it is ready, with
// failures swallowed, texts as code-page copies written back whole.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/Guarded.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/text/Text.h"

namespace proxycall {

namespace ae = plat::audioengine;

// A zero-terminated code-page copy of a text, as the engine takes it (a
// string's own terminator ends it: a short word, sent on every pass of the
// main loop, then needs no memory of its own).
class Ansi {
 public:
  explicit Ansi(std::string_view utf8) : bytes_(plat::text::toCodePage(utf8)) {}
  char* p() { return bytes_.data(); }
  // The whole copy, as many characters as went in: an engine's answer ends
  // at its zero character, the rest of the caller's buffer follows it.
  std::string back() const { return plat::text::fromCodePage(bytes_); }

 private:
  std::string bytes_;
};

// Runs an engine call while the engine is ready; its result, or the default when
// the engine is not ready or the call failed.
template <class R, class F>
R call(bool ready, F&& f) {
  return ready ? guardedOr(R{}, std::forward<F>(f)) : R{};
}

// An engine call whose result the member does not pass on: always 0.
template <class F>
int32_t call0(bool ready, F&& f) {
  if (ready) guarded(std::forward<F>(f));
  return 0;
}

// An engine call that writes a file: its answer (0 written), else 1 (not
// written) when the engine is not ready or the call failed.
template <class F>
int32_t writing(bool ready, F&& f) {
  return ready ? guardedOr(1, std::forward<F>(f)) : 1;
}

// An out-text: the caller's buffer goes to the engine and comes back whole.
template <class F>
int32_t outText(bool ready, std::string& text, F&& f) {
  if (!ready) return 0;
  Ansi buffer(text);
  call0(ready, [&] { f(buffer.p()); });
  text = buffer.back();
  return 0;
}

}  // namespace proxycall
