#pragma once
// The list of the samples a mix carries inside, kept in its settings under
// "ImportSamples": for each sample its name, "$#$", the path of its file and
// "$%$". A name or path holding a separator (a file called "a$%$b.wav")
// would end its entry early and break the entries after it: such a list is
// written escaped instead, behind a lead-in no plain list begins with (an
// empty name and path), with every "$" of a name or path doubled. Lists that
// need no escaping are written, and read, as they always were.
#include <string>
#include <string_view>
#include <vector>

namespace importlist {

struct Entry {
  std::string name;
  std::string path;
  friend bool operator==(const Entry&, const Entry&) = default;
};

std::vector<Entry> read(std::string_view list);
std::string write(const std::vector<Entry>& entries);

}  // namespace importlist
