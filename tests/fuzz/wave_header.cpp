// Sound files from anyone, measured as an import measures them: the header
// read from the file and from its bytes agree, and the data chunk never
// reaches past the file.
#include "fuzz/FuzzSupport.h"
#include "platform/soundfile/SoundFile.h"

namespace sf = plat::soundfile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::freshRoot();
  const std::string_view bytes = fuzz::bytesOf(data, size);
  const sf::WaveHeader fromBytes = sf::parseWaveHeader(bytes, int64_t(size));
  fuzz::require(fromBytes.dataBytes >= 0 && fromBytes.dataOffset + fromBytes.dataBytes <= int64_t(size),
                "the data chunk lies inside the file");
  fuzz::require(fromBytes.frames() >= 0, "a wave has no negative length");
  fuzz::put("C:\\in.wav", bytes);
  sf::WaveHeader fromFile;
  fuzz::require(sf::readWaveHeader("C:\\in.wav", fromFile) == sf::Access::Read, "an unheld file is read");
  fuzz::require(fromFile.dataBytes == fromBytes.dataBytes && fromFile.blockAlign == fromBytes.blockAlign &&
                    sf::isProgramForm(fromFile) == sf::isProgramForm(fromBytes),
                "the file and its bytes give the same header");
  static_cast<void>(sf::convertToProgramForm("C:\\in.wav", "C:\\out.wav"));
  return 0;
}
