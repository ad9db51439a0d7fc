// The language library and the system message box that the start-up uses.
#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/gui/HeadlessBackend.h"
#include "platform/gui/InputScript.h"
#include "platform/language/LanguageLibrary.h"
#include "platform/msgbox/MessageBox.h"
#include "support/TempDir.h"

namespace {

// The temporary folder stands for the drives, so C:\Lang\tdb.txt is the file written below as
// c/Lang/tdb.txt. The loaded texts outlive a single call, so the reset keeps those of an earlier
// test out of the lookups.
TEST(LanguageLibrary, TextsBySectionAndKeyWithoutRegardToCase) {
  testsupport::TempDir root;
  plat::files::setRoot(root.path());
  plat::language::reset();
  // Windows-1252 on disk: 0xFC is "ü".
  root.write("c/Lang/tdb.txt",
             "; comment\r\n[QuelboMainApp]\r\nT_LanguageId=1\r\nT_MainMenu_NewMix=Neuer Mix f\xFCr\r\n"
             "broken line\r\n[Other]\r\nT_LanguageId=2\r\n");
  // The call names one section, yet [Other] can be read afterwards too. The comment line and the
  // line without an equals sign do not make the load fail.
  EXPECT_EQ(plat::language::LoadLanguageFile("QuelboMainApp", "C:\\Lang\\tdb.txt"), 1);
  EXPECT_EQ(plat::language::GetString("quelbomainapp", "t_languageid"), "1");
  // Texts come back as UTF-8: the single byte FC on disk becomes the two bytes C3 BC.
  EXPECT_EQ(plat::language::GetString("QuelboMainApp", "T_MainMenu_NewMix"), "Neuer Mix f\xC3\xBCr");
  EXPECT_EQ(plat::language::GetString("Other", "T_LanguageId"), "2");
  EXPECT_EQ(plat::language::GetString("QuelboMainApp", "T_Missing"), "");
  EXPECT_EQ(plat::language::LoadLanguageFile("QuelboMainApp", "C:\\Lang\\missing.txt"), 0);
  EXPECT_EQ(plat::language::GetString("QuelboMainApp", "T_LanguageId"), "1");  // a failed load keeps the texts
}

// With the lone Ok button, first and last are the same, so Enter and Esc both give Ok; YesNo tells
// them apart.
struct BoxCase {
  const char* input;
  plat::msgbox::Buttons buttons;
  plat::msgbox::Answer answer;
};

TEST(MessageBox, EnterTakesTheFirstButtonEscTheLastAndAQuitNone) {
  plat::clock::useFakeClock(1000);
  const BoxCase cases[] = {
      {"key down RETURN\n", plat::msgbox::Buttons::Ok, plat::msgbox::Answer::Ok},
      {"key down ESCAPE\n", plat::msgbox::Buttons::Ok, plat::msgbox::Answer::Ok},
      {"key down RETURN\n", plat::msgbox::Buttons::YesNo, plat::msgbox::Answer::Yes},
      {"key down ESCAPE\n", plat::msgbox::Buttons::YesNo, plat::msgbox::Answer::No},
      {"quit\n", plat::msgbox::Buttons::YesNo, plat::msgbox::Answer::None},
  };
  for (const BoxCase& c : cases) {
    auto& ws = plat::gui::initWith(std::make_unique<plat::gui::HeadlessBackend>(plat::Size{800, 600}));
    // The script must be in place before show is called, because show returns only with the answer
    // and the test cannot press a key meanwhile.
    ws.setInputScript(std::make_unique<plat::gui::InputScript>(
        plat::gui::InputScript::parse(std::string("wait 20\n") + c.input + "wait 1000000\n")));
    // The count runs on from case to case, so each box is measured against the value just before
    // it.
    const int before = plat::msgbox::lastShown().count;
    EXPECT_EQ(plat::msgbox::show("Some text", "A title", c.buttons), c.answer) << c.input;
    EXPECT_EQ(plat::msgbox::lastShown().count, before + 1);
    EXPECT_EQ(plat::msgbox::lastShown().title, "A title");
    EXPECT_EQ(ws.findWindow("A title"), 0u);  // gone once answered
    plat::gui::shutdown();
  }
  // The clock setting is shared by the whole process; left fake, it would reach the tests that run
  // later.
  plat::clock::useRealClock();
}

}  // namespace
