#include "features/video/qb_3DStudio.h"

void qb_3DStudio::FirstInit() {
  resolve({
      {"AN_ANIMATORTRACK", &ANIMATORTRACK_I},
      {"AN_FULLSCREEN", &FULLSCREEN_I},
      {"AN_PREVIEWWINDOW", &PREVIEWWINDOW_I},
  });
}
