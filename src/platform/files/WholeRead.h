#pragma once
// A file a person hands a door, read whole only when it can be what the door
// takes: one larger than `most` bytes is refused by its size, before a byte
// of it is read, so a sound taken for a text costs nothing.
#include <cstddef>
#include <string>
#include <string_view>

namespace plat::files {

enum class WholeRead { Read, Missing, Unreadable, TooLarge };
[[nodiscard]] WholeRead readWithin(std::string_view winPath, std::size_t most, std::string& bytes);

}  // namespace plat::files
