#include "platform/files/LargePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace plat::files {

void preferLargePages(const void* data, std::size_t bytes) {
  // Below a few large pages the ordinary pages serve as well.
  constexpr std::size_t kLargeEnough = std::size_t(8) << 20;
  if (data == nullptr || bytes < kLargeEnough) return;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto at = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (at + page - 1) / page * page, end = (at + bytes) / page * page;
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace plat::files
