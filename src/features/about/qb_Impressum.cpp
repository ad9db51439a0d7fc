/*
 * Ties the about page's four skin elements to index fields in FirstInit, against which TakeCommand
 * then checks each command's element.
 */
#include "features/about/qb_Impressum.h"

#include "engine/ProgramServices.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"

void qb_Impressum::FirstInit() {
  resolve({
      {"IM_TEXT_OBEN", &TEXT_OBEN_I},
      {"IM_BACKGROUND_OBEN", &BACKGROUND_OBEN_I},
      {"IM_BACKGROUND_UNTEN", &BACKGROUND_UNTEN_I},
      {"IM_VERSION", &VERSION_I},
  });
}

int32_t qb_Impressum::TakeCommand(const std::string&, const std::string&, const std::string&, int32_t elementIndex,
                                  const std::string&) {
  // The test above 0 keeps index 0 from matching a field still at its initial 0.
  const bool own = elementIndex > 0 && (elementIndex == TEXT_OBEN_I || elementIndex == BACKGROUND_OBEN_I ||
                                        elementIndex == BACKGROUND_UNTEN_I || elementIndex == VERSION_I);
  // The normal pointer comes back for foreign elements too.
  if (app_.services != nullptr) guarded([&] { app_.services->foundation.toolBox.ZeigeZeiger(); });
  return own ? 1 : 0;
}
