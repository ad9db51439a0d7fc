// The communication object: element commands to the router, keys, mouse and
// drops to the global handlers, matrix events to the generators or the
// engine's pad toggle, universal events to the controllers they concern, and
// the engine view refresh of the dialog forms' timer.
#include "OrganizerFixture.h"

using namespace scenetest;

namespace {

using V = skin::Variant;

TEST_F(OrganizerTest, CommandsGoToTheRouterUnlessTheyAreWaveEditorScrollReports) {
    com.MCBefehl("PLAY", "1", "MA_PLAY", 116, std::nullopt);
    com.MCBefehl("PLAY", "1", "MA_PLAY", 116, std::string());
    com.MCBefehl("MOVE", "x", "VG_SCROLL", 3, std::string("500"));
    com.MCBefehl("SCROLL", "we_scrollposchanged", "FX_WAVE", 9, std::nullopt);
    com.MCBefehl("SCROLL", "WE_ScrollPosCHANGED", "FX_WAVE", 9, std::string("5"));
    com.MCBefehl("WE_ScrollPosCHANGED", "", "FX_WAVE", 9, std::nullopt);
    com.MCBefehl("AN_TIMEREVENT", "", "", 0, std::nullopt);
    EXPECT_EQ(router.log, (Log{"DispatchCommand PLAY|1|MA_PLAY|116|", "DispatchCommand PLAY|1|MA_PLAY|116|",
                               "DispatchCommand MOVE|x|VG_SCROLL|3|500", "DispatchCommand WE_ScrollPosCHANGED||FX_WAVE|9|",
                               "DispatchCommand AN_TIMEREVENT|||0|"}));
}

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
        forgetEngineCalls();
        com.TimerCallbackEvent();
        EXPECT_EQ(engineCalls({"SendProxyCommand"}), c.engine) << c.scene;
    }
}

TEST_F(OrganizerTest, KeysGoToTheGlobalHandlersAndAReleaseWaitsWhileADialogIsModal) {
    com.KeyDownEvent(65, 1);
    com.KeyUpEvent(65, 1);
    app.dialogModal = true;
    com.KeyDownEvent(13, 0);
    com.KeyUpEvent(13, 0);
    // A key that does not fit 16 bits is not handed on.
    com.KeyDownEvent(70000, 0);
    app.dialogModal = false;
    com.KeyUpEvent(66, 40000);
    EXPECT_EQ(router.log, (Log{"OrganizeKeyDown 65 1", "OrganizeKeyUp 65 1", "OrganizeKeyDown 13 0"}));
}

TEST_F(OrganizerTest, MouseAndDropReportsGoToTheGlobalHandlers) {
    com.mausDown(1, 2, 3.5f, 4, "MAIN", 1);
    com.MausUp(1, 0, 3, 4, "MAIN", 1);
    com.MausMove(0, 0, 7, 8, "Hintergrund", 0);
    auto data = std::make_shared<skin::DropData>();
    int32_t effect = 1;
    com.OLEDragDropEvent(data, effect, 1, 0, 0, 0, "MAIN", 1);
    com.OLEDragOverEvent(data, effect, 1, 0, 0, 0, 1, "MAIN", 1);
    com.OLEDragOverEvent(data, effect, 1, 0, 0, 5, 1, "MAIN", 1);
    EXPECT_EQ(router.log, (Log{"OrganizeMausDown 1 2 3.5 4 MAIN 1", "OrganizeMausUp 1 0 3 4 MAIN 1",
                               "OrganizeMausMove 0 0 7 8 Hintergrund 0", "OrganizeOLEDragDrop 1 0 0 0 MAIN 1",
                               "OrganizeOLEDragOver 1 0 0 5 MAIN 1"}));
}

TEST_F(OrganizerTest, MatrixEventsGoByTheElementNamesPrefix) {
    com.MatrixEvent("hg_matrix", 30, 4, 2, 9, std::nullopt);
    com.MatrixEvent("BG_MATRIX", 31, 1, 25, 1, 4);
    com.MatrixEvent("NG_STEPS", 32, 16, 1, 0, 2);
    com.MatrixEvent("dm_matrix", 33, 5, 3, 9, 8);
    com.MatrixEvent("XX_MATRIX", 34, 1, 1, 1, std::nullopt);
    com.MatrixEvent("", 35, 1, 1, 1, std::nullopt);
    EXPECT_EQ(log, (Log{"qb_HyperGenerator.MatrixEvent hg_matrix 30,4,2,9,0",
                        "qb_BassGenerator.MatrixEvent BG_MATRIX 31,1,25,1,4",
                        "qb_NoiseGenerator.MatrixEvent NG_STEPS 32,16,1,0,2"}));
    // Pad = row - 1, step = column - 1, the status unchanged, straight to the engine.
    EXPECT_EQ(engineCalls({"GroovePadInMatrixToggle"}), Log{"GroovePadInMatrixToggle,2,4,9"});
}

TEST_F(OrganizerTest, SliderAndFocusEventsReachTheControllerOfTheirElement) {
    editor.TIMEANDTUNE_I = 50;
    noise.INTENSITY_AND_PITCH_I = 51;
    editor.WS_ORG_TEXT_I = 52;
    editor.WS_NEW_TEXT_I = 53;
    editor.NEW_TUNE_TEXT_I = 54;
    studio.RECORDTRACK_I = 55;
    video.A_WIDTH_I = 56;
    video.PATH_I = 57;
    com.Universalereignis("SliderChanged", {V(50), V(0.25), V(0.75)});
    com.Universalereignis("sliderchanged", {V("51"), V("12"), V(3)});
    com.Universalereignis("SliderChanged", {V(52), V(1), V(1)});
    for (int32_t e : {52, 53, 54, 55, 56, 57, 58}) com.Universalereignis("LostFocus", {V(e)});
    EXPECT_EQ(log, (Log{"qb_SampleEditor.OrganizeTT 0.25 0.75", "qb_NoiseGenerator.OrganizeTT 12 3",
                        "qb_SampleEditor.TakeValues 52", "qb_SampleEditor.TakeValues 53",
                        "qb_SampleEditor.TakeValues 54", "qb_RecordingStudio.TakeValues 55",
                        "qb_VideoExport.TakeValues 56", "qb_VideoExport.TakeValues 57"}));
    // An element the skin lacks (index 0 or -1) is nobody's.
    log.clear();
    video.A_HEIGHT_I = -1;
    com.Universalereignis("LostFocus", {V(-1)});
    com.Universalereignis("LostFocus", {V(0)});
    EXPECT_TRUE(log.empty());
}

TEST_F(OrganizerTest, TheResizeEventForgetsKeysAndFocusesTheBackground) {
    EXPECT_TRUE(com.Universalereignis("ResizeEvent", {V(0)}).isEmpty());
    EXPECT_EQ(router.log, Log{"RefreshKeys"});
    EXPECT_EQ(skin.calls("UB "), Log{"UB UB_SetFocus"});
    for (const char* ignored : {"LoadBreak", "OLEDragDrop", "FrameTopBorderHit", "FrameLeftBorderHit", "NoSuchEvent"})
        EXPECT_TRUE(com.Universalereignis(ignored, {V(1), V(2)}).isEmpty()) << ignored;
    EXPECT_EQ(router.log.size(), 1u);
    EXPECT_TRUE(log.empty());
}

TEST_F(OrganizerTest, HoveringASceneButtonPreviewsItsCaptionAndLeavingItBringsTheCurrentOneBack) {
    organizer.SzenenUmschalten("HYPERGENERATOR");
    auto& field = skin.at(arranger.WORKINGAREA_NAME_I);

    com.Universalereignis("MouseOverEvent", {V(arranger.MIXER_I), V("MA_MIXER")});
    EXPECT_EQ(com.lastMouseOverElement, arranger.MIXER_I);
    EXPECT_EQ(field.text, "caption 102");
    EXPECT_EQ(field.colour, "&H00FFFF");

    // Another element's rollover ending changes nothing.
    skin.log.clear();
    com.Universalereignis("MouseOutEvent", {V(arranger.PLAY_I)});
    EXPECT_TRUE(skin.log.empty());

    com.Universalereignis("MouseOutEvent", {V(arranger.MIXER_I)});
    EXPECT_EQ(field.text, "caption 107");
    EXPECT_EQ(field.colour, "&HFFFFFF");
    EXPECT_EQ(skin.calls("SetText 111"), (Log{"SetText 111 '' '' ''", "SetText 111 'caption 107' '&HFFFFFF' ''"}));
    // Repeated reports repeat the same steps.
    com.Universalereignis("MouseOutEvent", {V(arranger.MIXER_I)});
    EXPECT_EQ(field.text, "caption 107");

    // A plain button: remembered, and its end redraws the current caption.
    skin.log.clear();
    com.Universalereignis("MouseOverEvent", {V(arranger.PLAY_I), V("MA_PLAY")});
    EXPECT_TRUE(skin.calls("SetText").empty());
    com.Universalereignis("MouseOutEvent", {V(arranger.PLAY_I)});
    EXPECT_EQ(skin.calls("SetText 111"), Log{"SetText 111 'caption 107' '&HFFFFFF' ''"});
}

class ComboBoxEvents : public OrganizerTest {
protected:
    void SetUp() override {
        OrganizerTest::SetUp();
        mixer.COMBOBOX_CHORUS_I = 60;
        mixer.COMBOBOX_ECHO_I = 61;
        mixer.COMBOBOX_REVERB_I = 62;
        mixer.COMBOBOX_EQ_I = 63;
        mixer.EQ_ON_I = 64;
        skin.at(64);
        editor.CHORUS_COMBOBOX_I = 70;
        editor.ECHO_COMBOBOX_I = 71;
        editor.POWERSWEEP_COMBOBOX_I = 72;
        editor.REVERB_COMBOBOX_I = 73;
        editor.EQ_COMBOBOX_I = 74;
        editor.COMBOBOX_PRESET_I = 75;
        editor.EQ_ON_I = 76;
        noise.LENGTH_COMBO_I = 80;
        // The equalizer switch's command turns the owner's equalizer on.
        skin.onCommand = [this](int32_t e, const std::string&) {
            if (e == 64) mixer.equalOn = true;
            log.push_back("command " + std::to_string(e));
        };
    }
    void chosen(int32_t combo, int32_t position) {
        com.Universalereignis("COMBOBOXEVENT", {V(combo), V("MIXER"), V(3), V("XX_COMBO"), V(position)});
    }
};

TEST_F(ComboBoxEvents, AnEffectPresetStoresTheOldSlotAndAppliesTheChosenOne) {
    organizer.actualScene = "MIXER";
    mixer.cListIndex = 2;
    mixer.eListIndex = 4;
    chosen(60, 5);
    chosen(61, 0);
    EXPECT_EQ(log, (Log{"qb_Mixer.WriteString 60,2", "qb_Mixer.ReadString 60,5", "qb_Mixer.WriteString 61,4",
                        "qb_Mixer.ReadString 61,0"}));
    EXPECT_EQ(mixer.cListIndex, 5);
    EXPECT_EQ(mixer.eListIndex, 0);

    log.clear();
    organizer.actualScene = "FXBOX";
    editor.pListIndex = 1;
    chosen(72, 3);
    chosen(60, 3);  // the mixer's combo box is not the effects studio's
    EXPECT_EQ(log, (Log{"qb_SampleEditor.WriteString 72,1", "qb_SampleEditor.ReadString 72,3"}));
}

TEST_F(ComboBoxEvents, AnEqualizerPresetSwitchesTheEqualizerOnThroughItsOwnCommand) {
    organizer.actualScene = "mixer";
    mixer.eqListIndex = 1;
    chosen(63, 6);
    EXPECT_EQ(log, (Log{"qb_Mixer.WriteEQString 1", "qb_Mixer.ReadEQString 6", "command 64"}));
    EXPECT_EQ(skin.calls("SetButtonState 64"), Log{"SetButtonState 64 active force"});
    EXPECT_TRUE(mixer.equalOn);
    log.clear();
    chosen(63, 2);
    EXPECT_EQ(log, (Log{"qb_Mixer.WriteEQString 6", "qb_Mixer.ReadEQString 2"}));
}

TEST_F(ComboBoxEvents, TheAllEffectsPresetSavesOnlyAUserRowBeingLeft) {
    organizer.actualScene = "FXBOX";
    editor.allFXIndex = 4;
    editor.eqListIndex = 3;
    chosen(75, 11);
    EXPECT_EQ(log, Log{"qb_SampleEditor.ReadAllFXPreset 12"});
    EXPECT_EQ(editor.aListIndex, 11);
    EXPECT_EQ(editor.allFXIndex, 12);
    log.clear();
    chosen(75, 0);
    EXPECT_EQ(log, (Log{"qb_SampleEditor.WriteEQString 3", "qb_SampleEditor.WriteAllFXPreset 12",
                        "qb_SampleEditor.ReadAllFXPreset 1"}));
}

TEST_F(ComboBoxEvents, OnlyTheMixerTheEffectsStudioAndTheNoiseGeneratorTakeThem) {
    organizer.actualScene = "NOISEGENERATOR";
    chosen(80, 7);
    EXPECT_EQ(noise.barListIndex, 7);
    EXPECT_EQ(log, Log{"qb_NoiseGenerator.CalcScrollValues"});
    log.clear();
    for (const char* scene : {"DRUMPADS", "MAIN", "HYPERGENERATOR"}) {
        organizer.actualScene = scene;
        for (int32_t combo : {60, 63, 70, 75, 80}) chosen(combo, 1);
    }
    EXPECT_TRUE(log.empty());
}

// Closing the open lists before a context menu raised a combo-box event
// whose position was none chosen, and a preset slot was overwritten.
TEST_F(ComboBoxEvents, AListClosedWithoutAChosenPositionChangesNoPreset) {
    organizer.actualScene = "MIXER";
    mixer.cListIndex = 2;
    com.Universalereignis("ComboBoxEvent", {V(60), V("MIXER"), V(3), V("MX_CHORUS")});
    chosen(60, -1);
    com.Universalereignis("ComboBoxEvent", {V(60), V("MIXER"), V(3), V("MX_CHORUS"), V("")});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(mixer.cListIndex, 2);
}

}  // namespace
