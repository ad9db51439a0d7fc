/*
 * Reads the harmony key and the loop flag out of a tagged name.
 */
#include "features/samplepool/SampleRecord.h"

#include "platform/text/Text.h"

// Without a dollar sign the key is "G"; a dollar sign at the very end gives an empty key.
std::string keyOfTaggedName(std::string_view taggedName) {
  const std::size_t dollar = taggedName.find('$');
  if (dollar == std::string_view::npos) return "G";
  // One character, which in UTF-8 may take more than one byte.
  std::size_t end = dollar + 1;
  if (end < taggedName.size()) {
    ++end;
    while (end < taggedName.size() && (static_cast<unsigned char>(taggedName[end]) & 0xC0) == 0x80) ++end;
  }
  return std::string(taggedName.substr(dollar + 1, end - dollar - 1));
}

int32_t loopFlagOfTaggedName(std::string_view taggedName) {
  return plat::text::findNoCase(taggedName, "(L)") != std::string_view::npos ? 1 : 0;
}
