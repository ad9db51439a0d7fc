#pragma once
// The pattern generators: the groove generator (16 drum pads, a 16 x 16 step
// matrix), the hyper and bass step synthesizers (25 keys x 16 steps) and the
// chord generator. A pattern is one bar; its cells are the step matrix's cell
// words, entry 16 * row + step.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audioengine/song/SongModel.h"

namespace plat::audioengine {

namespace cell {
constexpr int32_t Note = 1;
constexpr int32_t Mark = 2;
constexpr int32_t Tie = 4;
constexpr int32_t Accent = 8;
constexpr int32_t SlideUp = 16;
constexpr int32_t SlideDown = 32;
}  // namespace cell

constexpr int32_t kSteps = 16;
constexpr int32_t kKeys = 25;
constexpr int32_t kPads = 16;

struct Pattern {
  int32_t rows = 0;
  std::vector<int32_t> cells;

  explicit Pattern(int32_t rowCount = 0) : rows(rowCount), cells(static_cast<std::size_t>(rowCount * kSteps), 0) {}
  bool valid(int32_t row, int32_t step) const { return row >= 0 && row < rows && step >= 0 && step < kSteps; }
  int32_t get(int32_t row, int32_t step) const { return valid(row, step) ? cells[index(row, step)] : 0; }
  void set(int32_t row, int32_t step, int32_t word) {
    if (valid(row, step)) cells[index(row, step)] = word;
  }
  // Sets or clears bits of a cell; clearing the note clears everything it carries.
  void setBits(int32_t row, int32_t step, int32_t bits, bool on);
  void toggleBits(int32_t row, int32_t step, int32_t bits);
  void clear() { std::fill(cells.begin(), cells.end(), 0); }
  bool empty() const;
  // Writes rows x columns words row after row, as far as both patterns reach.
  void copyOut(int32_t* first, int32_t rowCount, int32_t columns) const;

 private:
  std::size_t index(int32_t row, int32_t step) const { return static_cast<std::size_t>(row * kSteps + step); }
};

struct Pad {
  SoundRef sound;
  int32_t length = 0;
  int32_t fx = 0;
  double pitch = 0.0;  // semitones / 12 as the program sends it
  // Half volume, where the program's pad records start: a mix saved before any
  // pad was edited reads back with the volumes it was saved with.
  double volume = 0.5;
  double pan = 0.5;
  int32_t reverse = 0;
  friend bool operator==(const Pad&, const Pad&) = default;
};

struct StepSynth {
  Pattern pattern{kKeys};
  SoundRef sound;
  SoundRef defaultSound;
  int32_t colour = 0;
};

struct ChordSound {
  SoundRef sound;
  int32_t length = 0;
  int32_t effect = 0;
  bool loop = false;
  struct Stroke {
    int32_t key, pos, length;
  };
  std::vector<Stroke> strokes;
};

// The hyper and bass synthesizers' own voices, heard where no sample sound is
// set: one note of a key (0 the highest, 24 two octaves lower) as 44100 Hz
// stereo, exactly `frames` long with a short fade at its end. The hyper voice
// is a bright pair of detuned saws over a square an octave down; the bass
// voice a saw through a resonant low-pass whose cutoff falls over the note.
// An accent is louder and brighter; a slide (bass) glides the pitch an octave
// up (1) or down (-1) over the note.
std::vector<float> synthNote(ClipKind kind, int32_t key, int64_t frames, bool accent, int32_t slide);
// The frequency of a key of the hyper or bass synthesizer in Hz.
double synthKeyFrequency(ClipKind kind, int32_t key);

struct GeneratorSet {
  StepSynth hyper;
  StepSynth bass;
  Pattern groove{kPads};
  std::array<Pad, kPads> pads;
  int32_t grooveColour = 0;
  ChordSound chord;
  bool recordPads = false;
};

}  // namespace plat::audioengine
