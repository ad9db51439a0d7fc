// The audio-CD player on a drive without a disc and on a drive that answers
// from a table, and the WAV player on the media interface's clock.
#include <map>
#include <string>
#include <vector>

#include "MixFixture.h"
#include "engine/qb_WavPlayer.h"
#include "engine/qb_cdPlayer.h"
#include "platform/media/Mci.h"
#include "platform/media/WaveFile.h"

namespace {

namespace files = plat::files;

// The recording studio and scene organizer as the players meet them.
class StudioSide : public MediaNeighbours {
 public:
  CDTrackTiming timing;
  bool fill = false, grab = false;
  std::string scene = "MAIN";
  std::vector<std::string> log;

  CDTrackTiming& cdTrackTiming() override { return timing; }
  bool fillList() override { return fill; }
  void setFillList(bool on) override { fill = on; }
  bool grabPlay() override { return grab; }
  void FillTitleList() override { log.push_back("FillTitleList"); }
  void stopTake() override { log.push_back("stopTake"); }
  std::string actualScene() override { return scene; }
  void clearSoundBlockSearchDone() override { log.push_back("clearSoundBlockSearchDone"); }
};

// A media interface answering from a table (command -> answer); every command is written down.
struct TableMci {
  std::map<std::string, std::string> answers;
  std::vector<std::string> sent;
  MciSendString sender() {
    return [this](const char* command, char* answer, int32_t length, int32_t) {
      sent.push_back(command);
      auto it = answers.find(command);
      if (it == answers.end()) return 263;
      const std::string& a = it->second;
      const std::size_t n = std::min(a.size(), static_cast<std::size_t>(length - 1));
      a.copy(answer, n);
      answer[n] = '\0';
      return 0;
    };
  }
};

class MediaPlayers : public MixFixture {
 protected:
  void SetUp() override {
    MixFixture::SetUp();
    plat::media::resetMciForTests();
  }
  void TearDown() override {
    plat::media::resetMciForTests();
    MixFixture::TearDown();
  }
  // The calls the wait cursor makes, one word each ("UB_MausUhr", "UB_MausZeiger").
  std::vector<std::string> cursorCalls() {
    std::vector<std::string> out;
    for (const std::string& c : dialog_.calls)
      if (c.rfind("UniversalBefehl ", 0) == 0) out.push_back(c.substr(16));
    return out;
  }
  static bool doorOpen() { return plat::media::mciState().cdDoorOpen; }

  StudioSide studio_;
};

// ---------------------------------------------------------------- CD player

TEST_F(MediaPlayers, CdPlayerWithoutADisc) {
  qb_cdPlayer cd(foundation_);
  cd.setNeighbours(&studio_);
  EXPECT_FALSE(cd.CDIsReady());
  EXPECT_EQ(cd.GetTrackNumber(), 0);
  EXPECT_EQ(cd.GetCDPosition(), 0);

  // The eject button opens and closes the empty drive in turn, and never fills the title list.
  struct Press {
    bool doorOpen;
    bool tryAfter;
  } presses[] = {{true, true}, {false, false}, {true, true}, {false, false}};
  for (const Press& p : presses) {
    cd.EjectCD();
    EXPECT_EQ(doorOpen(), p.doorOpen);
    EXPECT_EQ(cd.try_, p.tryAfter);
  }
  EXPECT_TRUE(studio_.fill);
  EXPECT_EQ(std::count(studio_.log.begin(), studio_.log.end(), "FillTitleList"), 0);
  EXPECT_EQ(std::count(studio_.log.begin(), studio_.log.end(), "clearSoundBlockSearchDone"), 4);

  // Before grabbing: the door opens and the user is asked for a disc.
  dialog_.calls.clear();
  studio_.log.clear();
  cd.EjectCDb4Play();
  EXPECT_TRUE(doorOpen());
  EXPECT_EQ(dialog_.calls, (std::vector<std::string>{"ShowMessage <M_TITLE>|<M_INSERT_AUDIOCD>|<M_OK>||||0"}));
  // Enter presses OK, which tries again; Esc only closes.
  const Question asked = dialog_.asked;
  EXPECT_EQ(asked.enter, 1);
  EXPECT_EQ(asked.esc, 0);
  ASSERT_TRUE(asked.answer);
  asked.answer({2, "", false});
  asked.answer({3, "", false});
  EXPECT_TRUE(doorOpen());
  EXPECT_TRUE(studio_.log.empty());
  asked.answer({1, "", false});
  EXPECT_FALSE(doorOpen());
  EXPECT_EQ(studio_.log, std::vector<std::string>{"FillTitleList"});

  // Opening a track of no disc: the track is past the count, its length stays.
  studio_.timing = {1, 0, 500, 7.0, 8.0, 9, 9};
  cd.OpenTitel();
  EXPECT_TRUE(plat::media::mciState().cdOpen);
  EXPECT_EQ(studio_.timing.playLength, 7.0);
  EXPECT_EQ(studio_.timing.wength, 8.0);
  EXPECT_EQ(studio_.timing.offsetTitel, 0);
  EXPECT_EQ(studio_.timing.playPosCD, 500);
  cd.CloseCD();
  EXPECT_FALSE(plat::media::mciState().cdOpen);
}

TEST_F(MediaPlayers, CdTrackTiming) {
  TableMci drive;
  drive.answers = {{"status cdaudio position track 1", "2000"},
                   {"status cdaudio position track 2", "242000"},
                   {"status cdaudio position track 3", "300000"},
                   {"status cdaudio length", "400000"},
                   {"status cdaudio position", "250000"}};
  qb_cdPlayer cd(foundation_, drive.sender());
  cd.setNeighbours(&studio_);
  struct Case {
    int32_t sel, count, posInTrack;
    double playLength, wength;
    int32_t offset, playPosCD;
  } cases[] = {
      {1, 3, 100, 240000.0, 1.5, 2000, 2100},      // up to the next track's start
      {3, 3, 0, 100000.0, 0.625, 300000, 300000},  // the last track: up to the disc's length
      {4, 3, -1, 100000.0, 0.625, 0, -1},          // past the count: length and wength stay
  };
  for (const Case& c : cases) {
    studio_.timing.selTitel = c.sel;
    studio_.timing.numberOfTitel = c.count;
    studio_.timing.playPosTitel = c.posInTrack;
    cd.OpenTitel();
    EXPECT_EQ(studio_.timing.playLength, c.playLength) << c.sel;
    EXPECT_EQ(studio_.timing.wength, c.wength) << c.sel;
    EXPECT_EQ(studio_.timing.offsetTitel, c.offset) << c.sel;
    EXPECT_EQ(studio_.timing.playPosCD, c.playPosCD) << c.sel;
  }
  EXPECT_EQ(cd.GetPlayPosCD(2), 8000.0);
  EXPECT_EQ(drive.sent[0], "open cdaudio");
  EXPECT_EQ(drive.sent[1], "set cdaudio time format milliseconds");
}

TEST_F(MediaPlayers, OnlyATrueAnswerIsADisc) {
  for (const char* answer : {"", "unknown", "not ready"}) {
    TableMci drive;
    drive.answers = {
        {"Status CDaudio media present", answer}, {"Set CDaudio door open", ""}, {"Set CDaudio door closed", ""}};
    qb_cdPlayer cd(foundation_, drive.sender());
    cd.setNeighbours(&studio_);
    studio_.log.clear();
    dialog_.calls.clear();
    EXPECT_FALSE(cd.CDIsReady()) << answer;
    cd.EjectCD();  // the door opens as for an empty drive; no title list of a disc that is not there
    EXPECT_EQ(drive.sent.back(), "Set CDaudio door open") << answer;
    EXPECT_TRUE(cd.try_) << answer;
    cd.EjectCDb4Play();  // the user is asked for a disc
    EXPECT_EQ(std::count(studio_.log.begin(), studio_.log.end(), "FillTitleList"), 0) << answer;
    EXPECT_EQ(dialog_.calls.size(), 1u) << answer;  // the question, once
  }
  // A disc that says so is ejected, and closing the door on one fills the list.
  TableMci drive;
  drive.answers = {
      {"Status CDaudio media present", "TRUE"}, {"Set CDaudio door open", ""}, {"Set CDaudio door closed", ""}};
  qb_cdPlayer cd(foundation_, drive.sender());
  cd.setNeighbours(&studio_);
  studio_.log.clear();
  EXPECT_TRUE(cd.CDIsReady());
  cd.EjectCD();
  EXPECT_EQ(drive.sent.back(), "Set CDaudio door open");
  cd.EjectCDb4Play();
  EXPECT_EQ(studio_.log.back(), "FillTitleList");
}

TEST_F(MediaPlayers, CdCommandsShowTheHourglassUnlessQuiet) {
  qb_cdPlayer cd(foundation_);
  cd.setNeighbours(&studio_);
  struct Case {
    const char* name;
    bool grab, fill;
    std::function<void()> call;
    bool hourglass;
  } cases[] = {
      {"play", false, false, [&] { cd.PlayFromPosition(10); }, true},
      {"open", false, false, [&] { cd.OpenTitel(); }, true},
      {"play while grabbing", true, false, [&] { cd.PlayFromPosition(10); }, false},
      {"play while filling the list", false, true, [&] { cd.PlayCD(); }, false},
      {"seek", false, false, [&] { cd.SeekToPosition(10); }, false},
      {"disc present", false, false, [&] { cd.CDIsReady(); }, false},
      {"track count", false, false, [&] { cd.GetTrackNumber(); }, false},
  };
  for (const Case& c : cases) {
    studio_.grab = c.grab;
    studio_.fill = c.fill;
    dialog_.calls.clear();
    c.call();
    const std::vector<std::string> calls = cursorCalls();
    if (c.hourglass) {
      ASSERT_FALSE(calls.empty()) << c.name;
      EXPECT_EQ(calls.front(), "UB_MausUhr") << c.name;
      EXPECT_EQ(calls.back(), "UB_MausZeiger") << c.name;
    } else {
      EXPECT_TRUE(calls.empty()) << c.name;
    }
  }
}

// ---------------------------------------------------------------- WAV player

class WavPlayer : public MediaPlayers {
 protected:
  void SetUp() override {
    MediaPlayers::SetUp();
    plat::media::Pcm16 pcm;
    pcm.rate = 8000;
    pcm.channels = 1;
    pcm.samples.assign(16000, 100);  // two seconds
    ASSERT_TRUE(plat::media::writeWaveFile("C:\\Samples\\take.wav", pcm));
  }
};

TEST_F(WavPlayer, PlaysToTheEndAndStops) {
  qb_WavPlayer player(foundation_, &studio_);
  player.PlayerStart("C:\\Samples\\take.wav");
  EXPECT_TRUE(player.isPlaying);
  EXPECT_EQ(player.länge, 2000);
  EXPECT_DOUBLE_EQ(studio_.timing.wength, 2000.0 / 160 / 1000);
  plat::clock::advance(1500);
  player.OnTimer();
  EXPECT_EQ(player.position, 1500);
  EXPECT_TRUE(player.isPlaying);
  plat::clock::advance(600);
  player.OnTimer();  // the end, outside the recording studio: the player stops itself
  EXPECT_FALSE(player.isPlaying);
  EXPECT_EQ(player.position, 0);
  EXPECT_EQ(plat::media::mciState().waveAlias, "");

  // A start after the stop plays from the beginning.
  player.PlayerStart("C:\\Samples\\take.wav");
  plat::clock::advance(100);
  EXPECT_EQ(player.GetPosition(), 100);

  // In the recording studio the end is the studio's Stop instead.
  studio_.scene = "RecordingStudio";
  plat::clock::advance(5000);
  player.OnTimer();
  EXPECT_EQ(studio_.log, std::vector<std::string>{"stopTake"});
  EXPECT_TRUE(player.isPlaying);
}

TEST_F(WavPlayer, EndPastTheLengthIsNoticed) {
  TableMci device;
  device.answers = {{"status wAudio length", "2000"}, {"status wAudio position", "2050"}};
  qb_WavPlayer player(foundation_, &studio_, device.sender());
  player.PlayerStart("C:\\Samples\\take.wav");
  ASSERT_EQ(device.sent.front(), "open \"C:\\Samples\\take.wav\" alias wAudio");
  player.OnTimer();
  EXPECT_FALSE(player.isPlaying);
  EXPECT_EQ(device.sent.back(), "close wAudio");
}

TEST_F(WavPlayer, MissingFilesAndTheSharedAlias) {
  qb_WavPlayer first(foundation_, &studio_), second(foundation_, &studio_);
  second.PlayerStart("C:\\Samples\\gone.wav");
  EXPECT_FALSE(second.isPlaying);
  EXPECT_EQ(dialog_.calls.back(),
            "ShowMessage <M_TITLE>|<M_WAVE_SAMLEPOOL_DELETED>\r\nC:\\Samples\\gone.wav|<M_OK>||||0");

  first.PlayerStart("C:\\Samples\\take.wav");
  second.PlayerStart("C:\\Samples\\take.wav");  // the alias is taken: its open fails silently
  EXPECT_EQ(second.länge, 2000);                // ... and it reads the first one's file
  second.PlayerStop();                          // a stop of any player closes the alias
  EXPECT_EQ(plat::media::mciState().waveAlias, "");

  // A file whose length cannot be read ends at the first check.
  temp_.write("c/Samples/odd.wav", "not a wave file");
  first.PlayerStart("C:\\Samples\\odd.wav");
  EXPECT_EQ(first.länge, 0);
  EXPECT_TRUE(first.isPlaying);
  first.OnTimer();
  EXPECT_FALSE(first.isPlaying);
}

}  // namespace
