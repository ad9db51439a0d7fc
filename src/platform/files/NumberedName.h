#pragma once
// The numbered names a file takes beside one of the same name.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat::files {

// `name` numbered `n`: "name (2).wav", as freeFileName numbers a name taken.
// Where that would be longer than a file name may be, the name before its
// ending is cut short by whole characters (no joiner or half a flag left at
// the cut) to make room.
std::string numberedName(std::string_view name, int32_t n);

}  // namespace plat::files
