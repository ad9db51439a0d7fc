/*
 * Turns element clicks into page changes of the shortcut help and writes the page's two texts into
 * the skin. FirstInit has to come first, since it fills the element indexes that TakeCommand
 * compares with and the page display writes to. SecondInit and the two paging buttons all go
 * through ShowShortcutPage, which alone changes currentPage.
 */
#include "features/shortcuts/qb_ShortCuts.h"

#include "engine/ProgramServices.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"

namespace {
constexpr int32_t kDefaultPages = 11;
}

void qb_ShortCuts::FirstInit() {
  resolve({
      {"SC_CLOSE", &CLOSE_I},
      {"SC_BUTTON1", &PAGEBACK_I},
      {"SC_BUTTON2", &PAGEFORWARD_I},
      {"SC_BACKGROUND", &BACKGROUND_I},
      {"SC_LABEL1", &LABEL1_I},
      {"SC_LABEL2", &LABEL2_I},
      {"SC_TITLEMOVER", &TITLEMOVER_I},
  });
}

void qb_ShortCuts::SecondInit() {
  guarded([&] {
    // A text that does not parse as a number gives kDefaultPages.
    const auto pages = plat::text::parseNumber(app_.skinEngine().GetKonstante("T_SHORT"));
    pageCount = pages ? plat::text::toInt32(*pages) : kDefaultPages;
  });
  // The help is initialised at start and again when its scene first loads:
  // the second time it shows the page it has instead of turning one on, so
  // it opens on page 1.
  ShowShortcutPage(currentPage == 0 ? 1 : 0);
}

int32_t qb_ShortCuts::TakeCommand(const std::string&, const std::string&, const std::string&, int32_t elementIndex,
                                  const std::string&) {
  int32_t handled = 0;
  auto busy = [&] {
    if (app_.services != nullptr) guarded([&] { app_.services->foundation.toolBox.ZeigeUhr(); });
  };
  // The index fields start at 0, so an index of 0 would match one not yet resolved.
  if (elementIndex > 0) {
    if (elementIndex == CLOSE_I) {
      busy();
      guarded([&] { app_.organizer().ShowShorts(); });
      handled = 1;
    } else if (elementIndex == PAGEBACK_I || elementIndex == PAGEFORWARD_I) {
      busy();
      ShowShortcutPage(elementIndex == PAGEBACK_I ? -1 : 1);
      handled = 1;
    } else if (elementIndex == BACKGROUND_I || elementIndex == LABEL1_I || elementIndex == LABEL2_I ||
               elementIndex == TITLEMOVER_I) {
      handled = 1;
    }
  }
  // Runs for unhandled elements too, although only closing and paging call busy().
  if (app_.services != nullptr) guarded([&] { app_.services->foundation.toolBox.ZeigeZeiger(); });
  return handled;
}

void qb_ShortCuts::ShowShortcutPage(int32_t step) {
  currentPage += step;
  // With 11 pages, a step of 1 from page 11 gives 12 and wraps to 1; -1 from page 1 gives 0 and
  // wraps to 11.
  if (currentPage <= 0)
    currentPage = pageCount;
  else if (currentPage >= pageCount + 1)
    currentPage = 1;
  const std::string key = "T_SHORT_" + plat::text::zeroPadded(currentPage, 2);
  SkinEngineFacade& skin = app_.skinEngine();
  guarded([&] { skin.SetText(LABEL1_I, skin.GetKonstante(key), "", ""); });
  guarded([&] { skin.RefreshElement(LABEL1_I); });
  guarded([&] { skin.SetText(LABEL2_I, skin.GetKonstante(key + "_T"), "", ""); });
  guarded([&] { skin.RefreshElement(LABEL2_I); });
}
