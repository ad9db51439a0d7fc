// The media control interface stand-in: a CD drive with no disc, and WAV
// files played under an alias on the millisecond clock.
#include <cstring>
#include <string>

#include "MediaFixture.h"

namespace {

using namespace plat::media;
using mediatest::Answer;
using mediatest::send;

// Sends command strings to the media control interface and checks the error code, the answer text
// and the device state behind them. That state outlives a single command, so each test is a
// sequence: a device is opened, asked, moved and closed in order, and the fixture resets it around
// every test. Time passes only where a test advances the fake clock, which makes positions exact
// to the millisecond. In the CD cases a refused command leaves the buffer of spaces untouched, so
// kSpaces tells a refusal from a success with an empty answer.
const std::string kSpaces(128, ' ');

using Mci = MediaFixture;

TEST_F(Mci, CdDriveAnswersAsADriveWithoutADisc) {
  struct Case {
    const char* command;
    int32_t error;
    std::string answer;
  } cases[] = {
      {"open cdaudio", kMciOk, ""},
      {"set cdaudio time format milliseconds", kMciOk, ""},
      {"Status CDaudio media present", kMciOk, "false"},
      {"Status CDaudio number of tracks", kMciErrDeviceNotReady, kSpaces},
      {"status cdaudio length", kMciErrDeviceNotReady, kSpaces},
      {"status cdaudio position", kMciErrDeviceNotReady, kSpaces},
      {"status cdaudio position track 2", kMciErrDeviceNotReady, kSpaces},
      {"status cdaudio current track", kMciErrDeviceNotReady, kSpaces},
      {"play cdaudio from 1000", kMciErrDeviceNotReady, kSpaces},
      {"seek cdaudio to 0", kMciErrDeviceNotReady, kSpaces},
      {"pause cdaudio", kMciErrDeviceNotReady, kSpaces},
      {"stop cdaudio", kMciOk, ""},
      {"close cdaudio", kMciOk, ""},
      {"eject cdaudio", kMciErrUnrecognizedCommand, kSpaces},
      {"status nosuchdevice length", kMciErrInvalidDevice, kSpaces},
  };
  // The rows run in order against one drive. Stop succeeds even without a disc, while play, seek
  // and pause are refused, and the mixed case of some rows shows that the device name matches in
  // either case.
  for (const Case& c : cases) {
    const Answer a = send(c.command);
    EXPECT_EQ(a.error, c.error) << c.command;
    EXPECT_EQ(a.text, c.answer) << c.command;
  }
}

TEST_F(Mci, CdDoorOpensAndCloses) {
  EXPECT_FALSE(mciState().cdDoorOpen);
  EXPECT_EQ(send("Set CDaudio door open").error, kMciOk);
  EXPECT_TRUE(mciState().cdDoorOpen);
  EXPECT_EQ(send("status cdaudio mode").text, "open");
  EXPECT_EQ(send("Set CDaudio door closed").error, kMciOk);
  EXPECT_FALSE(mciState().cdDoorOpen);
  EXPECT_EQ(send("Status CDaudio media present").text, "false");
}

TEST_F(Mci, WaveFilePlaysOnTheClockAndStopsAtItsLength) {
  // 44100 frames at 22050 a second make 2000 ms; the space in the name needs the quotes in the
  // open command.
  writeTone("C:\\w\\two seconds.wav", 22050, 1, 44100);
  ASSERT_EQ(send("open \"C:\\w\\two seconds.wav\" alias wAudio").error, kMciOk);
  EXPECT_EQ(mciState().waveAlias, "wAudio");
  EXPECT_EQ(send("set wAudio time format milliseconds").error, kMciOk);
  EXPECT_EQ(send("status wAudio length").text, "2000");
  EXPECT_EQ(send("status wAudio position").text, "0");

  EXPECT_EQ(send("play wAudio from 500").error, kMciOk);
  plat::clock::advance(300);
  EXPECT_EQ(send("status wAudio position").text, "800");
  EXPECT_EQ(send("status wAudio mode").text, "playing");
  EXPECT_FALSE(mciState().waveSounding);  // the fake clock never sounds

  send("pause wAudio");
  plat::clock::advance(400);
  EXPECT_EQ(send("status wAudio position").text, "800");
  EXPECT_EQ(send("status wAudio mode").text, "paused");
  send("resume wAudio");
  // 800 + 5000 would be 5800, far past the 2000 ms of the file.
  plat::clock::advance(5000);
  // The position stops at the length and the file stops playing.
  EXPECT_EQ(send("status wAudio position").text, "2000");
  EXPECT_EQ(send("status wAudio mode").text, "stopped");

  EXPECT_EQ(send("seek wAudio to 250").error, kMciOk);
  EXPECT_EQ(send("status wAudio position").text, "250");
  // One millisecond past the length is refused and moves nothing: the plain play after it starts
  // from 250, and 100 ms later the stop holds 350 while the clock runs on.
  EXPECT_EQ(send("play wAudio from 2001").error, kMciErrOutOfRange);
  send("play wAudio");
  plat::clock::advance(100);
  send("stop wAudio");
  plat::clock::advance(100);
  EXPECT_EQ(send("status wAudio position").text, "350");
  EXPECT_EQ(send("close wAudio").error, kMciOk);
  EXPECT_EQ(mciState().waveAlias, "");
  EXPECT_EQ(send("status wAudio position").error, kMciErrInvalidDevice);
}

TEST_F(Mci, OneWaveFileOpenAtATime) {
  writeTone("C:\\w\\a.wav", 44100, 2, 4410);
  writeTone("C:\\w\\b.wav", 44100, 2, 4410);
  temp_.write("c/w/text.wav", "no wave in here");
  struct Case {
    const char* command;
    int32_t error;
  } refused[] = {
      {"open \"C:\\w\\missing.wav\" alias wAudio", kMciErrFileNotFound},
      {"open \"C:\\w\\text.wav\" alias wAudio", kMciErrInvalidDevice},
      {"open \"C:\\w\\a.wav\" type sequencer alias wAudio", kMciErrInvalidDevice},
  };
  // None of these may hold the alias, since the open after them uses the same one.
  for (const Case& c : refused) EXPECT_EQ(send(c.command).error, c.error) << c.command;

  ASSERT_EQ(send("open \"C:\\w\\a.wav\" type waveaudio alias wAudio").error, kMciOk);
  EXPECT_EQ(send("open \"C:\\w\\b.wav\" alias wAudio").error, kMciErrDuplicateAlias);
  EXPECT_EQ(mciState().wavePath, "C:\\w\\a.wav");
  EXPECT_EQ(send("status wAudio length").text, "100");
  // "close all" releases every device.
  send("open cdaudio");
  EXPECT_EQ(send("close all").error, kMciOk);
  EXPECT_EQ(mciState().waveAlias, "");
  EXPECT_FALSE(mciState().cdOpen);
  EXPECT_EQ(send("open \"C:\\w\\b.wav\" alias wAudio").error, kMciOk);
}

TEST_F(Mci, AnswerIsCutToTheBufferLength) {
  writeTone("C:\\w\\long.wav", 8000, 1, 8000 * 1234);
  send("open \"C:\\w\\long.wav\" alias wAudio");
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  // The length is 1234 seconds, so "1234000" in full; a buffer length of 4 leaves room for three
  // digits and the closing zero, and the byte after them must stay as it was.
  EXPECT_EQ(mciSendString("status wAudio length", buffer, 4, 0), kMciOk);
  EXPECT_EQ(std::string(buffer), "123");
  EXPECT_EQ(buffer[4], 'x');
}

}  // namespace
