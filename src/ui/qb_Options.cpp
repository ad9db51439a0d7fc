/*
 * Ties five option element names to the index members that hold their positions.
 */
#include "ui/qb_Options.h"

void qb_Options::FirstInit() {
  resolve({
      {"OB_ANIMATION", &ANIMATION_I},
      {"OB_PICTURE", &PICTURE_I},
      {"OB_LABEL_PATH", &LABEL_PATH_I},
      {"OB_STARTHELP", &STARTHELP_I},
      {"OB_STARTSHORTCUT", &STARTSHORTCUT_I},
  });
}
