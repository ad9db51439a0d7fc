// The sample editor's effect chain: each effect changes the sound only when
// switched on, the equalizer's bands act on their own frequencies, the echo
// repeats at its time, the time stretch changes the length by the tempo ratio
// and the tune moves the pitch, the power sweep follows the curve the studio
// shows, the vocoder shapes its carrier; and the engine saves and plays the
// edited sample through the chain.
#include <cmath>
#include <functional>
#include <numbers>

#include "AudioEngineFixture.h"
#include "platform/audioengine/entry/EngineState.h"
#include "platform/audioengine/mixing/EditorEffects.h"
#include "platform/audioengine/song/Sound.h"
#include "support/AllocationWatch.h"

namespace ae = plat::audioengine;
using engine_test::EngineFixture;
using engine_test::rms;
using engine_test::Text;
using engine_test::tone;
using engine_test::Wave;

namespace {

double db(double ratio) { return 20.0 * std::log10(ratio); }

// The left channel's frequency from its rising zero crossings over the middle half.
double frequency(const std::vector<float>& s) {
  const int64_t frames = int64_t(s.size() / 2);
  int64_t first = -1, last = -1, count = 0;
  for (int64_t i = frames / 4 + 1; i < frames * 3 / 4; ++i)
    if (s[(i - 1) * 2] < 0.0f && s[i * 2] >= 0.0f) {
      if (first < 0)
        first = i;
      else
        ++count;
      last = i;
    }
  return count > 0 ? double(count) * ae::kRate / double(last - first) : 0.0;
}

ae::SoundData carrierTone(double hz) {
  ae::SoundData d;
  d.samples = tone(hz, ae::kRate / 10, 0.5f);
  return d;
}

}  // namespace

TEST(EditorEffects, EachSwitchChangesTheSoundAndOnlyWhenOn) {
  struct Case {
    const char* name;
    std::function<void(ae::EditorFx&)> on;
  } cases[] = {
      {"equalizer", [](ae::EditorFx& f) { f.eqOn = true; }},
      {"power sweep", [](ae::EditorFx& f) { f.sweepOn = true; }},
      {"overdrive", [](ae::EditorFx& f) { f.overdriveOn = true; }},
      {"chorus", [](ae::EditorFx& f) { f.delays.chorusOn = true; }},
      {"echo", [](ae::EditorFx& f) { f.delays.echoOn = true; }},
      {"reverb", [](ae::EditorFx& f) { f.delays.reverbOn = true; }},
      {"vocoder", [](ae::EditorFx& f) { f.vocoderOn = true; }},
      {"harmonizer", [](ae::EditorFx& f) { f.harmonizerOn = true; }},
      {"time and tune", [](ae::EditorFx& f) { f.timeTuneOn = true; }},
  };
  const std::vector<float> dry = tone(440, ae::kRate);  // longer than the echo's time
  const ae::SoundData carrier = carrierTone(1000);
  // Every value set away from neutral, every switch off.
  ae::EditorFx values;
  values.eq[10] = 1.0f;
  values.sweepCutOff = 0.3f, values.sweepDirection = 0.9f;
  values.drive = 0.9f;
  values.voices = {7};
  values.originalRate = 140, values.newRate = 100, values.tune = 3;
  EXPECT_EQ(ae::applyEditorEffects(values, dry, &carrier), dry);
  for (const Case& c : cases) {
    ae::EditorFx fx = values;
    c.on(fx);
    EXPECT_NE(ae::applyEditorEffects(fx, dry, &carrier), dry) << c.name;
  }
}

TEST(EditorEffects, AnEqualizerBandActsOnItsOwnFrequency) {
  // A tone at the centre of one band (`at`), boosted or cut by another band (`band`).
  struct Case {
    int band;
    float fader;
    int at;
    double lowDb, highDb;
  } cases[] = {
      {10, 1.0f, 10, 11.0, 13.0},                              // full boost at the band's centre
      {10, 0.0f, 10, -13.0, -11.0},                            // full cut
      {10, 0.75f, 10, 5.0, 7.0},                               // half way
      {10, 0.5f, 10, -0.1, 0.1},                               // centre: flat
      {4, 0.0f, 4, -13.0, -11.0},   {4, 0.0f, 10, -0.5, 0.5},  // a far band leaves the tone alone
      {20, 1.0f, 10, -0.5, 0.5},    {0, 1.0f, 0, 11.0, 13.0},  // the lowest band, at 31 Hz
  };
  EXPECT_NEAR(ae::kEditorEqBandHz[10], 707.1, 0.1);
  for (const Case& c : cases) {
    ae::EditorFx fx;
    fx.eqOn = true;
    fx.eq[std::size_t(c.band)] = c.fader;
    const double hz = ae::kEditorEqBandHz[std::size_t(c.at)];
    const std::vector<float> in = tone(hz, ae::kRate / 2);
    const double change = db(rms(ae::applyEditorEffects(fx, in, nullptr), ae::kRate / 8) / rms(in, ae::kRate / 8));
    EXPECT_GE(change, c.lowDb) << "band " << c.band << " at " << c.fader << ", " << hz << " Hz";
    EXPECT_LE(change, c.highDb) << "band " << c.band << " at " << c.fader << ", " << hz << " Hz";
  }
}

TEST(EditorEffects, ABandMovedPastItsEndByLinkedFadersStopsThere) {
  std::map<std::string, double> values{{"EQUse", 1}, {"EQ10", 1.35}, {"EQ4", -0.2}};
  const ae::EditorFx fx = ae::editorFxFrom(values, {}, 1.0);
  EXPECT_EQ(fx.eq[10], 1.0f);
  EXPECT_EQ(fx.eq[4], 0.0f);
}

TEST(EditorEffects, TheEchoRepeatsAtItsTime) {
  struct Case {
    float time;
    int64_t delay;  // frames
  } cases[] = {{0.0f, ae::kRate / 20}, {1.0f, ae::kRate}, {0.5f, int64_t(ae::kRate * 0.525)}};
  for (const Case& c : cases) {
    ae::EditorFx fx;
    fx.delays.echoOn = true;
    fx.delays.echoTime = c.time;
    fx.delays.echoVolume = 1.0f;
    std::vector<float> in(std::size_t(ae::kRate * 2 + 4) * 2, 0.0f);
    in[0] = in[1] = 0.5f;
    const std::vector<float> out = ae::applyEditorEffects(fx, in, nullptr);
    EXPECT_FLOAT_EQ(out[std::size_t(c.delay) * 2], 0.5f) << c.time;
    EXPECT_FLOAT_EQ(out[std::size_t(c.delay - 1) * 2], 0.0f) << c.time;
  }
}

TEST(EditorEffects, TheTimeStretchChangesTheLengthByTheTempoRatio) {
  struct Case {
    bool on;
    int original, wanted;
    double semitones;
    double lengthRatio;
  } cases[] = {
      {true, 140, 100, 0, 1.4},  // slower: longer
      {true, 140, 280, 0, 0.5},  // twice the tempo: half as long
      {true, 140, 70, 0, 2.0},   {true, 120, 172, 0, 120.0 / 172.0},
      {true, 140, 140, 5, 1.0},   // the tune alone keeps the length
      {false, 140, 100, 0, 1.0},  // switched off
      {true, 0, 100, 0, 1.0},     // no original tempo given: nothing to divide by
      {true, 140, 0, 0, 1.0},
  };
  const std::vector<float> in = tone(300, ae::kRate);
  for (const Case& c : cases) {
    ae::EditorFx fx;
    fx.timeTuneOn = c.on;
    fx.originalRate = c.original;
    fx.newRate = c.wanted;
    fx.tune = c.semitones;
    const std::vector<float> out = ae::applyEditorEffects(fx, in, nullptr);
    EXPECT_NEAR(double(out.size() / 2), ae::kRate * c.lengthRatio, 2.0) << c.original << " to " << c.wanted;
    // A stretch keeps the pitch.
    if (c.semitones == 0) {
      EXPECT_NEAR(frequency(out), 300.0, 3.0) << c.original << " to " << c.wanted;
    }
  }
}

TEST(EditorEffects, TheTuneMovesTheFrequency) {
  struct Case {
    double semitones;
    double hz;
  } cases[] = {
      {12, 880.0}, {-12, 220.0}, {7, 440.0 * std::pow(2.0, 7.0 / 12.0)}, {-5, 440.0 * std::pow(2.0, -5.0 / 12.0)}};
  const std::vector<float> in = tone(440, ae::kRate);
  for (const Case& c : cases) {
    ae::EditorFx fx;
    fx.timeTuneOn = true;
    fx.originalRate = fx.newRate = 140;
    fx.tune = c.semitones;
    const std::vector<float> out = ae::applyEditorEffects(fx, in, nullptr);
    EXPECT_NEAR(frequency(out), c.hz, c.hz * 0.01) << c.semitones;
    EXPECT_EQ(out.size(), in.size()) << c.semitones;
  }
}

// A hit shorter than the echo's time: played, its repeats ring on past its
// end until they fall silent; saved, it keeps its length.
TEST(EditorEffects, APlayedSoundRingsOutItsEchoAndReverb) {
  const std::vector<float> hit = tone(440, ae::kRate / 10);
  struct Case {
    const char* name;
    bool echo, reverb;
  } cases[] = {{"echo", true, false}, {"reverb", false, true}, {"neither", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ae::EditorFx fx;
    fx.delays.echoOn = c.echo;
    fx.delays.echoTime = 0.5f;  // about half a second, past the hit's end
    fx.delays.echoVolume = 0.8f;
    fx.delays.reverbOn = c.reverb;
    fx.delays.chorusOn = true;  // an effect without repeats: no ring-out of its own
    EXPECT_EQ(ae::applyEditorEffects(fx, hit, nullptr).size(), hit.size()) << "saved";
    const std::vector<float> played = ae::applyEditorEffects(fx, hit, nullptr, true);
    if (!c.echo && !c.reverb) {
      EXPECT_EQ(played.size(), hit.size());
      continue;
    }
    ASSERT_GT(played.size(), hit.size() + ae::kRate / 2);
    EXPECT_LE(played.size(), hit.size() + 2 * std::size_t(ae::kRingOutFrames));
    EXPECT_GT(rms(played, int64_t(hit.size() / 2)), 1e-3) << "the repeats after the hit";
  }
}

TEST(EditorEffects, HarmonizerVoicesAddTheirIntervals) {
  ae::EditorFx fx;
  fx.harmonizerOn = true;
  fx.voices = {12};
  const std::vector<float> in = tone(440, ae::kRate / 2);
  const std::vector<float> out = ae::applyEditorEffects(fx, in, nullptr);
  ASSERT_EQ(out.size(), in.size());
  // What was added is the tone an octave up.
  std::vector<float> added(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) added[i] = out[i] - in[i];
  EXPECT_NEAR(frequency(added), 880.0, 9.0);
  fx.voices.clear();  // switched on without voices: nothing to add
  EXPECT_EQ(ae::applyEditorEffects(fx, in, nullptr), in);
}

// The filter's cut-off follows the curve the engine answers the studio with:
// a 2 kHz tone passes where the curve's cut-off lies well above it and is
// held back where it lies well below it.
TEST_F(EngineFixture, ThePowerSweepFollowsTheCurveTheStudioShows) {
  start();
  struct Case {
    double cutOff, direction, time, resonance;
  } cases[] = {{0.05, 0.95, 1.0, 0.0}, {0.95, 0.1, 0.5, 0.0}, {0.2, 0.9, 1.0, 0.3}};
  constexpr double kHz = 2000.0;
  const std::vector<float> in = tone(kHz, ae::kRate * 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cutOff << " to " << c.direction << ", time " << c.time);
    ae::PowerSweepSetCutOff(c.cutOff);
    ae::PowerSweepSetDirection(c.direction);
    ae::PowerSweepSetTime(c.time);
    ae::PowerSweepSetResonance(c.resonance);
    ae::EditorFx fx;
    fx.sweepOn = true;
    fx.sweepCutOff = c.cutOff, fx.sweepDirection = c.direction;
    fx.sweepTime = c.time, fx.sweepResonance = c.resonance;
    const std::vector<float> out = ae::applyEditorEffects(fx, in, nullptr);
    const int64_t frames = int64_t(out.size() / 2);
    int passed = 0, held = 0;
    for (int i = 1; i <= 23; ++i) {
      const double curve = ae::GetSweepSliderValue(i / 23.0, 23);
      const auto at = int64_t(double(frames - 1) * i / 23.0);
      const double level = db(rms(out, std::max<int64_t>(at - 1000, 0), at) / rms(in, 0, 1000));
      if (ae::sweepHz(curve) > 2.5 * kHz) {
        EXPECT_GT(level, -4.0) << "point " << i;
        ++passed;
      } else if (ae::sweepHz(curve) < kHz / 2.5) {
        EXPECT_LT(level, -12.0) << "point " << i;
        ++held;
      }
    }
    EXPECT_GT(passed, 0);
    EXPECT_GT(held, 0);
  }
}

TEST(EditorEffects, TheVocoderShapesItsCarrierWithTheSample) {
  // The sample sounds for its first half and is silent for the second.
  std::vector<float> in = tone(300, ae::kRate);
  std::fill(in.begin() + ae::kRate, in.end(), 0.0f);
  const ae::SoundData carrier = carrierTone(1000);
  ae::EditorFx fx;
  fx.vocoderOn = true;
  fx.vocoderTone = 1.0f;
  fx.vocoderContour = 0.0f;  // the shortest release
  const std::vector<float> out = ae::applyEditorEffects(fx, in, &carrier);
  std::vector<float> firstHalf(out.begin(), out.begin() + ae::kRate);
  EXPECT_NEAR(frequency(firstHalf), 1000.0, 10.0);  // the carrier's pitch
  EXPECT_GT(rms(out, ae::kRate / 8, ae::kRate / 2), 0.05);
  EXPECT_LT(rms(out, ae::kRate * 3 / 4), 1e-3);  // silent where the sample is
  // A dark tone takes the carrier's level down.
  fx.vocoderTone = 0.0f;
  EXPECT_LT(rms(ae::applyEditorEffects(fx, in, &carrier), ae::kRate / 8, ae::kRate / 2),
            0.5 * rms(out, ae::kRate / 8, ae::kRate / 2));
  EXPECT_EQ(ae::applyEditorEffects(fx, in, nullptr), in);  // no carrier set
}

namespace {

class EditorChain : public EngineFixture {
 protected:
  // A 44100 Hz buffer (or another rate) holding a 440 Hz tone.
  void load(int32_t frames, int32_t rate = 44100) {
    start();
    int32_t address = 0;
    ASSERT_EQ(ae::AlocateEditSample(frames, &address), 0);
    int32_t n = 0;
    int16_t* buffer = ae::editBuffer(address, &n);
    for (int32_t i = 0; i < n; ++i)
      buffer[i * 2] = buffer[i * 2 + 1] = int16_t(8000 * std::sin(2 * std::numbers::pi * 440 * i / double(rate)));
    ae::SetEditorSampleRate(rate);
  }
  Wave save(const char* name) {
    Text path(std::string("C:\\Out\\") + name);
    EXPECT_EQ(ae::EditSaveSample(path.p()), 0);
    return engine_test::readBack(temp_.path() / "c" / "Out" / name);
  }
};

}  // namespace

TEST_F(EditorChain, TheSavedSampleCarriesTheEffectsSwitchedOn) {
  load(22050);
  const Wave dry = save("dry.wav");
  ASSERT_EQ(dry.frames(), 22050);
  ae::EchoSetTime(0.0);
  ae::EchoSetVolume(1.0);
  ae::EchoUse(1);
  const Wave echoed = save("echo.wav");
  ASSERT_EQ(echoed.frames(), 22050);
  EXPECT_FLOAT_EQ(echoed.at(10, 0), dry.at(10, 0));  // before the first repeat
  EXPECT_NE(echoed.samples, dry.samples);
  ae::EchoUse(0);
  // The original tempo is the engine's base tempo (140) until one is given.
  ae::TimeTuneSetNewRate(70);
  ae::TimeTuneUse(1);
  EXPECT_NEAR(double(save("slow.wav").frames()), 44100.0, 2.0);
  ae::TimeTuneSetOriginalRate(105);
  EXPECT_NEAR(double(save("slower.wav").frames()), 33075.0, 2.0);
  ae::TimeTuneUse(0);
  EXPECT_EQ(save("again.wav").samples, dry.samples);
}

// A save runs the chain a block at a time from the frames to the file: with
// every effect, the time stretch and the harmonizer too, the file is the one
// the whole sound through the chain gives, and a long sample is never held
// again on the way.
TEST_F(EditorChain, TheSaveRunsInBlocksAndWritesWhatTheWholeChainGives) {
  struct Case {
    const char* name;
    int32_t rate;
    std::function<void()> set;
  };
  const Case cases[] = {
      {"dry", 44100, [] {}},
      {"another rate", 22050, [] {}},
      {"volume", 44100, [] { ae::EditSetVoulme(1.7); }},
      {"equalizer", 44100,
       [] {
         ae::EQSetFader(3, 0.9);
         ae::EQSetFader(15, 0.1);
         ae::EQUse(1);
       }},
      {"power sweep", 44100,
       [] {
         ae::PowerSweepSetResonance(0.8);
         ae::PowerSweepUse(1);
       }},
      {"overdrive", 44100,
       [] {
         ae::OverdriveSetDrive(0.7);
         ae::OverdriveUse(1);
       }},
      {"vocoder", 44100,
       [this] {
         writeFile("c/S/carrier.wav", engine_test::wavBytes(std::vector<int16_t>(3001, 9000)));
         Text path("C:\\S\\carrier.wav");
         ae::VocoderSetSound(path.p());
         ae::VocoderUse(1);
       }},
      {"echo, reverb and chorus", 22050,
       [] {
         ae::EchoUse(1);
         ae::ReverbUse(1);
         ae::ChorusUse(1);
         ae::EditSetVoulme(0.6);
       }},
      {"time stretch and tune", 44100,
       [] {
         ae::TimeTuneSetOriginalRate(120);
         ae::TimeTuneSetNewRate(97);
         ae::TimeTuneSetTune(3);
         ae::TimeTuneUse(1);
       }},
      {"harmonizer beside everything", 22050,
       [] {
         ae::AddHarmonizerVoice(4);
         ae::AddHarmonizerVoice(-5);
         ae::UseHarmonizer(1);
         ae::TimeTuneSetNewRate(190);
         ae::TimeTuneUse(1);
         ae::EQSetFader(3, 0.9);
         ae::EQUse(1);
         ae::EchoUse(1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ae::resetForTests();
    load(150001, c.rate);  // more than two of the save's blocks
    c.set();
    save("blocks.wav");
    // The whole sound through the chain, as it was saved before.
    ASSERT_TRUE(
        ae::writeWave("C:\\Out\\whole.wav", ae::detail::editorSoundWithEffects(ae::detail::state().editor, true)));
    const std::string blocks = temp_.read("c/Out/blocks.wav"), whole = temp_.read("c/Out/whole.wav");
    EXPECT_GT(blocks.size(), 500000u);
    EXPECT_TRUE(blocks == whole) << blocks.size() << " bytes against " << whole.size();
  }
  // A minute's sample, with an effect.
  ae::resetForTests();
  load(60 * 44100);
  ae::EchoUse(1);
  testsupport::AllocationWatch watch;
  Text path("C:\\Out\\long.wav");
  EXPECT_EQ(ae::EditSaveSample(path.p()), 0);
  if (watch.sees()) {
    EXPECT_LT(watch.largest(), std::size_t(2) << 20);
  }
}

// A sample of another rate used to be saved frame for frame as 44100 Hz, so it
// played at the wrong speed.
TEST_F(EditorChain, ASampleOfAnotherRateIsSavedAtItsOwnSpeed) {
  load(11025, 22050);  // half a second
  const Wave w = save("half.wav");
  EXPECT_EQ(w.rate, 44100);
  EXPECT_NEAR(double(w.frames()), 22050.0, 2.0);
  EXPECT_NEAR(frequency(w.samples), 440.0, 3.0);
}

TEST_F(EditorChain, AStretchedSamplePlaysForItsStretchedLength) {
  load(44100);
  ae::TimeTuneSetOriginalRate(120);
  ae::TimeTuneSetNewRate(60);
  ae::TimeTuneUse(1);
  ae::EditPlay(1);
  plat::clock::advance(1000);
  // Half way through the sample after its first second.
  EXPECT_EQ(ae::GetNoStreamedSamples(), 22050);
  plat::clock::advance(900);
  EXPECT_GT(ae::GetNoStreamedSamples(), 0);
  plat::clock::advance(200);
  EXPECT_EQ(ae::GetNoStreamedSamples(), -1);
}

TEST_F(EditorChain, TheVocoderCarrierIsReadWhenItIsSet) {
  load(44100 / 2);
  std::vector<int16_t> carrier(4410);
  for (std::size_t i = 0; i < carrier.size(); ++i)
    carrier[i] = int16_t(12000 * std::sin(2 * std::numbers::pi * 1000 * double(i) / 44100));
  writeFile("c/S/carrier.wav", engine_test::wavBytes(carrier));
  Text path("C:\\S\\carrier.wav");
  ASSERT_EQ(ae::VocoderSetSound(path.p()), 0);
  std::filesystem::remove(temp_.path() / "c" / "S" / "carrier.wav");  // a temporary file, gone again
  ae::VocoderSetTone(1.0);
  ae::VocoderUse(1);
  EXPECT_NEAR(frequency(save("vocoded.wav").samples), 1000.0, 10.0);
  Text none("");
  ASSERT_EQ(ae::VocoderSetSound(none.p()), 0);
  EXPECT_NEAR(frequency(save("plain.wav").samples), 440.0, 3.0);
  Text missing("C:\\S\\missing.wav");
  EXPECT_NE(ae::VocoderSetSound(missing.p()), 0);
}
