#include "features/generators/qb_BassGenerator.h"

void qb_BassGenerator::FirstInit() {
  resolve({
      {"BG_MATRIX", &MATRIX_I},
      {"BG_TAKTLEISTE", &TAKTLEISTE_I},
      {"BG_PLAY", &PLAY_I},
      {"BG_METRO", &METRO_I},
  });
}
