// Sound files and folders named in any script (Japanese, Greek, Cyrillic,
// with an emoji) as people keep them: dropped, browsed and imported in the
// file dialog, typed as a path, renamed in the pool, saved with a mix and the
// catalogue, and found again and played after a new start. Files the
// program wrote before in Windows-1252 load as they did.
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "ProgramFixture.h"
#include "features/samplepool/qb_SamplePool.h"
#include "platform/filedialog/FileDialog.h"
#include "skin/elements/dialogs/MCUnidialog.h"
#include "platform/audioengine/entry/EngineState.h"
#include "platform/gfx/SurfaceTools.h"
#include "support/WaveFiles.h"
#include "features/message/qb_Message.h"

using namespace programtest;

namespace {

namespace ae = plat::audioengine;
namespace wave = testsupport::wave;

constexpr int kBarFrames = 75600;  // one bar at the demo tempo, 140 BPM

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class NamesInAnyScript : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    std::filesystem::create_directories(root.path() / "c/Quelbo/Mix");
    // The library, with the catalogue the pool keeps its samples in.
    copyDemoLibrary(std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  void run(const std::string& lines, uint32_t ms = 300) {
    script(lines + "wait 100\n");
    ASSERT_TRUE(runFor(ms));
  }
  // The middle of a track's row, a few pixels into a bar (both from 0).
  plat::Point atBar(int bar, int track) {
    MCAppMaster2& m = *main->appMaster();
    ElementControl* e = m.element(m.GetElementIndex("MA_TRACKWINDOW"));
    SceneWindow* scene = m.sceneWindow(m.GetSceneIndex("MAIN"));
    return plat::gui::ws().clientToScreen(
        static_cast<plat::gui::Hwnd>(scene->hWnd()),
        {e->BLeft + bar * ae::detail::kBarWidth + 5,
         e->BTop + ae::detail::kRulerHeight + track * ae::detail::kTrackHeight + ae::detail::kTrackHeight / 2});
  }
  std::vector<ae::Clip> clips() { return ae::detail::state().model.song().clips; }
  qb_SamplePool& pool() { return *main->features().find<qb_SamplePool>(); }
  SampleCatalogue& catalogue() { return pool().samples.catalogue; }
  const SampleRecord* named(const std::string& name) { return catalogue().record(catalogue().find(name)); }
  qb_Message& message() { return *main->features().find<qb_Message>(); }
  std::string notice() { return message().messageInUse ? textShown("DB_LABEL2") : std::string(); }
  // The song played from its start for `bars` bars: the loudness of each bar heard.
  std::vector<float> barsHeard(const std::filesystem::path& played, int bars) {
    const int64_t atPlay = wave::read(played).frames();
    clickOn("MA_PLAY");
    EXPECT_TRUE(runFor(uint32_t(bars * 1714 + 300)));
    clickOn("MA_PLAY");
    const wave::Samples s = wave::read(played);
    std::vector<float> peaks;
    for (int bar = 0; bar < bars; ++bar) {
      float peak = 0;
      // The middle of the bar: where a bar's clip sounds whatever the start's latency.
      for (int64_t f = atPlay + bar * kBarFrames + kBarFrames / 4; f < atPlay + (bar + 1) * kBarFrames - kBarFrames / 4;
           ++f)
        for (int ch = 0; ch < s.channels; ++ch)
          if (std::size_t i = std::size_t(f * s.channels + ch); i < s.values.size())
            peak = std::max(peak, std::abs(s.values[i]));
      peaks.push_back(peak);
    }
    return peaks;
  }

  testsupport::TempDir outside;
};

// Names in three scripts, dropped from a folder named in a fourth: each is a
// clip naming its file as it is, plays at its bar, and is found and played
// again from a mix named in Japanese after a new start.
TEST_F(NamesInAnyScript, DroppedFilesPlayAndComeBackWithAMixNamedInJapanese) {
  const std::filesystem::path folder = outside.path() / "Звуки 日本";
  const std::vector<std::string> names = {"Japanese 日本.wav", "Ελληνικά ήχος.wav", "drum 🥁 beat.wav"};
  for (const std::string& name : names)
    ASSERT_TRUE(wave::writeSine(folder / name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, kBarFrames));
  std::optional<AudioOutSetting> audio(root.path() / "played.wav");
  started(false);
  ASSERT_TRUE(runFor(300));
  for (std::size_t i = 0; i < names.size(); ++i) {
    run("drop " + pointText(atBar(int(i), int(i))) + " " + (folder / names[i]).string() + "\n");
    ASSERT_EQ(notice(), "") << names[i];
  }
  const auto expectClips = [&] {
    const std::vector<ae::Clip> now = clips();
    ASSERT_EQ(now.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(now[i].sound.file, plat::files::toWindows(folder / names[i]));
      EXPECT_EQ(now[i].pos, 4.0 * double(i));
    }
  };
  expectClips();
  for (const std::string& name : names) {
    ASSERT_NE(named(name), nullptr) << name << " is in the pool";
    EXPECT_EQ(named(name)->file, plat::files::toWindows(folder / name));
  }
  for (const float peak : barsHeard(root.path() / "played.wav", 3)) EXPECT_GT(peak, 0.2f) << "a bar is silent";

  menuEntry(2);  // "Save mix..."
  typeName("日本の曲");
  ASSERT_TRUE(std::filesystem::exists(root.path() / "c/Quelbo/Mix/日本の曲.mix"));

  audio.reset();
  audio.emplace(root.path() / "played again.wav");
  restart();
  for (const std::string& name : names) EXPECT_NE(named(name), nullptr) << name << " is kept in the catalogue";
  menuEntry(1);  // "Load mix..."
  typeName("日本の曲.mix");
  ASSERT_TRUE(runFor(300));
  EXPECT_EQ(notice(), "") << "a sound of the mix was not found";
  expectClips();
  for (const float peak : barsHeard(root.path() / "played again.wav", 3)) EXPECT_GT(peak, 0.2f) << "a bar is silent";
}

// A folder named with accents and Japanese is browsed in the import dialog
// and its files imported with "Import all"; a file is imported by its path
// typed in Greek; a sample is renamed in Japanese. All of it is kept.
TEST_F(NamesInAnyScript, ImportedAndRenamedSamplesKeepTheirNamesAcrossANewStart) {
  const std::filesystem::path drums = outside.path() / "Drums é ü 日本";
  ASSERT_TRUE(wave::writeSine(drums / "キック.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, kBarFrames));
  ASSERT_TRUE(wave::writeSine(drums / "snare 🥁.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 48000, kBarFrames));
  const std::filesystem::path greek = outside.path() / "Ήχοι" / "Τύμπανο.wav";
  ASSERT_TRUE(wave::writeSine(greek, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, kBarFrames));
  started(false);
  ASSERT_TRUE(runFor(300));

  menuEntry(5);  // "Import samples..."
  typeName(plat::files::toWindows(drums));
  const plat::gui::Hwnd box = dialog("MA_UNIDLG_SAMPLEIMPORT", "Import samples");
  ASSERT_NE(box, 0u) << "the dialog went away instead of opening the folder";
  const plat::Rect r = plat::gui::ws().windowRect(box);
  // "Import all" in the panel under the list, then Open.
  run("click " + pointText({r.left + 100 + 250 + 45, r.top + 290 + 10 + 11}) +
          "\nwait 100\nkey down RETURN\nkey up RETURN\nwait 300\n",
      800);
  ASSERT_EQ(notice(), "");
  ASSERT_NE(named("キック.wav"), nullptr);
  EXPECT_EQ(named("キック.wav")->file, plat::files::toWindows(drums / "キック.wav"));
  ASSERT_NE(named("snare 🥁.wav"), nullptr);
  EXPECT_EQ(named("snare 🥁.wav")->file, "C:\\Quelbo\\WEBWAVES\\snare 🥁.wav") << "converted to the program's form";
  EXPECT_GT(wave::read(plat::files::toHost(named("snare 🥁.wav")->file)).peak(), 0.2f);

  menuEntry(5);
  typeName(greek.string());
  ASSERT_EQ(notice(), "");
  ASSERT_NE(named("Τύμπανο.wav"), nullptr);

  // The pool's own sounds, the sample's menu (sort orders, then rename and delete): rename.
  clickOn("MA_SAMPLEPOOL");
  clickOn("SP_MYSOUNDS");
  std::optional<plat::Point> kick;
  const ae::detail::State& engine = ae::detail::state();
  for (std::size_t row = 0; row < engine.archiveRows.size(); ++row)
    for (const ae::detail::ArchiveClip& c : engine.archiveRows[row])
      if (c.sound.name == "キック.wav")
        kick = plat::gui::ws().clientToScreen(
            engine.archive.hwnd,
            {int(std::lround(c.x * ae::detail::kArchiveBeatWidth)) + 6,
             (int(row) - engine.archiveFirstRow) * ae::detail::kArchiveRowHeight + ae::detail::kArchiveRowHeight / 2});
  ASSERT_TRUE(kick) << "the sample is listed";
  run("move " + pointText(*kick) + "\ndown right\nup right\n");
  auto& menus = main->appMaster()->InterfaceObject.activeContextFormColl;
  ASSERT_EQ(menus.size(), 1u);
  const plat::Rect menu = plat::gui::ws().windowRect(static_cast<plat::gui::Hwnd>(menus[0]));
  run("click " + pointText({menu.left + 10, menu.top + (menu.height() - 1) / 6 * 4 + (menu.height() - 1) / 12}) + "\n");
  ASSERT_TRUE(message().messageInUse);
  EXPECT_TRUE(message().isEditing) << "the rename asks the name";
  run("type Mika é ü 日本\nkey down RETURN\nkey up RETURN\n");
  EXPECT_FALSE(message().messageInUse);
  EXPECT_NE(named("Mika é ü 日本"), nullptr) << "the typed name whole";

  restart();
  ASSERT_NE(named("Mika é ü 日本"), nullptr) << "the new name is kept";
  EXPECT_EQ(named("Mika é ü 日本")->file, plat::files::toWindows(drums / "キック.wav"));
  ASSERT_NE(named("Τύμπανο.wav"), nullptr);
  EXPECT_EQ(named("Τύμπανο.wav")->file, plat::files::toWindows(greek));
  EXPECT_NE(named("snare 🥁.wav"), nullptr);
}

// A mix and a catalogue as the program has always written them, with
// Latin-1 names as single Windows-1252 bytes: they load as they did, the
// sounds they name play, and they are written back in the same form.
TEST_F(NamesInAnyScript, FilesWrittenBeforeInWindows1252LoadAndAreWrittenAsBefore) {
  copyDemoSong();
  const std::filesystem::path quelbo = root.path() / "c/Quelbo";
  const auto patched = [](const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::string bytes = bytesOf(file);
    ASSERT_NE(bytes.find(from), std::string::npos) << file;
    for (std::size_t at; (at = bytes.find(from)) != std::string::npos;) bytes.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  };
  // One byte for one: the lengths the files hold stay true.
  patched(quelbo / "Mix/start.mix", "Demo Loop", "D\xE9mo Loop");
  std::filesystem::rename(quelbo / "MIXWAVES/Demo Loop.wav", quelbo / "MIXWAVES/Démo Loop.wav");
  const std::filesystem::path catalogueFile = quelbo / "Morvel4/QSB/Morvel40.inf";
  patched(catalogueFile, "\"Deep Kick\"",
          "\"Deep K\xEF"
          "ck\"");
  const std::string catalogueBefore = bytesOf(catalogueFile);
  std::optional<AudioOutSetting> audio(root.path() / "played.wav");
  started(false);
  ASSERT_TRUE(runFor(300));
  EXPECT_EQ(notice(), "") << "a sound of the start song was not found";
  ASSERT_FALSE(clips().empty());
  EXPECT_EQ(clips()[0].sound.file, "C:\\Quelbo\\MIXWAVES\\Démo Loop.wav");
  EXPECT_EQ(clips()[0].sound.name, "Démo Loop");
  EXPECT_GT(barsHeard(root.path() / "played.wav", 1)[0], 0.05f) << "the renamed sound plays";
  EXPECT_NE(named("Deep Kïck"), nullptr);

  menuEntry(2);  // "Save mix..."
  typeName("again");
  const std::string again = bytesOf(quelbo / "Mix/again.mix");
  EXPECT_NE(again.find("D\xE9mo Loop"), std::string::npos) << "the name in Windows-1252, as before";
  EXPECT_EQ(again.find("D\xC3\xA9mo"), std::string::npos);
  std::filesystem::remove(catalogueFile);
  main->PrepareExit();
  EXPECT_EQ(bytesOf(catalogueFile), catalogueBefore);
}

// What a person reads is drawn whole: an underscore in a file name, and a
// Japanese name, in a message and in the file dialog's list. Each is told
// apart from the same text with a blank there, or with another letter.
TEST_F(NamesInAnyScript, UnderscoresAndJapaneseNamesAreDrawnInMessagesAndTheFileList) {
  started(false);
  ASSERT_TRUE(runFor(300));
  const auto pixels = [&](plat::Point topLeft, plat::Point bottomRight) {
    return plat::copyRect(plat::gui::ws().screen(), {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
  };
  const auto notice = [&](const std::string& name) {
    message().ShowNotice("M_NO_HELPFILE", "C:\\Quelbo\\Sounds\\" + name);
    EXPECT_TRUE(runFor(100));
    const plat::Surface shown = pixels(pointIn("DB_LABEL2", 0, 0), pointIn("DB_LABEL2", 1, 1));
    run("key down RETURN\nkey up RETURN\n");
    return shown;
  };
  const auto differ = [](const plat::Surface& a, const plat::Surface& b) { return plat::countDifferentPixels(a, b); };
  EXPECT_GT(differ(notice("acid_line.wav"), notice("acid line.wav")), 3) << "the underscore is drawn";
  EXPECT_GT(differ(notice("start_Video.avi"), notice("start Video.avi")), 3) << "the underscore is drawn";
  EXPECT_GT(differ(notice("日本.wav"), notice("本日.wav")), 20) << "each letter is drawn, not a box";

  // The import dialog lists a folder's files; the list is read again when
  // the folder's name is typed once more.
  const std::filesystem::path folder = outside.path() / "list";
  const auto listed = [&](const std::vector<std::string>& names) {
    std::filesystem::remove_all(folder);
    for (const std::string& name : names)
      EXPECT_TRUE(wave::writeSine(folder / name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, kBarFrames));
    menuEntry(5);  // "Import samples..."
    typeName(plat::files::toWindows(folder));
    const plat::gui::Hwnd box = dialog("MA_UNIDLG_SAMPLEIMPORT", "Import samples");
    EXPECT_NE(box, 0u);
    const plat::Rect r = plat::gui::ws().windowRect(box);
    // The list: right of the places column, under the folder line.
    const plat::Surface shown = pixels({r.left + 100, r.top + 62}, {r.right - 8, r.top + 62 + 220});
    run("key down ESCAPE\nkey up ESCAPE\n");
    return shown;
  };
  EXPECT_GT(differ(listed({"acid_line.wav", "ambi_choir.wav"}), listed({"acid line.wav", "ambi choir.wav"})), 6)
      << "the underscores are drawn";
  EXPECT_GT(differ(listed({"日本.wav"}), listed({"本日.wav"})), 20) << "each letter is drawn, not a box";
}

// Names whose letters join and run right to left, in each place a name is
// drawn: the clip on the track, the pool's row, the file dialog's list and its
// name field. Each draws pixel for pixel as the same name spelled in the
// letters' joined (presentation) forms after a right-to-left mark, and apart
// from the name put in left-to-right order by a left-to-right mark. The
// pool's rows once more after a new start, on the installation the first
// start left.
TEST_F(NamesInAnyScript, RightToLeftNamesAreDrawnJoinedAndInTheirOrderEverywhere) {
  // Beh and teh; sad, waw, teh, ain, reh, beh, yeh; Hebrew; Latin with Arabic.
  const struct {
    std::string name, joined, leftToRight;
  } cases[] = {
      {"\u0628\u062A.wav", "\u200F\uFE91\uFE96.wav", "\u200E\u0628\u062A.wav"},
      {"\u0635\u0648\u062A \u0639\u0631\u0628\u064A.wav", "\u200F\uFEBB\uFEEE\uFE95 \uFECB\uFEAE\uFE91\uFEF2.wav",
       "\u200E\u0635\u0648\u062A \u0639\u0631\u0628\u064A.wav"},
      {"\u05E9\u05DC\u05D5\u05DD.wav", "\u200F\u05E9\u05DC\u05D5\u05DD.wav", "\u200E\u05E9\u05DC\u05D5\u05DD.wav"},
      {"Beat \u0635\u0648\u062A.wav", "Beat \u200F\uFEBB\uFEEE\uFE95.wav", "\u200FBeat \u0635\u0648\u062A.wav"},
  };
  const std::filesystem::path sounds = outside.path() / "\u0623\u0635\u0648\u0627\u062A";  // "sounds"
  for (const auto& c : cases)
    for (const std::string* name : {&c.name, &c.joined, &c.leftToRight})
      // Two bars long: the clip and the pool's row hold the name on one line.
      ASSERT_TRUE(wave::writeSine(sounds / *name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 2 * kBarFrames));
  started(false);
  ASSERT_TRUE(runFor(300));
  auto& ws = plat::gui::ws();
  const auto shown = [&](plat::gui::Hwnd window, const plat::Rect& client) {
    const plat::Point at = ws.clientToScreen(window, {client.left, client.top});
    return plat::copyRect(ws.screen(), plat::Rect::fromSize(at.x, at.y, client.width(), client.height()));
  };
  using Places = std::map<std::string, plat::Surface>;
  std::map<std::string, Places> drawn;

  // The clips: each case on its own track, its three names apart, clear of
  // the play position's line at the start.
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    int bar = 2;
    for (const std::string* name : {&cases[k].name, &cases[k].joined, &cases[k].leftToRight}) {
      run("drop " + pointText(atBar(bar, int(k))) + " " + (sounds / *name).string() + "\n");
      ASSERT_EQ(notice(), "") << *name;
      const plat::Rect clip = plat::Rect::fromSize(bar * ae::detail::kBarWidth,
                                                   ae::detail::kRulerHeight + int(k) * ae::detail::kTrackHeight + 2,
                                                   2 * ae::detail::kBarWidth, ae::detail::kTrackHeight - 4);
      drawn[*name]["clip"] = shown(ae::detail::state().arranger.hwnd, clip);
      bar += 3;
    }
  }
  const auto lookEverywhereElse = [&](bool inTheDialog) {
    // The pool's own sounds, where the dropped names are listed.
    clickOn("MA_SAMPLEPOOL");
    clickOn("SP_MYSOUNDS");
    const ae::detail::State& engine = ae::detail::state();
    const int rowsShown = ws.clientRect(engine.archive.hwnd).height() / ae::detail::kArchiveRowHeight;
    for (int row = engine.archiveFirstRow;
         row < std::min(int(engine.archiveRows.size()), engine.archiveFirstRow + rowsShown); ++row)
      for (const ae::detail::ArchiveClip& c : engine.archiveRows[std::size_t(row)])
        drawn[c.sound.name]["pool row"] =
            shown(engine.archive.hwnd,
                  plat::Rect::fromSize(int(std::lround(c.x * ae::detail::kArchiveBeatWidth)),
                                       (row - engine.archiveFirstRow) * ae::detail::kArchiveRowHeight + 2,
                                       c.bars * ae::detail::kArchiveBeatWidth, ae::detail::kArchiveRowHeight - 4));
    showScene("MAIN");
    if (!inTheDialog) return;
    // The import dialog on a folder of one file, its name typed in the field.
    for (const auto& c : cases)
      for (const std::string* name : {&c.name, &c.joined, &c.leftToRight}) {
        const std::filesystem::path folder = outside.path() / "one";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(sounds / *name, folder / *name);
        menuEntry(5);  // "Import samples..."
        typeName(plat::files::toWindows(folder));
        const plat::gui::Hwnd box = dialog("MA_UNIDLG_SAMPLEIMPORT", "Import samples");
        ASSERT_NE(box, 0u);
        const plat::Rect r = ws.clientRect(box);
        drawn[*name]["dialog list"] = shown(box, {r.left + 100, r.top + 62, r.right - 8, r.top + 62 + 220});
        run("type " + *name + "\n");
        drawn[*name]["name field"] = shown(box, {r.left, r.top + 62 + 220, r.right, r.bottom});
        run("key down ESCAPE\nkey up ESCAPE\n");
      }
  };
  const auto expectDrawnAsWritten = [&](const char* when) {
    for (const auto& c : cases)
      for (const char* place : {"clip", "pool row", "dialog list", "name field"}) {
        if (!drawn[c.name].count(place)) continue;
        ASSERT_TRUE(drawn[c.joined].count(place) && drawn[c.leftToRight].count(place)) << c.name << " in " << place;
        EXPECT_EQ(plat::countDifferentPixels(drawn[c.name][place], drawn[c.joined][place]), 0)
            << c.name << " in the " << place << " " << when << ": not joined or not right to left";
        EXPECT_GT(plat::countDifferentPixels(drawn[c.name][place], drawn[c.leftToRight][place]), 10)
            << c.name << " in the " << place << " " << when << ": in the order of a left-to-right name";
      }
  };
  lookEverywhereElse(true);
  for (const auto& c : cases)
    for (const char* place : {"clip", "pool row", "dialog list", "name field"})
      EXPECT_TRUE(drawn[c.name].count(place)) << c.name << " is not shown in the " << place;
  expectDrawnAsWritten("at the first start");

  restart();
  drawn.clear();
  lookEverywhereElse(false);
  expectDrawnAsWritten("after a new start");
}

// What the file dialog cannot show whole: the place of the last folder shows
// the end of its name, which tells it from like-named folders, and resting
// the pointer on it, or on a file name the list cuts, shows the whole. Each
// time the dialog opens.
TEST_F(NamesInAnyScript, TheFileDialogShowsTheEndOfALongPlaceAndWholeNamesOnResting) {
  const std::filesystem::path folder = outside.path() / "Ударные петли и наборы (каждый час новые)";
  const std::string longFile =
      "Очень длинное имя звукового файла из старой библиотеки, который никак не помещается в список диалога.wav";
  ASSERT_TRUE(wave::writeSine(folder / longFile, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, kBarFrames));
  started(false);
  ASSERT_TRUE(runFor(300));
  menuEntry(5);  // "Import samples...": the folder becomes the last one
  typeName(plat::files::toWindows(folder / longFile));
  ASSERT_EQ(notice(), "");
  auto& ws = plat::gui::ws();
  const auto tipShown = [&](const std::string& whole) {
    const plat::gui::Hwnd tip = ws.findWindow(whole);
    return tip != 0 && ws.isShown(tip);
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    menuEntry(5);
    const plat::gui::Hwnd box = dialog("MA_UNIDLG_SAMPLEIMPORT", "Import samples");
    ASSERT_NE(box, 0u);
    MCAppMaster2& m = *main->appMaster();
    auto* element = dynamic_cast<ui::MCUnidialog*>(m.element(m.GetElementIndex("MA_UNIDLG_SAMPLEIMPORT")));
    ASSERT_TRUE(element != nullptr && element->host() != nullptr);
    const plat::filedialog::FileDialog& widget = element->host()->control().widget();
    const std::vector<std::string> places = widget.placeLabels();
    ASSERT_FALSE(places.empty());
    EXPECT_TRUE(places[0].ends_with("новые)")) << places[0];
    const plat::Rect r = ws.windowRect(box);
    // The first place's button, at the top of the places column.
    run("move " + pointText({r.left + 50, r.top + 62 + 20}) + "\nwait 300\n", 500);
    EXPECT_TRUE(tipShown(plat::files::toWindows(folder) + "\\")) << "no whole path on resting";
    // The long file's row of the list, right of the places column.
    const std::vector<std::string> lines = widget.lines();
    const auto line = std::find(lines.begin(), lines.end(), longFile);
    ASSERT_NE(line, lines.end());
    const int row = int(line - lines.begin());
    run("move " + pointText({r.left + 140, r.top + 62 + row * 13 + 6}) + "\nwait 300\n", 500);
    EXPECT_TRUE(tipShown(longFile)) << "no whole file name on resting";
    EXPECT_FALSE(tipShown(plat::files::toWindows(folder) + "\\"));
    run("key down ESCAPE\nkey up ESCAPE\n");
    EXPECT_FALSE(tipShown(longFile)) << "the tip outlives the dialog";
  }
}

}  // namespace
