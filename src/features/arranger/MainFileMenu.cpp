#include "features/arranger/MainFileMenu.h"

#include <algorithm>

#include "control/AppContext.h"
#include "engine/MixSamplesInside.h"
#include "engine/ProgramServices.h"
#include "engine/qb_AudioProxy.h"
#include "engine/qb_Mix.h"
#include "features/arranger/qb_Arranger.h"
#include "features/samplepool/allSamples.h"
#include "foundation/Guarded.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/menulib/MenuLibrary.h"
#include "platform/opensavedlg/OpenSaveDialog.h"
#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"
#include "skin/scenes/FeatureViews.h"

namespace text = plat::text;

namespace {

struct Item {
  int32_t id;
  const char* textKey;
  const char* image;
  int32_t group;
};
constexpr Item kItems[] = {
    {1, "T_MainMenu_NewMix", "Graphics\\MainMenu\\new.png", 0},
    {2, "T_MainMenu_OpenMix", "Graphics\\MainMenu\\open.png", 0},
    {3, "T_MainMenu_SaveMix", "Graphics\\MainMenu\\save.png", 0},
    {4, "T_MainMenu_SaveMixAs", "Graphics\\MainMenu\\saveas.png", 0},
    {5, "T_MainMenu_ImportSamples", "Graphics\\MainMenu\\importsample.png", 0},
    {6, "T_MainMenu_RunOutputWizard", "Graphics\\MainMenu\\output.png", 1},
    {7, "T_MainMenu_RunCDWizard", "Graphics\\MainMenu\\cd.png", 0},
    {8, "T_MainMenu_RunUploadWizard", "Graphics\\MainMenu\\upload.png", 0},
};

std::string language(const std::string& key) { return allSamples::GetLanguageString("QuelboMainApp", key, "", ""); }

std::string withoutLineBreaks(std::string t) {
  t.erase(std::remove(t.begin(), t.end(), '\n'), t.end());
  t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
  return t;
}

}  // namespace

MainFileMenu::SaveResult MainFileMenu::ParseSaveResult(const std::string& result) {
  SaveResult out;
  out.path = result.substr(0, result.find('|'));
  const std::size_t author = text::findNoCase(result, "|MixAuthor");
  const std::size_t title = text::findNoCase(result, "|MixTitle");
  // Each marker is followed by one separator character.
  if (author != std::string::npos && author + 11 <= result.size()) out.author = result.substr(author + 11);
  if (title != std::string::npos) {
    const std::size_t start = title + 10;
    const std::size_t end = author != std::string::npos && author > title ? author : result.size();
    if (start < end) out.title = result.substr(start, end - start);
  }
  out.wizard = text::findNoCase(result, "|QuelboVideoWizard") != std::string::npos;
  if (out.wizard) {
    // The wizard's marker ends the text; it is no part of a field.
    for (std::string* field : {&out.author, &out.title}) {
      const std::size_t at = text::findNoCase(*field, "|QuelboVideoWizard");
      if (at != std::string::npos) field->erase(at);
    }
  }
  return out;
}

std::string MainFileMenu::WizardCommandLine(const std::string& program, const std::string& mix,
                                            const std::string& switches, int64_t handle, const std::string& productId) {
  return program + "\"" + mix + "\"" + switches + std::to_string(handle) + " /parentproductid " + productId;
}

int64_t MainFileMenu::background() const {
  int32_t h = 0;
  guarded([&] { h = app_.skinEngine().GetSceneWindowHwnd(0); });
  return h;
}

void MainFileMenu::ShowContext(int32_t x, int32_t y) {
  const auto h = static_cast<plat::gui::Hwnd>(background());
  if (plat::menulib::InitCommandBars(h) != 1) return;
  const std::string appFolder = app_.state.ProgramFolder;
  for (const Item& item : kItems) plat::menulib::AddMenuImage(appFolder + item.image, item.id, 0, 0);
  for (const Item& item : kItems)
    plat::menulib::AddMenuControl(language(item.textKey), item.id, -1, item.id, item.group);
  const std::vector<std::string>& recent = app_.state.RecentMixes;
  for (std::size_t i = 0; i < recent.size(); ++i) {
    const std::size_t cut = recent[i].rfind('\\');
    if (cut == std::string::npos) continue;  // left out; the others keep their numbers
    plat::menulib::AddRecentFile(recent[i].substr(cut + 1), int32_t(10 + i + 1));
  }
  WindowServiceValues* flags = app_.services != nullptr ? &app_.services->windows.values : nullptr;
  if (flags != nullptr) {
    flags->ExternalModalFlag = 1;
    flags->ConversionPollFlag = true;
  }
  const int32_t id = plat::menulib::ShowMenu(h, x, y, 32);
  guarded([&] { act(id); });
  if (flags != nullptr) flags->ExternalModalFlag = 0;
}

void MainFileMenu::act(int32_t id) {
  AppState& s = app_.state;
  switch (id) {
    case 1:
      app_.features.view<ArrangerController>().OrganizeContextMenu("K_RESET_ALL");
      return;
    case 2: {
      const std::string path = withoutLineBreaks(
          plat::opensavedlg::ShowOpenDialog("", "*.mix", "*.mix", 0, "Quelbo Mix Files (*.mix)|*.mix||",
                                            static_cast<plat::gui::Hwnd>(background()), s.MixFolder));
      openMix(path);
      return;
    }
    case 3:
      arranger_.SaveMix(s.CurrentMixPath, s.MixAuthor, s.MixTitle);
      return;
    case 4:
      saveAs();
      return;
    case 5: {
      std::string names = plat::opensavedlg::ShowOpenDialog(
          language("T_DialogSampleImport_Caption"), "", "", 0,
          language("T_DialogSampleImport_FileFilter") + " (*.wav;*.mp3)|*.wav;*.mp3||",
          static_cast<plat::gui::Hwnd>(background()), s.LastImportFolder);
      names = allSamples::StripLineBreaks(names);
      if (!names.empty()) arranger_.rememberImportFolder(names);
      if (!names.empty()) app_.features.view<skin::scenes::SamplePoolController>().ImportDroppedFiles(names);
      return;
    }
    case 6:
    case 7:
    case 8:
      runWizard(id);
      return;
    default:
      if (id >= 11 && std::size_t(id - 10) <= s.RecentMixes.size()) openMix(s.RecentMixes[std::size_t(id - 11)]);
      return;
  }
}

void MainFileMenu::remember(const std::string& path) { app_.state.rememberMix(path); }

void MainFileMenu::openMix(const std::string& path) {
  if (path.empty() || !plat::files::fileExists(path) || plat::files::fileLength(path) <= 10) return;
  // A damaged mix is refused before anything changes: the song, its name,
  // the recent list, title and author stay, so the next save cannot write
  // the song over the damaged file under its name.
  bool loadable = false;
  if (app_.services != nullptr) guarded([&] { loadable = app_.services->mix.CheckMix(path); });
  if (!loadable) return;
  // Changes are not thrown away unasked: the arranger asks, and loads the
  // chosen mix once the user agrees.
  if (const std::string lost = guardedOr(std::string(), [&] { return app_.main().WorkToLose(false); }); !lost.empty()) {
    arranger_.AskToOpenMix(path, lost);
    return;
  }
  if (app_.services == nullptr) return;
  AppState& s = app_.state;
  // The song's name and tempo show as soon as the engine holds its clips,
  // before a long read of its sounds.
  const auto taken = [&] {
    // A mix that carries its samples is saved with them again: the switch follows the mix.
    arranger_.saveImports = mixfile::carriesSamples(path);
    s.CurrentMixPath = path;
    remember(path);
    s.LastMixPath = s.CurrentMixPath;
    guarded([&] { s.MixAuthor = app_.services->mix.ReadAutor(s.CurrentMixPath); });
    guarded([&] { s.MixTitle = app_.services->mix.ReadTitel(s.CurrentMixPath); });
    guarded([&] { s.MixLength = app_.services->proxy.R_GetMixLength(); });
    guarded([&] { app_.main().MixPersistenzenAnwenden(); });
  };
  bool loaded = false;
  guarded([&] { loaded = app_.services->mix.ReadPersistenz(path, false, taken); });
  if (!loaded) return;
  guarded([&] { app_.main().SongSaved(); });
}

void MainFileMenu::saveAs() {
  AppState& s = app_.state;
  SkinEngineFacade& skin = app_.skinEngine();
  guarded([&] { s.FileDialogCaption = skin.GetKonstante(skin.GetElemetSpecial(arranger_.UNIDLG_SAVEMIX_I, "TITEL")); });
  const std::string filter = language("T_FileFilter_Mix") + " (*.mix)|*.mix|" + language("T_FileFilter_Mp3") +
                             " (*.mp3)|*.mp3|" + language("T_FileFilter_Mp4") + " (*.mp4)|*.mp4||";
  const std::string result = withoutLineBreaks(plat::opensavedlg::ShowSaveDialogWithWizards(
      s.FileDialogCaption, language("T_DialogSave_btnOutputWizard"), language("T_DialogSave_lblTitle"),
      language("T_DialogSave_lblAuthor"), s.MixTitle, s.MixAuthor, "*.mix", s.CurrentMixPath, 0, filter,
      static_cast<plat::gui::Hwnd>(background())));
  if (result.empty()) return;
  const SaveResult r = ParseSaveResult(result);
  if (app_.services != nullptr) guarded([&] { s.MixLength = app_.services->proxy.R_GetMixLength(); });
  if (r.wizard) {
    // The wizard works on the song as it is now, written for it under the title and author given.
    s.MixAuthor = r.author;
    s.MixTitle = r.title;
    guarded([&] { app_.organizer().SzenenUmschalten("MAIN"); });
    // A song that could not be written for it is told, and no wizard starts on an older one.
    if (!guardedOr(false, [&] { return arranger_.SaveExportTempMix(); })) return;
    // Started from here the switches have two blanks between them.
    startWizard("Wizards\\QuelboOutputWizard.exe ", " /runwizardascomponent  /quelbohwnd ");
    return;
  }
  if (result.size() <= 10 || r.path.empty()) return;
  // A mix that was not written keeps its old name, title and author.
  if (guardedOr(false, [&] { return arranger_.SaveMix(r.path, r.author, r.title); })) remember(r.path);
}

void MainFileMenu::runWizard(int32_t id) {
  if (!guardedOr(false, [&] { return arranger_.SaveExportTempMix(); })) return;  // told; no wizard on an older song
  if (id == 6) guarded([&] { app_.organizer().SzenenUmschalten("MAIN"); });
  const char* program = id == 6   ? "Wizards\\QuelboOutputWizard.exe "
                        : id == 7 ? "Wizards\\QuelboCDWizard.exe "
                                  : "Wizards\\QuelboClipUpload.exe ";
  startWizard(program);
}

void MainFileMenu::startWizard(const std::string& program, const std::string& switches) {
  AppState& s = app_.state;
  auto* pool = app_.features.published<skin::scenes::SamplePoolController>();
  if (pool == nullptr) return;
  // The wizard gets the song as it is now: the mix just written for it.
  const bool ran = guardedOr(false, [&] {
    return pool->RunProgramModal(
        WizardCommandLine(program, s.ProgramFolder + "export_temp.mix", switches, background(), s.ProductId));
  });
  if (!ran)
    app_.features.view<skin::scenes::MessageController>().ShowNotice(
        "M_NO_WIZARD", plat::files::currentFolder() + text::trim(program));
  raiseBackground();
}

// After a wizard the background window comes back on top of the window
// order, where it was and as large as it was.
void MainFileMenu::raiseBackground() {
  guarded([&] {
    if (plat::gui::running()) plat::gui::ws().bringToTop(static_cast<plat::gui::Hwnd>(background()));
  });
}
