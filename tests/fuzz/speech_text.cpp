// The voice generator's speech text files, which a user may load from anywhere.
#include <string_view>

#include "features/generators/SpeechTextFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::bytesOf(data, size);
  const auto settings = readSpeechTextFile(bytes);
  if (!settings) return 0;
  // What was taken from a file is written and read back to the same settings.
  const auto again = readSpeechTextFile(writeSpeechTextFile(*settings));
  fuzz::require(again.has_value(), "written settings are read again");
  fuzz::require(again->voice == settings->voice && again->text == settings->text, "voice and text come back");
  return 0;
}
