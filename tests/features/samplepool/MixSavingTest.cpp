// The main file menu's saves: the current mix with its folder and name, the
// wizards' temporary mix without touching the edited mix; a command line's
// program run modally; the open dialog's paths cleaned.
#include "PoolFixture.h"
#include "engine/qb_AudioProxy.h"
#include "platform/audioengine/AudioEngine.h"

namespace files = plat::files;
using namespace pooltest;

namespace {

class MixSavingTest : public PoolTest {
 protected:
  // The folders must exist before a mix is written into them. startEngine empties the call log at
  // its end, so a test sees only the calls it causes itself.
  void SetUp() override {
    for (const char* folder : {"C:\\Mixes\\", "C:\\Song.mix files\\"}) files::createFolder(folder);
    startEngine();
  }
  std::vector<std::string> engineCallNames() { return testsupport::ProgramWorld::engineCallNames(); }
  bool called(const std::string& name) {
    for (const std::string& c : engineCallNames())
      if (c == name) return true;
    return false;
  }
};

TEST_F(MixSavingTest, TheCurrentMixIsSavedAndItsFolderIsTheOneItLiesIn) {
  struct Case {
    const char* path;
    const char* folder;
  };
  // The second folder's name contains the file name. Cutting the path at the first "Song.mix"
  // would leave "C:\", so only a cut at the last one gives the right folder.
  for (const Case c :
       {Case{"C:\\Mixes\\Song.mix", "C:\\Mixes\\"}, Case{"C:\\Song.mix files\\Song.mix", "C:\\Song.mix files\\"}}) {
    SCOPED_TRACE(c.path);
    // Without this, the first case's ClearUndoStack would still be in the log and satisfy the
    // check of the second.
    testsupport::ProgramWorld::forgetEngineCalls();
    app.state.CurrentMixPath = c.path;
    samples().SaveCurrentMix();
    EXPECT_TRUE(files::fileExists(c.path));
    EXPECT_EQ(app.state.MixFolder, c.folder);
    EXPECT_EQ(app.state.LastMixPath, c.path);
    EXPECT_EQ(app.state.DisplayTexts[1].NameText, "Song.mix");
    EXPECT_TRUE(called("ClearUndoStack"));
  }
}

TEST_F(MixSavingTest, WithoutACurrentMixNothingIsSaved) {
  // CurrentMixPath is not set in this test, so the save must return before it reaches the engine
  // or records a last path.
  samples().SaveCurrentMix();
  EXPECT_TRUE(engineCallNames().empty());
  EXPECT_EQ(app.state.LastMixPath, "");
}

TEST_F(MixSavingTest, TheWizardsMixLeavesTheEditedMixAsItWas) {
  // A path is set beforehand so that the test can tell an untouched current mix from one replaced
  // by export_temp.mix.
  app.state.CurrentMixPath = "C:\\Mixes\\Song.mix";
  samples().SaveExportTempMix();
  EXPECT_TRUE(files::fileExists(std::string(kProgram) + "export_temp.mix"));
  EXPECT_TRUE(called("SaveMix"));
  EXPECT_FALSE(called("ClearUndoStack")) << "the undo history stays";
  EXPECT_FALSE(called("LoadMix")) << "the song is not replaced by its own copy";
  EXPECT_EQ(app.state.CurrentMixPath, "C:\\Mixes\\Song.mix");
  EXPECT_EQ(app.state.LastMixPath, "");
}

TEST_F(MixSavingTest, AWizardThatIsNotThereReturnsAtOnceWithTheFlagsAsTheyShouldBe) {
  // Held by reference, so the checks below read the values ShellModal leaves behind.
  WindowServiceValues& flags = world.services().windows.values;
  samples().ShellModal("\"C:\\Quelbo\\Wizards\\Output Wizard.exe\" \"C:\\Mixes\\Song.mix\" 1234 QuelboMorvel4");
  EXPECT_TRUE(flags.ConversionPollFlag);
  EXPECT_EQ(flags.ExternalModalFlag, 0);
}

TEST(StripLineBreaks, TakesOutLineBreaksAndNulsAndTheBlanksAround) {
  struct Case {
    std::string in, out;
  };
  // Breaks are removed and not replaced, so two paths run together, while a blank inside a path
  // stays. The NUL is appended as a string of its own because a plain literal would be read only
  // up to it.
  const Case cases[] = {
      {"  C:\\a.wav\r\nC:\\b.wav" + std::string(1, '\0'), "C:\\a.wavC:\\b.wav"},
      {"C:\\a b.wav", "C:\\a b.wav"},
      {"\r\n\r\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(allSamples::StripLineBreaks(c.in), c.out);
}

}  // namespace
