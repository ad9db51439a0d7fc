// Renaming, regrouping, deleting and pre-listening pool samples.
#include <algorithm>
#include <cmath>

#include "control/AppContext.h"
#include "engine/ProgramServices.h"
#include "control/ArrangerController.h"
#include "features/samplepool/SampleImport.h"
#include "features/samplepool/allSamples.h"
#include "features/samplepool/qb_SamplePool.h"
#include "foundation/Guarded.h"
#include "platform/files/WorkingFiles.h"
#include "platform/toollib/ToolLib.h"

using sampleimport::Measured;
using sampleimport::Refusal;

namespace {

constexpr double kBarOutput = 2.0 * 75600.0;  // sample values per bar of a decompressed library sample

bool threeDGroup(int32_t group) { return group >= 25 && group <= 32; }

float previewPitchFactor(int32_t tempo) {
  // As the tempo scroller's range maps onto playback speed: it comes to tempo / 140.
  const double r = ((1.0 / tempo - 100.0 / 140.0) * (180.0 - 100.0)) / (2.0 * (1.0 - 100.0 / 140.0)) + 100.0;
  return 1.0f / static_cast<float>(r);
}

int32_t decompressedLength(float length, bool looped) {
  return static_cast<int32_t>(std::nearbyint(double(length) / 4.0 * kBarOutput * (looped ? 2.0 : 1.0)));
}

}  // namespace

void allSamples::itemMoved(int32_t from, int32_t to) {
  if (from <= 0 || app_.services == nullptr) return;
  for (auto& perBar : app_.services->proxy.appState().GeneratorBarSamples)
    std::replace(perBar.begin(), perBar.end(), from, to);
}

float allSamples::PreviewPitchFactor(int32_t tempo) { return previewPitchFactor(tempo); }

void allSamples::relayoutIfShown(int32_t group) {
  if (pool_.actualGroupNum == group) guarded([&] { pool_.ChangePool(app_.organizer().actualScene(), false); });
}

std::string allSamples::RenameSample(const std::string& oldNameArg, const std::string& newName, bool refresh) {
  // A copy: the caller may hand the record's own name, which retiring empties.
  const std::string oldName = oldNameArg;
  // 1, 2.
  const int32_t item = catalogue.find(oldName);
  const SampleRecord* r = catalogue.record(item);
  if (r == nullptr || r->file.empty()) return {};
  // The file is measured before the old record goes, so a file that cannot
  // be added again leaves the sample as it was.
  const Measured m = sampleimport::measureWave(r->file.str());
  if (m.refusal != Refusal::None) {
    reportRefusal(m.refusal, r->file.str());
    return {};
  }
  // 3 to 6.
  const std::string file = r->file.str();
  const int32_t group = r->group;
  catalogue.retire(item);
  relayoutIfShown(group);
  const int32_t newItem = storeNewSample(file, refresh, newName, group, m.length);
  const std::string renamed = catalogue.sampleTable[std::size_t(newItem)].displayName.str();
  if (app_.services != nullptr) {
    itemMoved(item, newItem);
    guarded([&] { app_.services->proxy.R_ReplaceText(oldName, renamed); });
  }
  return renamed;
}

void allSamples::ChangeSampleGroup(const std::string& displayName, int32_t newGroup) {
  // 1, 2.
  const int32_t item = catalogue.find(displayName);
  const SampleRecord* r = catalogue.record(item);
  if (r == nullptr || r->file.empty() || r->group == newGroup) return;
  const Measured m = sampleimport::measureWave(r->file.str());
  if (m.refusal != Refusal::None) {
    reportRefusal(m.refusal, r->file.str());
    return;
  }
  // 3 to 5. The name is free again once the old record is retired: it comes back unchanged.
  const std::string file = r->file.str();
  const std::string name = r->displayName.str();
  const int32_t oldGroup = r->group;
  catalogue.retire(item);
  relayoutIfShown(oldGroup);
  const int32_t newItem = storeNewSample(file, true, name, newGroup, m.length);
  itemMoved(item, newItem);
}

void allSamples::DeleteSample(const std::string& displayName, bool refresh) {
  // 1.
  if (displayName.empty()) return;
  const int32_t item = catalogue.find(displayName);
  const SampleRecord* r = catalogue.record(item);
  if (r == nullptr || r->file.empty()) return;
  // 2 to 4. The wave file itself stays on disk.
  if (app_.services != nullptr) {
    // Its pre-listening stops: a deleted sound goes on sounding nowhere.
    if (app_.services->poolPlayer.plays(r->file.view())) guarded([&] { app_.services->poolPlayer.PlayerStop(); });
    itemMoved(item, 0);
    guarded([&] { app_.services->proxy.R_DeleteSound(displayName); });
  }
  catalogue.retire(item);
  if (refresh) guarded([&] { pool_.ChangePool(app_.organizer().actualScene(), false); });
}

std::string allSamples::blockFileOf(const SampleRecord& r) const {
  const AppState& s = app_.state;
  if (r.number >= s.BlockAFirst && r.number <= s.BlockALast) return s.BlockAPath;
  if (r.number >= s.BlockBFirst && r.number <= s.BlockBLast) return s.BlockBPath;
  const auto it = catalogue.blockFolders.find(std::to_string(r.block));
  return it == catalogue.blockFolders.end() ? std::string() : it->second;
}

bool allSamples::DecompressQsbSample(int32_t item, const std::string& target) {
  const SampleRecord* r = catalogue.record(item);
  if (r == nullptr || app_.services == nullptr) return false;
  // 1, 2.
  const std::string blockFile = blockFileOf(*r);
  int32_t loopStart = 0, loopLength = 0;
  const bool looped = r->loopFlag == 1;
  if (looped && item + 1 < static_cast<int32_t>(catalogue.sampleTable.size())) {
    const SampleRecord& loop = catalogue.sampleTable[static_cast<std::size_t>(item) + 1];
    loopStart = loop.blockStart;
    loopLength = loop.blockLength;
  }
  // 3 to 5.
  if (!app_.services->foundation.toolBox2.WaitKill(target)) return false;
  const int32_t output = decompressedLength(r->length, looped);
  return guardedOr(0, [&] {
           return plat::toollib::ADecompress(blockFile, r->blockStart, r->blockLength, loopStart, loopLength, output,
                                             target);
         }) == 1;
}

int32_t allSamples::previewTempo() {
  int32_t tempo = 0;
  if (const ArrangerController* arranger = app_.features.published<ArrangerController>())
    guarded([&] { tempo = app_.skinEngine().GetScrollerValue(arranger->PITCH_SCROLL_I); });
  // Without a tempo scroller the preview follows the arrangement's tempo.
  return tempo > 0 ? tempo : app_.state.CurrentTempo;
}

void allSamples::PreviewSample(const std::string& displayName) {
  // 1.
  if (threeDGroup(pool_.actualGroupNum) || app_.services == nullptr) return;
  ProgramServices& s = *app_.services;
  qb_WavPlayer& player = s.poolPlayer;
  // 2.
  guarded([&] { s.foundation.toolBox.ZeigeUhr(); });
  const SampleRecord* r = catalogue.record(catalogue.find(displayName));
  guarded([&] { player.PlayerStop(); });
  if (r != nullptr && !r->file.empty()) {
    // 3.
    guarded([&] { player.PlayerStart(r->file.str()); });
  } else if (r != nullptr) {
    // 4.
    const std::string source = plat::files::workingFile("qsbTemp.wav");
    const std::string pitched = plat::files::workingFile("PitchQsbTemp.wav");
    const float factor = PreviewPitchFactor(previewTempo());
    // The pitch writes its file whole over one that stays.
    if (s.foundation.toolBox2.CheckFile(pitched)) s.foundation.toolBox2.KillWorkingFile(pitched);
    // A library sample is heard from its unpacked wave in the temporary
    // folder: one that could not be written there (a full disk) is told.
    const bool unpacked = DecompressQsbSample(r->item, source);
    if (unpacked && guardedOr(0, [&] { return plat::toollib::APitchWaveFile(source, pitched, factor); }) == 1)
      guarded([&] { player.PlayerStart(pitched); });
    else
      guarded([&] { s.foundation.toolBox.FileMessage("M_WRITE_FAILED", unpacked ? pitched : source); });
  }
  // 5.
  guarded([&] { s.foundation.toolBox.ZeigeZeiger(); });
}
