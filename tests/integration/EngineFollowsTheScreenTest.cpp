// The engine plays from what the screen shows: every control of the mixer
// and of the effects studio that sends the engine a value has the engine
// holding the value the control shows (read from the engine's calls) at the
// first start, after New mix, after a mix is loaded and at the next start;
// and each switch that makes a sound is heard while it is lit and falls
// silent when it is put out (the studio's Metro and A, a synth's Click, the
// recording studio's Metronome and Count-in).
#include <cmath>
#include <map>
#include <optional>

#include "ProgramFixture.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "features/message/qb_Message.h"
#include "support/WaveFiles.h"

using namespace programtest;

namespace {

// How a control's place stands for the value the engine gets.
enum class Shows {
  Fraction,  // a slider or fader: its value / 1000
  Half,      // the compressor's drive: half of that (the engine's range is 0 to 0.5)
  Gain,      // the studio's Volume: the gain its place stands for
  Switch,    // lit 1, out 0
  Type,      // the first of five buttons ("..._EINS"), one lit: its place 0 to 4
  Voice,     // a harmonizer voice: lit, the interval is added; out, removed
};

struct Control {
  std::string element;
  std::string call;  // the engine call and the arguments before the value ("MEQSetFader,0")
  Shows shows;
};

std::vector<Control> controls() {
  std::vector<Control> c = {
      {"MX_ECHO_TIME", "MEchoSetTime", Shows::Fraction},
      {"MX_ECHO_FEEDBACK", "MEchoSetFeedback", Shows::Fraction},
      {"MX_ECHO_VOLUME", "MEchoSetVolume", Shows::Fraction},
      {"MX_REVERB_PREDELAY", "MReverbSetPredelay", Shows::Fraction},
      {"MX_REVERB_TIME", "MReverbSetTime", Shows::Fraction},
      {"MX_REVERB_VOLUME", "MReverbSetVolume", Shows::Fraction},
      {"MX_CHORUS_SPEED", "MChorusSetSpeed", Shows::Fraction},
      {"MX_CHORUS_VOLUME", "MChorusSetDrive", Shows::Fraction},
      {"MX_COMPRESSOR_DRIVE", "SetCompressorDrive", Shows::Half},
      {"MX_COMPRESSOR_GAIN", "SetCompressorGain", Shows::Fraction},
      {"MX_STEREOWIDE_INTENSITY", "SetStereoWide", Shows::Fraction},
      {"MX_ECHO_ON", "MEchoUse", Shows::Switch},
      {"MX_CHORUS_ON", "MChorusUse", Shows::Switch},
      {"MX_REVERB_ON", "MReverbUse", Shows::Switch},
      {"MX_EQ_ON", "MEQUse", Shows::Switch},
      {"MX_COMPRESSOR_ON", "UseComperssor", Shows::Switch},
      {"MX_STEREOWIDE_ON", "UseStereoWide", Shows::Switch},
      {"MX_ECHO_EINS", "MSetEchoType", Shows::Type},
      {"MX_REVERB_EINS", "MSetReverbType", Shows::Type},
      {"FX_SAMPLE_VOLUME", "EditSetVoulme", Shows::Gain},
      {"FX_ECHO_TIME", "EchoSetTime", Shows::Fraction},
      {"FX_ECHO_FEEDBACK", "EchoSetFeedback", Shows::Fraction},
      {"FX_ECHO_VOLUME", "EchoSetVolume", Shows::Fraction},
      {"FX_REVERB_PREDELAY", "ReverbSetPredelay", Shows::Fraction},
      {"FX_REVERB_TIME", "ReverbSetTime", Shows::Fraction},
      {"FX_REVERB_VOLUME", "ReverbSetVolume", Shows::Fraction},
      {"FX_POWERSWEEP_CUTOFF", "PowerSweepSetCutOff", Shows::Fraction},
      {"FX_POWERSWEEP_RESONANCE", "PowerSweepSetResonance", Shows::Fraction},
      {"FX_POWERSWEEP_SWEEPDIR", "PowerSweepSetDirection", Shows::Fraction},
      {"FX_POWERSWEEP_TIME", "PowerSweepSetTime", Shows::Fraction},
      {"FX_OVERDRIVE_DRIVE", "OverdriveSetDrive", Shows::Fraction},
      {"FX_CHORUS_SPEED", "ChorusSetSpeed", Shows::Fraction},
      {"FX_CHORUS_DRIVE", "ChorusSetDrive", Shows::Fraction},
      {"FX_VOCODER_CONTOUR", "VocoderSetContour", Shows::Fraction},
      {"FX_VOCODER_TONE", "VocoderSetTone", Shows::Fraction},
      {"FX_ECHO_ON", "EchoUse", Shows::Switch},
      {"FX_REVERB_ON", "ReverbUse", Shows::Switch},
      {"FX_EQ_ON", "EQUse", Shows::Switch},
      {"FX_POWERSWEEP_ON", "PowerSweepUse", Shows::Switch},
      {"FX_OVERDRIVE_ON", "OverdriveUse", Shows::Switch},
      {"FX_CHORUS_ON", "ChorusUse", Shows::Switch},
      {"FX_VOCODER_ON", "VocoderUse", Shows::Switch},
      {"FX_HARMONIZER_ON", "UseHarmonizer", Shows::Switch},
      {"FX_TIME_ON", "TimeTuneUse", Shows::Switch},
      {"FX_METRO", "EditMetronomUse", Shows::Switch},
      {"FX_A", "EditUseTuneA", Shows::Switch},
      {"FX_ECHO_EINS", "EchoSetType", Shows::Type},
      {"FX_REVERB_EINS", "ReverbSetType", Shows::Type},
      {"FX_HARMONIZER_PLUS12", "Harmonizer,12", Shows::Voice},
      {"FX_HARMONIZER_PLUS7", "Harmonizer,7", Shows::Voice},
      {"FX_HARMONIZER_PLUS5", "Harmonizer,5", Shows::Voice},
      {"FX_HARMONIZER_MINUS5", "Harmonizer,-5", Shows::Voice},
      {"FX_HARMONIZER_MINUS12", "Harmonizer,-12", Shows::Voice},
  };
  // The engine counts the equalizers' bands from 0.
  for (int band = 1; band <= 10; ++band)
    c.push_back(
        {"MX_EQ_" + plat::text::zeroPadded(band, 2), "MEQSetFader," + std::to_string(band - 1), Shows::Fraction});
  for (int band = 1; band <= 21; ++band)
    c.push_back(
        {"FX_EQ_" + plat::text::zeroPadded(band, 2), "EQSetFader," + std::to_string(band - 1), Shows::Fraction});
  return c;
}

// A click heard in the output: the frame it starts at.
std::vector<int64_t> clicksIn(const testsupport::wave::Samples& s, int64_t from, int64_t to) {
  std::vector<int64_t> out;
  int64_t lastLoud = INT64_MIN / 2;
  for (int64_t f = std::max<int64_t>(from, 0); f < std::min(to, s.frames()); ++f) {
    if (std::fabs(s.values[std::size_t(f * s.channels)]) < 0.01f) continue;
    if (f - lastLoud > 2205) out.push_back(f);
    lastLoud = f;
  }
  return out;
}

class EngineFollowsTheScreen : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    copyDemoLibrary(std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
  }
  MCAppMaster2& skin() { return *main->appMaster(); }
  int32_t indexOf(const std::string& element) { return skin().GetElementIndex(element); }
  bool lit(const std::string& element) { return skin().GetButtonState(indexOf(element)) == "active"; }

  // The values the engine was given since the engine started, the last of each call.
  void takeCalls() {
    for (const std::string& call : testsupport::ProgramWorld::engineCalls()) {
      const std::size_t comma = call.rfind(',');
      if (comma == std::string::npos) continue;
      const std::string name = call.substr(0, comma), value = call.substr(comma + 1);
      if (name == "AddHarmonizerVoice" || name == "RemoveHarmonizerVoice")
        held["Harmonizer," + value] = name == "AddHarmonizerVoice" ? 1.0 : 0.0;
      else if (const auto v = plat::text::parseNumber(value))
        held[name] = *v;
    }
    testsupport::ProgramWorld::forgetEngineCalls();
  }
  std::optional<double> shown(const Control& c) {
    const int32_t index = indexOf(c.element);
    if (index <= 0) return std::nullopt;
    switch (c.shows) {
      case Shows::Fraction:
        return skin().GetScrollerValue_dbl(index) / 1000.0;
      case Shows::Half:
        return skin().GetScrollerValue_dbl(index) / 2000.0;
      case Shows::Gain:
        return qb_SampleEditor::volumeGain(skin().GetScrollerValue_dbl(index));
      case Shows::Switch:
      case Shows::Voice:
        return lit(c.element) ? 1.0 : 0.0;
      case Shows::Type: {
        const std::string row = c.element.substr(0, c.element.size() - 4);
        int place = 0;
        for (const char* word : {"EINS", "ZWEI", "DREI", "VIER", "FUENF"}) {
          if (lit(row + word)) return double(place);
          ++place;
        }
        // No type lit shows none, whichever the engine plays.
        return -1.0;
      }
    }
    return std::nullopt;
  }
  // Every control's engine value is what it shows.
  void expectEngineHoldsWhatShows(const std::string& when) {
    SCOPED_TRACE(when);
    takeCalls();
    for (const Control& c : controls()) {
      const std::optional<double> value = shown(c);
      ASSERT_TRUE(value) << c.element << " is not in the skin";
      const auto it = held.find(c.call);
      if (it == held.end()) {
        ADD_FAILURE() << c.element << " shows " << *value << "; the engine was never told (" << c.call << ")";
        continue;
      }
      EXPECT_NEAR(it->second, *value, 1e-6) << c.element << " (" << c.call << ")";
    }
  }
  void answerAnyQuestion() {
    if (auto* message = main->features().find<qb_Message>(); message != nullptr && message->messageInUse)
      keys("key down RETURN\nkey up RETURN\n");
  }

  std::map<std::string, double> held;
};

TEST_F(EngineFollowsTheScreen, EveryControlStartsTheEngineWhereItShowsAndEverySoundSwitchIsHeard) {
  const std::filesystem::path played = root.path() / "played.wav";
  std::optional<AudioOutSetting> out(played);
  started(false);
  ASSERT_TRUE(runFor(300));
  expectEngineHoldsWhatShows("the first start");

  // What is heard while each sound switch is lit (from `from` to `to` on the
  // clock), and after it is put out.
  struct Heard {
    const char* name;
    uint32_t from, to, quietTo;
    double beatMs;           // 0: a tone, not clicks
    int clicks, mostClicks;  // heard, counting in included
  };
  std::vector<Heard> heard;
  const auto light = [&](const char* element, bool on) {
    if (lit(element) != on) clickOn(element);
    ASSERT_EQ(lit(element), on) << element;
  };
  const auto listen = [&](const char* name, std::vector<const char*> switches, const char* start, const char* stop,
                          uint32_t ms, double beatMs, int clicks, int mostClicks = 100) {
    for (const char* s : switches) light(s, true);
    const uint32_t from = plat::clock::now();
    if (start) clickOn(start);
    letWorkGo();
    ASSERT_TRUE(runFor(ms));
    if (stop) clickOn(stop);
    const uint32_t to = plat::clock::now();
    for (const char* s : switches) light(s, false);
    ASSERT_TRUE(runFor(600));
    heard.push_back({name, from, to, plat::clock::now(), beatMs, clicks, mostClicks});
  };
  const double beatMs = 60000.0 / 140.0;
  clickOn("MA_FXSTUDIO");
  clickOn("FX_FXTIME");
  const int32_t original = main->features().find<qb_SampleEditor>()->originalRate;
  const double studioBeatMs = 60000.0 / (original > 0 ? original : 140);
  listen("Metro", {"FX_METRO"}, nullptr, nullptr, 2000, studioBeatMs, 3);
  listen("A", {"FX_A"}, nullptr, nullptr, 1000, 0.0, 0);
  clickOn("MA_BASSGENERATOR");
  listen("the bass synth's Click", {"BG_METRO", "BG_LOOP"}, "BG_PLAY", "BG_STOP", 2000, beatMs, 3);
  clickOn("MA_RECORDINGSTUDIO");
  listen("Metronome", {"RS_METRO"}, "RS_RECORD", "RS_STOP", 2000, beatMs, 3);
  listen("Count-in", {"RS_COUNTIN"}, "RS_RECORD", "RS_STOP", uint32_t(4 * beatMs) + 300, beatMs, 4, 4);
  clickOn("MA_MAIN");

  // A mix saved with other values than the ones shown now, New mix, and that mix loaded.
  const std::pair<const char*, double> moved[] = {
      {"MX_REVERB_PREDELAY", 800}, {"MX_ECHO_TIME", 250}, {"MX_EQ_03", 700}, {"MX_COMPRESSOR_GAIN", 900}};
  clickOn("MA_MIXER");
  for (const auto& [element, value] : moved) skin().SetScrollerValue(indexOf(element), value);
  clickOn("MX_ECHO_ON");
  ASSERT_TRUE(lit("MX_ECHO_ON"));
  clickOn("MA_MAIN");
  menuEntry(2);
  typeName("values");
  ASSERT_TRUE(std::filesystem::exists(root.path() / "c/Quelbo/Mix/values.mix"));
  for (const auto& [element, value] : moved) skin().SetScrollerValue(indexOf(element), 1000 - value);
  menuEntry(7);
  answerAnyQuestion();
  expectEngineHoldsWhatShows("New mix");
  menuEntry(1);
  typeName("values.mix");
  answerAnyQuestion();
  ASSERT_TRUE(runFor(300));
  for (const auto& [element, value] : moved)
    EXPECT_EQ(skin().GetScrollerValue(indexOf(element)), value) << element << " as the mix keeps it";
  expectEngineHoldsWhatShows("a load");

  const uint32_t end = plat::clock::now();
  main->PrepareExit();
  main.reset();
  out.reset();
  // The next start tells the engine everything anew.
  held.clear();
  testsupport::ProgramWorld::forgetEngineCalls();
  started(false);
  ASSERT_TRUE(runFor(300));
  expectEngineHoldsWhatShows("the next start");

  const testsupport::wave::Samples sound = testsupport::wave::read(played);
  ASSERT_EQ(sound.channels, 2);
  // The output follows the clock: its last frame is the end.
  const auto frameAt = [&](uint32_t clock) { return sound.frames() - int64_t(end - clock) * 44100 / 1000; };
  const auto level = [&](int64_t from, int64_t to) {
    double sum = 0;
    for (int64_t f = from; f < to; ++f)
      sum += double(sound.values[std::size_t(f * 2)]) * sound.values[std::size_t(f * 2)];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
  };
  for (const Heard& h : heard) {
    SCOPED_TRACE(h.name);
    const int64_t from = frameAt(h.from), to = frameAt(h.to), quietFrom = frameAt(h.quietTo) - 22050,
                  quietTo = frameAt(h.quietTo);
    ASSERT_GE(from, 0);
    EXPECT_LT(level(quietFrom, quietTo), 0.001) << "still heard once put out";
    if (h.beatMs == 0.0) {
      // The tuning tone: an A of 440 Hz, steady while lit.
      const int64_t a = from + 4410;
      EXPECT_GT(level(a, to), 0.05) << "not heard";
      int crossings = 0;
      for (int64_t f = a + 1; f < to; ++f)
        crossings += (sound.values[std::size_t(f * 2)] >= 0) != (sound.values[std::size_t((f - 1) * 2)] >= 0);
      EXPECT_NEAR(crossings / (double(to - a) / 44100.0), 880.0, 20.0) << "crossings a second";
      continue;
    }
    const std::vector<int64_t> clicks = clicksIn(sound, from - 441, to + 441);
    EXPECT_GE(int(clicks.size()), h.clicks);
    EXPECT_LE(int(clicks.size()), h.mostClicks);
    for (std::size_t i = 1; i < clicks.size(); ++i)
      EXPECT_NEAR(double(clicks[i] - clicks[i - 1]), h.beatMs * 44.1, 3.0) << "click " << i;
  }
}

}  // namespace
