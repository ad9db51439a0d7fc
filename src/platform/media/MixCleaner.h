#pragma once
// The mix cleaner library: a copy of an engine mix data file reduced to the
// engine's own part, without embedded waves or anything else appended to it.
#include <cstdint>

namespace plat::media {

// Non-zero when a cleaned copy of the source was written to the destination
// (through a temporary file); 0 when the source is not engine mix data or the
// copy could not be written. The last two arguments are unused.
[[nodiscard]] int32_t fnCleanMixFile(const char* sourcePath, const char* destinationPath, const char* unused,
                                     int32_t flags);

}  // namespace plat::media
