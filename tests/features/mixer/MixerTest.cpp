// The mixer controller: which elements it takes, the switches, types and
// scrollers that reach the engine, the equalizer's linked faders and curves,
// the effect preset strings and the settings it stores with a mix.
#include <cmath>

#include "MixerFixture.h"

using namespace mixertest;
using Calls = std::vector<std::string>;

namespace {

// Drives the controller as the skin would, through TakeCommand and TakeEvent, or by direct calls
// to its read and write methods. Results show in the recorded engine calls, the skin's widgets,
// the preset texts in the application state and the settings store. Reading the engine calls also
// takes them away, so each check sees what happened since the last one. Bands, types and list
// entries count from 0 inside the mixer, while the element names of the equalizer faders count
// from 01.
class Mixer : public MixerFixture {};

// One command sent to an element: the scroll text that goes with it, the return value of
// TakeCommand, which is 1 for an element the mixer takes and 0 for others, and the engine calls it
// causes.
struct CommandCase {
  const char* element;
  const char* scroll;
  int32_t result;
  Calls engine;
};

TEST_F(Mixer, ElementCommandsReachTheEngine) {
  // Scroller values run to 1000 and reach the engine divided by 1000. The compressor drive is also
  // halved, so 500 becomes 0.25. A type button sends its place within its kind, so the fourth echo
  // button sends 3. A scroll text that is no number is still taken, but nothing is sent.
  const CommandCase cases[] = {
      {"MX_ECHO_VIER", "", 1, {"MSetEchoType,3"}},
      {"MX_ECHO_EINS", "", 1, {"MSetEchoType,0"}},
      {"MX_REVERB_EINS", "", 1, {"MSetReverbType,0"}},
      {"MX_REVERB_FUENF", "", 1, {"MSetReverbType,4"}},
      {"MX_ECHO_TIME", "1000", 1, {"MEchoSetTime,1"}},
      {"MX_ECHO_FEEDBACK", "0", 1, {"MEchoSetFeedback,0"}},
      {"MX_CHORUS_VOLUME", "250", 1, {"MChorusSetDrive,0.25"}},
      {"MX_COMPRESSOR_DRIVE", "1000", 1, {"SetCompressorDrive,0.5"}},
      {"MX_COMPRESSOR_DRIVE", "500", 1, {"SetCompressorDrive,0.25"}},
      {"MX_STEREOWIDE_INTENSITY", "100", 1, {"SetStereoWide,0.1"}},
      {"MX_ECHO_TIME", "abc", 1, {}},
      {"MX_BO_LED_ACTIVE02", "", 1, {}},
      {"MX_EFF_FXBOX", "", 1, {}},
      {"MX_ECHOGROUP", "", 0, {}},
      {"MX_BG_BOOSTER", "", 0, {}},
      {"MX_NO_SUCH_ELEMENT", "", 0, {}},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.scroll);
    EXPECT_EQ(command(c.element, c.scroll), c.result);
    EXPECT_EQ(engineCalls(), c.engine);
  }
  // The last button pressed of each kind decides the type that remains.
  EXPECT_EQ(mixer->echoType, 0);
  EXPECT_EQ(mixer->reverbType, 4);
}

TEST_F(Mixer, AMissingTypeButtonMakesNoOtherElementAnEchoType) {
  // A skin without the first echo button: the echo range must not run from -1.
  skin.names[index("MX_ECHO_EINS") - 1] = "MX_ECHO_GONE";
  // The elements are looked up again after the renaming; the indices from the fixture's first
  // initialisation would still name the old button.
  mixer->FirstInit();
  EXPECT_EQ(command("MX_EFF_BOOSTER"), 1);
  // Without its first button the whole echo range is gone, so even a button that exists is not
  // taken as a type.
  EXPECT_EQ(command("MX_ECHO_VIER"), 0);
  EXPECT_EQ(engineCalls(), Calls{});
  EXPECT_EQ(mixer->echoType, 0);
  EXPECT_EQ(organizer.switches, Calls{"MIXER"}) << "the booster tab still switches the page";
}

TEST_F(Mixer, SwitchesSetTheirLedKeyFirstThenTheEngine) {
  toggle("MX_ECHO_ON", "active");
  toggle("MX_EQ_ON", "active");
  EXPECT_TRUE(mixer->equalOn);
  toggle("MX_EQ_ON", "passive");
  EXPECT_FALSE(mixer->equalOn);
  toggle("MX_STEREOWIDE_ON", "active");
  // The LED key receives the button's state word, while the engine call carries 1 or 0. Echo
  // lights a key of the effects page, equalizer and stereo width keys of the booster page.
  EXPECT_EQ(mainModule.mixerLeds,
            (Calls{"mxEffects1 active", "mxBooster1 active", "mxBooster1 passive", "mxBooster3 active"}));
  EXPECT_EQ(engineCalls(), (Calls{"MEchoUse,1", "MEQUse,1", "MEQUse,0", "UseStereoWide,1"}));
}

TEST_F(Mixer, PageTabsSwitchOnlyToTheOtherPage) {
  EXPECT_EQ(command("MX_EFF_BOOSTER"), 1);
  EXPECT_EQ(mixer->actualSubScene, "MIXERBOOSTER");
  EXPECT_EQ(state("MX_BO_BOOSTER"), "active");
  // The booster page is already shown, so its own tab is taken with result 1 but causes no switch.
  // Three commands therefore leave two entries in the organizer's list.
  EXPECT_EQ(command("MX_BO_BOOSTER"), 1);
  EXPECT_EQ(command("MX_BO_FXBOX"), 1);
  EXPECT_EQ(mixer->actualSubScene, "MIXEREFFECTS");
  EXPECT_EQ(state("MX_EFF_FXBOX"), "active");
  EXPECT_EQ(organizer.switches, (Calls{"MIXER", "MIXER"}));
}

TEST_F(Mixer, ResetSwitchesEveryEffectOffAfterTellingTheEngine) {
  // The kind of command is matched without regard to case.
  for (const char* spelling : {"KontextMenu", "KONTEXTMENU"}) {
    SCOPED_TRACE(spelling);
    EXPECT_EQ(mixer->TakeCommand(spelling, "K_RESET_MIXER", "MX_CONTEXT", 0, ""), 0);
    EXPECT_EQ(engineCalls(),
              (Calls{"SendProxyCommand,UpdateArranger,0", "SendProxyCommand,ResetMixer,0", "MEQUse,0", "MEchoUse,0",
                     "MChorusUse,0", "MReverbUse,0", "UseComperssor,0", "UseStereoWide,0"}));
  }
  // An unknown menu entry still updates the arranger but resets nothing, so the arranger call
  // belongs to the menu and not to the reset.
  EXPECT_EQ(mixer->TakeCommand("KontextMenu", "K_NOTHING", "MX_CONTEXT", 0, ""), 0);
  EXPECT_EQ(engineCalls(), Calls{"SendProxyCommand,UpdateArranger,0"});
}

// ---------------------------------------------------------------- equalizer

TEST_F(Mixer, LinkedFadersMoveTheirNeighbours) {
  struct Case {
    const char* fader;
    const char* to;
    std::map<int, double> start;  // bands not named stay at 500
    Calls engine;
    std::map<int, double> after;
  };
  // A linked fader passes three quarters of its own movement to the bands next to it and one
  // quarter to those two away. Moving band 5 from 500 to 1000 adds 375 and 125, which gives 875
  // and 625. Bands beyond either end are left out. In the last case band 4 starts at 900, and
  // adding 150 stops at 1000. The engine hears the neighbours from low to high and the moved fader
  // last.
  const Case cases[] = {
      {"MX_EQ_05",
       "1000",
       {},
       {"MEQSetFader,2,0.625", "MEQSetFader,3,0.875", "MEQSetFader,5,0.875", "MEQSetFader,6,0.625", "MEQSetFader,4,1"},
       {{3, 625}, {4, 875}, {5, 1000}, {6, 875}, {7, 625}}},
      {"MX_EQ_01",
       "600",
       {},
       {"MEQSetFader,1,0.575", "MEQSetFader,2,0.525", "MEQSetFader,0,0.6"},
       {{1, 600}, {2, 575}, {3, 525}}},
      {"MX_EQ_10",
       "400",
       {},
       {"MEQSetFader,7,0.475", "MEQSetFader,8,0.425", "MEQSetFader,9,0.4"},
       {{8, 475}, {9, 425}, {10, 400}}},
      {"MX_EQ_05",
       "700",
       {{4, 900}},
       {"MEQSetFader,2,0.55", "MEQSetFader,3,1", "MEQSetFader,5,0.65", "MEQSetFader,6,0.55", "MEQSetFader,4,0.7"},
       {{3, 550}, {4, 1000}, {5, 700}, {6, 650}, {7, 550}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fader) + " to " + c.to);
    // Every band is reset because the case before has moved some of them, and the movement is
    // reckoned from the values held now.
    for (auto& b : *mixer->eqBands) b.value = 500;
    for (auto [band, v] : c.start) (*mixer->eqBands)[band - 1].value = v;
    command("MX_LINKEDFADERS");
    command(c.fader, c.to);
    EXPECT_EQ(engineCalls(), c.engine);
    for (int band = 1; band <= 10; ++band) {
      // A band named in neither map is expected at 500, which also catches movement spreading
      // further than two bands.
      const double want = c.after.count(band) ? c.after.at(band) : (c.start.count(band) ? c.start.at(band) : 500.0);
      EXPECT_DOUBLE_EQ((*mixer->eqBands)[band - 1].value, want) << "band " << band;
    }
  }
  command("MX_INDIVIDUALFADERS");
  command("MX_EQ_05", "100");
  EXPECT_EQ(engineCalls(), Calls{"MEQSetFader,4,0.1"}) << "individual faders move alone";
}

TEST_F(Mixer, CurvesAreWrittenRoundedHalfToEvenAndReadBack) {
  auto& bands = *mixer->eqBands;
  for (auto& b : bands) b.value = 500;
  // These two halves tell the rounding rules apart: half to even gives 500 and 502, while rounding
  // halves up would give 501 and 502.
  bands[0].value = 500.5;
  bands[1].value = 501.5;
  const std::string text = mixer->WriteEQString(4);
  // Each value is followed by the separator, the tenth one too. The same text is returned and kept
  // in the slot.
  EXPECT_EQ(text, "500$%$502$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$");
  EXPECT_EQ(app.state.MixerEqPresets[4], text);
}

// One slot applied to the equalizer. The text after differs from the text before where an empty
// slot is filled; the bands are what faders and engine must end up with.
struct ReadCase {
  const char* what;
  int32_t slot;
  std::string stored;     // the slot's text before
  std::string slotAfter;  // the slot's text after
  std::array<double, 10> bands;
};

TEST_F(Mixer, ApplyingASlotSetsBandsFadersAndEngine) {
  const std::string hiPass = "0$%$225$%$375$%$450$%$500$%$500$%$500$%$500$%$500$%$500$%$";
  const std::string flat = "500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$";
  // An empty slot receives its factory curve, or a flat one for a user slot, and keeps that text.
  // A slot that holds text is left as written even when its values are unusable: 1500 and -20 stay
  // in the text but are applied as 1000 and 0. Bands that a short text does not reach go to 500.
  const ReadCase cases[] = {
      {"empty hi pass", 0, "", hiPass, {0, 225, 375, 450, 500, 500, 500, 500, 500, 500}},
      {"empty lo pass",
       1,
       "",
       "500$%$500$%$500$%$500$%$500$%$500$%$450$%$375$%$225$%$0$%$",
       {500, 500, 500, 500, 500, 500, 450, 375, 225, 0}},
      {"empty user slot", 6, "", flat, {500, 500, 500, 500, 500, 500, 500, 500, 500, 500}},
      {"values beyond the faders",
       3,
       "1500$%$-20$%$1$%$2$%$3$%$4$%$5$%$6$%$7$%$8$%$",
       "1500$%$-20$%$1$%$2$%$3$%$4$%$5$%$6$%$7$%$8$%$",
       {1000, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"a short text", 3, "100$%$200$%$", "100$%$200$%$", {100, 200, 500, 500, 500, 500, 500, 500, 500, 500}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // 777 occurs in no expected curve, so a band that was not set shows up at once.
    for (auto& b : *mixer->eqBands) b.value = 777;
    app.state.MixerEqPresets[c.slot] = c.stored;
    mixer->ReadEQString(c.slot);
    EXPECT_EQ(app.state.MixerEqPresets[c.slot], c.slotAfter);
    const Calls calls = engineCalls();
    // The size must be certain before the calls are indexed by band below.
    ASSERT_EQ(calls.size(), 10u);
    for (int band = 1; band <= 10; ++band) {
      EXPECT_DOUBLE_EQ((*mixer->eqBands)[band - 1].value, c.bands[band - 1]) << "band " << band;
      EXPECT_DOUBLE_EQ(scroller("MX_EQ_" + plat::text::zeroPadded(band, 2)), c.bands[band - 1]);
      EXPECT_EQ(calls[band - 1],
                "MEQSetFader," + std::to_string(band - 1) + "," + plat::text::numberToText(c.bands[band - 1] / 1000.0));
    }
  }
}

TEST_F(Mixer, ASlotBeyondTheListAppliesNothing) {
  // The list has eight slots, 0 to 7, so 8 is the first one past the end.
  for (int32_t slot : {8, 9, -1}) {
    SCOPED_TRACE(slot);
    // The clear button works on the selected slot and not on an argument, so the bad value has to
    // be selected as well.
    mixer->eqListIndex = slot;
    mixer->ReadEQString(slot);
    mixer->ClearEQ(slot);
    command("MX_CLEAR");
    EXPECT_EQ(mixer->WriteEQString(slot), "");
    EXPECT_EQ(engineCalls(), Calls{});
  }
}

TEST_F(Mixer, ClearRestoresTheSelectedSlotsFactoryCurve) {
  mixer->eqListIndex = 2;
  // A filled slot is needed here: clearing must replace text that reading alone would have kept.
  app.state.MixerEqPresets[2] = "1$%$1$%$1$%$1$%$1$%$1$%$1$%$1$%$1$%$1$%$";
  command("MX_CLEAR");
  EXPECT_EQ(app.state.MixerEqPresets[2], "0$%$225$%$375$%$450$%$500$%$500$%$450$%$375$%$225$%$0$%$");
  EXPECT_DOUBLE_EQ((*mixer->eqBands)[6].value, 450);
}

// ---------------------------------------------------------------- effect presets

TEST_F(Mixer, TheComboBoxesHoldFactoryAndUserEntries) {
  struct Case {
    const char* combo;
    std::size_t size;
    const char* first;
    const char* last;
  };
  // Each list ends with five user entries, named from the T_USER text and a number. Before them
  // stand three factory curves for the equalizer, five chorus presets and ten each for echo and
  // reverb. The factory names appear as their keys because the test skin has a text for T_USER
  // alone.
  const Case cases[] = {
      {"MX_COMBOBOX_EQ", 8, "T_HI_PASS", "User 5"},
      {"MX_COMBOBOX_CHORUS", 10, "T_C_PRESET1", "User 5"},
      {"MX_COMBOBOX_ECHO", 15, "T_E_PRESET1", "User 5"},
      {"MX_COMBOBOX_REVERB", 15, "T_R_PRESET1", "User 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.combo);
    const kit::Combo& combo = skin.combos[index(c.combo)];
    // Stops here on a wrong size, since front and back must not be called on an empty list.
    ASSERT_EQ(combo.entries.size(), c.size);
    EXPECT_EQ(combo.entries.front(), c.first);
    EXPECT_EQ(combo.entries.back(), c.last);
    EXPECT_EQ(combo.selected, 0);
    EXPECT_EQ(combo.text, c.first);
  }
}

// Scroller values and type for one effect, with the text they must produce and its place in the
// shared preset list. Chorus has two scrollers and no type, so its third value and its type are
// not used in the text.
struct PresetCase {
  const char* combo;
  int32_t entry;
  std::array<double, 3> scrollers;
  int32_t type;
  const char* text;
  std::size_t slot;
};

TEST_F(Mixer, PresetStringsAreWrittenIntoTheirEffectsSlots) {
  // All effects share one list of 51 texts: echo starts at slot 1, reverb at 16 and chorus at 41.
  // Echo entry 14 thus lands in slot 15, right before reverb's first, and chorus entry 9 in slot
  // 50, the last. Values are padded to four digits and the type follows as a single one.
  const PresetCase cases[] = {
      {"MX_COMBOBOX_ECHO", 0, {0, 5, 1000}, 4, "0000 0005 1000 4", 1},
      {"MX_COMBOBOX_ECHO", 14, {500, 250, 1000}, 3, "0500 0250 1000 3", 15},
      {"MX_COMBOBOX_REVERB", 0, {1, 22, 333}, 2, "0001 0022 0333 2", 16},
      {"MX_COMBOBOX_CHORUS", 9, {40, 700, 0}, 0, "0040 0700", 50},
  };
  for (const PresetCase& c : cases) {
    SCOPED_TRACE(c.text);
    app.state.EffectPresetList.assign(51, std::string());
    const bool reverb = std::string(c.combo) == "MX_COMBOBOX_REVERB";
    const bool chorus = std::string(c.combo) == "MX_COMBOBOX_CHORUS";
    const char* names[3][3] = {{"MX_ECHO_TIME", "MX_ECHO_FEEDBACK", "MX_ECHO_VOLUME"},
                               {"MX_REVERB_PREDELAY", "MX_REVERB_TIME", "MX_REVERB_VOLUME"},
                               {"MX_CHORUS_SPEED", "MX_CHORUS_VOLUME", nullptr}};
    const auto& set = names[chorus ? 2 : reverb ? 1 : 0];
    // The values as a drag on each scroller sends them.
    for (int i = 0; i < 3; ++i)
      if (set[i]) command(set[i], plat::text::numberToText(c.scrollers[i]));
    (reverb ? mixer->reverbType : mixer->echoType) = c.type;
    EXPECT_EQ(mixer->WriteString(index(c.combo), c.entry), c.text);
    // Every slot is compared, so a text written to a second place would be noticed.
    for (std::size_t slot = 0; slot < 51; ++slot)
      EXPECT_EQ(app.state.EffectPresetList[slot], slot == c.slot ? c.text : "") << "slot " << slot;
  }
}

TEST_F(Mixer, APositionOutsideTheComboBoxNeverTouchesAnotherEffectsSlot) {
  app.state.EffectPresetList.assign(51, std::string());
  app.state.EffectPresetList[16] = "0100 0100 0100 1";  // reverb's first slot
  // Simply adding the start of the range would give 1 + 15 = 16, reverb's first slot, and 41 - 41
  // = 0 for the chorus below.
  EXPECT_EQ(mixer->WriteString(index("MX_COMBOBOX_ECHO"), 15), "");
  EXPECT_EQ(mixer->WriteString(index("MX_COMBOBOX_CHORUS"), -41), "");
  EXPECT_EQ(app.state.EffectPresetList[16], "0100 0100 0100 1");
  EXPECT_EQ(app.state.EffectPresetList[0], "");
  mixer->ReadString(index("MX_COMBOBOX_ECHO"), 15);
  EXPECT_EQ(scroller("MX_ECHO_TIME"), 500) << "read as an empty slot: the defaults";
  EXPECT_EQ(mixer->echoType, 0);
}

TEST_F(Mixer, ReadingAPresetSetsScrollersTypeAndEngine) {
  struct Case {
    const char* what;
    const char* combo;
    std::string text;
    Calls engine;
  };
  // An empty text stands for 500 on each scroller and type 0. In the last case the unreadable
  // field is skipped while the one after it is still read, and type 7 sends no engine call because
  // there are five buttons, 0 to 4.
  const Case cases[] = {
      {"echo text",
       "MX_COMBOBOX_ECHO",
       "0500 0250 1000 3",
       {"MEchoSetTime,0.5", "MEchoSetFeedback,0.25", "MEchoSetVolume,1", "MSetEchoType,3"}},
      {"empty reverb",
       "MX_COMBOBOX_REVERB",
       "",
       {"MReverbSetPredelay,0.5", "MReverbSetTime,0.5", "MReverbSetVolume,0.5", "MSetReverbType,0"}},
      {"chorus", "MX_COMBOBOX_CHORUS", "0040 0700", {"MChorusSetSpeed,0.04", "MChorusSetDrive,0.7"}},
      {"a field no number, a type beyond the buttons",
       "MX_COMBOBOX_ECHO",
       "0100 xxxx 0300 7",
       {"MEchoSetTime,0.1", "MEchoSetVolume,0.3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.state.EffectPresetList.assign(51, std::string());
    const std::size_t slot = std::string(c.combo) == "MX_COMBOBOX_CHORUS"   ? 41
                             : std::string(c.combo) == "MX_COMBOBOX_REVERB" ? 16
                                                                            : 1;
    app.state.EffectPresetList[slot] = c.text;
    mixer->ReadString(index(c.combo), 0);
    EXPECT_EQ(engineCalls(), c.engine);
  }
  // The type is kept as read although no button matches it, and the button lit by the first case
  // stays active.
  EXPECT_EQ(mixer->echoType, 7);
  EXPECT_EQ(state("MX_ECHO_VIER"), "active");
  EXPECT_EQ(scroller("MX_ECHO_TIME"), 100);
  EXPECT_EQ(skin.commands, Calls{}) << "the mixer set its widgets, none told it back";
}

// A preset chosen in a combo box sets the mixer's own values, the engine
// hears them once and the widgets show them; no widget sends its command
// back into the mixer, which once took each value a second time through it.
TEST_F(Mixer, AChosenPresetReachesMixerWidgetsAndEngineWithoutACommand) {
  struct Case {
    const char* combo;
    int32_t entry;
    std::size_t slot;
    std::string text;
    std::map<std::string, double> shown;
    const char* typeButton;
    Calls engine;
    const char* written;  // the mixer's values, written back into the slot
  };
  // The preset is read from the slot of the chosen entry, such as 16 + 14 = 30 for the reverb
  // case. The chorus volume of 9999 is limited to 1000 in the widget, the engine and the text
  // written back.
  const Case cases[] = {
      {"MX_COMBOBOX_ECHO",
       2,
       3,
       "0100 0200 0300 3",
       {{"MX_ECHO_TIME", 100}, {"MX_ECHO_FEEDBACK", 200}, {"MX_ECHO_VOLUME", 300}},
       "MX_ECHO_VIER",
       {"MEchoSetTime,0.1", "MEchoSetFeedback,0.2", "MEchoSetVolume,0.3", "MSetEchoType,3"},
       "0100 0200 0300 3"},
      {"MX_COMBOBOX_REVERB",
       14,
       30,
       "0999 0000 1000 1",
       {{"MX_REVERB_PREDELAY", 999}, {"MX_REVERB_TIME", 0}, {"MX_REVERB_VOLUME", 1000}},
       "MX_REVERB_ZWEI",
       {"MReverbSetPredelay,0.999", "MReverbSetTime,0", "MReverbSetVolume,1", "MSetReverbType,1"},
       "0999 0000 1000 1"},
      {"MX_COMBOBOX_CHORUS",
       1,
       42,
       "0040 9999",
       {{"MX_CHORUS_SPEED", 40}, {"MX_CHORUS_VOLUME", 1000}},
       nullptr,
       {"MChorusSetSpeed,0.04", "MChorusSetDrive,1"},
       "0040 1000"},
  };
  organizer.scene = "MIXER";
  // Twice: the second choice leaves a slot the first one filled.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.combo) + " round " + std::to_string(round));
      // The list is emptied for each case, so the text read can only come from the slot under
      // test.
      app.state.EffectPresetList.assign(51, std::string());
      app.state.EffectPresetList[c.slot] = c.text;
      skin.commands.clear();
      const int32_t combo = index(c.combo);
      // The chosen entry is the last value of the event.
      mixer->TakeEvent("ComboBoxEvent", c.combo, combo,
                       {skin::Variant(combo), skin::Variant("MIXER"), skin::Variant(3), skin::Variant(c.combo),
                        skin::Variant(c.entry)});
      EXPECT_EQ(skin.commands, Calls{});
      EXPECT_EQ(engineCalls(), c.engine);
      for (const auto& [name, value] : c.shown) EXPECT_EQ(scroller(name), value) << name;
      if (c.typeButton != nullptr) {
        EXPECT_EQ(state(c.typeButton), "active");
      }
      // Writing the entry again shows what the mixer itself holds, which the widgets alone would
      // not prove.
      EXPECT_EQ(mixer->WriteString(combo, c.entry), c.written);
    }
  }
  EXPECT_EQ(mixer->echoType, 3);
  EXPECT_EQ(mixer->reverbType, 1);

  // An equalizer curve switches the equalizer on, its LEDs first.
  skin.commands.clear();
  mixer->TakeEvent("ComboBoxEvent", "MX_COMBOBOX_EQ", index("MX_COMBOBOX_EQ"),
                   {skin::Variant(0), skin::Variant("MIXER"), skin::Variant(3), skin::Variant(""), skin::Variant(2)});
  EXPECT_EQ(skin.commands, Calls{});
  EXPECT_TRUE(mixer->equalOn);
  EXPECT_EQ(state("MX_EQ_ON"), "active");
  EXPECT_EQ(mainModule.mixerLeds, Calls{"mxBooster1 active"});
  const Calls calls = engineCalls();
  ASSERT_FALSE(calls.empty());
  // The curve is sent before the equalizer is switched on, so the switch has to be the last call.
  EXPECT_EQ(calls.back(), "MEQUse,1");
}

// ---------------------------------------------------------------- mix settings

TEST_F(Mixer, EverySettingSurvivesASaveAndALoad) {
  const char* scrollers[] = {"MX_CHORUS_SPEED",     "MX_CHORUS_VOLUME",   "MX_ECHO_TIME",           "MX_ECHO_FEEDBACK",
                             "MX_ECHO_VOLUME",      "MX_REVERB_PREDELAY", "MX_REVERB_TIME",         "MX_REVERB_VOLUME",
                             "MX_COMPRESSOR_DRIVE", "MX_COMPRESSOR_GAIN", "MX_STEREOWIDE_INTENSITY"};
  const char* switches[] = {"MX_EQ_ON",     "MX_CHORUS_ON",     "MX_ECHO_ON",
                            "MX_REVERB_ON", "MX_COMPRESSOR_ON", "MX_STEREOWIDE_ON"};
  int v = 10;
  // Steps of 37 give each scroller its own value, from 47 to 417, so two settings stored under
  // each other's key would be found out.
  for (const char* s : scrollers) command(s, std::to_string(v += 37));
  // Chorus, reverb and stereo width are switched on, the equalizer, echo and compressor off.
  // Neighbouring switches differ, so a mix-up between them shows.
  for (std::size_t i = 0; i < 6; ++i) toggle(switches[i], i % 2 ? "active" : "passive");
  skin.states[index("MX_LINKEDFADERS")] = "active";
  mixer->eqListIndex = 5;
  mixer->cListIndex = 3;
  mixer->eListIndex = 12;
  mixer->rListIndex = 7;
  mixer->echoType = 2;
  mixer->reverbType = 4;
  for (int band = 0; band < 10; ++band) (*mixer->eqBands)[band].value = band * 100;
  // GetMixerFX saves into the store and SetMixerFX loads from it.
  mixer->GetMixerFX();

  // The store as the mix carries it; the mixer in its first state again.
  const std::string group = store.GetPersistanceString(5);
  EXPECT_EQ(store.GetPersistantValue("mxEQFader", 5), "0$%$100$%$200$%$300$%$400$%$500$%$600$%$700$%$800$%$900$%$");
  // This also forgets the engine calls made so far, so those examined at the end come from the
  // load alone.
  freshSkinAndMixer();
  store.SetPersistanceString(5, group);
  mixer->SetMixerFX();

  v = 10;
  for (const char* s : scrollers) EXPECT_EQ(scroller(s), v += 37) << s;
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(state(switches[i]), i % 2 ? "active" : "passive") << switches[i];
  EXPECT_TRUE(mixer->linkedFaders);
  EXPECT_EQ(mixer->eqListIndex, 5);
  EXPECT_EQ(mixer->cListIndex, 3);
  EXPECT_EQ(mixer->eListIndex, 12);
  EXPECT_EQ(mixer->rListIndex, 7);
  EXPECT_EQ(skin.combos[index("MX_COMBOBOX_ECHO")].selected, 12);
  // Entries 0 to 9 are factory presets, so entry 12 is the third user entry.
  EXPECT_EQ(skin.combos[index("MX_COMBOBOX_ECHO")].text, "User 3");
  EXPECT_EQ(mixer->echoType, 2);
  EXPECT_EQ(mixer->reverbType, 4);
  EXPECT_EQ(state("MX_ECHO_DREI"), "active");
  EXPECT_EQ(state("MX_REVERB_FUENF"), "active");
  for (int band = 0; band < 10; ++band) EXPECT_DOUBLE_EQ((*mixer->eqBands)[band].value, band * 100);
  EXPECT_FALSE(mixer->equalOn);
  // The switches come last: nothing is switched before every value is in.
  const Calls calls = engineCalls();
  // The search finds the first switch call, either by "Use," or by the compressor's own name. The
  // stereo width call matches neither, but it is counted in the distance to the end. Exactly six
  // calls from there on means that no value follows a switch.
  const auto firstSwitch = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
    return c.find("Use,") != std::string::npos || c.rfind("UseComperssor", 0) == 0;
  });
  ASSERT_NE(firstSwitch, calls.end());
  EXPECT_EQ(std::distance(firstSwitch, calls.end()), 6);
}

TEST_F(Mixer, AMixWithoutMixerSettingsResetsTheEqualizerAndLeavesTheRest) {
  // These are set without a command, as marks that the load must leave alone.
  scroller("MX_ECHO_TIME") = 321;
  skin.states[index("MX_ECHO_ON")] = "active";
  mixer->eqListIndex = 4;
  mixer->SetMixerFX();
  EXPECT_EQ(mixer->eqListIndex, 0);
  // Slot 0 is selected and empty, so it receives the hi pass curve, which is then applied to the
  // bands.
  EXPECT_EQ(app.state.MixerEqPresets[0], "0$%$225$%$375$%$450$%$500$%$500$%$500$%$500$%$500$%$500$%$");
  EXPECT_DOUBLE_EQ((*mixer->eqBands)[1].value, 225);
  EXPECT_EQ(state("MX_INDIVIDUALFADERS"), "active");
  EXPECT_FALSE(mixer->linkedFaders);
  EXPECT_EQ(scroller("MX_ECHO_TIME"), 321);
  EXPECT_EQ(state("MX_ECHO_ON"), "active");
}

// A level a mix stores that no scroller can set reaches the engine as the
// nearest one a scroller can; one that is no number at all is not taken.
TEST_F(Mixer, AStoredLevelNoScrollerCanSetReachesTheEngineWithinItsRange) {
  struct Case {
    const char* stored;
    Calls engine;
  };
  // Both limits are tried from outside. The last two texts are how some C runtimes print an
  // infinity and a value that is no number; reading only the leading 1 of them would wrongly send
  // a level.
  const Case cases[] = {
      {"250", {"MEchoSetVolume,0.25"}},
      {"1e300", {"MEchoSetVolume,1"}},
      {"-8", {"MEchoSetVolume,0"}},
      {"1.#INF", {}},
      {"-1.#IND", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The group is emptied so that nothing from the case before is loaded again.
    store.SetPersistanceString(5, "");
    store.SetPersistantValue(5, "mxEchoVol", c.stored);
    engineCalls();
    mixer->SetMixerFX();
    Calls volume;
    // A load also sends the equalizer's bands, so the echo volume calls have to be picked out.
    for (const std::string& call : engineCalls())
      if (call.rfind("MEchoSetVolume,", 0) == 0) volume.push_back(call);
    EXPECT_EQ(volume, c.engine);
    EXPECT_GE(scroller("MX_ECHO_VOLUME"), 0);
    EXPECT_LE(scroller("MX_ECHO_VOLUME"), 1000);
  }
  // The equalizer's bands alike.
  (*mixer->eqBands)[0].value = 300;
  store.SetPersistanceString(5, "");
  store.SetPersistantValue(5, "mxEQString", "-1.#IND$%$1e300$%$-8$%$1.#INF$%$");
  mixer->SetMixerFX();
  EXPECT_DOUBLE_EQ((*mixer->eqBands)[0].value, 300);
  EXPECT_DOUBLE_EQ((*mixer->eqBands)[1].value, 1000);
  EXPECT_DOUBLE_EQ((*mixer->eqBands)[2].value, 0);
  EXPECT_TRUE(std::isfinite((*mixer->eqBands)[3].value));
}

TEST_F(Mixer, DamagedMixValuesStayInTheirPlace) {
  struct Case {
    const char* key;
    const char* value;
  };
  // The slot and entry numbers lie past the ends of their lists, which have eight and fifteen
  // entries, and the type has no button. The upper case word still counts as linked.
  const Case cases[] = {{"mxEQPre", "9"}, {"mxEchoPre", "40"}, {"mxEchoType", "7"}, {"mxEQLink", "ACTIVE"}};
  for (const Case& c : cases) store.SetPersistantValue(5, c.key, c.value);
  store.SetPersistantValue(5, "mxEQString", "1$%$");
  // Any write into the preset list, by the load or by the save below, would replace one of these
  // marks.
  app.state.EffectPresetList.assign(51, "untouched");
  mixer->SetMixerFX();  // a slot of 9 must neither recurse nor write
  EXPECT_EQ(mixer->eqListIndex, 9);
  EXPECT_EQ(mixer->eListIndex, 40);
  EXPECT_EQ(skin.combos[index("MX_COMBOBOX_ECHO")].selected, 0) << "the combo box keeps its selection";
  EXPECT_EQ(mixer->echoType, 7);
  EXPECT_TRUE(mixer->linkedFaders);
  mixer->GetMixerFX();
  // Slot 9 has no text to write, so saving replaces the stored curve with an empty one.
  EXPECT_EQ(store.GetPersistantValue("mxEQString", 5), "");
  for (const std::string& slot : app.state.EffectPresetList) EXPECT_EQ(slot, "untouched");
}

}  // namespace
