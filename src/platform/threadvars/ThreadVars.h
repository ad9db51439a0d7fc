#pragma once
// Stand-in for ThreadVars_.dll: one set of named text values that can be
// loaded from and saved to a value text file. The file is ours: one value a
// line, the key, "=", the value, in Windows-1252 with CR LF; "%", "=" in a key,
// CR and LF are written as "%25", "%3D", "%0D" and "%0A". Keys are found
// without regard to case.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat::threadvars {

// Adds the file's values to the set (a key present already takes the file's
// value). 1 when the file was read, 0 when it is missing or unreadable.
int32_t TV_LoadValueTextFile(std::string_view path);
// The value under the key; "" when there is none.
std::string VGet(std::string_view key);
void VSet(std::string_view key, std::string_view value);
// Writes the whole set (through a temporary file). 1 when written, else 0.
[[nodiscard]] int32_t TV_SaveValueTextFile(std::string_view path);
void TV_RemoveAll();

}  // namespace plat::threadvars
