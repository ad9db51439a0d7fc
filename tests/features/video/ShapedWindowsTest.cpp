// The own windows of a shaped button and of a free knob: what each passes on
// to the framework and to its parent pad form.
#include <gtest/gtest.h>

#include "skin/elements/animation/ShapedWindows.h"
#include "support/kit/elements/FakeAppMaster.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/SliderPadForm.h"
#include "support/world/HeadlessWorld.h"

namespace {

// Stands in for the pad and keeps each call as x, y and knob number: presses land in "to", drags
// in "moves", so the tests can tell which of the two ways a pointer event took.
struct FakePad : SliderPadForm {
  std::vector<std::vector<int32_t>> to, moves;
  void SetSliderTo(int32_t x, int32_t y, int32_t knob) override { to.push_back({x, y, knob}); }
  void SetSliderToMove(int32_t x, int32_t y, int32_t knob) override { moves.push_back({x, y, knob}); }
};

// An element that records the drops it is handed.
struct DropTarget : ElementControl {
  std::vector<skin::VariantList> drops;
  skin::Variant UniversalObjectBefehl(const std::string& name, const skin::VariantList& values) override {
    if (name == "OLEDragDrop") drops.push_back(values);
    return skin::Variant::empty();
  }
};

// The facade's own-window members, as the engine receives them.
struct PressRecorder : FakeAppMaster {
  // Each entry holds button, shift, x, y, scene index and element index in that order. The scene's
  // name is a string and is therefore kept apart, and only for presses.
  std::vector<std::vector<int32_t>> downs, ups;
  std::vector<std::string> scenesSeen;
  int32_t ElementMausDown(int32_t b, int32_t s, int32_t x, int32_t y, const std::string& scene, int32_t si,
                          int32_t e) override {
    downs.push_back({b, s, x, y, si, e});
    scenesSeen.push_back(scene);
    return 0;
  }
  int32_t ElementMausUp(int32_t b, int32_t s, int32_t x, int32_t y, const std::string&, int32_t si,
                        int32_t e) override {
    ups.push_back({b, s, x, y, si, e});
    return 0;
  }
};

class ShapedWindows : public ::testing::Test {
 protected:
  // The master knows "MAIN" as scene 2, which is the scene index expected in the recorded presses.
  // The element's left 100 and top 50 are the offset between window and scene coordinates.
  void SetUp() override {
    facade.SetAppMaster(&master);
    master.scenes["MAIN"] = 2;
    element.scene = "MAIN";
    element.BLeft = 100;
    element.BTop = 50;
    element.BWidth = 40;
    element.BHeight = 20;
  }
  testsupport::HeadlessWorld world;
  PressRecorder master;
  MCInterface facade;
  DropTarget element;
};

}  // namespace

TEST_F(ShapedWindows, ShapyPassesPressesOnInSceneCoordinates) {
  Shapy w;
  w.Create(&element, &facade, 9);
  EXPECT_EQ(world.ws().placement(w.hwnd()), plat::Rect::fromSize(100, 50, 40, 20));
  w.mouseDown(1, 2, 3.0f, 4.0f);
  w.mouseUp(1, 0, 2.5f, 3.5f);  // halves to the even neighbour
  ASSERT_EQ(master.downs.size(), 1u);
  // Button 1 and shift 2 pass unchanged, 3 + 100 = 103 and 4 + 50 = 54, then scene 2 and the 9
  // given to Create. The release at 2.5 and 3.5 rounds to 2 and 4 and so gives 102 and 54.
  EXPECT_EQ(master.downs[0], (std::vector<int32_t>{1, 2, 103, 54, 2, 9}));
  EXPECT_EQ(master.scenesSeen[0], "MAIN");
  EXPECT_EQ(master.ups[0], (std::vector<int32_t>{1, 0, 102, 54, 2, 9}));
  w.keyDown(65, 1);
  EXPECT_EQ(master.keysDown, (std::vector<std::vector<int32_t>>{{65, 1}}));
  w.oleDrop({skin::Variant("data"), 1, 1, 0, 5.0, 6.0});
  ASSERT_EQ(element.drops.size(), 1u);
  EXPECT_EQ(element.drops[0].size(), 10u) << "six values and four missing ones";
  w.UnloadAll();
  w.mouseDown(1, 0, 3.0f, 4.0f);
  EXPECT_EQ(master.downs.size(), 1u) << "nothing after UnloadAll";
}

TEST_F(ShapedWindows, FreeShapeAsksItsPadToMoveTheKnobToThePointer) {
  FreeShape knob;
  // The pad is told this number as the third value of each call, so that it knows which of its
  // knobs to move.
  knob.myindex = 2;
  knob.Create(&element, &facade, 9, 10, 20, 5, 4);
  EXPECT_EQ(world.ws().placement(knob.hwnd()), plat::Rect::fromSize(10, 20, 5, 4));
  knob.mouseDown(1, 0, 10.0f, 10.0f);  // before the pad is set: nothing
  FakePad pad;
  knob.SetParentForm(&pad);
  struct Case {
    int32_t button;
    float x, y;
    bool moved;
  };
  // Width 5 and height 4: 10 - 2.5 = 7.5 rounds to 8, 10 - 2 = 8.
  knob.mouseDown(2, 0, 10.0f, 10.0f);
  EXPECT_EQ(pad.to, (std::vector<std::vector<int32_t>>{{8, 8, 2}}));
  // A move counts only while button 1 alone is held. Button 2 places the knob when pressed but
  // does not drag it, and 3, both buttons together, does not either.
  for (const Case c : {Case{1, 10.0f, 10.0f, true}, Case{3, 10.0f, 10.0f, false}, Case{2, 1.0f, 1.0f, false},
                       Case{0, 1.0f, 1.0f, false}, Case{1, 0.0f, 0.0f, true}}) {
    const std::size_t before = pad.moves.size();
    knob.mouseMove(c.button, 0, c.x, c.y);
    EXPECT_EQ(pad.moves.size(), before + (c.moved ? 1 : 0)) << c.button;
  }
  // At 0, 0 half the knob's size is still taken off: 0 - 2.5 rounds to the even -2 and 0 - 2 is
  // -2. Negative positions reach the pad as they are, with no clamping here.
  EXPECT_EQ(pad.moves.back(), (std::vector<int32_t>{-2, -2, 2}));
  // NoTouch shuts out presses as well as drags, so both counts stay where they were: one placement
  // and the two moves from the cases above.
  knob.NoTouch = true;
  knob.mouseDown(1, 0, 3.0f, 3.0f);
  knob.mouseMove(1, 0, 3.0f, 3.0f);
  EXPECT_EQ(pad.to.size(), 1u);
  EXPECT_EQ(pad.moves.size(), 2u);
  // A drop still gets through while NoTouch is set. It arrives with the six values only, where
  // Shapy adds four missing ones.
  knob.oleDrop({skin::Variant("data"), 1, 1, 0, 5.0, 6.0});
  ASSERT_EQ(element.drops.size(), 1u);
  EXPECT_EQ(element.drops[0].size(), 6u);
}
