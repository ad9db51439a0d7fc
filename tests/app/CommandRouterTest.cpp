// The command router's prefix table: the owner by the element name's first
// three letters, any case; names without a known prefix reach nobody. Events
// take the same road, their element named or found by its index.
#include "app/MainModuleFixture.h"
#include "foundation/KeyedCollection.h"
#include "platform/audioengine/AudioEngine.h"

using namespace programtest;

namespace {

// Checks that DispatchCommand and DispatchEvent find the receiving controller from the element
// name, by comparing the lines the recording controllers log with the expected ones. A table
// drives the plain commands; the other tests cover a mouse command that closes the about page
// before it is routed, a context menu choice, matrix events, and events that bring only an index.
// The controllers write to one shared log, so a test either clears it between dispatches or
// expects the lines in the order of the calls.
struct Route {
  const char* elementName;
  const char* receiver;  // "" for none
  // 1 says the prefix is known, not that a controller was reached: UB_ANYTHING gives 1 with no
  // receiver.
  int32_t result;
};

// The rows at the end are near misses: "MA" and "M" are too short to hold the underscore, and
// MAX_PLAY has an X where MA_ has it.
const Route kRoutes[] = {
    {"MA_PLAY", "qb_Arranger", 1},
    {"ma_play", "qb_Arranger", 1},
    {"AN_FULLSCREEN", "qb_3DStudio", 1},
    {"BG_PLAY", "qb_BassGenerator", 1},
    {"NG_PLAY", "qb_NoiseGenerator", 1},
    {"SC_CLOSE", "qb_ShortCuts", 1},
    {"OB_PICTURE", "qb_Options", 1},
    {"DB_BUTTON1", "qb_Message", 1},
    {"DM_PLAY", "qb_DrumMatrix", 1},
    {"DP_ED01", "qb_DrumPads", 1},
    {"HG_PLAY", "qb_HyperGenerator", 1},
    {"IM_CLOSE", "qb_Impressum", 1},
    {"MX_ECHO_ON", "qb_Mixer", 1},
    {"RS_RECORD", "qb_RecordingStudio", 1},
    {"FX_PLAY", "qb_SampleEditor", 1},
    {"SP_BEATS", "qb_SamplePool", 1},
    {"VE_START", "qb_VideoExport", 1},
    {"VA_WIDTH", "qb_VideoExport", 1},
    {"VG_SPEAK", "qB_VoiceGenerator", 1},
    {"UB_ANYTHING", "", 1},
    {"MA", "", 0},
    {"M", "", 0},
    {"", "", 0},
    {"XX_PLAY", "", 0},
    {"MAX_PLAY", "", 0},
    {"CG_PLAY", "", 0},
};

TEST_F(MainModuleTest, ThePrefixTableRoutesEachCommandWithItsFiveValues) {
  for (const Route& r : kRoutes) {
    // Emptied for each row, so that a line left by the row before cannot pass for this one's.
    log.clear();
    EXPECT_EQ(main->DispatchCommand("Klick", "value", r.elementName, 42, "500"), r.result) << r.elementName;
    if (*r.receiver == '\0') {
      EXPECT_TRUE(log.empty()) << r.elementName;
    } else {
      // The element name must arrive as it was sent: ma_play finds the arranger by its prefix but
      // is logged in lower case.
      EXPECT_EQ(log, Log{std::string("TakeCommand ") + r.receiver + "|Klick|value|" + r.elementName + "|42|500"})
          << r.elementName;
    }
  }
}

TEST_F(MainModuleTest, MovingTheMouseOutOfTheAboutPageClosesItAndIsThenRoutedByName) {
  state().SceneImpressum = "IMPRESSUM";
  EXPECT_EQ(main->DispatchCommand("UB_MausPosLockOff", "", "", 0, ""), 0);
  EXPECT_TRUE(log.empty());  // the about page is not shown

  // Set once for both dispatches below: each of them switches the scene, so closing the page does
  // not clear this flag here.
  state().AboutPageShown = true;
  // The page closes, yet the result is 0: it tells only whether the element name, empty here, was
  // routed.
  EXPECT_EQ(main->DispatchCommand("ub_mausposlockoff", "", "", 0, ""), 0);
  EXPECT_EQ(log, Log{"SzenenUmschalten IMPRESSUM"});

  log.clear();
  EXPECT_EQ(main->DispatchCommand("UB_MausPosLockOff", "", "MA_PLAY", 7, ""), 1);
  EXPECT_EQ(log, (Log{"SzenenUmschalten IMPRESSUM", "TakeCommand qb_Arranger|UB_MausPosLockOff||MA_PLAY|7|"}));
}

TEST_F(MainModuleTest, AContextMenuChoiceReachesItsOwnerWithElementIndexZero) {
  EXPECT_EQ(main->DispatchCommand("Kontextmenu", "K_SAVE_MIX", "MA_CONTEXT", 0, ""), 1);
  EXPECT_EQ(log, Log{"TakeCommand qb_Arranger|Kontextmenu|K_SAVE_MIX|MA_CONTEXT|0|"});
}

TEST_F(MainModuleTest, EventsGoByTheElementNamesPrefixLikeCommands) {
  using V = skin::Variant;
  // Recording has to run before the dispatches, and is switched off at the end so that later tests
  // do not go on collecting calls.
  plat::audioengine::recordCalls(true);
  plat::audioengine::clearRecordedCalls();
  EXPECT_EQ(main->DispatchEvent("MatrixEvent", "hg_matrix", 30, {V(4), V(2), V(9), V(0)}), 1);
  EXPECT_EQ(main->DispatchEvent("MatrixEvent", "BG_MATRIX", 31, {V(1), V(25), V(1), V(4)}), 1);
  EXPECT_EQ(main->DispatchEvent("MatrixEvent", "NG_STEPS", 32, {V(16), V(1), V(0), V(2)}), 1);
  EXPECT_EQ(main->DispatchEvent("MatrixEvent", "dm_matrix", 33, {V(5), V(3), V(9), V(8)}), 1);
  EXPECT_EQ(main->DispatchEvent("MatrixEvent", "XX_MATRIX", 34, {V(1), V(1), V(1), V(0)}), 0);
  // Unlike a command, which gives 1 for UB_, an event with this prefix gives 0.
  EXPECT_EQ(main->DispatchEvent("MatrixEvent", "UB_MATRIX", 35, {V(1), V(1), V(1), V(0)}), 0);
  EXPECT_EQ(log, (Log{"TakeEvent qb_HyperGenerator|MatrixEvent|hg_matrix|30",
                      "TakeEvent qb_BassGenerator|MatrixEvent|BG_MATRIX|31",
                      "TakeEvent qb_NoiseGenerator|MatrixEvent|NG_STEPS|32",
                      "TakeEvent qb_DrumMatrix|MatrixEvent|dm_matrix|33"}));
  // Pad = row - 1, step = column - 1, the status unchanged, straight to the engine.
  Log toggles;
  for (const std::string& c : plat::audioengine::recordedCalls())
    if (c.rfind("GroovePadInMatrixToggle,", 0) == 0) toggles.push_back(c);
  // From the values 5, 3, 9 of dm_matrix: pad 3 - 1 = 2, step 5 - 1 = 4, status 9.
  EXPECT_EQ(toggles, Log{"GroovePadInMatrixToggle,2,4,9"});
  plat::audioengine::recordCalls(false);
}

TEST_F(MainModuleTest, AnEventWithoutANameIsRoutedByItsElementsName) {
  // Name is the key and index the item, so the router has to search from the item back to its key.
  KeyedCollection<int32_t> names;
  names.add("FX_TIMEANDTUNE", 50);
  names.add("RS_RECORDTRACK", 55);
  main->app().elementIndexByName = &names;
  EXPECT_EQ(main->DispatchEvent("SliderChanged", "", 50, {}), 1);
  EXPECT_EQ(main->DispatchEvent("LostFocus", "", 55, {}), 1);
  EXPECT_EQ(main->DispatchEvent("LostFocus", "", 56, {}), 0);  // no element has that index
  EXPECT_EQ(main->DispatchEvent("LostFocus", "", 0, {}), 0);
  // The controllers get the name that was found, not the empty one the event came with.
  EXPECT_EQ(log, (Log{"TakeEvent qb_SampleEditor|SliderChanged|FX_TIMEANDTUNE|50",
                      "TakeEvent qb_RecordingStudio|LostFocus|RS_RECORDTRACK|55"}));
  // The collection is local to this test; the app must not keep a pointer to it.
  main->app().elementIndexByName = nullptr;
}

}  // namespace
