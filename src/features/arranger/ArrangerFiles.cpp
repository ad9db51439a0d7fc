// The arranger's mix-level menu keys, the discard question before a load or
// a reset, the events of the main scene's universal file dialogs and the OK
// actions of the mix dialogs (load, save, WAV export).
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "engine/ProgramServices.h"
#include "control/KeptWork.h"
#include "skin/scenes/FeatureViews.h"
#include "engine/MixFile.h"
#include "engine/qb_AudioProxy.h"
#include "engine/qb_Mix.h"
#include "engine/qb_WavPlayer.h"
#include "features/arranger/qb_Arranger.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "foundation/WindowServices.h"
#include "foundation/WorkInSteps.h"
#include "platform/files/Files.h"
#include "platform/files/NumberedName.h"
#include "platform/text/Text.h"
#include "platform/toollib/ToolLib.h"
#include "skin/engine/SkinEngineFacade.h"

namespace text = plat::text;
using skin::Variant;

namespace {

bool is(const std::string& a, const char* b) { return text::equalsNoCase(a, b); }

bool endsWithNoCase(const std::string& s, const char* ending) {
  const std::string e = ending;
  return s.size() >= e.size() && text::equalsNoCase(s.substr(s.size() - e.size()), e);
}

}  // namespace

std::optional<int32_t> qb_Arranger::ExportSizeKB(double bars, double baseTempo, int32_t tempo) {
  // 75600 frames make one bar at the base tempo, four bytes one 16-bit stereo frame.
  const double k = text::roundHalfEven(bars * 75600.0 * 4.0 / 1024.0);
  if (tempo == 0) return std::nullopt;
  return text::toInt32(k * baseTempo / double(tempo));
}

// ---------------------------------------------------------------- small steps

void qb_Arranger::normalCursor() {
  guarded([&] { foundation().toolBox.ZeigeZeiger(); });
}

void qb_Arranger::unlockSurface() {
  guarded([&] { facade().UniversalBefehl("UB_UnLockSurface", {}); });
  if (app_.state.QuicktipsOn) guarded([&] { facade().UniversalBefehl("UB_QuickTipsOn", {}); });
}

void qb_Arranger::dialogCommand(int32_t dialog, const std::string& word, const std::string& p1, const std::string& p2) {
  guarded([&] {
    facade().UniversalBefehl("UB_UNIDialogbefehl", {Variant(dialog), Variant(word), Variant(p1), Variant(p2)});
  });
}

std::string qb_Arranger::dialogAnswer(int32_t dialog, const std::string& word, const std::string& p1) {
  std::string answer;
  guarded([&] {
    const Variant v = facade().UniversalBefehl("UB_UNIDialogbefehl", {Variant(dialog), Variant(word), Variant(p1)});
    answer = v.isText() ? v.text() : v.isNumber() ? text::numberToText(v.number()) : std::string();
  });
  return answer;
}

void qb_Arranger::openFileDialog(int32_t dialog, const std::string& how, const std::string& where) {
  // A dialog the skin lacks opens nothing: no wait cursor, nothing pending.
  if (dialog <= 0) return;
  AppState& s = app_.state;
  guarded([&] { s.FileDialogTitle = facade().GetKonstante(facade().GetElemetSpecial(dialog, "TITEL")); });
  dialogCommand(dialog, how, where);
  s.FileDialogPending = true;
  guarded([&] { facade().UniversalBefehl("UB_ShowDialog", {Variant(dialog)}); });
  waitCursor();
  s.OpenFileDialog = dialog;
}

void qb_Arranger::askDiscard(const std::string& lost, int32_t esc, void (qb_Arranger::*answer)(int32_t)) {
  SkinEngineFacade& f = facade();
  Question q;
  q.title = f.GetKonstante("M_TITLE");
  q.text = lost;
  q.button1 = f.GetKonstante("M_YES");
  q.button2 = f.GetKonstante("M_NO");
  q.esc = esc;
  // Yes lets the song's unsaved work go.
  q.answer = [this, answer](const QuestionAnswer& a) {
    if (a.button != 1 && a.button != 2) return;
    if (a.button == 1) keptwork::songWord();
    (this->*answer)(a.button);
  };
  app_.features.view<skin::scenes::MessageController>().Ask(std::move(q));
}

// ---------------------------------------------------------------- menu keys

void qb_Arranger::OrganizeContextMenu(const std::string& key) {
  AppState& s = app_.state;
  if (isPlaying) stopPushed();
  guarded([&] { proxy().R_SendProxyCommand("UpdateArranger", 0); });
  // What another song in this one's place would lose; "" for nothing.
  const auto lost = [&] { return guardedOr(std::string(), [&] { return app_.main().WorkToLose(false); }); };
  guarded([&] {
    if (is(key, "K_LOAD_MIX")) {
      if (const std::string l = lost(); !l.empty())
        askDiscard(l, 2, &qb_Arranger::MixKiller_Answer_LM);
      else
        openFileDialog(UNIDLG_LOADMIX_I, "SETdefDIRECTORY", s.MixFolder);
    } else if (is(key, "K_SAVE_MIX")) {
      openFileDialog(UNIDLG_SAVEMIX_I, "SETdefPATHANDFILE", s.CurrentMixPath);
    } else if (is(key, "K_EXPORT_SONG")) {
      openFileDialog(UNIDLG_WAVEXPORT_I, "SETdefDIRECTORY", s.MixWavesFolder);
    } else if (is(key, "K_EXPORT_AVI")) {
      app_.organizer().SzenenUmschalten("VIDEOEXPORT");
    } else if (is(key, "K_IMPORT_SAMPLES")) {
      openFileDialog(UNIDLG_SAMPLEIMPORT_I, "SETdefDIRECTORY", s.LastImportFolder);
    } else if (is(key, "K_RESET_ALL")) {
      if (const std::string l = lost(); !l.empty())
        askDiscard(l, 0, &qb_Arranger::MixKiller_Answer_RA);
      else
        MixKiller_Answer_RA(1);
    } else if (is(key, "K_STYLE")) {
      openFileDialog(UNIDLG_BMPLOAD_I, "SETdefDIRECTORY", s.BackgroundFolder);
    }
  });
  unlockSurface();
  if (!s.FileDialogPending) normalCursor();
}

void qb_Arranger::AskToOpenMix(const std::string& path, const std::string& lost) {
  mixToOpen_ = path;
  askDiscard(lost, 2, &qb_Arranger::MixKiller_Answer_LM);
}

void qb_Arranger::MixKiller_Answer_LM(int32_t answer) {
  AppState& s = app_.state;
  const std::string chosen = std::exchange(mixToOpen_, std::string());
  if (answer == 1 && !chosen.empty()) {
    // A mix chosen in the file menu: loaded on the main loop's next pass, and
    // the most recent of the menu's mixes.
    s.CurrentMixPath = chosen;
    s.rememberMix(chosen);
    guarded([&] { app_.main().FindSoundBlockB(); });
  } else if (answer == 1) {
    openFileDialog(UNIDLG_LOADMIX_I, "SETdefDIRECTORY", s.MixFolder);
  } else if (answer == 2) {
    guarded([&] { facade().UniversalBefehl("UB_SetFocus", {}); });
    unlockSurface();
    normalCursor();
  }
}

void qb_Arranger::MixKiller_Answer_RA(int32_t answer) {
  if (answer != 1) return;
  AppState& s = app_.state;
  guarded([&] { app_.features.view<skin::scenes::MixerController>().OrganizeContextMenu("K_RESET_MIXER"); });
  guarded([&] { proxy().R_ClearAll(); });
  ++s.SongsOpened;
  if (auto* pads = app_.features.published<skin::scenes::DrumPadsController>()) guarded([&] { pads->SetDrumPads(); });
  s.CurrentMixPath = s.MixFolder + "new.mix";
  // A new song is no one's yet: saved, it is not filed under the last one's title and author.
  s.MixTitle.clear();
  s.MixAuthor.clear();
  showSongName("new.mix");
  s.CurrentBar = 1;
  guarded([&] { proxy().R_AudioSeekToBar(0, true); });
  guarded([&] { facade().SetScrollerValue(PITCH_SCROLL_I, s.BpmBase); });
  // The new song at its base tempo is the one a change is counted from.
  guarded([&] { app_.main().SongSaved(); });
  guarded([&] { facade().UniversalBefehl("UB_SetFocus", {}); });
}

// ---------------------------------------------------------------- dialog events

void qb_Arranger::setDialogText(int32_t dialog, const std::string& id, const std::string& textKey) {
  std::string t;
  guarded([&] { t = FillDiskInfoText(facade().GetKonstante(textKey)); });
  dialogCommand(dialog, "SETTEXT", id, t);
}

void qb_Arranger::initializeDialog(int32_t dialog) {
  AppState& s = app_.state;
  if (dialog == UNIDLG_WAVEXPORT_I) {
    guarded([&] { s.FreeDiskSpace = plat::toollib::AGetDiskFreeSpace(s.MixWavesFolder); });
    guarded([&] {
      if (const auto kb = ExportSizeKB(proxy().R_GetMixLength(), s.BpmBase, s.CurrentTempo)) s.ExportSizeKB = *kb;
    });
    setDialogText(dialog, "STATIC_DISKINFO", "D_DISKINFO");
    setDialogText(dialog, "STATIC_FILESIZE", "D_FILESIZE");
  } else if (dialog == UNIDLG_SAVEMIX_I) {
    // The song's own title and author, as the File menu's save shows them: a
    // mix saved under a new name keeps them.
    dialogCommand(dialog, "SETTEXT", "EDIT_SM_TITLE", s.MixTitle);
    dialogCommand(dialog, "SETTEXT", "EDIT_SM_AUTHOR", s.MixAuthor);
    // The switch as the song has it: a mix loaded with its samples inside keeps them.
    dialogCommand(dialog, "SETCHECK", "CHECKBOX_SM_SAVEIMPORTS", saveImports ? "CHECKED" : "UNCHECKED");
  } else if (dialog == UNIDLG_SAMPLEIMPORT_I || dialog == UNIDLG_SAMPLEIMPORT_FX_I) {
    dialogCommand(dialog, "SETCHECK", "CHECKBOX_AUTOPLAY", autoPlay ? "CHECKED" : "UNCHECKED");
  } else if (auto* noise = app_.features.published<skin::scenes::NoiseGeneratorController>();
             noise && dialog == UNIDLG_LOADSET_I) {
    dialogCommand(dialog, "SETCHECK", "CHECKBOX_SEQUENCE", noise->patFlag ? "CHECKED" : "UNCHECKED");
    dialogCommand(dialog, "SETCHECK", "CHECKBOX_SET", noise->setFlag ? "CHECKED" : "UNCHECKED");
  }
}

void qb_Arranger::showMixInformation(const std::string& path) {
  qb_Mix& mix = app_.services->mix;
  std::string type, author, title;
  guarded([&] { type = mix.MixErkennung(path); });
  // The first-generation formats keep no author and no title.
  static constexpr std::array<int, 6> kFirstGeneration{2566, 2567, 2568, 2580, 2581, 2582};
  bool firstGeneration = false;
  for (int code : kFirstGeneration) {
    guarded([&] {
      if (!type.empty() && type == mixfile::versionLabel(code)) firstGeneration = true;
    });
  }
  // A file of no known kind (a damaged one) has no author or title to read:
  // its bytes there are junk.
  if (firstGeneration || type.empty() || type == "-") {
    author = std::string("-");
    title = author;
  } else {
    guarded([&] { author = mix.ReadAutor(path); });
    guarded([&] { title = mix.ReadTitel(path); });
  }
  // The dialog names the program's own mixes as the program calls itself.
  if (type == mixfile::versionLabel(9668)) type = "Morvel Quelbo4";
  dialogCommand(UNIDLG_LOADMIX_I, "SETTEXT", "STATIC_LM_TYPETEXT", type);
  dialogCommand(UNIDLG_LOADMIX_I, "SETTEXT", "STATIC_LM_TITLETEXT", title);
  dialogCommand(UNIDLG_LOADMIX_I, "SETTEXT", "STATIC_LM_AUTHORTEXT", author);
}

void qb_Arranger::stopPlayers() {
  if (mp3_Player) guarded([&] { mp3_Player->PlayerStop(); });
  if (wav_Player) guarded([&] { wav_Player->PlayerStop(); });
}

void qb_Arranger::preListen(const std::string& path) {
  if (path.empty()) return;
  std::shared_ptr<qb_WavPlayer>* player = nullptr;
  if (endsWithNoCase(path, ".mp3"))
    player = &mp3_Player;
  else if (endsWithNoCase(path, ".wav"))
    player = &wav_Player;
  if (player == nullptr) return;
  guarded([&] {
    if (!*player) *player = std::make_shared<qb_WavPlayer>(app_.services->foundation);
    (*player)->PlayerStart(path);
  });
}

int32_t qb_Arranger::OrganizeFiledialog(const std::string& befehl, const std::string& befehlValue,
                                        const std::string& elementName, int32_t elementIndex,
                                        const std::string& checky) {
  AppState& s = app_.state;
  // 1. A cancellation.
  if (is(befehlValue, "cancel") && s.OpenFileDialog != 0) {
    guarded([&] { facade().UniversalBefehl("UB_CancelDialog", {Variant(s.OpenFileDialog)}); });
    s.OpenFileDialog = 0;
    unlockSurface();
    guarded([&] { facade().UniversalBefehl("UB_SetFocus", {}); });
    normalCursor();
    guarded([&] { app_.main().RefreshKeys(); });
    s.DialogModalFlag = false;
    s.FileDialogTitle.clear();
    s.FileDialogPending = false;
    return 0;
  }
  // 2. The event. Every event but the end finds its dialog by the element's name.
  int32_t byName = 0;
  guarded([&] { byName = facade().GetElementIndex(elementName); });
  const bool sampleImport = byName > 0 && (byName == UNIDLG_SAMPLEIMPORT_I || byName == UNIDLG_SAMPLEIMPORT_FX_I);
  const bool checked = is(befehlValue, "CHECKED");
  int32_t handled = 1;
  bool ended = false;
  if (is(befehl, "MA_UNIFDLG_DIALOGINITIALIZED")) {
    normalCursor();
    s.FileDialogPending = true;
    guarded([&] { initializeDialog(byName); });
    s.DialogModalFlag = true;
    s.FileDialogPending = true;
    guarded([&] { facade().UniversalBefehl("UB_LockSurface", {}); });
    normalCursor();
  } else if (is(befehl, "MA_UNIFDLG_DIRCHANGED")) {
    if (byName > 0 && byName == UNIDLG_WAVEXPORT_I) {
      guarded([&] { s.FreeDiskSpace = plat::toollib::AGetDiskFreeSpace(befehlValue); });
      setDialogText(byName, "STATIC_DISKINFO", "D_DISKINFO");
    }
  } else if (is(befehl, "MA_UNIFDLG_FILECHANGED")) {
    if (byName > 0 && byName == UNIDLG_LOADMIX_I) {
      showMixInformation(befehlValue);
    } else if (byName > 0 && byName == UNIDLG_SAVEMIX_I) {
      std::string author, title;
      guarded([&] { author = app_.services->mix.ReadAutor(befehlValue); });
      guarded([&] { title = app_.services->mix.ReadTitel(befehlValue); });
      dialogCommand(byName, "SETTEXT", "EDIT_SM_TITLE", title);
      dialogCommand(byName, "SETTEXT", "EDIT_SM_AUTHOR", author);
    } else if (sampleImport) {
      stopPlayers();
      prelistenFile = befehlValue;
      if (autoPlay) preListen(prelistenFile);
    }
  } else if (is(befehl, "MA_UNIFDLG_BUTTONCLICK")) {
    if (sampleImport && is(befehlValue, "BUTTON_IMPORTALL")) {
      guarded([&] { facade().UniversalBefehl("UB_DialogSelectAll", {Variant(byName)}); });
    } else if (sampleImport && is(befehlValue, "BUTTON_SPIEL")) {
      stopPlayers();
      preListen(prelistenFile);
    }
  } else if (is(befehl, "MA_UNIFDLG_CHECKBOXCLICK")) {
    if (sampleImport) {
      stopPlayers();
      autoPlay = checked;
    } else if (byName > 0 && byName == UNIDLG_SAVEMIX_I) {
      saveImports = checked;
    } else if (auto* noise = app_.features.published<skin::scenes::NoiseGeneratorController>();
               noise && byName > 0 && byName == UNIDLG_LOADSET_I) {
      if (is(checky, "CHECKBOX_SEQUENCE")) noise->patFlag = checked;
      if (is(checky, "CHECKBOX_SET")) noise->setFlag = checked;
    }
  } else if (is(befehl, "MA_UNIFDLG_COMBOBOXCHANGE") || is(befehl, "MA_UNIFDLG_LISTBOXCHANGE")) {
    // nothing
  } else if (is(befehl, "MA_UNIFDLG_DIALOGEND")) {
    ended = true;
    s.FileDialogPending = false;
    waitCursor();
    if (is(befehlValue, "OK") && elementIndex > 0) {
      struct OkAction {
        int32_t qb_Arranger::*dialog;
        void (qb_Arranger::*action)();
      };
      static constexpr OkAction kActions[] = {
          {&qb_Arranger::UNIDLG_LOADMIX_I, &qb_Arranger::LoadMixFromDialog},
          {&qb_Arranger::UNIDLG_SAVEMIX_I, &qb_Arranger::SaveMixFromDialog},
          {&qb_Arranger::UNIDLG_WAVEXPORT_I, &qb_Arranger::ExportWavFromDialog},
          {&qb_Arranger::UNIDLG_AVIEXPORT_I, &qb_Arranger::ExportAviFromDialog},
          {&qb_Arranger::UNIDLG_SAMPLEIMPORT_I, &qb_Arranger::ImportSamplesFromDialog},
          {&qb_Arranger::UNIDLG_SAMPLEIMPORT_FX_I, &qb_Arranger::ImportSampleToFXStudio},
          {&qb_Arranger::UNIDLG_BMPLOAD_I, &qb_Arranger::LoadBackgroundPicture},
          {&qb_Arranger::UNIDLG_LOADTEXT_I, &qb_Arranger::LoadSpeechText},
          {&qb_Arranger::UNIDLG_SAVETEXT_I, &qb_Arranger::SaveSpeechText},
          {&qb_Arranger::UNIDLG_SAVESET_I, &qb_Arranger::SaveNoiseSetFromDialog},
          {&qb_Arranger::UNIDLG_LOADSET_I, &qb_Arranger::LoadNoiseSetFromDialog},
      };
      for (const OkAction& a : kActions) {
        if (this->*a.dialog != elementIndex) continue;
        guarded([&] { (this->*a.action)(); });
        break;
      }
    }
    if (elementIndex > 0 && (elementIndex == UNIDLG_SAMPLEIMPORT_I || elementIndex == UNIDLG_SAMPLEIMPORT_FX_I))
      stopPlayers();
    guarded([&] { app_.main().RefreshKeys(); });
    s.DialogModalFlag = false;
    s.FileDialogTitle.clear();
    s.FileDialogPending = false;
  } else {
    handled = 0;
  }
  // 3. After an OK, and after an end that came without an open dialog to
  // cancel, the surface is given back.
  if (is(befehlValue, "ok") || (ended && is(befehlValue, "cancel"))) {
    unlockSurface();
    normalCursor();
  }
  return handled;
}

// ---------------------------------------------------------------- mix actions

void qb_Arranger::LoadMixFromDialog() {
  AppState& s = app_.state;
  const std::string path = dialogAnswer(UNIDLG_LOADMIX_I, "GetFileName", "0");
  if (path.empty()) return;
  std::string type;
  guarded([&] { type = app_.services->mix.MixErkennung(path); });
  // Only a mix of the program's own format is loaded, and a damaged one is
  // refused here, while the song still has its own name; the check says so.
  bool loadable = false;
  guarded([&] { loadable = app_.services->mix.CheckMix(path); });
  loadable = loadable && is(type, mixfile::versionLabel(9668).c_str());
  if (!loadable) {
    unlockSurface();
    normalCursor();
    return;
  }
  s.CurrentMixPath = path;
  guarded([&] { app_.main().FindSoundBlockB(); });
  s.MixFolder = foundation().toolBox2.FindPath(path);
}

void qb_Arranger::SaveMixFromDialog() {
  const std::string path = dialogAnswer(UNIDLG_SAVEMIX_I, "GETselectedFILENAME");
  const std::string author = dialogAnswer(UNIDLG_SAVEMIX_I, "GETTEXT", "EDIT_SM_AUTHOR");
  const std::string title = dialogAnswer(UNIDLG_SAVEMIX_I, "GETTEXT", "EDIT_SM_TITLE");
  SaveMix(path, author, title);  // a mix not written is told there
}

void qb_Arranger::ExportWavFromDialog() {
  AppState& s = app_.state;
  std::string path = dialogAnswer(UNIDLG_WAVEXPORT_I, "GETselectedFILENAME");
  if (path.empty()) return;
  // A name the dialog took whole may have no room left for the ending: the
  // ending takes it from the name's end, and the question below shows the
  // name so made where a file has it.
  if (!endsWithNoCase(path, ".wav"))
    path = plat::files::folderOf(path) + plat::files::nameWithEnding(plat::files::fileName(path), ".wav");
  double bars = 0.0;
  guarded([&] { bars = proxy().R_GetMixLength(); });
  // A WAV file's sizes are 32-bit: a song longer than that holds (about six
  // and a half hours) cannot be one.
  constexpr double kFramesPerBar = 75600.0;
  constexpr double kMostWaveBytes = 4294967295.0 - 44.0;
  const bool tooLong = bars * kFramesPerBar * 4.0 > kMostWaveBytes;
  // A song without a clip has no sound: a WAV of nothing would only replace a good file.
  const bool empty = !(bars > 0.0);
  // A file of that name (a sound the song plays, an earlier export) is
  // replaced only when the person says so, as every save asks; a song that
  // cannot be exported is told so without the question.
  if (!empty && !tooLong && !guardedOr(false, [&] { return foundation().toolBox.OverwriteFile(path); })) return;
  s.MixWavesFolder = foundation().toolBox2.FindPath(path);
  auto* message = app_.features.published<skin::scenes::MessageController>();
  if (message != nullptr) {
    guarded([&] {
      message->ShowEscMessage(facade().GetKonstante("M_ESC_MIXEXPORT_TITLE"),
                              facade().GetKonstante("M_ESC_MIXEXPORT_TEXT"));
    });
  }
  // The engine reports nothing back: whether the file was written is read
  // from the file itself, so a failed export is said, as a failed save is.
  const plat::files::FileStatus before = plat::files::fileStatus(path);
  const bool stopped = !tooLong && !empty && exportSongUnlessStopped(path);
  const plat::files::FileStatus after = plat::files::fileStatus(path);
  // A sound the song plays, replaced by the export (the person said Yes), is
  // heard as the file holds it now, as after a save over a sample.
  const bool writtenOver = !stopped && before.file && after.file && after.lastWrite != before.lastWrite;
  if (writtenOver) guarded([&] { proxy().R_SoundFileChanged(path); });
  if (message != nullptr) message->escMessage = false;
  guarded([&] { app_.organizer().SceneSwitch(-1, std::array<int32_t, 10>{}, false); });
  // A sample of the pool written over shows its new length in the pool's list, when it shows.
  auto* pool = app_.features.published<skin::scenes::SamplePoolController>();
  if (writtenOver && pool != nullptr && app_.organizer().poolInUse())
    guarded([&] { pool->ChangePool(app_.organizer().actualScene(), true); });
  guarded([&] { facade().Scene_ResetSceneModal(); });
  guarded([&] { facade().UniversalBefehl("UB_UpdateWindow", {}); });
  normalCursor();
  // A stopped export is what the person asked for: the old file is as it was, nothing to say.
  if (stopped || (after.file && after.lastWrite != before.lastWrite)) return;
  // Said as it is: empty, too long, or failed with an old file kept, or with none written.
  const char* key = empty         ? "M_SONG_EMPTY_NOT_EXPORTED"
                    : tooLong     ? "M_SONG_TOO_LONG_TO_EXPORT"
                    : before.file ? "M_SONG_NOT_EXPORTED"
                                  : "M_SONG_NOT_WRITTEN";
  if (message != nullptr) guarded([&] { message->ShowNotice(key, path); });
}

// A long song is written for a while: the progress window shows it after
// half a second, at the foot of the note, and its Cancel stops the export.
bool qb_Arranger::exportSongUnlessStopped(const std::string& path) {
  std::optional<WorkInSteps> work;
  if (app_.services != nullptr)
    work.emplace(
        app_.services->windows.progressWindow(),
        guardedOr(std::string(), [&] { return facade().GetKonstante("M_ESC_MIXEXPORT_TITLE"); }), kExportSteps,
        guardedOr(plat::gui::Hwnd{0}, [&] {
          return static_cast<plat::gui::Hwnd>(facade().GetSceneWindowHwnd(app_.organizer().GetSceneIndex("DIALOGBOX")));
        }));
  // A close request while the song is written waits for the file: the program then ends with it whole.
  if (work) work->finishBeforeQuit();
  const auto end = guardedOr(qb_AudioProxy::ExportEnd::Failed, [&] {
    return proxy().R_ExportAudioMixInSteps(
        path, [&](double done) { return !work || work->next(static_cast<std::size_t>(done * kExportSteps)); });
  });
  return end == qb_AudioProxy::ExportEnd::Stopped;
}

void qb_Arranger::ExportAviFromDialog() {
  auto* video = app_.features.published<skin::scenes::VideoExportController>();
  if (video == nullptr) return;
  video->finalPath = dialogAnswer(UNIDLG_AVIEXPORT_I, "GETselectedFILENAME");
  video->CheckFinalPath();
}
