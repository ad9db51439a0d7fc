// Words with marks stacked over and under their letters typed into every
// field of the skins that takes a person's words: the name dialog's, the
// video's path and the voice generator's text. The field keeps each word as
// typed, and the program's own check of each step (the fixture fails a step
// where a text shows cut) sees every mark whole on the screen.
#include <functional>

#include "ProgramFixture.h"
#include "features/message/qb_Message.h"

using namespace programtest;

namespace {

struct Field {
  const char* element;
  friend void PrintTo(const Field& f, std::ostream* os) { *os << f.element; }
};

const Field kFields[] = {{"DB_TEXTEDIT"}, {"VE_PATH"}, {"VG_TEXTFELD"}};

// A Thai tone over a vowel over its letter, a Devanagari vowel sign under
// a letter, Tibetan letters subjoined under the first.
const char* const kWords[] = {"\u0E01\u0E34\u0E48\u0E07\u0E44\u0E21\u0E49", "\u092A\u093F\u0924\u0944\u0928\u094D",
                              "\u0F56\u0F66\u0F92\u0FB2\u0F74\u0F56\u0F66"};

class MarksInFields : public ProgramTest, public ::testing::WithParamInterface<Field> {
 protected:
  // The field's scene as a person comes to it: a name asked for, the file
  // menu's video entry, the main scene's Voice button.
  void open(const std::string& element) {
    started(false);
    ASSERT_TRUE(runFor(300));
    if (element == "DB_TEXTEDIT") {
      auto& message = *main->features().find<qb_Message>();
      message.Ask(plainNameQuestion("Name of the sample:", ""));
      ASSERT_TRUE(runFor(100));
    } else if (element == "VE_PATH") {
      menuEntry(4);
    } else {
      clickOn("MA_VOICEGENERATOR");
    }
  }
};

TEST_P(MarksInFields, ShowEveryMarkWhole) {
  const std::string element = GetParam().element;
  open(element);
  MCAppMaster2& skin = *main->appMaster();
  const int32_t field = skin.GetElementIndex(element);
  ASSERT_GT(field, 0);
  for (const char* word : kWords) {
    SCOPED_TRACE(word);
    keys("click " + pointText(centreOf(element)) + "\nkey down CONTROL\nkey down A\nkey up A\nkey up CONTROL\ntype " +
         word + "\n");
    EXPECT_EQ(skin.TextEdit_GetText(field), word);
  }
  script("screenshot " + (testsupport::binaryDir() / ("marks-" + element + ".png")).string() + "\nwait 100\n");
  ASSERT_TRUE(runFor(200));
}

INSTANTIATE_TEST_SUITE_P(Fields, MarksInFields, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(info.param.element); });

}  // namespace
