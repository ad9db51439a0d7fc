#include "platform/filedialog/FileDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gfx/TextCuts.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowSystem.h"
#include "support/TempDir.h"
#include "support/world/HeadlessWorld.h"

namespace {

using namespace plat;
using plat::filedialog::FileDialog;
namespace vk = plat::gui::vk;

TEST(FileDialogNames, FiltersSplitIntoLabelAndPattern) {
  const auto f = filedialog::parseFilter("Mixes (*.mix)|*.mix|Sounds|*.wav;*.mp3||");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].label, "Mixes (*.mix)");
  EXPECT_EQ(f[0].pattern, "*.mix");
  EXPECT_EQ(f[1].pattern, "*.wav;*.mp3");
  EXPECT_EQ(filedialog::parseFilter("").size(), 1u) << "no filter lets everything through";
  EXPECT_TRUE(filedialog::passesPattern("a.MP3", "*.wav;*.mp3"));
  EXPECT_FALSE(filedialog::passesPattern("a.mix", "*.wav;*.mp3"));
  EXPECT_TRUE(filedialog::passesPattern("README", "*.*"));
}

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files::setRoot(temp_.path());
    temp_.write("c/Mix/a.mix", "a");
    temp_.write("c/Mix/b.wav", "b");
    temp_.write("c/Mix/Old/c.mix", "c");
    dialog_ = std::make_unique<FileDialog>(*ws_);
    dialog_->onEvent = [this](const std::string& w, const std::string& p, int32_t n) {
      events_.push_back(w + "|" + p + "|" + std::to_string(n));
    };
  }
  void TearDown() override { dialog_.reset(); }
  void pass() { ws_->processPendingMessagesOnce(); }
  void key(int k) {
    ws_->injectKey(k, true);
    ws_->injectKey(k, false);
    pass();
  }
  void type(const std::string& t) {
    ws_->injectText(t);
    pass();
  }
  void clickAt(int x, int y) {
    const Rect r = ws_->windowRect(dialog_->hwnd());
    ws_->injectMouseMove({r.left + x, r.top + y});
    ws_->injectMouseButton(gui::button::Left, true);
    ws_->injectMouseButton(gui::button::Left, false);
    pass();
  }
  void start(bool open, const std::string& filter = "Mixes|*.mix||") {
    dialog_->setDialogMode(open, false);
    dialog_->setTitle(open ? "Open" : "Save");
    dialog_->setFilter(filter);
    dialog_->setInitialDirectory("C:\\Mix\\");
    dialog_->start();
    pass();
  }

  testsupport::TempDir temp_;
  testsupport::HeadlessWorld world_{1000, testsupport::HeadlessWorld::Root::Process, {1024, 768}};
  gui::WindowSystem* ws_ = &world_.ws();
  std::unique_ptr<FileDialog> dialog_;
  std::vector<std::string> events_;
};

TEST_F(FileDialogTest, ShowsWithTheTitleAsCaptionAndTellsWhenItIsReady) {
  start(true);
  ASSERT_NE(dialog_->hwnd(), 0u);
  EXPECT_EQ(ws_->findWindow("Open"), dialog_->hwnd());
  EXPECT_TRUE(ws_->isShown(dialog_->hwnd()));
  EXPECT_EQ(events_, (std::vector<std::string>{"DIALOGINITIALIZED||0"})) << "on the pass after the showing";
  EXPECT_EQ(dialog_->folder(), "C:\\Mix\\");
}

struct Typed {
  bool open;
  std::string typed;
  std::string answer;  // "" when the dialog stays up
  std::string why;     // the reason it then shows
};

TEST_F(FileDialogTest, ATypedNameConfirmedWithEnterIsTheAnswer) {
  // A file outside the installation, by its host path and by drive Z.
  testsupport::TempDir outside;
  outside.write("Sounds/tone.mix", "t");
  std::string onZ = "Z:" + (outside.path() / "Sounds" / "tone.mix").string();
  std::replace(onZ.begin(), onZ.end(), '/', '\\');
  std::string longHan;
  for (int i = 0; i < 80; ++i) longHan += "\u66f2";  // 240 bytes
  const std::string longLatin = std::string(246, 'X') + ".mix", longHanName = longHan + ".mix";
  temp_.write("c/Mix/box.mix/inside.txt", "a folder with a file's name");
  const Typed cases[] = {
      {true, (temp_.path() / "c/Mix/a.mix").string(), "C:\\Mix\\a.mix", ""},  // a host path in the root: its drive
      {true, (outside.path() / "Sounds/tone.mix").string(), onZ, ""},
      {true, onZ, onZ, ""},
      {true, (outside.path() / "Sounds/none.mix").string(), "", "There is no file \"none.mix\" here."},
      {false, "new", "C:\\Mix\\new.mix", ""},      // a save gets the filter's ending
      {false, "new.txt", "C:\\Mix\\new.txt", ""},  // an ending of its own is kept
      {true, "a", "C:\\Mix\\a.mix", ""},           // an open finds the file with the ending
      {true, "a.mix", "C:\\Mix\\a.mix", ""},
      {true, "C:\\Mix\\Old\\c.mix", "C:\\Mix\\Old\\c.mix", ""},
      {true, "missing.mix", "", "There is no file \"missing.mix\" here."},  // an open needs the file
      {false, "C:\\Nowhere\\x.mix", "", "No folder \"C:\\Nowhere\\\": a name cannot hold \"/\" or \"\\\"."},
      // A "/" divides folders: a name that holds one names a folder that is not there.
      {false, "AC/DC cover", "", "No folder \"C:\\Mix\\AC\\\": a name cannot hold \"/\" or \"\\\"."},
      // With the ending a save gives it, the name is a folder's, in any capitals.
      {false, "box", "", "\"box.mix\" is a folder: a file cannot replace it."},
      {false, "BOX", "", "\"BOX.mix\" is a folder: a file cannot replace it."},
      {false, std::string(251, 'n'), "C:\\Mix\\" + std::string(251, 'n') + ".mix", ""},  // 255 bytes with its ending
      {false, std::string(252, 'n'), "", "This name is longer than a file name may be (255 bytes)."},
      {true, std::string(300, 'n') + ".mix", "", "This name is longer than a file name may be (255 bytes)."},
      // A long name that is not there is named whole, on as many lines as it needs.
      {true, longLatin, "", "There is no file \"" + longLatin + "\" here."},
      {true, longHanName, "", "There is no file \"" + longHanName + "\" here."},
  };
  // Every reason shows whole: no letter of it cut at the dialog's edge.
  plat::textcuts::watch(true);
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.typed);
    events_.clear();
    start(c.open);
    type(c.typed);
    key(vk::Return);
    if (c.answer.empty()) {
      EXPECT_TRUE(dialog_->showing());
      EXPECT_EQ(dialog_->problem(), c.why);
      for (const plat::textcuts::Cut& cut : plat::textcuts::take())
        ADD_FAILURE() << "drawn cut: " << cut.text << " reaching " << cut.ink.right << "," << cut.ink.bottom
                      << " in a place to " << cut.place.right << "," << cut.place.bottom;
      EXPECT_LE(ws_->windowRect(dialog_->hwnd()).bottom, ws_->screenSize().height);
      dialog_->end("CANCEL");
      continue;
    }
    EXPECT_EQ(dialog_->problem(), "");
    EXPECT_FALSE(dialog_->showing());
    EXPECT_EQ(dialog_->selectedFileName(), c.answer);
    EXPECT_EQ(dialog_->fileNameCount(), 1);
    EXPECT_EQ(events_.back(), "DIALOGEND||1");
  }
  plat::textcuts::watch(false);
}

TEST_F(FileDialogTest, ATypedFolderIsOpenedAndEscCancels) {
  start(true);
  events_.clear();
  type("Old");
  key(vk::Return);
  EXPECT_TRUE(dialog_->showing());
  EXPECT_EQ(dialog_->folder(), "C:\\Mix\\Old\\");
  EXPECT_EQ(events_, (std::vector<std::string>{"DIRECTORYCHANGED|C:\\Mix\\Old\\|0"}));
  key(vk::Escape);
  EXPECT_FALSE(dialog_->showing());
  EXPECT_EQ(events_.back(), "DIALOGEND||0");
  EXPECT_EQ(dialog_->fileNameCount(), 0) << "a cancelled dialog answers no file";
}

TEST_F(FileDialogTest, TheProposedNameIsReplacedByTyping) {
  dialog_->setDefPathAndFile("C:\\Mix\\a.mix");
  start(false);
  type("b");
  key(vk::Return);
  EXPECT_EQ(dialog_->selectedFileName(), "C:\\Mix\\b.mix");
}

TEST_F(FileDialogTest, UserControlsKeepTheirStateAndTellTheirClicks) {
  dialog_->addControl("CHECKBOX_X", filedialog::UserControlType::CheckBox, 10, 10, 150, 20, "");
  dialog_->addControl("EDIT_T", filedialog::UserControlType::Edit, 10, 40, 150, 20, "");
  dialog_->setText("CHECKBOX_X", "Keep");
  start(false);
  events_.clear();
  // The panel lies under the list, the list's left edge being 8 pixels in.
  clickAt(8 + 12, 62 + 220 + 8 + 15);
  EXPECT_TRUE(dialog_->getCheck("CHECKBOX_X"));
  EXPECT_EQ(events_, (std::vector<std::string>{"CHECKBOXCLICK|CHECKBOX_X|1"}));
  dialog_->setText("EDIT_T", "Title");
  type("song");
  key(vk::Return);
  EXPECT_EQ(dialog_->getText("EDIT_T"), "Title") << "readable after the end";
  EXPECT_EQ(dialog_->getText("CHECKBOX_X"), "Keep");
  EXPECT_EQ(dialog_->getText("NO_SUCH"), "");
}

// Esc cancels the dialog from whichever field has the keyboard.
TEST_F(FileDialogTest, EscInAUserFieldCancels) {
  dialog_->addControl("EDIT_T", filedialog::UserControlType::Edit, 10, 40, 150, 20, "");
  start(false);
  events_.clear();
  clickAt(8 + 30, 62 + 220 + 8 + 50);
  type("Title");
  ASSERT_EQ(dialog_->getText("EDIT_T"), "Title") << "the click gave the field the keyboard";
  key(vk::Escape);
  EXPECT_FALSE(dialog_->showing());
  EXPECT_EQ(events_.back(), "DIALOGEND||0");
}

// A host file whose name holds a "\" has no Windows path: picked in the
// list, it is handed out by its host path, so the caller can say why it
// cannot take it.
TEST_F(FileDialogTest, AFileNamedWithABackslashIsHandedOutByItsHostPath) {
  temp_.write("c/Mix/a\\b.mix", "x");
  plat::files::noteChanged(temp_.path() / "c" / "Mix");
  // Picked alone, in a list that takes one file or several.
  for (const bool multi : {false, true}) {
    SCOPED_TRACE(multi ? "several" : "one");
    dialog_->setDialogMode(true, multi);
    dialog_->setFilter("Mixes|*.mix||");
    dialog_->setInitialDirectory("C:\\Mix\\");
    dialog_->start();
    pass();
    // The list: [..], [Old], a.mix, a\b.mix, one row of 13 pixels each below its top.
    clickAt(110, 62 + 3 * 13 + 6);
    ASSERT_EQ(events_.back(), "FILECHANGED|" + (temp_.path() / "c" / "Mix" / "a\\b.mix").string() + "|0");
    key(vk::Return);
    EXPECT_FALSE(dialog_->showing());
    EXPECT_EQ(dialog_->selectedFileName(), (temp_.path() / "c" / "Mix" / "a\\b.mix").string());
  }
}

// A folder that cannot be read does not pass for an empty one.
TEST_F(FileDialogTest, AFolderThatCannotBeReadSaysSo) {
  temp_.write("c/Mix/Locked/x.mix", "x");
  std::filesystem::permissions(temp_.path() / "c" / "Mix" / "Locked", std::filesystem::perms::none);
  start(true);
  type("Locked");
  key(vk::Return);
  const std::vector<std::string> shown = dialog_->lines();
  std::filesystem::permissions(temp_.path() / "c" / "Mix" / "Locked", std::filesystem::perms::owner_all);
  EXPECT_EQ(dialog_->folder(), "C:\\Mix\\Locked\\");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "(This folder cannot be read.)");
}

TEST_F(FileDialogTest, EndingFromOutsideConfirmsOrCancels) {
  start(true);
  type("a.mix");
  dialog_->end("OK");
  EXPECT_EQ(dialog_->selectedFileName(), "C:\\Mix\\a.mix");
  start(true);
  dialog_->end("OK");  // nothing named: ends as cancelled
  EXPECT_FALSE(dialog_->showing());
  EXPECT_EQ(events_.back(), "DIALOGEND||0");
}

// "Import all" in a folder of many files: every file is chosen at once, the
// owner hears of the choice once (not once per file, each a sound to play),
// and OK answers every file in the list's order, no folder among them.
TEST_F(FileDialogTest, SelectingAllFilesChoosesThemAtOnce) {
  constexpr int kFiles = 300;
  for (int i = 0; i < kFiles; ++i) temp_.write("c/Many/hit " + std::to_string(1000 + i) + ".wav", "w");
  temp_.write("c/Many/Sub/other.wav", "o");
  dialog_->setDialogMode(true, true);
  dialog_->setFilter("Sounds|*.wav||");
  dialog_->setInitialDirectory("C:\\Many\\");
  dialog_->start();
  pass();
  events_.clear();
  dialog_->selectAllItems();
  const auto changes = std::count_if(events_.begin(), events_.end(),
                                     [](const std::string& e) { return e.rfind("FILECHANGED|", 0) == 0; });
  EXPECT_EQ(changes, 1) << "the owner hears of the whole choice once";
  EXPECT_EQ(events_.back(), "FILECHANGED|C:\\Many\\hit " + std::to_string(1000 + kFiles - 1) + ".wav|0");
  dialog_->end("OK");
  ASSERT_EQ(dialog_->fileNameCount(), kFiles);
  for (int i = 0; i < kFiles; ++i)
    ASSERT_EQ(dialog_->fileName(i), "C:\\Many\\hit " + std::to_string(1000 + i) + ".wav") << i;
}

}  // namespace
