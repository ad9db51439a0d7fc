// The text-to-speech control on espeak-ng: its voices and ranges, speech
// rendered into a wave file (sound, not silence, of a length that fits the
// text, the two channel levels, the speed), the end of speaking reported from
// the message loop, and the 22 to 44 kHz conversion of the rendered file.
// Nothing here depends on the exact samples a version of espeak-ng makes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/media/WaveEmbed.h"
#include "platform/media/WaveFile.h"
#include "platform/xvoice/SpeechControl.h"
#include "support/world/HeadlessWorld.h"

namespace {

using plat::media::Pcm16;
using plat::xvoice::SpeechControl;

constexpr const char* kSentence = "Play your music loud, and let the voice generator speak.";

// Root mean square of one channel, counted from 0. The samples are interleaved, so the walk starts
// at the channel's own offset and steps by the number of channels. A recording without samples
// gives 0 instead of a division by zero.
double rms(const Pcm16& p, int channel) {
  double sum = 0.0;
  int64_t n = 0;
  for (std::size_t i = std::size_t(channel); i < p.samples.size(); i += std::size_t(p.channels), ++n)
    sum += double(p.samples[i]) * p.samples[i];
  return n > 0 ? std::sqrt(sum / double(n)) : 0.0;
}

double seconds(const Pcm16& p) { return p.rate > 0 ? double(p.frames()) / p.rate : 0.0; }

// Opens a fresh control for each test and counts its end reports in finished. The clock moves only
// when pump advances it, so the tests decide how much speaking time has passed.
class SpeechControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control = plat::xvoice::openSpeechControl();
    ASSERT_NE(control, nullptr) << "espeak-ng and its voice data are installed";
    control->onFinished = [this] { ++finished; };
  }
  // Passes of the message loop while the clock moves on by `ms`.
  void pump(uint32_t ms) {
    // Steps of 10 ms, with messages handled after each, so that timed work comes due in order. A
    // length that is no multiple of 10 is rounded up: 25 ms moves the clock by 30.
    for (uint32_t t = 0; t < ms; t += 10) {
      plat::clock::advance(10);
      plat::gui::ws().processPendingMessagesOnce();
    }
    plat::gui::ws().processPendingMessagesOnce();
  }
  // Reads the file straight after speak, without a pass of the message loop: the samples have to
  // be on disk when speak returns. The end report is still outstanding then.
  Pcm16 render(const std::string& text, const std::string& path = "C:\\speech.wav") {
    control->setOutputTarget(path);
    control->speak(text);
    Pcm16 p;
    EXPECT_TRUE(plat::media::readWaveFile(path, p)) << text;
    return p;
  }

  // Declared before control, so it is destroyed after it and outlives it.
  testsupport::HeadlessWorld world{1000, testsupport::HeadlessWorld::Root::Empty};
  std::unique_ptr<SpeechControl> control;
  int finished = 0;
};

TEST_F(SpeechControlTest, TheVoicesAreNamedWithTheEnglishOnesFirst) {
  const int32_t n = control->voiceCount();
  ASSERT_GT(n, 2);
  EXPECT_NE(control->voiceName(1).find("English"), std::string::npos) << control->voiceName(1);
  EXPECT_NE(control->voiceName(2).find("English"), std::string::npos) << control->voiceName(2);
  for (int32_t i = 1; i <= n; ++i) EXPECT_FALSE(control->voiceName(i).empty()) << i;
  // Numbers run from 1 to n; those just outside get an empty name.
  for (int32_t outside : {0, -1, n + 1}) EXPECT_EQ(control->voiceName(outside), "") << outside;
}

TEST_F(SpeechControlTest, EachRangeGoesUpFromItsStart) {
  struct Range {
    const char* name;
    int32_t atMin, atMax;
  };
  for (const Range r : {Range{"speed", control->speedAtMin(), control->speedAtMax()},
                        Range{"pitch", control->pitchAtMin(), control->pitchAtMax()},
                        Range{"volume 1", control->volume1AtMin(), control->volume1AtMax()},
                        Range{"volume 2", control->volume2AtMin(), control->volume2AtMax()}}) {
    // Strictly less, so a range of one single value fails too.
    EXPECT_LT(r.atMin, r.atMax) << r.name;
  }
}

TEST_F(SpeechControlTest, ATextIsRenderedAsSpeechAt22kHzAndTheEndIsReportedFromTheMessageLoop) {
  const Pcm16 p = render(kSentence);
  EXPECT_EQ(p.rate, 22050);
  EXPECT_EQ(p.channels, 2);
  // About ten words at the middle speed: some seconds, not a blip and not minutes.
  EXPECT_GT(seconds(p), 1.5);
  EXPECT_LT(seconds(p), 10.0);
  EXPECT_GT(rms(p, 0), 500.0) << "speech, not silence";
  EXPECT_EQ(finished, 0) << "the end comes through the message loop";
  pump(50);
  EXPECT_EQ(finished, 1);
}

TEST_F(SpeechControlTest, LongerTextsTakeLongerAndFasterSpeechIsShorter) {
  const double one = seconds(render("Hello."));
  const double three = seconds(render("Hello. Hello. Hello. Hello. Hello. Hello."));
  // Six times the word has to last more than twice as long as one, which leaves room for the
  // pauses and silence around it.
  EXPECT_GT(three, one * 2.0);
  control->setSpeed(control->speedAtMin());
  const double slow = seconds(render(kSentence));
  // The tag sets the speed in the text engine's place of setSpeed, with the same scale of values.
  control->injectTag("\\SPD=" + std::to_string(control->speedAtMax()));
  const double fast = seconds(render(kSentence));
  EXPECT_LT(fast, slow * 0.6);
}

TEST_F(SpeechControlTest, TheTwoVolumesAreTheChannelLevels) {
  control->setVolume1(0);
  control->setVolume2(100);
  const Pcm16 right = render(kSentence);
  // Volume 1 at 0 must leave channel 0 with exact zeros, not just quiet.
  EXPECT_EQ(rms(right, 0), 0.0);
  EXPECT_GT(rms(right, 1), 500.0);
  // One tag sets both channels, undoing the 0 and the 100 from above.
  control->injectTag("\\vol=50");
  const Pcm16 half = render(kSentence);
  // Channel 0 at 50 is held against channel 1 at 100. If that had a level of 2000, this one has to
  // lie within 100 of 1000.
  EXPECT_NEAR(rms(half, 0), rms(right, 1) / 2.0, rms(right, 1) * 0.05);
  EXPECT_NEAR(rms(half, 1), rms(half, 0), 1.0);
}

TEST_F(SpeechControlTest, SpeakingAloudEndsAfterItsLengthUnlessStopped) {
  const double length = seconds(render(kSentence));
  // Lets the report of the rendering arrive before the counter is reset; otherwise it would be
  // counted as the end of the speech below.
  pump(50);
  finished = 0;
  control->setOutputTarget("");
  control->speak(kSentence);
  // For a text of 3 seconds this stops at 2700 ms, still before the end; the 400 ms that follow
  // reach 3100 ms, just past it.
  pump(static_cast<uint32_t>(length * 1000.0) - 300);
  EXPECT_EQ(finished, 0) << "still speaking";
  pump(400);
  EXPECT_EQ(finished, 1);
  control->speak(kSentence);
  control->stop();
  pump(static_cast<uint32_t>(length * 1000.0) + 100);
  // The count stays at the 1 from the earlier speech even after the full length has passed.
  EXPECT_EQ(finished, 1) << "a stopped voice reports no end";
}

TEST_F(SpeechControlTest, ARenderingThatCannotBeWrittenStillEnds) {
  control->setOutputTarget("C:\\no such folder\\speech.wav");
  control->speak(kSentence);
  pump(50);
  // The end is reported despite the failed write, so a caller waiting for it does not hang.
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(plat::files::fileExists("C:\\no such folder\\speech.wav"));
}

TEST_F(SpeechControlTest, TheRenderedFileIsConvertedTo44kHz) {
  const Pcm16 speech = render(kSentence);
  ASSERT_EQ(plat::media::fnConvert22KTo44K("C:\\speech.wav", "C:\\speech44.wav"), 1);
  Pcm16 p;
  ASSERT_TRUE(plat::media::readWaveFile("C:\\speech44.wav", p));
  EXPECT_EQ(p.rate, 44100);
  EXPECT_EQ(p.channels, 2);
  // Twice the rate for the same duration means twice the frames, with 64 frames of leeway.
  EXPECT_NEAR(double(p.frames()), double(speech.frames()) * 2.0, 64.0);
  EXPECT_NEAR(rms(p, 0), rms(speech, 0), rms(speech, 0) * 0.1);
  struct Case {
    const char* source;
    const char* target;
  };
  for (const Case c :
       {Case{"C:\\missing.wav", "C:\\out1.wav"}, Case{"C:\\speech.wav", "C:\\no such folder\\out.wav"}}) {
    // First a source that is not there, then a target whose folder is not there. Both return 0 and
    // leave no file behind.
    EXPECT_EQ(plat::media::fnConvert22KTo44K(c.source, c.target), 0) << c.source;
    EXPECT_FALSE(plat::files::fileExists(c.target)) << c.target;
  }
}

}  // namespace
