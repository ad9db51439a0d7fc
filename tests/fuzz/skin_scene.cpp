// A scene's element file (bitmap and element records) of a skin from anyone.
#include "fuzz/SkinLoad.h"

namespace {

constexpr std::string_view kDatabase =
    "<QUELBO_SKIN><APPLICATION TITLE=\"Fuzz\" RAWPATH=\"Skin\\elements.raw\"/>"
    "<SCENES><MAIN PATH=\"Skin\\scene.xml\"><WINDOW LEFT=\"0\" TOP=\"0\" WIDTH=\"1280\" HEIGHT=\"960\"/></MAIN>"
    "</SCENES></QUELBO_SKIN>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::freshRoot();
  fuzz::putSkinIni();
  fuzz::put(fuzz::kSkinDatabase, kDatabase);
  fuzz::put("C:\\Q\\Skin\\scene.xml", fuzz::bytesOf(data, size));
  fuzz::loadSkinTwice();
  return 0;
}
