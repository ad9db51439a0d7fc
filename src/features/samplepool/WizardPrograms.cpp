// Running a wizard program modally for the main file menu, and the texts of
// the language library.
#include "control/AppContext.h"
#include "engine/ProgramServices.h"
#include "features/samplepool/allSamples.h"
#include "foundation/Guarded.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/gui/Process.h"
#include "platform/language/LanguageLibrary.h"
#include "platform/text/Text.h"
#include "skin/scenes/FeatureViews.h"

namespace files = plat::files;
namespace text = plat::text;

namespace {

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
