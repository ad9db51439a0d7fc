/*
 * Edits and exports the step grid of a generator pattern, which holds one word of flag bits for
 * each row and step; a word of 0 is an empty step.
 */
#include "platform/audioengine/Generators.h"

#include <algorithm>

namespace plat::audioengine {

// Clearing the Note bit empties the whole word, so no tie or accent outlives its note; clearing
// other bits leaves the note.
void Pattern::setBits(int32_t row, int32_t step, int32_t bits, bool on) {
  if (!valid(row, step)) return;
  int32_t& word = cells[index(row, step)];
  if (on)
    word |= bits;
  else if (bits & cell::Note)
    word = 0;
  else
    word &= ~bits;
}

void Pattern::toggleBits(int32_t row, int32_t step, int32_t bits) {
  if (valid(row, step)) cells[index(row, step)] ^= bits;
}

bool Pattern::empty() const {
  return std::all_of(cells.begin(), cells.end(), [](int32_t w) { return w == 0; });
}

// Columns from kSteps on come out as 0; first must have room for rowCount * columns words.
void Pattern::copyOut(int32_t* first, int32_t rowCount, int32_t columns) const {
  if (first == nullptr || rowCount <= 0 || columns <= 0) return;
  for (int32_t r = 0; r < rowCount; ++r)
    for (int32_t c = 0; c < columns; ++c) first[r * columns + c] = (c < kSteps) ? get(r, c) : 0;
}

}  // namespace plat::audioengine
