#include "features/fxstudio/qb_SampleEditor.h"
#include "features/fxstudio/ElementChecks.h"

#include <cmath>
#include <optional>

#include "engine/EditorFrames.h"
#include "engine/ProgramServices.h"
#include "control/ArrangerController.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "foundation/MCPersistanceMaster2.h"
#include "control/KeptWork.h"
#include "control/LongWork.h"
#include "control/NameQuestion.h"
#include "platform/files/Files.h"
#include "platform/files/WorkingFiles.h"
#include "platform/gui/Types.h"
#include "platform/text/Text.h"
#include "platform/waveeditor/WaveEditor.h"
#include "skin/elements/MCWaveEditor2.h"
#include "platform/gui/VirtualKeys.h"

namespace {

namespace t = plat::text;
using plat::waveeditor::WaveEditor;

constexpr int32_t kSettingsGroup = 2;
constexpr const char* kEchoWords[] = {"EINS", "ZWEI", "DREI", "VIER", "FUENF"};
constexpr const char* kHarmonizerNames[] = {"FX_HARMONIZER_PLUS12", "FX_HARMONIZER_PLUS7", "FX_HARMONIZER_PLUS5",
                                            "FX_HARMONIZER_MINUS5", "FX_HARMONIZER_MINUS12"};

using fxstudio::active;
using fxstudio::is;

}  // namespace

qb_AudioProxy* qb_SampleEditor::proxy() { return app_.services ? &app_.services->proxy : nullptr; }
FoundationContext* qb_SampleEditor::foundation() { return app_.services ? &app_.services->foundation : nullptr; }
void qb_SampleEditor::waitCursor() {
  if (auto* f = foundation()) guarded([&] { f->toolBox.ZeigeUhr(); });
}
void qb_SampleEditor::normalPointer() {
  if (auto* f = foundation()) guarded([&] { f->toolBox.ZeigeZeiger(); });
}
std::string qb_SampleEditor::placeholder() const { return app_.state.ProgramFolder + "null"; }

WaveEditor* qb_SampleEditor::mainControl() const {
  return FxWaveEditor && FxWaveEditor->editor ? FxWaveEditor->editor->editCtrl() : nullptr;
}
WaveEditor* qb_SampleEditor::vocoderControl() const {
  return FxVocoderEditor && FxVocoderEditor->editor ? FxVocoderEditor->editor->editCtrl() : nullptr;
}

// ---------------------------------------------------------------- set-up

void qb_SampleEditor::FirstInit() {
  resolve({
      {"FX_FXEQ", &FXEQ_I},
      {"FX_FXPOWERSWEEP", &FXPOWERSWEEP_I},
      {"FX_FXVOCODER", &FXVOCODER_I},
      {"FX_FXTIME", &FXTIME_I},
      {"FX_CUT", &CUT_I},
      {"FX_COPY", &COPY_I},
      {"FX_PASTE", &PASTE_I},
      {"FX_TRIM", &TRIM_I},
      {"FX_CREATE", &CREATE_I},
      {"FX_INSERT", &INSERT_I},
      {"FX_NORMALIZE", &NORMALIZE_I},
      {"FX_FADEIN", &FADEIN_I},
      {"FX_FADEOUT", &FADEOUT_I},
      {"FX_UNDO", &UNDO_I},
      {"FX_REDO", &REDO_I},
      {"FX_PLAY", &PLAY_I},
      {"FX_STOP", &STOP_I},
      {"FX_LOOP", &LOOP_I},
  });
  for (std::size_t i = 0; i < 5; ++i) {
    ECHO_TYPE_I[i] = nameIndex(std::string("FX_ECHO_") + kEchoWords[i]);
  }
  for (std::size_t i = 0; i < 5; ++i) REVERB_TYPE_I[i] = nameIndex(std::string("FX_REVERB_") + kEchoWords[i]);
  resolve({
      {"FX_ECHO_ON", &ECHO_ON_I},
      {"FX_REVERB_ON", &REVERB_ON_I},
      {"FX_EQ_ON", &EQ_ON_I},
      {"FX_POWERSWEEP_ON", &POWERSWEEP_ON_I},
      {"FX_OVERDRIVE_ON", &OVERDRIVE_ON_I},
      {"FX_CHORUS_ON", &CHORUS_ON_I},
      {"FX_TIME_ON", &TIME_ON_I},
      {"FX_VOCODER_ON", &VOCODER_ON_I},
      {"FX_HARMONIZER_ON", &HARMONIZER_ON_I},
      {"FX_INDIVIDUALFADERS", &INDIVIDUALFADERS_I},
      {"FX_LINKEDFADERS", &LINKEDFADERS_I},
      {"FX_CLEAR", &CLEAR_I},
  });
  for (std::size_t i = 0; i < EQ_I.size(); ++i) EQ_I[i] = nameIndex("FX_EQ_" + t::zeroPadded(int32_t(i) + 1, 2));
  for (std::size_t i = 0; i < 5; ++i) HARMONIZER_I[i] = nameIndex(kHarmonizerNames[i]);
  resolve({
      {"FX_UP", &UP_I},
      {"FX_DOWN", &DOWN_I},
      {"FX_LEFT", &LEFT_I},
      {"FX_RIGHT", &RIGHT_I},
      {"FX_METRO", &METRO_I},
      {"FX_A", &A_I},
      {"FX_SAMPLE_VOLUME", &SAMPLE_VOLUME_I},
      {"FX_WAVE_SCROLL", &WAVE_SCROLL_I},
      {"FX_ZOOM_SCROLL", &ZOOM_SCROLL_I},
      {"FX_ECHO_TIME", &ECHO_TIME_I},
      {"FX_ECHO_FEEDBACK", &ECHO_FEEDBACK_I},
      {"FX_ECHO_VOLUME", &ECHO_VOLUME_I},
      {"FX_REVERB_PREDELAY", &REVERB_PREDELAY_I},
      {"FX_REVERB_TIME", &REVERB_TIME_I},
      {"FX_REVERB_VOLUME", &REVERB_VOLUME_I},
      {"FX_POWERSWEEP_CUTOFF", &POWERSWEEP_CUTOFF_I},
      {"FX_POWERSWEEP_RESONANCE", &POWERSWEEP_RESONANCE_I},
      {"FX_POWERSWEEP_SWEEPDIR", &POWERSWEEP_SWEEPDIR_I},
      {"FX_POWERSWEEP_TIME", &POWERSWEEP_TIME_I},
      {"FX_OVERDRIVE_DRIVE", &OVERDRIVE_DRIVE_I},
      {"FX_CHORUS_SPEED", &CHORUS_SPEED_I},
      {"FX_CHORUS_DRIVE", &CHORUS_DRIVE_I},
      {"FX_VOCODER_CONTOUR", &VOCODER_CONTOUR_I},
      {"FX_VOCODER_TONE", &VOCODER_TONE_I},
      {"FX_LEVEL", &LEVEL_I},
      {"FX_WS_ORG_TEXT", &WS_ORG_TEXT_I},
      {"FX_WS_NEW_TEXT", &WS_NEW_TEXT_I},
      {"FX_NEW_TUNE_TEXT", &NEW_TUNE_TEXT_I},
      {"FX_NAME_TEXT", &NAME_TEXT_I},
      {"FX_EQ_COMBOBOX", &EQ_COMBOBOX_I},
      {"FX_ECHO_COMBOBOX", &ECHO_COMBOBOX_I},
      {"FX_REVERB_COMBOBOX", &REVERB_COMBOBOX_I},
      {"FX_POWERSWEEP_COMBOBOX", &POWERSWEEP_COMBOBOX_I},
      {"FX_CHORUS_COMBOBOX", &CHORUS_COMBOBOX_I},
      {"FX_COMBOBOX_PRESET", &COMBOBOX_PRESET_I},
      {"FX_WAVEEDITOR", &WAVEEDITOR_I},
      {"FX_VOCODERWAVE", &VOCODERWAVE_I},
      {"FX_TIMEANDTUNE", &TIMEANDTUNE_I},
      {"FX_POWERSWEEP_DISPLAY", &POWERSWEEP_DISPLAY_I},
      {"FX_LED_ACTIVE01", &LED_ACTIVE01_I},
      {"FX_LED_ACTIVE02", &LED_ACTIVE02_I},
      {"FX_LED_ACTIVE04", &LED_ACTIVE04_I},
      {"FX_LED_ACTIVE05", &LED_ACTIVE05_I},
      {"FX_BACKGROUND", &BACKGROUND_I},
      {"FX_BG_EQ", &BG_EQ_I},
      {"FX_BG_POWERSWEEP", &BG_POWERSWEEP_I},
      {"FX_BG_TIME", &BG_TIME_I},
      {"FX_BG_VOCODER", &BG_VOCODER_I},
      {"FX_SCENES_GROUP", &SCENES_GROUP_I},
      {"FX_ECHOGROUP", &ECHOGROUP_I},
      {"FX_REVERBGROUP", &REVERBGROUP_I},
      {"FX_FADERGROUP", &FADERGROUP_I},
  });
  // The sample's edits not saved exist only in this run.
  keptwork::give(app_, this, [this] {
    return personsEdit ? std::vector<KeptWork>{{"studio edit", "", "", false}} : std::vector<KeptWork>{};
  });
}

void qb_SampleEditor::SecondInit() {
  const std::string app = app_.state.ProgramFolder;
  std::string pictures;
  guarded([&] {
    pictures =
        foundation() ? foundation()->toolBox2.AddPaths(app, facade().GetPicturePath() + facade().GetGrafikStr()) : app;
  });
  // 2, 3: the two editors and their looks.
  guarded([&] { FxWaveEditor = dynamic_cast<MCWaveEditor2*>(facade().GetWaveeditorElement("FX_WAVEEDITOR")); });
  if (WaveEditor* c = mainControl()) {
    guarded([&] { c->UserFunctionS("SetBackGroundPicture", pictures + "quelbo92.bmp"); });
    guarded([&] { c->UserFunctionSSS("SetForeGroundPicture", pictures + "quelbo93.bmp", "DrawStretched", ""); });
    c->UserFunctionL("SetMemoryMappedMode", 1);
    c->UserFunctionL("SetUseMouseRghtOnOff", 0);
    c->UserFunctionL("SetUseMouseLeftOnOff", 1);
    c->UserFunctionF("SetVerticalTouchBorderSize", 0.0f);
    c->UserFunctionSSS("SetTempWavsPathAndName", plat::files::tempFolder(), "WEtemp", ".tmp");
    c->UserFunctionL("SetMouseInvertMask", 32896);
    c->UserFunctionL("SetZeroLineRgb", 13948116);
    c->UserFunctionL("SetLoopMode", 1);
    // The engine's edit buffer is reached only through the proxy, which checks
    // that the address is the one it allocated last and that it is long enough.
    c->streamTarget = [this](int32_t address, const plat::files::SharedFrames& frames, int64_t first, int32_t count) {
      qb_AudioProxy* p = proxy();
      return p && address != 0 && address == p->editorSampleAddress && shareWithEditorBuffer(*p, frames, first, count);
    };
  }
  guarded([&] { FxVocoderEditor = dynamic_cast<MCWaveEditor2*>(facade().GetWaveeditorElement("FX_VOCODERWAVE")); });
  if (WaveEditor* c = vocoderControl()) {
    guarded([&] { c->UserFunctionS("SetBackGroundPicture", pictures + "quelbo94.bmp"); });
    guarded([&] { c->UserFunctionSSS("SetForeGroundPicture", pictures + "quelbo95.bmp", "DrawStretched", ""); });
    c->UserFunctionL("SetMemoryMappedMode", 1);
    c->UserFunctionL("SetUseMouseRghtOnOff", 0);
    c->UserFunctionL("SetUseMouseLeftOnOff", 0);
    c->UserFunctionL("RenderCursor", 0);
    guarded([&] { c->LoadMix(placeholder()); });
    c->UserFunction("CloseAndEmptyButHoldGrafix");
    c->UserFunctionL("SetZeroLineRgb", 13948116);
  }
  // 4, 5
  guarded([&] { facade().SetScrollerPromilleSilent(WAVE_SCROLL_I, 500, true); });
  editorScroll = 0.5;
  guarded([&] { facade().SetScrollerPromilleSilent(ZOOM_SCROLL_I, 0, true); });
  editorZoom = 1.0;
  // 6: the sample last edited, else the skin's own sample as the pool names
  // it; a wave whose name and length the displays cannot show is not drawn.
  guarded([&] {
    std::string name;
    if (app_.persistenceMaster) name = app_.persistenceMaster->GetPersistantValue("fxSamName", kSettingsGroup);
    if (name.empty()) name = "holow 01";
    auto* pool = app_.features.published<skin::scenes::SamplePoolController>();
    if (!pool) return;
    AppState& s = app_.state;
    s.DisplayTexts[2].NameText.clear();
    auto take = [&](const std::string& wanted) {
      if (int32_t item = 0; pool->catalogueItem(wanted, item)) openSample(0, wanted, item);
      return !s.DisplayTexts[2].NameText.empty();
    };
    if (take(name)) return;
    if (FxWaveEditor) {
      const std::string path = FxWaveEditor->Samplepath();
      const std::string file = path.substr(path.rfind('\\') + 1);
      int32_t item = 0;
      CatalogueSample r;
      if (pool->catalogueItem(file.substr(0, file.rfind('.')), item) && pool->catalogueRecord(item, r) &&
          t::endsWithNoCase(r.file, "\\" + file) && take(r.displayName))
        return;
    }
    if (WaveEditor* c = mainControl()) guarded([&] { c->LoadMix(placeholder()); });
    nullFlag = true;
  });
  lastStreamStart = -1;                             // 7
  if (WaveEditor* c = mainControl(); c && proxy())  // 8
    guarded([&] { proxy()->R_SetEditorSampleRate(static_cast<int32_t>(c->UserFunction("GetFrequency"))); });
  guarded([&] { UpDateScrollerFromEditor(); });  // 9
  editSaved = true;                              // 10
  keepRevision();
  // 11: the equalizer's bands as the skin starts them.
  for (int32_t band = 1; band <= 21; ++band) {
    eqBands[band].elementIndex = EQ_I[band - 1];
    guarded([&] { eqBands[band].value = facade().GetScrollerValue(EQ_I[band - 1]); });
  }
  guarded([&] { FillPresetComboBoxes(); });  // 12
  // 13: time and tune at the base tempo.
  originalRate = newRate = t::toInt32(baseTempo());
  newTune = 0;
  guarded([&] { facade().TimeAndTune_SetValues(TIMEANDTUNE_I, 500.0, 0.0, 1); });
  padX = 500.0;
  padY = 0.0;
  guarded([&] { facade().TextEdit_SetTextSilent(WS_NEW_TEXT_I, std::to_string(originalRate)); });
  guarded([&] { facade().TextEdit_SetTextSilent(NEW_TUNE_TEXT_I, "0"); });
  guarded([&] { facade().TextEdit_SetTextSilent(WS_ORG_TEXT_I, std::to_string(originalRate)); });
  // 14: the power-sweep display draws the sweep the engine is told at 17.
  guarded([&] { SetPresetStrings(); });      // 15
  guarded([&] { SetUserStringsGlobal(); });  // 16
  guarded([&] { SetFXPresetsGlobal(); });    // 17
  guarded([&] {                              // 18
    if (!app_.persistenceMaster) return;
    const std::string leds = app_.persistenceMaster->GetPersistantValue("ledCollFX", kSettingsGroup);
    if (!leds.empty()) app_.main().SetFxLedList(leds);
  });
  guarded([&] { LoadAllFXPresets(); });  // 19
}

void qb_SampleEditor::OrganizeContextMenu(const std::string& key) {
  if (playEditor) stopPushed();
  if (t::equalsNoCase(key, "K_IMPORT_SAMPLE")) {
    // The main scene's dialog, opened as the main scene opens its own: its
    // title, the pending flag and the open dialog let its answer and its
    // cancel find it.
    if (auto* arranger = app_.features.published<ArrangerController>())
      guarded([&] {
        arranger->openFileDialog(arranger->UNIDLG_SAMPLEIMPORT_FX_I, "SETdefDIRECTORY", app_.state.LastImportFolder);
      });
  } else if (t::equalsNoCase(key, "K_SAVE_SAMPLE")) {
    guarded([&] { AskSampleName(); });
  }
  if (app_.state.QuicktipsOn) guarded([&] { facade().UniversalBefehl("UB_QuickTipsOn", {}); });
  guarded([&] { facade().UniversalBefehl("UB_UnLockSurface", {}); });
  normalPointer();
}

// ---------------------------------------------------------------- commands

int32_t qb_SampleEditor::TakeCommand(const std::string& befehl, const std::string& befehlValue,
                                     const std::string& elementName, int32_t elementIndex,
                                     const std::string& scrollValue) {
  if (t::equalsNoCase(befehl, "KontextMenu")) {
    OrganizeContextMenu(befehlValue);
    return 0;
  }
  sliderFraction = 0.0;
  if (!scrollValue.empty()) sliderFraction = t::parseNumber(scrollValue).value_or(0.0) / 1000.0;
  if (t::equalsNoCase(befehlValue, "WE_Scrolled") || t::equalsNoCase(befehlValue, "WE_DataChanged"))
    guarded([&] { UpDateScrollerFromEditor(); });
  if (t::equalsNoCase(befehlValue, "WE_DataChanged") || t::equalsNoCase(befehlValue, "WE_SelectionChanged"))
    guarded([&] { showEditorTimes(); });
  int32_t result = 0;
  guarded([&] { result = dispatch(elementIndex, scrollValue, elementName); });
  normalPointer();
  return result;
}

int32_t qb_SampleEditor::dispatch(int32_t index, const std::string& scrollValue, const std::string& elementName) {
  auto any = [index](std::initializer_list<int32_t> elements) {
    for (int32_t e : elements)
      if (is(index, e)) return true;
    return false;
  };
  // 1: pages
  if (is(index, FXEQ_I)) return showPage("EQ"), true;
  if (is(index, FXPOWERSWEEP_I)) return showPage("POWERSWEEP"), true;
  if (is(index, FXVOCODER_I)) return showPage("VOCODER"), true;
  if (is(index, FXTIME_I)) return showPage("TIME"), true;
  // 2: edit verbs
  if (any({CUT_I, COPY_I, PASTE_I, TRIM_I, CREATE_I, INSERT_I, NORMALIZE_I, FADEIN_I, FADEOUT_I, UNDO_I, REDO_I}))
    return editVerb(index), true;
  // 3: transport
  if (is(index, PLAY_I)) return play() ? 1 : 0;
  if (is(index, STOP_I)) return stop(), true;
  if (is(index, LOOP_I)) return loop(), true;
  // 4, 5, 8, 9: the effect controls
  if (effectControl(index, scrollValue, elementName)) return true;
  if (is(index, LEVEL_I)) return true;  // 6
  // 7: the editor's scroll and zoom, as fractions.
  if (is(index, WAVE_SCROLL_I) || is(index, ZOOM_SCROLL_I)) {
    const double value = t::parseNumber(scrollValue).value_or(0.0);
    if (is(index, WAVE_SCROLL_I)) {
      UpDateEditorFromWaveScroller(value);
    } else {
      double v = value;
      UpDateEditorFromZoomScroller(v);
    }
    return true;
  }
  // 10: nothing
  if (any({BACKGROUND_I, BG_EQ_I, BG_POWERSWEEP_I, BG_TIME_I, WS_ORG_TEXT_I, WS_NEW_TEXT_I, NEW_TUNE_TEXT_I,
           BG_VOCODER_I, NAME_TEXT_I, SCENES_GROUP_I}))
    return true;
  if (is(index, WAVEEDITOR_I)) return focusReset(), true;  // 11
  // 12: nothing
  return any({ECHOGROUP_I, REVERBGROUP_I, ECHO_COMBOBOX_I, REVERB_COMBOBOX_I, FADERGROUP_I, EQ_COMBOBOX_I,
              POWERSWEEP_COMBOBOX_I, CHORUS_COMBOBOX_I, VOCODERWAVE_I, LED_ACTIVE01_I, LED_ACTIVE02_I, LED_ACTIVE04_I,
              LED_ACTIVE05_I, COMBOBOX_PRESET_I});
}

void qb_SampleEditor::focusReset() {
  guarded([&] { facade().UniversalBefehl("UB_SetFocus", skin::VariantList(10)); });
}

void qb_SampleEditor::showPage(const char* page) {
  waitCursor();
  actualSubScene = page;
  guarded([&] { app_.organizer().SzenenUmschalten("FXBOX"); });
}

void qb_SampleEditor::editVerb(int32_t index) {
  waitCursor();
  const bool changes = !is(index, COPY_I);
  if (changes) {
    if (playEditor) stopPushed();
    editSaved = false;
    // The engine's share of the sample as it is now goes: its next play or
    // save is handed the sample as edited, and an hour's frames kept for it
    // meanwhile would stay in memory beside the edit's new ones and its undo.
    if (qb_AudioProxy* p = proxy()) guarded([&] { p->R_AlocateEditSample(1); });
  }
  WaveEditor* c = mainControl();
  bool sync = false;
  if (c) {
    // Only a verb that changed the frames is the person's edit: an Undo with
    // nothing to undo, a cut of no selection or a cancelled edit is none.
    const uint64_t before = c->data().revision();
    // An edit of a long sample (an hour of it) takes a while: after half a
    // second the progress window shows it, and its Cancel stops the edit
    // before it changed the sample.
    std::optional<WorkInSteps> work = longWork(app_, "M_EDIT_PROGRESS");
    c->data().setProgress([&work](double done) { return !work || work->nextPart(done); });
    guarded([&] {
      if (is(index, CUT_I))
        c->cut(), sync = true;
      else if (is(index, COPY_I))
        c->Copy();
      else if (is(index, PASTE_I))
        c->Paste(), sync = true;
      else if (is(index, TRIM_I))
        c->Trim();
      else if (is(index, CREATE_I))
        c->SetSilence();
      else if (is(index, INSERT_I))
        c->UserFunction("InsertSilence"), sync = true;
      else if (is(index, NORMALIZE_I))
        c->Normalize();
      else if (is(index, FADEIN_I))
        c->FadeIn(0);
      else if (is(index, FADEOUT_I))
        c->FadeOut(0);
      else if (is(index, UNDO_I))
        c->Undo(), sync = true;
      else if (is(index, REDO_I))
        c->Redo(), sync = true;
    });
    c->data().setProgress({});
    if (c->data().revision() != before) personsEdit = true;
  }
  if (sync) guarded([&] { UpDateScrollerFromEditor(); });
  focusReset();
}

bool qb_SampleEditor::play() {
  waitCursor();
  std::string state;
  guarded([&] { state = facade().GetButtonState(PLAY_I); });
  if (!active(state)) {
    stopSteps();
  } else {
    // Nothing loaded (the placeholder, or an editor left empty): nothing to
    // play, and the engine is never started without data.
    WaveEditor* c = mainControl();
    if (nullFlag || c == nullptr || c->UserFunction("GetLengthSamples") < 1) {
      guarded([&] { facade().SetButtonStateSilent(PLAY_I, "passive", true); });
      normalPointer();
      return false;
    }
    playEditor = true;
    if (!editSaved) {
      // The working copy counts as saved only when it was written; the play
      // goes on from memory, and a disk that took no copy is told once. An
      // hour of sound is written for a while: after half a second the
      // progress window shows it, to its end (the play waits for it).
      const std::string copy = app_.state.ProgramFolder + "SampleEdit.wav";
      bool saved = false;
      std::optional<WorkInSteps> work = longWork(app_, "M_SAVE_SAMPLE_PROGRESS");
      if (work) {
        work->withoutCancel();
        work->finishBeforeQuit();
      }
      // Written beside the window's steps: a disk that other programs keep
      // busy holds up the steps, not the screen.
      const plat::waveeditor::WaveData& data = c->data();
      guarded([&] {
        saved = plat::waveeditor::writeWaveAside(copy, data.sharedFrames(), data.rate(), data.channels(),
                                                 [&work](double done) { return !work || work->nextPart(done); });
      });
      work.reset();
      if (saved)
        editSaved = true;
      else if (FoundationContext* f = foundation())
        guarded([&] { f->toolBox.WriteFailed(copy); });
    }
    waitCursor();
    guarded([&] { StreamEditSample(); });
    if (auto* p = proxy()) guarded([&] { p->R_EditPlay(1); });
    normalPointer();
  }
  focusReset();
  return true;
}

void qb_SampleEditor::stopSteps() {
  playEditor = false;
  if (auto* p = proxy()) guarded([&] { p->R_EditPlay(0); });
  if (auto* a = app_.features.published<ArrangerController>()) guarded([&] { a->ShowPegel(true); });
  if (WaveEditor* c = mainControl()) guarded([&] { c->UserFunction("Stop"); });
}

void qb_SampleEditor::stop() {
  waitCursor();
  if (playEditor) {
    guarded([&] { facade().SetButtonStateSilent(PLAY_I, "passive", true); });
    stopSteps();
  }
  focusReset();
}

void qb_SampleEditor::LeaveScene(bool samePlace) {
  if (samePlace && t::equalsNoCase(actualSubScene, "TIME")) return;
  if (!samePlace && playEditor && STOP_I > 0) stopPushed();
  if (isClicky) setEffectButton(METRO_I, "passive");
  if (isA) setEffectButton(A_I, "passive");
}

void qb_SampleEditor::stopPushed() {
  guarded([&] { facade().ShowButtonPushed(STOP_I); });
  guarded([&] { stop(); });
  normalPointer();
}

void qb_SampleEditor::editVerbPushed(int32_t index) {
  if (index <= 0) return;  // a skin without the button offers no such edit
  guarded([&] { facade().ShowButtonPushed(index); });
  guarded([&] { editVerb(index); });
  normalPointer();
}

void qb_SampleEditor::loop() {
  waitCursor();
  std::string state;
  guarded([&] { state = facade().GetButtonState(LOOP_I); });
  const int32_t use = active(state) ? 1 : 0;
  if (auto* p = proxy()) guarded([&] { p->R_EditLoopToggle(use); });
  if (WaveEditor* c = mainControl()) guarded([&] { c->UserFunctionL("SetLoopMode", use); });
}

int32_t qb_SampleEditor::SetScroll(int32_t value) {
  WaveEditor* c = mainControl();
  if (!c) return 0;
  int32_t start = 0, end = 0, length = 0;
  c->GetScrollPosX(start, end, length);
  const int32_t width = end - start;
  const int32_t newStart = t::toInt32(value / 1000.0 * double(length - width));
  c->SetScrollPosX(newStart, newStart + width);
  return 0;
}

// ---------------------------------------------------------------- scrollers

void qb_SampleEditor::UpDateScrollerFromEditor() {
  WaveEditor* c = mainControl();
  if (c) guarded([&] { editorScroll = double(c->UserFunction("GetScroll1000")) / 1000.0; });
  guarded([&] { facade().SetScrollerValueSilent(WAVE_SCROLL_I, editorScroll, true); });
  if (c) guarded([&] { editorZoom = double(c->UserFunction("GetZoom1000")) / 1000.0; });
  guarded([&] { facade().SetScrollerValueSilent(ZOOM_SCROLL_I, 1.0 - editorZoom, true); });
}

void qb_SampleEditor::UpDateEditorFromZoomScroller(double& value) {
  if (value == -1.0) guarded([&] { value = facade().GetScrollerValue_dbl(ZOOM_SCROLL_I); });
  if (WaveEditor* c = mainControl()) c->UserFunctionF("Zoom", static_cast<float>(1.0 - value));
}

void qb_SampleEditor::UpDateEditorFromWaveScroller(double value) {
  if (WaveEditor* c = mainControl()) c->UserFunctionF("Scroll", static_cast<float>(value));
}

// ---------------------------------------------------------------- the edited sample

bool qb_SampleEditor::vocoderTarget(int32_t y) {
  if (!(t::equalsNoCase(actualSubScene, "VOCODER") || y == -1)) return false;
  if (y == -1) return true;
  double top = 0.0;
  guarded([&] {
    const int32_t scene = app_.organizer().GetSceneIndex("VOCODER");
    top = double(facade().Scene_GetSceneTop(scene)) / plat::gui::TwipsPerPixel;
  });
  // The drop point is on the screen, the scene's top in the centred skin.
  return top < y - app_.state.CenterOffsetY;
}

void qb_SampleEditor::LoadSample(int32_t y, const std::string& droppedName, int32_t sampleIndex) {
  // Another sample in the editor takes the place of its edits not saved:
  // they go only by the person's word, and the sample shown stays till then.
  if (!vocoderTarget(y) && personsEdit) {
    app_.features.view<skin::scenes::MessageController>().AskBeforeLosing(
        "M_KILLSAMPLEEDIT", "studio edit",
        [this, y, droppedName, sampleIndex] { openSample(y, droppedName, sampleIndex); });
    return;
  }
  openSample(y, droppedName, sampleIndex);
}

void qb_SampleEditor::openSample(int32_t y, const std::string& droppedName, int32_t sampleIndex) {
  auto& pool = app_.features.view<skin::scenes::SamplePoolController>();
  CatalogueSample record;
  if (!pool.catalogueRecord(sampleIndex, record)) return;  // not a sample of the catalogue
  // An import hands over the new item without a name: the catalogue's name
  // is shown and remembered for the next start, as for a dropped sample.
  const std::string sampleName = droppedName.empty() ? record.displayName : droppedName;
  const bool toVocoder = vocoderTarget(y);
  // 1: the source file.
  std::string source;
  if (!record.file.empty()) {
    source = record.file;
  } else {
    if (toVocoder) {
      if (auto* p = proxy()) guarded([&] { p->R_VocoderSetSound(""); });
    } else if (WaveEditor* c = mainControl()) {
      guarded([&] { c->UserFunction("CloseAndEmptyButHoldGrafix"); });
    }
    FoundationContext* f = foundation();
    for (const char* temp : {"qsbEditTemp1.wav", "qsbEditTemp2.wav"}) {
      const std::string path = plat::files::workingFile(temp);
      if (f && f->toolBox2.WaitKill(path)) {
        // A sample that could not be unpacked (the temporary folder full) is told, and not opened.
        if (!guardedOr(false, [&] { return pool.UnpackLibrarySample(sampleIndex, path); })) {
          guarded([&] { f->toolBox.FileMessage("M_WRITE_FAILED", path); });
          return;
        }
        source = path;
        break;
      }
    }
    if (source.empty()) {
      if (f && f->trace.TraceOn)
        guarded([&] {
          f->toolBox.MakeMSG("WaitKill: " + plat::files::workingFile("qsbEditTemp2.wav"), true, false, true, false);
        });
      source = placeholder();
    }
  }
  // 2
  bool exists = false;
  guarded([&] { exists = foundation() && foundation()->toolBox2.CheckFile(source); });
  if (!exists) {
    // A library sample the temporary folder took no file for (full, not
    // writable) is told; the studio keeps the sample it had.
    if (record.file.empty())
      if (FoundationContext* f = foundation()) guarded([&] { f->toolBox.FileMessage("M_WRITE_FAILED", source); });
    return;
  }
  if (toVocoder) {  // 3
    // The carrier is read twice, by the engine and for its picture: an hour
    // of it under the progress window, as a sample opened in the studio.
    std::optional<WorkInSteps> work = longWork(app_, "M_OPEN_SAMPLE_PROGRESS");
    if (work) work->withoutCancel();
    if (auto* p = proxy())
      guarded(
          [&] { p->R_VocoderSetSound(source, [&work](double done) { return !work || work->nextPart(done / 2); }); });
    if (WaveEditor* c = vocoderControl()) {
      c->data().setProgress([&work](double done) { return !work || work->nextPart(0.5 + done / 2); });
      guarded([&] { c->LoadMix(source); });
      c->data().setProgress({});
      guarded([&] { c->UserFunction("CloseAndEmptyButHoldGrafix"); });
    }
    work.reset();
    guarded([&] { facade().SetText(NAME_TEXT_I, sampleName, "", ""); });
    guarded([&] { facade().RefreshElement(NAME_TEXT_I); });
    vocoderSampleName = sampleName;
    setEffectButton(VOCODER_ON_I, "active");
    return;
  }
  loadMain(source, sampleName);
}

void qb_SampleEditor::loadMain(const std::string& source, const std::string& sampleName) {
  WaveEditor* c = mainControl();
  if (c) guarded([&] { c->UserFunction("CloseAndEmptyButHoldGrafix"); });
  // The edits of the sample it had go with it.
  personsEdit = false;
  if (playEditor) stopPushed();
  // The engine's copy of the sample the editor has just let go goes too,
  // before the next is read: an hour of each would be held at once.
  if (qb_AudioProxy* p = proxy()) guarded([&] { p->R_AlocateEditSample(1); });
  if (c) {
    // An hour of sound takes seconds to read: after half a second the
    // progress window shows it, and its Cancel leaves the studio empty.
    std::optional<WorkInSteps> work = longWork(app_, "M_OPEN_SAMPLE_PROGRESS");
    c->data().setProgress([&work](double done) { return !work || work->nextPart(done); });
    guarded([&] { c->LoadMix(source); });
    c->data().setProgress({});
    if (work && work->stopped()) {
      work.reset();
      return loadMain(placeholder(), "");
    }
  }
  nullFlag = t::equalsNoCase(source, placeholder());
  keepRevision();
  lastStreamStart = -1;
  int32_t rate = 0;
  if (c) guarded([&] { rate = static_cast<int32_t>(c->UserFunction("GetFrequency")); });
  if (qb_AudioProxy* p = proxy()) guarded([&] { p->R_SetEditorSampleRate(rate); });
  guarded([&] { UpDateScrollerFromEditor(); });
  auto* arranger = app_.features.published<ArrangerController>();
  AppState& s = app_.state;
  if (arranger) {
    guarded([&] { facade().SetText(arranger->DISPLAY_NAME_I, t::toUpper(sampleName), "", ""); });
    guarded([&] { facade().RefreshElement(arranger->DISPLAY_NAME_I); });
  }
  s.DisplayTexts[2].NameText = sampleName;
  int32_t ms = 0;
  if (c && rate != 0) guarded([&] { ms = t::toInt32(double(c->UserFunction("GetLengthSamples")) / rate * 1000.0); });
  std::string time;
  if (auto* f = foundation()) guarded([&] { time = f->toolBox.TimeToString(ms, 0, false); });
  if (arranger) {
    guarded([&] { facade().SetText(arranger->DISPLAY_TIME_I, time, "", ""); });
    guarded([&] { facade().RefreshElement(arranger->DISPLAY_TIME_I); });
  }
  s.DisplayTexts[2].TimeText = time;
  if (app_.persistenceMaster)
    guarded([&] { app_.persistenceMaster->SetPersistantValue(kSettingsGroup, "fxSamName", sampleName); });
  guarded([&] { StreamEditSample(); });
  normalPointer();
}

// The studio's part of the transport display follows every edit and
// selection: the sample's length and the selection's, kept for the scene and
// shown at once while the studio is in front.
void qb_SampleEditor::showEditorTimes() {
  WaveEditor* c = mainControl();
  FoundationContext* f = foundation();
  if (!c || !f || nullFlag) return;
  const double rate = double(c->UserFunction("GetFrequency"));
  if (rate <= 0.0) return;
  auto time = [&](int64_t frames) {
    return f->toolBox.TimeToString(t::toInt32(double(frames) / rate * 1000.0), 0, false);
  };
  const int64_t selected = c->UserFunction("GetSelectionEnd") - c->UserFunction("GetSelectionStart");
  DisplayTextRecord& shown = app_.state.DisplayTexts[2];
  shown.TimeText = time(c->UserFunction("GetLengthSamples"));
  shown.PosText = selected >= 1 ? time(selected) : std::string();
  auto* arranger = app_.features.published<ArrangerController>();
  if (!arranger || !t::equalsNoCase(app_.organizer().actualScene(), "FXBOX")) return;
  for (const auto& [element, text] :
       {std::pair{arranger->DISPLAY_TIME_I, shown.TimeText}, std::pair{arranger->DISPLAY_TAKT_I, shown.PosText}}) {
    guarded([&, &element = element, &text = text] { facade().SetText(element, text, "", ""); });
    guarded([&, &element = element] { facade().RefreshElement(element); });
  }
}

void qb_SampleEditor::StreamEditSample() {
  WaveEditor* c = mainControl();
  if (!c) return;
  int32_t start = static_cast<int32_t>(c->UserFunction("GetSelectionStart"));
  const int32_t end = static_cast<int32_t>(c->UserFunction("GetSelectionEnd"));
  int32_t length = end - start > 0 ? end - start : static_cast<int32_t>(c->UserFunction("GetLengthSamples"));
  const bool unchanged = c->UserFunction("DataChangedSinceLastPlayback") == 0;
  qb_AudioProxy* p = proxy();
  if (lastStreamStart < 0) lastStreamStart = start;
  if (!(length == lastStreamLength && start == lastStreamStart && unchanged)) {
    if (p) guarded([&] { p->R_EditorDataChanged(); });
    lastStreamLength = length;
    lastStreamStart = start;
  }
  if (p) guarded([&] { p->R_AlocateEditSample(length); });
  // The control copies only into the buffer the proxy allocated last, and
  // never more than the sample holds from the selection start.
  c->UserFunction("Play");
  c->UserFunctionLL("Stream", p ? p->editorSampleAddress : 0, length);
  c->UserFunction("Stop");
  if (auto* f = foundation(); f && f->trace.TraceOn)
    guarded([&] { f->toolBox.MakeMSG("GetSelectionStart: " + std::to_string(start), true, false, true, false); });
  if (p) guarded([&] { p->R_EditSamplePosIs(start); });
}

void qb_SampleEditor::AskSampleName() {
  FoundationContext* f = foundation();
  if (!f) return;
  savePath = f->toolBox.SearchSavePath("", "effect", line2, "");
  const std::string proposed = f->toolBox2.FindFile(savePath);
  auto& message = app_.features.view<skin::scenes::MessageController>();
  message.Ask(sampleNameQuestion(app_.state, proposed, savePath,
                                 [this](const std::string& typed) { DLT001_SampleName_Answer(1, typed); }));
}

void qb_SampleEditor::DLT001_SampleName_Answer(int32_t button, const std::string& typedName) {
  if (button != 1) return;
  FoundationContext* f = foundation();
  WaveEditor* c = mainControl();
  if (!f || !c || savePath.empty()) return;
  // A name no file can have is asked for again, with the reason.
  const UB_ToolBox::TypedSaveName typed = f->toolBox.SaveNameFor(savePath, typedName);
  if (!typed.trouble.empty())
    return app_.features.view<skin::scenes::MessageController>().AskNameAgain(typed.trouble, typedName);
  savePath = typed.path;
  const int32_t start = static_cast<int32_t>(c->UserFunction("GetSelectionStart"));
  const int32_t end = static_cast<int32_t>(c->UserFunction("GetSelectionEnd"));
  qb_AudioProxy* p = proxy();
  // An hour of sound is written for a while: after half a second the
  // progress window shows it, and its Cancel keeps the old file. A close
  // request meanwhile waits for the sample to be written.
  std::optional<WorkInSteps> work = longWork(app_, "M_SAVE_SAMPLE_PROGRESS");
  if (work) work->finishBeforeQuit();
  const auto goOn = [&work](double done) { return !work || work->nextPart(done); };
  int32_t failed = 1;
  if (end != start) {
    StreamEditSample();
    if (p) failed = guardedOr(1, [&] { return p->R_EditSaveSample(savePath, goOn); });
  } else {
    c->UserFunctionLL("SetSelection", 0, 0);
    StreamEditSample();
    if (p) failed = guardedOr(1, [&] { return p->R_EditSaveSample(savePath, goOn); });
    c->UserFunctionLL("SetSelection", start, end - start);
    c->UserFunction("ReDraw");
  }
  work.reset();
  constexpr int32_t kGivenUp = 2;
  if (failed == kGivenUp) return;
  // The studio takes the new name, and the pool the sample, only once the
  // file is whole; a failed save is told and the studio stays as it was.
  if (failed != 0) {
    guarded([&] { f->toolBox.FileMessage("M_WRITE_FAILED", savePath); });
    return;
  }
  const std::string name = f->toolBox2.FindFile(savePath);
  app_.state.DisplayTexts[2].NameText = name;
  if (auto* arranger = app_.features.published<ArrangerController>()) {
    guarded([&] { facade().SetText(arranger->DISPLAY_NAME_I, t::toUpper(name), "", ""); });
    guarded([&] { facade().RefreshElement(arranger->DISPLAY_NAME_I); });
  }
  keepRevision();
  guarded([&] { app_.features.view<skin::scenes::SamplePoolController>().AddSample(savePath); });
  personsEdit = false;
  keptwork::word("studio edit");
}

void qb_SampleEditor::keepRevision() {
  if (const WaveEditor* c = mainControl()) keptRevision_ = c->data().revision();
}

std::string qb_SampleEditor::WorkLostAtEnd() {
  const WaveEditor* c = mainControl();
  return c != nullptr && c->data().revision() != keptRevision_ ? "M_KILLSAMPLEEDIT" : "";
}

bool qb_SampleEditor::TakeKey(int16_t keyCode, int16_t shift, bool down) {
  if (!down) return false;
  SkinEngineFacade& skin = facade();
  WaveEditor* control = mainControl();
  namespace vk = plat::gui::vk;
  if (shift == 0 && keyCode == vk::Space) {
    if (playEditor) {
      stopPushed();
    } else if (PLAY_I > 0) {
      skin.SetButtonStateSilent(PLAY_I, "active", true);
      guarded([&] { play(); });
      normalPointer();
    }
    return true;
  }
  if (shift == 0 && keyCode == vk::Delete) {
    // The person's edit as the edit buttons' are.
    if (control != nullptr) {
      const uint64_t before = control->data().revision();
      control->UserFunction("Cut");
      if (control->data().revision() != before) personsEdit = true;
    }
    return true;
  }
  if (shift != 2) return false;
  switch (keyCode) {
    case vk::KeyA + ('A' - 'A'):
      if (control != nullptr) control->UserFunction("SelectAll");
      {
        double value = -1.0;
        UpDateEditorFromZoomScroller(value);
      }
      return true;
    case vk::KeyA + ('C' - 'A'):
      editVerbPushed(COPY_I);
      return true;
    case vk::KeyA + ('V' - 'A'):
      editVerbPushed(PASTE_I);
      return true;
    case vk::KeyA + ('X' - 'A'):
      editVerbPushed(CUT_I);
      return true;
    case vk::KeyA + ('Y' - 'A'):
      editVerbPushed(REDO_I);
      return true;
    case vk::KeyA + ('Z' - 'A'):
      editVerbPushed(UNDO_I);
      return true;
    case vk::KeyA + ('I' - 'A'):
      OrganizeContextMenu("K_IMPORT_SAMPLE");
      return true;
    case vk::KeyA + ('S' - 'A'):
      OrganizeContextMenu("K_SAVE_SAMPLE");
      return true;
    default:
      return false;
  }
}

DropAnswer qb_SampleEditor::TakeSoundDrop(const SoundDrop& drop) {
  int32_t item = drop.item;
  if (item == 0) app_.features.view<skin::scenes::SamplePoolController>().catalogueItem(drop.name, item);
  LoadSample(drop.y, drop.name, item);
  return DropAnswer::Taken;
}
