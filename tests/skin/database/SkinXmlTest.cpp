// Reading the skin XML: application, scenes, bitmap and element records.
#include <gtest/gtest.h>

#include "skin/database/DataBaseMaster.h"
#include "skin/database/TextMaster.h"
#include "SkinFixture.h"

using namespace skintest;
using skin::SkinBitmapRecord;
using skin::SkinButtonRecord;

namespace {

// Record lists count their positions from 1 to count(), so the loop includes the upper end. The
// result is a plain vector that gtest can compare and print.
std::vector<std::string> entries(const skin::RecordTextList& list) {
  std::vector<std::string> out;
  for (int32_t i = 1; i <= list.count(); ++i) out.push_back(list.at(i));
  return out;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;
// Keeps the pairs in list order and keeps empty values, so a comparison also checks the order of
// reading.
Pairs pairs(const skin::RecordPairList& list) {
  Pairs out;
  for (int32_t i = 1; i <= list.count(); ++i) out.emplace_back(list.name(i), list.value(i));
  return out;
}

// Opens the complete skin before each test. The test bodies then look at records that are known to
// come from the XML files.
class SkinXml : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running. The two source checks matter because
  // the same records could also come from a raw cache, and then the tests would say nothing about
  // the XML reader.
  void SetUp() override {
    install.writeAll();
    ASSERT_EQ(install.open(master), "Testskin");
    ASSERT_EQ(master.applicationSource(), skin::RecordSource::Xml);
    ASSERT_EQ(master.elementSource(), skin::RecordSource::Xml);
  }
  // Records are numbered from 1 and entry 0 of the vector is no record, so i is used as the index
  // without subtracting 1. A position past the end throws through at().
  const SkinBitmapRecord& bitmap(int32_t i) const { return master.bitmapRecords().at(std::size_t(i)); }
  const SkinButtonRecord& button(int32_t i) const { return master.buttonRecords().at(std::size_t(i)); }

  // Declared before the master so that it is destroyed after it; the master was given pointers to
  // the sink and screen inside.
  SkinInstall install;
  MCDataBaseMaster master;
};

}  // namespace

// Checks the values derived from the ini and the APPLICATION element, above all how paths and
// colours are brought into one form.
TEST_F(SkinXml, ApplicationRecordAndSettings) {
  const auto& s = master.settings();
  EXPECT_EQ(s.XmlFile, "..\\QSB\\Skin\\skin1024.xml");
  EXPECT_EQ(s.RawFile, "..\\QSB\\Skin\\skin1024.raw");
  EXPECT_EQ(s.PicPath, "..\\QSB\\Pics\\");
  EXPECT_EQ(s.ScaleFactor, 32);
  EXPECT_EQ(install.screen.SkinResolutionWidth, 1024);

  const auto& a = master.applicationRecord();
  EXPECT_EQ(a.name, "Test");
  // Paths change at their front: TEXTPATH, RAWPATH and INIPATH gain a leading backslash, while
  // HELPPATH loses the one it has in the XML.
  EXPECT_EQ(a.TextPath, "\\texts\\english.txt");
  EXPECT_EQ(a.Mypath, "..\\QSB\\Skin\\skin1024.xml");
  // "0xFF" is rewritten with the &H prefix and filled up to six digits. The foreground colour is
  // already in that form once the parser has turned &amp;amp; into an ampersand, and stays as it
  // is.
  EXPECT_EQ(a.QuicktipBackColor, "&H0000FF");
  EXPECT_EQ(a.QuicktipForeColor, "&H00FF00");
  EXPECT_EQ(a.quicktipFont, "Arial");
  EXPECT_EQ(a.quicktipfontsize, 8);
  EXPECT_EQ(a.BPM, 120);
  EXPECT_EQ(a.RawPath, "\\..\\QSB\\Skin\\elements1024.raw");
  EXPECT_EQ(a.Helppath, "help\\index.htm");
  EXPECT_EQ(a.PersistancePath, "\\settings.ini");
  // A second SPECIAL element adds its pairs to those of the first.
  EXPECT_EQ(pairs(a.Specials), (Pairs{{"BPMBASE", "120"}, {"HELPFILE", "help.htm"}, {"BLOCK", "1"}}));
}

// The comment in front of MAIN must not take a scene number, or the indices 1 and 2 below would
// point at other scenes.
TEST_F(SkinXml, ScenesSkipCommentsAndScaleTheirWindows) {
  ASSERT_EQ(master.GetSceneNumber(), 2);
  const auto& main = master.sceneRecords()[1];
  const auto& mixer = master.sceneRecords()[2];
  EXPECT_EQ(main.name, "MAIN");
  EXPECT_EQ(main.XMLpath, "\\..\\QSB\\Skin\\main1024.xml");
  EXPECT_EQ(main.iniFile, "\\main.ini");
  // MIXER has no INIFILE, and the leading backslash is added all the same, so an absent name reads
  // as a single backslash.
  EXPECT_EQ(mixer.iniFile, "\\");
  // Window coordinates shrink to four fifths: 100 becomes 80, 50 becomes 40, 1280 becomes 1024 and
  // 960 becomes 768.
  EXPECT_EQ((std::vector<int32_t>{main.windowLeft, main.windowTop, main.windowWidth, main.windowHeight}),
            (std::vector<int32_t>{80, 40, 1024, 768}));
  EXPECT_EQ(main.windowName, "Main");
  EXPECT_EQ(main.windowMask, "\\mainmask.bmp");
  // "abc" is no number: the field keeps its 0 instead of scaling anything.
  EXPECT_EQ((std::vector<int32_t>{mixer.windowLeft, mixer.windowTop, mixer.windowWidth, mixer.windowHeight}),
            (std::vector<int32_t>{0, 32, 320, 240}));
  // An attribute with an empty value still makes a pair, and names keep the spelling of the XML.
  EXPECT_EQ(pairs(main.Specials), (Pairs{{"PARENT", ""}, {"AlwaysOnTop", "1"}}));
  EXPECT_EQ(pairs(mixer.Specials), (Pairs{{"FREEMOVEABLE", "1"}, {"PARENT", "MAIN"}}));
  // The index ignores case: "mixer" finds MIXER.
  EXPECT_EQ(master.sceneIndex().find("mixer"), 2);
}

// Template values are filled in first and the record's own attributes then replace them, so each
// field below shows which of the two won.
TEST_F(SkinXml, BitmapRecordsTakeTheTemplateOfTheirFile) {
  ASSERT_EQ(master.GetBitmapNumber(), 4);
  // Scene 1's bitmaps and cursors, then scene 2's; comments make no records.
  EXPECT_EQ(bitmap(1).name, "PLAY_P");
  EXPECT_EQ(bitmap(2).name, "STOP_P");
  EXPECT_EQ(bitmap(3).name, "HAND");
  EXPECT_EQ(bitmap(4).name, "STOP_P");
  EXPECT_EQ(bitmap(4).scene, "MIXER");

  const auto& play = bitmap(1);
  EXPECT_EQ(play.SubTyp, "plain");
  EXPECT_EQ(play.Font, "Arial");
  EXPECT_EQ(play.Size, 16);  // the template's 20, scaled once
  EXPECT_EQ(play.left, 8);   // the template's 10, scaled once
  // TOP, WIDTH and HEIGHT come from the record itself and are scaled like the template's values:
  // 100 to 80, 40 to 32, 20 to 16.
  EXPECT_EQ(play.top, 80);
  EXPECT_EQ(play.width, 32);
  EXPECT_EQ(play.height, 16);
  // The folder grafike is inserted directly before the file name, after any folder the XML gives;
  // a bare "stop.bmp" becomes "grafike\stop.bmp".
  EXPECT_EQ(play.Path, "buttons\\grafike\\play.bmp");
  EXPECT_EQ(play.text, "T_PLAY");
  // A LEFT that is no number leaves the template's value unscaled.
  EXPECT_EQ(bitmap(2).left, 8);
  EXPECT_EQ(bitmap(2).Path, "grafike\\stop.bmp");
  // No cursor template in the file: the cursor starts empty.
  EXPECT_EQ(bitmap(3).Font, "");
  EXPECT_EQ(bitmap(3).SubTyp, "cursor");
  // The mixer's file has no template: its record starts empty.
  EXPECT_EQ(bitmap(4).Font, "");
  EXPECT_EQ(bitmap(4).left, 0);
  // STOP_P exists at positions 2 and 4. The lookup ignores case and returns the first.
  EXPECT_EQ(master.bitmapIndex().find("stop_p"), 2);
}

// Positions are handed to callers as numbers, so the order of reading is part of the contract:
// scene by scene and, in the mixer, the button before the SPECIAL element that precedes it in the
// file.
TEST_F(SkinXml, ElementRecordsInReadingOrder) {
  ASSERT_EQ(master.GetButtonNumber(), 5);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"MA_PLAY", "MAIN"}, {"MA_STOP", "MAIN"}, {"MA_VOLUME", "MAIN"}, {"ma_play", "MIXER"}, {"MI_KNOB", "MIXER"}};
  // Positions start at 1 and the expected table at 0, hence i - 1. The streamed i names the
  // failing position.
  for (int32_t i = 1; i <= 5; ++i) {
    EXPECT_EQ(button(i).buttonname, expected[std::size_t(i - 1)].first) << i;
    EXPECT_EQ(button(i).scene, expected[std::size_t(i - 1)].second) << i;
  }
  // "ma_play" at position 4 is the same name apart from case; the earlier record is the one found.
  EXPECT_EQ(master.buttonIndex().find("MA_PLAY"), 1);

  const auto& play = button(1);
  EXPECT_EQ(play.Buttonsubtyp, "BUTTON");
  EXPECT_EQ(play.QuickTip, "K_PLAY");
  // The XML gives neither a waiting time nor a state, so 600 and "passive" are what a record
  // starts with.
  EXPECT_EQ(play.QuicktipWait, 600);
  EXPECT_EQ(play.state, "passive");
  EXPECT_EQ(play.Order, "First");
  EXPECT_EQ(play.Passive, "PLAY_P");
  // LEFT 101 shows the rounding: four fifths of it is 80.8, which becomes 81 and not 80.
  EXPECT_EQ((std::vector<int32_t>{play.left, play.top, play.width, play.height}),
            (std::vector<int32_t>{81, 16, 32, 16}));
  EXPECT_EQ(play.FunctionName, "MA_Play");
  // Two SHORTCUT elements run together into one list, and RELEASE keeps its place although its
  // value is empty.
  EXPECT_EQ(pairs(play.Shortcuts), (Pairs{{"PUSH", "Space"}, {"PUSH2", "P+Control"}, {"RELEASE", ""}}));
  EXPECT_EQ(pairs(play.Specials), (Pairs{{"NOFADE", "1"}, {"TIP", "x"}}));

  const auto& stop = button(2);
  // MA_STOP has no attributes and no children. Its order falls back to "last", which puts it in
  // the scene's last list.
  EXPECT_EQ(stop.Order, "last");
  EXPECT_EQ(stop.Shortcuts.count(), 0);
  // The list is marked as sized even with no entries, so an empty list differs from one that was
  // not set up.
  EXPECT_TRUE(stop.Shortcuts.sized);

  const auto& volume = button(3);
  EXPECT_EQ(volume.max, 1000);       // a value, never scaled
  EXPECT_EQ(volume.Pointermin, 80);  // a coordinate, scaled
  EXPECT_EQ(volume.StartWert, 2);    // 2.5 to the even neighbour
}

// Checks how ORDER sorts element names into the three lists of their own scene. The comparison
// ignores case: MA_PLAY says "First" and the template says "first".
TEST_F(SkinXml, OrderPlacesElementsInTheirScenesLists) {
  const auto& main = master.sceneRecords()[1];
  const auto& mixer = master.sceneRecords()[2];
  // The declared name first, then the template named DEFAULT, then the elements.
  EXPECT_EQ(entries(main.FirstElements), (std::vector<std::string>{"MA_BACK", "DEFAULT", "MA_PLAY"}));
  EXPECT_EQ(entries(main.SecondElements), (std::vector<std::string>{"MA_VOLUME"}));
  EXPECT_EQ(entries(main.LastElements), (std::vector<std::string>{"MA_STOP"}));
  // ORDER "top" places MI_KNOB nowhere.
  EXPECT_EQ(entries(mixer.LastElements), (std::vector<std::string>{"ma_play"}));
  EXPECT_EQ(mixer.FirstElements.count(), 0);
  // A second SECONDELEMENTS element adds to the names of the first.
  EXPECT_EQ(entries(mixer.SecondElements), (std::vector<std::string>{"MI_BACK", "MI_FRONT"}));

  MCTransferScene t;
  master.GetScene(t, 1);
  // The record's list has three names, but the copy handed out has two: the template's name
  // DEFAULT is left out, which moves MA_PLAY from position 3 to 2.
  ASSERT_EQ(t.GetFirstElementNumber(), 2);
  EXPECT_EQ(t.GetFirstElement(1), "MA_BACK");
  EXPECT_EQ(t.GetFirstElement(2), "MA_PLAY");
  // A position past the end gives an empty string.
  EXPECT_EQ(t.GetFirstElement(3), "");
  EXPECT_EQ(t.GetSpecialValue("alwaysontop"), "1");
}

// Covers the step from stored record to transfer object, where text keys are replaced by their
// texts and lists are appended to whatever the object already holds.
TEST_F(SkinXml, HandOutsResolveTextKeys) {
  MCTextMaster texts;
  texts.SetText("K_PLAY", "Play the song");
  master.SetTextMaster(&texts);
  MCTransferbutton b;
  master.GetButton(b, 1);
  EXPECT_EQ(b.QuickTip, "Play the song");
  EXPECT_EQ(b.left, 81);
  ASSERT_EQ(b.GetShortcutNumber(), 3);
  std::string name, value;
  b.GetShortcut(2, name, value);
  EXPECT_EQ(name + "=" + value, "PUSH2=P+Control");
  // Handing the same record out twice doubles the lists.
  master.GetButton(b, 1);
  EXPECT_EQ(b.GetShortcutNumber(), 6);
  // The two specials of MA_PLAY now appear twice, so a caller that reuses a transfer object has to
  // unload it first.
  EXPECT_EQ(b.GetSpecialNumber(), 4);

  MCTransferBitmap bmp;
  // A value set beforehand shows that the hand-out leaves memTop alone.
  bmp.memTop = 7;
  master.GetBitmap(bmp, 1);
  EXPECT_EQ(bmp.text, "T_PLAY");  // an unknown key is its own text
  EXPECT_EQ(bmp.memTop, 7);
  MCTransferBitmap untouched;
  // Only four bitmaps exist. Position 99 leaves the object as it was.
  master.GetBitmap(untouched, 99);
  EXPECT_EQ(untouched.name, "");

  MCTransferApplication app;
  master.GetApplication(app);
  // The whole name has to match: "blockS" finds nothing although BLOCK is there, while "block"
  // differs in case alone and is found.
  EXPECT_EQ(app.GetSpecialValue("blockS"), "");
  EXPECT_EQ(app.GetSpecialValue("block"), "1");
}

TEST(SkinXmlFaults, CommentsAndTextAmongScenesAndRecordsShiftNothing) {
  // The same skin with and without comments and stray text gives the same records.
  SkinInstall plain;
  std::string db = kDatabase, main = kMainScene;
  auto strip = [](std::string s) {
    // The erased length runs from the start of the comment to just after its end mark: with the
    // start at 10 and the mark at 30 it is 30 + 3 - 10 = 23. This relies on each comment being
    // closed.
    for (std::size_t a; (a = s.find("<!--")) != std::string::npos;) s.erase(a, s.find("-->", a) + 3 - a);
    return s;
  };
  plain.dir.write(kProgram + "Quelbo_AM.ini", kIni);
  plain.dir.write(kSkin + "skin1024.xml", strip(db));
  plain.dir.write(kSkin + "main1024.xml", strip(main));
  // The mixer's file has no comments, so it is written unchanged.
  plain.dir.write(kSkin + "mixer1024.xml", kMixerScene);
  MCDataBaseMaster a;
  plain.open(a);
  // Copies are taken, and the first skin is read to its end, before the second install moves the
  // file root.
  std::vector<skin::SkinButtonRecord> withoutComments = a.buttonRecords();
  std::vector<skin::SkinSceneRecord> scenesWithoutComments = a.sceneRecords();

  SkinInstall commented;
  commented.writeAll();
  std::string noisy = kMainScene;
  // The stray words become a text node in front of the first button. The trailing blank in the
  // search text makes it match the element's start tag with attributes.
  noisy.insert(noisy.find("<MA_PLAY "), "stray words ");
  // Replaces the main scene that writeAll has just written; the database file keeps its comment.
  commented.dir.write(kSkin + "main1024.xml", noisy);
  MCDataBaseMaster b;
  commented.open(b);
  EXPECT_EQ(b.buttonRecords(), withoutComments);
  EXPECT_EQ(b.sceneRecords(), scenesWithoutComments);
}

// One unreadable scene file must not stop the others, but the incomplete result must not be stored
// either, or later starts would read a cache without the mixer's records.
TEST(SkinXmlFaults, SceneFileThatDoesNotParseIsReportedAndNotCached) {
  SkinInstall install;
  install.writeAll();
  // STOP_P is still open when BITMAP closes, so the text is not well-formed XML.
  install.dir.write(kSkin + "mixer1024.xml", "<SKIN><BITMAP><STOP_P></BITMAP>");
  MCDataBaseMaster master;
  EXPECT_EQ(install.open(master), "Testskin");
  ASSERT_EQ(install.sink.traces.size(), 1u);
  EXPECT_NE(install.sink.traces[0].find("mixer1024.xml"), std::string::npos);
  // MA_PLAY, MA_STOP and MA_VOLUME; the mixer's two elements are absent.
  EXPECT_EQ(master.GetButtonNumber(), 3);  // the main scene is read all the same
  EXPECT_TRUE(master.noRawRewrite());
  EXPECT_FALSE(master.cachesWritten());
  EXPECT_FALSE(plat::files::fileExists(kSkinWin + "elements1024.raw"));
}

TEST(SkinXmlFaults, MissingElementFileIsReportedOncePerPassInDiagnosticMode) {
  SkinInstall install;
  install.writeAll();
  EXPECT_TRUE(plat::files::deleteFile(kSkinWin + "mixer1024.xml"));
  // Has to be set before open, because the message boxes appear during the read.
  install.sink.spyOn = true;
  MCDataBaseMaster master;
  EXPECT_EQ(install.open(master), "Testskin");
  std::size_t missing = 0;
  // The whole text is compared. The path in it is the program folder and the relative path simply
  // joined, with the ".." left in.
  for (const auto& box : install.sink.boxes)
    if (box == "XML-DataBase missing or RAW-FileTimes inconsistent: " + kAppFolder + "..\\QSB\\Skin\\mixer1024.xml")
      ++missing;
  // Pins how often the missing file is asked for during one open; a change in the number of passes
  // over the element files shows up here.
  EXPECT_EQ(missing, 16u);
  // The message about the raw files is the last one, after the passes over the element files are
  // done.
  EXPECT_EQ(install.sink.boxes.back(), "could not write RawFiles");
  EXPECT_EQ(master.GetButtonNumber(), 3);
}

// An empty SCALEMODE comes first and must not hide the "5" in the next SPECIAL element. With a
// factor of 80 percent, LEFT 100 becomes 80 and TOP 3 becomes 2.4, rounded to 2. The root element
// is called D here, so its name does not matter to the reader.
TEST(SkinXmlScaleMode, ScaleModeFiveUsesTheLevelsPercentage) {
  SkinInstall install;
  install.dir.write(kProgram + "Quelbo_AM.ini", kIni);
  install.dir.write(kSkin + "skin1024.xml",
                    R"(<D><APPLICATION><SPECIAL SCALEMODE="" /><SPECIAL SCALEMODE="5"/></APPLICATION>
    <SCENES><MAIN><WINDOW LEFT="100" TOP="3"/></MAIN></SCENES></D>)");
  MCDataBaseMaster master;
  install.open(master);
  EXPECT_EQ(master.settings().ScaleMode, 5);
  EXPECT_EQ(master.settings().ScaleFactor, 80);
  EXPECT_EQ(master.sceneRecords().at(1).windowLeft, 80);
  EXPECT_EQ(master.sceneRecords().at(1).windowTop, 2);  // 2.4
}
