// The waves embedded in a mix from anyone, taken out as the mix loader takes
// them. The input holds the samples the mix's settings list (a line each,
// name TAB listed path) and the engine mix data file, cut at fuzz::kPartBreak.
#include "fuzz/FuzzSupport.h"
#include "platform/media/MixCleaner.h"
#include "platform/media/WaveEmbed.h"
#include "platform/text/Text.h"

namespace media = plat::media;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::freshRoot();
  const auto input = fuzz::parts(fuzz::bytesOf(data, size), 2);
  fuzz::put("C:\\mix4.tmp", input[1]);
  // A damaged mix may be refused at any call: the calls after it must cope
  // with that as the mix loader's do, so the harness goes on whatever each answers.
  static_cast<void>(media::fnOpenMixFile("C:\\mix4.tmp"));
  media::fnSetDefaultDestination("C:\\MIXWAVES\\");
  media::fnReadWaveList();
  for (const std::string& line : plat::text::splitLines(std::string(input[0]))) {
    const std::size_t tab = line.find('\t');
    const std::string name = line.substr(0, tab);
    const std::string listed = tab == std::string::npos ? std::string() : line.substr(tab + 1);
    char path[media::kWaveEmbedPathBuffer];
    static_cast<void>(media::fnCreateNextWaveFile(name.c_str(), listed.c_str(), path));
  }
  static_cast<void>(media::fnCloseMixFile());
  static_cast<void>(media::fnCleanMixFile("C:\\mix4.tmp", "C:\\mix5.mix", "", 0));
  for (const std::string& file : fuzz::filesUnderRoot())
    fuzz::require(file == "C:\\mix4.tmp" || file == "C:\\mix5.mix" || file.rfind("C:\\MIXWAVES\\", 0) == 0,
                  "a wave is written into the destination folder and nowhere else");
  return 0;
}
