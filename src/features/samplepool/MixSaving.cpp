// Saving the arrangement for the main file menu, running a wizard program
// modally, and the texts of the language library.
#include "control/AppContext.h"
#include "engine/ProgramServices.h"
#include "features/samplepool/allSamples.h"
#include "foundation/Guarded.h"
#include "foundation/WorkInSteps.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/gui/Process.h"
#include "platform/language/LanguageLibrary.h"
#include "platform/text/Text.h"
#include "skin/scenes/FeatureViews.h"

namespace files = plat::files;
namespace text = plat::text;

namespace {

std::string folderOfMix(const std::string& path) {
  // The last separator decides: a folder may hold the file's own name.
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The program and its arguments of a command line: blank-separated words,
// a word in double quotes kept whole.
std::vector<std::string> splitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, inWord = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

}  // namespace

bool allSamples::SaveCurrentMix() {
  AppState& s = app_.state;
  // 1.
  if (s.CurrentMixPath.empty()) return false;
  // 5 to 7 first: a mix that was not written changes no name or folder and
  // keeps its undo history, its changes are still unsaved.
  if (!writeMix(s.CurrentMixPath)) return false;
  // 2.
  s.LastMixPath = s.CurrentMixPath;
  // 3.
  const std::string name = files::fileName(s.CurrentMixPath);
  s.DisplayTexts[1].NameText = name;
  // The arranger as the scenes see it: the name display it publishes.
  const auto& arranger = app_.features.view<skin::scenes::ArrangerController>();
  guarded([&] { app_.skinEngine().SetText(arranger.DISPLAY_NAME_I, name, "", ""); });
  guarded([&] { app_.skinEngine().RefreshElement(arranger.DISPLAY_NAME_I); });
  // 4.
  s.MixFolder = folderOfMix(s.CurrentMixPath);
  if (app_.services != nullptr) guarded([&] { app_.services->proxy.R_ClearUndoStack(); });
  return true;
}

bool allSamples::writeMix(const std::string& path) {
  guarded([&] { app_.main().MixPersistenzenSchreiben(); });
  bool written = false;
  if (app_.services == nullptr) return written;
  // A mix that embeds long samples is written for a while: the progress
  // window shows it after half a second, and its Cancel stops the save.
  WorkInSteps work(app_.services->windows.progressWindow(),
                   guardedOr(std::string(), [&] { return app_.skinEngine().GetKonstante("M_SAVE_PROGRESS"); }),
                   WorkInSteps::kParts);
  guarded([&] {
    written = app_.services->mix.SaveFinalMix(path, app_.state.MixAuthor, app_.state.MixTitle, 1,
                                              [&](double done) { return work.nextPart(done); });
  });
  return written;
}

void allSamples::SaveExportTempMix() {
  // 1, 2. The temporary copy is written without touching the edited mix's
  // undo history: the wizards read the file, the user goes on editing.
  const std::string path = app_.state.ProgramFolder + "export_temp.mix";
  writeMix(path);
  // 3. Nothing is loaded back: the engine already holds what the file holds.
}

bool allSamples::ShellModal(const std::string& commandLine) {
  if (app_.services == nullptr) return false;
  WindowServiceValues& flags = app_.services->windows.values;
  // 1 to 3.
  flags.ConversionPollFlag = true;
  std::vector<std::string> argv = splitCommandLine(commandLine);
  flags.ExternalModalFlag = 1;
  // 4. The window system goes on dispatching while the program runs, so the
  // timer window's display and conversion timers keep working. A program
  // that is not there returns at once.
  const bool there = !argv.empty() && files::fileExists(argv[0]);
  if (there) {
    argv[0] = files::toHost(argv[0]).string();
    guarded([&] { plat::gui::runProgramAndWait(argv); });
  }
  // 5, 6.
  guarded([&] {
    auto& ws = plat::gui::ws();
    const auto background = static_cast<plat::gui::Hwnd>(app_.skinEngine().GetSceneWindowHwnd(0));
    if (background == 0) return;
    ws.setWindowPos(background, plat::gui::HwndNoTopmost, 0, 0, 0, 0, plat::gui::swp::NoMove | plat::gui::swp::NoSize);
    ws.bringToTop(background);
    ws.enable(background, true);
  });
  flags.ExternalModalFlag = 0;
  return there;
}

std::string allSamples::StripLineBreaks(const std::string& t) {
  std::string out;
  for (char c : t)
    if (c != '\r' && c != '\n' && c != '\0') out.push_back(c);
  return text::trim(out);
}

std::string allSamples::GetLanguageString(const std::string& section, const std::string& key, const std::string& text3,
                                          const std::string& text4) {
  return plat::language::GetString(section, key, text3, text4);
}
