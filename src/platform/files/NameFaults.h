#pragma once
// What keeps a name a person typed from naming a file of its own that they
// can find again. Every door that takes a name for a new file asks this.
#include <string_view>

namespace plat::files {

// A "/" or "\" (a folder), a control character (a tab, a line break), or a
// "." at its start (a hidden file, which no list shows; "." itself too).
enum class NameFault { None, HoldsFolders, HoldsControl, Hidden };
NameFault nameFault(std::string_view name);

}  // namespace plat::files
