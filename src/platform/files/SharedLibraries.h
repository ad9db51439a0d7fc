#pragma once
// Outside libraries the program loads when it first needs them instead of
// at every start: some pull in a hundred others, which the dynamic loader
// would otherwise map and relocate before the program draws anything.
#include <initializer_list>
#include <string>
#include <string_view>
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

  // A machine without some of them, for the tests: the libraries named
  // count as not installed from now on, to every feature that asks
  // missing() at each use (loaded or not, a library stays loaded).
  static void countAsMissing(std::vector<std::string> names);
  static bool missing(std::string_view name);

 private:
  void* symbol(const char* name) const;
  std::vector<void*> handles_;
  bool ok_ = true;
};

}  // namespace plat::files
