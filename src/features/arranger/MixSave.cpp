// The one save of the song as a mix file, whichever door asks: the track
// window's "Save mix…", the File menu's Save and Save as, Ctrl+S; and the
// wizards' copy of the song.
#include "control/KeptWork.h"
#include "engine/ProgramServices.h"
#include "engine/qb_AudioProxy.h"
#include "engine/qb_Mix.h"
#include "features/arranger/qb_Arranger.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "foundation/WorkInSteps.h"
#include "platform/files/Changes.h"
#include "platform/files/Files.h"
#include "skin/engine/SkinEngineFacade.h"
#include "skin/scenes/DisplayModes.h"

bool qb_Arranger::SaveMix(const std::string& path, const std::string& author, const std::string& title) {
  if (path.empty()) return false;
  // Another mix of that name, its letters in any case, is replaced only when
  // the person says so; the song's own file is saved over without a question.
  const std::string& own = app_.state.CurrentMixPath;
  const bool ownFile = !own.empty() && plat::files::toHost(own) == plat::files::toHost(path);
  if (!ownFile && !guardedOr(false, [&] { return foundation().toolBox.OverwriteFile(path); })) return false;
  // Saving the song's own file is the person's Save of it: it replaces
  // that file as the Yes to the question does another.
  if (ownFile) plat::files::confirmReplace(path);
  if (!writeMix(path, author, title)) return false;
  // Only a mix written whole changes the song's name, folder, title and
  // author and empties its undo history: after a failed save the changes
  // are still unsaved, under the name they had.
  AppState& s = app_.state;
  s.CurrentMixPath = path;
  s.LastMixPath = path;
  s.MixAuthor = author;
  s.MixTitle = title;
  const std::string name = plat::files::fileName(path);
  showSongName(name);
  s.MixFolder = plat::files::folderOf(path);
  s.rememberMix(path);
  guarded([&] { app_.main().SongSaved(); });
  keptwork::songWord();
  return true;
}

void qb_Arranger::showSongName(const std::string& name) {
  AppState& s = app_.state;
  s.DisplayTexts[kMainDisplayContext].NameText = name;
  s.DisplayTexts[kNoiseDisplayContext].NameText = name;
  // A song started or saved from under another scene (the File menu is on
  // each) leaves that scene's name in the display: it comes with its scene.
  const std::string scene = guardedOr(std::string(), [&] { return app_.organizer().actualScene(); });
  if (!skin::scenes::showsSongName(skin::scenes::displayModeOf(app_.features, scene))) return;
  guarded([&] { facade().SetText(DISPLAY_NAME_I, name, "", ""); });
  guarded([&] { facade().RefreshElement(DISPLAY_NAME_I); });
}

bool qb_Arranger::SaveExportTempMix() {
  // The wizards read the file while the person goes on editing: the song's
  // name and undo history stay, and nothing is loaded back.
  return writeMix(app_.state.ProgramFolder + "export_temp.mix", app_.state.MixAuthor, app_.state.MixTitle);
}

bool qb_Arranger::writeMix(const std::string& path, const std::string& author, const std::string& title) {
  if (app_.services == nullptr) return false;
  guarded([&] { app_.main().MixPersistenzenSchreiben(); });
  // A mix that carries long samples is written for a while: the progress
  // window shows it after half a second, and its Cancel stops the save.
  WorkInSteps work(app_.services->windows.progressWindow(),
                   guardedOr(std::string(), [&] { return facade().GetKonstante("M_SAVE_PROGRESS"); }),
                   WorkInSteps::kParts);
  // A close request while the mix is written waits for it: the program then ends with the song saved.
  work.finishBeforeQuit();
  return guardedOr(false, [&] {
    return app_.services->mix.SaveFinalMix(path, author, title, 1, [&](double done) { return work.nextPart(done); });
  });
}
