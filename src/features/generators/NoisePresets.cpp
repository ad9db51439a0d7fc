// The noise generator's sets: saving and loading ".qbm" files and the
// context menu that opens the main scene's set dialogs.
#include <cmath>

#include "engine/ProgramServices.h"
#include "control/ArrangerController.h"
#include "features/generators/NoisePresetFile.h"
#include "features/generators/qb_NoiseGenerator.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/analogsynth/AnalogSynth.h"
#include "platform/files/Files.h"
#include "platform/files/WholeRead.h"
#include "platform/text/Text.h"

namespace {

// The sound and pattern the person left, kept in the settings from one run
// to the next as the hexadecimal digits of a set with its pattern.
constexpr const char* kKeptKey = "ngWork";
constexpr int32_t kSettingsGroup = 2;

std::string hexOf(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::optional<std::string> bytesOf(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

}  // namespace

void qb_NoiseGenerator::showSetName(const std::string& path) {
  const std::string name = plat::files::fileName(path);
  app_.state.DisplayTexts[kNoiseDisplayContext].TimeText = name;
  const int32_t display = app_.features.view<skin::scenes::ArrangerController>().DISPLAY_TIME_I;
  guarded([&] {
    facade().SetText(display, name, "", "");
    facade().RefreshElement(display);
  });
}

noiseset::NoisePreset qb_NoiseGenerator::shownSet() {
  noiseset::NoisePreset p;  // 3
  const int32_t flagElements[noiseset::kFlags] = {MOD_I[0], MOD_I[1], MOD_I[2], MOD_I[3], RANDOM_I, PERMUTATE_I};
  for (int i = 0; i < noiseset::kFlags; ++i) p.flags[std::size_t(i)] = active(flagElements[i]) ? 1 : 0;
  p.flags[noiseset::Random] = 0;  // never stored as on: loading it would replace the pattern
  const int32_t knobElements[noiseset::kKnobs] = {WAVE1_PITCH_I, WAVE2_PITCH_I, PHASE_I, BALANCE_I,
                                                  TRIGGER_I,     CUT_OFF_I,     D_TUNE_I};
  for (int i = 0; i < noiseset::kKnobs; ++i)
    p.knobs[std::size_t(i)] = guardedOr(0.0, [&] { return facade().GetScrollerValue_dbl(knobElements[i]); });
  p.padTune = padTune;
  p.padTime = padTime;
  p.stepPitch = stepPitch;
  for (int s = 1; s <= 16; ++s)
    p.stepLength[std::size_t(s - 1)] =
        guardedOr(0.0, [&] { return facade().GetScrollerValue_dbl(SCROLL_I[std::size_t(s)]); });
  p.trigger = guardedOr(0.0, [&] { return facade().GetScrollerValue_dbl(TRIGGER_I); });
  return p;
}

void qb_NoiseGenerator::SaveNoisyPresets(const std::string& path, bool withPattern) {
  std::string bytes = noiseset::encode(shownSet(), withPattern);
  // The file is written from offset 0 without being cut: a set without its
  // pattern saved over one with it leaves the old pattern bytes behind it.
  // What lies past a set's pattern part is no set's: only that much of the old file is read.
  const std::string old = plat::files::readPart(path, 0, noiseset::kPatternBytes);
  if (old.size() > bytes.size()) bytes += old.substr(bytes.size());
  // Remembered and named only once the file is whole; a failed save is told.
  if (!plat::files::writeAll(path, bytes)) {
    if (FoundationContext* f = foundation()) guarded([&] { f->toolBox.FileMessage("M_WRITE_FAILED", path); });
    return;
  }
  if (app_.persistenceMaster != nullptr)  // 1
    guarded([&] { app_.persistenceMaster->SetPersistantValue(2, "ngDef", path); });
  showSetName(path);  // 2
}

void qb_NoiseGenerator::LoadNoisyPresets(const std::string& path) { loadSet(path, true); }

void qb_NoiseGenerator::loadSet(const std::string& path, bool tell) {
  if (!plat::files::fileExists(path)) return;  // 1
  std::string bytes;
  // A file that cannot be read, is short, garbled or longer than a set (a
  // sound taken for one) is refused whole, read no further than a set's
  // length: the sound and pattern in use stay, the set's name too, and it
  // is not remembered as the set to load at the next start.
  const plat::files::WholeRead got = plat::files::readWithin(path, noiseset::kPatternBytes, bytes);
  const std::optional<noiseset::NoisePreset> read =
      got == plat::files::WholeRead::Read ? noiseset::decode(bytes) : std::nullopt;
  if (!read) {
    const char* why = got == plat::files::WholeRead::Unreadable ? "M_FILE_UNREADABLE" : "M_NOT_A_NOISE_SET";
    if (FoundationContext* f = foundation(); f != nullptr && tell) guarded([&] { f->toolBox.FileMessage(why, path); });
    return;
  }
  if (app_.persistenceMaster != nullptr)  // 2
    guarded([&] { app_.persistenceMaster->SetPersistantValue(2, "ngDef", path); });
  showSetName(path);
  applySet(*read);
}

void qb_NoiseGenerator::applySet(const noiseset::NoisePreset& p) {
  const int32_t flagElements[noiseset::kFlags] = {MOD_I[0], MOD_I[1], MOD_I[2], MOD_I[3], RANDOM_I, PERMUTATE_I};
  for (int i = 0; i < noiseset::kFlags; ++i)  // 3: each switch lit, its work done as its click does it
    if (p.flags[std::size_t(i)] == 1 && setFlag && flagElements[i] > 0) {
      guarded([&] { facade().SetButtonStateSilent(flagElements[i], "active", true); });
      if (i < 4) {
        guarded([&] { plat::analogsynth::fnSetMixerMode(i); });
      } else {
        waitCursor();
        guarded([&] { i == 4 ? RandomPattern() : PermutatePattern(); });
      }
      normalCursor();
    }
  const int32_t knobElements[noiseset::kKnobs] = {WAVE1_PITCH_I, WAVE2_PITCH_I, PHASE_I, BALANCE_I,
                                                  TRIGGER_I,     CUT_OFF_I,     D_TUNE_I};
  if (setFlag)  // 4
    for (int i = 0; i < noiseset::kKnobs; ++i)
      guarded([&] { facade().SetScrollerValue(knobElements[i], p.knobs[std::size_t(i)]); });
  padTune = p.padTune;  // 5
  padTime = p.padTime;
  if (setFlag) {
    guarded([&] { facade().TimeAndTune_SetValues(INTENSITY_AND_PITCH_I, padTime, padTune, 1); });
    tellPad(true);
  }
  if (patFlag && p.patternFlag == 1) showPattern(p);  // 6
  TellSynth();
}

void qb_NoiseGenerator::showPattern(const noiseset::NoisePreset& p) {
  stepPitch = p.stepPitch;
  guarded([&] { facade().UniversalBefehl("UB_ResetDrumMatrix", {skin::Variant(MATRIX_I)}); });
  for (int s = 1; s <= 16; ++s) {
    const int32_t pitch = stepPitch[std::size_t(s)];
    if (pitch != 0) {
      guarded([&] { facade().SetDrumMatrixElement(MATRIX_I, s, 26 - pitch, 1); });
      guarded([&] { plat::analogsynth::fnSetStepPitch(s, pitch); });
      guarded([&] { plat::analogsynth::fnSetStepLength(s, 4000); });
    } else {
      guarded([&] { plat::analogsynth::fnSetStepPitch(s, 0); });
    }
  }
  for (int s = 1; s <= 16; ++s)
    guarded([&] { facade().SetScrollerValue(SCROLL_I[std::size_t(s)], p.stepLength[std::size_t(s - 1)]); });
  if (setFlag) guarded([&] { facade().SetScrollerValue(TRIGGER_I, p.trigger); });
}

void qb_NoiseGenerator::OrganizeContextMenu(const std::string& key) {
  if (matrixPlay) stopPushed();                                    // 1
  auto* arranger = app_.features.published<ArrangerController>();  // 2
  const bool save = plat::text::equalsNoCase(key, "K_SAVE_SET");
  if (arranger != nullptr && (save || plat::text::equalsNoCase(key, "K_LOAD_SET")))
    guarded([&] {
      arranger->openFileDialog(save ? arranger->UNIDLG_SAVESET_I : arranger->UNIDLG_LOADSET_I, "SETdefDIRECTORY",
                               noiseFolder());
    });
  if (app_.state.QuicktipsOn) guarded([&] { facade().UniversalBefehl("UB_QuickTipsOn", {}); });  // 3
  guarded([&] { facade().UniversalBefehl("UB_UnLockSurface", {}); });
  guarded([&] { facade().UniversalBefehl("UB_SetFocus", {}); });
  normalCursor();
}

// ---------------------------------------------------------------- the sound and pattern kept

std::string qb_NoiseGenerator::KeptSet() {
  // Not set up in this run, it holds what the settings hold for its first showing.
  if (!app_.features.initialised(this)) {
    MCPersistanceMaster2* store = app_.persistenceMaster;
    return store == nullptr
               ? std::string()
               : guardedOr(std::string(), [&] { return store->GetPersistantValue(kKeptKey, kSettingsGroup); });
  }
  noiseset::NoisePreset p = shownSet();
  // The pattern itself is kept: a lit Permute taken back would shuffle it.
  p.flags[noiseset::Permutate] = 0;
  return hexOf(noiseset::encode(p, true));
}

void qb_NoiseGenerator::KeepSet() {
  if (app_.persistenceMaster != nullptr && app_.features.initialised(this))
    guarded([&] { app_.persistenceMaster->SetPersistantValue(kSettingsGroup, kKeptKey, KeptSet()); });
}

void qb_NoiseGenerator::KeepWorkCopy() {
  if (!app_.features.initialised(this)) return;
  std::string now = KeptSet();
  if (now == setWritten_) return;
  KeepSet();
  if (app_.main().WriteSettings()) setWritten_ = std::move(now);
}

void qb_NoiseGenerator::takeKeptSet() {
  MCPersistanceMaster2* store = app_.persistenceMaster;
  if (store == nullptr) return;
  setWritten_ = guardedOr(std::string(), [&] { return store->GetPersistantValue(kKeptKey, kSettingsGroup); });
  const std::optional<std::string> bytes = bytesOf(setWritten_);
  const std::optional<noiseset::NoisePreset> kept = bytes ? noiseset::decode(*bytes) : std::nullopt;
  // None kept yet (or damaged): the start set stands, kept from the next change on.
  if (!kept) return;
  // The mode the person left, and no other the start set lit.
  for (const int32_t mode : MOD_I)
    if (mode > 0) guarded([&] { facade().SetButtonStateSilent(mode, "passive", true); });
  applySet(*kept);
}
