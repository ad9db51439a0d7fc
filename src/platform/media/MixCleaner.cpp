/*
 * Reads a whole mix file into memory, cuts it after the engine's section and writes the rest to
 * the destination, answering 1 or 0.
 */
#include "platform/media/MixCleaner.h"

#include <string>

#include "platform/audioengine/song/MixData.h"
#include "platform/files/Files.h"
#include "platform/text/Text.h"

namespace plat::media {

int32_t fnCleanMixFile(const char* sourcePath, const char* destinationPath, const char* /*unused*/, int32_t /*flags*/) {
  if (sourcePath == nullptr || destinationPath == nullptr) return 0;
  std::string bytes;
  if (!plat::files::readAll(plat::text::fromCodePage(sourcePath), bytes)) return 0;
  const std::size_t engineBytes = plat::audioengine::mixSectionSize(bytes);
  // Without an engine section nothing is written, so an existing destination stays untouched.
  if (engineBytes == 0) return 0;
  bytes.resize(engineBytes);
  return plat::files::writeAll(plat::text::fromCodePage(destinationPath), bytes) ? 1 : 0;
}

}  // namespace plat::media
