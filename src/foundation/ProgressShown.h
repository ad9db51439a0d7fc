#pragma once
// When the progress window was last shown and hidden again, in real
// microseconds (plat::clock::realMicros; hidden 0 while it shows, both 0
// before it ever showed): a screen that shows the progress of a long work
// is not held.
#include <cstdint>

uint64_t progressShownAtMicros();
uint64_t progressHiddenAtMicros();

// The window shows from now on, or no longer. Long work on the test clock
// marks where the real clock would have shown the window: its passes take
// real time there, while the window waits for the test clock's half second.
void markProgressShown();
void markProgressHidden();

// When the progress window last came on the screen, also for work that
// passes the loop under it (foundation/WorkInSteps.h), whose passes keep the
// screen up to date and so are not counted above; 0 before it ever came.
uint64_t progressAppearedAtMicros();
void progressAppears();
// When such work last took its progress window away, its work done; 0 before.
uint64_t progressGoneAtMicros();
void progressGoes();
