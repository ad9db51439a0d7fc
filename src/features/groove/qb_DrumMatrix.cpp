/*
 * Runs the drum matrix scene: button commands and matrix clicks become groove calls to the engine,
 * and the engine's pattern and play position are shown back on the matrix. FirstInit resolves the
 * element indexes that SecondInit and the later handlers rely on. matrixPlay, matrixStop and
 * isLoopy carry the transport state from the commands to the playhead methods. Work on the drum
 * pads goes to the pads page, and is skipped when there is none.
 */
#include "features/groove/qb_DrumMatrix.h"

#include "control/FeatureEvents.h"
#include "control/ShownValues.h"
#include "control/StepMatrix.h"
#include "engine/EngineFacts.h"
#include "engine/ProgramServices.h"
#include "control/ArrangerController.h"
#include "foundation/Guarded.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"

using plat::text::equalsNoCase;
using plat::text::zeroPadded;

namespace {

// The settings group from which the stored metronome state is read.
constexpr int32_t kGlobalGroup = 2;

}  // namespace

// Dereferences app_.services without a test, so the services must exist before a call reaches the
// engine.
qb_AudioProxy& qb_DrumMatrix::proxy() { return app_.services->proxy; }

void qb_DrumMatrix::FirstInit() {
  resolve({{"DM_PLAY", &PLAY_I},
           {"DM_LOOP_MATRIX", &LOOP_MATRIX_I},
           {"DM_STOP", &STOP_I},
           {"DM_RECORD", &RECORD_I},
           {"DM_METRONOME", &METRONOME_I},
           {"DM_RESET", &RESET_I},
           {"DM_GG_DRUMPADS", &GG_DRUMPADS_I},
           {"DM_GG_MATRIX", &GG_MATRIX_I}});
  // These arrays count from 0 while the element names count from 1: entry 0 holds "DM_01_16TH" and
  // entry 15 "DM_16_16TH".
  for (int32_t i = 0; i < 16; ++i) SIXTEENTH_I[std::size_t(i)] = nameIndex("DM_" + zeroPadded(i + 1, 2) + "_16TH");
  BACKGROUND_I = nameIndex("DM_BACKGROUND");
  for (int32_t i = 0; i < 16; ++i)
    SAMPLENAME_I[std::size_t(i)] = nameIndex("DM_SAMPLENAME" + zeroPadded(i + 1, 2) + "_TEXT");
  resolve({{"DM_MATRIX", &MATRIX_I},
           {"DM_TAKTLEISTE", &TAKTLEISTE_I},
           {"DM_DRUMTRACK", &DRUMTRACK_I},
           {"DM_UNIDLG_SAVEMIX", &UNIDLG_SAVEMIX_I},
           {"DM_SCENEGROUP", &SCENEGROUP_I}});
}

// The stored state goes to the button first, because metronomeSwitch reads the button to set
// isClicky and the engine's playback type.
void qb_DrumMatrix::SecondInit() {
  std::string stored;
  if (app_.persistenceMaster)
    guarded([&] { stored = app_.persistenceMaster->GetPersistantValue("dmMetro", kGlobalGroup); });
  // Without a settings store or a stored value the click starts switched off.
  if (stored.empty()) stored = "passive";
  guarded([&] { skin().SetButtonStateSilent(METRONOME_I, stored, true); });
  metronomeSwitch();
  if (auto* pads = padsPage()) guarded([&] { pads->InitLabels(); });
  guarded([&] { sceneHwnd = skin().GetSceneWindowHwnd(skin().GetSceneIndex("DRUMMATRIX")); });
  // The click shown beside the engine's while the page shows (the engine's
  // one playback type is the page's then), and Play beside its pattern.
  shownvalues::give(app_, this, [this] {
    std::vector<ShownValue> out;
    const std::optional<int32_t> type = enginefacts::playbackType();
    const bool shows = equalsNoCase(app_.organizer().actualScene(), app_.state.SceneDrumMatrix);
    // Bit 2 of the playback type is the click: type 3 gives 3 & 2 = 2, reported as 1.0, and type 1
    // gives 0, reported as 0.0.
    if (type && METRONOME_I > 0 && shows)
      out.push_back({"DM_METRONOME", active(METRONOME_I) ? 1.0 : 0.0, (*type & 2) != 0 ? 1.0 : 0.0});
    const std::optional<bool> pattern = enginefacts::plays(enginefacts::Plays::GroovePattern);
    if (pattern && PLAY_I > 0 && shows)
      out.push_back({"DM_PLAY", active(PLAY_I) ? 1.0 : 0.0, *pattern ? 1.0 : 0.0, true});
    // The pads played are recorded into the pattern while Record is lit.
    const std::optional<double> recorded = enginefacts::held(&qb_AudioProxy::R_GrooveRecordPads);
    // Record is compared whichever scene shows, unlike the click and Play above.
    if (recorded && RECORD_I > 0) out.push_back({"DM_RECORD", active(RECORD_I) ? 1.0 : 0.0, *recorded});
    return out;
  });
}

void qb_DrumMatrix::metronomeSwitch() {
  isClicky = active(METRONOME_I);
  guarded([&] { proxy().R_SetPlaybackType(isClicky ? 3 : 1); });
}

// Sets the flag and the playback type itself instead of going through metronomeSwitch, so the
// result does not depend on reading the button back.
void qb_DrumMatrix::metronomeOff() {
  if (METRONOME_I <= 0) return;
  guarded([&] { skin().SetButtonStateSilent(METRONOME_I, "passive", true); });
  isClicky = false;
  guarded([&] { proxy().R_SetPlaybackType(1); });
  guarded([&] { app_.services->foundation.toolBox.ZeigeZeiger(); });
}

void qb_DrumMatrix::stopPushed() {
  UB_ToolBox& tools = app_.services->foundation.toolBox;
  guarded([&] { skin().ShowButtonPushed(STOP_I); });
  guarded([&] { tools.ZeigeUhr(); });
  guarded([&] { stop(); });
  guarded([&] { tools.ZeigeZeiger(); });
}

// A lit Play is stopped before the click is switched off. Since isClicky is then false, a later
// full ShowEnginePattern sends type 1 until the metronome is switched on again.
void qb_DrumMatrix::LeaveScene(bool) {
  if (STOP_I > 0 && guardedOr(false, [&] { return active(PLAY_I); })) stopPushed();
  if (isClicky) metronomeOff();
}

bool qb_DrumMatrix::active(int32_t index) { return equalsNoCase(skin().GetButtonState(index), "active"); }

// Returns 1 for an element of this scene, even one that does nothing, and 0 for an unknown one.
// Indexes of 0 or less never match, so elements the skin lacks are passed over.
int32_t qb_DrumMatrix::TakeCommand(const std::string&, const std::string&, const std::string& elementName,
                                   int32_t elementIndex, const std::string&) {
  UB_ToolBox& tools = app_.services->foundation.toolBox;
  const auto is = [&](int32_t index) { return index > 0 && index == elementIndex; };
  const auto waitCursor = [&] { guarded([&] { tools.ZeigeUhr(); }); };
  int32_t result = 1;
  if (is(PLAY_I)) {
    waitCursor();
    play();
  } else if (is(LOOP_MATRIX_I)) {
    waitCursor();
    loopSwitch();
  } else if (is(STOP_I)) {
    waitCursor();
    stop();
  } else if (is(RECORD_I)) {
    // The button's state is read as the wanted new state, as play and loopSwitch also do.
    isRecording = active(RECORD_I);
    guarded([&] { proxy().R_GrooveRecordPads(isRecording ? 1 : 0); });
  } else if (is(METRONOME_I)) {
    metronomeSwitch();
  } else if (is(RESET_I)) {
    // The shown matrix and the engine's pattern are separate, so both are cleared.
    guarded([&] { skin().UniversalBefehl("UB_ResetDrumMatrix", {skin::Variant(MATRIX_I)}); });
    guarded([&] { proxy().R_GrooveClearMatrix(); });
  } else if (is(GG_DRUMPADS_I)) {
    waitCursor();
    if (auto* pads = padsPage()) {
      pads->actualSubScene = "DRUMPADS";
      // The pads' page button lit; a click on it does nothing more.
      guarded([&] { skin().SetButtonStateSilent(pads->GG_DRUMPADS_I, "active", true); });
    }
    guarded([&] { app_.organizer().SzenenUmschalten("GrooveGenerator"); });
  } else if (std::find(SAMPLENAME_I.begin(), SAMPLENAME_I.end(), elementIndex) != SAMPLENAME_I.end() &&
             elementIndex > 0) {
    // Characters 14 and 15 of "DM_SAMPLENAMEnn_TEXT": the pad's number.
    if (auto n = elementName.size() >= 15 ? plat::text::parseNumber(elementName.substr(13, 2)) : std::nullopt) {
      // For "DM_SAMPLENAME07_TEXT" the two characters from offset 13 are "07", giving pad 7. The
      // number is kept so that MouseReleased can make the same pad passive.
      padActive = plat::text::toInt32(*n);
      if (auto* pads = padsPage()) guarded([&] { pads->MakeDrumActive(padActive); });
    }
  } else if (is(GG_MATRIX_I) || is(BACKGROUND_I) || is(MATRIX_I) || is(TAKTLEISTE_I) || is(DRUMTRACK_I) ||
             is(UNIDLG_SAVEMIX_I) || is(SCENEGROUP_I) ||
             (elementIndex > 0 &&
              std::find(SIXTEENTH_I.begin(), SIXTEENTH_I.end(), elementIndex) != SIXTEENTH_I.end())) {
    // Elements of the scene that do nothing themselves.
  } else {
    result = 0;
  }
  guarded([&] { tools.ZeigeZeiger(); });
  return result;
}

// Does nothing unless an arranger is published and its Play is lit; then button and isPlaying
// change together.
void qb_DrumMatrix::arrangerPlayOff() {
  auto* arranger = app_.features.published<ArrangerController>();
  if (!arranger || !active(arranger->PLAY_I)) return;
  guarded([&] { skin().SetButtonStateSilent(arranger->PLAY_I, "passive", false); });
  arranger->isPlaying = false;
}

// An unlit Play button means stop. Otherwise isLoopy chooses between looping the pattern with
// R_GroovePlay(1) and a preview.
void qb_DrumMatrix::play() {
  if (!active(PLAY_I)) {
    matrixPlay = false;
    matrixStop = true;
    guarded([&] { proxy().R_GroovePlay(0); });
    arrangerPlayOff();
    return;
  }
  matrixPlay = true;
  if (isLoopy) {
    // The current play position becomes the arranger's start before the loop begins; it stays 0 if
    // the engine gives none.
    double pos = 0;
    guarded([&] { proxy().R_GetPlayPos(pos); });
    if (auto* arranger = app_.features.published<ArrangerController>()) arranger->playStart = pos;
    guarded([&] { proxy().R_GroovePlay(1); });
  } else {
    // The preview keeps its start in this scene's own playStart, which FollowPlayback hands on to
    // place the playheads.
    guarded([&] { proxy().R_GroovePreview(); });
    guarded([&] { proxy().R_GetOfflinePlayPos(playStart); });
  }
}

// Switching the loop on only sets the flag, which the next play() uses. Switching it off ends
// playback at once, without testing matrixPlay as stop() does.
void qb_DrumMatrix::loopSwitch() {
  if (active(LOOP_MATRIX_I)) {
    isLoopy = true;
    return;
  }
  isLoopy = false;
  matrixPlay = false;
  matrixStop = true;
  guarded([&] { proxy().R_GroovePlay(0); });
  arrangerPlayOff();
  guarded([&] { skin().SetButtonStateSilent(PLAY_I, "passive", true); });
}

// ---------------------------------------------------------------- the matrix kept in step with the engine

void qb_DrumMatrix::ShowEnginePattern(bool reportedOnly) {
  constexpr int32_t kPads = 16;
  // With reportedOnly the pattern is read only after the engine has reported a change. The report
  // is cleared before the read, so one that arrives during the read stays set for the next call.
  if (reportedOnly) {
    EngineFlagWords::Word& report = proxy().appState().Flags.SceneClipGroove;
    if (EngineFlagWords::peek(report) != 1) return;
    report.store(0);
  }
  stepmatrix::read(app_, &qb_AudioProxy::R_GrooveGetMatrixState, app_.state.GrooveMatrixState, kPads, MATRIX_I);
  // The playback type is the engine's one for the three pattern scenes: the
  // page shown plays with the metronome its Click shows.
  if (!reportedOnly) guarded([&] { proxy().R_SetPlaybackType(isClicky ? 3 : 1); });
}

// The playheads also move when only the song plays; false means there was nothing to follow.
bool qb_DrumMatrix::FollowPlayback(bool songPlays) {
  if (!matrixPlay && !songPlays) return false;
  stepmatrix::follow(app_, {matrixStop, isLoopy, playStart, MATRIX_I, TAKTLEISTE_I});
  return true;
}

// Acts only while its scene shows, whether or not matrixPlay is set. Unlike stop(), it leaves the
// arranger's Play button alone.
bool qb_DrumMatrix::StopWithSong(bool onItsScene) {
  if (!onItsScene) return false;
  matrixPlay = false;
  matrixStop = true;
  guarded([&] { proxy().R_GroovePlay(0); });
  guarded([&] { skin().SetButtonStateSilent(PLAY_I, "passive", true); });
  return true;
}

bool qb_DrumMatrix::EndStoppedPlayheads() {
  return stepmatrix::endStopped(skin(), matrixPlay, matrixStop, MATRIX_I, TAKTLEISTE_I, PLAY_I);
}

// Does nothing when the pattern is not playing, so a repeated Stop sends no engine call. The same
// R_GroovePlay(0) serves the loop and the preview.
void qb_DrumMatrix::stop() {
  if (!matrixPlay) return;
  matrixPlay = false;
  matrixStop = true;
  guarded([&] { proxy().R_GroovePlay(0); });
  arrangerPlayOff();
  guarded([&] { skin().SetButtonStateSilent(PLAY_I, "passive", true); });
}

// Cells count from 1 and the engine from 0: row 3, column 5 toggles pad 2, step 4.
int32_t qb_DrumMatrix::TakeEvent(const std::string& eventName, const std::string&, int32_t,
                                 const skin::VariantList& values) {
  namespace e = featureevents;
  if (!e::is(eventName, e::kMatrix)) return 0;
  const e::Cell c = e::matrixCell(values);
  // pad = row - 1, step = column - 1
  proxy().R_GroovePadInMatrixToggle(c.y - 1, c.x - 1, c.state);
  return 1;
}

DropAnswer qb_DrumMatrix::TakeSoundDrop(const SoundDrop& drop) {
  auto* pads = padsPage();
  return pads != nullptr ? pads->TakeSoundDrop(drop) : DropAnswer::None;
}

// A padActive of 0 or less means no pad name has been pressed, so there is nothing to release.
void qb_DrumMatrix::MouseReleased() {
  if (padActive <= 0) return;
  if (auto* pads = padsPage()) guarded([&] { pads->MakeDrumPassive(padActive); });
}

// Only the moving part of a drag reaches the pads page; other steps are ignored here.
void qb_DrumMatrix::FollowDrag(int32_t x, int32_t y, DragStep step) {
  if (auto* pads = padsPage(); pads != nullptr && step == DragStep::Moved) pads->OnLabel(x, y);
}
