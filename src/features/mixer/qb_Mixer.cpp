#include "features/mixer/qb_Mixer.h"

void qb_Mixer::FirstInit() {
  resolve({
      {"MX_COMBOBOX_ECHO", &COMBOBOX_ECHO_I},
      {"MX_COMBOBOX_CHORUS", &COMBOBOX_CHORUS_I},
      {"MX_COMBOBOX_REVERB", &COMBOBOX_REVERB_I},
      {"MX_EFF_LED_ACTIVE01", &EFF_LED_ACTIVE01_I},
      {"MX_EFF_LED_ACTIVE02", &EFF_LED_ACTIVE02_I},
      {"MX_COMBOBOX_EQ", &COMBOBOX_EQ_I},
      {"MX_BO_LED_ACTIVE01", &BO_LED_ACTIVE01_I},
      {"MX_BO_LED_ACTIVE02", &BO_LED_ACTIVE02_I},
  });
}
