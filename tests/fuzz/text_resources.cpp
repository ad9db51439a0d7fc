// A text-resource file (a skin's texts or a language's) from anyone.
#include "fuzz/FuzzSupport.h"
#include "platform/files/Files.h"
#include "skin/database/TextMaster.h"

// Texts read from the input are written, read back and written again; the two written files must
// match byte for byte, though neither need match the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::freshRoot();
  fuzz::put("C:\\texts.txt", fuzz::bytesOf(data, size));
  MCTextMaster texts;
  texts.ReadTexte("C:\\texts.txt");
  // The result is dropped: the lookup only has to survive, whether or not the input holds M_OK.
  texts.GetText("M_OK");
  texts.WriteTexte("C:\\written.txt");
  MCTextMaster again;
  again.ReadTexte("C:\\written.txt");
  again.WriteTexte("C:\\again.txt");
  std::string written, rewritten;
  fuzz::require(plat::files::readAll("C:\\written.txt", written) && plat::files::readAll("C:\\again.txt", rewritten) &&
                    written == rewritten && again.GetTextCount() == texts.GetTextCount(),
                "texts written out read again the same");
  return 0;
}
