#pragma once
// Files mapped into memory, which another program may cut short while they
// are mapped: a page past the file's new end would end the program with
// SIGBUS when read. Every mapping of a file is noted here; such a page then
// reads as zeros, and the file is named to be told.
#include <cstddef>
#include <string>
#include <vector>

namespace plat::files {

// A mapping of `length` bytes at `base` of the file at `host`, noted for as
// long as the object lives (it goes before the mapping is undone).
class MappedRange {
 public:
  MappedRange(const void* base, std::size_t length, std::string host);
  ~MappedRange();
  MappedRange(const MappedRange&) = delete;
  MappedRange& operator=(const MappedRange&) = delete;

 private:
  int slot_ = -1;
};

// Notes a file found shorter than when it was opened, before any page of it
// was read past its end.
void noteMappedFileCutShort(const std::string& host);
// The files (host paths) found cut short since last asked, each once.
std::vector<std::string> takeMappedFilesCutShort();

}  // namespace plat::files
