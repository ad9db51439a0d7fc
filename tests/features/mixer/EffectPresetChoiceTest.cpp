// The preset choice the mixer and the effects studio share: a combo box's
// choice stores the slot left and applies the one chosen. Beside it the other
// events the features take from the router as they read them: the noise
// generator's combo box, the slider pads, and the text fields whose typed
// values are taken when they lose the focus. Each controller is its program
// class with the members it hands the event to noted.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "features/generators/qb_NoiseGenerator.h"
#include "features/mixer/qb_Mixer.h"
#include "features/recording/qb_RecordingStudio.h"
#include "features/video/qb_VideoExport.h"
#include "platform/text/Text.h"
#include "support/kit/RecordingMain.h"
#include "support/kit/RecordingSkin.h"

namespace {

using Log = std::vector<std::string>;
using V = skin::Variant;

std::string joined(std::initializer_list<int32_t> values) {
  std::string out;
  for (int32_t v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
  return out;
}

template <class Base>
class Noted : public Base {
 public:
  Noted(AppContext& app, std::string name, Log& log) : Base(app), name_(std::move(name)), log_(log) {}

 protected:
  void note(const std::string& what) { log_.push_back(name_ + "." + what); }
  std::string name_;
  Log& log_;
};

template <class Base>
class NotedPresets : public Noted<Base> {
 public:
  using Noted<Base>::Noted;
  std::string WriteString(int32_t c, int32_t l) override {
    this->note("WriteString " + joined({c, l}));
    return {};
  }
  void ReadString(int32_t c, int32_t l) override { this->note("ReadString " + joined({c, l})); }
  std::string WriteEQString(int32_t l) override {
    this->note("WriteEQString " + std::to_string(l));
    return {};
  }
  void ReadEQString(int32_t l) override { this->note("ReadEQString " + std::to_string(l)); }
};

class NotedEditor : public NotedPresets<qb_SampleEditor> {
 public:
  using NotedPresets::NotedPresets;
  void WriteAllFXPreset(int32_t row) override { note("WriteAllFXPreset " + std::to_string(row)); }
  void ReadAllFXPreset(int32_t row) override { note("ReadAllFXPreset " + std::to_string(row)); }
  void OrganizeTT(double x, double y) override {
    note("OrganizeTT " + plat::text::numberToText(x) + " " + plat::text::numberToText(y));
  }
  void TakeValues(int32_t e) override { note("TakeValues " + std::to_string(e)); }
};

class NotedNoise : public Noted<qb_NoiseGenerator> {
 public:
  using Noted::Noted;
  void CalcScrollValues() override { note("CalcScrollValues"); }
  void OrganizeTT(double x, double y) override {
    note("OrganizeTT " + plat::text::numberToText(x) + " " + plat::text::numberToText(y));
  }
};

template <class Base>
class NotedFields : public Noted<Base> {
 public:
  using Noted<Base>::Noted;
  void TakeValues(int32_t e) override { this->note("TakeValues " + std::to_string(e)); }
};

class FeatureEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    app.setSkinEngine(&skin);
    app.setOrganizer(&organizer);
    mixer.COMBOBOX_CHORUS_I = 60;
    mixer.COMBOBOX_ECHO_I = 61;
    mixer.COMBOBOX_REVERB_I = 62;
    mixer.COMBOBOX_EQ_I = 63;
    mixer.EQ_ON_I = 64;
    editor.CHORUS_COMBOBOX_I = 70;
    editor.ECHO_COMBOBOX_I = 71;
    editor.POWERSWEEP_COMBOBOX_I = 72;
    editor.REVERB_COMBOBOX_I = 73;
    editor.EQ_COMBOBOX_I = 74;
    editor.COMBOBOX_PRESET_I = 75;
    editor.EQ_ON_I = 76;
    noise.LENGTH_COMBO_I = 80;
    // A command a loud setter sends back to its owner shows in the log.
    skin.onCommand = [this](int32_t e, const std::string&, const std::string&) {
      log.push_back("command " + std::to_string(e));
    };
  }
  // A list closed on an entry, as the combo box reports it.
  void chosen(FeatureController& owner, int32_t combo, int32_t position) {
    owner.TakeEvent("COMBOBOXEVENT", "XX_COMBO", combo, {V(combo), V("MIXER"), V(3), V("XX_COMBO"), V(position)});
  }

  AppContext app;
  kit::RecordingSkin skin;  // a loud setter sends the element's command, as the skin engine does
  kit::RecordingOrganizer organizer;
  Log log;
  NotedPresets<qb_Mixer> mixer{app, "qb_Mixer", log};
  NotedEditor editor{app, "qb_SampleEditor", log};
  NotedNoise noise{app, "qb_NoiseGenerator", log};
  NotedFields<qb_RecordingStudio> studio{app, "qb_RecordingStudio", log};
  NotedFields<qb_VideoExport> video{app, "qb_VideoExport", log};
};

TEST_F(FeatureEvents, AnEffectPresetStoresTheOldSlotAndAppliesTheChosenOne) {
  organizer.scene = "MIXER";
  mixer.cListIndex = 2;
  mixer.eListIndex = 4;
  chosen(mixer, 60, 5);
  chosen(mixer, 61, 0);
  EXPECT_EQ(log, (Log{"qb_Mixer.WriteString 60,2", "qb_Mixer.ReadString 60,5", "qb_Mixer.WriteString 61,4",
                      "qb_Mixer.ReadString 61,0"}));
  EXPECT_EQ(mixer.cListIndex, 5);
  EXPECT_EQ(mixer.eListIndex, 0);

  log.clear();
  organizer.scene = "FXBOX";
  editor.pListIndex = 1;
  chosen(editor, 72, 3);
  chosen(editor, 60, 3);  // the mixer's combo box is not the effects studio's
  EXPECT_EQ(log, (Log{"qb_SampleEditor.WriteString 72,1", "qb_SampleEditor.ReadString 72,3"}));
}

// The mixer switches its equalizer on itself (its own tests show it), and so
// does the effects studio: the switch shown on, no command of its own.
TEST_F(FeatureEvents, AnEqualizerPresetSwitchesTheStudiosEqualizerOnItself) {
  organizer.scene = "fxbox";
  editor.eqListIndex = 1;
  chosen(editor, 74, 6);
  EXPECT_EQ(log, (Log{"qb_SampleEditor.WriteEQString 1", "qb_SampleEditor.ReadEQString 6"}));
  EXPECT_EQ(skin.calls("SetButtonState"), Log{"SetButtonStateSilent 76 active force"});
  EXPECT_TRUE(editor.equalOn);
  log.clear();
  chosen(editor, 74, 2);
  EXPECT_EQ(log, (Log{"qb_SampleEditor.WriteEQString 6", "qb_SampleEditor.ReadEQString 2"}));
}

TEST_F(FeatureEvents, TheAllEffectsPresetSavesOnlyAUserRowBeingLeft) {
  organizer.scene = "FXBOX";
  editor.allFXIndex = 4;
  editor.eqListIndex = 3;
  chosen(editor, 75, 11);
  EXPECT_EQ(log, Log{"qb_SampleEditor.ReadAllFXPreset 12"});
  EXPECT_EQ(editor.aListIndex, 11);
  EXPECT_EQ(editor.allFXIndex, 12);
  log.clear();
  chosen(editor, 75, 0);
  EXPECT_EQ(log, (Log{"qb_SampleEditor.WriteEQString 3", "qb_SampleEditor.WriteAllFXPreset 12",
                      "qb_SampleEditor.ReadAllFXPreset 1"}));
}

TEST_F(FeatureEvents, EachTakesItsComboBoxesOnlyWhileItsSceneIsShown) {
  organizer.scene = "NOISEGENERATOR";
  chosen(noise, 80, 7);
  EXPECT_EQ(noise.barListIndex, 7);
  EXPECT_EQ(log, Log{"qb_NoiseGenerator.CalcScrollValues"});
  log.clear();
  for (const char* scene : {"DRUMPADS", "MAIN", "HYPERGENERATOR"}) {
    organizer.scene = scene;
    chosen(mixer, 60, 1);
    chosen(mixer, 63, 1);
    chosen(editor, 70, 1);
    chosen(editor, 75, 1);
    chosen(noise, 80, 1);
  }
  EXPECT_TRUE(log.empty());
}

// Closing the open lists before a context menu raised a combo-box event
// whose position was none chosen, and a preset slot was overwritten.
TEST_F(FeatureEvents, AListClosedWithoutAChosenPositionChangesNoPreset) {
  organizer.scene = "MIXER";
  mixer.cListIndex = 2;
  mixer.TakeEvent("ComboBoxEvent", "MX_CHORUS", 60, {V(60), V("MIXER"), V(3), V("MX_CHORUS")});
  chosen(mixer, 60, -1);
  mixer.TakeEvent("ComboBoxEvent", "MX_CHORUS", 60, {V(60), V("MIXER"), V(3), V("MX_CHORUS"), V("")});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(mixer.cListIndex, 2);
}

TEST_F(FeatureEvents, SliderAndFocusEventsReachTheMemberOfTheirElement) {
  editor.TIMEANDTUNE_I = 50;
  noise.INTENSITY_AND_PITCH_I = 51;
  editor.WS_ORG_TEXT_I = 52;
  editor.WS_NEW_TEXT_I = 53;
  editor.NEW_TUNE_TEXT_I = 54;
  studio.RECORDTRACK_I = 55;
  video.A_WIDTH_I = 56;
  video.PATH_I = 57;
  editor.TakeEvent("SliderChanged", "FX_TIMEANDTUNE", 50, {V(50), V(0.25), V(0.75)});
  noise.TakeEvent("sliderchanged", "NG_INTENSITY_AND_PITCH", 51, {V("51"), V("12"), V(3)});
  editor.TakeEvent("SliderChanged", "FX_WS_ORG_TEXT", 52, {V(52), V(1), V(1)});
  for (FeatureController* owner : std::initializer_list<FeatureController*>{&editor, &studio, &video})
    for (int32_t e : {52, 53, 54, 55, 56, 57, 58}) owner->TakeEvent("LostFocus", "", e, {V(e)});
  EXPECT_EQ(log,
            (Log{"qb_SampleEditor.OrganizeTT 0.25 0.75", "qb_NoiseGenerator.OrganizeTT 12 3",
                 "qb_SampleEditor.TakeValues 52", "qb_SampleEditor.TakeValues 53", "qb_SampleEditor.TakeValues 54",
                 "qb_RecordingStudio.TakeValues 55", "qb_VideoExport.TakeValues 56", "qb_VideoExport.TakeValues 57"}));
  // An element the skin lacks (index 0 or -1) is nobody's.
  log.clear();
  video.A_HEIGHT_I = -1;
  for (int32_t e : {-1, 0}) video.TakeEvent("LostFocus", "", e, {V(e)});
  EXPECT_TRUE(log.empty());
}

}  // namespace
