// The settings ini: the program's own file, but edited by hand or left half
// written by a crash.
#include "foundation/MCPersistanceMaster2.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::freshRoot();
  fuzz::put("C:\\settings.ini", fuzz::bytesOf(data, size));
  MCPersistanceMaster2 settings;
  settings.ReadIni("C:\\settings.ini");
  for (int32_t g = 1; g <= MCPersistanceMaster2::kGroupCount; ++g) {
    // A key as the group's first entry names it, so the lookup walks real entries.
    const std::string text = settings.GetPersistanceString(g);
    settings.GetPersistantValue(text.substr(0, text.find(MCPersistanceMaster2::kSeparator)), g);
  }
  const int32_t answer = settings.WriteIni("C:\\written.ini");
  MCPersistanceMaster2 again;
  fuzz::require(answer == 1 && settings.lastWriteSucceeded() && again.ReadIni("C:\\written.ini") == 1,
                "the settings are written");
  for (int32_t g = 1; g <= MCPersistanceMaster2::kGroupCount; ++g)
    fuzz::require(again.GetPersistanceString(g) == settings.GetPersistanceString(g),
                  "settings written back read again the same");
  return 0;
}
