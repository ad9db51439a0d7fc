#include "features/recording/qb_RecordingStudio.h"

void qb_RecordingStudio::FirstInit() {
  resolve({
      {"RS_RECORD", &RECORD_I},
      {"RS_STOP", &STOP_I},
      {"RS_VOLUME_PEGEL01", &VOLUME_PEGEL01_I},
      {"RS_PLAYTIME", &PLAYTIME_I},
      {"RS_PROGRESSBAR", &PROGRESSBAR_I},
      {"RS_GRABBING_PAUSE", &GRABBING_PAUSE_I},
      {"RS_GRABBING_STOP", &GRABBING_STOP_I},
      {"RS_FLASH", &FLASH_I},
  });
}
