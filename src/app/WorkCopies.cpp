// What a person made and has not saved is copied after the input that
// changed it (never on a mere move of the mouse) into the temporary folder,
// under this run's mark: the song as a mix of its own (the person's mix file
// and folders are never written), and what each feature holds. A run that
// ends normally takes its copies away with its working files; a killed run
// leaves them, and the next start opens them again, unsaved, and says so.
#include <optional>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "app/UniMatrix.h"
#include "engine/ProgramServices.h"
#include "engine/qb_AudioProxy.h"
#include "engine/qb_Mix.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/files/Failures.h"
#include "platform/files/Files.h"
#include "platform/files/WorkingFiles.h"
#include "platform/gui/StepWatch.h"
#include "skin/engine/MCAppMaster2.h"

namespace {

// The song's copy, and the note beside it: the path of the mix it is the
// person's work on, which the next save writes.
constexpr const char* kSongCopy = "song.mix";

}  // namespace

bool UniMatrix::WriteSettings() {
  if (!master_) return false;
  const uint64_t failedBefore = plat::files::failures();
  if (guardedOr(0, [&] { return master_->PersistenzSchreiben(); }) != 0) return true;
  // Told once a run, as the settings written at the end are.
  guarded([&] {
    services_.foundation.toolBox.WritesFailed(master_->PersistenzPfad(), plat::files::failures() - failedBefore);
  });
  return false;
}

void UniMatrix::keepWorkCopies() {
  // Some changes land a pass after the input that made them (a drop, a
  // command the skin sends on): looked at in this pass and the next.
  if (const uint64_t input = plat::gui::inputHandledAtMicros(); input != inputLooked_) {
    inputLooked_ = input;
    copiesDue_ = 2;
  }
  if (copiesDue_ == 0) return;
  --copiesDue_;
  keepSongCopy();
  everyFeature(&FeatureController::KeepWorkCopy);
}

void UniMatrix::keepSongCopy() {
  const std::optional<uint64_t> digest =
      guardedOr(std::optional<uint64_t>(), [&] { return std::optional(settings_->songDigest()); });
  if (!digest) return;
  const bool unsaved =
      guardedOr(0, [&] { return services_.proxy.R_MainCanUndo(); }) == 1 || (savedSong_ && *savedSong_ != *digest);
  // Named by the process that writes it: a copy another process wrote is not this one's.
  const std::string copy = plat::files::workOfThisRun(kSongCopy);
  if (!unsaved) {
    // Saved, or back as it was saved: nothing of it to keep.
    if (songCopied_ == copy) {
      plat::files::deleteStrayFile(copy);
      plat::files::deleteStrayFile(plat::files::noteBeside(copy));
    }
    songCopied_.clear();
    return;
  }
  if (songCopied_ == copy && copiedDigest_ == *digest) return;
  AppState& s = state();
  guarded([&] { MixPersistenzenSchreiben(); });
  const uint64_t failedBefore = plat::files::failures();
  const auto failed = [&] {
    guarded([&] { services_.foundation.toolBox.WorkCopyFailed(plat::files::failures() - failedBefore); });
  };
  // The name first: a copy is never there without the song it belongs to.
  if (!plat::files::writeAll(plat::files::noteBeside(copy), s.CurrentMixPath)) return failed();
  if (!guardedOr(false, [&] { return services_.mix.SaveWorkCopy(copy, s.MixAuthor, s.MixTitle); })) return failed();
  songCopied_ = copy;
  copiedDigest_ = *digest;
}

void UniMatrix::offerWorkBack() {
  std::string offered;
  const auto add = [&offered](const std::string& what) {
    if (!what.empty()) offered += (offered.empty() ? "" : "\r\n") + what;
  };
  const std::string left = plat::files::newestWholeWorkLeft(kSongCopy);
  if (!left.empty()) {
    std::string songPath;
    if (!plat::files::readAll(plat::files::noteBeside(left), songPath)) songPath.clear();
    if (guardedOr(false, [&] { return settings_->openSongCopy(left, songPath); })) {
      add(state().CurrentMixPath);
      // This run's copy is written before the one left goes: a second kill loses nothing.
      keepSongCopy();
    }
  }
  // An older copy is of a run whose successor opened it again; what cannot
  // be read is told by the mix's own notice.
  plat::files::dropWorkLeft(kSongCopy);
  eachFeature([&](FeatureController& c) { add(c.OfferWorkBack()); });
  if (!offered.empty()) guarded([&] { services_.foundation.toolBox.FileMessage("M_WORK_KEPT", offered); });
}
