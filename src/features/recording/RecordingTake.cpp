// The recording studio's takes: recording with count-in and level meter,
// playing the take back, saving it as a pool sample with a clip on the target
// track, and deleting it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/ProgramServices.h"
#include "skin/scenes/FeatureViews.h"
#include "engine/qb_WavPlayer.h"
#include "control/ArrangerController.h"
#include "features/recording/TakeFile.h"
#include "features/recording/qb_RecordingStudio.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "control/KeptWork.h"
#include "control/LongWork.h"
#include "control/NameQuestion.h"
#include "platform/clock/Clock.h"
#include "platform/files/Failures.h"
#include "platform/files/FramePeaks.h"
#include "platform/files/Files.h"
#include "platform/files/SoundFrames.h"
#include "platform/files/WorkingFiles.h"
#include "platform/media/WaveFile.h"
#include "platform/text/Text.h"
#include "platform/toollib/ToolLib.h"
#include "platform/waveeditor/WaveEditor.h"
#include "skin/engine/SkinEngineFacade.h"

namespace {

using plat::text::equalsNoCase;

constexpr std::size_t kStudioDisplay = 3;

}  // namespace

// ---------------------------------------------------------------- transport display

void qb_RecordingStudio::showDisplayName(const std::string& text) {
  app_.state.DisplayTexts[kStudioDisplay].NameText = text;
  const int32_t element = app_.features.view<skin::scenes::ArrangerController>().DISPLAY_NAME_I;
  guarded([&] {
    facade().SetText(element, plat::text::toUpper(text));
    facade().RefreshElement(element);
  });
}

void qb_RecordingStudio::showDisplayTime(const std::string& text) {
  app_.state.DisplayTexts[kStudioDisplay].TimeText = text;
  const int32_t element = app_.features.view<skin::scenes::ArrangerController>().DISPLAY_TIME_I;
  guarded([&] {
    facade().SetText(element, plat::text::toUpper(text));
    facade().RefreshElement(element);
  });
}

// The display keeps the drawn wave while its control lets go of the file, so
// the take can be moved or deleted afterwards.
void qb_RecordingStudio::showFile(const std::string& path) {
  if (recordWaveEditor == nullptr) return;
  guarded([&] { recordWaveEditor->LoadMix(path); });
  guarded([&] { recordWaveEditor->UserFunction("CloseAndEmptyButHoldGrafix"); });
}
void qb_RecordingStudio::emptyWaveDisplay() { showFile(app_.state.ProgramFolder + "null"); }

// The take's picture is drawn from the peaks of its frames kept as they
// came, so that even an hour's take shows at once: only the frames of the
// blocks a column of the picture takes a part of are read, from memory
// where the take is held there (its file could not be written), else from
// its file. Where neither holds the frames kept, or they are more than the
// display takes, the file is shown as it is, read under the progress window
// (`shown`).
void qb_RecordingStudio::showTake(const std::function<bool(double)>& shown) {
  if (recordWaveEditor == nullptr) return;
  const auto peaks = guardedOr(plat::files::FramePeaks(), [] { return plat::toollib::takePeaks(); });
  const int64_t held = guardedOr(int64_t(0), [] { return plat::toollib::AHeldTakeFrames(); });
  plat::media::WaveReader file;
  plat::files::FramePeaks::LooseFrames loose;
  if (held > 0 && held == peaks.frames())
    loose = [](int64_t first, int64_t count, int16_t* out) { return plat::toollib::readHeldTake(first, count, out); };
  else if (held == 0 && file.open(takeFile) && file.channels() == 2 && file.frames() == peaks.frames())
    loose = [&file](int64_t first, int64_t count, int16_t* out) {
      return file.seek(first) && file.read(out, count) == count;
    };
  if (loose && peaks.frames() <= plat::files::kMostSoundFrames) {
    guarded([&] { recordWaveEditor->showHeldPicture(peaks, loose); });
    return;
  }
  recordWaveEditor->data().setProgress(shown);
  showFile(takeFile);
  recordWaveEditor->data().setProgress({});
}

void qb_RecordingStudio::showMeter(int32_t peak) {
  const int64_t m = int64_t(peak) * 1000;
  const int32_t perMille = plat::text::toInt32(double(m) / 32767.0);
  guarded([&] { facade().SetScrollerPromilleSilent(VOLUME_PEGEL01_I, perMille, false); });
}

// ---------------------------------------------------------------- commands

void qb_RecordingStudio::recordCommand(const std::string&) {
  if (!active(RECORD_I)) {
    // A click while recording goes on recording: only STOP ends a take.
    guarded([&] { facade().SetButtonStateSilent(RECORD_I, "active"); });
    return;
  }
  // A new take is written over the last: one not saved goes only by the
  // person's word. Record stays out until then.
  if (!rec && !takeSaved && hasTake()) {
    guarded([&] { facade().SetButtonStateSilent(RECORD_I, "passive", true); });
    app_.features.view<skin::scenes::MessageController>().AskBeforeLosing("M_KILLTAKE", "take", [this] {
      guarded([&] { facade().SetButtonStateSilent(RECORD_I, "active", true); });
      startTake();
    });
    return;
  }
  startTake();
}

void qb_RecordingStudio::startTake() {
  if (Playing) stopPushed();
  rec = true;
  takeSaved = false;
  StartRecording();
}

void qb_RecordingStudio::stopCommand(const std::string&) {
  if (rec) {
    StopRecording();
    // Stopped before the count-in's downbeat, nothing was recorded: there is no take.
    int64_t frames = 0;
    int32_t rate = 0, channels = 0;
    takeRecorded = plat::media::waveFileInfo(takeFile, frames, rate, channels) && frames > 0;
    takeSaved = false;
    // A take its file could not take is held in memory: it stays (told by the Stop).
    if (!takeRecorded && guardedOr(int64_t(0), [] { return plat::toollib::AHeldTakeFrames(); }) > 0)
      takeRecorded = true;
    heldTold = false;
    if (!takeRecorded) {
      showDisplayName("");
      emptyWaveDisplay();
    }
    guarded([&] { facade().SetButtonStateSilent(RECORD_I, "passive", true); });
    rec = false;
    guarded([&] { facade().Animation_SetPhase(FLASH_I, 1); });
    flashCount = 0;
  } else if (Playing) {
    StopTakePlayback();
    guarded([&] { facade().SetButtonStateSilent(PLAY_I, "passive"); });
    Playing = false;
  }
  guarded([&] { facade().SetScrollerValue(VOLUME_PEGEL01_I, 0); });
}

void qb_RecordingStudio::playCommand(const std::string&) {
  if (!active(PLAY_I)) {
    guarded([&] { facade().SetButtonStateSilent(PLAY_I, "active"); });
    return;
  }
  if (!rec && !hasTake()) {
    guarded([&] { facade().SetButtonStateSilent(PLAY_I, "passive"); });
    noTakeNotice();
    return;
  }
  const bool wasRecording = rec;
  // The Stop forgets that the take was told held at Record.
  const bool toldAtRecord = rec && heldTold;
  if (rec) stopPushed();
  if (!takeFileWritten()) {
    guarded([&] { facade().SetButtonStateSilent(PLAY_I, "passive"); });
    // A take stopped just now was told held at its Stop, unless it was told
    // so at Record: then the Stop said nothing, and Play must.
    if (!wasRecording || toldAtRecord) takeHeldNotice();
    return;
  }
  Playing = true;
  StartTakePlayback();
}

// ---------------------------------------------------------------- recording

void qb_RecordingStudio::StartRecording() {
  // 1. The bar the song starts from, and how far into it: the take is placed
  // on that bar and sounds where it was played. (The bar shown is the
  // nearest, so just before a bar's line it names the next one.) A take from
  // the CD is not played along with the song: it starts on the bar.
  recordBar = app_.state.CurrentBar - 1;
  recordLead = 0.0;
  if (equalsNoCase(actualSubScene, "RECORDINGREC")) {
    double beats = -1.0;
    guarded([&] { proxy().R_GetPlayPos(beats); });
    if (beats >= 0.0) {
      recordBar = static_cast<int32_t>(std::floor(beats / 4.0 + 1e-9));
      recordLead = std::max(0.0, beats - recordBar * 4.0);
    }
  }
  guarded([&] {  // 2
    std::string label;
    savePath = foundation().toolBox.SearchSavePath(app_.state.CurrentMixName, "record", label, "");
  });
  showDisplayName(foundation().toolBox2.FindFile(savePath));  // 3
  emptyWaveDisplay();                                         // 4
  // 5. The take's working file, a person's work until it is saved: a start
  // after the program was killed keeps it. The recording writes its own over
  // the last take's, saved or not.
  for (const std::string& earlier : {takeFile, plat::files::workOfThisRun(kTakeName)})
    if (foundation().toolBox2.CheckFile(earlier)) guarded([&] { foundation().toolBox2.KillWorkingFile(earlier); });
  takeFile = plat::files::workOfThisRun(kTakeName);
  guarded([] {  // 6
    plat::toollib::AStopInput();
    plat::toollib::AStartInput();
  });
  guarded([&] { plat::toollib::AStartRecord(takeFile, 0); });  // 7
  // The take ends where, saved at the song's tempo, it would be longer than a sound can be.
  takeEnd = recording::mostTakeFrames(songTempo(), plat::text::toInt32(app_.state.BpmBase), recordLead);
  endTold = false;
  guarded([&] { plat::toollib::limitTake(takeEnd); });
  // A temporary folder that takes no file now is told now, not at Stop: the
  // take goes on into memory, to be saved once room is made.
  heldTold = guardedOr(false, [] { return plat::toollib::takeWithoutFile(); });
  if (heldTold) {
    aboutTheRunningTake();
    takeHeldNotice();
  }
  songWithTake = equalsNoCase(actualSubScene, "RECORDINGREC");
  if (songWithTake)  // 8
    guarded([&] {
      const auto& mask = app_.state.PlaybackTypeMask;
      proxy().R_SetPlaybackType(mask[0] + mask[1] + mask[2]);
      proxy().R_MainPlay(1);
    });
  recTime = 0;                                                      // 9
  showDisplayTime(foundation().toolBox.TimeToString(0, 0, false));  // 10
}

void qb_RecordingStudio::OnTimer() {
  if (!RS) RS = std::make_shared<qb_WavPlayer>(foundation(), &neighbours_);  // 1
  if (!RS->isPlaying && !rec) return;
  float x = 1.0f;  // 2
  if (app_.state.PlaybackTypeMask[2] != 0) {
    double countPos = 0.0;
    guarded([&] { proxy().R_GetCountInPlayPos(countPos); });
    x = static_cast<float>(countPos);
  }
  guarded([&] { plat::toollib::AUpdateRecordTime(x); });                   // 3
  showMeter(guardedOr(0, [] { return plat::toollib::AGetInputPeek(); }));  // 4
  const uint32_t now = plat::clock::now();                                 // 5
  std::string text;
  if (x >= 0.0f && recTime == 0) {
    // 0 means "not yet": a start at clock 0 is taken as 1.
    recTime = now == 0 ? 1 : now;
  } else if (x >= 0.0f) {
    text = foundation().toolBox.TimeToString(plat::clock::elapsed(recTime, now), 0, false);
  } else {
    text = foundation().toolBox.TimeToString(plat::text::toInt32(double(x) * 1000.0), 0, false);
  }
  showDisplayTime(text);  // 6
}

// The record light's step: one phase every 125 ms.
void qb_RecordingStudio::AnimateRecording() {
  OnTimer();
  if (takeAtItsEnd()) return;
  uint32_t& next = app_.state.NextFlashTime;
  // Measured against the pass's clock, so the light and the effect LEDs share one step.
  if (plat::clock::elapsed(app_.state.LoopTime, next) >= 0) return;
  next = plat::clock::now() + 125;
  ++flashCount;
  if (flashAll != 0) guarded([&] { facade().Animation_SetPhase(FLASH_I, flashCount % flashAll + 1); });
}

// A minute before the take's end the person is told; at its end it stops,
// whole, to be saved like any other.
bool qb_RecordingStudio::takeAtItsEnd() {
  if (!rec) return false;
  const int64_t frames = guardedOr(int64_t(0), [] { return plat::toollib::takeFrames(); });
  if (frames >= takeEnd) {
    stopPushed();
    return true;
  }
  constexpr int64_t kWarning = int64_t(44100) * 60;
  if (!endTold && frames >= takeEnd - kWarning) {
    endTold = true;
    aboutTheRunningTake();
    showNotice("M_TAKE_ENDS_SOON");
  }
  return false;
}

int32_t qb_RecordingStudio::songTempo() {
  const auto* arranger = app_.features.published<ArrangerController>();
  return arranger != nullptr ? guardedOr(0, [&] { return facade().GetScrollerValue(arranger->PITCH_SCROLL_I); }) : 0;
}

void qb_RecordingStudio::StopRecording() {
  // The take is written as it comes in; input that waited (a program that
  // could not pass for minutes) is written now: after half a second the
  // progress window shows it. A take is not given up: no Cancel, and a
  // close request waits for it.
  std::optional<WorkInSteps> work = longWork(app_, "M_TAKE_PROGRESS");
  if (work) {
    work->withoutCancel();
    work->finishBeforeQuit();
  }
  const auto shown = [&work](double done) { return !work || work->nextPart(done); };
  const bool recorded = guardedOr(false, [] { return plat::toollib::recording(); });
  const uint64_t failedBefore = plat::files::failures();
  const bool written =
      guardedOr(0, [&] { return plat::toollib::AStopRecord([&](double done) { shown(done); }); }) == 1;  // 1
  if (std::exchange(songWithTake, false)) guarded([&] { proxy().R_MainPlay(0); });                       // 2
  guarded([] { plat::toollib::AUpdateRecordTime(-1.0f); });                                              // 3
  showTake(shown);                                                                                       // 4
  work.reset();
  // A take whose wave could not be written (the temporary folder full) is
  // held in memory: the person is told that, once, by the one notice that
  // names their take's state and the folder to make room in (at Record
  // already, where its file could not be begun), never by the working file
  // they do not know. Only a take with nothing to hold is a plain failure.
  if (heldTold) {
    for (uint64_t n = plat::files::failures() - failedBefore; n > 0; --n) plat::files::noteFailureToldBefore();
  } else if (recorded && !written) {
    if (guardedOr(int64_t(0), [] { return plat::toollib::AHeldTakeFrames(); }) > 0)
      takeHeldNotice();
    else
      guarded([&] { foundation().toolBox.FileMessage("M_WRITE_FAILED", takeFile); });
  }
}

void qb_RecordingStudio::StartTakePlayback() {
  if (!RS) RS = std::make_shared<qb_WavPlayer>(foundation(), &neighbours_);
  guarded([&] { RS->PlayerStart(takeFile); });
}

void qb_RecordingStudio::StopTakePlayback() {
  if (RS) guarded([&] { RS->PlayerStop(); });
}

// ---------------------------------------------------------------- saving and deleting

void qb_RecordingStudio::SaveRecordingDialog() {
  const MCToolBox2& tb = foundation().toolBox2;
  auto& message = app_.features.view<skin::scenes::MessageController>();
  guarded([&] {
    message.Ask(sampleNameQuestion(app_.state, tb.FindFile(savePath), savePath,
                                   [this](const std::string& typed) { DLT001_SampleName_Answer(1, typed); }));
  });
}

void qb_RecordingStudio::DLT001_SampleName_Answer(int32_t button, const std::string& name) {
  if (button != 1) return;
  MCToolBox2& tb = foundation().toolBox2;
  // 1. A name no file can have is asked for again, with the reason.
  const UB_ToolBox::TypedSaveName typed = foundation().toolBox.SaveNameFor(savePath, name);
  if (!typed.trouble.empty())
    return app_.features.view<skin::scenes::MessageController>().AskNameAgain(typed.trouble, name);
  savePath = typed.path;
  const int32_t tempo = songTempo();  // 2
  if (!takeFileWritten()) return takeHeldNotice();
  const int32_t base = plat::text::toInt32(app_.state.BpmBase);
  // Saved at a faster tempo than it was recorded at, a take can be longer
  // than a sound can be: it is kept, and said so, before anything is written.
  int64_t frames = 0;
  int32_t rate = 0, channels = 0;
  if (plat::media::waveFileInfo(takeFile, frames, rate, channels) &&
      frames > recording::mostTakeFrames(tempo, base, recordLead)) {
    guarded([&] { foundation().toolBox.FileMessage("M_IMPORT_FILE_TOO_LONG", savePath); });
    return;
  }
  // 3. A working file, written whole over one that stays.
  if (tb.CheckFile(pitchedTakeFile)) guarded([&] { tb.KillWorkingFile(pitchedTakeFile); });
  // 4. A long take is written for a while: the progress window shows it
  // after half a second, and its Cancel gives the save up, the take still held.
  std::optional<WorkInSteps> work = longWork(app_, "M_SAVE_SAMPLE_PROGRESS");
  // A close request meanwhile waits for the take: the program then ends with it saved.
  if (work) work->finishBeforeQuit();
  // The bar's share of writing the take; the engine's read of it for its clip has the rest.
  constexpr double kWritingShare = 0.8;
  const auto shown = [&work](double done) { return !work || work->nextPart(done); };
  const bool pitched = guardedOr(false, [&] {
    return recording::saveTakeAtBaseTempo(takeFile, pitchedTakeFile, tempo, base, recordLead,
                                          [&](double done) { return shown(done * kWritingShare); });
  });
  if (work && work->stopped()) return;
  // 5. A take that was not written (no recording, a failed re-pitch) must not
  // leave an older file at the save path to be taken for it.
  const bool written = pitched && plat::files::renameFile(pitchedTakeFile, savePath);
  // A take that was not written is still held, its wave and name shown: it
  // is told, and can be saved again or played, not recorded over unawares.
  if (!written) {
    work.reset();
    if (tb.CheckFile(pitchedTakeFile)) guarded([&] { tb.KillWorkingFile(pitchedTakeFile); });
    guarded([&] { foundation().toolBox.FileMessage("M_WRITE_FAILED", savePath); });
    return;
  }
  // Saved, the take is no longer given up: the engine's read goes on to its end.
  if (work) work->withoutCancel();
  takeSaved = true;
  keptwork::word("take");
  placeTake([&](double done) { return shown(kWritingShare + done * (1.0 - kWritingShare)); });  // 6, 7
  takeSaved = true;
  work.reset();
  // Saved, the take is no longer work a crash could lose: a start after one
  // does not offer it again. (Where it cannot be renamed, it would be.)
  if (const std::string saved = plat::files::workingFile(kTakeName); plat::files::renameFile(takeFile, saved))
    takeFile = saved;
  showDisplayName("");  // 8
  emptyWaveDisplay();   // 9
  if (!withFX || newSampleIndex == 0) return;
  CatalogueSample record;
  if (!app_.features.view<skin::scenes::SamplePoolController>().catalogueRecord(newSampleIndex, record)) return;
  if (auto* editor = app_.features.published<SampleEditorController>())
    guarded([&] { editor->OpenSample(record.displayName, newSampleIndex); });
  auto& scenes = app_.features.view<skin::scenes::ArrangerController>();
  guarded([&] { scenes.showSceneOf(scenes.FXSTUDIO_I); });
}

void qb_RecordingStudio::placeTake(const std::function<bool(double)>& reading) {
  auto* pool = app_.features.published<skin::scenes::SamplePoolController>();
  if (pool == nullptr) return;
  newSampleIndex = guardedOr(0, [&] { return pool->AddSample(savePath); });
  CatalogueSample record;
  if (!pool->catalogueRecord(newSampleIndex, record)) return;
  // The take goes on the row the target names: the arranger shows the song's
  // tracks from its first row, with no generator rows kept above them, so the
  // options' track offset would put it three rows further down. With the
  // target off it goes to the first track. Where a clip lies on its bars
  // there already (an earlier take of them), it goes on the nearest track
  // where they are free, below before above: every take shows and is heard
  // on its own row, none hidden under another.
  const int32_t target = std::max(recordTrack, 1) - 1;
  constexpr int32_t kPlaceTaken = 2;
  for (int32_t step = 0; step < 2 * kTargetTracks; ++step) {
    const int32_t track = step % 2 == 1 ? target + (step + 1) / 2 : target - step / 2;
    if (track < 0 || track >= kTargetTracks) continue;
    // The take is saved: its clip is laid, however long its read, which
    // goes a stretch at a time under the save's window (read once: a place
    // taken tries the next track with the sound held).
    const int32_t answer = guardedOr(0, [&] {
      return proxy().R_ArrangerCreateNewClip(track, static_cast<float>(recordBar * 4),
                                             plat::text::toInt32(record.length), record.displayName, record.file, 1,
                                             record.group, 0, 0, 0, 0, -1, reading);
    });
    if (answer != kPlaceTaken) return;
  }
}

bool qb_RecordingStudio::hasTake() {
  return takeRecorded && (foundation().toolBox2.CheckFile(takeFile) ||
                          guardedOr(int64_t(0), [] { return plat::toollib::AHeldTakeFrames(); }) > 0);
}

std::string qb_RecordingStudio::WorkLostAtEnd() { return rec || (!takeSaved && hasTake()) ? "M_KILLTAKE" : ""; }

bool qb_RecordingStudio::takeFileWritten() {
  if (foundation().toolBox2.CheckFile(takeFile)) return true;
  return guardedOr(0, [] { return plat::toollib::AWriteHeldTake(); }) == 1;
}

void qb_RecordingStudio::takeHeldNotice() {
  // The folder by its place on the computer: that is where room is to be made.
  const std::string folder = plat::files::toHost(plat::files::tempFolder()).string();
  guarded([&] { foundation().toolBox.FileMessage("M_TAKE_HELD", folder); });
}

// A notice told while the take runs leaves the studio in reach: the
// person's Stop must end the take, not be kept back by news of it.
void qb_RecordingStudio::aboutTheRunningTake() {
  app_.features.view<skin::scenes::MessageController>().nextLeavesScenesFree = true;
}

void qb_RecordingStudio::noTakeNotice() { showNotice("M_NO_TAKE_YET"); }

void qb_RecordingStudio::showNotice(const char* key) {
  auto& message = app_.features.view<skin::scenes::MessageController>();
  const AppState& s = app_.state;
  const std::string text = guardedOr(std::string(), [&] { return facade().GetKonstante(key); });
  guarded([&] { message.Ask(Question::notice(s.TextTitle, text, s.TextOkSingle)); });
}

void qb_RecordingStudio::DeleteRecordingDialog() {
  auto& message = app_.features.view<skin::scenes::MessageController>();
  const AppState& s = app_.state;
  // Yes (Enter) deletes the take; No (Esc) asks its name to save it by.
  Question q;
  q.title = s.TextDeleteSampleTitle;
  q.text = guardedOr(std::string(), [&] { return facade().GetKonstante("M_DELETE_SAMPLE_TEXT"); });
  q.button1 = s.TextYes;
  q.button2 = s.TextNo;
  q.esc = 2;
  q.answer = [this](const QuestionAnswer& a) {
    if (a.button == 1 || a.button == 2) DLS005_DeleteSample_Answer(a.button);
  };
  guarded([&] { message.Ask(std::move(q)); });
}

void qb_RecordingStudio::DLS005_DeleteSample_Answer(int32_t button) {
  if (button == 2) return SaveRecordingDialog();
  if (button != 1) return;
  // Deleted as the person confirmed.
  keptwork::word("take");
  emptyWaveDisplay();
  MCToolBox2& tb = foundation().toolBox2;
  // The take's working file: the next recording writes over one that stays.
  if (tb.CheckFile(takeFile)) guarded([&] { tb.KillWorkingFile(takeFile); });
  takeRecorded = false;
  showDisplayName("");
  showDisplayTime(foundation().toolBox.TimeToString(0, 0, false));
}

// ---------------------------------------------------------------- takes of a killed run

void qb_RecordingStudio::LoadAtStart() {
  guarded([&] {
    for (const std::string& left : plat::files::workLeft(kTakeName))
      if (std::string kept = keepLeftTake(left); !kept.empty()) keptTakes.push_back(std::move(kept));
  });
  keptLeftTake = !keptTakes.empty();
}

std::string qb_RecordingStudio::keepLeftTake(const std::string& left) {
  // Cut off while it was written, its header names none of its frames yet.
  const int64_t frames = plat::media::mendWaveLengths(left);
  if (frames == 0) {
    // Stopped before anything came in: nothing was made.
    foundation().toolBox2.KillWorkingFile(left);
    return {};
  }
  std::string label;
  const std::string target = guardedOr(std::string(), [&] {
    return foundation().toolBox.SearchSavePath(app_.state.CurrentMixName, "record", label, "");
  });
  if (!target.empty() && plat::files::renameFile(left, target)) return target;
  // Where the takes' folder takes no file, the take stays where it is, by
  // its place on the computer, and is offered again at the next start.
  return plat::files::toHost(left).string();
}

void qb_RecordingStudio::TellStartProblems() {
  if (keptTakes.empty()) return;
  std::string where;
  for (const std::string& kept : keptTakes) where += (where.empty() ? "" : "\r\n") + kept;
  keptTakes.clear();
  guarded([&] { foundation().toolBox.FileMessage("M_TAKE_KEPT", where); });
}
