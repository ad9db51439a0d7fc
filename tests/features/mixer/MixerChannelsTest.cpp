// The mixer's channel strips: which channels the strips show after a scroll,
// the channel values kept in the mix's settings groups, and the muting
// around matrix play.
#include "MixerFixture.h"

using namespace mixertest;
using Calls = std::vector<std::string>;

namespace {

// Adds the channel strips to the mixer fixture and fills the channel table that ChannelMixer
// brings within reach. A test fills the channels, calls the mixer directly and then reads the
// recording skin, the settings store or the recorded engine calls. Strips and tracks are counted
// from 1, while the channel table and the engine's track numbers start at 0.
class MixerChannels : public MixerFixture {
 protected:
  void SetUp() override {
    // The base must run first: it replaces the whole skin with its name list, so strip names added
    // earlier would be lost.
    MixerFixture::SetUp();
    app.state.TrackCount = 48;
    app.state.MixerStripCount = 17;
    for (int i = 1; i <= 17; ++i) {
      const std::string n = plat::text::zeroPadded(i, 2);
      for (const char* name :
           {"MA_TEXT_TRACK", "MX_PAN_", "MX_VOL_", "MX_ECHO_", "MX_CHOR_", "MX_REV_", "MX_MUTE", "MX_SOLO"})
        skin.names.push_back(name + n);
    }
  }
  // Channel c with values that tell it apart from every other.
  static qb_Mixer::MixerChannelRecord numbered(int c) {
    qb_Mixer::MixerChannelRecord ch;
    ch.trackName = "Track " + std::to_string(c);
    ch.textColor = "&H0000" + plat::text::zeroPadded(c, 2);
    // The remainders vary the states from channel to channel. Channel 6 is passive in mute and
    // active in solo, with an empty old mute; channel 10 is passive in both, with an active old
    // mute.
    ch.muteState = c % 2 ? "active" : "passive";
    ch.soloState = c % 3 ? "passive" : "active";
    ch.pan = c * 10;
    ch.volume = c * 11;
    ch.echoSend = c;
    ch.chorusSend = c * 2;
    ch.reverbSend = c * 3;
    ch.previousMuteState = c % 5 ? "" : "active";
    return ch;
  }
  void fillChannels(int count) {
    mixer->channels.clear();
    for (int c = 1; c <= count; ++c) mixer->channels.push_back(numbered(c));
  }
  std::string strip(const char* name, int i) { return name + plat::text::zeroPadded(i, 2); }
};

TEST_F(MixerChannels, TheStripsShowTheChannelsFromTheOffsetOn) {
  struct Case {
    const char* what;
    bool shown, onlyMute;
    bool scrollersSet, buttonsSet;
  };
  const Case cases[] = {
      {"mixer shown", true, false, true, true},
      {"only the mute states", true, true, false, true},
      {"mixer hidden: the labels alone", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();  // a fresh skin and mixer for each case
    fillChannels(51);
    organizer.mixer = c.shown;
    // Offset 10 puts channel 11 on strip 1 and channel 27 on strip 17, well within the 51
    // channels.
    mixer->ScrollTracks(10, true, c.onlyMute);
    EXPECT_EQ(mixer->mixerOffset, 10);
    EXPECT_EQ(skin.refreshed.size(), 17u);
    for (int i = 1; i <= 17; ++i) {
      const qb_Mixer::MixerChannelRecord ch = numbered(10 + i);
      SCOPED_TRACE(i);
      EXPECT_EQ(skin.labels[index(strip("MA_TEXT_TRACK", i))].text, ch.trackName);
      EXPECT_EQ(skin.labels[index(strip("MA_TEXT_TRACK", i))].colour, ch.textColor);
      // The three sends are shown upside down: an echo send of 11 puts its scroller at 989. Pan
      // and volume go to their scrollers unchanged.
      const std::pair<const char*, double> scrollers[] = {{"MX_PAN_", ch.pan},
                                                          {"MX_VOL_", ch.volume},
                                                          {"MX_ECHO_", 1000 - ch.echoSend},
                                                          {"MX_CHOR_", 1000 - ch.chorusSend},
                                                          {"MX_REV_", 1000 - ch.reverbSend}};
      // Presence is checked before any value is read, because scroller() inserts a missing entry
      // and would make it look set.
      for (const auto& [name, value] : scrollers)
        EXPECT_EQ(skin.scrollers.count(index(strip(name, i))), c.scrollersSet ? 1u : 0u) << name;
      if (c.scrollersSet) {
        for (const auto& [name, value] : scrollers) EXPECT_DOUBLE_EQ(scroller(strip(name, i)), value) << name;
      }
      EXPECT_EQ(state(strip("MX_MUTE", i)), c.buttonsSet ? ch.muteState : "");
      EXPECT_EQ(state(strip("MX_SOLO", i)), c.buttonsSet ? ch.soloState : "");
    }
    EXPECT_TRUE(skin.commands.empty()) << "the strips are set silently";
  }
}

// With 20 channels and offset 10, strip 10 shows channel 20 and strips 11 to 17 have no channel
// behind them.
TEST_F(MixerChannels, StripsPastTheLastChannelKeepWhatTheyShowed) {
  fillChannels(20);
  organizer.mixer = true;
  skin.states[index("MX_MUTE17")] = "earlier";
  mixer->ScrollTracks(10, false, false);
  EXPECT_EQ(skin.labels[index("MA_TEXT_TRACK10")].text, "Track 20");
  EXPECT_EQ(skin.labels.count(index("MA_TEXT_TRACK11")), 0u);
  EXPECT_EQ(skin.refreshed.size(), 17u) << "every label is repainted";
  EXPECT_EQ(state("MX_MUTE17"), "earlier");
}

TEST_F(MixerChannels, WithNoChannelsLoadingOnlyRepaintsTheLabels) {
  organizer.mixer = true;
  mixer->mixerOffset = 12;
  // A stored volume must not create a channel or reach a scroller while the table is empty.
  store.SetPersistantValue(6, "mxVol01", "700");
  mixer->SetMixerTrack();
  EXPECT_EQ(mixer->mixerOffset, 0);
  EXPECT_EQ(skin.refreshed.size(), 17u);
  EXPECT_EQ(skin.refreshed.front(), "MA_TEXT_TRACK01");
  EXPECT_TRUE(skin.labels.empty());
  EXPECT_TRUE(skin.scrollers.count(index("MX_VOL_01")) == 0);
  EXPECT_TRUE(mixer->channels.empty());
}

TEST_F(MixerChannels, ChannelValuesSurviveTheMixUnderTwoDigitKeys) {
  fillChannels(51);
  // GetMixerTrack writes the channels into the store; SetMixerTrack below reads them back into a
  // table that already has its 51 entries.
  mixer->GetMixerTrack();
  struct Stored {
    const char* key;
    int32_t group;
    const char* value;
  };
  // The sends belong to group 5, the other values to group 6. The last two rows look for a key in
  // the other group and expect nothing there.
  const Stored stored[] = {
      {"mxVol07", 6, "77"},         {"mxMute07", 6, "active"}, {"mxSolo06", 6, "active"}, {"mxPan51", 6, "510"},
      {"mxColor51", 6, "&H000051"}, {"mxEcho07", 5, "7"},      {"mxChor07", 5, "14"},     {"mxRev51", 5, "153"},
      {"mxMuteOld10", 6, "active"}, {"mxRev51", 6, ""},        {"mxVol07", 5, ""},
  };
  for (const Stored& s : stored) EXPECT_EQ(store.GetPersistantValue(s.key, s.group), s.value) << s.key;

  // A damaged value leaves its field as it was; the rest comes back.
  store.SetPersistantValue(6, "mxVol07", "loud");
  store.SetPersistantValue(6, "mxMute07", "");
  store.SetPersistantValue(5, "mxRev07", "");
  mixer->channels.assign(51, qb_Mixer::MixerChannelRecord{});
  // A 3 tells a kept field from one reset to zero and from the 77 that was stored before.
  mixer->channels[6].volume = 3;
  mixer->SetMixerTrack();
  const qb_Mixer::MixerChannelRecord& seven = mixer->channels[6];
  EXPECT_DOUBLE_EQ(seven.volume, 3);
  // An empty stored mute ends as passive, although channel 7 was saved as active.
  EXPECT_EQ(seven.muteState, "passive");
  EXPECT_DOUBLE_EQ(seven.reverbSend, 0);
  EXPECT_DOUBLE_EQ(seven.chorusSend, 14);
  EXPECT_DOUBLE_EQ(seven.pan, 70);
  // Channel 1 brings an active mute, channel 10 an active old mute and channel 51 an active solo,
  // so each state word is compared in both forms.
  for (int c : {1, 10, 51}) {
    SCOPED_TRACE(c);
    const qb_Mixer::MixerChannelRecord want = numbered(c);
    const qb_Mixer::MixerChannelRecord& got = mixer->channels[c - 1];
    EXPECT_EQ(got.muteState, want.muteState);
    EXPECT_EQ(got.soloState, want.soloState);
    EXPECT_EQ(got.textColor, want.textColor);
    EXPECT_EQ(got.previousMuteState, want.previousMuteState);
    EXPECT_DOUBLE_EQ(got.volume, want.volume);
    EXPECT_DOUBLE_EQ(got.echoSend, want.echoSend);
    EXPECT_DOUBLE_EQ(got.reverbSend, want.reverbSend);
    EXPECT_EQ(got.trackName, "") << "names are not kept with the mix";
  }
  EXPECT_EQ(mixer->mixerOffset, 0);
}

TEST_F(MixerChannels, MatrixPlayLeavesOneTrackSoundingAndUndoesIt) {
  // Without channels only the tracks named are touched.
  mixer->Mute4MatrixPlay(5);
  // Track 5 is number 4 for the engine; a last argument of 0 lets it sound and 1 mutes it.
  EXPECT_EQ(engineCalls(), Calls{"MuteTrack,4,0"});
  mixer->Mute4MatrixPlay(7);
  // The track played before is muted ahead of the new one being opened.
  EXPECT_EQ(engineCalls(), (Calls{"MuteTrack,4,1", "MuteTrack,6,0"}));
  EXPECT_EQ(app.state.MatrixPlayTrack, 7);
  mixer->ResetMute4MainPlay(7);
  EXPECT_EQ(engineCalls(), Calls{});
  EXPECT_EQ(app.state.MatrixPlayTrack, 0);

  // Tracks 1 and 3 play, 2 is muted, 7 was muted by the user.
  fillChannels(7);
  // The state words are spelled in mixed case to show that the mixer compares them without regard
  // to case.
  for (int c : {1, 3, 4, 5, 6}) mixer->channels[c - 1].muteState = "PASSIVE";
  mixer->channels[1].muteState = "active";
  mixer->channels[6].muteState = "Active";
  mixer->Mute4MatrixPlay(2);
  // The passive tracks are muted in order and the chosen one is opened last. Track 7 gets no call,
  // as it is muted already.
  EXPECT_EQ(engineCalls(), (Calls{"MuteTrack,0,1", "MuteTrack,2,1", "MuteTrack,3,1", "MuteTrack,4,1", "MuteTrack,5,1",
                                  "MuteTrack,1,0"}));
  // The reset opens the five tracks that matrix play had muted and ends with the mute of track 7,
  // the one it is given.
  mixer->ResetMute4MainPlay(7);
  EXPECT_EQ(engineCalls(), (Calls{"MuteTrack,0,0", "MuteTrack,2,0", "MuteTrack,3,0", "MuteTrack,4,0", "MuteTrack,5,0",
                                  "MuteTrack,6,1"}));
  EXPECT_EQ(app.state.MatrixPlayTrack, 0);
}

TEST_F(MixerChannels, PanningSendsOnlyAChosenChannel) {
  fillChannels(3);
  mixer->mixerPan = true;
  mixer->ScrollPan();
  EXPECT_FALSE(mixer->mixerPan);
  EXPECT_EQ(engineCalls(), Calls{}) << "no channel is chosen";
  mixer->panChannel = 3;
  mixer->ScrollPan();
  // Channel 3 has a pan of 30, which is divided by 1000 and sent for engine track 2.
  EXPECT_EQ(engineCalls(), Calls{"SetTrackPan,2,0.03"});
}

}  // namespace
