#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/explorer/QBExplorer.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "support/world/HeadlessWorld.h"
#include "support/TempDir.h"

namespace {

using plat::explorer::QBExplorer;
using Entry = QBExplorer::Entry;

class QBExplorerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot_ = plat::files::root();
    plat::files::setRoot(dir_.path());
    for (const char* f : {"c/Samples/kick.wav", "c/Samples/Loop.MP3", "c/Samples/notes.txt", "c/Samples/pad.qsb",
                          "c/Samples/Drums/snare.wav", "c/Samples/Drums/readme"})
      dir_.write(f, "data");
    parent_ = ws_->createWindow(0, plat::Rect::fromSize(100, 50, 400, 300),
                                plat::gui::style::Popup | plat::gui::style::Visible);
    explorer_ = std::make_unique<QBExplorer>(parent_, plat::Rect::fromSize(0, 0, 385, 241));
    explorer_->FilePicked = [this](const std::string& path) { picked_.push_back(path); };
    explorer_->setPatterns({"*.mp3", "*.wav", "*.qsb"});
    explorer_->setFolder("c:\\samples");
  }
  void TearDown() override {
    explorer_.reset();
    plat::files::setRoot(savedRoot_);
  }
  // A click of its own: the one before it is longer ago than a double click.
  void clickRow(int row) {
    world_.run(600);
    pressRow(row);
  }
  void pressRow(int row) {
    const int y = 50 + row * explorer_->rowHeight() + explorer_->rowHeight() / 2;
    ws_->setCursorPos({120, y});
    ws_->injectMouseButton(plat::gui::button::Left, true);
    ws_->injectMouseButton(plat::gui::button::Left, false);
    ws_->processPendingMessagesOnce();
  }

  testsupport::HeadlessWorld world_{1000, testsupport::HeadlessWorld::Root::Process, {800, 600}};
  testsupport::TempDir dir_;
  std::filesystem::path savedRoot_;
  plat::gui::WindowSystem* ws_ = &world_.ws();
  plat::gui::Hwnd parent_ = 0;
  std::unique_ptr<QBExplorer> explorer_;
  std::vector<std::string> picked_;
};

TEST_F(QBExplorerTest, ListsSubFoldersThenTheFilesOfItsPatterns) {
  EXPECT_EQ(explorer_->folder(), "C:\\samples\\");
  EXPECT_EQ(explorer_->entries(), (std::vector<Entry>{{"..", true, {}},
                                                      {"Drums", true, {}},
                                                      {"kick.wav", false, {}},
                                                      {"Loop.MP3", false, {}},
                                                      {"pad.qsb", false, {}}}));
  explorer_->setPatterns({});
  EXPECT_EQ(explorer_->entries().size(), 6u);
}

TEST_F(QBExplorerTest, AClickOnAFilePicksItsPathAndOnAFolderOpensIt) {
  clickRow(3);
  EXPECT_EQ(picked_, (std::vector<std::string>{"C:\\samples\\Loop.MP3"}));
  EXPECT_EQ(explorer_->selected(), 3);

  clickRow(1);
  EXPECT_EQ(explorer_->folder(), "C:\\samples\\Drums\\");
  EXPECT_EQ(explorer_->entries(), (std::vector<Entry>{{"..", true, {}}, {"snare.wav", false, {}}}));
  clickRow(1);
  EXPECT_EQ(picked_.back(), "C:\\samples\\Drums\\snare.wav");

  clickRow(0);
  clickRow(0);
  EXPECT_EQ(explorer_->folder(), "C:\\");
  EXPECT_EQ(explorer_->entries(), (std::vector<Entry>{{"..", true, {}}, {"Samples", true, {}}}));
  clickRow(12);  // below the last row: nothing
  EXPECT_EQ(picked_.size(), 2u);
}

// Above a drive's root lie the places the file dialogs offer: the folder the
// pane was set to, the installation's drive, the person's home folder and
// the whole computer, from where a file outside the installation is picked
// by its path on drive Z.
TEST_F(QBExplorerTest, AboveADrivesRootLieThePlacesOfTheWholeComputer) {
  testsupport::TempDir home;
  home.write("My Loops/far.wav", "data");
  const char* savedHome = std::getenv("HOME");
  const std::string saved = savedHome ? savedHome : "";
  setenv("HOME", home.path().c_str(), 1);
  const std::string homeOnZ = plat::files::toWindows(home.path()) + "\\";
  explorer_->setFolder("c:\\samples\\drums");
  clickRow(0);
  clickRow(0);
  EXPECT_EQ(explorer_->folder(), "C:\\");
  clickRow(0);
  EXPECT_EQ(explorer_->folder(), "");
  EXPECT_EQ(explorer_->entries(), (std::vector<Entry>{{"drums", true, "C:\\samples\\drums\\"},
                                                      {"C:\\", true, "C:\\"},
                                                      {home.path().filename().string(), true, homeOnZ},
                                                      {"Computer", true, "Z:\\"}}));
  clickRow(2);
  EXPECT_EQ(explorer_->folder(), homeOnZ);
  clickRow(1);
  clickRow(1);
  EXPECT_EQ(picked_, (std::vector<std::string>{homeOnZ + "My Loops\\far.wav"}));
  // ".." from folder to folder up to the computer's top, then the places.
  for (int up = 0; up < 64 && !explorer_->folder().empty(); ++up) clickRow(0);
  EXPECT_EQ(explorer_->folder(), "");
  clickRow(3);
  EXPECT_EQ(explorer_->folder(), "Z:\\");
  EXPECT_EQ(explorer_->entries().front(), (Entry{"..", true, {}}));
  clickRow(0);
  EXPECT_EQ(explorer_->folder(), "") << "above the computer's top: the places again";
  if (savedHome)
    setenv("HOME", saved.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST_F(QBExplorerTest, WheelScrollsWithinTheList) {
  for (int i = 0; i < 40; ++i) dir_.write("c/Samples/s" + std::to_string(100 + i) + ".wav", "x");
  explorer_->refresh();
  ws_->setCursorPos({120, 60});
  ws_->injectWheel(-120);
  ws_->processPendingMessagesOnce();
  EXPECT_EQ(explorer_->topRow(), 3);
  clickRow(0);
  EXPECT_EQ(picked_.back(), "C:\\samples\\Loop.MP3");
  ws_->injectWheel(1200);
  ws_->processPendingMessagesOnce();
  EXPECT_EQ(explorer_->topRow(), 0);
}

// A row cut by the pane's bottom edge read as the list's last; the strip under
// the last whole row stays empty and a click there picks nothing.
TEST_F(QBExplorerTest, ShowsOnlyWholeRows) {
  for (int i = 0; i < 40; ++i) dir_.write("c/Samples/s" + std::to_string(100 + i) + ".wav", "x");
  const plat::Pixel back = plat::rgb(255, 239, 208);
  explorer_->setColours(back, plat::rgb(0, 0, 0), plat::rgb(0, 0, 255));
  const int h = explorer_->rowHeight();
  const int whole = 6;
  explorer_->place(plat::Rect::fromSize(0, 0, 385, whole * h + h / 2));
  explorer_->refresh();
  explorer_->pick(whole);  // the first row past the bottom edge, a file
  const plat::Surface* surface = ws_->surface(explorer_->hWnd());
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(surface->height(), whole * h + h / 2);
  for (int y = whole * h; y < surface->height(); ++y)
    for (int x = 0; x < surface->width(); ++x)
      ASSERT_EQ(surface->at(x, y), back) << "part of a row drawn at " << x << "," << y;
  picked_.clear();
  ws_->setCursorPos({120, 50 + whole * h + h / 4});
  ws_->injectMouseButton(plat::gui::button::Left, true);
  ws_->injectMouseButton(plat::gui::button::Left, false);
  ws_->processPendingMessagesOnce();
  EXPECT_TRUE(picked_.empty());
}

// Resting on a name longer than the list is wide (cut there with an
// ellipsis) shows the whole name in a tip on the screen, which goes when the
// pointer leaves the list; a name that fits shows no tip.
TEST_F(QBExplorerTest, ALongNameIsCutWithAnEllipsisAndShownWholeOnResting) {
  const std::string longName =
      "Breakbeat loop recorded live at the club on the second night, take twelve of twenty.wav";
  dir_.write("c/Samples/" + longName, "x");
  explorer_->refresh();
  const auto& entries = explorer_->entries();
  const int row = int(std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == longName; }) -
                      entries.begin());
  ASSERT_LT(row, int(entries.size()));
  const auto tip = [&](const std::string& text) {
    const plat::gui::Hwnd h = ws_->findWindow(text);
    return h != 0 && ws_->isShown(h) ? h : plat::gui::Hwnd(0);
  };
  const auto restOn = [&](int onRow) {
    ws_->injectMouseMove({300, 50 + onRow * explorer_->rowHeight() + explorer_->rowHeight() / 2});
    ws_->processPendingMessagesOnce();
  };
  restOn(row);
  const plat::gui::Hwnd shown = tip(longName);
  ASSERT_NE(shown, 0u) << "no whole name on resting";
  const plat::Rect r = ws_->windowRect(shown);
  EXPECT_TRUE(r.left >= 0 && r.right <= 800 && r.top >= 0 && r.bottom <= 600) << "the tip leaves the screen";
  restOn(int(std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return e.name == "kick.wav"; }) -
             entries.begin()));
  EXPECT_EQ(tip(longName), 0u) << "a name that fits shows no tip";
  restOn(row);
  ASSERT_NE(tip(longName), 0u);
  ws_->injectMouseMove({700, 500});  // off the list, onto no window of it
  world_.run(400);
  EXPECT_EQ(tip(longName), 0u) << "the tip stays after the pointer left";
}

// The second press of the double click that opens a folder lands on the
// new folder's list: it picks nothing there. A picked row stays readable
// where the selection has the list's own background.
TEST_F(QBExplorerTest, TheDoubleClickThatOpensAFolderPicksNothingInIt) {
  for (int i = 0; i < 30; ++i) dir_.write("c/Samples/Drums/d" + std::to_string(10 + i) + ".wav", "x");
  const plat::Pixel pale = plat::rgb(0xFF, 0xEF, 0xD0);
  explorer_->setColours(pale, plat::rgb(0, 0, 0), pale);
  clickRow(1);
  pressRow(1);
  EXPECT_EQ(explorer_->folder(), "C:\\samples\\Drums\\");
  EXPECT_EQ(explorer_->selected(), -1);
  EXPECT_TRUE(picked_.empty());

  clickRow(1);
  ASSERT_EQ(explorer_->selected(), 1);
  const plat::Surface& surface = *ws_->surface(explorer_->hWnd());
  const int top = explorer_->rowHeight(), bottom = 2 * explorer_->rowHeight();
  int inked = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < 120; ++x) inked += surface.at(x, y) != pale;
  EXPECT_GT(inked, 20) << "the picked row is drawn blank";
}

}  // namespace
