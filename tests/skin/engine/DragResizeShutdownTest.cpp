/*
 * Drives window dragging, skin resizing and shut-down of the application master against a fake
 * skin. A drag begins with a press handed to the master; after that each MainLoop call reads the
 * cursor and button state from the window system and moves the window or the resize frame. The
 * shut-down tests check what UnloadAll leaves behind and what the settings writer reports. Skin
 * records and element classes have to be set up before start, which builds the elements from them.
 */
#include <filesystem>

#include "EngineFixture.h"
#include "platform/gfx/Font.h"

using namespace enginetest;

namespace {

class DragResizeTest : public EngineTest {
 protected:
  void leftButton(bool down) { plat::gui::ws().injectMouseButton(plat::gui::button::Left, down); }
  // Starts on a skin with a resizer button and presses it at (5, 5).
  void pressResizer() {
    addElement(skin, ElementDef("MA_Resize", "button").at(plat::Rect{0, 0, 10, 10}));
    start();
    el("MA_Resize")->resizer = true;
    // The cursor is put where the press happens, so a tick without further movement finds it at
    // the start point.
    plat::gui::ws().setCursorPos({5, 5});
    press(5, 5);
  }
  plat::Rect placement(int32_t scene) {
    return plat::gui::ws().placement(static_cast<plat::gui::Hwnd>(master->sceneWindow(scene)->hWnd()));
  }
};

TEST_F(DragResizeTest, FreeSceneKeepsItsGrabPointUnderTheCursor) {
  skin.scenes.push_back(sceneRecord("DIALOGBOX", plat::Rect::fromSize(100, 100, 60, 40), {{"PARENT", "FALSE"}}));
  addElement(skin, ElementDef("DB_Move", "WINDOWMOVER", "DIALOGBOX").at(plat::Rect{0, 0, 60, 20}));
  start();
  // The press goes straight to the master and not through the window system, so the button state
  // has to be injected separately for the tick to see it held.
  master->mausDown(1, 0, 20, 10, "DIALOGBOX", 2);
  ASSERT_EQ(master->WindowDragList.items(), std::vector<int32_t>{2});
  leftButton(true);
  plat::gui::ws().setCursorPos({500, 300});
  master->MainLoop();
  // The grab point was (20, 10) inside the window, so the cursor at (500, 300) puts its corner at
  // 500 - 20 = 480 and 300 - 10 = 290.
  EXPECT_EQ(placement(2), plat::Rect::fromSize(480, 290, 60, 40));  // 900 twips wide: 60 pixels
  // At rest the tick neither moves nor releases it.
  leftButton(false);
  master->MainLoop();
  EXPECT_FALSE(master->WindowDragList.empty());
  // The first move with the button up releases it.
  plat::gui::ws().setCursorPos({510, 300});
  master->MainLoop();
  EXPECT_TRUE(master->WindowDragList.empty());
  EXPECT_FALSE(master->Busy);
}

TEST_F(DragResizeTest, ResizeFrameFollowsTheCursorAndScalesScenesAndButtons) {
  addElement(skin, ElementDef("MA_Other", "button push").at(plat::Rect{20, 0, 30, 10}));
  pressResizer();
  ASSERT_TRUE(master->ResizeList.contains(idx("MA_Resize")));
  ASSERT_TRUE(master->ResizeFrameTop);
  EXPECT_EQ(master->Hintergrund->GetMyWidth(), 1024);
  // The background is out of sight while the frame is dragged.
  EXPECT_EQ(plat::gui::ws().placement(master->Hintergrund->hWnd()), plat::Rect::fromSize(3000, 3000, 1, 1));

  plat::gui::ws().setCursorPos({768, 576});
  master->MainLoop();
  // The frame takes the cursor position itself as its size, without subtracting the start point
  // (5, 5). The right bar is one pixel wide and so begins at 767.
  EXPECT_EQ(master->ResizeFrameTop->Width(), 768);
  EXPECT_EQ(master->ResizeFrameLeft->Height(), 576);
  EXPECT_EQ(master->ResizeFrameRight->Left(), 767);
  log.clear();
  // The release point does not matter; the scale comes from the frame. 768 of 1024 and 576 of 768
  // are both 750 per mille, and the scene shrinks to 600 by 450.
  release(5, 5);
  EXPECT_TRUE(logged("resize MA_Resize 750,750"));
  EXPECT_TRUE(logged("resize MA_Other 750,750"));
  EXPECT_TRUE(logged("loud MA_Resize 0"));
  EXPECT_EQ(placement(1), plat::Rect::fromSize(0, 0, 600, 450));
  EXPECT_TRUE(master->ResizeList.empty());
}

TEST_F(DragResizeTest, AFrameDraggedOntoItsCornerKeepsAUsableSize) {
  pressResizer();
  plat::gui::ws().setCursorPos({1, 0});
  master->MainLoop();
  // The cursor alone would give a frame of 1 by 0. The size stops at a quarter instead: 1024 / 4 =
  // 256 and 768 / 4 = 192, hence 250 per mille on release.
  EXPECT_EQ(master->ResizeFrameTop->Width(), 256);
  EXPECT_EQ(master->ResizeFrameLeft->Height(), 192);
  log.clear();
  release(5, 5);
  EXPECT_TRUE(logged("resize MA_Resize 250,250"));
  EXPECT_EQ(placement(1), plat::Rect::fromSize(0, 0, 200, 150));
}

// Since the frame takes its size from the cursor, a press without movement would otherwise
// collapse it at once.
TEST_F(DragResizeTest, CursorAtTheStartPointLeavesTheFrameAlone) {
  pressResizer();
  master->MainLoop();
  EXPECT_EQ(master->ResizeFrameTop->Width(), 1024);
}

// ---- shut-down

class ShutdownTest : public EngineTest {};

TEST_F(ShutdownTest, ElementsStillSeeTheirPicturesWhenTheyAreReleased) {
  addElement(skin, ElementDef("B", "button"));
  std::vector<int32_t> seen;
  // Replaces the button class before start creates the elements. The element is given the address
  // of skinSeen, so it reads the pointer when it is used.
  classes.registerElementClass(skin::engine::ElementClass::Button, [this, &seen] {
    struct Reporting : FakeElement {
      Reporting(FakeSkin* const* s, std::vector<int32_t>& out)
          : FakeElement(skin::engine::ElementClass::Button, nullptr, s), out_(out) {}
      void UnloadAll() override {
        // The base call comes first because it fills in picturesAtUnload, which is then passed
        // out.
        FakeElement::UnloadAll();
        out_.push_back(picturesAtUnload);
      }
      std::vector<int32_t>& out_;
    };
    return std::make_unique<Reporting>(&skinSeen, seen);
  });
  start();
  master->UnloadAll();
  EXPECT_EQ(seen, std::vector<int32_t>{3});
  EXPECT_EQ(skinSeen->LoadedSourceCount(), 0);
}

TEST_F(ShutdownTest, SettingsAreWrittenBelowTheApplicationFolder) {
  // The path with and without a leading backslash must lead to the same file.
  for (const char* path : {"\\settings.ini", "settings.ini"}) {
    skin.application.PersistancePath = path;
    start();
    master->PersistenceMaster->SetPersistantValue(2, "Volume", "700");
    EXPECT_EQ(master->PersistenzSchreiben(), 1) << path;
    EXPECT_TRUE(std::filesystem::exists(root.path() / "c/app/settings.ini")) << path;
    // Without removing the file, the second pass would find the one left by the first and prove
    // nothing.
    std::filesystem::remove(root.path() / "c/app/settings.ini");
    master->UnloadAll();
    master.reset();
  }
}

TEST_F(ShutdownTest, AFailedSettingsWriteIsNotReportedAsSuccess) {
  skin.application.PersistancePath = "\\missing\\folder\\settings.ini";
  start();
  EXPECT_EQ(master->PersistenzSchreiben(), 0);
}

TEST_F(ShutdownTest, UnloadAllRightAfterConstruction) {
  classes.skinDatabase = [this] { return std::make_unique<FakeSkin>(skin, &log); };
  // Builds the master without the start helper, so UnloadAll has to cope with nothing loaded.
  master = std::make_unique<MCAppMaster2>(foundation, classes);
  master->UnloadAll();
  EXPECT_EQ(master->GetElementNumber(), 0);
}

TEST_F(ShutdownTest, RegisteredFontsAreRemovedAgain) {
  const std::filesystem::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(dejavu)) GTEST_SKIP() << "no DejaVu font file";
  std::filesystem::create_directories(root.path() / "c/app/fonts");
  std::filesystem::copy_file(dejavu, root.path() / "c/app/fonts/a.ttf");
  root.write("c/app/fonts/b.ttf", "not a font");
  std::filesystem::copy_file(dejavu, root.path() / "c/app/fonts/c.ttf");
  skin.application.AddSpecial("RegisterFont001", "fonts\\a.ttf");
  skin.application.AddSpecial("RegisterFont002", "fonts\\b.ttf");
  skin.application.AddSpecial("RegisterFont003", "fonts\\A.TTF");  // the same file again
  skin.application.AddSpecial("RegisterFont005", "fonts\\c.ttf");  // after a gap: never read
  start();
  // Names are gathered once regardless of case, so a.ttf and A.TTF count as one and b.ttf is the
  // second. Only a.ttf can be registered, because b.ttf holds plain text.
  EXPECT_EQ(master->FontFileNames.count(), 2);
  ASSERT_EQ(master->RegisteredFonts.count(), 1);
  const auto host = plat::files::toHost("C:\\app\\fonts\\a.ttf");
  master->UnloadAll();
  EXPECT_FALSE(plat::fonts().removeFontFile(host));  // already removed
}

}  // namespace
