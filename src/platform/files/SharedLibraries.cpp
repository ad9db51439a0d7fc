/*
 * Opens libraries with dlopen and searches them in the order given, so the first one that has a
 * name wins. One that fails to open clears ok_ but leaves the others usable. A separate
 * process-wide list, guarded by a lock, makes missing() answer true for chosen names.
 */
#include "platform/files/SharedLibraries.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace plat::files {
namespace {

std::atomic<bool> g_anyMissing{false};
std::mutex g_missingLock;
std::vector<std::string>& missingNames() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

SharedLibraries::SharedLibraries(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    // Local: their names do not take part in the program's own look-ups.
    void* handle = ::dlopen(name, RTLD_LAZY | RTLD_LOCAL);
    if (handle != nullptr)
      handles_.push_back(handle);
    else
      ok_ = false;
  }
}

void* SharedLibraries::symbol(const char* name) const {
  for (void* handle : handles_)
    if (void* address = ::dlsym(handle, name)) return address;
  return nullptr;
}

void SharedLibraries::countAsMissing(std::vector<std::string> names) {
  const std::lock_guard<std::mutex> lock(g_missingLock);
  // Worked out before the move below, which may leave `names` empty.
  g_anyMissing = !names.empty();
  missingNames() = std::move(names);
}

bool SharedLibraries::missing(std::string_view name) {
  // With nothing listed the answer comes without taking the lock.
  if (!g_anyMissing) return false;
  const std::lock_guard<std::mutex> lock(g_missingLock);
  const auto& names = missingNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace plat::files
