#pragma once
// The installation's help file, two folders above the program folder, opened
// with the desktop's own handler. A missing file, or a desktop with nothing
// that opens it, is said in a notice rather than passed over in silence.
#include "control/AppContext.h"

void openHelpFile(AppContext& app);
