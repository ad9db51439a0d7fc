#pragma once
// A feature's long work on the interface's thread, shown by the progress
// window once it takes a while (foundation/WorkInSteps.h).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "control/AppContext.h"
#include "engine/ProgramServices.h"
#include "engine/SongSoundsReadNext.h"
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

// A sample clip laid on the tracks by `lay`, which is handed what to ask
// between the stretches of its sound's read: an hour of sound is read a
// stretch at a time, under the progress window once it takes a while.
// Where the clip may be given up, the window's Cancel does so (lay's
// answer then says so, and nothing of the sound is kept).
inline int32_t layClipReading(AppContext& app, bool mayGiveUp,
                              const std::function<int32_t(const std::function<bool(double done)>& goOn)>& lay) {
  std::optional<WorkInSteps> work = longWork(app, "M_OPEN_SAMPLE_PROGRESS");
  if (work && !mayGiveUp) {
    work->withoutCancel();
    work->finishBeforeQuit();
  }
  return lay([&work](double done) { return !work || work->nextPart(done); });
}

// The sounds the engine plays read now, a generator's or a pad's just given
// included, a stretch at a time under the progress window once it takes a
// while: unread, an hour-long one would be read whole at its first note
// (a Play, a key, a pad), holding the screen.
inline void readPlayedSounds(AppContext& app) {
  if (app.services == nullptr || songsounds::readNext()) return;
  layClipReading(app, false, [&app](const std::function<bool(double done)>& goOn) {
    return guardedOr(false, [&] { return app.services->proxy.R_ReadSongSounds(goOn); }) ? 0 : 2;
  });
}
