// The effects studio's pages change what is saved: on each page a switch and
// a slider reach the engine, and the sample saved afterwards differs from the
// one saved with every effect off; a slower tempo makes it longer by the
// tempo ratio; and after a restart the engine gets back what was set, so
// the same sample saved again carries the same effects.
#include <cmath>
#include <fstream>
#include <map>

#include "EffectsStudioFixture.h"
#include "features/samplepool/qb_SamplePool.h"
#include "support/TempDir.h"
#include "support/WaveFiles.h"

using namespace programtest;
using studiotest::readWave;

namespace {

class EffectsStudioSound : public studiotest::EffectsStudioTest {
 protected:
  // A slider's head dragged from the middle (where the studio's sliders start)
  // to a point of the slider (fractions of its size).
  void slide(const std::string& element, double across, double down) {
    script("move " + pointText(centreOf(element)) + "\nwait 50\ndown left\nwait 50\nmove " +
           pointText(pointIn(element, across, down)) + "\nwait 50\nup left\nwait 100\n");
    ASSERT_TRUE(runFor(300)) << element;
  }
  // The studio on screen with a pool sample in its editor.
  void openWith(const std::string& sample) {
    clickOn("MA_FXSTUDIO");
    ASSERT_EQ(main->organizer().actualScene(), "FXBOX");
    const plat::Point editorAt = centreOf("FX_WAVEEDITOR");
    std::string name = sample;
    main->DropSample(editorAt.x, editorAt.y, name);
    ASSERT_TRUE(runFor(200));
    ASSERT_GT(control().UserFunction("GetLengthSamples"), 1000);
  }
  // Saved as a new sample through the name dialog; its 16-bit stereo samples.
  std::vector<int16_t> save() {
    auto* pool = main->features().find<qb_SamplePool>();
    studio().OrganizeContextMenu("K_SAVE_SAMPLE");
    EXPECT_TRUE(runFor(200));
    clickOn("DB_BUTTON1");
    const SampleRecord* added = pool->samples.catalogue.record(pool->samples.catalogue.count());
    if (added == nullptr) return {};
    const std::string path = added->file.str();
    const std::string file = path.substr(path.rfind('\\') + 1);
    int channels = 0;
    std::vector<int16_t> wav = readWave(root.path() / "c" / "Quelbo" / "EFFECSAV" / file, channels);
    EXPECT_EQ(channels, 2);
    return wav;
  }
  // The last value each effect call gave the engine ("EchoSetTime", "EQSetFader,4", ...).
  static std::map<std::string, double> lastValues(const Log& calls) {
    std::map<std::string, double> out;
    for (const std::string& call : calls) {
      const bool effect = call.find("Use,") != std::string::npos || call.rfind("Echo", 0) == 0 ||
                          call.rfind("Reverb", 0) == 0 || call.rfind("PowerSweepSet", 0) == 0 ||
                          call.rfind("EQSetFader", 0) == 0 || call.rfind("EditSetVoulme", 0) == 0;
      const std::size_t comma = call.rfind(',');
      if (effect && comma != std::string::npos) out[call.substr(0, comma)] = std::stod(call.substr(comma + 1));
    }
    return out;
  }
  // The largest sample, against full scale.
  static double peak(const std::vector<int16_t>& s) {
    double most = 0;
    for (int16_t v : s) most = std::max(most, std::fabs(double(v)) / 32768.0);
    return most;
  }
  static double level(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    return std::sqrt(sum / double(std::max<std::size_t>(s.size(), 1)));
  }
  // How far a saved sample is from another of the same length, relative to the other's level.
  static double difference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    if (a.size() != b.size() || b.empty()) return 1.0;
    double d = 0, level = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      d += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
      level += double(b[i]) * b[i];
    }
    return std::sqrt(d / std::max(level, 1.0));
  }
};

TEST_F(EffectsStudioSound, EachPageChangesTheSavedSample) {
  started(false);
  openWith("Warm Pad");
  const std::vector<int16_t> dry = save();
  ASSERT_GT(dry.size(), 2000u);

  // A control: a slider dragged from its middle to a point (fractions of its
  // size), or a button clicked (the point in its middle).
  struct Click {
    const char* element;
    double across, down;
  };
  struct Case {
    const char* name;
    const char* page;
    std::vector<Click> on;
    std::vector<std::string> calls;  // the engine calls the clicks make, by their beginnings
    const char* off;                 // the switch that turns it off again
  } cases[] = {
      {"equalizer",
       "FX_FXEQ",
       {{"FX_EQ_ON", .5, .5}, {"FX_EQ_11", .5, .05}},
       {"EQUse,1", "EQSetFader,10,"},
       "FX_EQ_ON"},
      {"echo",
       "FX_FXPOWERSWEEP",
       {{"FX_ECHO_ON", .5, .5}, {"FX_ECHO_TIME", .05, .5}, {"FX_ECHO_VOLUME", .95, .5}},
       {"EchoUse,1", "EchoSetTime,", "EchoSetVolume,"},
       "FX_ECHO_ON"},
      {"reverb",
       "FX_FXPOWERSWEEP",
       {{"FX_REVERB_ON", .5, .5}, {"FX_REVERB_VOLUME", .95, .5}},
       {"ReverbUse,1", "ReverbSetVolume,"},
       "FX_REVERB_ON"},
      {"chorus",
       "FX_FXPOWERSWEEP",
       {{"FX_CHORUS_ON", .5, .5}, {"FX_CHORUS_DRIVE", .95, .5}},
       {"ChorusUse,1", "ChorusSetDrive,"},
       "FX_CHORUS_ON"},
      {"overdrive",
       "FX_FXPOWERSWEEP",
       {{"FX_OVERDRIVE_ON", .5, .5}, {"FX_OVERDRIVE_DRIVE", .95, .5}},
       {"OverdriveUse,1", "OverdriveSetDrive,"},
       "FX_OVERDRIVE_ON"},
      {"power sweep",
       "FX_FXPOWERSWEEP",
       {{"FX_POWERSWEEP_ON", .5, .5}, {"FX_POWERSWEEP_CUTOFF", .05, .5}, {"FX_POWERSWEEP_SWEEPDIR", .95, .5}},
       {"PowerSweepUse,1", "PowerSweepSetCutOff,", "GetSweepSliderValue,", "PowerSweepSetDirection,"},
       "FX_POWERSWEEP_ON"},
      {"harmonizer",
       "FX_FXVOCODER",
       {{"FX_HARMONIZER_PLUS12", .5, .5}},
       {"AddHarmonizerVoice,12", "UseHarmonizer,1"},
       "FX_HARMONIZER_ON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clickOn(c.page);
    testsupport::ProgramWorld::forgetEngineCalls();
    for (const Click& k : c.on) {
      if (k.across == .5 && k.down == .5)
        clickOn(k.element);
      else
        slide(k.element, k.across, k.down);
    }
    const Log calls = testsupport::ProgramWorld::engineCalls();
    auto at = calls.begin();
    for (const std::string& wanted : c.calls) {
      at = std::find_if(at, calls.end(), [&](const std::string& call) { return call.rfind(wanted, 0) == 0; });
      EXPECT_NE(at, calls.end()) << wanted;
      if (at == calls.end()) break;
    }
    EXPECT_GT(difference(save(), dry), 0.05);
    clickOn(c.off);
    EXPECT_LT(difference(save(), dry), 1e-3) << "switched off again";
  }

  // The vocoder: a sample dropped on its editor becomes the carrier and switches it on.
  clickOn("FX_FXVOCODER");
  testsupport::ProgramWorld::forgetEngineCalls();
  const plat::Point carrierAt = centreOf("FX_VOCODERWAVE");
  std::string carrier = "Kick";
  main->DropSample(carrierAt.x, carrierAt.y, carrier);
  ASSERT_TRUE(runFor(200));
  slide("FX_VOCODER_TONE", .95, .5);
  EXPECT_EQ(engineCalls({"VocoderUse"}), Log{"VocoderUse,1"});
  EXPECT_EQ(engineCalls({"VocoderSetSound"}).size(), 1u);
  EXPECT_FALSE(engineCalls({"VocoderSetTone"}).empty());
  EXPECT_GT(difference(save(), dry), 0.05);
  clickOn("FX_VOCODER_ON");

  // The time page: a slower tempo typed in makes the sample longer by the ratio.
  clickOn("FX_FXTIME");
  clickOn("FX_WS_NEW_TEXT");
  script(
      "key down END\nkey up END\nkey down BACK\nkey up BACK\nkey down BACK\nkey up BACK\nkey down BACK\n"
      "key up BACK\ntype 100\nwait 50\n");
  ASSERT_TRUE(runFor(200));
  testsupport::ProgramWorld::forgetEngineCalls();
  clickOn("FX_NEW_TUNE_TEXT");
  EXPECT_EQ(studio().originalRate, 140);
  const Log calls = engineCalls({"TimeTuneSetNewRate", "TimeTuneUse"});
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "TimeTuneSetNewRate,100");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "TimeTuneUse,1"), calls.end());
  const std::vector<int16_t> slower = save();
  EXPECT_NEAR(double(slower.size() / 2), double(dry.size() / 2) * 140.0 / 100.0, 2.0);
}

TEST_F(EffectsStudioSound, TheEffectsSetComeBackAfterARestart) {
  started(false);
  openWith("Warm Pad");
  const std::vector<int16_t> dry = save();
  testsupport::ProgramWorld::forgetEngineCalls();
  clickOn("FX_FXPOWERSWEEP");
  for (const char* on : {"FX_ECHO_ON", "FX_REVERB_ON", "FX_POWERSWEEP_ON"}) clickOn(on);
  slide("FX_ECHO_TIME", .1, .5);
  slide("FX_POWERSWEEP_CUTOFF", .2, .5);
  slide("FX_POWERSWEEP_RESONANCE", .7, .5);
  slide("FX_REVERB_TIME", .8, .5);
  clickOn("FX_FXEQ");
  clickOn("FX_EQ_ON");
  slide("FX_EQ_05", .5, .1);
  slide("FX_SAMPLE_VOLUME", .8, .5);
  const std::map<std::string, double> set = lastValues(testsupport::ProgramWorld::engineCalls());
  const std::vector<int16_t> before = save();
  ASSERT_GT(difference(before, dry), 0.05);

  main->PrepareExit();
  main.reset();
  testsupport::ProgramWorld::forgetEngineCalls();
  started(false);
  ASSERT_TRUE(runFor(200));
  openWith("Warm Pad");
  // Each value the engine had comes back, as the settings keep it (in thousandths).
  const std::map<std::string, double> restored = lastValues(testsupport::ProgramWorld::engineCalls());
  for (const char* call : {"EchoUse", "ReverbUse", "PowerSweepUse", "EQUse", "EchoSetTime", "ReverbSetTime",
                           "PowerSweepSetCutOff", "PowerSweepSetResonance", "EQSetFader,4", "EditSetVoulme"})
    EXPECT_EQ(set.count(call), 1u) << call;
  for (const auto& [call, value] : set) {
    const auto it = restored.find(call);
    ASSERT_NE(it, restored.end()) << call;
    // A thousandth of the Volume's track is 0.024 dB of its gain.
    EXPECT_NEAR(it->second, value, call == "EditSetVoulme" ? value * 0.003 : 0.0006) << call;
  }
  // The same effects sound again; the echo's time, a thousandth apart, may move its repeats a little.
  const std::vector<int16_t> after = save();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_GT(difference(after, dry), 0.05);
  EXPECT_NEAR(level(after) / level(before), 1.0, 0.1);
}

// The studio's Volume where it starts leaves a sample as it came, and lets
// Normalize reach full scale, on a fresh installation and on one whose last
// end wrote the slider's place into the settings. Moved to 3/8 of its track
// it lowers the sample by 12 dB, and the next start keeps that level.
TEST_F(EffectsStudioSound, TheVolumeWhereItStartsLeavesTheSampleAsItCameAtEveryStart) {
  const testsupport::TempDir outside;
  const std::filesystem::path file =
      outside.path() / "Ακουστική κιθάρα, η πρώτη ηχογράφηση της πρόβας στο μικρό στούντιο της γειτονιάς.wav";
  ASSERT_TRUE(testsupport::wave::writeSine(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 22050));
  const auto startWithTheFile = [&] {
    started(false);
    clickOn("MA_FXSTUDIO");
    script("drop " + pointText(centreOf("FX_WAVEEDITOR")) + " " + file.string() + "\nwait 100\n");
    ASSERT_TRUE(runFor(400));
    ASSERT_EQ(control().UserFunction("GetLengthSamples"), 22050);
  };
  const auto end = [&] {
    main->PrepareExit();
    main.reset();
  };
  for (const char* start : {"fresh", "used", "used again"}) {
    SCOPED_TRACE(start);
    startWithTheFile();
    EXPECT_NEAR(peak(save()), 0.5, 0.001) << "saved as it came";
    clickOn("FX_NORMALIZE");
    EXPECT_NEAR(peak(save()), 1.0, 0.001) << "normalized";
    end();
  }

  startWithTheFile();
  slide("FX_SAMPLE_VOLUME", .375, .5);
  const double lowered = peak(save());
  // The head lands on the track's pixels: near 3/8 of the way.
  EXPECT_NEAR(20 * std::log10(lowered / 0.5), -12.0, 2.5);
  end();
  startWithTheFile();
  EXPECT_NEAR(peak(save()), lowered, 0.001) << "the kept volume means the same at the next start";
}

// A sample dropped on the studio and saved unchanged (the Volume where it
// starts, no effect) is saved sample for sample as it came, its loudest
// samples too, and so is that copy dropped and saved again; the Time page's
// Metro and A, lit meanwhile, are heard but never saved. On a used
// installation, each drop and save twice.
TEST_F(EffectsStudioSound, ASampleSavedAsItCameKeepsEverySample) {
  const testsupport::TempDir outside;
  const std::filesystem::path file = outside.path() / "loud.wav";
  std::vector<int16_t> source;
  for (int i = 0; i < 30000; ++i) {
    const double v = std::sin(i * 0.01);
    source.push_back(int16_t(std::lround(32767 * v)));
    source.push_back(int16_t(std::clamp(std::lround(-32768 * v), -32768L, 32767L)));
  }
  source[0] = 32767, source[1] = -32768, source[2] = 16385, source[3] = -16385;
  std::string data;
  for (int16_t v : source) data += testsupport::wave::le16(uint16_t(v));
  std::ofstream(file, std::ios::binary) << testsupport::wave::riff(testsupport::wave::fmt(1, 2, 44100, 16) +
                                                                   testsupport::wave::chunk("data", data));
  startedOn(Installation::Used, false);
  clickOn("MA_FXSTUDIO");
  clickOn("FX_FXTIME");
  clickOn("FX_METRO");
  clickOn("FX_A");
  ASSERT_EQ(stateOf("FX_METRO"), "active");
  ASSERT_EQ(stateOf("FX_A"), "active");
  std::filesystem::path dropped = file;
  repeated(2, [&](int) {
    script("drop " + pointText(centreOf("FX_WAVEEDITOR")) + " " + dropped.string() + "\nwait 100\n");
    ASSERT_TRUE(runFor(400));
    ASSERT_EQ(control().UserFunction("GetLengthSamples"), 30000);
    const std::vector<int16_t> saved = save();
    ASSERT_EQ(saved.size(), source.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < saved.size(); ++i) differ += saved[i] != source[i];
    EXPECT_EQ(differ, 0u) << "first samples saved: " << saved[0] << ", " << saved[1] << ", " << saved[2];
    // The copy just saved is dropped and saved in turn.
    const auto* pool = main->features().find<qb_SamplePool>();
    const std::string path = pool->samples.catalogue.record(pool->samples.catalogue.count())->file.str();
    dropped = root.path() / "c" / "Quelbo" / "EFFECSAV" / path.substr(path.rfind('\\') + 1);
  });
  EXPECT_EQ(stateOf("FX_METRO"), "active");
  EXPECT_EQ(stateOf("FX_A"), "active");
}

}  // namespace
