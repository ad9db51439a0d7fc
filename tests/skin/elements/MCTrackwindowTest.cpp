/*
 * Drives a track window, and the drum track derived from it, through presses, menus, painting and
 * drops. A test first adjusts the fixture's record and then builds the element, which makes its
 * context menu while it is created. A press strictly inside the rectangle sends the record's
 * command and after that shows the menu. The effects are read back from the command log, the
 * recording menus and a counter of forwarded events.
 */
#include "skin/elements/MCTrackwindow.h"

#include "skin/elements/MCDrumTrack.h"

#include <gtest/gtest.h>

#include <climits>

#include "foundation/CF.h"
#include "skin/elements/MCBitmap.h"
#include "support/kit/elements/ElementWorld.h"
#include "support/kit/elements/RecordingMenu.h"

namespace {

using kit::RecordingMenu;
using Points = std::vector<plat::Point>;

// Counts what reaches the outside object. Names and arguments are dropped, so a test can tell how
// many events came through but not which ones.
struct ComRecorder : ComObjectContract {
  int events = 0;
  skin::Variant Universalereignis(const std::string&, const skin::VariantList&) override {
    ++events;
    return skin::Variant::empty();
  }
};

class TrackwindowTest : public ::testing::Test, protected testsupport::ElementWorld<> {
 protected:
  void SetUp() override {
    // Has to be in place before build(), because the element asks for its menu during creation.
    // The caller receives ownership; the test keeps a bare pointer for looking at the menu while
    // it is still held.
    facade.MakeContextMenu = [this](const MCTransferbutton& tb, ElementControl*) -> std::unique_ptr<ElementControl> {
      auto m = std::make_unique<RecordingMenu>(tb.buttonname, &menuUnloads);
      // How many commands had gone out when the menu opened.
      m->onShow = [this](const RecordingMenu&) { commandsBeforeMenu.push_back(master.commands.size()); };
      menus.push_back(m.get());
      return m;
    };
    testsupport::addPictures(bitmaps, {"TW_P", "TW_A"}, "");
    records.add("MA_ARRANGER_CM", testsupport::elementRecord({.name = "MA_ARRANGER_CM"}));
    record = testsupport::elementRecord({.name = "MA_TRACKWINDOW",
                                         .subtype = "TRACKWINDOW",
                                         .function = "TRACKWINDOW",
                                         .place = plat::Rect::fromSize(10, 165, 1260, 640)});
    record.FunctionValue = "CLICK";
  }

  // Element must derive from MCTrackwindow, or the move into window does not compile. The specials
  // stay in the shared record, so a second call in one test would add to the first. The 42 comes
  // back as the fourth field of the recorded command.
  template <class Element = MCTrackwindow>
  MCTrackwindow& build(std::vector<std::pair<std::string, std::string>> specials = {}) {
    for (const auto& [k, v] : specials) record.AddSpecial(k, v);
    std::unique_ptr<Element> made;
    create(made, record, 42);
    window = std::move(made);
    return *window;
  }

  MCTransferbutton record;
  std::unique_ptr<MCTrackwindow> window;
  std::vector<RecordingMenu*> menus;
  int menuUnloads = 0;
  std::vector<std::size_t> commandsBeforeMenu;
};

struct HitCase {
  int32_t x, y;
  bool hit;
};

class TrackwindowHit : public TrackwindowTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(TrackwindowHit, StrictRectangle) {
  const HitCase& c = GetParam();
  MCTrackwindow& w = build();
  EXPECT_EQ(w.MausMoveCheck(c.x, c.y), c.hit);
  EXPECT_EQ(w.MausUpCheck(c.x, c.y), c.hit);
  EXPECT_EQ(w.MausDownCheck(c.x, c.y, 1, 0), c.hit);
  // Read after all three checks, so a move or release that also sent something would raise the
  // count to 2.
  EXPECT_EQ(master.commands.size(), c.hit ? 1u : 0u);
}

// The rectangle starts at (10, 165) and measures 1260 by 640, so its edges lie at x 10 and 1270
// and at y 165 and 805. Points on the edges miss; 11, 166, 1269 and 804 are the outermost hits.
INSTANTIATE_TEST_SUITE_P(Edges, TrackwindowHit,
                         ::testing::Values(HitCase{11, 166, true}, HitCase{1269, 804, true}, HitCase{10, 300, false},
                                           HitCase{1270, 300, false}, HitCase{500, 165, false},
                                           HitCase{500, 805, false}, HitCase{-5, -5, false},
                                           HitCase{INT_MAX, INT_MAX, false}));

TEST_F(TrackwindowTest, HitSendsTheRecordsCommandWithoutMousePosition) {
  MCTrackwindow& w = build();
  ASSERT_TRUE(w.MausDownCheck(600, 400, 2, 1)) << "every button alike";
  ASSERT_EQ(master.commands.size(), 1u);
  EXPECT_EQ(master.commands[0], (RecordedCommand{"TRACKWINDOW", "CLICK", "MA_TRACKWINDOW", 42, ""}));
  EXPECT_TRUE(menus.empty());
}

TEST_F(TrackwindowTest, MenuOpensAfterTheCommand) {
  MCTrackwindow& w = build({{"contextmenu", "MA_ARRANGER_CM"}});
  ASSERT_TRUE(w.hasMenu());
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0]->record, "MA_ARRANGER_CM");
  EXPECT_TRUE(w.MausDownCheck(600, 400, 1, 0));
  // The press was at (600, 400), yet the menu is given (-1, -1): the press position is not passed
  // on.
  EXPECT_EQ(menus[0]->shown, (Points{{-1, -1}}));
  EXPECT_EQ(commandsBeforeMenu, std::vector<std::size_t>{1});
  EXPECT_FALSE(w.MausDownCheck(5, 5, 1, 0));
  EXPECT_EQ(menus[0]->shown.size(), 1u) << "a miss opens nothing";
}

TEST_F(TrackwindowTest, LaterMenuReplacesTheEarlierAndAMissingRecordGivesAnEmptyMenu) {
  // Both entries make a menu and the later one stays. The unknown name still reaches the factory,
  // with a record whose name is empty.
  MCTrackwindow& w = build({{"CONTEXTMENU", "MA_ARRANGER_CM"}, {"CONTEXTMENU", "NO_SUCH_MENU"}});
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(w.menu(), menus[1]);
  EXPECT_EQ(menus[1]->record, "");
  w.UnloadAll();
  EXPECT_EQ(menuUnloads, 1) << "the menu in use is unloaded";
  EXPECT_EQ(w.menu(), nullptr);
  EXPECT_EQ(w.GetSpecialValue("CONTEXTMENU"), "");
}

TEST_F(TrackwindowTest, MemDcOnlyOfThePassivePicture) {
  record.Passive = "TW_P";
  record.Active = "TW_A";
  MCTrackwindow& w = build();
  EXPECT_EQ(w.GetMemDC("PASSIVE"), nullptr) << "not loaded yet";
  w.picture("Passive")->AdoptPixels(plat::Surface(4, 4, plat::rgb(1, 1, 1)));
  // The active picture is given pixels too, so the null result below comes from the name asked for
  // and not from an unloaded picture.
  w.picture("Active")->AdoptPixels(plat::Surface(4, 4, plat::rgb(2, 2, 2)));
  EXPECT_EQ(w.GetMemDC("PASSIVE"), w.picture("Passive")->memdc);
  EXPECT_NE(w.GetMemDC("passive"), nullptr);
  EXPECT_EQ(w.GetMemDC("active"), nullptr);
}

// The groove's drum track: a press on its border sends nothing, one inside
// sends the command and then opens the menu at the pointer, a push without
// calls sends nothing, and a paint leaves the engine's view untouched.
TEST_F(TrackwindowTest, TheDrumTrackSendsItsCommandThenOpensItsMenuAndDrawsNothing) {
  record.buttonname = "DM_DRUMTRACK";
  record.Buttonsubtyp = "DRUMTRACK";
  record.FunctionName = "DM_DRUMTRACK";
  record.Passive = "TW_P";
  MCTrackwindow& track = build<MCDrumTrack>({{"CONTEXTMENU", "MA_ARRANGER_CM"}});
  ASSERT_EQ(menus.size(), 1u);
  for (const auto& [x, y] : {std::pair{10, 400}, std::pair{600, 165}, std::pair{1270, 400}, std::pair{600, 805}})
    EXPECT_FALSE(track.MausDownCheck(x, y, 1, 0)) << x << "," << y;
  EXPECT_TRUE(master.commands.empty());
  EXPECT_TRUE(menus[0]->shown.empty());
  track.PushMe(false);
  EXPECT_TRUE(master.commands.empty());
  EXPECT_TRUE(track.MausDownCheck(600, 400, 1, 0));
  ASSERT_EQ(master.commands.size(), 1u);
  EXPECT_EQ(master.commands[0], (RecordedCommand{"DM_DRUMTRACK", "CLICK", "DM_DRUMTRACK", 42, ""}));
  EXPECT_EQ(menus[0]->shown, (Points{{-1, -1}}));
  EXPECT_EQ(commandsBeforeMenu, std::vector<std::size_t>{1});
  // Larger than the element, whose rectangle ends at (1270, 805), and in a colour unlike the
  // picture's, so a stray pixel would change the surface.
  FakeCanvas canvas(1300, 820, plat::rgb(9, 9, 9));
  const plat::Surface before = canvas.surface;
  track.picture("Passive")->AdoptPixels(plat::Surface(4, 4, plat::rgb(1, 1, 1)));
  track.SetLeinwand(&canvas);
  track.Paint();
  EXPECT_TRUE(canvas.surface == before);
  EXPECT_TRUE(canvas.invalidated.empty());
}

TEST_F(TrackwindowTest, DropsAreForwardedOnlyWhileSwitchedOn) {
  MCTrackwindow& w = build();
  ComRecorder com;
  facade.ComObject = &com;
  const skin::VariantList drop{skin::Variant("data"), skin::Variant(1.0),  skin::Variant(1.0),
                               skin::Variant(0.0),    skin::Variant(30.0), skin::Variant(40.0)};
  // Four calls with the same arguments: switched off, switched on, another name, switched off
  // again. Only the second may arrive, and its lower-case name shows that case is ignored.
  w.UniversalObjectBefehl("OLEDragDrop", drop);
  w.ActivateDragDrop(true);
  w.UniversalObjectBefehl("oledragdrop", drop);
  w.UniversalObjectBefehl("SomethingElse", drop);
  w.ActivateDragDrop(false);
  w.UniversalObjectBefehl("OLEDragDrop", drop);
  EXPECT_EQ(com.events, 1);
}

}  // namespace
