/*
 * Ties the dialog's three button names to their index members.
 */
#include "ui/qb_Message.h"

void qb_Message::FirstInit() {
  resolve({
      {"DB_BUTTON1", &BUTTON1_I},
      {"DB_BUTTON2", &BUTTON2_I},
      {"DB_BUTTON3", &BUTTON3_I},
  });
}
