// The universal command reference file as it lands on disk: Windows-1252,
// CR LF, 44 entries, the labels' own spellings, one more line break at the
// end; and only a line break without the diagnostics switch.
#include "FacadeFixture.h"
#include "skin/engine/CommandReference.h"

using namespace facadetest;

namespace {

class CommandReferenceTest : public FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    ASSERT_NE(start(), -1);
  }
  std::string written() {
    std::string bytes;
    EXPECT_TRUE(plat::files::readAll("C:\\ref.txt", bytes));
    return bytes;
  }
};

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(CommandReferenceTest, WithTheSpySwitchTheFileHoldsTheReferenceInTheSystemCodePage) {
  master->InterfaceObject.SPY = true;
  EXPECT_EQ(master->UniversalBefehl("UB_GetUniversalbefehle", {"C:\\ref.txt"}), skin::Variant(int32_t{1}));
  const std::string bytes = written();
  const std::string indent(14, ' ');
  EXPECT_EQ(bytes.rfind("Functionname: UB_SetEQValues\r\n" + indent + "Value0: 1000$%$", 0), 0u);
  EXPECT_EQ(count(bytes, "Functionname: "), 44u);
  // Every line ends with CR LF.
  EXPECT_EQ(count(bytes, "\n"), count(bytes, "\r\n"));
  // "Größe" in Windows-1252: ö is 0xF6, ß is 0xDF.
  EXPECT_NE(bytes.find("Position und Gr\xF6\xDF"
                       "e\r\n"),
            std::string::npos);
  EXPECT_EQ(bytes.find("\xC3"), std::string::npos);  // nothing left in UTF-8
  const std::string setWindow = "Functionname: UB_SetWindow\r\n" + indent + "Value0: Windowindex\r\n" + indent +
                                "Value1: left\r\n" + indent + "Value2: top\r\n" + indent + "Value3:width\r\n" + indent +
                                "value4:height\r\n" + indent +
                                "Beschreibung: Setzt das Fenster mit dem entsprechenden Index auf die Position "
                                "und Gr\xF6\xDF"
                                "e\r\n\r\n";
  EXPECT_NE(bytes.find(setWindow), std::string::npos);
  EXPECT_NE(bytes.find("Minimiert die  Szene"), std::string::npos);
  EXPECT_NE(bytes.find("Sperrt die Oberfl\xE4"
                       "che \r\n"),
            std::string::npos);
  EXPECT_NE(bytes.find("Functionname: UB_StopDrumMatrix\r\n" + indent + "value0: elementindex\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("Functionname: UB_MausUhr\r\n" + indent + "No Values\r\n"), std::string::npos);
  // The last two entries have no value line; one more line break ends the file.
  const std::string tail =
      "Functionname: UB_SetAppInvisible\r\n" + indent + "Beschreibung: Schaltet die Applikation Invisible\r\n\r\n\r\n";
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
  EXPECT_EQ(plat::text::toCp1252(skin::engine::universalCommandReference() + "\r\n"), bytes);
}

TEST_F(CommandReferenceTest, WithoutTheSwitchTheFileHoldsOneLineBreakAndAnEmptyPathWritesNothing) {
  root.write("c/ref.txt", "old contents");
  master->UniversalBefehl("UB_GetUniversalbefehle", {"C:\\ref.txt"});
  EXPECT_EQ(written(), "\r\n");
  master->InterfaceObject.SPY = true;
  EXPECT_EQ(master->UniversalBefehl("UB_GetUniversalbefehle", {""}), skin::Variant(int32_t{1}));
  EXPECT_EQ(written(), "\r\n");
}

}  // namespace
