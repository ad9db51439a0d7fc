// For the main file menu: a command line's program run modally; the open
// dialog's paths cleaned.
#include "PoolFixture.h"

using namespace pooltest;

namespace {

class WizardProgramsTest : public PoolTest {
 protected:
  void SetUp() override { startEngine(); }
};

TEST_F(WizardProgramsTest, AWizardThatIsNotThereReturnsAtOnceWithTheFlagsAsTheyShouldBe) {
  WindowServiceValues& flags = world.services().windows.values;
  samples().ShellModal("\"C:\\Quelbo\\Wizards\\Output Wizard.exe\" \"C:\\Mixes\\Song.mix\" 1234 QuelboMorvel4");
  EXPECT_TRUE(flags.ConversionPollFlag);
  EXPECT_EQ(flags.ExternalModalFlag, 0);
}

TEST(StripLineBreaks, TakesOutLineBreaksAndNulsAndTheBlanksAround) {
  struct Case {
    std::string in, out;
  };
  // The first case ends in a NUL, which has to be appended as its own string because a literal
  // would stop there. Its two paths are joined with nothing between them. In the second the inner
  // blank stays, and input made only of line breaks comes out empty.
  const Case cases[] = {
      {"  C:\\a.wav\r\nC:\\b.wav" + std::string(1, '\0'), "C:\\a.wavC:\\b.wav"},
      {"C:\\a b.wav", "C:\\a b.wav"},
      {"\r\n\r\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(allSamples::StripLineBreaks(c.in), c.out);
}

}  // namespace
