// The strip element: phases drawn from the strip picture, the state setter,
// clicks, the forward and backward runs on the clock, resets, and the shaped
// strip's own window cut from a mask.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundation/MCPersistanceMaster2.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/gui/HeadlessBackend.h"
#include "platform/wndrgn/MaskFile.h"
#include "skin/elements/animation/MCAnimation.h"
#include "support/kit/elements/FakeAppMaster.h"
#include "support/kit/elements/FakeCanvas.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/WindowCanvas.h"
#include "support/TempDir.h"

namespace {

// Not zero, so that a default index can't pass for the right one in the run lists and commands.
constexpr int32_t kIndex = 7;

struct StripDropSink : ComObjectContract {
  std::vector<std::string> events;
  skin::Variant Universalereignis(const std::string& n, const skin::VariantList&) override {
    events.push_back(n);
    return skin::Variant::empty();
  }
};

// Frame k (from 1) of the test strip is red k * 20.
plat::Pixel frameColour(int32_t k) { return plat::rgb(uint8_t(20 * k), 0, 0); }

class StripFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The runs measure elapsed time, so the tests move a fake clock by hand to hit exact
    // milliseconds.
    plat::clock::useFakeClock(100000);
    facade.SetAppMaster(&master);
    MCTransferBitmap b;
    b.name = "strip";
    b.SubTyp = "MultiBitmap";
    b.Path = "strip.bmp";
    // The key has to equal the value of the "Animation" special in freshRecord, which is how the
    // element finds its picture.
    bitmaps.add("strip", b);
    freshRecord();
  }
  // The clock is shared by the whole program; left fake, it would stand still for the tests that
  // follow.
  void TearDown() override { plat::clock::useRealClock(); }

  void freshRecord() {
    record = MCTransferbutton{};
    record.buttonname = "MA_STRIP";
    record.Buttonsubtyp = "STRIP";
    record.scene = "MAIN";
    record.FunctionName = "Spin";
    record.FunctionValue = "1";
    record.left = 10;
    record.top = 20;
    record.width = 10;
    record.height = 10;
    record.AddSpecial("Animation", "strip");
  }

  // A strip of `phases` frames 10 pixels high, each a colour of its own.
  MCAnimation& build(int32_t phases) {
    // Destroys the strip of an earlier call, so references to it end here. The run lists, the
    // store and the sent commands belong to the fixture and carry over, which is why some tests
    // clear them.
    strip = std::make_unique<MCAnimation>();
    ElementCreateArgs args;
    args.TB = &record;
    args.bitmapcoll = &bitmaps;
    args.PersistanceMaster = &store;
    args.interfaceobject = &facade;
    args.appmasterobject = &master;
    args.elementindex = kIndex;
    args.AnimationOnColl = &onList;
    args.AnimationOffColl = &offList;
    strip->CreateElement(args);
    strip->SetLeinwand(&canvas);
    // At least one band high, so a strip with no phases still has a picture to draw from.
    plat::Surface pixels(10, 10 * std::max(phases, 1), plat::rgb(0, 0, 0));
    // Phase k fills rows (k - 1) * 10 to k * 10 - 1. With twelve phases the brightest red is 240,
    // still within one byte.
    for (int32_t k = 1; k <= phases; ++k)
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) pixels.set(x, (k - 1) * 10 + y, frameColour(k));
    if (strip->strip()) {
      strip->strip()->AdoptPixels(std::move(pixels));
      // The pixels are handed over without loading a file, so the picture's size has to be set by
      // hand to match.
      strip->strip()->BMPwidth = 10;
      strip->strip()->BMPheight = 10 * std::max(phases, 1);
    }
    return *strip;
  }
  // Reads the canvas in the middle of the element, which covers 10 to 20 across and 20 to 30 down.
  plat::Pixel shown() const { return canvas.surface.at(15, 25); }
  // Runs the engine's tick for both run lists as it does every pass.
  void tick() {
    // The forward list is served before the backward one. When a strip is in both, the backward
    // run therefore paints last and decides what is seen.
    for (auto* list : {&onList, &offList}) {
      const bool on = list == &onList;
      // A copy, because finished entries are removed from the list during the loop.
      auto items = list->items();
      for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (on ? strip->DoAnimationOnControl() : strip->DoAnimationOffControl()) continue;
        // A run that returns false is over: its flag and its list entry have to go together, or
        // the strip would count as running while nothing drives it.
        on ? strip->animationOnActive(false) : strip->animationOffActive(false);
        list->remove(*it);
      }
    }
  }

  FakeAppMaster master;
  MCInterface facade;
  MCPersistanceMaster2 store;
  skin::BitmapCollection bitmaps;
  MCTransferbutton record;
  skin::ElementIndexList onList, offList;
  FakeCanvas canvas;
  // Last member, so the strip is destroyed before the lists, store and canvas it points to.
  std::unique_ptr<MCAnimation> strip;
};

}  // namespace

// Numbers are rounded, so 11.6 becomes 12, and a text that is no number leaves the phase at 0. The
// switches accept "true" in either case. Without a special for it, the rate is 24 frames per
// second.
TEST_F(StripFixture, SpecialsSetThePhasesAndMakeTheStripClickable) {
  record.AddSpecial("Phases", "12");
  record.AddSpecial("ActivePhase", "11.6");
  record.AddSpecial("PassivePhase", "abc");
  record.AddSpecial("NOTOUCH", "true");
  record.AddSpecial("clickTransparent", "TRUE");
  MCAnimation& s = build(12);
  EXPECT_EQ(s.Phases, 12);
  EXPECT_EQ(s.ActivePhase, 12) << "the nearest whole number";
  EXPECT_EQ(s.PassivePhase, 0) << "a value that is not a number is ignored";
  EXPECT_TRUE(s.ActiveElement);
  EXPECT_TRUE(s.NoTouchFlag);
  EXPECT_TRUE(s.clickTransparentFlag);
  EXPECT_TRUE(s.MAUSDOWNEVENT);
  EXPECT_DOUBLE_EQ(s.framesPerSecond(), 24.0);
  EXPECT_EQ(s.GetSpecialValue("phases"), "12");
}

TEST_F(StripFixture, EachPhaseDrawsItsOwnBandAndPhaseZeroNeverReadsAboveThePicture) {
  record.AddSpecial("Phases", "3");
  MCAnimation& s = build(3);
  struct Case {
    int32_t phase;
    plat::Pixel colour;
  };
  // Phase 0 is where a passive or invisible strip without its own phase
  // special stands: it shows the first frame, not a band above the picture.
  for (const Case c : {Case{1, frameColour(1)}, Case{2, frameColour(2)}, Case{3, frameColour(3)},
                       Case{0, frameColour(1)}, Case{-5, frameColour(1)}, Case{9, frameColour(3)}}) {
    s.SetPhase(c.phase);
    // The phase is stored as given and limited just for drawing: 9 stays 9 but shows band 3, and
    // -5 stays -5 but shows band 1.
    EXPECT_EQ(s.ActualPhaseValue, c.phase);
    EXPECT_EQ(shown(), c.colour) << c.phase;
    // A band starting even one row too high would show another colour here, while the middle pixel
    // would still look right.
    EXPECT_EQ(canvas.surface.at(15, 20), c.colour) << "the band's top row, phase " << c.phase;
  }
  s.SetElementState(ElementState::Invisible, true);
  EXPECT_EQ(s.ActualPhaseValue, 0);
  EXPECT_EQ(shown(), frameColour(1));
}

// States 0 and 3 use the passive phase and keep "passive", 1 and 2 use the active phase and keep
// "active", and 4 goes to phase 0 and keeps "invisible". The word is kept in slot 3 under the
// element's name.
TEST_F(StripFixture, TheStateSetterPicksThePhaseAndKeepsTheWord) {
  record.AddSpecial("Phases", "5");
  record.AddSpecial("ActivePhase", "5");
  record.AddSpecial("PassivePhase", "2");
  record.Persistent = "Mix";
  record.state = "active";
  MCAnimation& s = build(5);
  EXPECT_EQ(s.BStatus(), ElementState::Active);
  EXPECT_EQ(store.GetPersistantValue("MA_STRIP", 3), "active");
  struct Case {
    int32_t state;
    int32_t phase;
    const char* kept;
  };
  for (const Case c : {Case{0, 2, "passive"}, Case{3, 2, "passive"}, Case{2, 5, "active"}, Case{1, 5, "active"},
                       Case{4, 0, "invisible"}}) {
    s.BStatus(c.state);
    EXPECT_EQ(s.ActualPhaseValue, c.phase) << c.state;
    EXPECT_EQ(store.GetPersistantValue("MA_STRIP", 3), c.kept) << c.state;
  }
  // A kept word wins over the record's state at the next start.
  store.SetPersistantValue(3, "MA_STRIP", "passive");
  // The record still says "active", so a passive result can come only from the store. The build
  // also ends the life of the strip used above.
  EXPECT_EQ(build(5).BStatus(), ElementState::Passive);
}

TEST_F(StripFixture, OnlyAStripWithAnActivePhaseTakesClicksInsideItsEdges) {
  record.AddSpecial("Phases", "4");
  MCAnimation& display = build(4);
  EXPECT_FALSE(display.MausDownCheck(15, 25, 1, 0));
  EXPECT_TRUE(master.commands.empty());
  EXPECT_TRUE(onList.empty());

  // The special is read at creation, so the strip must be built again before it can be clicked.
  record.AddSpecial("ActivePhase", "4");
  MCAnimation& button = build(4);
  struct Case {
    int32_t x, y;
    bool hit;
  };
  // All four borders are outside: x = 10 and 20 miss, 11 and 19 hit, and likewise 20 and 30
  // against 21 and 29 downwards.
  for (const Case c : {Case{15, 25, true}, Case{10, 25, false}, Case{20, 25, false}, Case{15, 20, false},
                       Case{15, 30, false}, Case{11, 21, true}, Case{19, 29, true}}) {
    master.commands.clear();
    EXPECT_EQ(button.MausDownCheck(c.x, c.y, 1, 0), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(master.commands.size(), c.hit ? 1u : 0u);
    // The release is judged by the same borders as the press.
    EXPECT_EQ(button.MausUpCheck(c.x, c.y), c.hit);
  }
  EXPECT_EQ(master.commands.back(), (RecordedCommand{"Spin", "1", "MA_STRIP", kIndex, ""}));
  EXPECT_EQ(button.BStatus(), ElementState::Passive) << "the click leaves the state to the run";
  button.BStatus(ElementState::Invisible);
  // The same point was a hit before; being invisible is enough to refuse it.
  EXPECT_FALSE(button.MausDownCheck(15, 25, 1, 0));
}

TEST_F(StripFixture, NoTouchTakesNoClickButTheFacadeStillSetsPhases) {
  record.AddSpecial("Phases", "4");
  record.AddSpecial("ActivePhase", "4");
  record.AddSpecial("NOTOUCH", "TRUE");
  MCAnimation& s = build(4);
  EXPECT_FALSE(s.MausDownCheck(15, 25, 1, 0));
  // Even a press received by the strip's own window, which the last argument states, is refused.
  EXPECT_FALSE(s.MausDownCheck(15, 25, 1, 0, true));
  EXPECT_TRUE(onList.empty());
  s.SetPhase(3);
  EXPECT_EQ(shown(), frameColour(3));
}

// Twelve phases at 24 per second take 500 ms, about 41.67 ms each. Forward, the phase is the
// number of whole frame times plus one: 250 ms holds six, so phase 7. Backward it is twelve minus
// that number, so 250 ms gives 6 and 500 ms gives 0.
TEST_F(StripFixture, TwelvePhasesRunForwardInHalfASecondAndBackAgain) {
  record.AddSpecial("Phases", "12");
  record.AddSpecial("ActivePhase", "12");
  record.Persistent = "Mix";
  MCAnimation& s = build(12);
  ASSERT_TRUE(s.MausDownCheck(15, 25, 1, 0));
  // The press itself enters the strip in the list; no tick has run yet.
  EXPECT_TRUE(onList.contains(kIndex));
  // Every 10 ms a pass: the phase shown follows the elapsed time.
  struct Step {
    uint32_t at;  // ms since the click
    int32_t phase;
    int32_t state;
    bool listed;
  };
  // The state turns active as soon as phase 12 is reached, at 459 ms, but the run stays listed
  // through 500 ms and leaves once more than that has passed.
  const Step forward[] = {{0, 1, 0, true},    {40, 1, 0, true},   {50, 2, 0, true},   {250, 7, 0, true},
                          {459, 12, 2, true}, {500, 12, 2, true}, {501, 12, 2, false}};
  uint32_t t = 0;
  for (const Step& step : forward) {
    plat::clock::advance(step.at - t);
    t = step.at;
    tick();
    EXPECT_EQ(s.ActualPhaseValue, step.phase) << step.at;
    EXPECT_EQ(s.BStatus(), step.state) << step.at;
    EXPECT_EQ(onList.contains(kIndex), step.listed) << step.at;
  }
  EXPECT_EQ(shown(), frameColour(12));
  EXPECT_EQ(store.GetPersistantValue("MA_STRIP", 3), "active");
  EXPECT_FALSE(s.animationOnActiveFlag);

  // The strip is active by now, so the same click starts the backward run.
  ASSERT_TRUE(s.MausDownCheck(15, 25, 1, 0));
  EXPECT_TRUE(offList.contains(kIndex));
  // Phase 11 first appears at 42 ms, just past one frame time. At 500 ms the phase falls to 0 and
  // the state turns passive, and one millisecond later the run leaves.
  const Step backward[] = {{0, 12, 2, true},  {41, 12, 2, true}, {42, 11, 2, true}, {250, 6, 2, true},
                           {490, 1, 2, true}, {500, 0, 0, true}, {501, 0, 0, false}};
  t = 0;
  for (const Step& step : backward) {
    plat::clock::advance(step.at - t);
    t = step.at;
    tick();
    EXPECT_EQ(s.ActualPhaseValue, step.phase) << step.at;
    EXPECT_EQ(s.BStatus(), step.state) << step.at;
    EXPECT_EQ(offList.contains(kIndex), step.listed) << step.at;
  }
  EXPECT_EQ(store.GetPersistantValue("MA_STRIP", 3), "passive");
  // One command for each of the two clicks; the ticks send none.
  EXPECT_EQ(master.commands.size(), 2u);
}

TEST_F(StripFixture, RunsWithoutAnEnd) {
  struct Case {
    const char* name;
    int32_t phases;
    double fps;
    bool forward;
    int32_t phase;  // shown after each pass
    int32_t state;
  };
  // At rate 0 no time is enough to finish: forward stays at phase 1, while backward stands at
  // phase 0 and is already passive. Without phases the forward run turns active at phase 0. All
  // three remain listed.
  for (const Case c : {Case{"rate 0 forward", 6, 0.0, true, 1, 0}, Case{"rate 0 backward", 6, 0.0, false, 0, 0},
                       Case{"no phases forward", 0, 24.0, true, 0, 2}}) {
    freshRecord();
    record.AddSpecial("Phases", std::to_string(c.phases));
    record.AddSpecial("ActivePhase", std::to_string(c.phases));
    // The starting state picks the direction: a passive strip runs forward, an active one
    // backward.
    record.state = c.forward ? "passive" : "active";
    MCAnimation& s = build(c.phases);
    s.SetFramesPerSecond(c.fps);
    onList.clear();
    offList.clear();
    // Starts the run directly, without a click and without a command.
    s.OrganiseAnimation();
    for (int pass = 0; pass < 5; ++pass) {
      plat::clock::advance(1000);
      tick();
      EXPECT_EQ(s.ActualPhaseValue, c.phase) << c.name;
      EXPECT_EQ(s.BStatus(), c.state) << c.name;
    }
    EXPECT_TRUE((c.forward ? onList : offList).contains(kIndex)) << c.name;
    // Such a run doesn't end by itself, so the reset has to take it off the list.
    s.ResetAnimation("passive");
    EXPECT_TRUE(onList.empty() && offList.empty()) << c.name;
  }
}

// The single phase is also the last, so the first tick turns the strip active with no time
// elapsed. At 10 frames per second it lasts 100 ms: still listed at exactly 100, gone at 101.
TEST_F(StripFixture, OnePhaseTurnsActiveAtOnceAndLeavesAfterItsFrameTime) {
  record.AddSpecial("Phases", "1");
  record.AddSpecial("ActivePhase", "1");
  MCAnimation& s = build(1);
  s.SetFramesPerSecond(10);
  // The false suppresses the command but not the run.
  s.PushMe(false);
  EXPECT_TRUE(master.commands.empty());
  tick();
  EXPECT_EQ(s.BStatus(), ElementState::Active);
  plat::clock::advance(100);
  tick();
  EXPECT_TRUE(onList.contains(kIndex));
  plat::clock::advance(1);
  tick();
  EXPECT_FALSE(onList.contains(kIndex));
}

TEST_F(StripFixture, AClickInTheLastStepStartsTheBackwardRunBesideTheForwardOne) {
  record.AddSpecial("Phases", "12");
  record.AddSpecial("ActivePhase", "12");
  MCAnimation& s = build(12);
  s.PushMe();
  // 480 ms holds eleven whole frame times, so phase 12 is shown and the state is active, yet the
  // forward run stays listed until 500 ms have passed. A push in this gap starts a backward run
  // beside it.
  plat::clock::advance(480);
  tick();
  ASSERT_EQ(s.BStatus(), ElementState::Active);
  s.PushMe();
  EXPECT_TRUE(onList.contains(kIndex));
  EXPECT_TRUE(offList.contains(kIndex));
  plat::clock::advance(100);
  tick();  // the forward run paints its last phase and leaves; the backward one paints after it
  EXPECT_FALSE(onList.contains(kIndex));
  // Two whole frame times fit into the 100 ms since the second push, and 12 - 2 = 10. The forward
  // run is at 580 ms, past its end.
  EXPECT_EQ(s.ActualPhaseValue, 10);
  EXPECT_EQ(shown(), frameColour(10));
}

// Both resets take the run off its list and go straight to the given state, here from phase 6 back
// to the active phase 12. The state word matches in any letter case.
TEST_F(StripFixture, ResetsStopARunAndOnlyTheLoudOneSendsTheCommand) {
  record.AddSpecial("Phases", "12");
  record.AddSpecial("ActivePhase", "12");
  record.AddSpecial("PassivePhase", "1");
  record.state = "active";
  struct Case {
    bool loud;
    std::size_t commands;
  };
  for (const Case c : {Case{false, 0}, Case{true, 1}}) {
    MCAnimation& s = build(12);
    offList.clear();
    master.commands.clear();
    // Sends no command itself, so the count checked below comes from the reset.
    s.OrganiseAnimation();
    plat::clock::advance(250);
    tick();
    ASSERT_EQ(s.ActualPhaseValue, 6);
    c.loud ? s.ResetAnimationLoud("Active") : s.ResetAnimation("Active");
    EXPECT_TRUE(offList.empty());
    EXPECT_EQ(s.BStatus(), ElementState::Active);
    EXPECT_EQ(shown(), frameColour(12));
    EXPECT_EQ(master.commands.size(), c.commands);
  }
}

TEST_F(StripFixture, StateMembersOfTheContract) {
  record.AddSpecial("Phases", "3");
  record.AddSpecial("ActivePhase", "3");
  record.RadioGroup = "Leds";
  MCAnimation& s = build(3);
  // The strip starts passive, and asking for the state it already has is ignored unless the second
  // argument forces it.
  s.SetElementStateLoud(ElementState::Passive, false);
  EXPECT_TRUE(master.commands.empty()) << "the same state without force does nothing";
  s.SetElementStateLoud(ElementState::Active, false);
  EXPECT_EQ(master.commands.size(), 1u);
  EXPECT_EQ(shown(), frameColour(3));
  // A group name that doesn't match leaves the state alone. The comparison ignores letter case, so
  // "LEDS" matches the record's "Leds".
  s.ResetRadioGroup("other");
  EXPECT_EQ(s.BStatus(), ElementState::Active);
  s.ResetRadioGroup("LEDS");
  EXPECT_EQ(s.BStatus(), ElementState::Passive);
  s.ResetRadioGroup("LEDS");  // a passive strip is left alone
  EXPECT_EQ(s.BStatus(), ElementState::Passive);
  // No passive phase is set, so the strip stands at phase 0, which draws the first band.
  EXPECT_EQ(shown(), frameColour(1));
  EXPECT_EQ(s.GetPhases(), 3);
}

TEST_F(StripFixture, DropsReachTheFacadeOnlyWhenForwardingIsOn) {
  record.AddSpecial("Phases", "3");
  MCAnimation& s = build(3);
  StripDropSink com;
  facade.ComObject = &com;
  const skin::VariantList values{skin::Variant("C:\\a.wav")};
  s.UniversalObjectBefehl("OLEDragDrop", values);
  EXPECT_TRUE(com.events.empty());
  s.ActivateDragDrop(true);
  s.UniversalObjectBefehl("oledragdrop", values);
  // The event name is recognised in any letter case and passed on as it was spelled. The earlier
  // drop isn't delivered late.
  EXPECT_EQ(com.events, (std::vector<std::string>{"oledragdrop"}));
}

// ---------------------------------------------------------------- shaped

namespace {

class ShapedStripTest : public StripFixture {
 protected:
  void SetUp() override {
    // Has to come first: it makes the record that the specials below are added to.
    StripFixture::SetUp();
    ws = &plat::gui::initWith(std::make_unique<plat::gui::HeadlessBackend>(plat::Size{400, 300}));
    plat::files::setRoot(dir.path());
    // The folder behind C:\skin\, where the mask file is written; it must exist beforehand.
    std::filesystem::create_directories(dir.path() / "c" / "skin");
    facade.picPath = "C:\\skin\\";
    scene = ws->createWindow(0, {0, 0, 300, 200}, plat::gui::style::Visible);
    // Two steps lead from the record's scene name to a window: the name gives number 1, and number
    // 1 gives the handle.
    master.scenes["MAIN"] = 1;
    master.sceneHwnds[1] = int32_t(scene);
    box = WindowCanvas(ws->createWindow(0, {0, 0, 10, 10}));
    master.shapeBox = &box;
    record.AddSpecial("SHAPED", "TRUE");
    record.AddSpecial("TRANSPARENCY", "&HFF00FF");
    record.AddSpecial("Phases", "2");
    record.AddSpecial("ActivePhase", "2");
  }
  void TearDown() override {
    // Undone in reverse order of SetUp, the window system before the clock.
    plat::gui::shutdown();
    StripFixture::TearDown();
  }
  // Frame 1 is solid in its left half and magenta elsewhere.
  void shapeFrames(MCAnimation& s) {
    // Magenta equals the TRANSPARENCY special, so whatever isn't painted over below is cut out of
    // the window.
    plat::Surface pixels(10, 20, plat::rgb(255, 0, 255));
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 5; ++x) pixels.set(x, y, plat::rgb(0, 0, 0));
    // Replaces the pixels from build, so it must run before LoadGraphics, which cuts the window
    // from them.
    s.strip()->AdoptPixels(std::move(pixels));
  }
  testsupport::TempDir dir;
  plat::gui::WindowSystem* ws = nullptr;
  plat::gui::Hwnd scene = 0;
  WindowCanvas box;
};

}  // namespace

TEST_F(ShapedStripTest, TheWindowIsCutFromThePictureAndTheMaskIsKeptForTheNextStart) {
  MCAnimation& s = build(2);
  ASSERT_EQ(s.shapeBox(), &box);
  shapeFrames(s);
  s.LoadGraphics(nullptr);
  const plat::gui::Region* shape = ws->region(plat::gui::Hwnd(box.hWnd()));
  ASSERT_NE(shape, nullptr);
  // Columns 0 to 4 are solid, so 2 is inside the window and 7, in the magenta half, is not.
  EXPECT_TRUE(shape->contains(2, 5));
  EXPECT_FALSE(shape->contains(7, 5));
  // The mask lies in the picture folder under the picture's name with the ending changed,
  // strip.bmp to strip.msk.
  const auto mask = plat::wndrgn::readMaskFile("C:\\skin\\strip.msk");
  ASSERT_TRUE(mask);
  // One run for each of the ten rows of a single frame, although the picture is twenty rows high.
  EXPECT_EQ(mask->runs.size(), 10u);

  // The next start reads the mask file instead of the pixels: a mask that
  // differs from the picture shows it was read.
  plat::wndrgn::MaskRuns whole;
  whole.size = {10, 10};
  for (int y = 0; y < 10; ++y) whole.runs.push_back(plat::Rect{0, y, 10, y + 1});
  ASSERT_TRUE(plat::wndrgn::writeMaskFile("C:\\skin\\strip.msk", whole));
  MCAnimation& again = build(2);
  shapeFrames(again);
  again.LoadGraphics(nullptr);
  shape = ws->region(plat::gui::Hwnd(box.hWnd()));
  ASSERT_NE(shape, nullptr);
  // The picture still has a magenta right half, so column 7 can be inside only if the shape came
  // from the full-width mask.
  EXPECT_TRUE(shape->contains(7, 5));
}

TEST_F(ShapedStripTest, PlacedOnItsFirstPaintAndClickedOnlyThroughItsWindow) {
  MCAnimation& s = build(2);
  shapeFrames(s);
  s.LoadGraphics(nullptr);
  // The first Paint moves the window under the scene, places and shows it and registers it with
  // the canvas. The second one must not register it again.
  s.Paint();
  const auto hwnd = plat::gui::Hwnd(box.hWnd());
  EXPECT_EQ(ws->parent(hwnd), scene);
  EXPECT_EQ(ws->placement(hwnd), plat::Rect::fromSize(10, 20, 10, 10));
  EXPECT_TRUE(ws->isShown(hwnd));
  EXPECT_EQ(canvas.childHwnds, (std::vector<int32_t>{box.hWnd()}));
  s.Paint();
  EXPECT_EQ(canvas.childHwnds.size(), 1u) << "placed once";

  master.mouseX = 12;  // over the solid half
  master.mouseY = 25;
  // The last argument says whether the strip's own window received the press. Without it the press
  // is refused, even over the solid half.
  EXPECT_FALSE(s.MausDownCheck(12, 25, 1, 0, false)) << "not through its own window";
  EXPECT_FALSE(s.MausUpCheck(12, 25, false));
  EXPECT_TRUE(onList.empty());
  // A press its own window received counts even when the engine's last
  // mouse position is elsewhere (the pointer moved on before the tick).
  master.mouseX = master.mouseY = 0;
  EXPECT_TRUE(s.MausDownCheck(12, 25, 1, 0, true));
  EXPECT_TRUE(onList.contains(kIndex));
  EXPECT_EQ(master.commands.size(), 1u);
  // The rectangle starts at x = 10, so 5 misses even with the window's word for it.
  EXPECT_FALSE(s.MausDownCheck(5, 25, 1, 0, true)) << "outside the rectangle";

  s.ignoreFindWindowCheck(true);
  EXPECT_FALSE(s.MausDownCheck(12, 25, 1, 0, false)) << "still only through its own window";

  s.UnloadAll();
  // The window belongs to the fixture and still exists; unloading hides it.
  EXPECT_FALSE(ws->isShown(hwnd));
}
