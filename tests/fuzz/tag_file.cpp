// A lettering-tag file (saved tags a user may load) from anyone.
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/lettertag/LetterTag.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::bytesOf(data, size);
  const auto file = plat::lettertag::readTagFile(bytes);
  if (!file) return 0;
  for (const auto& letter : file->state.letters) fuzz::require(!letter.text.empty(), "every letter has its text");
  // What was read is written back and read again unchanged.
  const auto again = plat::lettertag::readTagFile(plat::lettertag::writeTagFile(*file));
  fuzz::require(again && again->state == file->state, "a written tag reads back");
  return 0;
}
