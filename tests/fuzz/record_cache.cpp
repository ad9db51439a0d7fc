// The skin's two record caches: files beside a skin that may come from anyone.
// Each input is tried as either cache.
#include "fuzz/FuzzSupport.h"
#include "skin/database/RecordCache.h"

// Decodes the bytes, encodes the records, then decodes and encodes that output once more and
// requires the second output to equal the first. The input is compared with neither, so bytes that
// decode but are laid out unlike the encoder's output still pass. A refusal in the first round
// skips that cache; one in the second fails the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace cache = skin::cache;
  const std::string_view bytes = fuzz::bytesOf(data, size);
  const skin::ProgramVersionNumbers version = skin::programVersion();

  skin::SkinApplicationRecord application;
  std::vector<skin::SkinSceneRecord> scenes;
  std::string written;
  if (cache::decodeApplication(bytes, version, application, scenes) &&
      cache::encodeApplication(version, application, scenes, written)) {
    skin::SkinApplicationRecord application2;
    std::vector<skin::SkinSceneRecord> scenes2;
    std::string again;
    fuzz::require(cache::decodeApplication(written, version, application2, scenes2) &&
                      cache::encodeApplication(version, application2, scenes2, again) && again == written,
                  "an application cache written back reads again the same");
  }

  std::vector<skin::SkinButtonRecord> buttons;
  std::vector<skin::SkinBitmapRecord> bitmaps;
  // written may still hold the application cache while again starts empty, so the match below
  // needs encodeElements to replace old contents, not add to them.
  if (cache::decodeElements(bytes, version, buttons, bitmaps) &&
      cache::encodeElements(version, buttons, bitmaps, written)) {
    std::vector<skin::SkinButtonRecord> buttons2;
    std::vector<skin::SkinBitmapRecord> bitmaps2;
    std::string again;
    fuzz::require(cache::decodeElements(written, version, buttons2, bitmaps2) &&
                      cache::encodeElements(version, buttons2, bitmaps2, again) && again == written,
                  "an element cache written back reads again the same");
  }
  return 0;
}
