#include <gtest/gtest.h>

#include <string_view>

#include "platform/files/SharedLibraries.h"

namespace {

using plat::files::SharedLibraries;

// A library that is not there, or an entry point none of them has, is
// answered as missing, never as an address to call.
TEST(SharedLibraries, FindOnlyWhatIsThere) {
  const struct {
    const char* name;
    std::initializer_list<const char*> libraries;
    const char* entry;
    bool opened, found;
  } cases[] = {
      {"an entry point of the library", {"libm.so.6"}, "cos", true, true},
      {"one of a library it uses", {"libm.so.6"}, "malloc", true, true},
      {"a name it does not have", {"libm.so.6"}, "no_such_entry_point", true, false},
      {"a library that is not installed", {"libquelbo-nonexistent.so.1"}, "cos", false, false},
      {"one missing among others", {"libquelbo-nonexistent.so.1", "libm.so.6"}, "cos", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SharedLibraries libraries(c.libraries);
    EXPECT_EQ(libraries.ok(), c.opened);
    double (*entry)(double) = nullptr;
    EXPECT_EQ(libraries.find(c.entry, entry), c.found);
    EXPECT_EQ(entry != nullptr, c.found);
    if (c.found && std::string_view(c.entry) == "cos") {
      EXPECT_DOUBLE_EQ(entry(0.0), 1.0);
    }
  }
}

}  // namespace
