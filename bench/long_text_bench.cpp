// A long text shown in a multi-line edit field the size of the voice scene's
// (760 x 300, DejaVu Sans 14): one word of N letters, and N letters of words,
// set and laid out as the scene shows a loaded text. Run beside the build
// before with a few sizes: a layout that measures each line's text again and
// again grows with the square of a word's length. Beside it, a message naming
// a deep path of names in many scripts, wrapped in a dialog's label: each
// width asked costs the line's shaping.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/editfield/EditField.h"
#include "platform/gfx/DrawText.h"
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

std::string deepPath(int levels) {
  const char* const names[] = {"演唱会的现场录音第二天晚上的演出",
                               "تسجيل الحفلة الثانية في النادي",
                               "การแสดงสดคืนที่สอง",
                               "दूसरी रात का संगीत कार्यक्रम",
                               "🎤🎸🥁 live 👩🏽‍🎤 night two 🇻🇳",
                               "Hòa táu đêm thứ hai ở câu lạc bộ"};
  std::string path = "The video was written to\r\nC:\\Quelbo\\Videos";
  for (int level = 0; level < levels; ++level) path += "\\" + std::string(names[level % std::size(names)]);
  return path + "\\the night's video.avi";
}

void BM_WrappedMessageLaysOut(benchmark::State& state) {
  const std::string text = deepPath(int(state.range(0)));
  const plat::FontHandle font = plat::fonts().resolve(plat::FontDesc{"DejaVu Sans", -13});
  const plat::TextMetrics metrics = plat::metricsOf(*font);
  int lines = 0, round = 0;
  for (auto _ : state) {
    // A text not laid out before: the font keeps the lines it shaped lately.
    const plat::TextLayout laid = plat::layoutText(metrics, std::to_string(++round) + text, {0, 0, 320, 2000},
                                                   plat::DT_WORDBREAK | plat::DT_CALCRECT);
    lines = int(laid.lines.size());
  }
  state.counters["lines"] = lines;
}
BENCHMARK(BM_WrappedMessageLaysOut)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
