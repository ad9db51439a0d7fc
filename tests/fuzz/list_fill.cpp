// A list fill file (the entries a skin's list box is filled with) from anyone.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/text/Text.h"
#include "skin/elements/MCListBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = plat::text::fromCp1252(fuzz::bytesOf(data, size));
  std::size_t total = 0;
  for (const std::string& field : listFillFields(text)) {
    fuzz::require(field.find_first_of("\r\n") == std::string::npos, "a field never holds a line end");
    total += field.size();
  }
  fuzz::require(total <= text.size(), "fields hold no more than the text");
  return 0;
}
