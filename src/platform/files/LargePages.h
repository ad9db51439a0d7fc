#pragma once
// Large pages for long runs of memory that are about to be written whole: a
// 100 MiB sample or a table of a million records then costs a few hundred
// page faults instead of one for every 4 KiB, which on a virtual machine
// took longer than the work done in that memory.
#include <cstddef>

namespace plat::files {

// Advice only, for memory allocated but not yet touched; where the system
// has no large pages, or for runs of a few megabytes, nothing changes.
void preferLargePages(const void* data, std::size_t bytes);

}  // namespace plat::files
