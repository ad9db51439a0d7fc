#pragma once
// The writes, conversions and unpackings that failed since the program
// started. Every write through the one writer (Files.h) that did not put its
// file in place counts itself; a conversion or an unpacking that fails says
// so here. Each is to be told to the person, and the program checks that it
// was.
#include <cstdint>

namespace plat::files {

void noteFailure();
uint64_t failures();
// Of those, the failures of a file the person was told of earlier in the run:
// a file the program tells of once a run (the catalogue, the settings) is
// told once, not again at every later write that fails.
void noteFailureToldBefore();
uint64_t failuresToldBefore();
// Writers whose write failed and that are still open: each counts as a
// failure when it goes, and a notice shown before then (the save telling of
// it while it still holds its writer) tells of it already.
uint64_t failedWritersOpen();

}  // namespace plat::files
