#pragma once
// What keeps a name a person typed from naming a file of its own that they
// can find again. Every door that takes a name for a new file asks this.
#include <string_view>

namespace plat::files {

// A "/" or "\" (a folder), a control character (a tab, a line break), a
// "." at its start (a hidden file, which no list shows; "." itself too), or
// nothing but blanks before its ending ("   ", "  .wav": a file no list
// shows a name for).
enum class NameFault { None, HoldsFolders, HoldsControl, Hidden, Blank };
NameFault nameFault(std::string_view name);

}  // namespace plat::files
