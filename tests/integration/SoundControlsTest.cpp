// What is heard follows the controls that shape the sound: each control is
// moved as a person would, the demo song (or a sample in the effects studio)
// is played from its start, and what the output wrote (QUELBO_AUDIO_OUT) is
// measured against the same stretch played with the control where it was:
// louder or quieter, darker or brighter, wider, higher or lower, longer, or
// a tail after the end.
#include <sndfile.h>

#include <cmath>
#include <functional>
#include <span>

#include "EffectsStudioFixture.h"
#include "features/arranger/qb_Arranger.h"
#include "features/samplepool/qb_SamplePool.h"
#include "platform/audioengine/AudioEngine.h"
#include "support/program/ProgramWorld.h"

using namespace programtest;

namespace {

// What a stretch of the output sounds like.
struct Heard {
  double level = 0;       // RMS of both channels
  double brightness = 0;  // RMS of the change from sample to sample, against the level
  double width = 0;       // RMS of the side (left - right) against that of the middle
  double late = 0;        // RMS of the stretch's last third, against the level
  double tail = 0;        // RMS after the end, against the level while it played
  double pitch = 0;       // zero crossings of the middle (left + right) a second
  double length = 0;      // seconds from the start to the last frame heard
};

// The RMS of `value` over the frames from .. to.
double rms(int64_t from, int64_t to, const std::function<double(int64_t)>& value) {
  double sum = 0;
  for (int64_t i = from; i < to; ++i) sum += value(i) * value(i);
  return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

class SoundControls : public studiotest::EffectsStudioTest {
 protected:
  void SetUp() override {
    EffectsStudioTest::SetUp();
    if (IsSkipped()) return;
    copyDemoSong();
  }
  MCAppMaster2& skin() { return *main->appMaster(); }
  // Frames the output has written so far.
  int64_t written() {
    SF_INFO info{};
    SNDFILE* f = sf_open(out_.c_str(), SFM_READ, &info);
    if (f == nullptr) return 0;
    sf_close(f);
    return info.frames;
  }
  void run(const std::string& lines, uint32_t ms) {
    script(lines);
    ASSERT_TRUE(runFor(ms));
  }
  static std::string press(const std::string& key) { return "key down " + key + "\nkey up " + key + "\nwait 50\n"; }
  std::string drag(plat::Point from, plat::Point to) {
    return "move " + pointText(from) + "\ndown left\nwait 50\nmove " + pointText(to) + "\nwait 50\nup left\nwait 100\n";
  }
  std::string clickAt(const std::string& element) { return "click " + pointText(centreOf(element)) + "\nwait 100\n"; }

  // Plays for `ms` from the start (Home, then Space; in the effects studio
  // Space plays its sample), stops, and listens `tailMs` more.
  Heard listen(uint32_t ms = 700, uint32_t tailMs = 500) {
    run(press("HOME") + press("SPACE"), 100);
    const int64_t from = written() + 2205;  // a twentieth of a second in
    EXPECT_TRUE(runFor(ms));
    const int64_t end = written();
    run(press("SPACE"), tailMs);
    const int64_t after = written();
    return measure(from, end, after);
  }
  // Plays a short sample once (Space) and lets it end: `level` is that of
  // its first 100 ms, the hit, `tail` that of what follows the hit.
  Heard hit(uint32_t ms = 1200) {
    const int64_t before = written();
    run(press("SPACE"), ms);
    const std::vector<float> s = output();
    int64_t start = before;
    while (start < int64_t(s.size() / 2) && std::fabs(s[std::size_t(start * 2)]) < kHeard) ++start;
    return measure(s, start, start + 4410, written());
  }
  std::vector<float> output() {
    std::vector<float> s;
    SF_INFO info{};
    if (SNDFILE* f = sf_open(out_.c_str(), SFM_READ, &info)) {
      s.resize(std::size_t(info.frames * 2));
      sf_readf_float(f, s.data(), info.frames);
      sf_close(f);
    }
    return s;
  }
  Heard measure(int64_t from, int64_t end, int64_t after) { return measure(output(), from, end, after); }
  static Heard measure(const std::vector<float>& s, int64_t from, int64_t end, int64_t after) {
    after = std::min<int64_t>(after, int64_t(s.size() / 2));
    end = std::min(end, after);
    const auto at = [&](int64_t frame, int ch) { return double(s[std::size_t(frame * 2 + ch)]); };
    const auto both = [&](int64_t i) { return double(s[std::size_t(i)]); };
    Heard h;
    h.level = rms(from * 2, end * 2, both);
    h.brightness = rms(from + 1, end, [&](int64_t i) { return at(i, 0) - at(i - 1, 0); }) / h.level;
    h.width = rms(from, end, [&](int64_t i) { return at(i, 0) - at(i, 1); }) /
              rms(from, end, [&](int64_t i) { return at(i, 0) + at(i, 1); });
    h.late = rms((end - (end - from) / 3) * 2, end * 2, both) / h.level;
    h.tail = rms((end + 2205) * 2, after * 2, both) / h.level;
    int64_t crossings = 0;
    for (int64_t i = from + 1; i < end; ++i)
      crossings += (at(i, 0) + at(i, 1) >= 0) != (at(i - 1, 0) + at(i - 1, 1) >= 0);
    h.pitch = double(crossings) * 44100.0 / double(std::max<int64_t>(end - from, 1));
    int64_t last = after - 1;
    while (last > from && std::fabs(at(last, 0)) < kHeard && std::fabs(at(last, 1)) < kHeard) --last;
    h.length = double(last - from) / 44100.0;
    return h;
  }

  // The studio on screen with a pool sample in its editor.
  void openWith(const std::string& sample) {
    run(clickAt("MA_FXSTUDIO"), 300);
    ASSERT_EQ(main->organizer().actualScene(), "FXBOX");
    const plat::Point editorAt = centreOf("FX_WAVEEDITOR");
    std::string name = sample;
    main->DropSample(editorAt.x, editorAt.y, name);
    ASSERT_TRUE(runFor(200));
    ASSERT_GT(control().UserFunction("GetLengthSamples"), 1000);
  }

  static constexpr double kHeard = 1e-3;  // a sample value above this is heard
  std::filesystem::path out_ = root.path() / "heard.wav";
};

// How a moved control changes what is heard.
enum class Change { Quieter, Louder, Darker, Brighter, Wider, Tail, Higher, Lower, Longer };

struct Row {
  const char* control;
  std::function<void()> move, moveBack;
  Change change;
};

void expectChange(const Row& row, const Heard& before, const Heard& after) {
  SCOPED_TRACE(row.control);
  switch (row.change) {
    case Change::Quieter:
      EXPECT_LT(after.level, before.level * 0.8);
      EXPECT_GT(after.level, before.level * 0.1) << "quieter, not gone";
      break;
    case Change::Louder:
      EXPECT_GT(after.level, before.level * 1.25);
      break;
    case Change::Darker:
      EXPECT_LT(after.brightness, before.brightness * 0.9);
      break;
    case Change::Brighter:
      EXPECT_GT(after.brightness, before.brightness * 1.15);
      break;
    case Change::Wider:
      EXPECT_GT(after.width, before.width + 0.05);
      break;
    case Change::Tail:
      EXPECT_GT(after.tail, before.tail + 0.05);
      break;
    case Change::Higher:
      EXPECT_GT(after.pitch, before.pitch * 1.5);
      break;
    case Change::Lower:
      EXPECT_LT(after.pitch, before.pitch / 1.5);
      break;
    case Change::Longer:
      EXPECT_GT(after.length, before.length * 1.3);
      break;
  }
}

TEST_F(SoundControls, WhatIsHeardFollowsEachControl) {
  const AudioOutSetting setting(out_);
  started(false);
  ASSERT_TRUE(runFor(300));
  const auto click = [&](std::initializer_list<const char*> elements) {
    for (const char* e : elements) run(clickAt(e), 200);
  };
  // A preset list opened, `downs` entries down, and taken with a second click.
  const auto pick = [&](const char* combo, int downs) {
    std::string lines = clickAt(combo);
    for (int i = 0; i < downs; ++i) lines += press("DOWN");
    run(lines + clickAt(combo), 400);
  };
  // A slider's head dragged from its middle to a point of it (fractions of its size).
  const auto slide = [&](const char* element, double across, double down) {
    run(drag(centreOf(element), pointIn(element, across, down)), 300);
  };
  // Each row's control moved, the sound played and measured, the control moved back.
  const auto checkRows = [](std::span<const Row> rows, const Heard& before, const std::function<Heard()>& play) {
    for (const Row& row : rows) {
      row.move();
      const Heard moved = play();
      row.moveBack();
      expectChange(row, before, moved);
    }
  };
  const auto toMain = [&] { run("key down SHIFT\nkey down A\nkey up A\nkey up SHIFT\nwait 100\n", 300); };

  // The song on the mixer: each master effect and the equaliser.
  click({"MA_MIXER"});
  ASSERT_EQ(main->organizer().actualScene(), "MIXER");
  const Heard song = listen();
  ASSERT_GT(song.level, 0.01) << "the song is heard";
  const Row mixerRows[] = {
      {"mixer echo", [&] { click({"MX_ECHO_ON"}); }, [&] { click({"MX_ECHO_ON"}); }, Change::Tail},
      {"mixer reverb", [&] { click({"MX_REVERB_ON"}); }, [&] { click({"MX_REVERB_ON"}); }, Change::Tail},
      {"mixer chorus", [&] { click({"MX_CHORUS_ON"}); }, [&] { click({"MX_CHORUS_ON"}); }, Change::Wider},
      {"mixer equaliser",
       [&] {
         click({"MX_EFF_BOOSTER"});
         pick("MX_COMBOBOX_EQ", 1);  // the low-pass curve
       },
       [&] { click({"MX_EQ_ON"}); }, Change::Darker},
      {"mixer compressor", [&] { click({"MX_COMPRESSOR_ON"}); }, [&] { click({"MX_COMPRESSOR_ON"}); }, Change::Louder},
      {"mixer stereo width",
       [&] {
         click({"MX_STEREOWIDE_ON"});
         slide("MX_STEREOWIDE_INTENSITY", 0.95, 0.5);
       },
       [&] { click({"MX_STEREOWIDE_ON"}); }, Change::Wider},
  };
  checkRows(mixerRows, song, [&] { return listen(); });

  // The song on the main scene: the master volume, and a clip's volume. Its
  // first bar holds one clip, the one whose volume is turned down: what is
  // heard there is that clip.
  toMain();
  const Heard atMain = listen();
  ASSERT_GT(atMain.level, 0.01) << "the first clip is heard";
  const plat::Point volume = centreOf("MA_VOLUME");
  const plat::Point clip =
      plat::gui::ws().clientToScreen(static_cast<plat::gui::Hwnd>(plat::audioengine::arrangerWindow()), {20, 32});
  const Row mainRows[] = {
      {"master volume",
       [&] {
         run(drag(volume, {volume.x, volume.y + 72}), 300);
       },
       [&] {
         run(drag(volume, {volume.x, volume.y - 72}), 300);
       },
       Change::Quieter},
      {"clip volume",
       [&] {
         // The slider opens with its head under the pointer, at the clip's volume (0.6);
         // 20 px down is about a third less.
         run("move " + pointText(clip) + "\ndown right\nup right\nwait 100\n", 200);
         const plat::Point at = plat::gui::ws().cursorPos();
         run(drag(at, {at.x, at.y + 20}), 300);
       },
       [] {}, Change::Quieter},
  };
  checkRows(mainRows, atMain, [&] { return listen(); });

  // A sample in the effects studio: its effects.
  openWith("Warm Pad");
  const Heard sample = listen();
  ASSERT_GT(sample.level, 0.01) << "the sample is heard";
  const Row studioRows[] = {
      {"studio equaliser",
       [&] {
         click({"FX_FXEQ", "FX_EQ_ON"});
         slide("FX_EQ_11", .5, .05);
       },
       [&] { click({"FX_EQ_ON"}); }, Change::Brighter},
      {"studio reverb",
       [&] {
         click({"FX_FXPOWERSWEEP", "FX_REVERB_ON"});
         slide("FX_REVERB_VOLUME", .95, .5);
       },
       [&] { click({"FX_REVERB_ON"}); }, Change::Louder},
      {"studio chorus",
       [&] {
         click({"FX_CHORUS_ON"});
         slide("FX_CHORUS_DRIVE", .95, .5);
       },
       [&] { click({"FX_CHORUS_ON"}); }, Change::Wider},
      {"studio overdrive",
       [&] {
         click({"FX_OVERDRIVE_ON"});
         slide("FX_OVERDRIVE_DRIVE", .95, .5);
       },
       [&] { click({"FX_OVERDRIVE_ON"}); }, Change::Brighter},
      {"studio power sweep",
       [&] {
         click({"FX_POWERSWEEP_ON"});
         slide("FX_POWERSWEEP_CUTOFF", .05, .5);
       },
       [&] { click({"FX_POWERSWEEP_ON"}); }, Change::Darker},
      {"studio harmonizer",
       [&] {
         click({"FX_FXVOCODER", "FX_HARMONIZER_PLUS12"});
       },
       [&] { click({"FX_HARMONIZER_ON"}); }, Change::Brighter},
      // A kick as the carrier: the pad speaks with the kick's low thump.
      {"studio vocoder",
       [&] {
         const plat::Point carrierAt = centreOf("FX_VOCODERWAVE");
         std::string carrier = "Kick";
         main->DropSample(carrierAt.x, carrierAt.y, carrier);
         ASSERT_TRUE(runFor(200));
       },
       [&] { click({"FX_VOCODER_ON"}); }, Change::Lower},
      // The time and tune pad's top: an octave up.
      {"studio tune",
       [&] {
         click({"FX_FXTIME"});
         slide("FX_TIMEANDTUNE", .5, .02);
       },
       [&] { click({"FX_TIME_ON"}); }, Change::Higher},
  };
  checkRows(studioRows, sample, [&] { return listen(); });

  // A kick, played once to its end: the echo's repeats and the time stretch.
  openWith("Kick");
  const Heard kick = hit();
  ASSERT_GT(kick.level, 0.01) << "the kick is heard";
  const Row kickRows[] = {
      {"studio echo",
       [&] {
         click({"FX_FXPOWERSWEEP", "FX_ECHO_ON"});
         slide("FX_ECHO_VOLUME", .95, .5);
       },
       [&] { click({"FX_ECHO_ON"}); }, Change::Tail},
      // The time and tune pad's left edge: half the tempo.
      {"studio time stretch",
       [&] {
         click({"FX_FXTIME"});
         slide("FX_TIMEANDTUNE", .02, .5);
       },
       [&] { click({"FX_TIME_ON"}); }, Change::Longer},
  };
  checkRows(kickRows, kick, [&] { return hit(); });
}

}  // namespace
