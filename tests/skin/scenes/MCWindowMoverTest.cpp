// The window mover: its hit test, its context menu, its pictures and
// rollover, and the skin engine starting a window drag on a press.
#include <gtest/gtest.h>

#include "foundation/CF.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/clock/Clock.h"
#include "SceneWindowFixture.h"
#include "support/kit/elements/FakeAppMaster.h"
#include "support/kit/elements/FakeCanvas.h"
#include "support/kit/elements/RecordingMenu.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/windows/MCWindowMover.h"

namespace {

// Keeps the event's name and the number of its values, not the values themselves, and answers with
// an empty variant.
class RecordingComObject : public ComObjectContract {
 public:
  std::vector<std::string> events;
  skin::Variant Universalereignis(const std::string& name, const skin::VariantList& values) override {
    events.push_back(name + " " + std::to_string(values.size()));
    return skin::Variant::empty();
  }
};

// Holds everything a window mover is created from: its record, the bitmaps, the element records,
// the settings store and a fake master. A test changes the record or the store first and then
// calls build(), because the element is created there; a later change needs another build().
class WindowMoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::clock::useFakeClock(100000);
    facade.SetAppMaster(&master);
    facade.ComObject = &com;
    // The menu is a recording one whose show callback copies the latest point into menuShown, so a
    // test can count openings and check where they happened.
    facade.MakeContextMenu = [this](const MCTransferbutton&, ElementControl*) {
      auto menu = std::make_unique<kit::RecordingMenu>();
      menu->onShow = [this](const kit::RecordingMenu& m) { menuShown.push_back(m.shown.back()); };
      return menu;
    };
    // Five pictures are on offer, but the record below names three of them. The active-rollover
    // state therefore has no picture, which the paint test relies on.
    for (const char* name : {"pas", "pasro", "act", "actro", "inv"}) {
      MCTransferBitmap b;
      b.name = name;
      b.SubTyp = "BMP";
      b.Path = std::string(name) + ".bmp";
      bitmaps.add(name, b);
    }
    MCTransferbutton menu;
    menu.buttonname = "POOL_CM";
    records.add("POOL_CM", menu);
    master.scenes["POOL"] = 3;
    master.sceneLeft[3] = 500;
    master.sceneTop[3] = 100;
    // 800 per thousand scales by 0.8: a skin length of 10 becomes 8.
    master.coordinateFactorPermille = 800;
    record.buttonname = "SP_MOVER";
    record.Buttonsubtyp = "WINDOWMOVER";
    record.scene = "POOL";
    record.FunctionName = "MOVE";
    record.left = 10;
    record.top = 20;
    record.width = 30;
    record.height = 10;
    record.Passive = "pas";
    record.PassiveRollover = "pasro";
    record.Active = "act";
  }
  // The clock is switched for the whole process, so it is set back here to keep later tests off
  // the fake time.
  void TearDown() override { plat::clock::useRealClock(); }
  // A second call replaces the mover and destroys the former one, so a reference from an earlier
  // build() must not be used afterwards.
  MCWindowMover& build() {
    mover = std::make_unique<MCWindowMover>();
    ElementCreateArgs args;
    args.TB = &record;
    args.bitmapcoll = &bitmaps;
    args.buttoncoll = &records;
    args.PersistanceMaster = &store;
    args.interfaceobject = &facade;
    args.elementindex = 9;
    mover->CreateElement(args);
    mover->SetLeinwand(&canvas);
    // Every picture that exists gets one plain colour, so a single pixel on the canvas tells which
    // state was painted. A state without a picture gives null and is passed over.
    for (int32_t s = 0; s <= 4; ++s)
      if (MCBitmap* b = mover->picture(s)) b->AdoptPixels(plat::Surface(30, 10, colourOf(s)));
    return *mover;
  }
  // The red part grows by 50 with the state: 50 for state 0, 150 for state 2 and 250 for state 4,
  // which still fits a byte.
  static plat::Pixel colourOf(int32_t state) { return plat::rgb(uint8_t(50 * (state + 1)), 0, 0); }
  // The point 15,25 lies inside the element, which covers 10 to 40 across and 20 to 30 down.
  plat::Pixel shown() const { return canvas.surface.at(15, 25); }

  FakeAppMaster master;
  MCInterface facade;
  RecordingComObject com;
  MCPersistanceMaster2 store;
  skin::BitmapCollection bitmaps;
  skin::ElementRecordCollection records;
  MCTransferbutton record;
  FakeCanvas canvas;
  std::vector<plat::Point> menuShown;
  std::unique_ptr<MCWindowMover> mover;
};

// The edges do not belong to the element: with left 10 and width 30, x 10 and 40 miss while 11 and
// 39 hit. Press, move and release must agree on every point.
TEST_F(WindowMoverTest, EveryPressStrictlyInsideIsAHitAndSendsNoCommand) {
  MCWindowMover& m = build();
  EXPECT_TRUE(m.MAUSDOWNEVENT);
  EXPECT_FALSE(m.ActiveElement);
  struct Case {
    int32_t x, y;
    bool hit;
  } cases[] = {{10, 25, false}, {11, 25, true}, {40, 25, false}, {39, 25, true},
               {20, 20, false}, {20, 21, true}, {20, 30, false}, {20, 29, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(m.MausDownCheck(c.x, c.y, 1, 0), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(m.MausMoveCheck(c.x, c.y), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(m.MausUpCheck(c.x, c.y), c.hit) << c.x << "," << c.y;
  }
  EXPECT_TRUE(master.commands.empty());
  // The record has no CONTEXTMENU special here, so the hits open no menu.
  EXPECT_TRUE(menuShown.empty());
}

TEST_F(WindowMoverTest, ItsContextMenuOpensAtTheScaledStartPointOnEveryHit) {
  record.AddSpecial("CONTEXTMENU", "POOL_CM");
  MCWindowMover& m = build();
  ASSERT_TRUE(m.hasContextMenu());
  m.MausDownCheck(20, 25, 1, 0);
  m.MausDownCheck(5, 5, 1, 0);
  // Two presses but one opening, since 5,5 lies outside. Without start specials the menu opens at
  // 0,0, and the scene's position is not added.
  EXPECT_EQ(menuShown, (std::vector<plat::Point>{{0, 0}}));

  record.AddSpecial("ContextStartY", "20");
  record.AddSpecial("ContextStartX", "10");
  build().MausDownCheck(20, 25, 1, 0);
  // The start point is scaled and then moved by the scene's position: 10 by 0.8 plus 500 gives
  // 508, and 20 by 0.8 plus 100 gives 116.
  EXPECT_EQ(menuShown.back(), (plat::Point{8 + 500, 16 + 100}));

  // A menu special that names no element makes no menu.
  record = MCTransferbutton();
  record.buttonname = "SP_MOVER";
  record.AddSpecial("CONTEXTMENU", "NOSUCH");
  EXPECT_FALSE(build().hasContextMenu());
}

// The special does reach the element's table, as the count of one shows, but asking for it by name
// gives an empty text.
TEST_F(WindowMoverTest, ItKeepsItsSpecialsToItself) {
  record.AddSpecial("CAPTION", "Pool");
  MCWindowMover& m = build();
  EXPECT_EQ(m.GetSpecialValue("CAPTION"), "");
  ASSERT_EQ(m.tables().specials().size(), 1u);
}

TEST_F(WindowMoverTest, PaintShowsOnlyThePictureOfItsOwnState) {
  MCWindowMover& m = build();
  m.Paint();
  EXPECT_EQ(shown(), colourOf(0));
  // States run from 0 to 4: passive, passive rollover, active, active rollover and invisible.
  m.PaintSilent(2);
  EXPECT_EQ(shown(), colourOf(2));
  // No active-rollover picture: nothing is drawn.
  m.PaintSilent(3);
  // The canvas keeps the colour of state 2, since painting a state without a picture neither
  // clears it nor falls back to another picture.
  EXPECT_EQ(shown(), colourOf(2));
  EXPECT_TRUE(master.commands.empty());
}

// The limit itself still counts as rollover: at 500 ms after the last report inside, the state
// stays 1, and at 501 ms it falls back to 0 and the passive picture is painted.
TEST_F(WindowMoverTest, TheRolloverLastsFiveHundredMillisecondsAfterTheMouseLeft) {
  MCWindowMover& m = build();
  m.StartFade();
  EXPECT_EQ(m.BStatus(), 1);
  EXPECT_TRUE(m.DoFadeControl(20, 25));
  plat::clock::advance(500);
  EXPECT_TRUE(m.DoFadeControl(0, 0));
  EXPECT_EQ(m.BStatus(), 1);
  plat::clock::advance(1);
  EXPECT_FALSE(m.DoFadeControl(0, 0));
  EXPECT_EQ(m.BStatus(), 0);
  EXPECT_EQ(shown(), colourOf(0));
}

// The group's name is matched in any letter case. State 2 drops to 0, the two rollover states 1
// and 3 stay, and a reset of another group changes nothing.
TEST_F(WindowMoverTest, ARadioGroupResetEndsOnlyTheActiveState) {
  record.RadioGroup = "MOVERS";
  MCWindowMover& m = build();
  for (int32_t state : {1, 3, 2}) {
    m.SetElementState(state, true);
    m.ResetRadioGroup("movers");
    EXPECT_EQ(m.BStatus(), state == 2 ? 0 : state) << state;
  }
  m.SetElementState(2, true);
  m.ResetRadioGroup("OTHERS");
  EXPECT_EQ(m.BStatus(), 2);
}

// Three steps: without a group the record's state counts; with a group but nothing stored it still
// counts; a value stored under the element's name wins, so "Invisible" gives 4 over "Active".
TEST_F(WindowMoverTest, ItsStartStateComesFromTheSettingsStoreWhenItHasAGroup) {
  record.state = "Active";
  EXPECT_EQ(build().BStatus(), 2);
  record.Persistent = "Globale";
  EXPECT_EQ(build().BStatus(), 2);
  store.SetPersistantValue(store.CPersistenz("Globale"), "SP_MOVER", "Invisible");
  EXPECT_EQ(build().BStatus(), 4);
}

// Forwarding is off on a new mover. Once it is on, the command is taken in lower case too, and one
// event reaches the communication object.
TEST_F(WindowMoverTest, DropsAreForwardedOnlyWhileDragAndDropIsOn) {
  MCWindowMover& m = build();
  const skin::VariantList drop{skin::Variant("data"), skin::Variant(1), skin::Variant(1),
                               skin::Variant(0),      skin::Variant(5), skin::Variant(6)};
  m.UniversalObjectBefehl("OLEDragDrop", drop);
  EXPECT_TRUE(com.events.empty());
  m.ActivateDragDrop(true);
  m.UniversalObjectBefehl("oledragdrop", drop);
  ASSERT_EQ(com.events.size(), 1u);
}

// The engine's factory makes a window mover for the keyword in any case, and
// a press on it starts the drag of its scene window.
class WindowMoverInEngine : public scenetest::SceneWindowTest {};

// The scene and element records are added before the scenes are started. The press at 50,10 is
// strictly inside the 200 by 20 mover and puts scene 2 into the drag list, without sending a
// command.
TEST_F(WindowMoverInEngine, APressOnTheMoverStartsTheWindowDrag) {
  skin.scenes.push_back(
      enginetest::sceneRecord("POOL", plat::Rect::fromSize(500, 100, 200, 300), {{"FREEMOVEABLE", "true"}}));
  enginetest::addElement(
      skin, enginetest::ElementDef("SP_MOVER", "windowmover", "POOL", "LAST").at(plat::Rect::fromSize(0, 0, 200, 20)));
  startScenes();
  auto* made = dynamic_cast<MCWindowMover*>(master->element(idx("SP_MOVER")));
  ASSERT_NE(made, nullptr);
  master->mausDown(1, 0, 50, 10, "POOL", 2);
  EXPECT_TRUE(master->WindowDragList.contains(2));
  EXPECT_TRUE(reports.commands().empty());
}

}  // namespace
