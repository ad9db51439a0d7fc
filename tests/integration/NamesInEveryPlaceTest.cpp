// Names in the scripts people name their files in, in every place a person
// reads one: a clip, the pool's row and its tip, the explorer, the file
// dialog's list, its tip and "Look in", a name dialog while typing, the Mix
// display and a message. Each row is two names of one script alike at their
// end and apart at their beginning: each place draws them apart, so no name
// is a row of missing-letter boxes, an emoji sequence is one sign, and a name
// cut to its place keeps its beginning in view whichever way it reads. Every
// tip stays inside the screen.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <regex>
#include <fstream>

#include "ProgramFixture.h"
#include "features/message/qb_Message.h"
#include "foundation/ExplorerHost.h"
#include "platform/audioengine/entry/EngineState.h"
#include "platform/filedialog/FileDialog.h"
#include "platform/gfx/Clusters.h"
#include "platform/gfx/SurfaceTools.h"
#include "skin/elements/dialogs/MCUnidialog.h"
#include "support/WaveFiles.h"

using namespace programtest;

// Named: the test program is compiled in batches of files.
namespace every_place {

namespace ae = plat::audioengine;
namespace wave = testsupport::wave;

constexpr int kBarFrames = 75600;  // one bar at the demo tempo, 140 BPM

struct NamePair {
  const char* script;
  std::string one;
  std::string other;
};

// Two names of a script, alike at the end. Where the letters of a script
// were drawn as boxes, its two first words have as many characters, so that
// the boxes would draw alike.
const NamePair kPairs[] = {
    {"Latin with stacked Vietnamese accents", "Bài hát mới nhất của tôi.wav", "Nhạc sống mới nhất của tôi.wav"},
    {"Cyrillic", "Песня для вечеринки в субботу.wav", "Бочка для вечеринки в субботу.wav"},
    {"Greek", "Τύμπανο για το πάρτι του Σαββάτου.wav", "Κιθάρα για το πάρτι του Σαββάτου.wav"},
    {"Arabic with Persian digits", "أغنية ريمكس ۲۰۲۴ الجديدة.wav", "طبلة ريمكس ۲۰۲۴ الجديدة.wav"},
    {"Arabic after digits", "2024 ريمكس.wav", "1999 ريمكس.wav"},
    {"Arabic, two words", "أمين مطبع.wav", "سامي مطبع.wav"},
    {"Hebrew with Latin", "שיר 2 mix.wav", "ים 2 mix.wav"},
    {"Hebrew with brackets", "לה-12 (גרסה 3).wav", "דו-12 (גרסה 3).wav"},
    {"Hebrew, two words", "ליין היפר.wav", "באס היפר.wav"},
    {"Devanagari", "गीत ग्रूव नया मिक्स.wav", "ताल ग्रूव नया मिक्स.wav"},
    {"Bengali", "গান নতুন মিক্স সংস্করণ.wav", "ঢোল নতুন মিক্স সংস্করণ.wav"},
    {"Thai", "ฉิ่ง กลองชุด ใหม่ล่าสุด.wav", "ฆ้อง กลองชุด ใหม่ล่าสุด.wav"},
    {"Tamil with vowel signs on letters two faces have", "போல பாடல்.wav", "வார பாடல்.wav"},
    {"Korean", "노래 새로운 믹스 버전.wav", "북소 새로운 믹스 버전.wav"},
    {"Chinese", "歌曲新的混音版本.wav", "鼓声新的混音版本.wav"},
    {"Japanese", "うたの新しいミックス.wav", "たいこ新しいミックス.wav"},
    {"emoji sequence", "\U0001F469\U0001F3FD\u200D\U0001F3A4 singer of the year.wav",
     "\U0001F469\U0001F3FD\U0001F3A4 singer of the year.wav"},
    {"flag", "\U0001F1FB\U0001F1F3 Hà Nội mix.wav", "\U0001F1FB\u200C\U0001F1F3 Hà Nội mix.wav"},
    {"emoji sequences with a text-style part",
     "\U0001F64B\U0001F3FE\u200D\u2640\uFE0F \u2764\uFE0F\u200D\U0001F525 mix.wav",
     "\U0001F469\u200D\u2764\uFE0F\u200D\U0001F468 1\uFE0F\u20E3 mix.wav"},
};

// A name no tip holds on one line of the screen.
const std::string kVeryLong =
    "A very long name of a sound from an old library of loops, recorded live at the club on the second night of the "
    "long weekend, with the crowd singing along and the drummer counting in, take twelve of twenty.wav";

class NamesInEveryPlace : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    copyDemoLibrary(std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  void run(const std::string& lines, uint32_t ms = 300) {
    script(lines + "wait 100\n");
    ASSERT_TRUE(runFor(ms));
  }
  plat::Surface shot(plat::gui::Hwnd window, const plat::Rect& client) {
    auto& ws = plat::gui::ws();
    const plat::Point at = ws.clientToScreen(window, {client.left, client.top});
    return plat::copyRect(ws.screen(), plat::Rect::fromSize(at.x, at.y, client.width(), client.height()));
  }
  plat::Surface shotOf(const std::string& element) {
    const plat::Point a = pointIn(element, 0, 0), b = pointIn(element, 1, 1);
    return plat::copyRect(plat::gui::ws().screen(), {a.x, a.y, b.x, b.y});
  }
  qb_Message& message() { return *main->features().find<qb_Message>(); }
  // Every tip shown (a window of its own that never takes the focus) lies
  // inside the screen.
  void expectEveryTipOnTheScreen(const std::string& when) {
    auto& ws = plat::gui::ws();
    const plat::Size screen = ws.screenSize();
    for (const plat::gui::Hwnd h : ws.children(0)) {
      if (!ws.isShown(h) || !(ws.exStyleOf(h) & plat::gui::exstyle::NoActivate)) continue;
      const plat::Rect r = ws.windowRect(h);
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= screen.width && r.bottom <= screen.height)
          << when << ": \"" << ws.caption(h) << "\" at " << r.left << "," << r.top << " to " << r.right << ","
          << r.bottom;
    }
  }
  // The tip found by its text, shown.
  bool tipShown(const std::string& whole) {
    auto& ws = plat::gui::ws();
    const plat::gui::Hwnd tip = ws.findWindow(whole);
    return tip != 0 && ws.isShown(tip);
  }

  testsupport::TempDir outside;
};

TEST_F(NamesInEveryPlace, EachScriptIsDrawnWholeAndToldApartWithItsBeginningInView) {
  // A folder per row named in its script, holding the row's two names; a
  // folder of the very long name.
  std::vector<std::filesystem::path> folders;
  for (const NamePair& p : kPairs) {
    const std::filesystem::path folder = outside.path() / (p.one.substr(0, p.one.find(' ')) + " 文件夹");
    for (const std::string* name : {&p.one, &p.other})
      ASSERT_TRUE(wave::writeSine(folder / *name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, kBarFrames)) << *name;
    folders.push_back(folder);
  }
  const std::filesystem::path longFolder = outside.path() / "long";
  ASSERT_TRUE(wave::writeSine(longFolder / kVeryLong, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, kBarFrames));
  started(false);
  ASSERT_TRUE(runFor(300));
  auto& ws = plat::gui::ws();
  // What each place drew of each name.
  std::map<std::string, std::map<std::string, plat::Surface>> drawn;

  // The clips: one bar each, every name on a track of its own.
  MCAppMaster2& m = *main->appMaster();
  const plat::gui::Hwnd arranger = ae::detail::state().arranger.hwnd;
  const int tracks = (ws.clientRect(arranger).height() - ae::detail::kRulerHeight) / ae::detail::kTrackHeight;
  int slot = 0;
  const auto dropOnATrack = [&](const std::filesystem::path& file) {
    const int track = slot % tracks, bar = 2 + 2 * (slot / tracks);
    ++slot;
    ElementControl* e = m.element(m.GetElementIndex("MA_TRACKWINDOW"));
    const plat::Point at = ws.clientToScreen(
        static_cast<plat::gui::Hwnd>(m.sceneWindow(m.GetSceneIndex("MAIN"))->hWnd()),
        {e->BLeft + bar * ae::detail::kBarWidth + 5,
         e->BTop + ae::detail::kRulerHeight + track * ae::detail::kTrackHeight + ae::detail::kTrackHeight / 2});
    run("drop " + pointText(at) + " " + file.string() + "\n");
    drawn[file.filename().string()]["clip"] =
        shot(arranger, plat::Rect::fromSize(bar * ae::detail::kBarWidth,
                                            ae::detail::kRulerHeight + track * ae::detail::kTrackHeight + 2,
                                            ae::detail::kBarWidth, ae::detail::kTrackHeight - 4));
    return at;
  };
  for (const NamePair& p : kPairs)
    for (const std::string* name : {&p.one, &p.other}) dropOnATrack(folders[std::size_t(&p - kPairs)] / *name);
  // Resting on a clip shows its name whole, on the screen.
  const plat::Point longClip = dropOnATrack(longFolder / kVeryLong);
  run("move " + pointText(longClip) + "\nmove " + pointText({longClip.x + 1, longClip.y}) + "\n", 1000);
  EXPECT_TRUE(m.FreeQuicktipShown) << "no name on resting on a clip";
  expectEveryTipOnTheScreen("a clip's tip");

  // The Mix display, as a saved mix's name shows there, and a message naming
  // the file; a name dialog while the name is typed.
  const int32_t display = m.GetElementIndex("MA_DISPLAY_NAME");
  for (const NamePair& p : kPairs)
    for (const std::string* name : {&p.one, &p.other}) {
      m.SetText(display, *name, "", "");
      m.RefreshElement(display);
      ASSERT_TRUE(runFor(50));
      drawn[*name]["Mix display"] = shotOf("MA_DISPLAY_NAME");
      message().ShowNotice("M_NO_HELPFILE", *name);
      ASSERT_TRUE(runFor(100));
      drawn[*name]["message"] = shotOf("DB_LABEL2");
      run("key down RETURN\nkey up RETURN\n");
      message().Ask(plainNameQuestion("Name of the sample:", ""));
      run("type " + *name + "\n");
      drawn[*name]["name dialog"] = shotOf("DB_TEXTEDIT");
      run("key down ESCAPE\nkey up ESCAPE\n");
    }

  // The pool's own sounds, where the dropped names are listed; its tip.
  clickOn("MA_SAMPLEPOOL");
  clickOn("SP_MYSOUNDS");
  const ae::detail::State& engine = ae::detail::state();
  for (int turns = 0; turns < 40; ++turns) {
    const int rowsShown = ws.clientRect(engine.archive.hwnd).height() / ae::detail::kArchiveRowHeight;
    std::optional<plat::Point> longOne;
    for (int row = engine.archiveFirstRow;
         row < std::min(int(engine.archiveRows.size()), engine.archiveFirstRow + rowsShown); ++row)
      for (const ae::detail::ArchiveClip& c : engine.archiveRows[std::size_t(row)]) {
        const plat::Rect cell =
            plat::Rect::fromSize(int(std::lround(c.x * ae::detail::kArchiveBeatWidth)),
                                 (row - engine.archiveFirstRow) * ae::detail::kArchiveRowHeight + 2,
                                 c.bars * ae::detail::kArchiveBeatWidth, ae::detail::kArchiveRowHeight - 4);
        drawn[c.sound.name]["pool row"] = shot(engine.archive.hwnd, cell);
        if (c.sound.name == kVeryLong && !drawn[kVeryLong].count("pool tip"))
          longOne = ws.clientToScreen(engine.archive.hwnd, {cell.left + 6, cell.top + cell.height() / 2});
      }
    if (longOne) {
      // Resting on it shows its whole name, on the screen.
      run("move " + pointText(*longOne) + "\nmove " + pointText({longOne->x + 1, longOne->y}) + "\n", 1000);
      EXPECT_TRUE(m.FreeQuicktipShown) << "no name on resting in the pool";
      expectEveryTipOnTheScreen("the pool's tip");
      drawn[kVeryLong]["pool tip"] = plat::Surface();
    }
    if (engine.archiveFirstRow + rowsShown >= int(engine.archiveRows.size())) break;
    const plat::Rect list = ws.windowRect(engine.archive.hwnd);
    run("move " + pointText({list.left + 5, list.top + 5}) + "\nwheel -1\n");
  }

  // The explorer on each folder.
  clickOn("SP_EXPLORER");
  plat::explorer::QBExplorer& qbe = main->services().windows.explorerHost().qbe();
  const plat::Rect pane = ws.clientRect(qbe.hWnd());
  for (const std::filesystem::path& folder : folders) {
    qbe.setFolder(plat::files::toWindows(folder));
    ASSERT_TRUE(runFor(50));
    for (std::size_t i = 0; i < qbe.entries().size(); ++i)
      drawn[qbe.entries()[i].name]["explorer"] =
          shot(qbe.hWnd(), plat::Rect::fromSize(0, int(i) * qbe.rowHeight(), pane.width(), qbe.rowHeight()));
  }
  // Resting on a name the pane cuts shows it whole, on the screen.
  qbe.setFolder(plat::files::toWindows(longFolder));
  ASSERT_TRUE(runFor(50));
  const plat::Rect paneOnScreen = ws.windowRect(qbe.hWnd());
  const int longRow = qbe.entries()[0].name == ".." ? 1 : 0;
  run("move " + pointText({paneOnScreen.left + 30, paneOnScreen.top + longRow * qbe.rowHeight() + 4}) + "\nwait 300\n",
      500);
  EXPECT_TRUE(tipShown(kVeryLong)) << "no whole name on resting in the explorer";
  expectEveryTipOnTheScreen("the explorer's tip");
  showScene("MAIN");

  // The file dialog on each folder: its list, then its tip and "Look in".
  const auto openOn = [&](const std::filesystem::path& folder) {
    menuEntry(5);  // "Import samples..."
    typeName(plat::files::toWindows(folder));
    return dialog("MA_UNIDLG_SAMPLEIMPORT", "Import samples");
  };
  const auto widgetOf = [&]() -> const plat::filedialog::FileDialog& {
    auto* element = dynamic_cast<ui::MCUnidialog*>(m.element(m.GetElementIndex("MA_UNIDLG_SAMPLEIMPORT")));
    return element->host()->control().widget();
  };
  constexpr int kListLeft = 100, kListTop = 62, kListRow = 13;
  for (const std::filesystem::path& folder : folders) {
    const plat::gui::Hwnd box = openOn(folder);
    ASSERT_NE(box, 0u) << folder;
    const plat::Rect r = ws.clientRect(box);
    const std::vector<std::string> lines = widgetOf().lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
      drawn[lines[i]]["file list"] =
          shot(box, plat::Rect::fromSize(kListLeft, kListTop + int(i) * kListRow, r.width() - kListLeft - 8, kListRow));
    run("key down ESCAPE\nkey up ESCAPE\n");
  }
  {
    const plat::gui::Hwnd box = openOn(longFolder);
    ASSERT_NE(box, 0u);
    const plat::Rect r = ws.windowRect(box);
    const std::vector<std::string> lines = widgetOf().lines();
    const int row = int(std::find(lines.begin(), lines.end(), kVeryLong) - lines.begin());
    run("move " + pointText({r.left + kListLeft + 40, r.top + kListTop + row * kListRow + 6}) + "\nwait 300\n", 500);
    EXPECT_TRUE(tipShown(kVeryLong)) << "no whole name on resting in the file list";
    expectEveryTipOnTheScreen("the file list's tip");
    run("key down ESCAPE\nkey up ESCAPE\n");
  }

  EXPECT_TRUE(drawn[kVeryLong].count("pool tip")) << "the very long name is not in the pool";

  // Every place drew each row's two names apart.
  for (const NamePair& p : kPairs)
    for (const char* place : {"clip", "pool row", "explorer", "file list", "Mix display", "message", "name dialog"}) {
      SCOPED_TRACE(std::string(p.script) + " in the " + place);
      ASSERT_TRUE(drawn[p.one].count(place) && drawn[p.other].count(place)) << "not shown";
      EXPECT_GT(plat::countDifferentPixels(drawn[p.one][place], drawn[p.other][place]), 10)
          << p.one << " and " << p.other << " look the same: boxes, an emoji apart, or their beginnings cut away";
    }

  // "Look in" on a path with folders written right to left: each folder's
  // name reads in its own order, the folders in the path's, as the same path
  // does whose right-to-left names each end in a left-to-right mark.
  const std::filesystem::path mixed = outside.path() / "2026" / "ديسمبر" / "שבוע 51" / "주말";
  const std::filesystem::path marked = outside.path() / "2026" / "ديسمبر\u200E" / "שבוע 51\u200E" / "주말";
  std::map<std::string, plat::Surface> lookIn;
  for (const std::filesystem::path& folder : {mixed, marked}) {
    std::filesystem::create_directories(folder);
    const plat::gui::Hwnd box = openOn(folder);
    ASSERT_NE(box, 0u);
    const plat::Rect r = ws.clientRect(box);
    lookIn[folder.string()] = shot(box, plat::Rect::fromSize(kListLeft, 24 + 8, r.width() - kListLeft - 66, 22));
    run("key down ESCAPE\nkey up ESCAPE\n");
  }
  EXPECT_EQ(plat::countDifferentPixels(lookIn[mixed.string()], lookIn[marked.string()]), 0)
      << "\"Look in\" orders the path as one text: the right-to-left folders swap";

  // A path too long for "Look in" shows whole on resting, on the screen.
  std::filesystem::path deep = longFolder;
  for (const char* name : {"Ударные петли и наборы", "каждый час новые", "second night of the long weekend"})
    deep /= name;
  std::filesystem::create_directories(deep);
  const plat::gui::Hwnd box = openOn(deep);
  ASSERT_NE(box, 0u);
  const plat::Rect r = ws.windowRect(box);
  run("move " + pointText({r.left + kListLeft + 60, r.top + 24 + 8 + 11}) + "\nwait 300\n", 500);
  EXPECT_TRUE(tipShown(plat::files::toWindows(deep) + "\\")) << "no whole path on resting on \"Look in\"";
  expectEveryTipOnTheScreen("the tip of \"Look in\"");
  run("key down ESCAPE\nkey up ESCAPE\n");
}

}  // namespace every_place

// Long texts in the scripts people write in, where a person reads them: the
// notice of every door that fails to write, naming paths of 200 letters in
// Thai, Arabic, Chinese and emoji made from the system's Unicode data (the
// names CLDR gives the languages in each, the emoji list's sequences), a
// name typed into the name dialog. After
// every step the program's text-whole promise holds: the fixture fails the
// step where a text showed cut, naming it.
namespace long_texts {

const std::filesystem::path kEmojiList = "/usr/share/unicode/emoji/emoji-test.txt";
const std::filesystem::path kCldrMain = "/usr/share/unicode/cldr/common/main";
constexpr std::size_t kPathLetters = 200;

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::size_t lettersIn(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t at = 0; at < text.size(); at = plat::clusters::next(text, at)) ++n;
  return n;
}

// A Windows path of folders named by the words, to kPathLetters letters.
std::string pathOf(const std::vector<std::string>& words) {
  std::string path = "C:\\Quelbo";
  for (std::size_t i = 0; lettersIn(path) < kPathLetters - 10 && !words.empty(); ++i)
    path += "\\" + words[i % words.size()];
  return path + "\\song.mix";
}

// The names of the languages as the language's own CLDR file writes them.
std::vector<std::string> languageNames(const std::string& locale) {
  const std::string data = readFile(kCldrMain / (locale + ".xml"));
  const std::regex name("<language type=\"[a-z]+\">([^<&]+)</language>");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(data.begin(), data.end(), name); it != std::sregex_iterator() && out.size() < 60;
       ++it)
    out.push_back((*it)[1]);
  return out;
}

// Runs of the emoji list's fully qualified sequences, a few to a folder.
std::vector<std::string> emojiWords() {
  std::istringstream in(readFile(kEmojiList));
  const std::regex line("^([0-9A-F ]+?)\\s*; fully-qualified\\s*#\\s*(\\S+)");
  std::vector<std::string> out;
  std::string word;
  for (std::string l; std::getline(in, l) && out.size() < 60;) {
    std::smatch m;
    if (!std::regex_search(l, m, line)) continue;
    word += m[2];
    if (lettersIn(word) == 4) out.push_back(std::exchange(word, {}));
  }
  return out;
}

struct Script {
  const char* name;
  std::vector<std::string> words;
};

std::vector<Script> scripts() {
  return {{"Thai", languageNames("th")},
          {"Arabic", languageNames("ar")},
          {"Chinese", languageNames("zh")},
          {"emoji", emojiWords()}};
}

// The notices the doors that write show when the file cannot be written,
// and the second file a notice names after the long path, as it names it.
struct Door {
  const char* key;
  const char* second;
};
const Door kDoors[] = {
    {"M_MIX_NOT_SAVED", nullptr},
    {"M_MIX_TEMP_UNWRITABLE", "/tmp"},
    {"M_MIX_SAMPLE_UNREADABLE", "C:\\Quelbo\\Samples\\kick 01.wav"},
    {"M_MIX_NOT_SAVED_NEW", nullptr},
    {"M_MIX_TEMP_UNWRITABLE_NEW", "/tmp"},
    {"M_MIX_SAMPLE_UNREADABLE_NEW", "C:\\Quelbo\\Samples\\kick 01.wav"},
    {"M_SONG_NOT_EXPORTED", nullptr},
    {"M_SONG_NOT_WRITTEN", nullptr},
    {"M_WRITE_FAILED", nullptr},
    {"M_VIDEOEXPORT_FAILED", nullptr},
    {"M_VIDEOEXPORT_NOT_WRITTEN", nullptr},
    {"M_TAKE_HELD", nullptr},
    {"M_TAKE_KEPT", nullptr},
    {"M_WORK_KEPT", nullptr},
};

class LongTexts : public ProgramTest {
 protected:
  void run(const std::string& lines) {
    script(lines + "wait 100\n");
    ASSERT_TRUE(runFor(300));
  }
  qb_Message& message() { return *main->features().find<qb_Message>(); }
  void noticesShowWhole(bool namingTwo);
};

void LongTexts::noticesShowWhole(bool namingTwo) {
  if (!std::filesystem::exists(kEmojiList) || !std::filesystem::exists(kCldrMain))
    GTEST_SKIP() << "the Unicode data packages are not installed";
  started(false);
  ASSERT_TRUE(runFor(300));
  for (const Script& s : scripts()) {
    ASSERT_GE(s.words.size(), 10u) << s.name;
    const std::string path = pathOf(s.words);
    for (const Door& door : kDoors) {
      if ((door.second != nullptr) != namingTwo) continue;
      SCOPED_TRACE(std::string(door.key) + " naming paths in " + s.name);
      message().ShowNotice(door.key, door.second ? path + "\r\n" + door.second : path);
      run("");
      EXPECT_EQ(main->organizer().sceneOnTop(), "DIALOGBOX");
      run("key down RETURN\nkey up RETURN\n");
    }
  }
}

TEST_F(LongTexts, EveryFailureNoticeNamingAFileShowsItsPathWhole) { noticesShowWhole(false); }

TEST_F(LongTexts, EveryFailureNoticeNamingTwoFilesShowsThemWhole) { noticesShowWhole(true); }

// A name as long as a path's folders, in each script.
std::string longName(const Script& s) {
  std::string name;
  for (std::size_t i = 0; lettersIn(name) < 60; ++i) name += s.words[i % s.words.size()] + " ";
  return name;
}

TEST_F(LongTexts, ALongNameTypedScrollsInTheNameDialog) {
  if (!std::filesystem::exists(kCldrMain)) GTEST_SKIP() << "the Unicode data packages are not installed";
  started(false);
  ASSERT_TRUE(runFor(300));
  for (const Script& s : scripts()) {
    SCOPED_TRACE(s.name);
    message().Ask(plainNameQuestion("Name of the sample:", ""));
    run("type " + longName(s) + "\n");
    run("key down ESCAPE\nkey up ESCAPE\n");
  }
}

// A text of `letters` characters, `unit` again and again (the last one cut
// where the count ends, inside a letter or a sequence as it may be).
std::string textOf(std::u32string_view unit, std::size_t letters) {
  std::u32string all;
  while (all.size() < letters) all += unit;
  all.resize(letters);
  return plat::text::fromCharacters(all);
}

// A long path typed or pasted into a field in one step is taken in that
// step without holding the screen, in every field a person types into, and
// the field holds every letter of it (selected and copied whole); a feature
// that keeps the field's text has the whole of it after the step.
TEST_F(LongTexts, ALongTextTypedInOneStepHoldsNoScreenInAnyField) {
  const std::u32string_view kLatin = U"\\Quelbo\\Samples\\kick and snare loops ";
  const std::u32string_view kOthers =
      U"\\गीत नया मिक्स \\Bài hát mới e\u0301\u0323 \\ريمكس الجديدة "
      U"\\👩🏽‍🎤🇻🇳 "
      U"live ";
  started(false);
  ASSERT_TRUE(runFor(300));
  const auto escape = [&] { run("key down ESCAPE\nkey up ESCAPE\n"); };
  const struct {
    const char* field;
    std::function<void()> open;
    std::function<void()> close;
    std::function<std::string()> told = {};  // the text its feature holds, where one does
  } kFields[] = {
      {"the file dialog's name", [&] { chooseFromMenu(centreOf("MA_TRACKWINDOW"), 2, 7); }, escape},
      {"the name dialog",
       [&] {
         message().Ask(plainNameQuestion("Name of the sample:", ""));
         run("");
       },
       escape, [&] { return message().enteredText(); }},
      {"the voice generator's text",
       [&] {
         showScene("VOICEGENERATOR");
         clickOn("VG_TEXTFELD");
       },
       [&] { showScene("MAIN"); }},
      {"the video export's folder",
       [&] {
         showScene("MAIN");
         chooseFromMenu(centreOf("MA_TRACKWINDOW"), 4, 7);
         clickOn("VE_PATH");
       },
       [&] { clickOn("VE_CLOSE"); }},
  };
  const std::string selectAll = "key down CONTROL\nkey down A\nkey up A\nkey up CONTROL\n";
  for (const auto& f : kFields) {
    for (const auto& [letters, unit, script] :
         {std::tuple{1000, kLatin, "Latin"}, std::tuple{1000, kOthers, "other scripts"},
          std::tuple{10000, kLatin, "Latin"}}) {
      SCOPED_TRACE(std::string(f.field) + ": " + std::to_string(letters) + " letters in " + script);
      const std::string text = textOf(unit, std::size_t(letters));
      f.open();
      run(selectAll + "type " + text + "\n");
      if (f.told) {
        EXPECT_EQ(f.told(), text) << "the feature was told of another text";
      }
      plat::gui::ws().setClipboardText("");
      run("key down CONTROL\nkey down A\nkey up A\nkey down C\nkey up C\nkey up CONTROL\n");
      EXPECT_EQ(plat::gui::ws().clipboardText(), text);
      f.close();
    }
  }
}

}  // namespace long_texts

// Folders deep in the installation named in the scripts people write in, as
// long as a folder's name may be in bytes, with a long name at the bottom:
// every file dialog the program opens shows its path, its folders and files
// and its title whole, or ends a name cut by design in an ellipsis.
namespace long_texts {

constexpr int kDepth = 30;
constexpr std::size_t kNameBytes = 100;  // 30 of them and a file stay within a path's bytes

// Words of the script run together to about `bytes`, from the `first`.
std::string nameOfWords(const std::vector<std::string>& words, std::size_t first, std::size_t bytes) {
  std::string name;
  for (std::size_t i = first; i < first + words.size(); ++i) {
    const std::string& w = words[i % words.size()];
    if (name.size() + w.size() + 1 > bytes) break;
    name += (name.empty() ? "" : " ") + w;
  }
  return name;
}

std::vector<Script> deepScripts() {
  std::vector<Script> out = scripts();
  out.push_back({"Devanagari", languageNames("hi")});
  out.push_back({"Latin with combining marks", languageNames("vi")});
  return out;
}

// A file dialog and the way a person opens it: from a scene's menu (the
// entry `row` of `rows`), by buttons, or by keys.
struct FileDialogKind {
  const char* element;
  const char* extension;
  const char* scene;
  const char* menuOn;  // the background whose menu holds it ("" the track window's)
  int row, rows;
  std::vector<const char*> buttons;
  const char* keys;
};

const FileDialogKind kFileDialogs[] = {
    {"MA_UNIDLG_LOADMIX", ".mix", "MAIN", "", 1, 7, {}, nullptr},
    {"MA_UNIDLG_SAVEMIX", ".mix", "MAIN", "", 2, 7, {}, nullptr},
    {"MA_UNIDLG_WAVEXPORT", ".wav", "MAIN", "", 3, 7, {}, nullptr},
    {"MA_UNIDLG_SAMPLEIMPORT", ".wav", "MAIN", "", 5, 7, {}, nullptr},
    {"MA_UNIDLG_AVIEXPORT", ".avi", "MAIN", "", 4, 7, {"VE_BROWSE"}, nullptr},
    {"MA_UNIDLG_BMPLOAD", ".bmp", "MAIN", nullptr, 0, 0, {"MA_HELP", "OB_BROWSE"}, nullptr},
    {"MA_UNIDLG_SAMPLEIMPORT_FX", ".wav", "FXBOX", nullptr, 0, 0, {}, "CONTROL I"},
    {"MA_UNIDLG_LOADSET", ".nsf", "NOISEGENERATOR", "NG_BACKGROUND", 1, 2, {}, nullptr},
    {"MA_UNIDLG_SAVESET", ".nsf", "NOISEGENERATOR", "NG_BACKGROUND", 2, 2, {}, nullptr},
    {"MA_UNIDLG_LOADTEXT", ".txt", "VOICEGENERATOR", "VG_BACKGROUND", 1, 4, {}, nullptr},
    {"MA_UNIDLG_SAVETEXT", ".txt", "VOICEGENERATOR", "VG_BACKGROUND", 2, 4, {}, nullptr},
};

TEST_F(LongTexts, EveryFileDialogShowsAFolderDeepInLongNamesWhole) {
  if (!std::filesystem::exists(kEmojiList) || !std::filesystem::exists(kCldrMain))
    GTEST_SKIP() << "the Unicode data packages are not installed";
  // A deep folder per script, a long name of each kind at its bottom and on
  // the way down.
  std::vector<std::pair<std::string, std::string>> deep;  // the script, the Windows path
  for (const Script& s : deepScripts()) {
    ASSERT_GE(s.words.size(), 10u) << s.name;
    std::filesystem::path host = root.path() / "c" / "Quelbo" / "Mix";
    for (int level = 0; level < kDepth; ++level) host /= nameOfWords(s.words, std::size_t(level), kNameBytes);
    std::filesystem::create_directories(host);
    const std::string file = nameOfWords(s.words, 3, 240);
    for (const char* extension : {".mix", ".wav", ".avi", ".bmp", ".nsf", ".txt"}) {
      std::ofstream(host / (file + extension)) << "x";
      std::ofstream(host.parent_path() / (file + extension)) << "x";
    }
    deep.emplace_back(s.name, plat::files::toWindows(host));
  }
  started(false);
  ASSERT_TRUE(runFor(300));
  MCAppMaster2& m = *main->appMaster();
  // The path typed a folder a step, as a person types it, and Enter.
  const auto goTo = [&](const std::string& path) {
    std::string lines;
    for (std::size_t at = 0; at < path.size();) {
      const std::size_t end = std::min(path.find('\\', at), path.size());
      lines += "type " + path.substr(at, end + 1 - at) + "\nwait 10\n";
      at = end + 1;
    }
    script(lines + "key down RETURN\nkey up RETURN\nwait 100\n");
    ASSERT_TRUE(runFor(1000));
  };
  // Each kind in a folder of another script, the scripts taken in turn.
  std::size_t turn = 0;
  for (const FileDialogKind& kind : kFileDialogs) {
    const auto& [script, folder] = deep[turn++ % deep.size()];
    SCOPED_TRACE(std::string(kind.element) + " in a folder named in " + script);
    showScene(kind.scene);
    if (kind.menuOn != nullptr)
      chooseFromMenu(*kind.menuOn ? freeSpot(kind.menuOn) : centreOf("MA_TRACKWINDOW"), kind.row, kind.rows);
    for (const char* button : kind.buttons) clickOn(button);
    if (kind.keys != nullptr) {
      const std::string k = kind.keys, held = k.substr(0, k.find(' ')), key = k.substr(k.find(' ') + 1);
      run("key down " + held + "\nkey down " + key + "\nkey up " + key + "\nkey up " + held + "\n");
    }
    const skin::Variant h = m.UniversalBefehl("UB_UniDialog_Gethwnd", {skin::Variant(m.GetElementIndex(kind.element))});
    const auto box = static_cast<plat::gui::Hwnd>(h.number());
    ASSERT_TRUE(box != 0 && plat::gui::ws().isShown(box)) << "the dialog did not open";
    goTo(folder);
    typeName("..");
    run("key down ESCAPE\nkey up ESCAPE\n");
    if (!kind.buttons.empty() && std::string(kind.buttons[0]) == "MA_HELP") clickOn("OB_CLOSE");
    if (kind.menuOn != nullptr && kind.row == 4 && kind.rows == 7) clickOn("VE_CLOSE");
  }
}

}  // namespace long_texts
