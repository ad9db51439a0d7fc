#include "features/generators/qb_HyperGenerator.h"

void qb_HyperGenerator::FirstInit() {
  resolve({
      {"HG_MATRIX", &MATRIX_I},
      {"HG_TAKTLEISTE", &TAKTLEISTE_I},
      {"HG_PLAY", &PLAY_I},
      {"HG_METRO", &METRO_I},
  });
}
