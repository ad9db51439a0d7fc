// Playback positions under the fake clock: tempo, pitch, seeking, looping,
// previews, and the new-bar event raised as the playhead crosses a bar.
#include <cmath>

#include "AudioEngineFixture.h"

namespace ae = plat::audioengine;
using engine_test::EngineFixture;
using engine_test::Text;

namespace {

double playPos() {
  double pos = -1;
  ae::GetPlayPos(&pos);
  return pos;
}

void addClip(int32_t track, float pos, double length) {
  Text name("x"), file("");
  ASSERT_EQ(ae::ArrangerCreateNewClip(track, pos, length, name.p(), file.p(), 1, 0, 0, 0, 0, 0, -1), 0);
}

}  // namespace

class Transport : public EngineFixture {};

TEST_F(Transport, PositionAdvancesAtTheTempo) {
  start();
  // One bar is 75600 frames at 44100 Hz at the base tempo: 1714.29 ms.
  struct Case {
    double pitch;
    uint32_t ms;
    double beats;
  } cases[] = {{1.0, 0, 0.0}, {1.0, 1000, 140.0 / 60.0}, {1.0, 12000, 28.0}, {1.5, 1000, 3.5}, {0.5, 3000, 3.5}};
  for (const Case& c : cases) {
    ae::AudioSeekToBar(0);
    ae::SetMasterPitch(c.pitch);
    ae::MainPlay(1);
    plat::clock::advance(c.ms);
    EXPECT_NEAR(playPos(), c.beats, 1e-9) << c.pitch << " " << c.ms;
    ae::MainPlay(0);
  }
  const double stopped = playPos();
  plat::clock::advance(5000);
  EXPECT_EQ(playPos(), stopped);  // a stopped song stays where it is
}

TEST_F(Transport, OneBarTakesSeventyFiveThousandSixHundredFrames) {
  start();
  ae::MainPlay(1);
  plat::clock::advance(1714);  // 75600 / 44.1 = 1714.29 ms
  EXPECT_LT(playPos(), 4.0);
  plat::clock::advance(1);
  EXPECT_GT(playPos(), 4.0);
}

TEST_F(Transport, SeekLoopAndLength) {
  start();
  EXPECT_EQ(ae::GetMixLength(), 0.0);
  addClip(0, 0, 8);
  addClip(5, 10, 4);
  EXPECT_DOUBLE_EQ(ae::GetMixLength(), 3.5);  // the last clip ends at beat 14
  ae::AudioSeekToBar(2);
  EXPECT_EQ(playPos(), 8.0);
  // Looping over beats 4..8: 2 s from beat 8 gives 8 + 4.667, folded into the loop.
  ae::AudioMainLoop(1, 4.0, 8.0);
  ae::AudioSeekToBar(1);
  ae::MainPlay(1);
  plat::clock::advance(2000);
  EXPECT_NEAR(playPos(), 4.0 + std::fmod(2000 * 140.0 / 60000.0, 4.0), 1e-9);
  // The loop markers' own range (-1, -1): the song rounded up to whole bars.
  ae::AudioMainLoop(1, -1, -1);
  ae::AudioSeekToBar(3);
  plat::clock::advance(2000);
  EXPECT_NEAR(playPos(), 12.0 + 2000 * 140.0 / 60000.0 - 16.0, 1e-9);
  ae::AudioMainLoop(0, 0, 0);
  plat::clock::advance(4000);
  EXPECT_GT(playPos(), 8.0);
}

TEST_F(Transport, PreviewsAdvanceTheOfflinePositionForOneBar) {
  start();
  double off = -1;
  ae::GetOfflinePlayPos(&off);
  EXPECT_EQ(off, 0.0);
  ae::HyperPreview();
  plat::clock::advance(1000);
  ae::GetOfflinePlayPos(&off);
  EXPECT_NEAR(off, 140.0 / 60.0, 1e-9);
  plat::clock::advance(5000);
  ae::GetOfflinePlayPos(&off);
  EXPECT_EQ(off, 4.0);  // the preview ended after one bar
  ae::GroovePreview();  // the next starts where the last ended
  plat::clock::advance(1000);
  ae::GetOfflinePlayPos(&off);
  EXPECT_NEAR(off, 4.0 + 140.0 / 60.0, 1e-9);
  double song = -1;
  ae::GetPlayPos(&song);
  EXPECT_EQ(song, 0.0);  // the song did not move
}

TEST_F(Transport, NewBarIsRaisedByTheClockAloneAndStaysUntilCleared) {
  start();
  ae::FlagWord newBar{0}, newTrack{0};
  ae::SetPositionFlags(&newBar, &newTrack);
  ae::MainPlay(1);
  run(1700);  // the engine's timer moves it while messages are pumped, no query needed
  EXPECT_EQ(newBar.load(), 0);
  run(30);
  EXPECT_EQ(newBar.exchange(0), 1);
  run(500);
  EXPECT_EQ(newBar.load(), 0);
  run(1300);
  EXPECT_EQ(newBar.load(), 1);
  run(5000);
  EXPECT_EQ(newBar.load(), 1);  // left set until the program clears it
  int32_t bar = -1, track = -1;
  ae::GetNewPositions(&bar, &track);
  EXPECT_EQ(track, 0);
  EXPECT_GE(bar, 0);
  ae::SeekToTrack(3);
  EXPECT_EQ(newTrack.exchange(0), 1);
  ae::GetNewPositions(&bar, &track);
  EXPECT_EQ(track, 3);
}

TEST_F(Transport, LevelsFollowTheClipsUnderThePlayhead) {
  std::vector<int16_t> loud(2000, 16384);
  writeFile("c/S/loud.wav", engine_test::wavBytes(loud));
  start();
  Text name("loud"), file("C:\\S\\loud.wav");
  ae::ArrangerCreateNewClip(0, 4, 4, name.p(), file.p(), 1, 0, 0, 0, 0, 0, -1);
  double l = -1, r = -1;
  ae::MainPlay(1);
  plat::clock::advance(100);
  ae::GetMasterVolume(&l, &r);
  EXPECT_EQ(l, 0.0);  // nothing under the playhead yet
  ae::AudioSeekToBar(1);
  plat::clock::advance(10);
  ae::GetMasterVolume(&l, &r);
  EXPECT_NEAR(l, 50.0, 0.1);  // percent of full scale
  EXPECT_NEAR(r, 50.0, 0.1);
  ae::MuteTrack(0, 1);
  plat::clock::advance(10);
  ae::GetMasterVolume(&l, &r);
  EXPECT_EQ(l, 0.0);
}
