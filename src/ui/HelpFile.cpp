/*
 * Builds the path from the program folder and the file name in the application state, tries to
 * open it, and turns a failure into a message key for the notice.
 */
#include "ui/HelpFile.h"

#include "engine/ProgramServices.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/files/Files.h"
#include "platform/gui/Process.h"
#include "skin/scenes/FeatureViews.h"

void openHelpFile(AppContext& app) {
  if (app.services == nullptr) return;
  std::string path;
  // path is assigned only once complete, so a failure on the way leaves it empty.
  guarded([&] {
    const MCToolBox2& paths = app.services->foundation.toolBox2;
    path = paths.NormalizePath(paths.AddPaths(app.state.ProgramFolder, "..\\..\\")) + app.state.HelpFileName;
  });
  if (path.empty()) return;
  const char* failure = nullptr;
  if (!plat::files::fileExists(path))
    failure = "M_NO_HELPFILE";
  else if (!guardedOr(false, [&] { return plat::gui::openWithDesktop(plat::files::toHost(path).string()); }))
    failure = "M_NO_HELP_VIEWER";
  if (failure == nullptr) return;
  app.features.view<skin::scenes::MessageController>().ShowNotice(failure, path);
}
