#include "features/groove/qb_DrumMatrix.h"

void qb_DrumMatrix::FirstInit() {
  resolve({
      {"DM_MATRIX", &MATRIX_I},
      {"DM_TAKTLEISTE", &TAKTLEISTE_I},
      {"DM_PLAY", &PLAY_I},
      {"DM_METRONOME", &METRONOME_I},
  });
}
