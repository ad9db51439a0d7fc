#include "features/fxstudio/qb_SampleEditor.h"

void qb_SampleEditor::FirstInit() {
  resolve({
      {"FX_LED_ACTIVE01", &LED_ACTIVE01_I},
      {"FX_LED_ACTIVE02", &LED_ACTIVE02_I},
      {"FX_LED_ACTIVE04", &LED_ACTIVE04_I},
      {"FX_LED_ACTIVE05", &LED_ACTIVE05_I},
      {"FX_PLAY", &PLAY_I},
      {"FX_STOP", &STOP_I},
      {"FX_COPY", &COPY_I},
      {"FX_PASTE", &PASTE_I},
      {"FX_CUT", &CUT_I},
      {"FX_REDO", &REDO_I},
      {"FX_UNDO", &UNDO_I},
  });
}
