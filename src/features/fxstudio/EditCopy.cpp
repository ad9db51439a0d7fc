// The studio's edits not saved, copied for the start after a kill: the
// edited sample as a WAV in the temporary folder under this run's mark,
// written once for each edit on a thread of its own from the frames as the
// edit left them (shared, never changed where others hold them), and the
// sample's name in the note beside it.
#include <string>
#include <utility>

#include "features/fxstudio/qb_SampleEditor.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"
#include "platform/files/Failures.h"
#include "platform/files/Files.h"
#include "platform/files/WorkingFiles.h"
#include "platform/waveeditor/WaveEditor.h"

namespace {

constexpr const char* kEditCopy = "studio edit.wav";

void deleteWithNote(const std::string& copy) {
  plat::files::deleteStrayFile(copy);
  plat::files::deleteStrayFile(plat::files::noteBeside(copy));
}

}  // namespace

qb_SampleEditor::~qb_SampleEditor() {
  if (copyWriter_.joinable()) copyWriter_.join();
}

void qb_SampleEditor::KeepWorkCopy() { keepEditCopy(); }

void qb_SampleEditor::keepEditCopy() {
  // One copy is written at a time; an edit meanwhile is written after it.
  if (copyWriter_.joinable()) {
    // On the fake clock the copy is looked at here and nowhere else, however
    // long it takes to write: a notice of its failure then comes at the same
    // step at any load of the machine.
    if (plat::clock::isFake() && !copyDone_) {
      const uint64_t from = plat::clock::realMicros();
      copyWriter_.join();
      plat::clock::countAsPause(plat::clock::realMicros() - from);
    }
    copyPending_ = !copyDone_;
    if (copyPending_) return;
    if (copyWriter_.joinable()) copyWriter_.join();
    // Not written: tried again after the next edit or input, and told once a run.
    if (copyFailed_) {
      copiedRevision_ = 0;
      if (!std::exchange(copyFailureTold_, true))
        if (auto* f = foundation()) guarded([&] { f->toolBox.WorkCopyFailed(0); });
    }
  }
  const std::string copy = plat::files::workOfThisRun(kEditCopy);
  plat::waveeditor::WaveEditor* c = mainControl();
  if (!personsEdit || c == nullptr || nullFlag) {
    // Saved, or let go: nothing of it to keep.
    if (copyOf_ == copy) deleteWithNote(copy);
    copyOf_.clear();
    return;
  }
  const plat::waveeditor::WaveData& data = c->data();
  if (copyOf_ == copy && copiedRevision_ == data.revision()) return;
  const uint64_t failedBefore = plat::files::failures();
  if (!plat::files::writeAll(plat::files::noteBeside(copy), app_.state.DisplayTexts[2].NameText)) {
    if (auto* f = foundation()) guarded([&] { f->toolBox.WorkCopyFailed(plat::files::failures() - failedBefore); });
    return;
  }
  copyOf_ = copy;
  copiedRevision_ = data.revision();
  copyDone_ = false;
  copyFailed_ = false;
  copyWriter_ = std::thread([this, copy, frames = data.sharedFrames(), rate = data.rate(), channels = data.channels()] {
    const uint64_t failedBefore = plat::files::failures();
    copyFailed_ = !plat::waveeditor::writeWave(copy, *frames, rate, channels);
    // Told on the interface's thread once the copy is looked at again.
    for (uint64_t n = plat::files::failures() - failedBefore; n > 0; --n) plat::files::noteFailureToldBefore();
    copyDone_ = true;
  });
}

std::string qb_SampleEditor::OfferWorkBack() {
  const std::string left = plat::files::newestWholeWorkLeft(kEditCopy);
  // Without its editor (a studio set up only when first shown) it waits for a later start.
  if (left.empty() || mainControl() == nullptr) return {};
  std::string name;
  if (!plat::files::readAll(plat::files::noteBeside(left), name)) name.clear();
  // Kept under this run's mark as it is: an hour of sound is not written again.
  const std::string copy = plat::files::workOfThisRun(kEditCopy);
  // Where it cannot be taken, it stays to be found again at the next start.
  if (!plat::files::renameFile(left, copy)) return {};
  // A copy without its note is written again, note first, at the next look.
  const bool noted = plat::files::writeAll(plat::files::noteBeside(copy), name);
  std::string offered;
  loadMain(copy, name);
  if (const plat::waveeditor::WaveEditor* c = mainControl(); c != nullptr && !nullFlag) {
    personsEdit = true;
    editSaved = false;
    // Unsaved: the end asks before it goes.
    keptRevision_ = ~uint64_t{0};
    if (noted) copyOf_ = copy;
    copiedRevision_ = c->data().revision();
    offered = name.empty() ? copy : name;
  }
  plat::files::dropWorkLeft(kEditCopy);
  return offered;
}
