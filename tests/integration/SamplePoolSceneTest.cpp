// The sample pool scene in the running program on the demo installation, as
// a person uses it: it opens from the main scene, a category shows its
// samples in the engine's list, a click pre-listens one and a drag puts it on
// the track window; the list's menu renames and deletes an own sample for
// good; the explorer pane lists the sample folder and pre-listens a pick; the
// archive pane's page downloads a sound into the pool; open over a scene, it
// leaves the scene's controls and the main transport free; every name in
// its list reads whole; a renamed sample stays under the pointer.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>

#include "ArchivePage.h"
#include "ProgramFixture.h"
#include "SampleList.h"
#include "platform/files/WorkingFiles.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "features/samplepool/qb_SamplePool.h"
#include "foundation/ExplorerHost.h"
#include "platform/audioengine/entry/EngineState.h"
#include "platform/gfx/SurfaceTools.h"
#include "platform/media/Mci.h"
#include "platform/waveeditor/WaveEditor.h"
#include "support/TempDir.h"
#include "support/WaveFiles.h"
#include "ui/qB_Archiv.h"
#include "ui/qb_DragDrop.h"
#include "features/message/qb_Message.h"
#include "skin/elements/MCButton.h"

using namespace programtest;

namespace {

namespace ae = plat::audioengine;

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string at(plat::Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// "Bass 01", "Bass 02", ...
std::vector<std::string> basses(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("Bass " + std::string(i < 10 ? "0" : "") + std::to_string(i));
  return names;
}

class PoolScene : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    copyDemoLibrary(std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  qb_SamplePool& pool() { return *main->features().find<qb_SamplePool>(); }
  const SampleCatalogue& cat() { return pool().samples.catalogue; }
  void run(const std::string& lines, uint32_t ms = 400) {
    script(lines);
    ASSERT_TRUE(runFor(ms));
  }
  void clickOn(const std::string& element) { run("click " + at(centreOf(element)) + "\nwait 100\n"); }
  void openPool() {
    started(false);
    ASSERT_TRUE(runFor(300));
    clickOn("MA_SAMPLEPOOL");
  }
  std::vector<std::string> listed() {
    std::vector<std::string> names;
    for (const auto& row : ae::detail::state().archiveRows)
      for (const ae::detail::ArchiveClip& c : row) names.push_back(c.sound.name);
    return names;
  }
  // Own samples of a category, each three bars long (one a row of the list)
  // unless told; the pool shows them after the last unless told not to.
  void ownSamples(const std::vector<std::string>& names, int32_t group, int bars = 3, bool refresh = true) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::ofstream(root.path() / "c/Quelbo/Morvel4/QSB" / (names[i] + ".wav"), std::ios::binary)
          << testsupport::wave::riff(testsupport::wave::fmt(1, 1, 44100, 8) +
                                     testsupport::wave::chunk("data", std::string(bars * 75600, '\x80')));
      ASSERT_NE(pool().samples.InsertNewSample("C:\\Quelbo\\Morvel4\\QSB\\" + names[i] + ".wav",
                                               refresh && i + 1 == names.size(), names[i], group),
                0);
    }
  }
  std::vector<std::string> selectedInList() {
    std::vector<std::string> names;
    for (const auto& row : ae::detail::state().archiveRows)
      for (const ae::detail::ArchiveClip& c : row)
        if (c.selected) names.push_back(c.sound.name);
    return names;
  }
  // Whether a screen point lies inside the engine's list as it shows.
  bool inView(plat::Point p) {
    return plat::gui::ws().windowRect(static_cast<plat::gui::Hwnd>(ae::detail::state().archive.hwnd)).contains(p);
  }
  int32_t scrollerValue() {
    return main->appMaster()->GetScrollerValue(main->appMaster()->GetElementIndex("SP_SCROLL"));
  }
  std::vector<int32_t>& openMenus() { return main->appMaster()->InterfaceObject.activeContextFormColl; }
  // Picks the entry of the open menu on row `row` (from 0) of `rows`.
  void pickMenuEntry(int row, int rows) {
    ASSERT_EQ(openMenus().size(), 1u);
    const plat::Rect r = plat::gui::ws().windowRect(static_cast<plat::gui::Hwnd>(openMenus()[0]));
    const int height = (r.height() - 1) / rows;
    run("click " + at({r.left + 10, r.top + height * row + height / 2}) + "\nwait 100\n");
  }
};

TEST_F(PoolScene, ItOpensFromTheMainSceneAndACategoryShowsItsSamples) {
  openPool();
  EXPECT_TRUE(main->organizer().poolInUse());
  EXPECT_EQ(pool().actualGroupNum, 1) << "the main scene's first category on the first opening";
  // The category shown is the one lit, and only it.
  const auto lit = [&] {
    MCAppMaster2& m = *main->appMaster();
    std::vector<std::string> names;
    for (const char* name : {"SP_BEATS", "SP_BASS", "SP_KEYS", "SP_SPHERES", "SP_FX", "SP_EXTRA", "SP_MYSOUNDS"})
      if (m.GetButtonState(m.GetElementIndex(name)) == "active") names.push_back(name);
    return names;
  };
  EXPECT_EQ(lit(), std::vector<std::string>{"SP_BEATS"});
  // Every name in the list reads whole, on two lines where its clip is short
  // for one ("Demo Beat Turn" on a clip of one bar).
  const ae::detail::State& s = ae::detail::state();
  const int listWidth = plat::gui::ws().windowRect(static_cast<plat::gui::Hwnd>(s.archive.hwnd)).width();
  bool twoLines = false;
  for (const auto& row : s.archiveRows)
    for (std::size_t i = 0; i < row.size(); ++i) {
      const std::vector<std::string> lines = ae::detail::archiveLabelLines(row, i, listWidth);
      std::string shown, whole = row[i].sound.name;
      for (const std::string& line : lines) shown += line;
      std::erase(shown, ' ');
      std::erase(whole, ' ');
      EXPECT_EQ(shown, whole) << row[i].sound.name << " is cut";
      twoLines = twoLines || lines.size() == 2;
    }
  EXPECT_TRUE(twoLines) << "no name of the list took two lines";
  const std::filesystem::path before = root.path() / "beats.png", after = root.path() / "bass.png";
  run("screenshot " + before.string() + "\n", 100);
  testsupport::ProgramWorld::forgetEngineCalls();
  clickOn("SP_BASS");
  EXPECT_EQ(pool().actualGroupNum, 3);
  EXPECT_EQ(lit(), std::vector<std::string>{"SP_BASS"});
  Log clips;
  for (const std::string& call : testsupport::ProgramWorld::engineCalls())
    if (call.rfind("CreateArchiveClip,", 0) == 0) clips.push_back(call);
  ASSERT_FALSE(clips.empty());
  const auto names = listed();
  EXPECT_NE(std::find(names.begin(), names.end(), "Low Bass C"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Bass C"), names.end());
  run("screenshot " + after.string() + "\n", 100);
  EXPECT_NE(bytesOf(before), bytesOf(after)) << "the list shows the other category";

  // The category buttons of the main scene are shown, those of the drum scenes are not.
  MCAppMaster2& m = *main->appMaster();
  EXPECT_NE(m.element(m.GetElementIndex("SP_KEYS"))->BStatus().value_or(4), 4);
  EXPECT_EQ(m.element(m.GetElementIndex("SP_KICK"))->BStatus().value_or(4), 4);

  clickOn("SP_CLOSE");
  EXPECT_FALSE(main->organizer().poolInUse());
}

TEST_F(PoolScene, AClickPreListensASampleAndADragPutsItOnTheTrackWindow) {
  openPool();
  clickOn("SP_BASS");
  const auto sample = sampleInList("Low Bass C");
  ASSERT_TRUE(sample);
  run("click " + at(*sample) + "\nwait 100\n");
  EXPECT_EQ(plat::media::mciState().wavePath, plat::files::workingFile("PitchQsbTemp.wav"));
  EXPECT_TRUE(plat::media::mciState().wavePlaying);

  const std::size_t clipsBefore = ae::detail::state().model.song().clips.size();
  const plat::Point track = centreOf("MA_TRACKWINDOW");
  run("move " + at(*sample) + "\ndown left\nwait 50\nmove " + at({sample->x - 40, sample->y + 10}) +
          "\nwait 50\nmove " + at({track.x - 100, track.y}) + "\nwait 50\nmove " + at({track.x - 80, track.y + 40}) +
          "\nwait 50\nup left\nwait 200\n",
      800);
  const auto& clips = ae::detail::state().model.song().clips;
  ASSERT_EQ(clips.size(), clipsBefore + 1) << "a clip was added";
  EXPECT_EQ(clips.back().sound.name, "Low Bass C");
}

// Through the list's menu (the menu of own samples) and the dialog scene.
TEST_F(PoolScene, TheMenuRenamesAndDeletesAnOwnSampleForGood) {
  openPool();
  clickOn("SP_KEYS");
  auto lead = sampleInList("Lead A");
  ASSERT_TRUE(lead);
  run("move " + at(*lead) + "\ndown right\nup right\nwait 100\n");
  // Menu 2: the four sort orders, then rename and delete.
  pickMenuEntry(4, 6);
  auto* message = main->features().find<qb_Message>();
  ASSERT_TRUE(message->messageInUse);
  EXPECT_TRUE(message->isEditing) << "a name is asked";
  // The name is offered as it is; it is typed over as a whole.
  EXPECT_EQ(main->appMaster()->TextEdit_GetText(main->appMaster()->GetElementIndex("DB_TEXTEDIT")), "Lead A");
  clickOn("DB_TEXTEDIT");
  run("key down HOME\nkey up HOME\nkey down SHIFT\nkey down END\nkey up END\nkey up SHIFT\ntype Lead Solo\n"
      "key down RETURN\nkey up RETURN\nwait 100\n");
  EXPECT_FALSE(message->messageInUse);
  ASSERT_NE(cat().find("Lead Solo"), 0);
  EXPECT_EQ(cat().find("Lead A"), 0);
  const auto names = listed();
  EXPECT_NE(std::find(names.begin(), names.end(), "Lead Solo"), names.end()) << "the list shows the new name";

  restart();
  ASSERT_NE(cat().find("Lead Solo"), 0) << "kept across a restart";
  EXPECT_EQ(cat().record(cat().find("Lead Solo"))->file, "C:\\Quelbo\\Morvel4\\QSB\\Lead A.wav");

  ASSERT_TRUE(runFor(300));
  clickOn("MA_SAMPLEPOOL");
  clickOn("SP_KEYS");
  lead = sampleInList("Lead Solo");
  ASSERT_TRUE(lead);
  run("click " + at(*lead) + "\nwait 100\nmove " + at(*lead) + "\ndown right\nup right\nwait 100\n");
  pickMenuEntry(5, 6);
  message = main->features().find<qb_Message>();
  ASSERT_TRUE(message->messageInUse);
  EXPECT_FALSE(message->isEditing) << "the delete is asked";
  run("key down RETURN\nkey up RETURN\nwait 100\n");
  EXPECT_EQ(cat().find("Lead Solo"), 0);
  EXPECT_FALSE(sampleInList("Lead Solo")) << "gone from the list";
  EXPECT_NE(cat().find("Bright Lead A"), 0) << "the library sample beside it stays";

  restart();
  EXPECT_EQ(cat().find("Lead Solo"), 0) << "still gone after a restart";
  EXPECT_TRUE(std::filesystem::exists(root.path() / "c/Quelbo/Morvel4/QSB/Lead A.wav")) << "the file itself stays";
}

// Each entry of the list's menu that acts on a sample acts on the one the
// menu was opened on: not on the one selected, nor on one the pointer passed
// over on its way to the entry. The delete question names it, and Ctrl+Z,
// which gives its clip back to the song, gives the sample back to the pool.
TEST_F(PoolScene, TheMenuActsOnTheSampleItWasOpenedOn) {
  openPool();
  ownSamples(basses(3), 3);
  clickOn("SP_BASS");
  // A clip of Bass 02 in the song, dragged out of the list.
  const auto dragged = sampleInList("Bass 02");
  ASSERT_TRUE(dragged);
  const plat::Point track = centreOf("MA_TRACKWINDOW");
  run("move " + at(*dragged) + "\ndown left\nwait 50\nmove " + at({dragged->x - 40, dragged->y + 10}) +
          "\nwait 50\nmove " + at({track.x - 100, track.y}) + "\nwait 50\nmove " + at({track.x - 80, track.y + 40}) +
          "\nwait 50\nup left\nwait 200\n",
      800);
  const auto clipsOf = [](const std::string& name) {
    const auto& clips = ae::detail::state().model.song().clips;
    return std::count_if(clips.begin(), clips.end(), [&](const auto& c) { return c.sound.name == name; });
  };
  ASSERT_EQ(clipsOf("Bass 02"), 1);
  auto* message = main->features().find<qb_Message>();
  const struct {
    const char* entry;
    int row;             // of the menu's six
    const char* target;  // the sample it is opened on
    bool named;          // the name is asked; else the delete
    const char* after;   // the target's name afterwards; "" gone
  } menuEntries[] = {
      {"Rename sample", 4, "Bass 02", true, "Bass Two"},
      {"Delete sample", 5, "Bass Two", false, ""},
  };
  for (const auto& e : menuEntries) {
    SCOPED_TRACE(e.entry);
    const auto selected = sampleInList("Bass 01"), target = sampleInList(e.target);
    ASSERT_TRUE(selected && target);
    log.clear();
    // Bass 01 selected, the menu opened on the target; on the way to the
    // entry the pointer passes over Bass 01 again.
    run("click " + at(*selected) + "\nwait 100\nmove " + at(*target) + "\ndown right\nup right\nwait 100\nmove " +
        at(*selected) + "\nwait 100\n");
    ASSERT_EQ(selectedInList(), std::vector<std::string>{"Bass 01"});
    pickMenuEntry(e.row, 6);
    ASSERT_TRUE(message->messageInUse);
    EXPECT_EQ(message->isEditing, e.named);
    if (e.named) {
      EXPECT_EQ(main->appMaster()->TextEdit_GetText(main->appMaster()->GetElementIndex("DB_TEXTEDIT")), e.target);
      clickOn("DB_TEXTEDIT");
      run("key down HOME\nkey up HOME\nkey down SHIFT\nkey down END\nkey up END\nkey up SHIFT\ntype " +
          std::string(e.after) + "\n");
    } else {
      MCAppMaster2& m = *main->appMaster();
      auto* label = dynamic_cast<MCButton*>(m.element(m.GetElementIndex("DB_LABEL2")));
      ASSERT_TRUE(label != nullptr && label->picture(ElementState::Passive)->Text() != nullptr);
      const std::string asked = label->picture(ElementState::Passive)->Text()->TText();
      EXPECT_NE(asked.find(e.target), std::string::npos) << "the question names no sample: " << asked;
    }
    run("key down RETURN\nkey up RETURN\nwait 100\n");
    EXPECT_FALSE(message->messageInUse);
    EXPECT_EQ(cat().find(e.target), 0);
    if (*e.after != '\0') {
      EXPECT_NE(cat().find(e.after), 0);
    }
    EXPECT_NE(cat().find("Bass 01"), 0) << "the selected sample was taken";
    EXPECT_NE(cat().find("Bass 03"), 0);
  }
  EXPECT_EQ(clipsOf("Bass Two"), 0) << "the clip goes with its sample";

  run("key down CONTROL\nkey down Z\nkey up Z\nkey up CONTROL\nwait 100\n");
  EXPECT_EQ(clipsOf("Bass Two"), 1) << "the clip is not back";
  ASSERT_NE(cat().find("Bass Two"), 0) << "the clip is back without its sample";
  EXPECT_EQ(cat().record(cat().find("Bass Two"))->file, "C:\\Quelbo\\Morvel4\\QSB\\Bass 02.wav");
  EXPECT_TRUE(sampleInList("Bass Two")) << "the list shows it again";
  restart();
  EXPECT_NE(cat().find("Bass Two"), 0) << "gone again after a restart";
}

TEST_F(PoolScene, TheExplorerPaneListsTheSampleFolderAndPreListensAPick) {
  openPool();
  clickOn("SP_EXPLORER");
  qB_Ex& host = main->services().windows.explorerHost();
  auto& ws = plat::gui::ws();
  ASSERT_TRUE(ws.isShown(host.hWnd()));
  EXPECT_TRUE(pool().explorerDa);
  EXPECT_EQ(main->dragWindow().sampleMode, 1);
  MCAppMaster2& m = *main->appMaster();
  EXPECT_EQ(m.GetButtonState(m.GetElementIndex("SP_EXPLORER")), "active") << "the pane shown is lit";
  EXPECT_EQ(m.GetButtonState(m.GetElementIndex("SP_BEATS")), "passive") << "and no category";
  plat::explorer::QBExplorer& qbe = host.qbe();
  EXPECT_EQ(qbe.folder(), "C:\\Quelbo\\Morvel4\\QSB\\");
  const auto& entries = qbe.entries();
  const auto kick = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.name == "Kick.wav"; });
  ASSERT_NE(kick, entries.end());
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.name == "Morvel40.inf"; }), 0);
  const int row = int(kick - entries.begin()) - qbe.topRow();
  const plat::Rect r = ws.windowRect(qbe.hWnd());
  const std::filesystem::path shot = root.path() / "explorer.png";
  run("click " + at({r.left + 20, r.top + row * qbe.rowHeight() + qbe.rowHeight() / 2}) + "\nwait 100\nscreenshot " +
      shot.string() + "\n");
  EXPECT_EQ(plat::media::mciState().wavePath, "C:\\Quelbo\\Morvel4\\QSB\\Kick.wav");
  EXPECT_TRUE(plat::media::mciState().wavePlaying);

  // A category hides the pane again.
  clickOn("SP_BASS");
  EXPECT_FALSE(ws.isShown(host.hWnd()));
  EXPECT_EQ(ws.parent(host.hWnd()), 0u);
  EXPECT_EQ(main->dragWindow().sampleMode, 0);
}

// The explorer leaves the installation as the file dialogs do: from the
// sample folder ".." leads up to the places above the drive, "Computer" to
// the top of the computer's files, and from there, folder by folder, to one
// outside the installation, where a WAV clicked is heard.
TEST_F(PoolScene, TheExplorerWalksOutOfTheInstallationToAWaveThatIsHeard) {
  testsupport::TempDir outside;
  const std::filesystem::path folder = outside.path() / "Field recordings";
  ASSERT_TRUE(
      testsupport::wave::writeSine(folder / "Rain on the roof.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100));
  const std::filesystem::path played = root.path() / "played.wav";
  std::optional<AudioOutSetting> audio(played);
  openPool();
  clickOn("SP_EXPLORER");
  auto& ws = plat::gui::ws();
  plat::explorer::QBExplorer& qbe = main->services().windows.explorerHost().qbe();
  ASSERT_EQ(qbe.folder(), "C:\\Quelbo\\Morvel4\\QSB\\");
  const plat::Rect pane = ws.windowRect(qbe.hWnd());
  const int visible = pane.height() / qbe.rowHeight();
  // A click on an entry, scrolled into view first; the next comes later than
  // a double click would.
  const auto clickEntry = [&](const std::string& name) {
    const auto& entries = qbe.entries();
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == name; });
    ASSERT_NE(entry, entries.end()) << name << " is not listed in " << qbe.folder();
    const int index = int(entry - entries.begin());
    for (int turns = 0; turns < 1000 && index >= qbe.topRow() + visible; ++turns)
      run("move " + at({pane.left + 20, pane.top + 20}) + "\nwheel -1\n", 50);
    for (int turns = 0; turns < 1000 && index < qbe.topRow(); ++turns)
      run("move " + at({pane.left + 20, pane.top + 20}) + "\nwheel 1\n", 50);
    const int y = pane.top + (index - qbe.topRow()) * qbe.rowHeight() + qbe.rowHeight() / 2;
    run("click " + at({pane.left + 20, y}) + "\nwait 600\n", 700);
  };
  for (int up = 0; up < 8 && !qbe.folder().empty(); ++up) clickEntry("..");
  ASSERT_EQ(qbe.folder(), "") << "the places above the drive";
  run("screenshot " + (testsupport::binaryDir() / "explorer-places.png").string() + "\n", 100);
  clickEntry("Computer");
  ASSERT_EQ(qbe.folder(), "Z:\\");
  for (const std::filesystem::path& part : folder.relative_path()) clickEntry(part.string());
  EXPECT_EQ(qbe.folder(), plat::files::toWindows(folder) + "\\");
  clickEntry("Rain on the roof.wav");
  run("screenshot " + (testsupport::binaryDir() / "explorer-outside.png").string() + "\n", 100);
  EXPECT_EQ(plat::media::mciState().wavePath, plat::files::toWindows(folder / "Rain on the roof.wav"));
  ASSERT_TRUE(runFor(600));
  main->ExitApplication();
  EXPECT_GT(testsupport::wave::read(played).peak(), 0.1f) << "the WAV outside was not heard";
}

TEST_F(PoolScene, TheArchivePaneShowsItsPageAndADownloadLandsInThePool) {
  openPool();
  clickOn("SP_WWWARCHIVE");
  qB_Archiv* pane = main->archivePane();
  ASSERT_NE(pane, nullptr);
  auto& ws = plat::gui::ws();
  ASSERT_TRUE(ws.isShown(pane->hWnd()));
  EXPECT_EQ(main->dragWindow().sampleMode, 2);
  plat::pageview::PageView& page = pane->qbi();
  ASSERT_FALSE(page.lines().empty());
  EXPECT_EQ(page.lines()[0].text, "Sound Archive");
  const std::optional<plat::Point> wood = archiveLine(*main, "Wood Block");
  ASSERT_TRUE(wood.has_value());
  const std::filesystem::path shot = root.path() / "archive.png";
  run("click " + at(*wood) + "\nwait 600\nscreenshot " + shot.string() + "\n", 900);
  EXPECT_TRUE(std::filesystem::exists(root.path() / "c/Quelbo/WEBWAVES/Wood-Block.wav")) << "downloaded";
  EXPECT_EQ(page.getElementById("urls")->value, "") << "the page's list is emptied";
  const int32_t item = cat().find("Wood-Block.wav");
  ASSERT_NE(item, 0) << "taken into the pool";
  EXPECT_EQ(cat().record(item)->group, 12);
  EXPECT_EQ(cat().record(item)->file, "C:\\Quelbo\\WEBWAVES\\Wood-Block.wav");
}

// A line of the archive page asks for its sound when it is clicked, as a
// browser follows a link: a press dragged off it and let go elsewhere (on
// the next line, on the tracks beside the pane) downloads nothing.
TEST_F(PoolScene, OnlyAClickOnTheArchivesLineDownloadsItsSound) {
  struct Case {
    const char* name;
    int releaseLines;  // lines below the pressed one where the button is let go
    bool offThePane;   // let go left of the pane instead
    bool downloaded;
  };
  // The click last: a sound downloaded once is not downloaded again.
  const Case cases[] = {
      {"let go on the next line", 1, false, false},
      {"dragged off the pane", 0, true, false},
      {"clicked", 0, false, true},
  };
  openPool();
  clickOn("SP_WWWARCHIVE");
  const std::optional<plat::Point> wood = archiveLine(*main, "Wood Block");
  ASSERT_TRUE(wood.has_value());
  const plat::Point pressed = *wood;
  plat::pageview::PageView& page = main->archivePane()->qbi();
  const plat::Rect r = plat::gui::ws().windowRect(page.hWnd());
  const std::filesystem::path file = root.path() / "c/Quelbo/WEBWAVES/Wood-Block.wav";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    const plat::Point let{c.offThePane ? r.left - 40 : pressed.x, pressed.y + c.releaseLines * page.lineHeight()};
    run("move " + at(pressed) + "\ndown left\nwait 50\nmove " + at({(pressed.x + let.x) / 2, let.y}) + "\nmove " +
            at(let) + "\nwait 50\nup left\nwait 600\n",
        900);
    EXPECT_EQ(std::filesystem::exists(file), c.downloaded);
    EXPECT_EQ(page.getElementById("urls")->value, "") << "the page's list is left full";
  }
}

}  // namespace

// A sample dragged from the pool onto a step synthesizer becomes its sound,
// and the scene's sample display names it, in capitals as the scene shows names.
TEST_F(PoolScene, ASampleDraggedOntoAStepSynthesizerIsTheSoundItsDisplayShows) {
  started(false);
  ASSERT_TRUE(runFor(300));
  const struct {
    const char* button;
    const char* target;
    const char* call;
    const char* category;
    const char* sample;
    const char* shown;
  } scenes[] = {{"MA_HYPERGENERATOR", "HG_MATRIX", "HyperSetSound", "SP_ACID", "Acid A", "ACID A"},
                {"MA_BASSGENERATOR", "BG_MATRIX", "BassSetSound", "SP_SAMPLES", "Sub C", "SUB C"}};
  for (const auto& scene : scenes) {
    SCOPED_TRACE(scene.button);
    clickOn(scene.button);
    if (!main->organizer().poolInUse()) clickOn("MA_SAMPLEPOOL");
    clickOn(scene.category);
    const auto sample = sampleInList(scene.sample);
    ASSERT_TRUE(sample);
    const plat::Point target = pointIn(scene.target, 0.25, 0.3);
    testsupport::ProgramWorld::forgetEngineCalls();
    run("move " + at(*sample) + "\ndown left\nwait 50\nmove " + at({sample->x - 40, sample->y - 10}) +
            "\nwait 50\nmove " + at({target.x, target.y + 20}) + "\nwait 50\nmove " + at(target) +
            "\nwait 50\nup left\nwait 300\n",
        900);
    const Log calls = engineCalls({scene.call});
    ASSERT_FALSE(calls.empty()) << "the sound did not reach the engine";
    EXPECT_EQ(calls.back().rfind(std::string(scene.call) + "," + scene.sample + ",", 0), 0u) << calls.back();
    EXPECT_EQ(textShown("MA_DISPLAY_NAME"), scene.shown);
  }
}

// A sample dragged from the pool's list onto the main scene's effects studio
// button lands in the studio's editor and the studio opens.
TEST_F(PoolScene, ADragOntoTheEffectsStudioButtonLoadsTheSampleInTheStudio) {
  openPool();
  clickOn("SP_BASS");
  const auto sample = sampleInList("Low Bass C");
  ASSERT_TRUE(sample);
  const plat::Point button = centreOf("MA_FXSTUDIO");
  run("move " + at(*sample) + "\ndown left\nwait 50\nmove " + at({sample->x - 40, sample->y + 10}) +
          "\nwait 50\nmove " + at({button.x - 10, button.y}) + "\nwait 50\nmove " + at(button) +
          "\nwait 50\nup left\nwait 300\n",
      900);
  EXPECT_EQ(main->organizer().actualScene(), "FXBOX");
  auto* studio = main->features().find<qb_SampleEditor>();
  ASSERT_NE(studio, nullptr);
  EXPECT_FALSE(studio->nullFlag);
  EXPECT_EQ(main->state().DisplayTexts[2].NameText, "Low Bass C");
  ASSERT_NE(studio->mainControl(), nullptr);
  EXPECT_GT(studio->mainControl()->UserFunction("GetLengthSamples"), 1000);
}

// The open pool covers no control of the scene it opens over, nor the main
// transport, Volume and Tempo: they look the same on screen with and without
// it.
TEST_F(PoolScene, TheOpenPoolCoversNoControlOfTheSceneBeneath) {
  started(false);
  ASSERT_TRUE(runFor(300));
  const std::vector<std::string> everywhere = {"MA_START",  "MA_REWIND",      "MA_PLAY",  "MA_STOP",
                                               "MA_VOLUME", "MA_VOLUME_TEXT", "MA_PITCH", "MA_PITCH_TEXT"};
  auto pictures = [&](const std::vector<std::string>& controls) {
    MCAppMaster2& m = *main->appMaster();
    std::vector<plat::Surface> shown;
    for (const std::string& name : controls) {
      const ElementControl* e = m.element(m.GetElementIndex(name));
      const plat::Point topLeft = pointIn(name, 0, 0);
      shown.push_back(
          plat::copyRect(plat::gui::ws().screen(), plat::Rect::fromSize(topLeft.x, topLeft.y, e->BWidth, e->BHeight)));
    }
    return shown;
  };
  auto numbered = [](const std::string& prefix, int count, const std::string& suffix = "") {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(prefix + (i < 10 ? "0" : "") + std::to_string(i) + suffix);
    return names;
  };
  auto joined = [](std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  // The effects studio's own controls above each of its pages.
  const std::vector<std::string> studio = {
      "FX_FXEQ",   "FX_FXPOWERSWEEP", "FX_FXVOCODER", "FX_FXTIME",      "FX_WAVEEDITOR", "FX_WAVE_SCROLL",
      "FX_PLAY",   "FX_STOP",         "FX_LOOP",      "FX_ZOOM_SCROLL", "FX_LEVEL",      "FX_CUT",
      "FX_COPY",   "FX_PASTE",        "FX_TRIM",      "FX_CREATE",      "FX_INSERT",     "FX_NORMALIZE",
      "FX_FADEIN", "FX_FADEOUT",      "FX_UNDO",      "FX_REDO"};
  const std::vector<std::string> fxTypes = {"EINS", "ZWEI", "DREI", "VIER", "FUENF"};
  std::vector<std::string> echoTypes, reverbTypes;
  for (const std::string& t : fxTypes) echoTypes.push_back("FX_ECHO_" + t), reverbTypes.push_back("FX_REVERB_" + t);
  const struct {
    const char* button;
    const char* page;  // a tab of the scene, or none
    const char* scene;
    std::vector<std::string> controls;  // the scene's own, beside the main transport
  } scenes[] = {
      {"MA_MAIN", nullptr, "MAIN", {}},
      {"MA_FXSTUDIO", "FX_FXEQ", "FXBOX",
       joined({studio,
               numbered("FX_EQ_", 21),
               numbered("FX_L_EQ", 21, "_LAB"),
               {"FX_EQ_ON", "FX_INDIVIDUALFADERS", "FX_LINKEDFADERS", "FX_CLEAR", "FX_EQ_COMBOBOX",
                "FX_COMBOBOX_PRESET", "FX_SAMPLE_VOLUME", "FX_WAVEGRAPH"}})},
      {"MA_FXSTUDIO", "FX_FXPOWERSWEEP", "FXBOX",
       joined({studio,
               {"FX_POWERSWEEP_ON",       "FX_POWERSWEEP_COMBOBOX",
                "FX_POWERSWEEP_CUTOFF",   "FX_POWERSWEEP_RESONANCE",
                "FX_POWERSWEEP_SWEEPDIR", "FX_POWERSWEEP_TIME",
                "FX_OVERDRIVE_ON",        "FX_OVERDRIVE_DRIVE",
                "FX_CHORUS_ON",           "FX_CHORUS_COMBOBOX",
                "FX_CHORUS_SPEED",        "FX_CHORUS_DRIVE",
                "FX_POWERSWEEP_DISPLAY",  "FX_ECHO_ON",
                "FX_ECHO_COMBOBOX",       "FX_ECHO_TIME",
                "FX_ECHO_FEEDBACK",       "FX_ECHO_VOLUME",
                "FX_REVERB_ON",           "FX_REVERB_COMBOBOX",
                "FX_REVERB_PREDELAY",     "FX_REVERB_TIME",
                "FX_REVERB_VOLUME"},
               echoTypes,
               reverbTypes})},
      {"MA_FXSTUDIO", "FX_FXVOCODER", "FXBOX",
       joined({studio,
               {"FX_NAME_TEXT", "FX_VOCODERWAVE", "FX_VOCODER_ON", "FX_VOCODER_CONTOUR", "FX_VOCODER_TONE",
                "FX_HARMONIZER_ON", "FX_HARMONIZER_PLUS12", "FX_HARMONIZER_PLUS7", "FX_HARMONIZER_PLUS5",
                "FX_HARMONIZER_MINUS5", "FX_HARMONIZER_MINUS12"}})},
      {"MA_FXSTUDIO", "FX_FXTIME", "FXBOX",
       joined({studio,
               {"FX_WS_ORG_TEXT", "FX_WS_NEW_TEXT", "FX_NEW_TUNE_TEXT", "FX_TIME_ON", "FX_METRO", "FX_A", "FX_LEFT",
                "FX_RIGHT", "FX_UP", "FX_DOWN", "FX_TIMEANDTUNE"}})},
      {"MA_ANIMATOR",
       nullptr,
       "ANIMATOR",
       {"AN_FULLSCREEN", "AN_COLOUR01", "AN_INTENSITY01", "AN_BRIGHTNESS01", "AN_SCALE01", "AN_SCALE02", "AN_SCALE03"}},
      {"MA_HYPERGENERATOR",
       nullptr,
       "HYPERGENERATOR",
       {"HG_MATRIX", "HG_13_16TH", "HG_14_16TH", "HG_15_16TH", "HG_16_16TH", "HG_CLEAR"}},
      {"MA_BASSGENERATOR",
       nullptr,
       "BASSGENERATOR",
       {"BG_MATRIX", "BG_13_16TH", "BG_14_16TH", "BG_15_16TH", "BG_16_16TH", "BG_CLEAR"}},
      {"MA_GROOVEGENERATOR", nullptr, "DRUMPADS", {}},
      {"MA_GROOVEGENERATOR",
       "DP_GG_MATRIX",
       "DRUMMATRIX",
       {"DM_MATRIX", "DM_13_16TH", "DM_14_16TH", "DM_15_16TH", "DM_16_16TH"}}};
  for (const auto& s : scenes) {
    SCOPED_TRACE(std::string(s.scene) + " " + (s.page ? s.page : ""));
    clickOn(s.button);
    if (main->organizer().poolInUse()) clickOn("MA_SAMPLEPOOL");
    ASSERT_FALSE(main->organizer().poolInUse());
    if (s.page) clickOn(s.page);
    ASSERT_EQ(main->organizer().actualScene(), s.scene);
    std::vector<std::string> controls = everywhere;
    controls.insert(controls.end(), s.controls.begin(), s.controls.end());
    const std::vector<plat::Surface> without = pictures(controls);
    clickOn("MA_SAMPLEPOOL");
    ASSERT_TRUE(main->organizer().poolInUse());
    const std::vector<plat::Surface> with = pictures(controls);
    for (std::size_t i = 0; i < with.size(); ++i)
      EXPECT_EQ(plat::countDifferentPixels(without[i], with[i]), 0) << controls[i] << " covered by the pool";
  }
}

// A renamed sample sorts elsewhere in the list by name: it stays selected and
// on the row it was shown on, under the pointer, so a drag from there takes
// it; the list's scroller follows, and the next line step starts from there.
TEST_F(PoolScene, ARenamedSampleStaysSelectedUnderThePointerAndADragTakesIt) {
  openPool();
  // More own basses than the list shows at once.
  ownSamples(basses(16), 3);
  clickOn("SP_BASS");
  const ae::detail::State& s = ae::detail::state();
  // By name, three rows down: rows 3 to 10 (Bass 04 to Bass 11) are shown.
  auto aimed = sampleInList(listed().front());
  ASSERT_TRUE(aimed);
  run("move " + at(*aimed) + "\ndown right\nup right\nwait 100\n");
  pickMenuEntry(1, 6);
  run("key down DOWN\nkey up DOWN\nkey down DOWN\nkey up DOWN\nkey down DOWN\nkey up DOWN\nwait 100\n");
  ASSERT_EQ(s.archiveFirstRow, 3);
  aimed = sampleInList("Bass 05");
  ASSERT_TRUE(aimed);
  run("click " + at(*aimed) + "\nwait 100\nmove " + at(*aimed) + "\ndown right\nup right\nwait 100\n");
  pickMenuEntry(4, 6);
  clickOn("DB_TEXTEDIT");
  run("key down HOME\nkey up HOME\nkey down SHIFT\nkey down END\nkey up END\nkey up SHIFT\ntype Bass 09b\n"
      "key down RETURN\nkey up RETURN\nwait 100\n");

  // Bass 09b sorts four rows further down, and is shown where Bass 05 was.
  const auto renamed = sampleInList("Bass 09b");
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->y, aimed->y) << "first row shown " << s.archiveFirstRow;
  EXPECT_EQ(selectedInList(), std::vector<std::string>{"Bass 09b"});

  const std::size_t clipsBefore = s.model.song().clips.size();
  const plat::Point track = centreOf("MA_TRACKWINDOW");
  run("move " + at(*aimed) + "\ndown left\nwait 50\nmove " + at({aimed->x - 40, aimed->y + 10}) + "\nwait 50\nmove " +
          at({track.x - 100, track.y}) + "\nwait 50\nmove " + at({track.x - 80, track.y + 40}) +
          "\nwait 50\nup left\nwait 200\n",
      800);
  const auto& clips = s.model.song().clips;
  ASSERT_EQ(clips.size(), clipsBefore + 1) << "a clip was added";
  EXPECT_EQ(clips.back().sound.name, "Bass 09b") << "the sample under the pointer";

  // A line up starts from the row now shown first.
  const int32_t first = s.archiveFirstRow;
  run("key down UP\nkey up UP\nwait 100\n");
  EXPECT_EQ(s.archiveFirstRow, first - 1);
}

// The pool taken along to another scene and back shows the list it showed,
// made anew only where something it shows changed: with a million records
// each making took seconds, several times a switch. What is shown is as a
// list made anew shows it, nothing selected.
struct OpenedAgain {
  const char* name;
  // Own samples of its category taken in meanwhile, not shown then.
  std::vector<std::string> added;
};
class PoolOpenedAgain : public PoolScene, public ::testing::WithParamInterface<OpenedAgain> {};
const OpenedAgain kOpenedAgain[] = {
    {"NothingChanged", {}},
    {"ASampleOfItsCategoryTakenIn", {"Bass 01"}},
};
INSTANTIATE_TEST_SUITE_P(PoolScene, PoolOpenedAgain, ::testing::ValuesIn(kOpenedAgain),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PoolOpenedAgain, IsMadeAnewOnlyWhereItChanged) {
  const OpenedAgain& c = GetParam();
  openPool();
  const std::vector<std::string> first = listed();
  ASSERT_FALSE(first.empty());
  const auto sample = sampleInList(first.front());
  ASSERT_TRUE(sample);
  run("click " + at(*sample) + "\nwait 100\n");
  ASSERT_EQ(selectedInList(), std::vector<std::string>{first.front()});
  if (!c.added.empty()) ownSamples(c.added, pool().actualGroupNum, 3, false);
  std::vector<std::string> expected = first;
  expected.insert(expected.end(), c.added.begin(), c.added.end());
  std::sort(expected.begin(), expected.end());
  for (int time = 0; time < 2; ++time) {
    SCOPED_TRACE(time == 0 ? "taken along" : "and again");
    testsupport::ProgramWorld::forgetEngineCalls();
    clickOn("MA_FXSTUDIO");
    clickOn("MA_MAIN");
    ASSERT_TRUE(main->organizer().poolInUse());
    std::vector<std::string> shown = listed();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(selectedInList().empty());
    EXPECT_EQ(ae::detail::state().archiveFirstRow, 0);
    std::size_t made = 0;
    for (const std::string& call : testsupport::ProgramWorld::engineCalls())
      made += call.rfind("CreateArchiveClip,", 0) == 0 ? 1 : 0;
    if (time == 1 || c.added.empty()) {
      EXPECT_EQ(made, 0u) << "the list was made again";
    }
  }
}

// Whenever the pool shows, its list holds what the disk holds: a sample
// taken in while it was closed shows when it opens again over the same
// scene, and a sample of the list written over (the song exported as WAV
// over it, the person said Yes; another program, after a restart) shows its
// new length, whether the pool showed then or opens only afterwards.
enum class Change {
  TakenInWhileClosed,
  ExportedOverWhileShown,
  ExportedOverWhileClosed,
  WrittenOverAfterARestart,
  WrittenOverWhileTheProgramWasClosed
};
struct ShownAgain {
  const char* name;
  Change change;
};
class PoolShowsTheDisk : public PoolScene, public ::testing::WithParamInterface<ShownAgain> {
 protected:
  // The length the list shows for a sample (quarter bars); none when it is not listed.
  std::optional<double> lengthListed(const std::string& name) {
    for (const auto& row : ae::detail::state().archiveRows)
      for (const ae::detail::ArchiveClip& c : row)
        if (c.sound.name == name) return c.length;
    return std::nullopt;
  }
  void poolShows(bool shows) {
    if (main->organizer().poolInUse() != shows) clickOn("MA_SAMPLEPOOL");
    ASSERT_EQ(main->organizer().poolInUse(), shows);
  }
};
const ShownAgain kShownAgain[] = {
    {"ASampleTakenInWhileClosed", Change::TakenInWhileClosed},
    {"ASampleOfTheListWrittenOverByTheSongsExport", Change::ExportedOverWhileShown},
    {"ASampleWrittenOverByTheSongsExportWhileClosed", Change::ExportedOverWhileClosed},
    {"ASampleWrittenOverByAnotherProgramAfterARestart", Change::WrittenOverAfterARestart},
    {"ASampleWrittenOverByAnotherProgramWhileTheProgramWasClosed", Change::WrittenOverWhileTheProgramWasClosed},
};
INSTANTIATE_TEST_SUITE_P(PoolScene, PoolShowsTheDisk, ::testing::ValuesIn(kShownAgain),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PoolShowsTheDisk, WheneverItShows) {
  const ShownAgain& c = GetParam();
  const bool exported = c.change == Change::ExportedOverWhileShown || c.change == Change::ExportedOverWhileClosed;
  // A song with clips to export.
  if (exported) copyDemoSong();
  openPool();
  const int32_t group = pool().actualGroupNum;
  const std::string name = "Walk Song";
  const std::string file = "C:\\Quelbo\\MIXWAVES\\" + name + ".wav";
  const auto write = [&](int bars) {
    ASSERT_TRUE(plat::files::writeAll(
        file, testsupport::wave::riff(testsupport::wave::fmt(1, 1, 44100, 8) +
                                      testsupport::wave::chunk("data", std::string(bars * 75600, '\x80')))));
  };
  if (c.change == Change::TakenInWhileClosed) {
    poolShows(false);
    write(3);
    ASSERT_NE(pool().samples.InsertNewSample(file, false, name, group), 0);
    poolShows(true);
    EXPECT_EQ(lengthListed(name), 12.0) << "the sample taken in is not listed";
    return;
  }
  write(1);
  ASSERT_NE(pool().samples.InsertNewSample(file, true, name, group), 0);
  ASSERT_EQ(lengthListed(name), 4.0);
  if (c.change == Change::WrittenOverWhileTheProgramWasClosed) {
    restart(false, [&] {
      // Later than the catalogue's last write, as another day's change is.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      write(3);
    });
    poolShows(true);
    ASSERT_EQ(pool().actualGroupNum, group);
    EXPECT_EQ(lengthListed(name), 12.0) << "the list shows the length the catalogue kept";
    return;
  }
  if (c.change == Change::WrittenOverAfterARestart) {
    restart();
    write(3);
    poolShows(true);
    ASSERT_EQ(pool().actualGroupNum, group);
    EXPECT_EQ(lengthListed(name), 12.0) << "the list shows the length the catalogue kept";
    return;
  }
  poolShows(c.change == Change::ExportedOverWhileShown);
  menuEntry(3);
  ASSERT_NE(dialog("MA_UNIDLG_WAVEXPORT", "Export song as WAV"), 0u);
  typeNameReplacing(name);
  poolShows(true);
  const sampleimport::Measured m = sampleimport::measureWave(file);
  ASSERT_EQ(m.refusal, sampleimport::Refusal::None);
  ASSERT_GT(m.length, 4.0f) << "the song is longer than a bar";
  EXPECT_EQ(lengthListed(name), double(m.length)) << "the list shows the length the file had";
}

// The pool's gestures on a fresh and on a used installation, each made twice in a row.
class PoolGesture : public PoolScene, public ::testing::WithParamInterface<Installation> {
 protected:
  void openPoolOn() {
    startedOn(GetParam(), false);
    ASSERT_TRUE(runFor(300));
    clickOn("MA_SAMPLEPOOL");
  }
};
INSTANTIATE_TEST_SUITE_P(Installations, PoolGesture, ::testing::ValuesIn(kBothInstallations), installationName);

// The list, its scroller and the arrow keys keep one position: the wheel
// over the list moves the scroller with it, the next line step goes on from
// there, and scrolled to its end the list shows its last row at the bottom.
TEST_P(PoolGesture, TheWheelTheScrollerAndTheKeysKeepOnePosition) {
  openPoolOn();
  ownSamples(basses(16), 3);
  clickOn("SP_BASS");
  const ae::detail::State& s = ae::detail::state();
  const int32_t rows = pool().samples.fill.rowsPerGroup[3];
  int32_t first = 0, shown = 0;
  proxy().R_GetArchiveRowsShown(first, shown);
  ASSERT_GT(rows, shown + 6) << "the list must scroll";
  const auto scrollerAt = [&](int32_t row) { return 1000.0 * (1.0 - double(row) / (rows - shown)); };
  const plat::Point list = pointIn("SP_SAMPLE_WINDOW", 0.5, 0.5);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const int32_t before = s.archiveFirstRow;
    run("move " + at(list) + "\nwheel -2\nwait 100\n");
    EXPECT_EQ(s.archiveFirstRow, before + 2);
    EXPECT_NEAR(scrollerValue(), scrollerAt(before + 2), 1.0) << "the scroller follows the wheel";
    run("key down DOWN\nkey up DOWN\nwait 100\n");
    EXPECT_EQ(s.archiveFirstRow, before + 3) << "the key goes on from where the wheel left the list";
    EXPECT_NEAR(scrollerValue(), scrollerAt(before + 3), 1.0);
  }
  // At the end, by wheel and by key alike, the last row is at the list's bottom.
  run("move " + at(list) + "\nwheel -40\nwait 100\n");
  EXPECT_EQ(s.archiveFirstRow, rows - shown);
  EXPECT_EQ(scrollerValue(), 0);
  run("key down UP\nkey up UP\nkey down DOWN\nkey up DOWN\nkey down DOWN\nkey up DOWN\nwait 100\n");
  EXPECT_EQ(s.archiveFirstRow, rows - shown);
  EXPECT_EQ(scrollerValue(), 0);
}

// A file dropped on the open pool while another category shows goes into My
// Sounds: the pool shows My Sounds with the new sample selected and in view.
TEST_P(PoolGesture, AFileDroppedOnTheOpenPoolShowsMySoundsWithItSelected) {
  openPoolOn();
  ownSamples(basses(12), 12);  // more than the list shows at once
  const testsupport::TempDir outside;
  for (const char* name : {"Звук, брошенный на список, с очень длинным именем первый",
                           "Звук, брошенный на список, с очень длинным именем второй"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = outside.path() / (std::string(name) + ".wav");
    std::ofstream(file, std::ios::binary) << testsupport::wave::riff(
        testsupport::wave::fmt(1, 1, 44100, 16) + testsupport::wave::chunk("data", std::string(2 * 75600, '\0')));
    const int32_t samples = cat().count();
    // On a used installation dropped again: the sample it became shows, no second one.
    repeated(timesOn(GetParam()), [&](int) {
      clickOn("SP_BASS");
      ASSERT_EQ(pool().actualGroupNum, 3);
      run("drop " + at(centreOf("SP_SAMPLE_WINDOW")) + " " + file.string() + "\nwait 100\n", 800);
      EXPECT_EQ(cat().count(), samples + 1) << "samples in the pool";
      EXPECT_EQ(pool().actualGroupNum, 12) << "My Sounds shows";
      MCAppMaster2& m = *main->appMaster();
      EXPECT_EQ(m.GetButtonState(m.GetElementIndex("SP_MYSOUNDS")), "active");
      EXPECT_EQ(m.GetButtonState(m.GetElementIndex("SP_BASS")), "passive");
      const std::string sample = std::string(name) + ".wav";
      EXPECT_EQ(selectedInList(), std::vector<std::string>{sample});
      const auto shownAt = sampleInList(sample);
      ASSERT_TRUE(shownAt);
      EXPECT_TRUE(inView(*shownAt)) << "scrolled out of view";
    });
  }
}

// A sample renamed in the pool keeps the person's name when its file is
// dropped again: the file is already in the pool, and that sample is
// selected, in the list and in the catalogue, across a restart. Twice.
TEST_P(PoolGesture, ARenamedSampleKeepsItsNameWhenItsFileIsDroppedAgain) {
  const std::string name = "Ωραίος ήχος με ένα πολύ μακρύ όνομα";
  const testsupport::TempDir outside;
  const std::filesystem::path file = outside.path() / "tone.wav";
  std::ofstream(file, std::ios::binary) << testsupport::wave::riff(
      testsupport::wave::fmt(1, 1, 44100, 16) +
      testsupport::wave::chunk("data", testsupport::wave::sine16(2 * 75600, 1)));
  openPoolOn();
  const auto drop = [&] {
    run("drop " + at(centreOf("SP_SAMPLE_WINDOW")) + " " + file.string() + "\nwait 100\n", 800);
  };
  drop();
  const auto dropped = sampleInList("tone.wav");
  ASSERT_TRUE(dropped);
  run("move " + at(*dropped) + "\ndown right\nup right\nwait 100\n");
  pickMenuEntry(4, 6);
  ASSERT_TRUE(main->features().find<qb_Message>()->messageInUse);
  run("type " + name + "\nkey down RETURN\nkey up RETURN\nwait 700\n", 1000);
  ASSERT_NE(cat().find(name), 0);
  restart();
  clickOn("MA_SAMPLEPOOL");
  const int32_t samples = cat().count();
  repeated(2, [&](int) {
    drop();
    EXPECT_NE(cat().find(name), 0);
    EXPECT_EQ(cat().find("tone.wav"), 0) << "the file's name came back";
    EXPECT_EQ(cat().count(), samples) << "a second sample of the file";
    EXPECT_EQ(pool().actualGroupNum, 12) << "My Sounds shows";
    EXPECT_EQ(selectedInList(), std::vector<std::string>{name});
  });
  restart();
  EXPECT_NE(cat().find(name), 0) << "the catalogue lost the name";
  EXPECT_EQ(cat().find("tone.wav"), 0);
}

// A rename re-sorts a list too short to scroll, so another sample comes
// under the pointer: the tip names that one, not the old name, and the
// renamed sample stays selected and in view. Twice in a row.
TEST_P(PoolGesture, AfterARenameTheTipNamesTheSampleUnderThePointer) {
  openPoolOn();
  ownSamples({"Alpha", "Beta"}, 12);
  clickOn("SP_MYSOUNDS");
  const auto alpha = sampleInList("Alpha");
  ASSERT_TRUE(alpha);
  run("move " + at(*alpha) + "\ndown right\nup right\nwait 100\n");
  pickMenuEntry(1, 6);  // by name
  const ae::detail::ArrangerPointer& tip = ae::detail::state().pointer;
  const struct {
    const char* from;
    const char* to;  // sorts after the other sample
  } renames[] = {{"Alpha", "Ωραίος ήχος με ένα πολύ μακρύ όνομα"}, {"Beta", "Яркий звук с очень длинным именем"}};
  for (const auto& r : renames) {
    SCOPED_TRACE(r.to);
    const auto spot = sampleInList(r.from);
    ASSERT_TRUE(spot);
    run("move " + at(*spot) + "\nwait 700\ndown right\nup right\nwait 100\n", 1000);
    EXPECT_EQ(tip.tipText, r.from);
    pickMenuEntry(4, 6);
    ASSERT_TRUE(main->features().find<qb_Message>()->messageInUse);
    run(std::string("type ") + r.to + "\nkey down RETURN\nkey up RETURN\nwait 700\n", 1000);
    ASSERT_NE(cat().find(r.to), 0);
    EXPECT_NE(tip.tipText, r.from) << "the tip keeps the old name";
    // What the tip names lies under the pointer now.
    const plat::Point pointer = plat::gui::ws().cursorPos();
    for (const std::string& name : listed())
      if (name == tip.tipText) {
        const auto there = sampleInList(name);
        ASSERT_TRUE(there);
        // Within its row: a list that scrolled to show the renamed sample moves its rows.
        EXPECT_LT(std::abs(there->y - pointer.y), ae::detail::kArchiveRowHeight / 2)
            << name << " is not under the pointer";
      }
    EXPECT_EQ(selectedInList(), std::vector<std::string>{r.to});
    const auto renamed = sampleInList(r.to);
    ASSERT_TRUE(renamed);
    EXPECT_TRUE(inView(*renamed));
  }
}

// The explorer pane: a click marks the file it plays; pressed and dragged
// onto the track window, a file gets the drag picture and lands as a clip
// where it is let go, as a sample of the list does. A name in another script,
// longer than the pane, as well.
TEST_P(PoolGesture, AFileOfTheExplorerIsMarkedWhenHeardAndDraggedOntoTheTrackWindow) {
  const std::string longName = "Барабанная петля с очень длинным названием для проводника.wav";
  std::ofstream(root.path() / "c/Quelbo/Morvel4/QSB" / longName, std::ios::binary) << testsupport::wave::riff(
      testsupport::wave::fmt(1, 2, 44100, 16) + testsupport::wave::chunk("data", std::string(4 * 75600, '\0')));
  openPoolOn();
  clickOn("SP_EXPLORER");
  auto& ws = plat::gui::ws();
  plat::explorer::QBExplorer& qbe = main->services().windows.explorerHost().qbe();
  const plat::Rect pane = ws.windowRect(qbe.hWnd());
  const int rowHeight = qbe.rowHeight();
  const int visible = pane.height() / rowHeight;
  int row = 0;  // each let go a row lower: a drop onto a clip is refused
  for (const std::string& name : {std::string("Kick.wav"), longName, std::string("Kick.wav")}) {
    SCOPED_TRACE(name);
    const auto& entries = qbe.entries();
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == name; });
    ASSERT_NE(entry, entries.end());
    const int index = int(entry - entries.begin());
    for (int turns = 0; turns < 50 && index >= qbe.topRow() + visible; ++turns)
      run("move " + at({pane.left + 20, pane.top + 20}) + "\nwheel -1\nwait 50\n", 200);
    for (int turns = 0; turns < 50 && index < qbe.topRow(); ++turns)
      run("move " + at({pane.left + 20, pane.top + 20}) + "\nwheel 1\nwait 50\n", 200);
    const int y = pane.top + (index - qbe.topRow()) * rowHeight + rowHeight / 2;
    const plat::Point file{pane.left + 20, y};
    run("click " + at(file) + "\nwait 100\n");
    EXPECT_EQ(plat::media::mciState().wavePath, "C:\\Quelbo\\Morvel4\\QSB\\" + name);
    EXPECT_EQ(qbe.pickedFile(), "C:\\Quelbo\\Morvel4\\QSB\\" + name);
    // The mark shows: the row's free end differs from that of the row below or above.
    const int other = y + (index - qbe.topRow() + 1 < visible ? rowHeight : -rowHeight);
    const auto strip = [&](int atY) {
      return plat::copyRect(ws.screen(), {pane.right - 8, atY - 2, pane.right - 2, atY + 2});
    };
    EXPECT_GT(plat::countDifferentPixels(strip(y), strip(other)), 0) << "the file heard is not marked";

    const std::size_t clipsBefore = ae::detail::state().model.song().clips.size();
    const plat::Point track = centreOf("MA_TRACKWINDOW");
    run("move " + at(file) + "\ndown left\nwait 50\nmove " + at({file.x + 10, file.y + 5}) + "\nwait 50\nmove " +
            at({track.x - 100, track.y}) + "\nwait 50\nmove " +
            at({track.x - 80, track.y + 40 + row++ * ae::detail::kTrackHeight}) + "\nwait 50\n",
        400);
    EXPECT_TRUE(main->dragWindow().isDrag) << "no drag picture";
    run("up left\nwait 300\n", 800);
    EXPECT_FALSE(main->dragWindow().isDrag);
    EXPECT_EQ(ae::detail::state().model.song().clips.size(), clipsBefore + 1) << "no clip where it was let go";
  }
}

// A name on two lines runs on past its short clip: the first right-click on
// its tail, right after My Sounds opens, opens the sample's menu, as one on
// the clip does.
TEST_P(PoolGesture, ARightClickOnTheTailOfATwoLineNameOpensItsMenu) {
  openPoolOn();
  const std::string name = "Короткий звук с длинным именем на двух строках";
  // Alone in My Sounds, where a used installation keeps the person's own
  // sounds: the tail of its name runs on over the free row.
  clickOn("SP_MYSOUNDS");
  for (const std::string& own : listed()) pool().samples.DeleteSample(own, false);
  ownSamples({name}, 12, 1);
  const ae::detail::State& s = ae::detail::state();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    clickOn("SP_BASS");
    clickOn("SP_MYSOUNDS");
    const auto clip = sampleInList(name);
    ASSERT_TRUE(clip);
    const int listWidth = plat::gui::ws().windowRect(static_cast<plat::gui::Hwnd>(s.archive.hwnd)).width();
    const auto& row = s.archiveRows[0];
    ASSERT_EQ(row.size(), 1u);
    ASSERT_EQ(ae::detail::archiveLabelLines(row, 0, listWidth).size(), 2u);
    // Just past the clip's right end, on the second line of its name.
    const plat::Point clipLeft = plat::gui::ws().clientToScreen(s.archive.hwnd, {0, 0});
    const plat::Point tail{clipLeft.x + int(std::lround(row[0].x * ae::detail::kArchiveBeatWidth)) +
                               row[0].bars * ae::detail::kArchiveBeatWidth + 4,
                           clipLeft.y + ae::detail::kArchiveRowHeight * 3 / 4};
    run("move " + at(tail) + "\ndown right\nup right\nwait 100\n");
    ASSERT_EQ(openMenus().size(), 1u) << "no menu at " << at(tail);
    EXPECT_EQ(s.archiveSampleName, name);
    run("click 5 5\nwait 100\n");
    EXPECT_TRUE(openMenus().empty());
  }
}

// A press on the list ends the rest its tip waits for: held past the wait, it
// brings no tip, and the next press, where that tip would have stood on the
// sample below, reaches the list and opens that sample's menu.
TEST_P(PoolGesture, APressOnTheListBringsNoTipAndTheNextPressReachesTheSampleBelow) {
  openPoolOn();
  const std::vector<std::string> names{"Erster Klang", "صوت عربي طويل"};
  ownSamples(names, 12);
  clickOn("SP_MYSOUNDS");
  const ae::detail::State& s = ae::detail::state();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto top = sampleInList(names[0]), below = sampleInList(names[1]);
    ASSERT_TRUE(top && below);
    const std::string belowName = top->y < below->y ? names[1] : names[0];
    if (below->y < top->y) std::swap(top, below);
    ASSERT_EQ(below->y, top->y + ae::detail::kArchiveRowHeight);
    run("move " + at(*top) + "\nwait 100\ndown left\nwait 800\n", 1000);
    EXPECT_FALSE(s.pointer.tipShown) << "a tip shows over a held press";
    run("up left\nwait 100\n");
    // Where the tip shows beside the pointer: on the sample below.
    run("move " + at({top->x + 14, below->y}) + "\ndown right\nup right\nwait 100\n");
    ASSERT_EQ(openMenus().size(), 1u) << "the press did not reach the list";
    EXPECT_EQ(s.archiveSampleName, belowName);
    run("click 5 5\nwait 100\n");
    EXPECT_TRUE(openMenus().empty());
  }
}
