#include "app/Settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

#include "app/DollarList.h"
#include "app/FeatureTable.h"
#include "engine/MixSamplesInside.h"
#include "engine/qb_AudioProxy.h"
#include "engine/qb_Mix.h"
#include "control/ArrangerController.h"
#include "control/SampleEditorController.h"
#include "foundation/FoundationContext.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/text/Digest.h"
#include "platform/text/Text.h"
#include "platform/toollib/ToolLib.h"
#include "skin/engine/SkinEngineFacade.h"
#include "skin/scenes/DisplayModes.h"
#include "skin/scenes/FeatureViews.h"

namespace {

// The equalizer preset keys: the writer spells the second "LOPass", the
// reader asks for "LoPass"; keys ignore case, so both find the same entry.
constexpr std::array<std::string_view, 8> kFxEqWrite{"FXHiPass", "FXLOPass", "FXBandPass", "FXUser1",
                                                     "FXUser2",  "FXUser3",  "FXUser4",    "FXUser5"};
constexpr std::array<std::string_view, 8> kFxEqRead{"FXHiPass", "FXLoPass", "FXBandPass", "FXUser1",
                                                    "FXUser2",  "FXUser3",  "FXUser4",    "FXUser5"};
constexpr std::array<std::string_view, 8> kMxEqWrite{"MXHiPass", "MXLOPass", "MXBandPass", "MXUser1",
                                                     "MXUser2",  "MXUser3",  "MXUser4",    "MXUser5"};
constexpr std::array<std::string_view, 8> kMxEqRead{"MXHiPass", "MXLoPass", "MXBandPass", "MXUser1",
                                                    "MXUser2",  "MXUser3",  "MXUser4",    "MXUser5"};

// The per-bar generator tables end at bar 1000; entry 0 is the generator's current sound.
constexpr int32_t kLastSoundBar = 1000;
constexpr std::size_t kHyperTable = 0;
constexpr std::size_t kBassTable = 1;
constexpr int32_t kHyperMatrix = 1;
constexpr int32_t kBassMatrix = 2;

std::optional<double> numeric(std::string_view text) { return plat::text::parseNumber(text); }

}  // namespace

AppSettings::AppSettings(AppContext& app, qb_AudioProxy& proxy, qb_Mix& mix, FoundationContext& foundation)
    : app_(app), proxy_(proxy), mix_(mix), foundation_(foundation) {}

MCPersistanceMaster2* AppSettings::store() { return app_.persistenceMaster; }

std::string AppSettings::get(std::string_view key, int32_t group) {
  MCPersistanceMaster2* s = store();
  return s != nullptr ? s->GetPersistantValue(key, group) : std::string();
}

void AppSettings::set(int32_t group, std::string_view key, std::string_view value) {
  if (MCPersistanceMaster2* s = store()) s->SetPersistantValue(group, key, value);
}

void AppSettings::showText(int32_t elementIndex, const std::string& text) {
  app_.skinEngine().SetText(elementIndex, text, "", "");
  app_.skinEngine().RefreshElement(elementIndex);
}

std::string AppSettings::buttonState(int32_t elementIndex) { return app_.skinEngine().GetButtonState(elementIndex); }

void AppSettings::runHooks(SettingsHook FeatureRow::*hook) {
  for (const FeatureRow& row : featureTable())
    if (row.*hook != nullptr)
      if (FeatureController* c = app_.features.of(row)) {
        // A feature not set up in this run holds nothing of what it keeps
        // across runs: that stays as it was read, for the run that opens it.
        if (hook == &FeatureRow::writeGlobalSettings && !app_.features.initialised(c)) continue;
        (row.*hook)(*c, *this);
      }
}

void AppSettings::trace(const std::string& line) {
  if (foundation_.trace.TraceOn) foundation_.toolBox.MakeMSG(line, true, true, true, false);
}

// ---- application level

void AppSettings::GlobalPersistenzenUebernehmen() {
  AppState& s = app_.state;
  const MCToolBox2& paths = foundation_.toolBox2;
  s.FxEqPresets.fill(std::string());
  s.MixerEqPresets.fill(std::string());
  for (std::size_t i = 0; i < kFxEqRead.size(); ++i) s.FxEqPresets[i] = get(kFxEqRead[i], kGlobal);
  for (std::size_t i = 0; i < kMxEqRead.size(); ++i) s.MixerEqPresets[i] = get(kMxEqRead[i], kGlobal);

  const std::string mixName = get("maName", kGlobal);
  if (!mixName.empty()) s.CurrentMixPath = mixName;
  if (s.CurrentMixPath.empty() || !paths.CheckFile(s.CurrentMixPath))
    s.CurrentMixPath = paths.NormalizePath(paths.AddPaths(s.ProgramFolder, "..\\..\\Mix\\")) + "start.mix";

  if (auto count = numeric(get("maUpDateCount", kGlobal))) s.UpdateCount = plat::text::toInt32(*count);

  applyMasterVolume();

  const auto quickies = numeric(get("maQuickies", kGlobal));
  s.QuicktipsOn = !quickies || *quickies != 0.0;
  app_.skinEngine().UniversalBefehl(s.QuicktipsOn ? "UB_QuickTipsOn" : "UB_QuickTipsOff", {});

  applyBackgroundPicture();
}

// The system mixer does not keep its level from one run to the next here, so
// the level stored at the last end is set again; the main loop then shows
// what the mixer holds.
void AppSettings::applyMasterVolume() {
  const auto stored = numeric(get("maVol", kGlobal));
  if (!stored || *stored < 0.0 || *stored > 1000.0) return;
  int32_t level = plat::text::toInt32(*stored * 65536.0 / 1000.0);
  int32_t right = level;
  plat::toollib::AMixerVol(level, right, 3);
}

void AppSettings::applyBackgroundPicture() {
  const MCToolBox2& paths = foundation_.toolBox2;
  std::string picture = get("HinBild", kGlobal);
  if (picture.empty() || !paths.CheckFile(picture)) picture = app_.state.BackgroundFolder + "default.bmp";
  auto* options = app_.features.published<skin::scenes::OptionsController>();
  const int32_t label = options != nullptr ? options->LABEL_PATH_I : 0;
  showText(label, paths.FindFile(picture));
  if (!paths.CheckFile(picture)) return;
  proxy_.R_SetBackground(picture, 0, 3, 3);
  proxy_.R_SetBackground(picture, 1, 6, 6);
  showText(label, paths.FindFile(picture));
}

void AppSettings::GlobalPersistenzenSchreiben() {
  AppState& s = app_.state;
  auto* arranger = app_.features.published<ArrangerController>();
  set(kGlobal, "maName", s.CurrentMixPath);
  if (arranger != nullptr)
    set(kGlobal, "maVol", std::to_string(app_.skinEngine().GetScrollerValue(arranger->VOLUME_SCROLL_I)));
  set(kGlobal, "maUpDateCount", std::to_string(s.UpdateCount));
  set(kGlobal, "maQuickies", s.QuicktipsOn ? "1" : "0");
  runHooks(&FeatureRow::writeGlobalSettings);
  for (std::size_t i = 0; i < kFxEqWrite.size(); ++i) set(kGlobal, kFxEqWrite[i], s.FxEqPresets[i]);
  for (std::size_t i = 0; i < kMxEqWrite.size(); ++i) set(kGlobal, kMxEqWrite[i], s.MixerEqPresets[i]);
  // The effects studio's lit effects are its own: not set up, it leaves them as read.
  const auto* studio = app_.features.published<SampleEditorController>();
  if (studio == nullptr || app_.features.initialised(studio)) set(kGlobal, "ledCollFX", writeDollarList(s.FxLedSet));
}

// ---- mix level

void AppSettings::MixPersistenzenSchreiben() {
  auto* arranger = app_.features.published<ArrangerController>();
  if (arranger != nullptr)
    set(kMix, "maPitch", std::to_string(app_.skinEngine().GetScrollerValue(arranger->PITCH_SCROLL_I)));
  runHooks(&FeatureRow::writeMixSettings);
  set(kMix, "ledCollMX", writeDollarList(app_.state.MixerLedSet));
}

bool AppSettings::openSongCopy(const std::string& copy, const std::string& songPath) {
  AppState& s = app_.state;
  return mix_.ReadPersistenz(copy, false, [&] {
    if (!songPath.empty()) s.CurrentMixPath = s.LastMixPath = songPath;
    s.MixAuthor = mix_.ReadAutor(copy);
    s.MixTitle = mix_.ReadTitel(copy);
    s.MixFileLength = proxy_.R_GetMixLength();
    MixPersistenzenAnwenden();
  });
}

uint64_t AppSettings::songDigest() {
  MCPersistanceMaster2* st = store();
  constexpr int32_t kMixGroups = 3;
  std::array<std::string, kMixGroups> kept;
  if (st != nullptr)
    for (int32_t g = 0; g < kMixGroups; ++g) kept[std::size_t(g)] = st->GetPersistanceString(kMix + g);
  MixPersistenzenSchreiben();
  uint64_t digest = proxy_.R_MixDigest();
  if (st == nullptr) return digest;
  const auto mixIn = [&digest](std::string_view bytes) { digest = plat::text::digest(bytes, digest); };
  for (int32_t g = 0; g < kMixGroups; ++g) {
    // By its lines, in any order: a key the gathering added is placed at the group's end.
    std::vector<std::string> lines;
    std::istringstream in(st->GetPersistanceString(kMix + g));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines) mixIn(line), mixIn("\n");
    mixIn("\f");
    st->SetPersistanceString(kMix + g, kept[std::size_t(g)]);
  }
  return digest;
}

void AppSettings::MixPersistenzenAnwenden() {
  AppState& s = app_.state;
  readGeneratorSoundsPerBar();

  const std::string mixName = foundation_.toolBox2.FindFile(s.CurrentMixPath);
  s.DisplayTexts[kMainDisplayContext].NameText = mixName;
  s.DisplayTexts[kNoiseDisplayContext].NameText = mixName;
  // Shown only while the display shows the mix's name (the arrangement's
  // scenes and the noise generator's): a mix loaded under another scene
  // leaves that scene's name there.
  const int32_t mode = skin::scenes::displayModeOf(app_.features, app_.organizer().actualScene());
  if (auto* arranger = app_.features.published<ArrangerController>();
      arranger != nullptr && skin::scenes::showsSongName(mode))
    showText(arranger->DISPLAY_NAME_I, s.DisplayTexts[kMainDisplayContext].NameText);

  s.CurrentBar = 1;
  proxy_.appState().CurrentBar = s.CurrentBar;
  proxy_.R_AudioSeekToBar(0, true);

  applyTempo();
  // The loaded mix's switches and LED list say which effects are on; keys
  // left from the mix before would keep its LEDs flickering.
  s.MixerLedSet.clear();
  runHooks(&FeatureRow::applyMixSettings);
  const std::string leds = get("ledCollMX", kMix);
  if (!leds.empty()) readDollarList(leds, s.MixerLedSet);
}

void AppSettings::readGeneratorSoundsPerBar() {
  auto& tables = proxy_.appState().GeneratorBarSamples;
  // A bar the new mix gives no generator clip must not keep the sound the
  // previous mix had there; entry 0, the generators' current sound, stays.
  for (auto* table : {&tables[kHyperTable], &tables[kBassTable]}) std::fill(table->begin() + 1, table->end(), 0);
  if (!proxy_.audioPI) return;
  const int32_t bars = std::min(plat::text::toInt32(proxy_.R_GetMixLength()), kLastSoundBar);
  const UB_ToolBox& tools = foundation_.toolBox;
  for (int32_t bar = 1; bar <= bars; ++bar) {
    for (const auto& [matrix, table] : {std::pair{kHyperMatrix, kHyperTable}, std::pair{kBassMatrix, kBassTable}}) {
      std::string name(513, ' ');
      proxy_.R_GetMatrixClipName(matrix, (bar - 1) * 4.0, name);
      if (auto item = numeric(tools.TrimNull(name)))
        tables[table][static_cast<std::size_t>(bar)] = plat::text::toInt32(*item);
    }
  }
}

void AppSettings::applyTempo() {
  AppState& s = app_.state;
  const std::string stored = get("maPitch", kMix);
  // A mix without a tempo of its own keeps the one shown, and plays it.
  if (plat::text::trim(stored).empty()) {
    if (s.BpmBase != 0.0) proxy_.R_SetMasterPitch(double(s.CurrentTempo) / s.BpmBase);
    return;
  }
  // Anything else that no Tempo control can be set to (a word, nan, inf, 0
  // or below, 99999, 59) is damage: said, and the song has the base tempo,
  // as a new one has, shown as it is played.
  const std::optional<double> value = numeric(stored);
  bool damaged = !value || !std::isfinite(*value) || plat::text::toInt32(*value) <= 0;
  double tempo = damaged ? s.BpmBase : *value;
  auto* arranger = app_.features.published<ArrangerController>();
  if (arranger != nullptr) {
    SkinEngineFacade& skin = app_.skinEngine();
    skin.SetScrollerValueSilent(arranger->PITCH_SCROLL_I, tempo, true);
    if (!damaged && skin.GetScrollerValue_dbl(arranger->PITCH_SCROLL_I) != tempo) {
      damaged = true;
      tempo = s.BpmBase;
      skin.SetScrollerValueSilent(arranger->PITCH_SCROLL_I, tempo, true);
    }
  }
  if (damaged) mix_.tellPartlyDamaged(s.CurrentMixPath);
  const int32_t whole = plat::text::toInt32(tempo);
  if (arranger != nullptr) showText(arranger->PITCH_TEXT_I, std::to_string(whole));
  s.CurrentTempo = whole;
  // The engine plays at the tempo shown, whatever its own part of the mix held.
  if (s.BpmBase != 0.0) proxy_.R_SetMasterPitch(double(whole) / s.BpmBase);
}

void AppSettings::MixPersistenzenUebernehmen() {
  AppState& s = app_.state;
  foundation_.toolBox.ZeigeUhr();
  // A mix there that could not be read (which was said) is neither shown nor
  // later saved under its name: the song stays the one before, under its
  // own name, and at the start a new song.
  // The song's name and tempo show as soon as the engine holds its clips,
  // before a long read of its sounds; the song before shows again whole
  // when none was loaded.
  const auto apply = [&](bool loaded) {
    if (loaded) ++s.SongsOpened;
    // A mix that carries its samples is saved with them again: the switch follows the mix.
    if (auto* arranger = app_.features.published<ArrangerController>(); arranger != nullptr && loaded)
      arranger->saveImports = mixfile::carriesSamples(s.CurrentMixPath);
    // A mix opened by any door is one of the File menu's mixes; the song a
    // start opens by itself is not.
    if (loaded && s.MixSettingsAppliedOnce) s.rememberMix(s.CurrentMixPath);
    s.LastMixPath = s.CurrentMixPath;
    s.MixAuthor = mix_.ReadAutor(s.CurrentMixPath);
    s.MixTitle = mix_.ReadTitel(s.CurrentMixPath);
    s.MixFileLength = proxy_.R_GetMixLength();
    trace(
        "MixPersistenzen\xC3\x9C"
        "bernehmen: Start   " +
        plat::text::numberToText(plat::clock::now() / 1000.0));
    MixPersistenzenAnwenden();
    trace(
        "MixPersistenzen\xC3\x9C"
        "bernehmen: End   " +
        plat::text::numberToText(plat::clock::now() / 1000.0));
  };
  if (!mix_.ReadPersistenz(s.CurrentMixPath, false, [&] { apply(true); })) {
    if (plat::files::fileExists(s.CurrentMixPath))
      s.CurrentMixPath = !s.LastMixPath.empty() ? s.LastMixPath : plat::files::folderOf(s.CurrentMixPath) + "new.mix";
    apply(false);
  }
  app_.main().SongSaved();
  foundation_.toolBox.ZeigeZeiger();
  app_.skinEngine().UniversalBefehl("UB_SetFocus", {});
  // The update question is never asked; its hook runs on the first load only.
  s.MixSettingsAppliedOnce = true;
  s.ApplyMixSettingsRequest = false;
}
