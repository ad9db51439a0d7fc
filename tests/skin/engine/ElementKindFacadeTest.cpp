// The specialised kinds' members that do more than forward: the scratch area
// moved to the screen, the tag text taken from a text field, the tag painted
// and its scene repainted, the image's file and colour checks, the strip's
// animation lists; and the argument order of the forwarding ones.
#include "FacadeFixture.h"

using namespace facadetest;

namespace {

// The elements fill one skin, so each test reaches its kind by name. MAIN, added by the base
// fixture, is scene 1 and RECORDING becomes scene 2. LOST names a scene that has no record, which
// gives the tests an element without a scene.
class ElementKindFacadeTest : public FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    // Left 100 and top 50 differ so that an offset added to the wrong axis shows up in the
    // expected numbers.
    addScene("RECORDING", plat::Rect::fromSize(100, 50, 400, 300), {{"PARENT", "FALSE"}});
    startWith({{"SCRATCH", "SCRATCHWINDOW", "RECORDING"},
               {"LOST", "SCRATCHWINDOW", "NOSCENE"},
               {"TAG", "TAGEDIT"},
               {"TEXT", "TEXTEDIT"},
               {"IMG", "IMAGE"},
               {"LV", "LISTVIEW"},
               {"STRIP", "STRIP"},
               {"DM", "DRUMMATRIX"},
               {"PAD", "TIMEANDTUNE"}});
  }
};

TEST_F(ElementKindFacadeTest, LiveScratchAreaMovesToTheScreen) {
  const int32_t scene = master->GetSceneIndex("RECORDING");
  // The scene windows answer their edges from the rectangle kept at the last UpdateRect, so the
  // rectangles are refreshed before an offset is taken from them.
  master->UpdateSceneRects(scene);
  EXPECT_TRUE(master->ScratchStartLiveScratch(idx("SCRATCH"), 10, 200, 20, 80));
  // An element whose scene cannot be found scratches in the area as given.
  EXPECT_TRUE(master->ScratchStartLiveScratch(idx("LOST"), 10, 200, 20, 80));
  EXPECT_FALSE(master->ScratchStartLiveScratch(0, 10, 200, 20, 80));
  // The arguments stand as left, right, top, bottom. With the scene at 100,50 the horizontal pair
  // 10,200 becomes 110,300 and the vertical pair 20,80 becomes 70,130. Index 0 leaves no line in
  // the log.
  EXPECT_EQ(calls, (std::vector<std::string>{"SCRATCH.LiveScratchStart(110,300,70,130)",
                                             "LOST.LiveScratchStart(10,200,20,80)"}));
}

TEST_F(ElementKindFacadeTest, TagTextComesFromTheTextFieldOnlyWhenItCanBeRead) {
  master->Tag_Change_Text(idx("TAG"), idx("TEXT"));  // the field cannot be read
  master->Tag_Change_Text(idx("TAG"), 999);          // no text element
  // From here the field answers a text, so the same call that did nothing before now reaches the
  // tag. An index without an element still changes nothing.
  fe("TEXT")->teText = "Quelbo";
  master->Tag_Change_Text(idx("TAG"), 999);
  master->Tag_Change_Text(idx("TAG"), idx("TEXT"));
  master->Tag_Change_TextDirect(idx("TAG"), "direct");
  EXPECT_EQ(calls, (std::vector<std::string>{"TAG.Change_Text('Quelbo')", "TAG.Change_Text('direct')"}));
}

TEST_F(ElementKindFacadeTest, TagPaintRepaintsTheSceneEvenForABadElement) {
  master->Tag_Paint(idx("TAG"), 1, "C:\\t.tag", 1, 2, 3, 4);
  master->Tag_Paint(999, 1, "C:\\t.tag", 1, 2, 3, 4);
  // Scene 99 does not exist: neither the tag nor a window is called, so the log holds one paint
  // but two refreshes, the second from the call with element 999.
  master->Tag_Paint(idx("TAG"), 99, "C:\\t.tag", 1, 2, 3, 4);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"TAG.Tag_TagBlt(true,'C:\\t.tag',1,2,3,4)", "MAIN.Refresh()", "MAIN.Refresh()"}));
}

TEST_F(ElementKindFacadeTest, ImageChecksItsFileAndColourText) {
  // The path c/pic.bmp under the test root is what the engine sees as C:\pic.bmp.
  root.write("c/pic.bmp", "BM");
  master->Image_LoadPicture(idx("IMG"), "C:\\missing.bmp");
  master->Image_LoadPicture(idx("IMG"), "C:\\pic.bmp");
  // Only two of the four texts arrive: one without the leading ampersand and a lone ampersand are
  // dropped. "&hff" is filled up to six digits as "&H0000ff", with the case of its digits kept,
  // and a full text passes unchanged.
  for (const char* colour : {"FF0000", "&", "&hff", "&H00FF00"}) master->Image_SetBGColor(idx("IMG"), colour);
  EXPECT_EQ(calls, (std::vector<std::string>{"IMG.Load_Picture('C:\\pic.bmp')", "IMG.ImageSetBGColor('&H0000ff')",
                                             "IMG.ImageSetBGColor('&H00FF00')"}));
}

TEST_F(ElementKindFacadeTest, AnimationListsAnswerForAnyIndex) {
  EXPECT_FALSE(master->Animation_IsAnimationOnRunning(idx("STRIP")));
  EXPECT_FALSE(master->Animation_IsAnimationOffRunning(999));
  // The list holds element indexes, and adding one is enough to make the element count as running.
  // The list for switching on is separate from the one for switching off.
  master->AnimationOnList.add(idx("STRIP"));
  EXPECT_TRUE(master->Animation_IsAnimationOnRunning(idx("STRIP")));
  EXPECT_FALSE(master->Animation_IsAnimationOnRunning(idx("DM")));
  EXPECT_FALSE(master->Animation_IsAnimationOffRunning(idx("STRIP")));
}

TEST_F(ElementKindFacadeTest, ForwardedArgumentsInTheirOrderAndDefaultsForIndexZero) {
  fe("LV")->answer = 3;
  EXPECT_EQ(master->ListView_InsertColumn(idx("LV"), "Name", 120, 2, "C:\\h.bmp", 16, 120, 10, 20, 30), 3);
  // The flag true travels as the number -1 under the key 'noendconnect'.
  master->DrumMatrix_SetNoEndConnect(idx("DM"), true);
  master->DrumMatrix_SetMatrixElement(idx("DM"), 3, 4, 8);
  // No knob is given here, and the expected call shows 1 as its default.
  master->TimeAndTune_SetValues(idx("PAD"), 1.5, 2.5);
  int32_t x = -1, y = -1;
  master->TimeAndTune_GetValuesByPromille(idx("PAD"), x, y, 2);
  EXPECT_EQ(x, 250);
  EXPECT_EQ(y, 750);
  EXPECT_EQ(calls, (std::vector<std::string>{"LV.ListViewInsertColumn('Name',120,2,'C:\\h.bmp',16,120,10,20,30)",
                                             "DM.SetValue('noendconnect',-1)", "DM.SetMatrixElement(3,4,8)",
                                             "PAD.SetTTValues(1.5,2.5,1)", "PAD.GetTTValuesByPromille(2)"}));
  calls.clear();
  // Both are set back to -1 so that the check below proves the call for index 0 leaves its output
  // arguments untouched.
  x = y = -1;
  master->TimeAndTune_GetValuesByPromille(0, x, y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(master->ListView_InsertColumn(0, "Name", 1, 1, "", 1, 1, 1, 1, 1), 0);
  EXPECT_EQ(master->Tag_LoadTag(0, "C:\\t.tag"), "");
  EXPECT_FALSE(master->ScratchStopLiveScratch(0));
  EXPECT_EQ(master->Animation_GetPhases(0), 0);
  master->Image_SetBGColor(0, "&HFF");
  EXPECT_TRUE(calls.empty());
}

}  // namespace
