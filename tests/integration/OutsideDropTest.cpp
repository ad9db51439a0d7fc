// Files dropped on the running program from outside: a wave file dropped on
// the track window becomes a clip at the bar and track under the pointer,
// from anywhere on the computer (drive Z), in any common WAV form, and plays
// there and from a mix saved with it; a file that cannot be taken is named
// with the reason.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>

#include "ProgramFixture.h"
#include "features/samplepool/qb_SamplePool.h"
#include "platform/audioengine/entry/EngineState.h"
#include "platform/files/Files.h"
#include "platform/text/Graphemes.h"
#include "platform/text/Text.h"
#include "support/WaveFiles.h"
#include "ui/qb_DragDrop.h"
#include "features/message/qb_Message.h"

using namespace programtest;

namespace outside_drop {

namespace ae = plat::audioengine;
namespace wave = testsupport::wave;

constexpr int64_t kBarFrames = 75600;  // one bar at the demo tempo, 140 BPM

class OutsideDrop : public ProgramTest {
 protected:
  MCAppMaster2& skin() { return *main->appMaster(); }
  // A screen point inside the track window: `x`, `y` pixels from its top left corner.
  plat::Point inTrackWindow(int x, int y) {
    const int32_t index = skin().GetElementIndex("MA_TRACKWINDOW");
    ElementControl* e = skin().element(index);
    SceneWindow* scene = skin().sceneWindow(skin().GetSceneIndex("MAIN"));
    return plat::gui::ws().clientToScreen(static_cast<plat::gui::Hwnd>(scene->hWnd()), {e->BLeft + x, e->BTop + y});
  }
  // The middle of a track's row, a few pixels into a bar (both from 0).
  plat::Point atBar(int bar, int track) {
    return inTrackWindow(bar * ae::detail::kBarWidth + 5,
                         ae::detail::kRulerHeight + track * ae::detail::kTrackHeight + ae::detail::kTrackHeight / 2);
  }
  void drop(plat::Point at, const std::filesystem::path& host) {
    script("drop " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + host.string() + "\n");
    ASSERT_TRUE(runFor(300));
  }
  std::vector<ae::Clip> clips() { return ae::detail::state().model.song().clips; }
  std::vector<std::string> engineCalls(const std::string& entryPoint) {
    std::vector<std::string> out;
    for (const std::string& call : ae::recordedCalls())
      if (call.substr(0, call.find(',')) == entryPoint) out.push_back(call);
    return out;
  }
  bool noticeShown() {
    auto* message = main->features().find<qb_Message>();
    return message != nullptr && message->messageInUse;
  }
  std::string notice() { return textShown("DB_LABEL2"); }
  void dismissNotice() {
    script("key down RETURN\nkey up RETURN\nwait 100\n");
    ASSERT_TRUE(runFor(300));
  }
  SampleCatalogue& catalogue() { return main->features().find<qb_SamplePool>()->samples.catalogue; }
  const SampleRecord* newest() { return catalogue().record(catalogue().count()); }
  // Where the sound of what was played first sets in, in frames from the
  // file's start: the engine writes silence until something plays.
  static int64_t firstSoundFrame(const wave::Samples& played) {
    for (std::size_t i = 0; i < played.values.size(); ++i)
      if (played.values[i] != 0.0f) return int64_t(i) / played.channels;
    return -1;
  }

  // Files on the computer outside the installation root.
  testsupport::TempDir outside;
};

// Drops on a fresh and on a used installation, each file dropped twice in a
// row on the used one.
class OutsideDropOn : public OutsideDrop, public ::testing::WithParamInterface<Installation> {
 protected:
  // The next place of three bars, left to right and row by row from slot
  // `slot` on, that no clip covers: a drop onto a clip is refused.
  plat::Point freePlace(int& slot) {
    for (;; ++slot) {
      const int bar = slot % 4 * 3, track = slot / 4;
      bool taken = false;
      for (const ae::Clip& c : clips())
        taken = taken || (c.track == track && c.pos < bar * 4 + 12 && bar * 4 < c.end());
      if (!taken) return atBar(bar, track);
    }
  }
};
INSTANTIATE_TEST_SUITE_P(Installations, OutsideDropOn, ::testing::ValuesIn(kBothInstallations), installationName);

TEST_F(OutsideDrop, AWaveFileOnTheTrackWindowBecomesAClipAtThatBarAndTrack) {
  started(false);
  ASSERT_TRUE(runFor(300));
  const std::size_t before = clips().size();
  ae::clearRecordedCalls();
  // A file has no clip picture: the clip starts in the bar and row under the
  // pointer (the first beat of bar 4, the second track), not where the
  // corner of the file icon around the pointer lies.
  drop(atBar(3, 1), root.path() / "c/Quelbo/Morvel4/Program/TonA.Wav");

  const std::vector<std::string> calls = engineCalls("ArrangerCreateNewClipAt");
  ASSERT_EQ(calls.size(), 1u) << "no clip was asked for";
  EXPECT_NE(calls[0].find("TonA"), std::string::npos) << calls[0];
  const std::vector<ae::Clip> after = clips();
  ASSERT_EQ(after.size(), before + 1);
  EXPECT_EQ(after.back().track, 1);
  EXPECT_EQ(after.back().pos, 12.0);
  EXPECT_EQ(after.back().sound.file, "C:\\Quelbo\\Morvel4\\Program\\TonA.Wav");
  EXPECT_FALSE(main->dragWindow().isDrag) << "the drag window closes with the drop";
  EXPECT_FALSE(noticeShown());

  // On screen: the new clip is drawn where it was dropped.
  const std::filesystem::path shot = root.path() / "dropped.png";
  script("screenshot " + shot.string() + "\n");
  ASSERT_TRUE(runFor(100));
  EXPECT_TRUE(std::filesystem::exists(shot));
}

// A file anywhere on the computer is reached through drive Z: dropped, it
// plays at its bar; saved with a mix, it is found again after a restart.
TEST_F(OutsideDrop, AFileFromAnywhereOnTheComputerPlaysAtItsBarAndComesBackWithItsMix) {
  const std::filesystem::path file = outside.path() / "My Sounds" / "Tône und Klang, ein recht langer Name.wav";
  ASSERT_TRUE(wave::writeSine(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, int(kBarFrames)));
  std::filesystem::create_directories(root.path() / "c/Quelbo/Mix");
  std::optional<AudioOutSetting> audio(root.path() / "played.wav");
  started(false);
  ASSERT_TRUE(runFor(300));
  ASSERT_TRUE(clips().empty()) << "no start song here";
  drop(atBar(1, 0), file);
  ASSERT_FALSE(noticeShown()) << notice();
  const std::string onZ = plat::files::toWindows(file);
  ASSERT_EQ(onZ.substr(0, 3), "Z:\\");
  ASSERT_EQ(clips().size(), 1u);
  EXPECT_EQ(clips()[0].sound.file, onZ);
  EXPECT_EQ(clips()[0].pos, 4.0);
  EXPECT_EQ(clips()[0].track, 0);
  ASSERT_NE(newest(), nullptr);
  EXPECT_EQ(newest()->file, onZ) << "the sample is the file itself, not a copy";
  EXPECT_EQ(newest()->length, 4);

  // Played from the start, the sound sets in one bar after Play.
  const auto playedFrom = [&](const std::filesystem::path& played) {
    const int64_t atPlay = wave::read(played).frames();
    clickOn("MA_PLAY");
    EXPECT_TRUE(runFor(3800));  // two bars and a little
    clickOn("MA_PLAY");
    const int64_t first = firstSoundFrame(wave::read(played));
    EXPECT_GT(first, 0) << "nothing was heard";
    return first - atPlay;
  };
  EXPECT_NEAR(double(playedFrom(root.path() / "played.wav")), double(kBarFrames), 4410.0);

  menuEntry(2);  // "Save mix..."
  typeName("outside");
  ASSERT_TRUE(std::filesystem::exists(root.path() / "c/Quelbo/Mix/outside.mix"));

  audio.reset();
  audio.emplace(root.path() / "played again.wav");
  restart();
  menuEntry(1);  // "Load mix..."
  typeName("outside.mix");
  ASSERT_TRUE(runFor(300));
  EXPECT_FALSE(noticeShown()) << "a sound of the mix was not found: " << notice();
  ASSERT_EQ(clips().size(), 1u);
  EXPECT_EQ(clips()[0].sound.file, onZ);
  EXPECT_NEAR(double(playedFrom(root.path() / "played again.wav")), double(kBarFrames), 4410.0);
}

// Every common form of WAV is taken, brought to 16-bit 44.1 kHz where it is
// not, with its right length; what cannot be taken is named with the reason.
// Dropped again, a file is the sample it became, or refused alike.
TEST_P(OutsideDropOn, EveryFormOfWaveIsTakenWithItsLengthOrRefusedWithItsReason) {
  const std::filesystem::path dir = outside.path() / "variants";
  std::filesystem::create_directories(dir);
  const auto written = [&](const std::string& name, int format, int channels, int rate, int64_t frames44) {
    EXPECT_TRUE(wave::writeSine(dir / name, format, channels, rate, int(frames44 * rate / 44100))) << name;
    return dir / name;
  };
  const auto built = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  };
  // A header telling the truth about a file of `dataBytes` sound bytes, the
  // rest left as a hole: the size is real, the disk holds next to nothing.
  const auto sparse = [&](const std::string& name, uint32_t dataBytes) {
    std::ofstream(dir / name, std::ios::binary)
        << "RIFF" + wave::le32(36 + dataBytes) + "WAVE" + wave::fmt(1, 2, 44100, 16) + "data" + wave::le32(dataBytes);
    std::filesystem::resize_file(dir / name, 44 + uintmax_t(dataBytes));
    return dir / name;
  };
  const std::string bar = wave::chunk("data", wave::sine16(int(kBarFrames), 2));
  const std::string list = wave::chunk("LIST", "INFOINAM" + wave::le32(6) + "A tune");
  constexpr int kWav = SF_FORMAT_WAV, kWavEx = SF_FORMAT_WAVEX;
  const char* kNoSound = "This file holds no sound that can be added:";
  const char* kTooShort = "This sound file is too short to be added:";
  const char* kTooLong = "This sound file is too long to be added:";
  struct Case {
    const char* what;
    std::filesystem::path file;
    float length;         // quarter bars; 0 when refused
    int64_t frames;       // at 44.1 kHz, accepted ones
    std::string refusal;  // the notice's first line, refused ones
  };
  const Case cases[] = {
      {"8-bit mono 22.05 kHz", written("u8 mono 22k.wav", kWav | SF_FORMAT_PCM_U8, 1, 22050, kBarFrames), 4, kBarFrames,
       ""},
      {"24-bit stereo 48 kHz", written("24 bit 48k.wav", kWav | SF_FORMAT_PCM_24, 2, 48000, 2 * kBarFrames), 8,
       2 * kBarFrames, ""},
      {"32-bit float stereo 96 kHz", written("float 96k.wav", kWav | SF_FORMAT_FLOAT, 2, 96000, kBarFrames), 4,
       kBarFrames, ""},
      {"32-bit integer mono 44.1 kHz", written("int32.wav", kWav | SF_FORMAT_PCM_32, 1, 44100, kBarFrames), 4,
       kBarFrames, ""},
      {"16-bit mono 44.1 kHz", written("mono.wav", kWav | SF_FORMAT_PCM_16, 1, 44100, 3 * kBarFrames), 12,
       3 * kBarFrames, ""},
      {"extensible header, 16-bit stereo", written("extensible.wav", kWavEx | SF_FORMAT_PCM_16, 2, 44100, kBarFrames),
       4, kBarFrames, ""},
      {"LIST before the format, cue and smpl after the data",
       built("chunks around.wav",
             wave::riff(list + wave::fmt(1, 2, 44100, 16) + bar + wave::chunk("cue ", wave::le32(0)) +
                        wave::chunk("smpl", std::string(36, '\0')))),
       4, kBarFrames, ""},
      {"bext between the format and the data",
       built("bext.wav", wave::riff(wave::fmt(1, 2, 44100, 16) + wave::chunk("bext", std::string(602, ' ')) + bar)), 4,
       kBarFrames, ""},
      {"a text named .wav", built("words.wav", "no sound in here at all"), 0, 0, kNoSound},
      {"an empty file", built("empty.wav", ""), 0, 0, kNoSound},
      {"a header without data", built("no data.wav", wave::riff(wave::fmt(1, 2, 44100, 16))), 0, 0, kNoSound},
      {"a coding no reader knows",
       built("coded.wav", wave::riff(wave::fmt(0x2222, 2, 44100, 16) + wave::chunk("data", std::string(9000, 'x')))), 0,
       0, kNoSound},
      {"500 frames", written("short.wav", kWav | SF_FORMAT_PCM_16, 2, 44100, 500), 0, 0, kTooShort},
      {"3,000 bytes in all",
       built("3000 bytes.wav", wave::riff(wave::fmt(1, 2, 44100, 16) + wave::chunk("data", wave::sine16(739, 2)))), 0,
       0, kTooShort},
      {"2 GiB in the program's own form", sparse("huge.wav", (1u << 31) - 44), 0, 0, kTooLong},
      {"a name holding a backslash", written("back\\slash.wav", kWav | SF_FORMAT_PCM_16, 2, 44100, kBarFrames), 0, 0,
       "This file's name holds a \"\\\": it cannot be added:"},
      {"another kind of sound file", written("tune.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 44100, kBarFrames), 0,
       0, "Only WAV and MP3 sound files can be dropped here."},
  };
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  int slot = 0;  // each on a place of its own
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string sample;  // the file of the sample the first drop made
    repeated(timesOn(GetParam()), [&](int time) {
      const int32_t records = catalogue().count();
      const std::size_t placed = clips().size();
      drop(freePlace(slot), c.file);
      if (!c.refusal.empty()) {
        ASSERT_TRUE(noticeShown()) << "refused without a word";
        EXPECT_EQ(notice(), c.refusal + "\r\n" + plat::files::droppedFile(c.file.string()));
        dismissNotice();
        EXPECT_FALSE(noticeShown());
        EXPECT_EQ(catalogue().count(), records);
        EXPECT_EQ(clips().size(), placed);
        return;
      }
      ASSERT_FALSE(noticeShown()) << notice();
      ASSERT_EQ(catalogue().count(), records + (time == 1 ? 1 : 0)) << "samples in the pool";
      if (time == 1) {
        EXPECT_EQ(newest()->length, c.length);
        sample = newest()->file;
      }
      ASSERT_EQ(clips().size(), placed + 1);
      EXPECT_EQ(clips().back().length, c.length) << "the clip on the arranger";
      EXPECT_EQ(clips().back().sound.file, sample) << "another sample of the file";
      // The sample's file as the engine reads it: the program's rate, the whole length, sound in it.
      const wave::Samples s = wave::read(plat::files::toHost(clips().back().sound.file));
      EXPECT_EQ(s.rate, 44100);
      EXPECT_NEAR(double(s.frames()), double(c.frames), 16.0);
      EXPECT_GT(s.peak(), 0.2f);
    });
  }
}

// A tone of `hz` in a given form (SF_FORMAT_...), one bar long at 44.1 kHz.
bool writeTone(const std::filesystem::path& host, int format, int rate, double hz) {
  std::filesystem::create_directories(host.parent_path());
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 2;
  info.format = format;
  SNDFILE* f = sf_open(host.c_str(), SFM_WRITE, &info);
  if (f == nullptr) return false;
  const int frames = int(kBarFrames * rate / 44100);
  std::vector<double> s(std::size_t(frames) * 2);
  for (int i = 0; i < frames; ++i)
    s[std::size_t(2 * i)] = s[std::size_t(2 * i + 1)] = 0.5 * std::sin(2 * M_PI * hz * i / rate);
  const sf_count_t n = sf_writef_double(f, s.data(), frames);
  sf_close(f);
  return n == frames;
}

// The pitch of what the engine plays for a clip, from its sound's rises through zero.
double playedHz(const ae::Clip& clip) {
  const ae::SoundPtr sound = ae::detail::state().library.load(clip.sound);
  if (!sound || sound->frames() < 2) return 0.0;
  int64_t rises = 0;
  for (int64_t i = 1; i < sound->frames(); ++i)
    rises += sound->at(std::size_t(2 * (i - 1))) < 0.0f && sound->at(std::size_t(2 * i)) >= 0.0f ? 1 : 0;
  return double(rises) * ae::kRate / double(sound->frames());
}

// A file of the person's is one sample, whatever it is dropped after and
// however often: two files whose names differ only in case are two samples,
// each with its own sound; a file that had to be converted is, dropped again
// (on a free place or an occupied one, after a restart, after its sample
// was renamed), the sample made of it the first time, with no second copy.
TEST_F(OutsideDrop, EachFileIsOneSampleWithItsOwnSoundHoweverOftenItIsDropped) {
  const std::filesystem::path own = outside.path() / "mine";
  constexpr int kWav = SF_FORMAT_WAV;
  ASSERT_TRUE(writeTone(own / "Kick.wav", kWav | SF_FORMAT_PCM_16, 44100, 440));
  ASSERT_TRUE(writeTone(own / "kick.wav", kWav | SF_FORMAT_PCM_16, 44100, 880));
  ASSERT_TRUE(writeTone(own / "deep.wav", kWav | SF_FORMAT_PCM_24, 44100, 220));
  ASSERT_TRUE(writeTone(own / "low.wav", kWav | SF_FORMAT_PCM_16, 22050, 330));
  ASSERT_TRUE(writeTone(own / "high.wav", kWav | SF_FORMAT_PCM_16, 96000, 660));
  ASSERT_TRUE(writeTone(own / "song.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 550));
  ASSERT_TRUE(writeTone(own / "Song.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 770));
  enum class Then { Nothing, Restart, Rename };
  struct Step {
    const char* file;
    int bar, track;    // where it is dropped
    Then before;       // what happens first
    bool sampleIsNew;  // a sample the pool did not hold
    bool placed;       // the place was free: a clip
    double hz;         // the clip's sound
  };
  const Step steps[] = {
      {"Kick.wav", 0, 0, Then::Nothing, true, true, 440},   // 16-bit 44.1 kHz: taken as it is
      {"kick.wav", 2, 0, Then::Nothing, true, true, 880},   // the same name in other capitals
      {"Kick.wav", 4, 0, Then::Nothing, false, true, 440},  // each again
      {"kick.wav", 6, 0, Then::Nothing, false, true, 880},  //
      {"deep.wav", 0, 1, Then::Nothing, true, true, 220},   // 24-bit: converted
      {"deep.wav", 2, 1, Then::Nothing, false, true, 220},  // again, on a free place
      {"deep.wav", 0, 1, Then::Nothing, false, false, 0},   // onto its own clip: refused there
      {"low.wav", 4, 1, Then::Nothing, true, true, 330},    // 22.05 kHz
      {"high.wav", 6, 1, Then::Nothing, true, true, 660},   // 96 kHz
      {"song.mp3", 0, 2, Then::Nothing, true, true, 550},   // decoded
      {"Song.mp3", 2, 2, Then::Nothing, true, true, 770},   // another file, in other capitals
      {"song.mp3", 4, 2, Then::Nothing, false, true, 550},  // again
      {"deep.wav", 0, 3, Then::Restart, false, true, 220},  // after a restart
      {"low.wav", 2, 3, Then::Nothing, false, true, 330},   //
      {"high.wav", 4, 3, Then::Rename, false, true, 660},   // after its sample was renamed
      {"Song.mp3", 6, 3, Then::Rename, false, true, 770},   //
      {"kick.wav", 8, 3, Then::Rename, false, true, 880},   //
  };
  // The pool's catalogue, kept from one start to the next.
  copyDemoLibrary(std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
  started(false);
  ASSERT_TRUE(runFor(300));
  const std::filesystem::path webWaves = root.path() / "c/Quelbo/WEBWAVES";
  const auto copies = [&] {
    std::error_code ec;
    return std::distance(std::filesystem::directory_iterator(webWaves, ec), std::filesystem::directory_iterator());
  };
  std::map<std::string, std::string> sampleOf;  // the file dropped, the sample file it became
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.file) + " dropped at bar " + std::to_string(step.bar + 1) + ", track " +
                 std::to_string(step.track + 1));
    if (step.before == Then::Restart) restart();
    if (step.before == Then::Rename) {
      allSamples& samples = main->features().find<qb_SamplePool>()->samples;
      std::string name;
      for (int32_t i = 1; i <= samples.catalogue.count(); ++i)
        if (const SampleRecord* r = samples.catalogue.record(i); r && r->file == sampleOf[step.file])
          name = r->displayName.str();
      ASSERT_FALSE(samples.RenameSample(name, std::string("renamed ") + step.file).empty()) << name;
    }
    const int32_t records = catalogue().count();
    const auto made = copies();
    const std::size_t placed = clips().size();
    drop(atBar(step.bar, step.track), own / step.file);
    if (noticeShown()) dismissNotice();
    EXPECT_EQ(catalogue().count(), records + (step.sampleIsNew ? 1 : 0)) << "samples in the pool";
    if (!step.sampleIsNew) {
      EXPECT_EQ(copies(), made) << "the file was converted into another copy";
    }
    if (!step.placed) {
      EXPECT_EQ(clips().size(), placed);
      continue;
    }
    ASSERT_EQ(clips().size(), placed + 1);
    const ae::Clip clip = clips().back();
    EXPECT_NEAR(playedHz(clip), step.hz, step.hz / 50) << clip.sound.file;
    const auto [known, fresh] = sampleOf.emplace(step.file, clip.sound.file);
    EXPECT_EQ(fresh, step.sampleIsNew) << clip.sound.file;
    EXPECT_EQ(clip.sound.file, known->second) << "another copy of the file";
  }
}

// Both menus' "Import samples..." take a path typed as the host writes it
// or on drive Z, by the drops' rule: a 48 kHz WAV is converted, not refused.
// Several files refused by one import are each named, one after the other.
TEST_F(OutsideDrop, ImportSamplesTakesFilesFromOutsideFromBothMenusAndNamesEachRefusal) {
  const std::filesystem::path dir = outside.path() / "Import me";
  ASSERT_TRUE(wave::writeSine(dir / "Loop 48k.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 48000, 82286));
  ASSERT_TRUE(wave::writeSine(dir / "Hit.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, int(kBarFrames)));
  started(false);
  ASSERT_TRUE(runFor(300));

  menuEntry(5);  // the track window's "Import samples..."
  typeName((dir / "Loop 48k.wav").string());
  ASSERT_FALSE(noticeShown()) << notice();
  ASSERT_NE(catalogue().find("Loop 48k.wav"), 0);
  EXPECT_EQ(newest()->file, "C:\\Quelbo\\WEBWAVES\\Loop 48k.wav");
  EXPECT_EQ(newest()->length, 4);

  // The File menu (one row of 21 pixels an entry) and its dialog wait for
  // the input in loops of their own: the whole input goes in one script.
  const plat::Point menu = centreOf("MA_CONTEXT");
  script("click " + pointText(menu) + "\nwait 200\nclick " + pointText({menu.x - 20, menu.y + 29 + 4 * 21 + 10}) +
         "\nwait 300\ntype " + plat::files::toWindows(dir / "Hit.wav") +
         "\nkey down RETURN\nkey up RETURN\nwait 300\n");
  ASSERT_TRUE(runFor(1200));
  ASSERT_FALSE(noticeShown()) << notice();
  ASSERT_NE(catalogue().find("Hit.wav"), 0);
  EXPECT_EQ(newest()->file, plat::files::toWindows(dir / "Hit.wav"));

  // "Import all" of a folder with a file too short and one that is no sound.
  const std::filesystem::path mixed = outside.path() / "Mixed";
  ASSERT_TRUE(wave::writeSine(mixed / "a short one.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 300));
  std::ofstream(mixed / "b words.wav") << "no sound";
  ASSERT_TRUE(wave::writeSine(mixed / "c fine.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 22050, int(kBarFrames / 2)));
  menuEntry(5);
  typeName(plat::files::toWindows(mixed));
  const plat::gui::Hwnd box = dialog("MA_UNIDLG_SAMPLEIMPORT", "Import samples");
  ASSERT_NE(box, 0u);
  // The dialog's own buttons lie in the panel under the list, from its left edge.
  const plat::Rect r = plat::gui::ws().windowRect(box);
  script("click " + pointText({r.left + 100 + 250 + 45, r.top + 290 + 10 + 11}) +
         "\nwait 100\nkey down RETURN\nkey up RETURN\nwait 300\n");
  ASSERT_TRUE(runFor(800));
  ASSERT_TRUE(noticeShown());
  EXPECT_EQ(notice(),
            "This sound file is too short to be added:\r\n" + plat::files::toWindows(mixed / "a short one.wav"));
  dismissNotice();
  ASSERT_TRUE(noticeShown()) << "the second refusal is lost";
  EXPECT_EQ(notice(),
            "This file holds no sound that can be added:\r\n" + plat::files::toWindows(mixed / "b words.wav"));
  dismissNotice();
  EXPECT_FALSE(noticeShown());
  EXPECT_NE(catalogue().find("c fine.wav"), 0) << "the good one of them is taken";
}

// Kick.wav and kick.wav of one folder, the second converted on its drop,
// are two samples with their own names and sounds: in the first run, and
// after the song was saved and the program started again, heard 440 Hz
// where the first lies and 880 Hz where the second does.
TEST_F(OutsideDrop, TwoFilesWhoseNamesDifferInCaseKeepTheirNamesAndSoundsAfterASecondStart) {
  const std::filesystem::path own = outside.path() / "mine";
  ASSERT_TRUE(writeTone(own / "Kick.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 440));
  ASSERT_TRUE(writeTone(own / "kick.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 880));
  copyDemoLibrary(std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
  const std::filesystem::path played = root.path() / "played.wav";
  const AudioOutSetting out(played);
  started(false);
  ASSERT_TRUE(runFor(300));
  drop(atBar(0, 0), own / "Kick.wav");
  drop(atBar(2, 0), own / "kick.wav");
  saveMixAs("two kicks");
  // The pitch heard over one bar of what was played, from its rises through zero.
  const auto heardHz = [](const wave::Samples& heard, int64_t from) {
    int64_t rises = 0;
    const int64_t to = std::min<int64_t>(heard.frames(), from + kBarFrames - 2000);
    for (int64_t i = from + 2000; i < to; ++i)
      rises += heard.values[std::size_t((i - 1) * heard.channels)] < 0.0f &&
                       heard.values[std::size_t(i * heard.channels)] >= 0.0f
                   ? 1
                   : 0;
    return double(rises) * 44100.0 / double(std::max<int64_t>(1, to - from - 2000));
  };
  std::vector<std::string> names;
  for (const int start : {1, 2}) {
    SCOPED_TRACE(start == 1 ? "the first run" : "after a second start");
    if (start == 2) restart();
    std::vector<ae::Clip> both = clips();
    ASSERT_EQ(both.size(), 2u);
    std::sort(both.begin(), both.end(), [](const ae::Clip& a, const ae::Clip& b) { return a.pos < b.pos; });
    // The pool names the second apart from the first; each clip keeps the name it was given.
    if (start == 1) names = {both[0].sound.name, both[1].sound.name};
    EXPECT_EQ(both[0].sound.name, "Kick.wav");
    EXPECT_NE(both[1].sound.name, both[0].sound.name) << "both clips are labelled " << both[0].sound.name;
    EXPECT_EQ((std::vector<std::string>{both[0].sound.name, both[1].sound.name}), names);
    EXPECT_NE(both[0].sound.file, both[1].sound.file);
    main->organizer().SzenenUmschalten("MAIN");
    ASSERT_TRUE(runFor(200));
    clickOn("MA_START");
    ASSERT_TRUE(runFor(200));
    const int64_t from = wave::read(played).frames();
    clickOn("MA_PLAY");
    ASSERT_TRUE(runFor(7500));
    clickOn("MA_STOP");
    ASSERT_TRUE(runFor(200));
    wave::Samples heard = wave::read(played);
    heard.values.erase(heard.values.begin(), heard.values.begin() + std::ptrdiff_t(from * heard.channels));
    const int64_t first = firstSoundFrame(heard);
    ASSERT_GE(first, 0) << "nothing was heard";
    EXPECT_NEAR(heardHz(heard, first), 440.0, 9.0) << "Kick.wav";
    EXPECT_NEAR(heardHz(heard, first + 2 * kBarFrames), 880.0, 18.0) << "kick.wav";
  }
}

// A name of a file system's longest, ending in letters of three or four
// bytes or in an emoji sequence, on files of two folders that are converted
// on the way in: the second copy is numbered beside the first, its name cut
// short to make room (four bytes: the first of its last letters would
// split), between whole letters.
TEST_F(OutsideDrop, ALongNameNumberedBesideAnEarlierCopyIsCutBetweenWholeLetters) {
  started(false);
  ASSERT_TRUE(runFor(300));
  const std::string endings[] = {
      "\xE9\x9F\xB3\xE9\x9F\xB3",                                      // two CJK letters
      "\xF0\x9D\x84\x9E\xE9\x9F\xB3",                                  // a letter of four bytes, a CJK one
      "\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBD\xE2\x80\x8D\xF0\x9F\x8E\xA4",  // a person, a tone and a job joined
  };
  int bar = 0;
  std::vector<std::string> names;
  for (const std::string& ending : endings) {
    // Each its own beginning: cut short, no two would take one name.
    std::string name = "long " + std::to_string(names.size()) + " ";
    while (name.size() + ending.size() + 4 < plat::files::kMostNameBytes) name += "o";
    name += ending + ".wav";
    ASSERT_EQ(name.size(), plat::files::kMostNameBytes);
    names.push_back(name);
    for (const char* folder : {"one", "two"}) {
      const std::filesystem::path file = outside.path() / folder / name;
      std::filesystem::create_directories(file.parent_path());
      ASSERT_TRUE(writeTone(file, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, bar % 4 == 0 ? 440 : 880));
      drop(atBar(bar, 0), file);
      bar += 2;
    }
  }
  // A numbered name keeps a beginning of one of the names that ends between
  // two of its letters as a person sees them.
  const auto keepsWholeLetters = [&](const std::string& kept) {
    for (const std::string& name : names) {
      if (name.rfind(kept, 0) != 0) continue;
      std::size_t at = 0;
      while (at < kept.size()) at = plat::text::nextGrapheme(name, at);
      if (at == kept.size()) return true;
    }
    return false;
  };
  std::size_t copies = 0;
  for (const auto& e : std::filesystem::directory_iterator(root.path() / "c" / "Quelbo" / "WEBWAVES")) {
    const std::string copy = e.path().filename().string();
    if (copy.rfind("long ", 0) != 0) continue;
    ++copies;
    EXPECT_LE(copy.size(), plat::files::kMostNameBytes) << copy;
    EXPECT_EQ(plat::text::fromCharacters(plat::text::toCharacters(copy)), copy) << "cut inside a letter";
    if (std::find(names.begin(), names.end(), copy) == names.end()) {
      EXPECT_TRUE(keepsWholeLetters(copy.substr(0, copy.rfind(" (")))) << "cut inside a letter: " << copy;
    }
  }
  EXPECT_EQ(copies, 2 * std::size(endings)) << "each file has a copy of its own";
}

// The names the program makes from whole ones hold whole letters, and bytes
// of no whole letter a name from outside holds are its own: a converted file
// dropped under a name in Latin-1 bytes keeps them in its copy, and the song
// exported under a name of a file system's longest with a dot in it (the
// dialog gives it no ending), ending in a letter of three bytes, has its
// ending put in room cut between whole letters. The program's own check of
// every name it makes looks at both (the fixture fails a break).
TEST_F(OutsideDrop, NamesMadeFromWholeOnesAreWholeAndOnesFromOutsideKeepTheirBytes) {
  const std::string latin = "caf\xE9 24-bit.wav";
  ASSERT_TRUE(writeTone(outside.path() / latin, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 440));
  started(false);
  ASSERT_TRUE(runFor(300));
  drop(atBar(0, 0), outside.path() / latin);
  ASSERT_EQ(clips().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(root.path() / "c/Quelbo/WEBWAVES" / latin)) << "converted under its own name";

  std::string name = "Take 1.5 ";
  while (name.size() + 3 < plat::files::kMostNameBytes - 2) name += "o";
  name += "\u97F3";
  menuEntry(3);  // "Export song as WAV..."
  typeName(name);
  std::size_t exported = 0;
  for (const auto& e : std::filesystem::directory_iterator(root.path() / "c/Quelbo/MIXWAVES"))
    exported += e.path().filename().string().rfind("Take 1.5 ", 0) == 0;
  EXPECT_EQ(exported, 1u) << "the song was exported";
}

TEST_F(OutsideDrop, ATextFileIsRefusedWithANoticeAndChangesNothing) {
  started(false);
  ASSERT_TRUE(runFor(300));
  root.write("c/Users/notes.txt", "a few words");
  const std::size_t before = clips().size();
  ae::clearRecordedCalls();
  drop(inTrackWindow(200, 60), root.path() / "c/Users/notes.txt");

  EXPECT_TRUE(engineCalls("ArrangerCreateNewClipAt").empty());
  EXPECT_EQ(clips().size(), before);
  ASSERT_TRUE(noticeShown()) << "the refusal is not told";
  EXPECT_TRUE(main->features().find<qb_Message>()->question().isNotice());
}

// A one-bar tone dropped in the first half of bar 2, past its first beat,
// starts at bar 2: it fills that bar in the exported song.
TEST_F(OutsideDrop, AToneDroppedInsideABarStartsAtThatBarInTheExport) {
  const std::filesystem::path tone = outside.path() / "tone.wav";
  ASSERT_TRUE(wave::writeSine(tone, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, int(kBarFrames)));
  started(false);
  ASSERT_TRUE(runFor(300));
  ASSERT_TRUE(clips().empty()) << "a new mix";
  // 20 of the bar's 48 pixels: the second beat of bar 2.
  drop(inTrackWindow(ae::detail::kBarWidth + 20, ae::detail::kRulerHeight + ae::detail::kTrackHeight / 2), tone);
  ASSERT_EQ(clips().size(), 1u);
  EXPECT_EQ(clips()[0].pos, 4.0) << "the clip starts at the first beat of bar 2";

  menuEntry(3);  // "Export song as WAV..."
  typeName("dropped tone");
  const wave::Samples exported = wave::read(root.path() / "c/Quelbo/MIXWAVES/dropped tone.wav");
  EXPECT_NEAR(double(firstSoundFrame(exported)), double(kBarFrames), 10.0);
}

// A drop goes to the scene under the pointer and does what that scene does
// with a sound; only the track window makes a clip, and a scene that takes
// no sounds refuses it without taking the file in.
TEST_F(OutsideDrop, ADropGoesOnlyWhereTheSceneUnderThePointerTakesIt) {
  started(false);
  ASSERT_TRUE(runFor(300));
  struct Case {
    const char* scene;       // the main scene's button that shows it
    const char* dropOn;      // the element under the pointer (a free spot of a background)
    const char* engineCall;  // what the scene did with the sound; "" for none
    bool imported;           // the file became a sample of the pool
  };
  const Case cases[] = {
      {"MA_SAMPLEPOOL", "SP_SAMPLE_WINDOW", "", true},
      {"MA_HYPERGENERATOR", "HG_MATRIX", "HyperSetSound", true},
      {"MA_BASSGENERATOR", "BG_MATRIX", "BassSetSound", true},
      {"MA_GROOVEGENERATOR", "DM_SAMPLENAME01_TEXT", "GrooveSetPadSound", true},
      {"MA_RECORDINGSTUDIO", "RS_WAVEGRAPH", "", false},
      {"MA_RECORDINGSTUDIO", "RS_SCRATCH", "", false},  // the scratch panel, a window of its own
      // The main scene takes sounds only on its track window (and its effects studio's button).
      {"MA_MAIN", "MA_DISPLAY_NAME", "", false},
      {"MA_MAIN", "MA_MIXER", "", false},
      {"MA_MAIN", "MA_BACKGROUND", "", false},
  };
  const std::filesystem::path webWaves = root.path() / "c" / "Quelbo" / "WEBWAVES";
  const auto converted = [&] {
    std::error_code ec;
    auto files = std::filesystem::directory_iterator(webWaves, ec);
    return ec ? 0 : std::distance(begin(files), end(files));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // A file of its own each time: a file taken in before comes back as its old sample.
    // At 48 kHz, so that a file taken in leaves its converted copy.
    const std::filesystem::path tone = outside.path() / (std::string(c.dropOn) + ".wav");
    ASSERT_TRUE(wave::writeSine(tone, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000, int(kBarFrames)));
    clickOn(c.scene);
    ASSERT_TRUE(runFor(400));
    const int32_t samples = catalogue().count();
    const auto copies = converted();
    ae::clearRecordedCalls();
    drop(std::string(c.dropOn) == "MA_BACKGROUND" ? freeSpot(c.dropOn) : centreOf(c.dropOn), tone);
    EXPECT_TRUE(clips().empty()) << "a clip in the song the scene hides";
    EXPECT_TRUE(engineCalls("ArrangerCreateNewClipAt").empty());
    if (*c.engineCall != '\0') {
      EXPECT_FALSE(engineCalls(c.engineCall).empty()) << "the scene did not take the sound";
    }
    EXPECT_EQ(catalogue().count(), c.imported ? samples + 1 : samples);
    EXPECT_EQ(converted(), c.imported ? copies + 1 : copies);
    if (c.imported) {
      EXPECT_FALSE(noticeShown()) << notice();
    } else {
      ASSERT_TRUE(noticeShown()) << "the refusal is not told";
      EXPECT_EQ(notice(), skin().GetKonstante("M_NO_DROP_HERE") + "\r\n" + plat::files::toWindows(tone));
      dismissNotice();
    }
    if (std::string(c.scene) == "MA_SAMPLEPOOL") clickOn(c.scene);  // the pool goes away again
  }
}

// A long sound given to a generator or a pad is read when it is given, under
// the progress window where it takes a while, and after a restart when the
// program gives it again: its first note (a Play, a key, a pad) reads nothing,
// where it would read the whole sound in one pass, holding the screen.
TEST_F(OutsideDrop, ALongSoundGivenToAGeneratorOrPadIsReadBeforeItsFirstNote) {
  started(false);
  ASSERT_TRUE(runFor(300));
  struct Case {
    const char* scene;                 // the main scene's button that shows it
    const char* dropOn;                // where the sound is given
    std::vector<const char*> gesture;  // the clicks that play it
    bool restarted;                    // the program ended and started again between
  };
  const Case cases[] = {
      {"MA_BASSGENERATOR", "BG_MATRIX", {"BG_LOOP", "BG_PLAY"}, false},                       // with the song
      {"MA_HYPERGENERATOR", "HG_MATRIX", {"HG_PLAY"}, false},                                 // a preview
      {"MA_BASSGENERATOR", "BG_MATRIX", {"BG_KEY_05"}, false},                                // a key
      {"MA_GROOVEGENERATOR", "DM_SAMPLENAME01_TEXT", {"DM_GG_DRUMPADS", "DP_PAD01"}, false},  // a pad
      {"MA_HYPERGENERATOR", "HG_MATRIX", {"HG_LOOP", "HG_PLAY"}, true},
  };
  const std::size_t soundBytes = std::size_t(20) * 44100 * 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dropOn) + " then " + c.gesture.back() + (c.restarted ? " after a restart" : ""));
    // A file of its own each time: one read before is held already.
    const std::filesystem::path tone =
        outside.path() / (std::string(c.gesture.back()) + (c.restarted ? " again" : "") + ".wav");
    ASSERT_TRUE(wave::writeLongSine16(tone, 20));
    clickOn(c.scene);
    ASSERT_TRUE(runFor(400));
    drop(centreOf(c.dropOn), tone);
    if (c.restarted) {
      restart();
      clickOn(c.scene);
      ASSERT_TRUE(runFor(400));
    }
    const std::size_t before = ae::heldSounds().bytes;
    for (const char* element : c.gesture) clickOn(element);
    ASSERT_TRUE(runFor(500));
    const std::size_t after = ae::heldSounds().bytes;
    EXPECT_LT(after - std::min(after, before), soundBytes / 2) << "the first note read the sound";
    EXPECT_GE(after, soundBytes) << "the sound is not held";
  }
}

// A long sound dropped on the vocoder's box becomes its carrier read under the
// progress window, and is counted among the sounds the program holds: the
// program's promises (the screen never held, memory in proportion to the
// sounds held) hold at every step.
TEST_F(OutsideDrop, ALongCarrierForTheVocoderIsReadInTheOpen) {
  started(false);
  ASSERT_TRUE(runFor(300));
  const std::filesystem::path carrier = outside.path() / "ten minutes.wav";
  ASSERT_TRUE(wave::writeLongSine16(carrier, 600));
  clickOn("MA_FXSTUDIO");
  clickOn("FX_FXVOCODER");
  ae::clearRecordedCalls();
  drop(centreOf("FX_VOCODERWAVE"), carrier);
  ASSERT_TRUE(runFor(500));
  EXPECT_EQ(engineCalls("VocoderSetSound").size(), 1u);
  EXPECT_FALSE(noticeShown()) << notice();
}

// Every drop lands where it was let go, however long its file takes to be
// decoded or converted and wherever the pointer goes meanwhile: on the
// tracks a clip starts in the bar and on the row under that point, on
// every row the track window or the 3D studio's track shows; below the
// last row shown lies no track, and the drop is refused with the reason; a
// studio or the pool takes the sound as its own.
TEST_P(OutsideDropOn, EveryDropLandsWhereItWasLetGoOnARowThatShows) {
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  struct Kind {
    const char* name;
    std::function<bool(const std::filesystem::path&)> write;
    const char* ending;
  };
  const Kind kinds[] = {
      {"a wave", [](const auto& f) { return writeTone(f, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 440); }, ".wav"},
      {"a wave at 48 kHz", [](const auto& f) { return writeTone(f, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 440); },
       ".wav"},
      {"an MP3", [](const auto& f) { return writeTone(f, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 440); },
       ".mp3"},
      {"a long wave at 48 kHz", [](const auto& f) { return wave::writeLongSine16(f, 8, 48000); }, ".wav"},
  };
  // A place on a track: the scene, its track element, the row and bar under the point.
  struct Place {
    const char* scene;
    const char* track;
    int row;
    int bar;
  };
  const auto rowsShown = [&](const char* track) {
    return (skin().element(skin().GetElementIndex(track))->BHeight - ae::detail::kRulerHeight) /
           ae::detail::kTrackHeight;
  };
  // The 3D studio's rows first, then the track window's, a few bars on.
  std::vector<Place> places;
  for (int row = 0; row <= rowsShown("AN_ANIMATORTRACK"); ++row)
    places.push_back({"MA_ANIMATOR", "AN_ANIMATORTRACK", row, 1});
  for (int row = 0; row <= rowsShown("MA_TRACKWINDOW"); ++row) places.push_back({"MA_MAIN", "MA_TRACKWINDOW", row, 7});
  ASSERT_GE(rowsShown("AN_ANIMATORTRACK"), 1);
  ASSERT_GE(skin().element(skin().GetElementIndex("MA_TRACKWINDOW"))->BWidth / ae::detail::kBarWidth, 13);
  // A scene that takes the sound as its own: where, and the engine's call that takes it.
  struct Own {
    const char* scene;
    const char* element;
    const char* engineCall;
  };
  const Own owners[] = {{"MA_FXSTUDIO", "FX_WAVEEDITOR", "AlocateEditSample"},
                        {"MA_HYPERGENERATOR", "HG_MATRIX", "HyperSetSound"},
                        {"MA_GROOVEGENERATOR", "DM_SAMPLENAME01_TEXT", "GrooveSetPadSound"},
                        {"MA_SAMPLEPOOL", "SP_SAMPLE_WINDOW", ""}};
  const auto at = [&](const Place& p, int row, int bar) {
    const plat::Point corner = pointIn(p.track, 0.0, 0.0);
    return plat::Point{
        corner.x + bar * ae::detail::kBarWidth + 5,
        corner.y + ae::detail::kRulerHeight + row * ae::detail::kTrackHeight + ae::detail::kTrackHeight / 2};
  };
  // Dropped, and the pointer moved on 100 ms later: down the tracks, beyond the rows that show.
  const auto dropThenMove = [&](plat::Point where, const std::filesystem::path& file, plat::Point then) {
    script("drop " + pointText(where) + " " + file.string() + "\nwait 100\nmove " + pointText(then) + "\nwait 100\n");
    ASSERT_TRUE(runFor(3000));
  };
  // A new song for each kind, its clips where the last one's were: the
  // menu opened on a free part of the track window, past the clips.
  const auto newSong = [&] {
    clickOn("MA_MAIN");
    chooseFromMenu(pointIn("MA_TRACKWINDOW", 0.97, 0.5), 7, 7);
    if (noticeShown()) dismissNotice();  // yes, the song may go
    ASSERT_TRUE(clips().empty());
  };
  repeated(timesOn(GetParam()), [&](int round) {
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(kind.name);
      newSong();
      const auto file = [&](const std::string& where) {
        const std::filesystem::path f =
            outside.path() / (std::string(kind.name) + " " + where + " " + std::to_string(round) + kind.ending);
        EXPECT_TRUE(kind.write(f));
        return f;
      };
      for (const Place& p : places) {
        SCOPED_TRACE(std::string(p.track) + " row " + std::to_string(p.row + 1));
        clickOn(p.scene);
        const bool shown = p.row < rowsShown(p.track);
        const std::size_t before = clips().size();
        const std::filesystem::path f = file(std::string(p.track) + " " + std::to_string(p.row));
        dropThenMove(at(p, p.row, p.bar), f, at(p, p.row + 3, p.bar + 5));
        if (shown) {
          ASSERT_FALSE(noticeShown()) << notice();
          ASSERT_EQ(clips().size(), before + 1);
          EXPECT_EQ(clips().back().track, p.row);
          EXPECT_EQ(clips().back().pos, p.bar * 4.0);
        } else {
          EXPECT_EQ(clips().size(), before) << "a clip on a track that does not show";
          ASSERT_TRUE(noticeShown()) << "the refusal is not told";
          EXPECT_EQ(notice().rfind(skin().GetKonstante("M_NO_SAMPLE_DROP") + "\r\n", 0), 0u) << notice();
          dismissNotice();
        }
      }
      // On screen: the clips where they were dropped.
      clickOn("MA_MAIN");
      script("screenshot " + (root.path() / (std::string(kind.name) + " " + std::to_string(round) + ".png")).string() +
             "\n");
      ASSERT_TRUE(runFor(100));
      for (const Own& o : owners) {
        SCOPED_TRACE(o.element);
        clickOn(o.scene);
        ASSERT_TRUE(runFor(400));
        const int32_t samples = catalogue().count();
        ae::clearRecordedCalls();
        dropThenMove(centreOf(o.element), file(o.element), pointIn("MA_TRACKWINDOW", 0.5, 0.99));
        EXPECT_FALSE(noticeShown()) << notice();
        EXPECT_EQ(catalogue().count(), samples + 1);
        if (*o.engineCall != '\0') {
          EXPECT_FALSE(engineCalls(o.engineCall).empty()) << "the scene did not take it";
        }
        EXPECT_TRUE(engineCalls("ArrangerCreateNewClipAt").empty());
        if (std::string(o.scene) == "MA_SAMPLEPOOL") clickOn(o.scene);  // the pool goes away again
      }
    }
  });
}

}  // namespace outside_drop
