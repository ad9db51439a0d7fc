#include "features/samplepool/qb_SamplePool.h"

void qb_SamplePool::FirstInit() {
  resolve({
      {"SP_SAMPLE_WINDOW", &SAMPLE_WINDOW_I},
  });
}
