// The master effects on the mixed song: each switch changes the sound and
// only when on, the equalizer's bands act on their own frequencies, tails
// carry across blocks, and an export with the echo on differs from one without.
#include <cmath>
#include <functional>
#include <numbers>

#include "AudioEngineFixture.h"
#include "platform/audioengine/mixing/MasterEffects.h"
#include "platform/audioengine/song/Sound.h"

namespace ae = plat::audioengine;
using engine_test::EngineFixture;
using engine_test::kBeat;
using engine_test::rms;
using engine_test::Text;
using engine_test::tone;
using engine_test::Wave;

namespace {

// Every call gets a new MasterEffects, so no tail from an earlier call can reach this one. The
// samples come by value, which leaves the caller's vector dry for comparison. They are interleaved
// left and right, so the frame count is half the size.
std::vector<float> through(const ae::MasterFx& fx, std::vector<float> s) {
  ae::MasterEffects e;
  e.process(fx, s.data(), int64_t(s.size() / 2));
  return s;
}

// A click in the left channel, a different one in the right, then silence.
std::vector<float> clicks() {
  // One second of stereo: long enough for the 50 ms repeats and the reverb tails measured below.
  std::vector<float> s(ae::kRate * 2, 0.0f);
  s[0] = 0.5f;
  s[3] = -0.3f;  // frame 1, right
  return s;
}

}  // namespace

TEST(MasterEffects, EachSwitchChangesTheSoundAndOnlyWhenOn) {
  struct Case {
    const char* name;
    // Sets the switch and, where the switch alone might change nothing, a value too: a fader at
    // 0.5 is flat, so the equalizer case moves one to 1.0.
    std::function<void(ae::MasterFx&)> on;
  } cases[] = {
      {"equalizer", [](ae::MasterFx& f) { f.eqOn = true, f.eq[0] = 1.0f; }},
      {"echo", [](ae::MasterFx& f) { f.echoOn = true; }},
      {"reverb", [](ae::MasterFx& f) { f.reverbOn = true; }},
      {"chorus", [](ae::MasterFx& f) { f.chorusOn = true; }},
      {"compressor", [](ae::MasterFx& f) { f.compressorOn = true; }},
      {"stereo width", [](ae::MasterFx& f) { f.wideOn = true, f.wide = 1.0f; }},
  };
  const std::vector<float> dry = clicks();
  ae::MasterFx off;
  off.eq[0] = 1.0f;  // values set, switches off
  off.echoTime = 0.1f;
  // Compared exactly: with every switch off the samples must come back bit for bit, whatever the
  // values say.
  EXPECT_EQ(through(off, dry), dry);
  for (const Case& c : cases) {
    // New settings for each case, so only one effect is on at a time.
    ae::MasterFx fx;
    c.on(fx);
    EXPECT_NE(through(fx, dry), dry) << c.name;
  }
}

TEST(MasterEffects, AnEqualizerBandActsOnItsOwnFrequency) {
  struct Case {
    int band;
    float fader;
    double hz;
    // At a band's centre the gain is about (fader - 0.5) * 24 dB: 1.0 gives +12, 0.75 gives +6 and
    // 0.0 gives -12, each allowed 1 dB either way.
    double lowDb, highDb;  // the tone's change of level
  } cases[] = {
      {5, 1.0f, 1000, 11.0, 13.0},    // full boost at the band's centre
      {5, 0.0f, 1000, -13.0, -11.0},  // full cut
      {5, 0.75f, 1000, 5.0, 7.0},     // half way
      {5, 0.5f, 1000, -0.1, 0.1},     // centre: flat
      {0, 1.0f, 1000, -0.5, 0.5},     // a far band leaves the tone alone
      {9, 0.0f, 125, -0.5, 0.5},     {2, 0.0f, 125, -13.0, -11.0},
  };
  for (const Case& c : cases) {
    ae::MasterFx fx;
    fx.eqOn = true;
    fx.eq[std::size_t(c.band)] = c.fader;
    const std::vector<float> in = tone(c.hz, ae::kRate / 2);
    // The ratio cancels the tone's own level. Four times the amplitude reads as about 12 dB.
    const double db = 20.0 * std::log10(rms(through(fx, in), ae::kRate / 8) / rms(in, ae::kRate / 8));
    EXPECT_GE(db, c.lowDb) << "band " << c.band << " at " << c.fader << ", " << c.hz << " Hz";
    EXPECT_LE(db, c.highDb) << "band " << c.band << " at " << c.fader << ", " << c.hz << " Hz";
  }
}

TEST(MasterEffects, TailsCarryAcrossBlocks) {
  ae::MasterFx fx;
  fx.eqOn = fx.echoOn = fx.reverbOn = fx.chorusOn = fx.compressorOn = true;
  fx.eq[3] = 0.9f;
  fx.echoTime = 0.05f;
  // The reference: the same clicks processed in a single call.
  const std::vector<float> whole = through(fx, clicks());
  std::vector<float> blocks = clicks();
  // One instance serves all the blocks, since it holds the tails between calls; a new one per
  // block would lose them.
  ae::MasterEffects e;
  // Counts frames, so the sample pointer moves by twice as much. An echo of 50 ms or more comes
  // back many blocks after its click.
  for (int64_t at = 0; at < ae::kRate; at += 100)
    e.process(fx, blocks.data() + at * 2, std::min<int64_t>(100, ae::kRate - at));
  ASSERT_EQ(blocks.size(), whole.size());
  for (std::size_t i = 0; i < whole.size(); ++i) ASSERT_FLOAT_EQ(blocks[i], whole[i]) << i;
}

TEST(MasterEffects, TheEchoRepeatsAfterItsTimeAndFades) {
  ae::MasterFx fx;
  fx.echoOn = true;
  fx.echoTime = 0.0f;  // 50 ms
  fx.echoFeedback = 0.5f;
  fx.echoVolume = 1.0f;
  const std::vector<float> out = through(fx, clicks());
  // 50 ms in frames, 2205 at 44100 Hz. Frame f has its left sample at f * 2 and its right at f * 2
  // + 1.
  const int64_t delay = ae::kRate / 20;
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[delay * 2], 0.5f);
  // The first repeat has the full echo volume; feedback acts from the second on, and a setting of
  // 0.5 multiplies by 0.45, giving 0.225.
  EXPECT_FLOAT_EQ(out[2 * delay * 2], 0.5f * 0.45f);
  EXPECT_FLOAT_EQ(out[(delay + 1) * 2 + 1], -0.3f);
  // The right click's repeat stays out of the left channel.
  EXPECT_FLOAT_EQ(out[(delay + 1) * 2], 0.0f);
}

TEST(MasterEffects, EachEchoTypeRepeatsInItsOwnWay) {
  // 50 ms repeats of the left click (0.5), full echo volume, half feedback.
  const int64_t d = ae::kRate / 20;
  struct Case {
    int type;
    // Counted from the left click at frame 0. The right click is at frame 1, hence the + 1 in its
    // cases: type 3 brings it back after one and a half delays.
    int64_t frame;
    int channel;
    float level;
  } cases[] = {
      {0, d, 0, 0.5f},       {0, 2 * d, 0, 0.225f},
      {0, 2 * d, 1, 0.0f},   {1, d, 0, 0.5f},
      {1, 2 * d, 1, 0.225f}, {1, 2 * d, 0, 0.0f},  // ping-pong
      {2, d / 2, 0, 0.25f},  {2, d, 0, 0.5f},      // double tap
      {3, d, 0, 0.5f},       {3, d * 3 / 2 + 1, 1, -0.3f},
      {3, d + 1, 1, 0.0f},  // right later
      {4, d, 0, 0.1f},      // dark: softened
  };
  for (const Case& c : cases) {
    ae::MasterFx fx;
    fx.echoOn = true;
    fx.echoTime = 0.0f;
    fx.echoFeedback = 0.5f;
    fx.echoVolume = 1.0f;
    fx.echoType = c.type;
    const std::vector<float> out = through(fx, clicks());
    // An absolute tolerance, so the cases that expect silence are held as tightly as the others.
    EXPECT_NEAR(out[std::size_t(c.frame * 2 + c.channel)], c.level, 1e-6f)
        << "type " << c.type << " frame " << c.frame << " channel " << c.channel;
  }
}

TEST(MasterEffects, SmallerReverbRoomsDieAwaySooner) {
  // Only the room type differs between calls, so the levels compare directly.
  auto tail = [](int type) {
    ae::MasterFx fx;
    fx.reverbOn = true;
    fx.reverbType = type;
    return rms(through(fx, clicks()), ae::kRate / 2);
  };
  // The type numbers are not in order of size: from longest tail to shortest they run 0, 3, 1, 2,
  // 4.
  EXPECT_GT(tail(0), tail(3));
  EXPECT_GT(tail(3), tail(1));
  EXPECT_GT(tail(1), tail(2));
  EXPECT_GT(tail(2), tail(4));
  // Even the shortest room must still ring, or the chain above could end in plain silence.
  EXPECT_GT(tail(4), 0.0);
}

TEST(MasterEffects, ValuesComeFromTheEngineNamesAndKeepDefaultsOtherwise) {
  const ae::MasterFx fx = ae::masterFxFrom({{"MEchoUse", 1}, {"MEchoTime", 0.25}, {"MEQ9", 2.0}, {"MEQUse", 0}});
  EXPECT_TRUE(fx.echoOn);
  EXPECT_FLOAT_EQ(fx.echoTime, 0.25f);
  // Compared with a default-made MasterFx rather than a number, so the test holds if the default
  // changes.
  EXPECT_FLOAT_EQ(fx.echoVolume, ae::MasterFx{}.echoVolume);
  EXPECT_FALSE(fx.eqOn);
  EXPECT_FLOAT_EQ(fx.eq[9], 1.0f);  // held to the fader's range
  struct TypeCase {
    // A type outside 0 to 4 falls back to 0 and is not held to the nearest end as a fader is: 7
    // gives 0, not 4.
    double stored;
    int type;
  } types[] = {{3, 3}, {4, 4}, {7, 0}, {-1, 0}};
  for (const TypeCase& t : types) {
    EXPECT_EQ(ae::masterFxFrom({{"MEchoType", t.stored}}).echoType, t.type) << t.stored;
    EXPECT_EQ(ae::masterFxFrom({{"MReverbType", t.stored}}).reverbType, t.type) << t.stored;
  }
}

class MasterEffectsExport : public EngineFixture {};

TEST_F(MasterEffectsExport, AMixdownWithTheEchoOnDiffersFromOneWithout) {
  writeFile("c/S/a.wav", engine_test::click(16384));
  start();
  engine_test::clip(0, 0, 4, "a", "C:\\S\\a.wav");
  Text dry("C:\\Out\\dry.wav"), wet("C:\\Out\\wet.wav");
  // The dry export has to come first: the echo calls below change the engine's own settings, which
  // the second export then uses for the same song.
  ASSERT_EQ(ae::ExportAudioMix(dry.p()), 0);
  ae::MEchoSetTime(0.0);  // 50 ms, well inside the first beat
  ae::MEchoSetVolume(1.0);
  ae::MEchoUse(1);
  ASSERT_EQ(ae::ExportAudioMix(wet.p()), 0);
  const Wave d = engine_test::readBack(temp_.path() / "c/Out/dry.wav");
  const Wave w = engine_test::readBack(temp_.path() / "c/Out/wet.wav");
  // The echo must not change the length of the export.
  ASSERT_EQ(d.frames(), w.frames());
  const int64_t echoAt = ae::kRate / 20;
  EXPECT_EQ(d.at(echoAt, 0), 0.0f);
  // The click is 0.5 and the echo volume is full, so the first repeat is expected near 0.5.
  EXPECT_GT(w.at(echoAt, 0), 0.4f);
  EXPECT_EQ(engine_test::sounding(d, 0).size(), 4u);  // the click, once a beat
  EXPECT_GT(engine_test::sounding(w, 0).size(), 4u);
}
