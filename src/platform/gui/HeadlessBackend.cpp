/*
 * Spends the full wait on the platform clock, without watching for input.
 */
#include "platform/gui/HeadlessBackend.h"

#include "platform/clock/Clock.h"

namespace plat::gui {

void HeadlessBackend::waitForInput(uint32_t maxMs) { plat::clock::sleep(maxMs); }

}  // namespace plat::gui
