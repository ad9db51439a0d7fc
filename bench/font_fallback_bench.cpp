// Names in the scripts the skin's face lacks: what the first such name costs
// a running program (the font configuration read, a face opened for each
// script) and what every later one costs. The first drawing happens once per
// process, so it is timed once, before the loops, and reported as counters
// beside them with the resident memory it added.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"

namespace {

const std::vector<std::string> kNames = {
    "Песня.wav",      "Τύμπανο.wav",   "שיר 2 mix.wav",  "أغنية ۲۰۲۴.wav", "गीत ग्रूव.wav",
    "গান.wav",        "ฉิ่ง กลอง.wav",   "노래.wav",         "歌曲.wav",          "うたのミックス.wav",
    "பாடல்.wav",      "ចម្រៀង.wav",     "ዘፈን.wav",        "\U0001F469\U0001F3FD\u200D\U0001F3A4 \U0001F1FB\U0001F1F3.wav"};

long residentKib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

void drawEvery(const plat::Font& font, plat::Surface& s) {
  plat::Painter p(s);
  int y = 0;
  for (const std::string& name : kNames) {
    font.drawLine(p, {2, y}, name, plat::rgb(0, 0, 0));
    y = (y + font.height()) % (s.height() - font.height());
  }
}

// The first names of the process: timed once.
struct FirstDrawing {
  double ms = 0;
  long kib = 0;
  FirstDrawing() {
    plat::Surface s(400, 200);
    const long before = residentKib();
    const auto start = std::chrono::steady_clock::now();
    drawEvery(*plat::fonts().resolve({"DejaVu Sans", 8}), s);
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    kib = residentKib() - before;
  }
};

const FirstDrawing& firstDrawing() {
  static const FirstDrawing first;
  return first;
}

// A font of a new size draws the names: its fallback faces are opened, the
// font configuration's answers are kept.
void BM_NamesInAFontOfANewSize(benchmark::State& state) {
  const FirstDrawing& first = firstDrawing();
  plat::Surface s(400, 200);
  int size = 6;
  for (auto _ : state) {
    plat::FontManager fonts;
    drawEvery(*fonts.resolve({"DejaVu Sans", size}), s);
    size = size == 20 ? 6 : size + 1;
  }
  state.counters["first_drawing_ms"] = first.ms;
  state.counters["first_drawing_rss_kib"] = double(first.kib);
}
BENCHMARK(BM_NamesInAFontOfANewSize)->Unit(benchmark::kMillisecond);

// The same names again in a font that drew them before: what a redrawn
// list of names costs.
void BM_NamesDrawnAgain(benchmark::State& state) {
  firstDrawing();
  plat::Surface s(400, 200);
  const plat::FontHandle font = plat::fonts().resolve({"DejaVu Sans", 8});
  for (auto _ : state) drawEvery(*font, s);
}
BENCHMARK(BM_NamesDrawnAgain)->Unit(benchmark::kMicrosecond);

}  // namespace
