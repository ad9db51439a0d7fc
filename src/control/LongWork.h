#pragma once
// A feature's long work on the interface's thread, shown by the progress
// window once it takes a while (foundation/WorkInSteps.h).
#include <optional>
#include <string>

#include "control/AppContext.h"
#include "engine/ProgramServices.h"
#include "foundation/Guarded.h"
#include "foundation/WorkInSteps.h"

// The work in parts (WorkInSteps::kParts), its window titled by the skin's
// text `titleKey`; none where the program has no windows (a bare context).
inline std::optional<WorkInSteps> longWork(AppContext& app, const char* titleKey) {
  if (app.services == nullptr) return std::nullopt;
  return std::optional<WorkInSteps>(std::in_place, app.services->windows.progressWindow(),
                                    guardedOr(std::string(), [&] { return app.skinEngine().GetKonstante(titleKey); }),
                                    WorkInSteps::kParts);
}
