#pragma once
// Files mapped into memory, which another program may cut short while they
// are mapped: a page past the file's new end would end the program with
// SIGBUS when read. Every mapping of a file is noted here; such a page then
// reads as zeros (the pages still inside the file keep their bytes), and the
// file is named to be told.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat::files {

// A mapping of `length` bytes at `base` of the file at `host`, from
// `fileOffset` of it (a whole page's), noted for as long as the object lives
// (it goes before the mapping is undone). A page read past the file's end is
// told from one inside by the file's size at that moment.
class MappedRange {
 public:
  MappedRange(const void* base, std::size_t length, std::string host, std::uint64_t fileOffset);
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
