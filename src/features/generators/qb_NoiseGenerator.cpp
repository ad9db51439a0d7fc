#include "features/generators/qb_NoiseGenerator.h"

void qb_NoiseGenerator::FirstInit() {
  resolve({
      {"NG_PLAY", &PLAY_I},
      {"NG_STOP", &STOP_I},
      {"NG_PROGRESS", &PROGRESS_I},
      {"NG_MATRIX", &MATRIX_I},
      {"NG_TAKTLEISTE", &TAKTLEISTE_I},
      {"NG_INTENSITY_AND_PITCH", &INTENSITY_AND_PITCH_I},
      {"NG_LENGTH_COMBO", &LENGTH_COMBO_I},
  });
}
