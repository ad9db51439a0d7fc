// The command router's prefix table: the owner by the element name's first
// three letters, any case; names without a known prefix reach nobody.
#include "app/MainModuleFixture.h"

using namespace programtest;

namespace {

struct Route {
  const char* elementName;
  const char* receiver;  // "" for none
  int32_t result;
};

const Route kRoutes[] = {
    {"MA_PLAY", "qb_Arranger", 1},        {"ma_play", "qb_Arranger", 1},
    {"AN_FULLSCREEN", "qb_3DStudio", 1},  {"BG_PLAY", "qb_BassGenerator", 1},
    {"NG_PLAY", "qb_NoiseGenerator", 1},  {"SC_CLOSE", "qb_ShortCuts", 1},
    {"OB_PICTURE", "qb_Options", 1},      {"DB_BUTTON1", "qb_Message", 1},
    {"DM_PLAY", "qb_DrumMatrix", 1},      {"DP_ED01", "qb_DrumPads", 1},
    {"HG_PLAY", "qb_HyperGenerator", 1},  {"IM_CLOSE", "qb_Impressum", 1},
    {"MX_ECHO_ON", "qb_Mixer", 1},        {"RS_RECORD", "qb_RecordingStudio", 1},
    {"FX_PLAY", "qb_SampleEditor", 1},    {"SP_BEATS", "qb_SamplePool", 1},
    {"VE_START", "qb_VideoExport", 1},    {"VA_WIDTH", "qb_VideoExport", 1},
    {"VG_SPEAK", "qB_VoiceGenerator", 1}, {"UB_ANYTHING", "", 1},
    {"MA", "", 0},                        {"M", "", 0},
    {"", "", 0},                          {"XX_PLAY", "", 0},
    {"MAX_PLAY", "", 0},                  {"CG_PLAY", "", 0},
};

TEST_F(MainModuleTest, ThePrefixTableRoutesEachCommandWithItsFiveValues) {
  for (const Route& r : kRoutes) {
    log.clear();
    EXPECT_EQ(main->DispatchCommand("Klick", "value", r.elementName, 42, "500"), r.result) << r.elementName;
    if (*r.receiver == '\0') {
      EXPECT_TRUE(log.empty()) << r.elementName;
    } else {
      EXPECT_EQ(log, Log{std::string("TakeCommand ") + r.receiver + "|Klick|value|" + r.elementName + "|42|500"})
          << r.elementName;
    }
  }
}

TEST_F(MainModuleTest, MovingTheMouseOutOfTheAboutPageClosesItAndIsThenRoutedByName) {
  state().SceneImpressum = "IMPRESSUM";
  EXPECT_EQ(main->DispatchCommand("UB_MausPosLockOff", "", "", 0, ""), 0);
  EXPECT_TRUE(log.empty());  // the about page is not shown

  state().AboutPageShown = true;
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

}  // namespace
