/*
 * Reads a mix file's front parts through a positional reader, finds its engine part, and then asks
 * the wave code how many of that part's bytes come before any waves.
 */
#include "engine/MixSamplesInside.h"

#include <memory>
#include <string>

#include "engine/MixFile.h"
#include "platform/files/Files.h"
#include "platform/media/WaveEmbed.h"

namespace mixfile {

bool carriesSamples(std::string_view winPath) {
  const std::shared_ptr<const plat::files::FileReader> in = plat::files::FileReader::open(winPath);
  if (in == nullptr) return false;
  const ReadBytes read = [&in](uint64_t at, std::size_t count) {
    std::string bytes(count, '\0');
    // A short or failed read becomes an empty string.
    return in->readAt(at, bytes.data(), count) ? bytes : std::string();
  };
  Parts parts;
  EnginePart engine;
  // Less than engine.size means waves follow; an unreadable front answers false first.
  return parseFront(in->size(), read, parts, engine) &&
         plat::media::bytesBeforeWaves(*in, engine.at, engine.size, engine.cut) < engine.size;
}

}  // namespace mixfile
