// A long text shown in a multi-line edit field the size of the voice scene's
// (760 x 300, DejaVu Sans 14): one word of N letters, and N letters of words,
// set and laid out as the scene shows a loaded text. Run beside the build
// before with a few sizes: a layout that measures each line's text again and
// again grows with the square of a word's length.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/editfield/EditField.h"
#include "platform/gfx/Font.h"
#include "platform/gui/HeadlessBackend.h"
#include "platform/gui/WindowSystem.h"

namespace {

std::string oneWord(std::size_t letters) {
  std::string s;
  s.reserve(letters);
  for (std::size_t i = 0; i < letters; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

std::string words(std::size_t letters) {
  std::string s;
  s.reserve(letters + 16);
  for (std::size_t i = 0; s.size() < letters; ++i) s += (i % 3 ? "music " : "loudly ") + std::to_string(i % 1000) + " ";
  s.resize(letters);
  return s;
}

void showText(benchmark::State& state, const std::string& text) {
  plat::gui::WindowSystem ws(std::make_unique<plat::gui::HeadlessBackend>(plat::Size{1024, 768}));
  const plat::gui::Hwnd screen = ws.createWindow(0, {0, 0, 1024, 768}, plat::gui::style::Visible);
  for (auto _ : state) {
    plat::editfield::EditField field(ws, screen, true);
    field.setFont(plat::FontDesc{"DejaVu Sans", 14});
    field.place(plat::Rect::fromSize(20, 90, 760, 300));
    field.show(true);
    field.setText(text);
    benchmark::DoNotOptimize(field.caret());
  }
  state.counters["letters"] = static_cast<double>(text.size());
}

void BM_OneLongWordShows(benchmark::State& state) { showText(state, oneWord(std::size_t(state.range(0)))); }
BENCHMARK(BM_OneLongWordShows)->Arg(16000)->Arg(64000)->Arg(3000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LongTextOfWordsShows(benchmark::State& state) { showText(state, words(std::size_t(state.range(0)))); }
BENCHMARK(BM_LongTextOfWordsShows)->Arg(16000)->Arg(3000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
