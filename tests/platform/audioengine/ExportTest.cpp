// Exports are real WAV files mixed from the clips' sample files, and the mix
// data the engine saves reads back into the same song.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "AudioEngineFixture.h"
#include "platform/audioengine/entry/EngineState.h"
#include "platform/audioengine/mixing/MasterEffects.h"
#include "platform/audioengine/song/MixData.h"
#include "platform/audioengine/song/Sound.h"
#include "platform/text/Text.h"
#include "platform/video/VideoFiles.h"
#include "support/AllocationWatch.h"
#include "support/WaveFiles.h"

namespace ae = plat::audioengine;
using engine_test::click;
using engine_test::clip;
using engine_test::EngineFixture;
using engine_test::kBeat;
using engine_test::readBack;
using engine_test::sounding;
using engine_test::Text;
using engine_test::wavBytes;
using engine_test::Wave;

class Export : public EngineFixture {
 protected:
  // A song of 69 beats: a sawtooth beat repeated on four tracks, through
  // the echo and the reverb, at a master volume.
  void startLongSong() {
    std::vector<int16_t> saw(kBeat);
    for (int i = 0; i < kBeat; ++i) saw[std::size_t(i)] = int16_t((i * 37) % 20000 - 10000);
    writeFile("c/S/a.wav", engine_test::wavBytes(saw));
    start();
    for (int t = 0; t < 4; ++t) clip(t, float(t * 3), 60.0, "a", "C:\\S\\a.wav");
    ae::MEchoUse(1);
    ae::MReverbUse(1);
    ae::SetMasterVolume(0.8);
  }
};

TEST_F(Export, MixdownHoldsEachClipAtItsOffset) {
  writeFile("c/S/a.wav", click(16384));  // 0.5
  writeFile("c/S/b.wav", click(-8192));  // -0.25
  start();
  clip(0, 0, 1, "a", "C:\\S\\a.wav");
  clip(1, 2, 1, "b", "C:\\S\\b.wav");
  clip(2, 2, 1, "a", "C:\\S\\a.wav");           // on the same frame as b: the two add up
  clip(3, 5, 3, "a", "C:\\S\\a.wav");           // longer than its sample: it repeats
  clip(4, 1, 1, "gone", "C:\\S\\missing.wav");  // a missing file is silence
  Text out("C:\\Out\\mix.wav");
  ASSERT_EQ(ae::ExportAudioMix(out.p()), 0);
  const Wave w = readBack(temp_.path() / "c/Out/mix.wav");
  ASSERT_EQ(w.rate, 44100);
  ASSERT_EQ(w.channels, 2);
  EXPECT_EQ(w.frames(), 8 * kBeat);
  const std::vector<std::pair<int64_t, float>> expected = {
      {0, 0.5f}, {2 * kBeat, 0.25f}, {5 * kBeat, 0.5f}, {6 * kBeat, 0.5f}, {7 * kBeat, 0.5f}};
  for (int ch : {0, 1}) {
    const auto got = sounding(w, ch);
    ASSERT_EQ(got.size(), expected.size()) << ch;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first, expected[i].first) << i;
      EXPECT_NEAR(got[i].second, expected[i].second, 1e-3) << i;
    }
  }
}

// A long song is mixed and written a block at a time: the file is the one
// the whole mix at once makes (through the master effects' tails, across the
// blocks' seams), and no allocation grows with the song's length.
TEST_F(Export, ALongSongIsWrittenInBlocksAsTheWholeMixAtOnceWouldBe) {
  startLongSong();
  Text out("C:\\Out\\long.wav");
  testsupport::AllocationWatch watch;
  ASSERT_EQ(ae::ExportAudioMix(out.p()), 0);
  const std::size_t largest = watch.largest();
  const ae::detail::State& s = ae::detail::state();
  const std::vector<float> whole =
      ae::detail::state().renderer.renderSong(s.model.song(), s.transport.framesPerBeat(), s.transport.speed(),
                                              s.transport.masterVolume, ae::masterFxFrom(s.masterFx));
  ASSERT_EQ(whole.size(), std::size_t(69 * kBeat) * 2);  // 80 blocks
  ASSERT_TRUE(ae::writeWave("C:\\Out\\whole.wav", whole));
  const auto bytes = [&](const char* name) {
    std::ifstream in(temp_.path() / "c" / "Out" / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  EXPECT_TRUE(bytes("long.wav") == bytes("whole.wav"));
  // The whole song as floats would be 10 MB.
  EXPECT_LT(largest, std::size_t(2) << 20);
}

// A video's sound track is the song's whole mix, mixed a block at a time as
// the pictures are joined with it: no allocation grows with the song's
// length. The join in steps, done to the end, is the same file; stopped at
// any step, or begun again over an unfinished one, it leaves no file.
TEST_F(Export, AVideosSoundTrackIsTheWholeMixMixedAsItIsJoined) {
  startLongSong();
  Text video("C:\\Out\\video.avi"), joined("C:\\Out\\joined.avi"), steps("C:\\Out\\steps.avi"), raw("");
  ASSERT_EQ(ae::DoLive3DExport(32, 32, video.p(), -1.0, -1.0, 1, raw.p()), 0);
  testsupport::AllocationWatch watch;
  ASSERT_EQ(ae::ExportInterleaved(joined.p(), video.p()), 0);
  const std::size_t largest = watch.largest();
  const ae::detail::State& s = ae::detail::state();
  const std::vector<float> whole =
      ae::detail::state().renderer.renderSong(s.model.song(), s.transport.framesPerBeat(), s.transport.speed(),
                                              s.transport.masterVolume, ae::masterFxFrom(s.masterFx));
  std::vector<int16_t> expected(whole.size());
  std::transform(whole.begin(), whole.end(), expected.begin(),
                 [](float v) { return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); });
  const auto sound = plat::video::readSoundTrack(temp_.path() / "c" / "Out" / "joined.avi");
  ASSERT_TRUE(sound.has_value());
  EXPECT_EQ(sound->size(), expected.size());
  EXPECT_TRUE(*sound == expected) << "the sound track is not the song's mix";
  // The whole song as floats would be 10 MB.
  EXPECT_LT(largest, std::size_t(2) << 20);

  const auto bytes = [&](const char* name) {
    std::ifstream in(temp_.path() / "c" / "Out" / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  for (int stopAfter : {0, 1, 5}) {
    SCOPED_TRACE(stopAfter);
    ASSERT_EQ(ae::BeginInterleavedExport(steps.p(), video.p()), 0);
    for (int i = 0; i < stopAfter; ++i) ASSERT_EQ(ae::ExportInterleavedStep(nullptr), 0);
    ae::EndInterleavedExport();
    EXPECT_FALSE(std::filesystem::exists(temp_.path() / "c" / "Out" / "steps.avi"));
  }
  ASSERT_EQ(ae::BeginInterleavedExport(steps.p(), video.p()), 0);
  ASSERT_EQ(ae::ExportInterleavedStep(nullptr), 0);
  ASSERT_EQ(ae::BeginInterleavedExport(steps.p(), video.p()), 0);
  double done = 0.0, last = 0.0;
  int result = 0;
  while ((result = ae::ExportInterleavedStep(&done)) == 0) {
    EXPECT_GT(done, last) << "the part done grows with each step";
    last = done;
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(done, 1.0);
  ae::EndInterleavedExport();
  EXPECT_TRUE(bytes("steps.avi") == bytes("joined.avi"));
}

// A 16-bit sample read is written back as the same 16 bits, by either
// writer: every value, the loudest ones too (a scale of 32767 would move every
// value above half scale one step nearer zero). Beyond full scale a value is
// held at the nearest end.
TEST_F(Export, EverySixteenBitValueIsWrittenBackAsItWasRead) {
  std::vector<float> values;
  for (int v = -32768; v <= 32767; ++v) values.push_back(float(v) / 32768.0f);
  values.push_back(1.5f);
  values.push_back(-1.5f);
  const auto write = [&](const char* name, bool blocks) {
    const std::string path = std::string("C:\\Out\\") + name;
    if (!blocks) return ae::writeWave(path, values);
    return ae::writeWaveBlocks(path, int64_t(values.size() / 2),
                               [&, done = int64_t(0)](float* block, int64_t n) mutable {
                                 std::copy_n(values.begin() + done * 2, n * 2, block);
                                 done += n;
                               });
  };
  for (const bool blocks : {false, true}) {
    SCOPED_TRACE(blocks ? "in blocks" : "whole");
    const char* name = blocks ? "blocks.wav" : "whole.wav";
    ASSERT_TRUE(write(name, blocks));
    const Wave back = readBack(temp_.path() / "c" / "Out" / name);
    ASSERT_EQ(back.samples.size(), values.size());
    std::size_t moved = 0;
    for (std::size_t i = 0; i + 2 < values.size(); ++i) moved += back.samples[i] != values[i];
    EXPECT_EQ(moved, 0u);
    EXPECT_EQ(back.samples[values.size() - 2], 32767.0f / 32768.0f);
    EXPECT_EQ(back.samples[values.size() - 1], -1.0f);
  }
}

// The export in steps: done to the end it is the same file as the export in
// one call; stopped at any step, or begun again over an unfinished one, it
// leaves the file of that name as it was and nothing beside it.
TEST_F(Export, AnExportInStepsIsTheWholeExportOrLeavesTheOldFile) {
  writeFile("c/S/a.wav", wavBytes(std::vector<int16_t>(std::size_t(kBeat), 9000)));
  start();
  for (int t = 0; t < 3; ++t) clip(t, float(t * 5), 20.0, "a", "C:\\S\\a.wav");
  Text whole("C:\\Out\\whole.wav");
  ASSERT_EQ(ae::ExportAudioMix(whole.p()), 0);
  const auto bytes = [&](const char* name) {
    std::ifstream in(temp_.path() / "c" / "Out" / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  const auto files = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(temp_.path() / "c" / "Out"))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  writeFile("c/Out/steps.wav", "the old file");
  const std::vector<std::string> before = files();
  // 30 beats of sound.
  const int stepsInAll = int((30 * kBeat + ae::WaveBlockWriter::kBlock - 1) / ae::WaveBlockWriter::kBlock);
  Text steps("C:\\Out\\steps.wav");
  // Steps taken before the end: none, some, all but the last, all (then not kept).
  for (int stopAfter : {0, 3, stepsInAll - 1, stepsInAll}) {
    SCOPED_TRACE(stopAfter);
    ASSERT_EQ(ae::BeginAudioMixExport(steps.p()), 0);
    double done = 0.0;
    for (int i = 0; i < stopAfter; ++i) (void)ae::ExportAudioMixStep(&done);
    EXPECT_NE(ae::EndAudioMixExport(0), 0);
    EXPECT_EQ(bytes("steps.wav"), "the old file");
    EXPECT_EQ(files(), before);
  }
  // An export begun over one never ended: the first is given up.
  ASSERT_EQ(ae::BeginAudioMixExport(steps.p()), 0);
  (void)ae::ExportAudioMixStep(nullptr);
  ASSERT_EQ(ae::BeginAudioMixExport(steps.p()), 0);
  double done = 0.0, last = 0.0;
  int result = 0, taken = 0;
  while ((result = ae::ExportAudioMixStep(&done)) == 0) {
    EXPECT_GT(done, last) << "the part done grows with each step";
    last = done;
    ++taken;
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(done, 1.0);
  EXPECT_EQ(taken + 1, stepsInAll);
  ASSERT_EQ(ae::EndAudioMixExport(1), 0);
  EXPECT_TRUE(bytes("steps.wav") == bytes("whole.wav"));
}

// A song of no length has no sound: its export writes no file, and the one
// of that name stays as it was.
TEST_F(Export, AnExportWithoutSoundLeavesTheOldFile) {
  start();
  writeFile("c/Out/old.wav", "the old file");
  Text old("C:\\Out\\old.wav");
  EXPECT_NE(ae::ExportAudioMix(old.p()), 0);
  EXPECT_NE(ae::BeginAudioMixExport(old.p()), 0);
  std::ifstream in(temp_.path() / "c" / "Out" / "old.wav", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "the old file");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp_.path() / "c" / "Out"), {}), 1);
}

TEST_F(Export, TempoPanVolumeAndMuteShapeTheMix) {
  writeFile("c/S/a.wav", click(16384));
  start();
  clip(0, 2, 1, "a", "C:\\S\\a.wav");
  clip(1, 3, 1, "a", "C:\\S\\a.wav");
  ae::SetTrackPan(0, 0.0);  // hard left
  ae::SetTrackVol(0, 0.5);
  ae::MuteTrack(1, 1);
  ae::SetMasterPitch(2.0);  // twice the tempo: every offset halves
  Text out("C:\\Out\\fast.wav");
  ASSERT_EQ(ae::ExportAudioMix(out.p()), 0);
  const Wave w = readBack(temp_.path() / "c/Out/fast.wav");
  const auto left = sounding(w, 0);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].first, kBeat);
  EXPECT_NEAR(left[0].second, 0.25, 1e-3);
  EXPECT_TRUE(sounding(w, 1).empty());
}

TEST_F(Export, GroovePatternPlacesPadSoundsOnTheirSteps) {
  writeFile("c/S/a.wav", click(16384));
  start();
  engine_test::padThreeOnSteps0And6();
  ae::GroovePadInMatrixToggle(4, 2, 1);  // a pad without a sound is silent
  Text out("C:\\Out\\groove.wav");
  ASSERT_EQ(ae::GrooveExportClip(out.p()), 0);
  const Wave w = readBack(temp_.path() / "c/Out/groove.wav");
  EXPECT_EQ(w.frames(), 4 * kBeat);  // one bar
  const auto left = sounding(w, 0);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].first, 0);
  EXPECT_EQ(left[1].first, 6 * kBeat / 4);  // a step is a quarter of a beat
}

// A clip's float file with NaN and infinities (a damaged file) is held as
// silence there and within full scale elsewhere, so it never reaches the mix as noise.
TEST_F(Export, AClipsDamagedFloatFileIsSilentWhereItIsNoNumber) {
  ASSERT_TRUE(testsupport::wave::writeDamagedFloats(temp_.path() / "c" / "S" / "damaged.wav"));
  ae::SoundData sound;
  ASSERT_TRUE(ae::readWave("C:\\S\\damaged.wav", sound));
  const auto damaged = testsupport::wave::damagedSamples();
  ASSERT_EQ(sound.frames(), int64_t(damaged.size()));
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    EXPECT_EQ(sound.samples[i * 2], damaged[i].held) << damaged[i].stored;
    EXPECT_EQ(sound.samples[i * 2 + 1], damaged[i].held) << damaged[i].stored;
  }
}

TEST_F(Export, LoudSumsBendBelowFullScaleInsteadOfClipping) {
  writeFile("c/S/loud.wav", click(29491));  // 0.9
  start();
  for (int32_t track = 0; track < 4; ++track) clip(track, 0, 1, "loud", "C:\\S\\loud.wav");
  Text path("C:\\Out\\loud.wav");
  ASSERT_EQ(ae::ExportAudioMix(path.p()), 0);
  const Wave w = readBack(temp_.path() / "c/Out/loud.wav");
  ASSERT_GT(w.frames(), 0);
  EXPECT_GT(w.at(0, 0), 0.9f);
  EXPECT_LT(w.at(0, 0), 32767.0f / 32768.0f);
}

TEST_F(Export, SavedMixLoadsBackAsTheSameSong) {
  start();
  clip(0, 0, 4, "Kick, hard", "C:\\S\\a.wav");
  clip(7, 12.5f, 2,
       "P\xE4"
       "d",
       "C:\\S\\b.wav");
  Text n("lib"), f("blockA.qsb");
  ae::ArrangerCreateNewClip(2, 4, 8, n.p(), f.p(), 0, 5, 100, 200, 300, 400, 1);
  ae::SetTrackPan(7, 0.25);
  ae::HyperKeyToggle(3, 5, 1);
  ae::GroovePadInMatrixToggle(1, 2, 9);
  ae::GrooveSetPadPitch(1, 0.5);
  Text path("C:\\Mix\\song.tmp");
  ASSERT_EQ(ae::SaveMix(path.p(), 1), 0);

  std::string bytes;
  ASSERT_TRUE(plat::files::readAll("C:\\Mix\\song.tmp", bytes));
  ae::MixDocument saved;
  ASSERT_TRUE(ae::parseMix(bytes, saved));

  ae::ClearAll();
  EXPECT_EQ(ae::GetMixLength(), 0.0);
  // What another library appends behind the engine's part does not disturb it.
  ASSERT_TRUE(plat::files::writeAll("C:\\Mix\\song.tmp", bytes + "WAVELIST and embedded waves"));
  ASSERT_EQ(ae::LoadMix(path.p()), 0);
  Text again("C:\\Mix\\again.tmp");
  (void)ae::SaveMix(again.p(), 1);
  std::string bytes2;
  EXPECT_TRUE(plat::files::readAll("C:\\Mix\\again.tmp", bytes2));
  EXPECT_EQ(bytes2, bytes);
  EXPECT_EQ(saved.song.clips.size(), 3u);
  EXPECT_EQ(saved.song.clips[0].sound.name, "Kick, hard");
  EXPECT_EQ(saved.song.clips[1].sound.name,
            "P\xC3\xA4"
            "d");  // the code page's byte, read as UTF-8
  EXPECT_EQ(saved.song.clips[2].sound.blockType, 1);
  EXPECT_EQ(saved.song.clips[2].sound.len2, 400);
  EXPECT_EQ(ae::GetMixLength(), 3.625);
  int32_t cells[400] = {};
  ae::HyperGetMatrixState(cells, 25, 16);
  EXPECT_EQ(cells[3 * 16 + 5], 1);
  EXPECT_NEAR(ae::GrooveGetPadPitch(1), 0.75, 1e-12);
}

TEST_F(Export, DamagedMixDataIsRefused) {
  start();
  clip(0, 0, 4, "a", "C:\\S\\a.wav");
  Text path("C:\\Mix\\m.tmp");
  (void)ae::SaveMix(path.p(), 1);
  std::string bytes;
  EXPECT_TRUE(plat::files::readAll("C:\\Mix\\m.tmp", bytes));
  EXPECT_EQ(ae::mixSectionSize(bytes), bytes.size());
  for (const std::string& bad : {bytes.substr(0, bytes.size() - 1), bytes.substr(0, 10), std::string("RIFF....")}) {
    ASSERT_TRUE(plat::files::writeAll("C:\\Mix\\bad.tmp", bad));
    Text badPath("C:\\Mix\\bad.tmp");
    EXPECT_EQ(ae::LoadMix(badPath.p()), 1);
    EXPECT_EQ(ae::GetMixLength(), 1.0);  // the song stayed as it was
  }
}

// Clip ids come from files made elsewhere: one the ids after it cannot count
// on from is damaged, and only that clip is left out.
TEST(MixData, ClipIdsThatLeaveNoRoomAreRefused) {
  const struct {
    int32_t id;
    bool kept;
  } cases[] = {
      {0, true}, {7, true}, {ae::kMaxClipId, true}, {ae::kMaxClipId + 1, false}, {2147483647, false}, {-1, false},
  };
  for (const auto& c : cases) {
    ae::MixDocument doc;
    ae::Clip clip;
    clip.id = c.id;
    clip.length = 1.0;
    doc.song.clips.push_back(clip);
    ae::MixDocument read;
    ASSERT_TRUE(ae::parseMix(ae::serializeMix(doc), read)) << c.id;
    EXPECT_EQ(read.song.clips.size(), c.kept ? 1u : 0u) << c.id;
    if (c.kept) {
      EXPECT_EQ(read.song.nextClipId, std::max(1, c.id + 1)) << c.id;
    }
  }
}

// Numbers no song can mean, and lines that cannot be read, are left out and
// counted, so the loader can say so; the rest of the data is taken.
TEST(MixData, LinesThatCannotBeReadAreLeftOutAndCounted) {
  ae::MixDocument doc;
  ae::Clip clip;
  clip.length = 1.0;
  doc.song.clips.push_back(clip);
  const std::string good = ae::serializeMix(doc);
  const std::string text = good.substr(16);
  const auto withText = [&](const std::string& t) {
    std::string bytes = good.substr(0, 12);
    for (int b = 0; b < 4; ++b) bytes += char((t.size() >> (8 * b)) & 0xFF);
    return bytes + t;
  };
  const struct {
    const char* name;
    std::string text;
    std::size_t clips;
    int32_t leftOut, damaged;
  } cases[] = {
      {"whole", text, 1, 0, 0},
      {"tempo inf", plat::text::replaceAll(text, "pitch,1\r\n", "pitch,inf\r\n"), 1, 0, 1},
      {"tempo nan", plat::text::replaceAll(text, "pitch,1\r\n", "pitch,nan\r\n"), 1, 0, 1},
      {"clip at nan", plat::text::replaceAll(text, "clip,0,0,0,", "clip,0,0,nan,"), 0, 1, 0},
      {"clip before the song", plat::text::replaceAll(text, "clip,0,0,0,", "clip,0,0,-8,"), 0, 1, 0},
      {"two lines run together", plat::text::replaceAll(text, "\r\nclip", "clip"), 0, 0, 1},
      {"a name of junk", "\x01\xF3z,1\r\n" + text, 1, 0, 1},
      {"a later version's record", "marker,1,2\r\n" + text, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) != "whole") {
      ASSERT_NE(c.text, text) << "the case changes nothing";
    }
    ae::MixDocument read;
    ASSERT_TRUE(ae::parseMix(withText(c.text), read));
    EXPECT_EQ(read.song.clips.size(), c.clips);
    EXPECT_EQ(read.clipsLeftOut, c.leftOut);
    EXPECT_EQ(read.linesDamaged, c.damaged);
    EXPECT_TRUE(std::isfinite(read.pitch));
  }
}

// Every value of a clip, a track, a drum pad and the song's tempo, at the ends
// of what the engine's controls can set and past them: a value none can set
// is damage (a clip with one is left out, another line counted), as a value
// that is no number is.
TEST(MixData, ValuesNoControlCanSetAreDamaged) {
  ae::MixDocument doc;
  doc.song.tracks.resize(1);
  ae::Clip c;
  c.length = 1.0;
  doc.song.clips.push_back(c);
  const std::string good = ae::serializeMix(doc);
  // The song's text with field `field` of the first `record` line set to `value`.
  const auto withField = [&](const std::string& record, std::size_t field, const std::string& value) {
    std::string out;
    bool done = false;
    for (const std::string& line : plat::text::splitLines(good.substr(16))) {
      if (line.empty()) continue;
      std::vector<std::string> fields = plat::text::split(line, ",");
      if (!done && fields[0] == record) {
        fields.at(field) = value;
        done = true;
      }
      for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + fields[i];
      out += "\r\n";
    }
    std::string bytes = good.substr(0, 12);
    for (int b = 0; b < 4; ++b) bytes += char((out.size() >> (8 * b)) & 0xFF);
    return bytes + out;
  };
  const struct {
    const char* name;
    const char* record;
    std::size_t field;
    const char* value;
    bool kept;
  } cases[] = {
      {"tempo at its least", "pitch", 1, "0.125", true},
      {"tempo at its most", "pitch", 1, "8", true},
      {"tempo 1e300", "pitch", 1, "1e300", false},
      {"tempo 0", "pitch", 1, "0", false},
      {"tempo below the least", "pitch", 1, "0.1", false},
      {"track 255", "track", 1, "255", true},
      {"track 256", "track", 1, "256", false},
      {"track volume 0", "track", 2, "0", true},
      {"track volume 1e300", "track", 2, "1e300", false},
      {"track volume -0.5", "track", 2, "-0.5", false},
      {"track pan 0", "track", 3, "0", true},
      {"track pan 2", "track", 3, "2", false},
      {"track chorus 1.5", "track", 4, "1.5", false},
      {"track reverb -1", "track", 5, "-1", false},
      {"track echo 1e300", "track", 6, "1e300", false},
      {"track mute 2", "track", 7, "2", false},
      {"track solo -1", "track", 8, "-1", false},
      {"clip on track 256", "clip", 2, "256", false},
      {"clip at 1e300", "clip", 3, "1e300", false},
      {"clip at the song's end", "clip", 3, "399999", true},
      {"clip past the song's end", "clip", 3, "399999.5", false},
      {"clip length 0", "clip", 4, "0", false},
      {"clip length -8", "clip", 4, "-8", false},
      {"clip length 1e300", "clip", 4, "1e300", false},
      {"clip of a kind there is none of", "clip", 5, "4", false},
      {"clip colour of any number", "clip", 6, "-2147483648", true},
      {"clip volume 0", "clip", 7, "0", true},
      {"clip volume 1e300", "clip", 7, "1e300", false},
      {"clip volume -1", "clip", 7, "-1", false},
      {"clip pan 1", "clip", 8, "1", true},
      {"clip pan 1.01", "clip", 8, "1.01", false},
      {"clip mute 2", "clip", 9, "2", false},
      {"clip solo 7", "clip", 10, "7", false},
      {"clip of a wave 2", "clip", 11, "2", false},
      {"clip's place in a library block", "clip", 12, "-5", true},
      {"pad pitch -1", "pad", 4, "-1", true},
      {"pad pitch 2", "pad", 4, "2", false},
      {"pad volume 1e300", "pad", 5, "1e300", false},
      {"pad pan -1", "pad", 6, "-1", false},
      {"pad effect 2", "pad", 3, "2", false},
      {"pad reversed 2", "pad", 7, "2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = withField(c.record, c.field, c.value);
    ASSERT_NE(bytes, good) << "the case changes nothing";
    ae::MixDocument read;
    ASSERT_TRUE(ae::parseMix(bytes, read));
    const bool clip = std::string(c.record) == "clip";
    EXPECT_EQ(read.song.clips.size(), clip && !c.kept ? 0u : 1u);
    EXPECT_EQ(read.clipsLeftOut, clip && !c.kept ? 1 : 0);
    EXPECT_EQ(read.linesDamaged, !clip && !c.kept ? 1 : 0);
  }
}

// Clips saved on one another (as earlier versions saved takes of the same
// bars) are laid apart as they are read: each goes on the nearest track where
// its place is free, below before above, so what shows is what is heard.
TEST(MixData, ClipsSavedOnOneAnotherAreLaidApart) {
  struct Saved {
    int32_t track;
    double pos, length;
  };
  const struct {
    const char* name;
    std::vector<Saved> clips;
    std::vector<int32_t> tracks;  // where they are read, in the file's order
  } cases[] = {
      {"apart already", {{2, 0, 4}, {2, 4, 4}, {3, 0, 8}}, {2, 2, 3}},
      {"three takes on one place", {{2, 4, 4}, {2, 4, 4}, {2, 4, 4}}, {2, 3, 1}},
      {"one reaching into the next", {{0, 0, 8}, {0, 6, 4}}, {0, 1}},
      {"on the first track, the next below", {{0, 0, 4}, {0, 2, 1}, {0, 0, 4}}, {0, 1, 2}},
      {"on the last track, the one above", {{255, 0, 4}, {255, 0, 4}}, {255, 254}},
      {"the one below taken", {{5, 0, 4}, {6, 0, 4}, {5, 0, 4}}, {5, 6, 4}},
      {"a short clip inside a long one", {{1, 0, 16}, {1, 5, 1e-300}}, {1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ae::MixDocument doc;
    for (const Saved& saved : c.clips) {
      ae::Clip clip;
      clip.id = int32_t(doc.song.clips.size()) + 1;
      clip.track = saved.track;
      clip.pos = saved.pos;
      clip.length = saved.length;
      doc.song.clips.push_back(clip);
    }
    doc.song.tracks.resize(256);
    ae::MixDocument read;
    ASSERT_TRUE(ae::parseMix(ae::serializeMix(doc), read));
    std::vector<int32_t> tracks;
    for (const ae::Clip& clip : read.song.clips) tracks.push_back(clip.track);
    EXPECT_EQ(tracks, c.tracks);
    EXPECT_EQ(read.clipsLeftOut, 0);
  }
}

// Without a sample sound the hyper and bass synthesizers play voices of their
// own: one bar, a note where its step is and silence elsewhere, ties holding
// the note on, accents louder, keys two octaves apart at four times the
// frequency, and the bass's slides gliding the pitch up or down.
TEST_F(Export, TheSynthesizersRenderTheirPatternsWithVoicesOfTheirOwn) {
  start();
  const auto render = [&](bool bass, const std::function<void()>& pattern) {
    (bass ? ae::BassClearMatrix : ae::HyperClearMatrix)();
    pattern();
    Text out("C:\\Out\\synth.wav");
    EXPECT_EQ((bass ? ae::BassExportClip : ae::HyperExportClip)(out.p()), 0);
    return readBack(temp_.path() / "c/Out/synth.wav");
  };
  const auto peak = [](const Wave& w, int64_t from, int64_t to) {
    float p = 0;
    for (int64_t i = from; i < to && i < w.frames(); ++i) p = std::max(p, std::abs(w.at(i, 0)));
    return p;
  };
  // The pitch of a stretch in Hz: the shortest lag at which it nearly repeats.
  const auto pitch = [](const Wave& w, int64_t from, int64_t to) {
    const auto correlation = [&](int64_t lag) {
      double sum = 0;
      for (int64_t i = from; i + lag < to; ++i) sum += double(w.at(i, 0)) * w.at(i + lag, 0);
      return sum / double(to - from - lag);
    };
    std::vector<double> c(2000, 0.0);
    double best = 0;
    for (int64_t lag = 60; lag < 2000; ++lag) best = std::max(best, c[std::size_t(lag)] = correlation(lag));
    for (int64_t lag = 61; lag + 1 < 2000; ++lag)
      if (c[std::size_t(lag)] > 0.8 * best && c[std::size_t(lag)] >= c[std::size_t(lag - 1)] &&
          c[std::size_t(lag)] >= c[std::size_t(lag + 1)])
        return 44100.0 / double(lag);
    return 0.0;
  };
  const int64_t step = kBeat / 4;
  // A note of key k at step 0 held for four steps, with these cell bits.
  const auto held = [&](bool bass, int32_t key, bool accent, int slide) {
    return render(bass, [&] {
      (bass ? ae::BassKeyToggle : ae::HyperKeyToggle)(key, 0, 1);
      for (int32_t s = 0; s < 3; ++s) (bass ? ae::BassKeyConnect : ae::HyperKeyConnect)(key, s, 4);
      if (accent) (bass ? ae::BassKeyAccentToggle : ae::HyperKeyAccentToggle)(key, 0);
      if (slide > 0) ae::BassKeySlideUpToggle(key, 0);
      if (slide < 0) ae::BassKeySlideDownToggle(key, 0);
    });
  };

  for (bool bass : {false, true}) {
    SCOPED_TRACE(bass ? "bass" : "hyper");
    const Wave one = render(bass, [&] { (bass ? ae::BassKeyToggle : ae::HyperKeyToggle)(12, 4, 1); });
    ASSERT_EQ(one.frames(), 4 * kBeat) << "one bar";
    EXPECT_EQ(peak(one, 0, 4 * step), 0.0f) << "silence before the note";
    EXPECT_GT(peak(one, 4 * step, 5 * step), 0.05f) << "the note on its step";
    EXPECT_EQ(peak(one, 5 * step + 2, 4 * kBeat), 0.0f) << "silence after it";
    EXPECT_LT(peak(one, 0, 4 * kBeat), 1.0f) << "no clipping";

    const Wave tied = held(bass, 12, false, 0);
    EXPECT_GT(peak(tied, 3 * step, 4 * step - 300), 0.02f) << "a tie holds the note on";
    // As the matrix element sends a tied run: every step of it a note.
    const Wave chained = render(bass, [&] {
      for (int32_t s = 0; s < 4; ++s) (bass ? ae::BassKeyToggle : ae::HyperKeyToggle)(12, s, 1);
      for (int32_t s = 0; s < 3; ++s) (bass ? ae::BassKeyConnect : ae::HyperKeyConnect)(12, s, 4);
    });
    EXPECT_EQ(chained.samples, tied.samples) << "the tied steps are not struck again";
    EXPECT_GT(peak(held(bass, 12, true, 0), 0, 4 * step), 1.2f * peak(tied, 0, 4 * step)) << "an accent is louder";
  }
  const double high = pitch(held(true, 0, false, 0), 0, 4 * step);
  const double low = pitch(held(true, 24, false, 0), 0, 4 * step);
  EXPECT_NEAR(high, 130.8, 6.0) << "key 0 of the bass: C3";
  EXPECT_NEAR(low, 32.7, 2.0) << "key 24: C1, two octaves down";
  const Wave up = held(true, 12, false, 1), down = held(true, 12, false, -1);
  EXPECT_GT(pitch(up, 2 * step, 4 * step), 1.2 * pitch(up, 0, 2 * step)) << "a slide up rises";
  EXPECT_LT(pitch(down, 2 * step, 4 * step), 0.85 * pitch(down, 0, 2 * step)) << "a slide down falls";
}

// The tempo rule: a one-bar groove, hyper or bass export made at a tempo is
// one bar at the base tempo, and placed at bar 2 of a song at that tempo it
// fills bar 2 of the song's export, its beats on the song's beats.
TEST_F(Export, AnExportMadeAtATempoFillsItsBarInTheSongAtThatTempo) {
  writeFile("c/S/a.wav", click(16384));
  start();
  // The first frame of each sound that follows at least a tenth of a beat of silence.
  const auto onsets = [](const Wave& w) {
    std::vector<int64_t> found;
    int64_t quiet = kBeat;
    for (int64_t i = 0; i < w.frames(); ++i) {
      if (std::abs(w.at(i, 0)) > 0.002f) {
        if (quiet >= kBeat / 10) found.push_back(i);
        quiet = 0;
      } else {
        ++quiet;
      }
    }
    return found;
  };
  struct Kind {
    const char* name;
    std::function<void()> pattern;
    int32_t (*exportClip)(char*);
  };
  const Kind kinds[] = {
      {"groove",
       [] {
         Text name("a"), file("C:\\S\\a.wav");
         ae::GrooveSetPadSound(3, name.p(), file.p(), 1, 4, 0, 0, 0, 0, -1);
         ae::GrooveSetPadVolume(3, 1.0);
         for (int32_t step : {0, 4, 8, 12}) ae::GroovePadInMatrixToggle(3, step, 1);
       },
       ae::GrooveExportClip},
      {"hyper",
       [] {
         for (int32_t step : {0, 4, 8, 12}) ae::HyperKeyToggle(12, step, 1);
       },
       ae::HyperExportClip},
      {"bass",
       [] {
         for (int32_t step : {0, 4, 8, 12}) ae::BassKeyToggle(12, step, 1);
       },
       ae::BassExportClip},
  };
  for (const double bpm : {90.0, 114.0, 140.0, 180.0}) {
    for (const Kind& k : kinds) {
      SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(int(bpm)) + " BPM");
      ae::ClearAll();
      ae::SetMasterPitch(bpm / 140.0);
      k.pattern();
      const std::string file = std::string(k.name) + std::to_string(int(bpm)) + ".wav";
      Text bar(("C:\\Out\\" + file).c_str());
      ASSERT_EQ(k.exportClip(bar.p()), 0);
      ASSERT_EQ(readBack(temp_.path() / "c/Out" / file).frames(), 4 * kBeat) << "one bar at the base tempo";

      ae::ClearAll();
      clip(0, 4, 4, "bar", bar.p());
      Text song("C:\\Out\\song.wav");
      ASSERT_EQ(ae::ExportAudioMix(song.p()), 0);
      const Wave w = readBack(temp_.path() / "c/Out/song.wav");
      const double beat = 44100.0 * 60.0 / bpm;
      EXPECT_NEAR(double(w.frames()), 8 * beat, 1.0) << "the song ends with bar 2";
      const std::vector<int64_t> got = onsets(w);
      ASSERT_EQ(got.size(), 4u);
      for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(double(got[i]), (4.0 + double(i)) * beat, 441.0) << "beat " << i + 1 << " of bar 2";
    }
  }
}

// A bar of a pattern hears at most a bar of each row's sound, however long the
// sound: a sound cut a little past what the bar can reach gives the same bar,
// pitched up or down, tied or struck, and pads sharing one sound at one pitch
// or at two. A reversed pad hears the sound's end, as the reversed file's start.
TEST_F(Export, APatternWithALongSoundHearsOnlyWhatItsBarReaches) {
  constexpr int64_t kBar = 4 * kBeat;
  std::vector<int16_t> noise(std::size_t(3 * kBar) * 2);
  uint32_t seed = 12345;
  for (int16_t& v : noise) v = int16_t((seed = seed * 1664525u + 1013904223u) >> 16);
  // Enough for a bar played an octave up, and the frame after it.
  const std::vector<int16_t> cut(noise.begin(), noise.begin() + (2 * kBar + 2) * 2);
  std::vector<int16_t> reversed(noise.size());
  for (std::size_t f = 0; f < noise.size() / 2; ++f)
    for (int ch = 0; ch < 2; ++ch) reversed[f * 2 + ch] = noise[noise.size() - 2 - f * 2 + ch];
  writeFile("c/S/long.wav", wavBytes(noise, 2));
  writeFile("c/S/long2.wav", wavBytes(noise, 2));
  writeFile("c/S/cut.wav", wavBytes(cut, 2));
  writeFile("c/S/cut2.wav", wavBytes(cut, 2));
  writeFile("c/S/reversed.wav", wavBytes(reversed, 2));
  start();

  using Setup = std::function<void(const char* file, const char* second)>;
  const auto synthSound =
      [](int32_t (*set)(char*, char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)) {
        return [set](const char* file) {
          Text name("s"), path(file);
          set(name.p(), path.p(), 1, 0, 0, 0, 0, -1, 0);
        };
      };
  const auto pad = [](int32_t p, const char* file, double pitch, bool reverse) {
    Text name("p"), path(file);
    ae::GrooveSetPadSound(p, name.p(), path.p(), 1, 4, 0, 0, 0, 0, -1);
    ae::GrooveSetPadVolume(p, 1.0);
    ae::GrooveSetPadPitch(p, pitch);
    ae::GroovePadReverse(p, reverse ? 1 : 0);
  };
  struct Case {
    const char* what;
    int32_t (*exportClip)(char*);
    const char *longFile, *longSecond, *shortFile, *shortSecond;
    Setup setup;
  };
  const auto keys = [](int32_t (*toggle)(int32_t, int32_t, int32_t), int32_t (*connect)(int32_t, int32_t, int32_t)) {
    // The top key (an octave up) held over the whole bar, the middle one
    // struck twice, the lowest (an octave down) tied over four steps.
    for (int32_t s = 0; s < 16; ++s) toggle(0, s, 1);
    for (int32_t s = 0; s < 15; ++s) connect(0, s, 4);
    toggle(12, 1, 1);
    toggle(12, 9, 1);
    for (int32_t s = 6; s < 10; ++s) toggle(24, s, 1);
    for (int32_t s = 6; s < 9; ++s) connect(24, s, 4);
  };
  const Case cases[] = {
      {"hyper keys", ae::HyperExportClip, "C:\\S\\long.wav", "", "C:\\S\\cut.wav", "",
       [&](const char* file, const char*) {
         synthSound(ae::HyperSetSound)(file);
         keys(ae::HyperKeyToggle, ae::HyperKeyConnect);
       }},
      {"bass keys", ae::BassExportClip, "C:\\S\\long.wav", "", "C:\\S\\cut.wav", "",
       [&](const char* file, const char*) {
         synthSound(ae::BassSetSound)(file);
         keys(ae::BassKeyToggle, ae::BassKeyConnect);
       }},
      {"pads an octave up and down on one sound", ae::GrooveExportClip, "C:\\S\\long.wav", "C:\\S\\long.wav",
       "C:\\S\\cut.wav", "C:\\S\\cut2.wav",
       [&](const char* file, const char* second) {
         pad(1, file, 1.0, false);
         pad(2, second, -1.0, false);
         pad(3, file, 1.0, false);  // the same sound at the same pitch as pad 1
         for (int32_t s : {0, 5, 11}) ae::GroovePadInMatrixToggle(1, s, 1);
         for (int32_t s : {2, 14}) ae::GroovePadInMatrixToggle(2, s, 1);
         ae::GroovePadInMatrixToggle(3, 7, 1);
       }},
      {"a reversed pad", ae::GrooveExportClip, "C:\\S\\long.wav", "", "C:\\S\\reversed.wav", "",
       [&](const char* file, const char*) {
         pad(1, file, 0.0, std::string(file) == "C:\\S\\long.wav");
         for (int32_t s : {0, 3, 10}) ae::GroovePadInMatrixToggle(1, s, 1);
       }},
  };
  const auto bar = [&](const Case& c, const char* file, const char* second) {
    ae::ClearAll();
    for (auto clear : {ae::HyperClearMatrix, ae::BassClearMatrix, ae::GrooveClearMatrix}) clear();
    c.setup(file, second);
    Text out("C:\\Out\\bar.wav");
    EXPECT_EQ(c.exportClip(out.p()), 0);
    return readBack(temp_.path() / "c/Out/bar.wav").samples;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<float> fromLong = bar(c, c.longFile, c.longSecond);
    ASSERT_EQ(fromLong.size(), std::size_t(kBar) * 2);
    EXPECT_GT(engine_test::rms(fromLong, 0), 0.01) << "the bar sounds";
    EXPECT_TRUE(fromLong == bar(c, c.shortFile, c.shortSecond));
  }

  // Saved again, the bar takes no memory the size of the sound it plays.
  ae::HyperClearMatrix();
  synthSound(ae::HyperSetSound)("C:\\S\\long.wav");
  keys(ae::HyperKeyToggle, ae::HyperKeyConnect);
  Text out("C:\\Out\\bar.wav");
  ASSERT_EQ(ae::HyperExportClip(out.p()), 0);
  testsupport::AllocationWatch watch;
  ASSERT_EQ(ae::HyperExportClip(out.p()), 0);
  if (testsupport::AllocationWatch::sees()) {
    EXPECT_LT(watch.largest(), noise.size() * sizeof(int16_t)) << "a row's whole sound re-pitched";
  }
}
