#pragma once
// Feature controller of the mixer ("MIXER"): the master effect rack of the
// song. It turns the events of its two pages (echo, chorus and reverb on
// "MIXEREFFECTS"; the ten-band equalizer, compressor and stereo widener on
// "MIXERBOOSTER") into engine calls, keeps the equalizer's band table and the
// preset list positions, and stores its settings with the mix.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "control/ShownValues.h"
#include "features/mixer/EffectPresetChoice.h"
#include "skin/scenes/FeatureViews.h"

template <class T>
class KeyedCollection;
class FoundationContext;
class qb_AudioProxy;
class SkinEngineFacade;

class qb_Mixer : public ControllerOf<skin::scenes::MixerController>, public EffectPresetChoice {
 public:
  explicit qb_Mixer(AppContext& app) : ControllerOf(app) {}

  // ---- the controller protocol
  void FirstInit() override;
  // Builds the band table from the faders and fills the preset combo boxes.
  void SecondInit() override;
  // 1 for the mixer's own elements, 0 for the context-menu path and any other.
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override;
  // A preset chosen in one of its combo boxes while the mixer is shown.
  int32_t TakeEvent(const std::string& eventName, const std::string& elementName, int32_t elementIndex,
                    const skin::VariantList& values) override;
  void OrganizeContextMenu(const std::string& key) override;
  // The effects page's LEDs and the booster page's: each group lights on both pages.
  std::vector<int32_t> EffectGroupLeds(std::string_view effectKey) override;

  // ---- equalizer curves (slots 0..7 of the program-wide list)
  std::string WriteEQString(int32_t slot) override;
  void ReadEQString(int32_t slot) override;
  void ClearEQ(int32_t slot);

  // ---- effect presets (slots of the effect preset list shared with the effects studio)
  std::string WriteString(int32_t comboIndex, int32_t entry) override;
  // Sets the effect's scrollers and type from slot `entry`: the engine hears
  // them and the widgets show them, without a command of their own.
  void ReadString(int32_t comboIndex, int32_t entry) override;
  void switchEqualizerOn(SkinEngineFacade& skin) override;

  // ---- master effects into and out of the mix-level settings
  virtual void GetMixerFX();
  virtual void SetMixerFX();

  // ---- channel strips: one channel per arranger track, shown on the strips
  // from mixerOffset + 1 on. Nothing in the program sizes the channel table
  // yet, so with it empty only the effects that need no channel take place.
  void InitTracks() {}
  void ScrollTracks(int32_t offset, bool paint, bool onlyMute);
  // Kept for the strips' callers to come; acts on nothing.
  void OrganizeTracks(const std::string&, const std::string&, const std::string&, const std::string&) {}
  // Every channel's values into and out of the mix's settings groups 5 and 6.
  void GetMixerTrack();
  void SetMixerTrack();
  void ScrollPan();
  // Matrix play: every other unmuted track falls silent, and back.
  void Mute4MatrixPlay(int32_t track);
  void ResetMute4MainPlay(int32_t track);

  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t EFF_LED_ACTIVE01_I = 0, EFF_LED_ACTIVE02_I = 0, BO_LED_ACTIVE01_I = 0, BO_LED_ACTIVE02_I = 0;
  int32_t EFF_FXBOX_I = 0, EFF_BOOSTER_I = 0, ECHO_ON_I = 0, CHORUS_ON_I = 0, REVERB_ON_I = 0, BO_FXBOX_I = 0,
          BO_BOOSTER_I = 0, COMPRESSOR_ON_I = 0, STEREOWIDE_ON_I = 0, INDIVIDUALFADERS_I = 0, LINKEDFADERS_I = 0,
          CLEAR_I = 0;
  std::array<int32_t, 5> ECHO_TYPE_I{}, REVERB_TYPE_I{};  // EINS .. FUENF
  int32_t ECHO_TIME_I = 0, ECHO_FEEDBACK_I = 0, ECHO_VOLUME_I = 0, REVERB_PREDELAY_I = 0, REVERB_TIME_I = 0,
          REVERB_VOLUME_I = 0, CHORUS_SPEED_I = 0, CHORUS_VOLUME_I = 0, COMPRESSOR_DRIVE_I = 0, COMPRESSOR_GAIN_I = 0,
          STEREOWIDE_INTENSITY_I = 0;
  std::array<int32_t, 10> EQ_I{};  // "MX_EQ_01" .. "MX_EQ_10"
  int32_t COMBOBOX_ECHO_I = 0, COMBOBOX_CHORUS_I = 0, COMBOBOX_REVERB_I = 0, COMBOBOX_EQ_I = 0;
  int32_t EQUALIZER_I = 0;  // the curve under the faders
  int32_t BG_EFFECTS_I = 0, BG_BOOSTER_I = 0, EFF_SCENES_GROUP_I = 0, BO_SCENES_GROUP_I = 0, ECHOGROUP_I = 0,
          REVERBGROUP_I = 0;

  // ---- public state
  bool mixerPan = false;
  // Created by nothing yet: solo has no behaviour beyond its button's state.
  KeyedCollection<std::string>* soloColl = nullptr;
  int32_t echoType = 0, reverbType = 0;
  // The eleven effect scrollers' values (0..1000), in the order of their
  // elements above from ECHO_TIME_I on; the scrollers only show them.
  std::array<double, 11> levels{};
  // The six switches (echo, chorus, reverb, equalizer, compressor, stereo
  // width), on or off, kept as the levels are.
  std::array<bool, 6> switchedOn{};
  bool linkedFaders = false;
  // Every control's value as it shows to the engine, so that the engine
  // plays from what the screen shows rather than from its own defaults.
  void TellEngine();
  // The controls TellEngine tells of, each with what it shows and what the engine holds.
  std::vector<ShownValue> ShownValues();

  struct EQBandRecord {
    int32_t elementIndex = 0;
    double value = 0.0;  // 0..1000 as last set; fractions after a linked move
    int32_t band = 0;    // the element's "BAND" special, kept but not consulted
  };
  // Made by SecondInit; until then the equalizer members act on nothing.
  std::optional<std::array<EQBandRecord, 10>> eqBands;

  struct Effect;  // echo, reverb or chorus as its preset string sees it

  struct MixerChannelRecord {
    std::string trackName;
    std::string textColor;  // "&H" + blue, green, red of the name label
    std::string soloState = "passive";
    std::string muteState = "passive";  // "active": the track is muted
    double pan = 500.0;                 // 0..1000, centre by default; the engine gets a thousandth
    double volume = 0.0;
    std::string previousMuteState;  // only stored and restored
    double echoSend = 0.0, chorusSend = 0.0, reverbSend = 0.0;
  };

 protected:
  // Channel c stands for arranger track c and engine track c - 1.
  std::vector<MixerChannelRecord> channels;
  int32_t panChannel = 0;  // the channel ScrollPan sends; nothing chooses one yet

 private:
  MixerChannelRecord* channel(int32_t c);
  struct Command {
    const std::string& value;
    const std::string& name;
    int32_t index;
    const std::string& scroll;
  };
  using Action = void (qb_Mixer::*)(const Command&);
  struct Route {
    int32_t qb_Mixer::*element;
    Action action;
  };
  static const Route kRoutes[];
  struct Switch;
  struct Scroller;
  static const Switch kSwitches[];
  static const Scroller kScrollers[];

  bool route(const Command& c);
  void nothing(const Command&) {}
  void showBooster(const Command&);
  void showEffects(const Command&);
  void switchPage(const char* page, int32_t ownTab);
  void onOff(const Command& c);
  void individualFaders(const Command&) { linkedFaders = false; }
  void linkFaders(const Command&) { linkedFaders = true; }
  void clear(const Command&);
  void scroller(const Command& c);
  void setLevel(int32_t element, double value);
  double level(int32_t element) const;
  void switchOn(int32_t element, bool on);
  // A switch set on or off as a click would, without pressing it through the skin.
  void showSwitch(int32_t element, bool on);
  bool isOn(int32_t element) const;
  void fader(const Command& c);
  void FillPresetComboBoxes();
  void MoveEQFader(const std::string& elementName, const std::string& scrollValue);
  void SetEQBandValue(int32_t band, double value);
  void showBand(int32_t band, double value);
  void curveMoved(const Command& c);
  void showCurve();
  const Effect* effectOf(int32_t comboIndex) const;
  std::string* presetSlot(const Effect& effect, int32_t entry);
  void showType(const Effect& effect, int32_t type);
  void applyListPosition(const char* key, int32_t combo, int32_t& listIndex);

  SkinEngineFacade& facade() const { return app_.skinEngine(); }
  qb_AudioProxy& proxy();
  FoundationContext& foundation();
};
