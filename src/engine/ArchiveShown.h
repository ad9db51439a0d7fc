#pragma once
// What the engine's sample list holds. It changes only through the proxy,
// which says so at each call that changes it; a fill that ended says what
// it made. A list changed by nothing since is the one made: a fill of the
// same may leave it as it is.
#include <cstdint>

namespace archive_shown {

void changed();
// `fingerprint` stands for all the fill handed the engine.
void made(uint64_t fingerprint);
bool holds(uint64_t fingerprint);

}  // namespace archive_shown
