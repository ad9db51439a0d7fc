// The mixer's per-track layer: channel strips that follow the arranger's track
// scrolling, the channel values kept with the mix, and the muting around
// matrix play.
#include "engine/ProgramServices.h"
#include "features/mixer/qb_Mixer.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"

namespace {

using plat::text::equalsNoCase;

constexpr int32_t kSendGroup = 5;     // the sends go with the mix's first group
constexpr int32_t kChannelGroup = 6;  // the rest with its second
// Channels after the arranger's tracks that are kept with the mix too: with a TrackCount of 16,
// channels 1 to 19.
constexpr int32_t kExtraChannels = 3;

// Two digits, as in the element names and the stored keys: channel 3 has its volume under
// "mxVol03".
std::string nn(int32_t n) { return plat::text::zeroPadded(n, 2); }
const char* word(bool flag) { return flag ? "True" : "False"; }

// One stored value of a channel: its key, group and field.
struct TextKey {
  const char* key;
  int32_t group;
  // A member pointer, so that one table serves both writing and reading and the two cannot drift
  // apart.
  std::string qb_Mixer::MixerChannelRecord::*field;
};
struct NumberKey {
  const char* key;
  int32_t group;
  double qb_Mixer::MixerChannelRecord::*field;
};
using Channel = qb_Mixer::MixerChannelRecord;
// In the order they are written and read per channel.
const TextKey kTextKeys[] = {{"mxMute", kChannelGroup, &Channel::muteState},
                             {"mxMuteOld", kChannelGroup, &Channel::previousMuteState},
                             {"mxSolo", kChannelGroup, &Channel::soloState}};
const NumberKey kNumberKeys[] = {{"mxVol", kChannelGroup, &Channel::volume}, {"mxPan", kChannelGroup, &Channel::pan}};
const TextKey kColourKey = {"mxColor", kChannelGroup, &Channel::textColor};
const NumberKey kSendKeys[] = {{"mxEcho", kSendGroup, &Channel::echoSend},
                               {"mxChor", kSendGroup, &Channel::chorusSend},
                               {"mxRev", kSendGroup, &Channel::reverbSend}};

}  // namespace

// Channels count from 1, so channel 1 is channels[0]. Outside the table the answer is nullptr,
// which callers going by offset or TrackCount must check.
qb_Mixer::MixerChannelRecord* qb_Mixer::channel(int32_t c) {
  if (c < 1 || c > static_cast<int32_t>(channels.size())) return nullptr;
  return &channels[static_cast<std::size_t>(c - 1)];
}

// Strip s shows channel offset + s: at offset 4, strip 1 shows channel 5. Track labels are set
// even while the mixer is not in use; the scrollers and buttons wait until it is. onlyMute leaves
// out the scrollers, but mute and solo are still set.
void qb_Mixer::ScrollTracks(int32_t offset, bool paint, bool onlyMute) {
  FoundationContext& f = foundation();
  if (f.trace.TraceOn)
    guarded([&] {
      f.toolBox.MakeMSG("ScrollMixerTracks: " + std::to_string(offset) + " " + word(paint) + " " + word(onlyMute), true,
                        false, true, false);
    });
  mixerOffset = offset;
  SkinEngineFacade& skin = facade();
  for (int32_t strip = 1; strip <= app_.state.MixerStripCount; ++strip) {
    const std::string n = nn(strip);
    const MixerChannelRecord* ch = channel(offset + strip);
    const int32_t label = nameIndex("MA_TEXT_TRACK" + n);
    if (ch != nullptr) guarded([&] { skin.SetText(label, ch->trackName, ch->textColor, ""); });
    guarded([&] { skin.RefreshElement(label); });
    // Stays false when the organizer cannot be asked, so the strip's controls are then left alone.
    bool shown = false;
    guarded([&] { shown = app_.organizer().mixerInUse(); });
    if (!shown || ch == nullptr) continue;
    if (!onlyMute) {
      // The send scrollers run the other way round: an echoSend of 200 puts its scroller at 800.
      // Pan and volume go in unchanged.
      const std::pair<const char*, double> scrollers[] = {{"MX_PAN_", ch->pan},
                                                          {"MX_VOL_", ch->volume},
                                                          {"MX_ECHO_", 1000.0 - ch->echoSend},
                                                          {"MX_CHOR_", 1000.0 - ch->chorusSend},
                                                          {"MX_REV_", 1000.0 - ch->reverbSend}};
      // The bindings are captured by name because a plain [&] may not capture structured bindings
      // before C++20.
      for (const auto& [name, value] : scrollers)
        guarded([&, &name = name, &value = value] { skin.SetScrollerValueSilent(nameIndex(name + n), value, paint); });
    }
    guarded([&] { skin.SetButtonStateSilent(nameIndex("MX_MUTE" + n), ch->muteState, paint); });
    guarded([&] { skin.SetButtonStateSilent(nameIndex("MX_SOLO" + n), ch->soloState, paint); });
  }
}

// Copies the channel records into the mix's store. Each value is guarded by itself, so one that
// fails does not keep the rest from being stored.
void qb_Mixer::GetMixerTrack() {
  MCPersistanceMaster2* store = app_.persistenceMaster;
  if (store == nullptr) return;
  auto set = [&](const char* key, int32_t group, int32_t c, const std::string& value) {
    guarded([&] { store->SetPersistantValue(group, key + nn(c), value); });
  };
  for (int32_t c = 1; c <= app_.state.TrackCount + kExtraChannels; ++c) {
    const MixerChannelRecord* ch = channel(c);
    if (ch == nullptr) continue;
    for (const TextKey& k : kTextKeys) set(k.key, k.group, c, ch->*k.field);
    for (const NumberKey& k : kNumberKeys) set(k.key, k.group, c, plat::text::numberToText(ch->*k.field));
    set(kColourKey.key, kColourKey.group, c, ch->*kColourKey.field);
    for (const NumberKey& k : kSendKeys) set(k.key, k.group, c, plat::text::numberToText(ch->*k.field));
  }
}

// The way back from GetMixerTrack, with the same keys and groups. Without a store the records stay
// as they are, and only the strips are drawn again.
void qb_Mixer::SetMixerTrack() {
  MCPersistanceMaster2* store = app_.persistenceMaster;
  if (store != nullptr) {
    for (int32_t c = 1; c <= app_.state.TrackCount + kExtraChannels; ++c) {
      MixerChannelRecord* ch = channel(c);
      if (ch == nullptr) continue;
      auto text = [&](const TextKey& k) {
        guarded([&] {
          // An empty stored text leaves the field as it was.
          if (std::string v = store->GetPersistantValue(k.key + nn(c), k.group); !v.empty()) ch->*k.field = v;
        });
      };
      auto number = [&](const NumberKey& k) {
        guarded([&] {
          // Something that is not a number leaves the field as it was.
          if (auto v = plat::text::parseNumber(store->GetPersistantValue(k.key + nn(c), k.group))) ch->*k.field = *v;
        });
      };
      for (const TextKey& k : kTextKeys) text(k);
      for (const NumberKey& k : kNumberKeys) number(k);
      text(kColourKey);
      for (const NumberKey& k : kSendKeys) number(k);
    }
  }
  // Also puts the strips back to the first channel, whatever the offset was before.
  ScrollTracks(0, true, false);
}

// Sends the pan of panChannel to the engine, which counts tracks from 0 and takes 0 to 1: a pan of
// 500 goes out as 0.5. The mixerPan flag is cleared even when there is no such channel.
void qb_Mixer::ScrollPan() {
  mixerPan = false;
  if (const MixerChannelRecord* ch = channel(panChannel))
    guarded([&] { proxy().R_SetTrackPan(panChannel - 1, ch->pan / 1000.0); });
}

// Lets one track sound alone. Only the engine's mutes change; the muteState records stay, since
// ResetMute4MainPlay restores from them.
void qb_Mixer::Mute4MatrixPlay(int32_t track) {
  int32_t& playing = app_.state.MatrixPlayTrack;
  if (playing != 0) {
    // The others were silenced when matrix play began, so only the track playing until now needs
    // muting.
    guarded([&] { proxy().R_MuteTrack(playing - 1, 1); });
  } else {
    for (int32_t k = 1; k <= static_cast<int32_t>(channels.size()); ++k)
      if (equalsNoCase(channel(k)->muteState, "passive")) guarded([&] { proxy().R_MuteTrack(k - 1, 1); });
  }
  // Comes after the muting, which may have hit this very track. It sounds even if its own mute
  // button is active.
  guarded([&] { proxy().R_MuteTrack(track - 1, 0); });
  playing = track;
}

// Undoes Mute4MatrixPlay: with channel 1 passive and channel 2 active, playing track 2 muted 1 and
// opened 2; this opens 1 and mutes 2 again.
void qb_Mixer::ResetMute4MainPlay(int32_t track) {
  for (int32_t k = 1; k <= static_cast<int32_t>(channels.size()); ++k)
    if (equalsNoCase(channel(k)->muteState, "passive")) guarded([&] { proxy().R_MuteTrack(k - 1, 0); });
  if (const MixerChannelRecord* ch = channel(track); ch != nullptr && equalsNoCase(ch->muteState, "active"))
    guarded([&] { proxy().R_MuteTrack(track - 1, 1); });
  // Zero means no matrix play, so the next Mute4MatrixPlay silences all passive channels afresh.
  app_.state.MatrixPlayTrack = 0;
}
