#pragma once
// Outside libraries the program loads when it first needs them instead of
// at every start: some pull in a hundred others, which the dynamic loader
// would otherwise map and relocate before the program draws anything.
#include <initializer_list>
#include <string>
#include <vector>

namespace plat::files {

class SharedLibraries {
 public:
  // Opens the libraries by their file names (with the version, as the
  // program was built against); ok() tells whether all of them opened.
  SharedLibraries(std::initializer_list<const char*> names);
  bool ok() const { return ok_; }
  // Looks the entry point up in the libraries and what they use; false when
  // it is nowhere. The libraries stay loaded for the process's life.
  template <class Function>
  bool find(const char* name, Function& out) const {
    void* address = symbol(name);
    out = reinterpret_cast<Function>(address);
    return address != nullptr;
  }

 private:
  void* symbol(const char* name) const;
  std::vector<void*> handles_;
  bool ok_ = true;
};

}  // namespace plat::files
