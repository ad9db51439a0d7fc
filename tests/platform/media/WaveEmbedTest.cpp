// Embedding user waves into engine mix data, taking them out again, and the
// cleaner that reduces mix data to the engine's part.
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "MediaFixture.h"
#include "platform/audioengine/song/MixData.h"
#include "platform/media/MixCleaner.h"
#include "platform/media/WaveEmbed.h"
#include "support/WaveFiles.h"

namespace {

using namespace plat::media;
namespace files = plat::files;

class WaveEmbed : public MediaFixture {
 protected:
  void SetUp() override {
    MediaFixture::SetUp();
    plat::audioengine::MixDocument doc;
    doc.pitch = 1.25;
    engine_ = plat::audioengine::serializeMix(doc);
    ASSERT_TRUE(files::writeAll(kMix, engine_));
    writeTone("C:\\w\\low.wav", 22050, 1, 11025);  // half a second at 22 kHz, mono
    writeTone("C:\\w\\kick.wav", 44100, 2, 4410);  // a tenth of a second, stereo
  }
  void embedBoth() {
    ASSERT_EQ(fnOpenMixFile(kMix), 1);
    (void)fnWriteWaveList();
    ASSERT_EQ(fnWriteNextWave("Low", "C:\\w\\low.wav"), 1);
    ASSERT_EQ(fnWriteNextWave("Kick", "C:\\w\\kick.wav"), 1);
    ASSERT_EQ(fnCloseMixFile(), 1);
  }
  // Opens the mix for reading; the number of waves listed.
  int32_t openForReading() {
    (void)fnOpenMixFile(kMix);
    fnSetDefaultDestination("C:\\MIXWAVES\\");
    return fnReadWaveList();
  }
  // fnCreateNextWaveFile's result and the path it wrote ("" when none).
  std::pair<int32_t, std::string> next(const char* name, const char* listed) {
    char buffer[kWaveEmbedPathBuffer];
    std::fill(std::begin(buffer), std::end(buffer), ' ');
    const int32_t r = fnCreateNextWaveFile(name, listed, buffer);
    const std::string all(buffer, sizeof buffer);
    return {r, r != 0 ? all.substr(0, all.find('\0')) : std::string()};
  }
  // createNextWaveFile's result and the path it wrote, asking `goOn` between the pieces.
  std::pair<int32_t, std::string> nextAsked(const char* name, const char* listed,
                                            const std::function<bool(double)>& goOn, bool& stopped) {
    char buffer[kWaveEmbedPathBuffer];
    std::fill(std::begin(buffer), std::end(buffer), ' ');
    const int32_t r = createNextWaveFile(name, listed, buffer, goOn, stopped);
    const std::string all(buffer, sizeof buffer);
    return {r, r != 0 ? all.substr(0, all.find('\0')) : std::string()};
  }
  std::string mixBytes() {
    std::string b;
    EXPECT_TRUE(files::readAll(kMix, b));
    return b;
  }

  static constexpr const char* kMix = "C:\\w\\mix1.tmp";
  std::string engine_;
};

TEST_F(WaveEmbed, EngineDataStaysInFrontOfTheWaves) {
  embedBoth();
  const std::string bytes = mixBytes();
  EXPECT_EQ(bytes.substr(0, engine_.size()), engine_);
  EXPECT_EQ(waveSectionStart(bytes), engine_.size());
  plat::audioengine::MixDocument doc;
  EXPECT_TRUE(plat::audioengine::parseMix(bytes, doc));
  EXPECT_DOUBLE_EQ(doc.pitch, 1.25);

  // Embedding again replaces the waves instead of adding a second list.
  ASSERT_EQ(fnOpenMixFile(kMix), 1);
  (void)fnWriteWaveList();
  (void)fnWriteNextWave("Kick", "C:\\w\\kick.wav");
  (void)fnCloseMixFile();
  EXPECT_EQ(waveSectionStart(mixBytes()), engine_.size());
  EXPECT_EQ(openForReading(), 1);
  (void)fnCloseMixFile();
}

// A sample whose name is as long as a file name may be, taken out where a
// different file has that name already, goes under a numbered name that
// fits, its end cut short for the number.
TEST_F(WaveEmbed, ASampleOfTheLongestNameIsTakenOutUnderANumberedNameThatFits) {
  const std::string name = std::string(251, 'k');
  const std::string listed = "C:\\w\\" + name + ".wav";
  writeTone(listed, 44100, 2, 4410);
  ASSERT_EQ(fnOpenMixFile(kMix), 1);
  (void)fnWriteWaveList();
  ASSERT_EQ(fnWriteNextWave("Long", listed.c_str()), 1);
  ASSERT_EQ(fnCloseMixFile(), 1);
  EXPECT_TRUE(files::deleteFile(listed));
  ASSERT_TRUE(files::createFolder("C:\\MIXWAVES"));
  writeTone("C:\\MIXWAVES\\" + name + ".wav", 44100, 2, 10);
  ASSERT_EQ(openForReading(), 1);
  EXPECT_EQ(next("Long", listed.c_str()), std::make_pair(1, "C:\\MIXWAVES\\" + std::string(247, 'k') + " (2).wav"));
  (void)fnCloseMixFile();
  Pcm16 out;
  ASSERT_TRUE(readWaveFile("C:\\MIXWAVES\\" + std::string(247, 'k') + " (2).wav", out));
  EXPECT_EQ(out.samples, mediatest::tone(44100, 2, 4410).samples);
}

// A wave's file name comes from the mix: the listed file's name, given
// ".wav" where it has no ending, or the sample's own name. Whatever its
// length, the file taken out is one a file system can hold, its name cut
// between whole signs to make room for the ending.
TEST_F(WaveEmbed, ANameGivenItsEndingStaysWithinAFileNamesBytes) {
  const auto times = [](std::string_view sign, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += sign;
    return out;
  };
  const struct {
    const char* what;
    std::string name;    // the sample's name
    std::string listed;  // the listed file's name, "" for none a file could have
    std::string written;
  } rows[] = {
      {"a listed name of Latin letters", "Long", std::string(252, 'a'), std::string(251, 'a') + ".wav"},
      {"a listed name of CJK letters", "Long", times("\u97f3", 85), times("\u97f3", 83) + ".wav"},
      // A sequence joined into one sign is never cut inside: it goes whole.
      {"a listed name ending in a joined emoji", "Long", std::string(244, 'a') + "\U0001F468\u200D\U0001F469",
       std::string(244, 'a') + ".wav"},
      {"a listed name ending in a flag", "Long", std::string(243, 'a') + "\U0001F1EF\U0001F1F5\U0001F1FB",
       std::string(243, 'a') + "\U0001F1EF\U0001F1F5.wav"},
      {"the sample's own name", std::string(255, 'n'), "", std::string(251, 'n') + ".wav"},
      {"the sample's own Arabic name", times("\u0633", 127), "", times("\u0633", 125) + ".wav"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_LE(row.listed.size(), files::kMostNameBytes);
    // A listed path that names no file keeps its 12 bytes in the mix.
    const std::string source = row.listed.empty() ? std::string("C:\\w\\low.wav") : "C:\\w\\" + row.listed;
    writeTone(source, 44100, 2, 4410);
    ASSERT_EQ(fnOpenMixFile(kMix), 1);
    (void)fnWriteWaveList();
    ASSERT_EQ(fnWriteNextWave(row.name.c_str(), source.c_str()), 1);
    ASSERT_EQ(fnCloseMixFile(), 1);
    if (row.listed.empty()) {
      std::string bytes = mixBytes();
      const std::size_t at = bytes.find(source);
      ASSERT_NE(at, std::string::npos);
      bytes.replace(at, source.size(), "C:\\ww\\lo\\..\\");
      ASSERT_TRUE(files::writeAll(kMix, bytes));
    } else {
      ASSERT_TRUE(files::deleteFile(source));
    }
    ASSERT_EQ(openForReading(), 1);
    const std::string gone = "C:\\w\\gone.wav";
    EXPECT_EQ(next(row.name.c_str(), row.listed.empty() ? gone.c_str() : source.c_str()),
              std::make_pair(1, "C:\\MIXWAVES\\" + row.written));
    (void)fnCloseMixFile();
    Pcm16 out;
    EXPECT_TRUE(readWaveFile("C:\\MIXWAVES\\" + row.written, out));
    for (const std::string& made : files::list("C:\\MIXWAVES\\*.*"))
      EXPECT_TRUE(files::deleteFile("C:\\MIXWAVES\\" + made));
  }
}

TEST_F(WaveEmbed, ListedFileServesWhileItIsUnchanged) {
  embedBoth();
  ASSERT_EQ(openForReading(), 2);
  EXPECT_EQ(next("low", "C:\\w\\low.wav"), std::make_pair(1, std::string("C:\\w\\low.wav")));
  EXPECT_FALSE(files::folderExists("C:\\MIXWAVES"));
  (void)fnCloseMixFile();
}

TEST_F(WaveEmbed, MissingOrChangedFilesAreExtractedAt44kHz) {
  embedBoth();
  EXPECT_TRUE(files::deleteFile("C:\\w\\low.wav"));
  writeTone("C:\\w\\kick.wav", 44100, 2, 100);  // changed since the save
  ASSERT_EQ(openForReading(), 2);
  EXPECT_EQ(next("Low", "C:\\w\\low.wav"), std::make_pair(1, std::string("C:\\MIXWAVES\\low.wav")));
  EXPECT_EQ(next("Kick", "C:\\w\\kick.wav"), std::make_pair(1, std::string("C:\\MIXWAVES\\kick.wav")));
  (void)fnCloseMixFile();

  Pcm16 low, kick;
  ASSERT_TRUE(readWaveFile("C:\\MIXWAVES\\low.wav", low));
  EXPECT_EQ(low.rate, 44100);
  EXPECT_EQ(low.channels, 1);
  EXPECT_NEAR(double(low.frames()), 22050.0, 2.0);
  ASSERT_TRUE(readWaveFile("C:\\MIXWAVES\\kick.wav", kick));
  EXPECT_EQ(kick.samples, mediatest::tone(44100, 2, 4410).samples);

  // Loading again finds its own extracted files; a different file of the same name gets a numbered one.
  writeTone("C:\\MIXWAVES\\kick.wav", 44100, 2, 10);
  openForReading();
  EXPECT_EQ(next("Low", "C:\\w\\low.wav").second, "C:\\MIXWAVES\\low.wav");
  EXPECT_EQ(next("Kick", "C:\\w\\kick.wav").second, "C:\\MIXWAVES\\kick (2).wav");
  (void)fnCloseMixFile();
}

// Only a listed file with the very bytes embedded serves; any other is
// replaced by the embedded samples.
TEST_F(WaveEmbed, WhichListedFilesServe) {
  const struct {
    const char* name;
    void (*change)(const std::string& winPath);
    bool serves;
  } cases[] = {
      {"unchanged", [](const std::string&) {}, true},
      {"missing", [](const std::string& p) { EXPECT_TRUE(files::deleteFile(p)); }, false},
      {"of another size", [](const std::string& p) { ASSERT_TRUE(files::appendAll(p, "x")); }, false},
      {"one byte changed, same size",
       [](const std::string& p) {
         std::string b;
         ASSERT_TRUE(files::readAll(p, b));
         b[b.size() - 1] = static_cast<char>(b.back() ^ 1);
         ASSERT_TRUE(files::writeAll(p, b));
       },
       false},
  };
  for (const auto& c : cases) {
    writeTone("C:\\w\\kick.wav", 44100, 2, 4410);
    embedBoth();
    c.change("C:\\w\\kick.wav");
    ASSERT_EQ(openForReading(), 2) << c.name;
    EXPECT_EQ(next("Kick", "C:\\w\\kick.wav").second, c.serves ? "C:\\w\\kick.wav" : "C:\\MIXWAVES\\kick.wav")
        << c.name;
    (void)fnCloseMixFile();
    EXPECT_TRUE(files::deleteFile("C:\\MIXWAVES\\kick.wav"));
  }
}

// A wave longer than the pieces it is taken out in: the file written is the
// one the samples make written whole, and a file already in the folder is
// used again only when it holds every one of them.
TEST_F(WaveEmbed, LongWaveIsExtractedWholeAndRecognisedOnlyWhole) {
  const int64_t frames = 100003;  // over three pieces of stereo frames, the last one short
  const Pcm16 pcm = mediatest::tone(44100, 2, frames);
  writeTone("C:\\w\\long.wav", 44100, 2, frames);
  ASSERT_EQ(fnOpenMixFile(kMix), 1);
  (void)fnWriteWaveList();
  ASSERT_EQ(fnWriteNextWave("Long", "C:\\w\\long.wav"), 1);
  ASSERT_EQ(fnCloseMixFile(), 1);
  std::string whole;
  ASSERT_TRUE(files::readAll("C:\\w\\long.wav", whole));
  EXPECT_TRUE(files::deleteFile("C:\\w\\long.wav"));

  ASSERT_EQ(openForReading(), 1);
  EXPECT_EQ(next("Long", "C:\\w\\long.wav").second, "C:\\MIXWAVES\\long.wav");
  (void)fnCloseMixFile();
  std::string extracted;
  ASSERT_TRUE(files::readAll("C:\\MIXWAVES\\long.wav", extracted));
  EXPECT_TRUE(extracted == whole) << "not printed: mostly samples";

  const auto changedAt = [&](std::size_t sample) {
    Pcm16 p = pcm;
    p.samples[sample] = static_cast<int16_t>(p.samples[sample] + 1);
    return p;
  };
  const auto resized = [&](int64_t n) {
    Pcm16 p = pcm;
    p.samples.resize(static_cast<std::size_t>(n * 2), 0);
    return p;
  };
  const struct {
    const char* name;
    Pcm16 there;
    const char* served;
  } cases[] = {
      {"the same samples", pcm, "C:\\MIXWAVES\\long.wav"},
      {"first sample differs", changedAt(0), "C:\\MIXWAVES\\long (2).wav"},
      {"a sample of the second piece differs", changedAt(70001), "C:\\MIXWAVES\\long (2).wav"},
      {"last sample differs", changedAt(pcm.samples.size() - 1), "C:\\MIXWAVES\\long (2).wav"},
      {"one frame more", resized(frames + 1), "C:\\MIXWAVES\\long (2).wav"},
      {"one frame less", resized(frames - 1), "C:\\MIXWAVES\\long (2).wav"},
      {"mono", mediatest::tone(44100, 1, frames), "C:\\MIXWAVES\\long (2).wav"},
      {"another rate", mediatest::tone(22050, 2, frames), "C:\\MIXWAVES\\long (2).wav"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(writeWaveFile("C:\\MIXWAVES\\long.wav", c.there)) << c.name;
    EXPECT_TRUE(files::deleteFile("C:\\MIXWAVES\\long (2).wav"));
    ASSERT_EQ(openForReading(), 1) << c.name;
    EXPECT_EQ(next("Long", "C:\\w\\long.wav").second, c.served) << c.name;
    (void)fnCloseMixFile();
  }
  std::string numbered;
  ASSERT_TRUE(files::readAll("C:\\MIXWAVES\\long (2).wav", numbered));
  EXPECT_TRUE(numbered == whole);
}

TEST_F(WaveEmbed, WavesTheListLacks) {
  embedBoth();
  writeTone("C:\\w\\other.wav", 44100, 1, 10);
  ASSERT_EQ(openForReading(), 2);
  struct Case {
    const char* name;
    const char* listed;
    int32_t result;
    std::string path;
  } cases[] = {
      {"Other", "C:\\w\\other.wav", 1, "C:\\w\\other.wav"},  // not embedded, its file is there
      {"Gone", "C:\\w\\gone.wav", 0, ""},                    // not embedded, no file
      {"Kick", "C:\\w\\kick.wav", 1, "C:\\w\\kick.wav"},
      {"Kick", "C:\\w\\missing.wav", 0, ""},  // the one "Kick" was delivered already
  };
  for (const Case& c : cases) EXPECT_EQ(next(c.name, c.listed), std::make_pair(c.result, c.path)) << c.name;
  (void)fnCloseMixFile();
  EXPECT_EQ(next("Low", "C:\\w\\low.wav").first, 0);  // nothing is open
}

// A damaged list gives the waves whose entries read whole, up to the first
// that does not, found where its trailer places it wrongly; the engine's data
// in front is found with it, and the damage is known.
TEST_F(WaveEmbed, ADamagedListGivesItsWholeEntries) {
  embedBoth();
  const std::string whole = mixBytes();
  const std::string length = whole.substr(whole.size() - 12, 4);
  struct Case {
    const char* name;
    std::string bytes;
    int32_t waves;  // read whole
    bool damaged;
    uint64_t engine;  // the bytes in front of the waves
  } cases[] = {
      {"whole", whole, 2, false, engine_.size()},
      {"cut short", whole.substr(0, whole.size() - 100), 0, false, whole.size() - 100},
      {"no waves", engine_, 0, false, engine_.size()},
      {"length past the start", whole.substr(0, whole.size() - 12) + std::string("\xff\xff\xff\x7f", 4) + "QBWAVEND", 2,
       true, engine_.size()},
      {"length one byte long", whole.substr(0, whole.size() - 12) + char(length[0] + 1) + length.substr(1) + "QBWAVEND",
       2, true, engine_.size()},
      {"a 32-bit length before the 64-bit trailer", whole.substr(0, whole.size() - 8) + "QBWAVE64", 2, true,
       engine_.size()},
      {"wave data cut inside", engine_ + whole.substr(engine_.size(), 60) + std::string("\x3c\0\0\0", 4) + "QBWAVEND",
       0, true, engine_.size()},
      {"more waves counted than there are",
       whole.substr(0, engine_.size() + 8) + std::string("\3\0\0\0", 4) + whole.substr(engine_.size() + 12), 2, true,
       engine_.size()},
      {"a name longer than the section",
       whole.substr(0, engine_.size() + 12) + std::string("\xff\xff\xff\x7f", 4) + whole.substr(engine_.size() + 16), 0,
       true, engine_.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(files::writeAll(kMix, c.bytes));
    EXPECT_EQ(openForReading(), c.waves);
    EXPECT_EQ(waveListDamaged(), c.damaged);
    EXPECT_EQ(next("Low", "C:\\w\\nothing.wav").first, c.waves > 0 ? 1 : 0);
    (void)fnCloseMixFile();
    const auto in = files::FileReader::open(kMix);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(bytesBeforeWaves(*in, 0, in->size()), c.engine);
  }
}

// Seven hour-long samples take a section past 4 GiB: its end tells its
// length whole, and the list and the engine's data in front are found. The
// file is sparse: its samples take no room on the disk.
TEST_F(WaveEmbed, ASectionPastFourGiBIsFoundWhole) {
  constexpr uint64_t kFrames = 1'100'000'000;  // stereo 16-bit: 4.4 GB of samples
  const auto le = [](std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
  };
  std::string head = "QBWAVES1";
  le(head, 1, 4);
  for (const std::string t : {"Hour", "C:\\w\\hour.wav"}) {
    le(head, t.size(), 4);
    head += t;
  }
  le(head, 4 * kFrames + 44, 8);
  le(head, 12345, 8);
  le(head, 44100, 4);
  le(head, 2, 4);
  le(head, kFrames, 4);
  const uint64_t section = head.size() + 4 * kFrames;
  const std::string trailer = waveSectionTrailer(section);
  ASSERT_EQ(trailer.size(), 16u) << "a section past 4 GiB ends in a 64-bit length";
  EXPECT_EQ(waveSectionTrailer(1000), std::string("\xE8\x03\0\0QBWAVEND", 12)) << "a smaller one as ever";

  const std::filesystem::path host = files::toHost(kMix);
  const uint64_t size = engine_.size() + section + trailer.size();
  std::filesystem::resize_file(host, size);
  {
    std::fstream f(host, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(engine_.size()));
    f.write(head.data(), static_cast<std::streamsize>(head.size()));
    f.seekp(static_cast<std::streamoff>(size - trailer.size()));
    f.write(trailer.data(), static_cast<std::streamsize>(trailer.size()));
    ASSERT_TRUE(f.good());
  }
  files::noteChanged(host);
  const auto in = files::FileReader::open(kMix);
  ASSERT_NE(in, nullptr);
  ASSERT_EQ(in->size(), size);
  EXPECT_EQ(bytesBeforeWaves(*in, 0, size), engine_.size());
  EXPECT_EQ(openForReading(), 1);
  (void)fnCloseMixFile();
  std::filesystem::remove(host);
}

// The section as stored mixes hold it, made here from the files' bytes and
// their samples as the wave reader gives them at 44100 Hz.
std::string expectedSection(const std::vector<std::pair<std::string, std::string>>& namesAndPaths) {
  const auto le = [](std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
  };
  std::string out = "QBWAVES1";
  le(out, namesAndPaths.size(), 4);
  for (const auto& [name, path] : namesAndPaths) {
    std::string file;
    EXPECT_TRUE(files::readAll(path, file));
    uint64_t hash = 1469598103934665603ull;
    for (const char c : file) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    Pcm16 pcm;
    EXPECT_TRUE(readWaveFile(path, pcm) && resample(pcm, 44100)) << path;
    le(out, name.size(), 4);
    out += name;
    le(out, path.size(), 4);
    out += path;
    le(out, file.size(), 8);
    le(out, hash, 8);
    le(out, uint64_t(pcm.rate), 4);
    le(out, uint64_t(pcm.channels), 4);
    le(out, uint64_t(pcm.frames()), 4);
    for (const int16_t v : pcm.samples) le(out, static_cast<uint16_t>(v), 2);
  }
  const std::size_t length = out.size();
  le(out, length, 4);
  return out + "QBWAVEND";
}

// A list is written a piece at a time: the part done grows to the whole, the
// file ends as stored mixes hold their waves (a long wave read in pieces
// gives the bytes of one read whole), and a list given up leaves the
// engine's data.
TEST_F(WaveEmbed, AListWrittenInPiecesIsTheStoredSection) {
  writeTone("C:\\w\\long.wav", 44100, 2, 600000);  // longer than one piece
  // At another rate, brought to 44.1 kHz a piece at a time; in floats too.
  // Their frames are known only once converted: the count is put right
  // after them, also where the list replaces an older one.
  writeTone("C:\\w\\long48.wav", 48000, 2, 300000);
  ASSERT_TRUE(testsupport::wave::writeSine(files::toHost("C:\\w\\float48.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1,
                                           48000, 150001));
  // A file that claims more frames than it holds gives those it holds.
  for (const auto& [path, rate] : {std::pair{"C:\\w\\cut.wav", 44100}, std::pair{"C:\\w\\cut48.wav", 48000}}) {
    writeTone(path, rate, 2, 150000);
    std::string cut;
    ASSERT_TRUE(files::readAll(path, cut));
    ASSERT_TRUE(files::writeAll(path, cut.substr(0, cut.size() - 160000)));
  }
  const std::vector<std::pair<std::string, std::string>> waves = {
      {"Kick", "C:\\w\\kick.wav"},     {"Low", "C:\\w\\low.wav"},         {"Long", "C:\\w\\long.wav"},
      {"Long48", "C:\\w\\long48.wav"}, {"Float48", "C:\\w\\float48.wav"}, {"Cut", "C:\\w\\cut.wav"},
      {"Cut48", "C:\\w\\cut48.wav"}};
  const std::string section = expectedSection(waves);
  for (const bool givenUp : {false, true}) {
    embedBoth();  // an older list, replaced
    ASSERT_EQ(fnOpenMixFile(kMix), 1);
    (void)fnWriteWaveList();
    for (const auto& [name, path] : waves) ASSERT_EQ(fnWriteNextWave(name.c_str(), path.c_str()), 1) << name;
    double done = 0.0, before = 0.0;
    int32_t step = 1, steps = 0;
    while (step == 1 && !(givenUp && steps == 3)) {
      step = fnWriteWaveListStep(&done);
      ++steps;
      EXPECT_GE(done, before);
      before = done;
    }
    if (givenUp) {
      fnAbandonWaveList();
      EXPECT_TRUE(mixBytes() == engine_) << "the list given up left " << mixBytes().size() - engine_.size() << " bytes";
      continue;
    }
    EXPECT_EQ(step, 0);
    EXPECT_DOUBLE_EQ(done, 1.0);
    EXPECT_GT(steps, 4) << "the long wave was not written in pieces";
    EXPECT_TRUE(mixBytes() == engine_ + section) << "not the stored section";
    EXPECT_EQ(fnWriteWaveListStep(&done), -1) << "the file is closed";
  }
  // Written in one go, the same.
  ASSERT_EQ(fnOpenMixFile(kMix), 1);
  (void)fnWriteWaveList();
  for (const auto& [name, path] : waves) (void)fnWriteNextWave(name.c_str(), path.c_str());
  ASSERT_EQ(fnCloseMixFile(), 1);
  EXPECT_TRUE(mixBytes() == engine_ + section) << "not the stored section";
}

TEST_F(WaveEmbed, UnreadableWaveIsNotEmbedded) {
  temp_.write("c/w/broken.wav", "RIFF....");
  ASSERT_EQ(fnOpenMixFile(kMix), 1);
  (void)fnWriteWaveList();
  EXPECT_EQ(fnWriteNextWave("Broken", "C:\\w\\broken.wav"), 0);
  EXPECT_EQ(fnWriteNextWave("Missing", "C:\\w\\missing.wav"), 0);
  (void)fnCloseMixFile();
  EXPECT_EQ(openForReading(), 0);
  (void)fnCloseMixFile();
  EXPECT_EQ(fnOpenMixFile("C:\\w\\nothing.tmp"), 0);
  (void)fnCloseMixFile();
}

TEST_F(WaveEmbed, CleanerKeepsOnlyTheEnginePart) {
  embedBoth();
  EXPECT_EQ(fnCleanMixFile(kMix, "C:\\w\\mix5.mix", "", 0), 1);
  std::string cleaned;
  ASSERT_TRUE(files::readAll("C:\\w\\mix5.mix", cleaned));
  EXPECT_EQ(cleaned, engine_);

  temp_.write("c/w/foreign.mix", "not engine data at all");
  EXPECT_EQ(fnCleanMixFile("C:\\w\\foreign.mix", "C:\\w\\out.mix", "", 0), 0);
  EXPECT_EQ(fnCleanMixFile("C:\\w\\missing.mix", "C:\\w\\out.mix", "", 0), 0);
  EXPECT_FALSE(files::fileExists("C:\\w\\out.mix"));
}

// A mix from someone else names its waves as it likes: whatever the names,
// a wave is written into the destination folder and nowhere else.
TEST_F(WaveEmbed, ForeignNamesNeverLeaveTheDestination) {
  const struct {
    const char* name;
    const char* listed;  // as stored in the mix, 12 bytes like the path it replaces
    const char* written;
  } cases[] = {
      {"..\\..\\evil", "C:\\ww\\lo\\..\\", "C:\\MIXWAVES\\evil.wav"},
      {"x", "..\\..\\ev.wav", "C:\\MIXWAVES\\ev.wav"},
      {"..", "C:\\ww\\lo\\..\\", "C:\\MIXWAVES\\Wave.wav"},  // nothing is left: a made-up name
      {"a:b/..", "C:\\www\\..\\..", "C:\\MIXWAVES\\Wave.wav"},
      // A name Linux takes keeps every character.
      {"\u00BFListo? ya", "C:\\w\\L?y.wav", "C:\\MIXWAVES\\L?y.wav"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(fnOpenMixFile(kMix), 1);
    (void)fnWriteWaveList();
    ASSERT_EQ(fnWriteNextWave(c.name, "C:\\w\\low.wav"), 1);
    ASSERT_EQ(fnCloseMixFile(), 1);
    std::string bytes = mixBytes();
    const std::size_t at = bytes.find("C:\\w\\low.wav");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 12, c.listed);
    ASSERT_TRUE(files::writeAll(kMix, bytes));

    ASSERT_EQ(openForReading(), 1) << c.name;
    EXPECT_EQ(next(c.name, "C:\\w\\gone.wav"), std::make_pair(1, std::string(c.written))) << c.name;
    (void)fnCloseMixFile();
    EXPECT_EQ(files::list("C:\\*.wav").size(), 0u) << c.name;
    EXPECT_EQ(files::list("C:\\MIXWAVES\\*.*").size(), 1u) << c.name;
    EXPECT_TRUE(files::deleteFile(c.written));
  }
}

}  // namespace

// A long listed file is read to tell it from the one embedded a piece at a
// time, the caller asked between the pieces (to show the work and to stop
// it); a file fingerprinted before, by the save that embedded it or by an
// earlier opening, that has kept its size and time of change, is not read
// again at all. A stop leaves the wave as if never asked for.
TEST_F(WaveEmbed, ALongListedFileIsReadInPiecesOrKnownByItsSizeAndTimeOfChange) {
  const int64_t frames = 700000;  // 2.8 MB: a few pieces
  const char* const kLong = "C:\\w\\long.wav";
  const auto hourAgo = [](const char* path) {
    files::FileTimes t;
    ASSERT_TRUE(files::getFileTimes(path, t));
    t.lastWrite -= int64_t(36'000'000'000);
    ASSERT_TRUE(files::setFileTimes(path, t));
  };
  const auto embed = [&] {
    ASSERT_EQ(fnOpenMixFile(kMix), 1);
    (void)fnWriteWaveList();
    ASSERT_EQ(fnWriteNextWave("Long", kLong), 1);
    ASSERT_EQ(fnCloseMixFile(), 1);
  };
  // Opens the mix and asks for the wave: its path and how often the caller was asked.
  const auto open = [&](bool stop) {
    EXPECT_EQ(openForReading(), 1);
    int asked = 0;
    bool stopped = false;
    const auto got = nextAsked(
        "Long", kLong, [&](double) { return ++asked, !stop; }, stopped);
    EXPECT_EQ(stopped, stop);
    (void)fnCloseMixFile();
    return std::make_pair(got.second, asked);
  };
  const struct {
    const char* what;
    bool remembered;  // the save's fingerprint is kept (the file was not changed in the last seconds)
    bool stop;
    std::string served;
    bool read;
  } cases[] = {
      {"a file changed just before the save is read in pieces", false, false, kLong, true},
      {"a stop leaves it undelivered", false, true, "", true},
      {"a file the save fingerprinted is known unread", true, false, kLong, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetWaveEmbed();
    writeTone(kLong, 44100, 2, frames);
    if (c.remembered) hourAgo(kLong);
    embed();
    const auto [served, asked] = open(c.stop);
    EXPECT_EQ(served, c.served);
    EXPECT_EQ(asked > 0, c.read) << asked;
    EXPECT_EQ(asked == 1, c.stop) << asked;
    EXPECT_FALSE(files::folderExists("C:\\MIXWAVES") && !files::list("C:\\MIXWAVES\\*").empty());
  }
  // A file read whole once is known the next time while unchanged; rewritten
  // with the same size it is read again and found to differ.
  resetWaveEmbed();
  writeTone(kLong, 44100, 2, frames);
  embed();
  hourAgo(kLong);
  EXPECT_GT(open(false).second, 1);
  EXPECT_EQ(open(false), std::make_pair(std::string(kLong), 0));
  std::string bytes;
  ASSERT_TRUE(files::readAll(kLong, bytes));
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
  ASSERT_TRUE(files::writeAll(kLong, bytes));
  const auto [served, asked] = open(false);
  EXPECT_EQ(served, "C:\\MIXWAVES\\long.wav");
  EXPECT_GT(asked, 1);
}

// A file is known by its time of change and size once that time lies seconds
// back: from now on the real clock; on the fake clock from the run's start,
// so that a file the run wrote is read again however long the machine took
// to get there (reading moves that clock, knowing it does not).
TEST_F(WaveEmbed, AFileIsSettledSecondsBackFromNowOrOnTheFakeClockFromTheRunsStart) {
  constexpr int64_t kSecond = 10'000'000;
  const int64_t start = 1000 * kSecond, now = start + 60 * kSecond;
  const struct {
    const char* what;
    int64_t lastWrite;
    bool fakeClock;
    bool settled;
  } cases[] = {
      {"changed a minute ago", now - 60 * kSecond, false, true},
      {"changed a second ago", now - kSecond, false, false},
      {"changed by the run, a minute ago, on the fake clock", start + kSecond, true, false},
      {"changed a second before the run, on the fake clock", start - kSecond, true, false},
      {"changed seconds before the run, on the fake clock", start - 3 * kSecond, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(settledOnDisk(c.lastWrite, now, c.fakeClock, start), c.settled);
  }
}
