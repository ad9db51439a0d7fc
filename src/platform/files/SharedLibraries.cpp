#include "platform/files/SharedLibraries.h"

#include <dlfcn.h>

namespace plat::files {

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

}  // namespace plat::files
