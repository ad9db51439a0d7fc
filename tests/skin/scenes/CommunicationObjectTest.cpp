// The communication object: element commands and feature elements' events to
// the router, keys, mouse and drops to the global handlers, scene buttons'
// rollovers to the organizer's captions, and the engine view refresh of the
// dialog forms' timer.
#include "OrganizerFixture.h"

using namespace scenetest;

namespace {

using V = skin::Variant;

// The filter looks at the second argument and not at the command. WE_ScrollPosCHANGED as a value
// is dropped in either spelling, with or without a fifth argument, while the same word as the
// command passes. So seven calls leave five router lines.
TEST_F(OrganizerTest, CommandsGoToTheRouterUnlessTheyAreWaveEditorScrollReports) {
  // An absent fifth argument and an empty one must look the same to the router: both calls give a
  // line whose last field is empty.
  com.MCBefehl("PLAY", "1", "MA_PLAY", 116, std::nullopt);
  com.MCBefehl("PLAY", "1", "MA_PLAY", 116, std::string());
  com.MCBefehl("MOVE", "x", "VG_SCROLL", 3, std::string("500"));
  com.MCBefehl("SCROLL", "we_scrollposchanged", "FX_WAVE", 9, std::nullopt);
  com.MCBefehl("SCROLL", "WE_ScrollPosCHANGED", "FX_WAVE", 9, std::string("5"));
  com.MCBefehl("WE_ScrollPosCHANGED", "", "FX_WAVE", 9, std::nullopt);
  com.MCBefehl("AN_TIMEREVENT", "", "", 0, std::nullopt);
  EXPECT_EQ(router.log, (Log{"DispatchCommand PLAY|1|MA_PLAY|116|", "DispatchCommand PLAY|1|MA_PLAY|116|",
                             "DispatchCommand MOVE|x|VG_SCROLL|3|500",
                             "DispatchCommand WE_ScrollPosCHANGED||FX_WAVE|9|", "DispatchCommand AN_TIMEREVENT|||0|"}));
}

// The current scene's name, in either letter case ("main"), picks the proxy commands, and their
// order counts because the logs are compared as lists. The sample window is refreshed in the two
// rows that have the pool in use, and DRUMPADS asks for nothing.
TEST_F(OrganizerTest, TheTimerCallbackRefreshesTheCurrentScenesEngineViews) {
  struct Case {
    const char* scene;
    bool pool;
    Log engine;
  } cases[] = {
      {"ANIMATOR", false, {"SendProxyCommand,Update3D,0", "SendProxyCommand,UpdateArranger,0"}},
      {"main", false, {"SendProxyCommand,UpdateArranger,0"}},
      {"MIXER", false, {"SendProxyCommand,UpdateArranger,0"}},
      {"HYPERGENERATOR", true, {"SendProxyCommand,UpdateArranger,0", "SendProxyCommand,UpdateSampleWindow,0"}},
      {"BASSGENERATOR", false, {"SendProxyCommand,UpdateArranger,0"}},
      {"DRUMMATRIX", false, {"SendProxyCommand,UpdateArranger,0"}},
      {"FXBOX", true, {"SendProxyCommand,UpdateSampleWindow,0"}},
      {"DRUMPADS", false, {}},
  };
  for (const Case& c : cases) {
    organizer.actualScene = c.scene;
    organizer.poolInUse = c.pool;
    // The engine's call record outlives a row, so it is emptied here to let the row compare its
    // own calls alone.
    forgetEngineCalls();
    com.TimerCallbackEvent();
    EXPECT_EQ(engineCalls({"SendProxyCommand"}), c.engine) << c.scene;
  }
}

// Two conditions hold a key back. While a dialog is modal the press of 13 still arrives but its
// release does not, and a number outside int16_t, the type the router takes, is dropped instead of
// being cut down to 16 bits.
TEST_F(OrganizerTest, KeysGoToTheGlobalHandlersAndAReleaseWaitsWhileADialogIsModal) {
  com.KeyDownEvent(65, 1);
  com.KeyUpEvent(65, 1);
  app.dialogModal = true;
  com.KeyDownEvent(13, 0);
  com.KeyUpEvent(13, 0);
  // A key that does not fit 16 bits is not handed on.
  com.KeyDownEvent(70000, 0);
  app.dialogModal = false;
  // The second argument is checked as well: 40000 is above 32767, so this release is dropped
  // although no dialog is modal any more.
  com.KeyUpEvent(66, 40000);
  EXPECT_EQ(router.log, (Log{"OrganizeKeyDown 65 1", "OrganizeKeyUp 65 1", "OrganizeKeyDown 13 0"}));
}

// The router's lines leave out the drop data, the effect and the drag state, so what is pinned
// here is the choice of handler, the position, the scene name and the index.
TEST_F(OrganizerTest, MouseAndDropReportsGoToTheGlobalHandlers) {
  com.mausDown(1, 2, 3.5f, 4, "MAIN", 1);
  com.MausUp(1, 0, 3, 4, "MAIN", 1);
  com.MausMove(0, 0, 7, 8, "Hintergrund", 0);
  auto data = std::make_shared<skin::DropData>();
  int32_t effect = 1;
  com.OLEDragDropEvent(data, effect, 1, 0, 0, 0, "MAIN", 1);
  // A drag-over at exactly 0,0 is not handed on, while the drop at 0,0 above is. One coordinate
  // other than zero is enough, as the next call with y 5 shows.
  com.OLEDragOverEvent(data, effect, 1, 0, 0, 0, 1, "MAIN", 1);
  com.OLEDragOverEvent(data, effect, 1, 0, 0, 5, 1, "MAIN", 1);
  EXPECT_EQ(router.log, (Log{"OrganizeMausDown 1 2 3.5 4 MAIN 1", "OrganizeMausUp 1 0 3 4 MAIN 1",
                             "OrganizeMausMove 0 0 7 8 Hintergrund 0", "OrganizeOLEDragDrop 1 0 0 0 MAIN 1",
                             "OrganizeOLEDragOver 1 0 0 5 MAIN 1"}));
}

// The cell values travel in the order given, and an absent last one becomes 0: 4, 2, 9 and nothing
// gives "4,2,9,0". The matrix name keeps its spelling.
TEST_F(OrganizerTest, MatrixEventsGoToTheRouterWithTheirNameAndCell) {
  com.MatrixEvent("hg_matrix", 30, 4, 2, 9, std::nullopt);
  com.MatrixEvent("BG_MATRIX", 31, 1, 25, 1, 4);
  EXPECT_EQ(router.log,
            (Log{"DispatchEvent MatrixEvent|hg_matrix|30|4,2,9,0", "DispatchEvent MatrixEvent|BG_MATRIX|31|1,25,1,4"}));
  // The fixture's log belongs to the controllers, so an empty one means that no noted controller
  // call was made besides the router's.
  EXPECT_TRUE(log.empty());
}

// The element number is taken from the first value, also when it is text: "51" gives element 51,
// yet the value list still carries '51' unchanged. The event's name is matched in any letter case
// and passed on as it was spelled, with an empty element name.
TEST_F(OrganizerTest, SliderFocusAndComboBoxEventsGoToTheRouterByTheirElement) {
  com.Universalereignis("SliderChanged", {V(50), V(0.25), V(0.75)});
  com.Universalereignis("sliderchanged", {V("51"), V("12"), V(3)});
  com.Universalereignis("LostFocus", {V(52)});
  com.Universalereignis("COMBOBOXEVENT", {V(60), V("MIXER"), V(3), V("MX_COMBO"), V(5)});
  // An event that names no element in Value0 is outside the contract.
  com.Universalereignis("LostFocus", {});
  com.Universalereignis("LostFocus", {V("x")});
  EXPECT_EQ(router.log,
            (Log{"DispatchEvent SliderChanged||50|50,0.25,0.75", "DispatchEvent sliderchanged||51|'51','12',3",
                 "DispatchEvent LostFocus||52|52", "DispatchEvent COMBOBOXEVENT||60|60,'MIXER',3,'MX_COMBO',5"}));
  EXPECT_TRUE(log.empty());
}

TEST_F(OrganizerTest, TheResizeEventForgetsKeysAndFocusesTheBackground) {
  EXPECT_TRUE(com.Universalereignis("ResizeEvent", {V(0)}).isEmpty());
  EXPECT_EQ(router.log, Log{"RefreshKeys"});
  EXPECT_EQ(skin.calls("UB_"), Log{"UB_SetFocus"});
  for (const char* ignored : {"LoadBreak", "OLEDragDrop", "FrameTopBorderHit", "FrameLeftBorderHit", "NoSuchEvent"})
    EXPECT_TRUE(com.Universalereignis(ignored, {V(1), V(2)}).isEmpty()) << ignored;
  // The single entry is still the RefreshKeys of the resize, so the five ignored events added
  // nothing.
  EXPECT_EQ(router.log.size(), 1u);
  EXPECT_TRUE(log.empty());
}

// The numbers come from the fixture's button list: the mixer's button is 102 and the hyper
// generator's 107, and their CAPTION specials carry the same numbers. The caption field itself is
// element 111.
TEST_F(OrganizerTest, HoveringASceneButtonPreviewsItsCaptionAndLeavingItBringsTheCurrentOneBack) {
  organizer.SzenenUmschalten("HYPERGENERATOR");
  auto& field = skin.labels[arranger.WORKINGAREA_NAME_I];

  com.Universalereignis("MouseOverEvent", {V(button("MIXER")), V("MA_MIXER")});
  EXPECT_EQ(com.lastMouseOverElement, button("MIXER"));
  EXPECT_EQ(field.text, "caption 102");
  // The preview uses the field's COLOR1 special, and the current scene's caption further down uses
  // COLOR2.
  EXPECT_EQ(field.colour, "&H00FFFF");

  // Another element's rollover ending changes nothing.
  skin.log.clear();
  // The remembered element is still the mixer's button, so a report for the play button does not
  // match it and must not touch the skin.
  com.Universalereignis("MouseOutEvent", {V(arranger.PLAY_I)});
  EXPECT_TRUE(skin.log.empty());

  com.Universalereignis("MouseOutEvent", {V(button("MIXER"))});
  EXPECT_EQ(field.text, "caption 107");
  EXPECT_EQ(field.colour, "&HFFFFFF");
  // Leaving a scene button takes two writes, first an empty text and then the current caption with
  // its colour. A plain button, checked at the end, makes do with the second write.
  EXPECT_EQ(skin.calls("SetText 111"), (Log{"SetText 111 '' '' ''", "SetText 111 'caption 107' '&HFFFFFF' ''"}));
  // Repeated reports repeat the same steps.
  com.Universalereignis("MouseOutEvent", {V(button("MIXER"))});
  EXPECT_EQ(field.text, "caption 107");

  // A plain button: remembered, and its end redraws the current caption.
  skin.log.clear();
  com.Universalereignis("MouseOverEvent", {V(arranger.PLAY_I), V("MA_PLAY")});
  EXPECT_TRUE(skin.calls("SetText").empty());
  com.Universalereignis("MouseOutEvent", {V(arranger.PLAY_I)});
  EXPECT_EQ(skin.calls("SetText 111"), Log{"SetText 111 'caption 107' '&HFFFFFF' ''"});
}

}  // namespace
