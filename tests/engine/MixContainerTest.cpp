// The mix file container: the byte layout, the header and version rules, a
// save and load round trip with embedded user samples, and damaged files.
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MixFixture.h"
#include "engine/MixFile.h"
#include "support/AllocationWatch.h"
#include "support/FullDisk.h"
#include "platform/audioengine/song/MixData.h"
#include "platform/media/WaveFile.h"

namespace {

namespace files = plat::files;
namespace ae = plat::audioengine;

int32_t le32(const std::string& b, std::size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)])) << (8 * i);
  return static_cast<int32_t>(v);
}
int16_t le16(const std::string& b, std::size_t at) {
  return static_cast<int16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
std::string le32Bytes(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((uint32_t(v) >> (8 * i)) & 0xFF);
  return s;
}

void writeTone(const std::string& winPath, int32_t rate, int32_t channels, int64_t frames) {
  plat::media::Pcm16 pcm;
  pcm.rate = rate;
  pcm.channels = channels;
  pcm.samples.assign(static_cast<std::size_t>(frames * channels), 0);
  for (std::size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = static_cast<int16_t>((i * 37) % 2000 - 1000);
  ASSERT_TRUE(plat::media::writeWaveFile(winPath, pcm));
}

class MixContainer : public MixFixture {
 protected:
  // A song of two user samples on two tracks and one library sound.
  void makeSong() {
    startEngine();
    writeTone("C:\\Samples\\low.wav", 22050, 1, 11025);
    writeTone("C:\\Samples\\kick.wav", 44100, 2, 4410);
    catalogue_.add("Low", "C:\\Samples\\low.wav");
    catalogue_.add("Kick", "C:\\Samples\\kick.wav");
    catalogue_.add("Library", "");
    proxy_.R_ArrangerCreateNewClip(0, 0.0f, 4, "Low", "C:\\Samples\\low.wav", 1, 3, 0, 0, 0, 0, -1);
    proxy_.R_ArrangerCreateNewClip(1, 4.0f, 4, "Kick", "C:\\Samples\\kick.wav", 1, 3, 0, 0, 0, 0, -1);
    proxy_.R_ArrangerCreateNewClip(1, 8.0f, 4, "Kick", "C:\\Samples\\kick.wav", 1, 3, 0, 0, 0, 0, -1);
    proxy_.R_ArrangerCreateNewClip(2, 0.0f, 8, "Library", "", 0, 3, 0, 0, 0, 0, -1);
    proxy_.R_SetMasterPitch(1.25);
    MCPersistanceMaster2& s = side_.store;
    s.SetPersistantValue(5, "pitch", "1.25");
    s.SetPersistantValue(6, "pad1", "Kick");
    s.SetPersistantValue(7, "preset", "Grün");
  }
  // The engine's data for the song as it stands.
  std::string engineData() {
    EXPECT_EQ(proxy_.R_SaveMix("C:\\Mix\\engine.dat", 0), 0);
    return read("C:\\Mix\\engine.dat");
  }
  std::string groupsText() const {
    return side_.store.GetPersistanceString(5) + "|" + side_.store.GetPersistanceString(6) + "|" +
           side_.store.GetPersistanceString(7);
  }
  bool engineCalled(const std::string& name) {
    for (const std::string& c : ae::recordedCalls())
      if (c.rfind(name, 0) == 0) return true;
    return false;
  }
};

// ---------------------------------------------------------------- layout

TEST_F(MixContainer, SavedBytesFollowTheLayout) {
  makeSong();
  side_.store.SetPersistanceString(6, "");
  const std::string engine = engineData();
  ASSERT_FALSE(engine.empty());
  ASSERT_TRUE(mix_.SaveFinalMix("C:\\Mix\\song.mix", "Al", "Go", 1));
  const std::string b = read("C:\\Mix\\song.mix");

  const std::string g5 = plat::text::toCp1252(side_.store.GetPersistanceString(5));
  const std::string g7 = plat::text::toCp1252(side_.store.GetPersistanceString(7));
  const std::size_t l5 = g5.size(), l7 = g7.size();
  ASSERT_NE(g7.find('\xB0'), std::string::npos);  // "°" and "ü" as single code-page bytes
  ASSERT_EQ(b.size(), 548 + l5 + l7 + engine.size());
  EXPECT_EQ(le16(b, 0), 9668);
  EXPECT_EQ(le32(b, 2), static_cast<int32_t>(548 + l5 + l7));
  EXPECT_EQ(b.substr(6, 10), std::string(10, '\0'));
  EXPECT_EQ(b.substr(16, 9), std::string("\x41\x6C\x00\x01\x73\x01\x47\x6F\x00", 9));
  EXPECT_EQ(b.substr(25, 516 - 25), std::string(516 - 25, '\0'));
  EXPECT_EQ(le32(b, 516), static_cast<int32_t>(l5));
  EXPECT_EQ(le32(b, 520), 0);
  EXPECT_EQ(b.substr(524, l5), g5);
  EXPECT_EQ(le32(b, 524 + l5), 0);  // group 6 empty: its length and reserved bytes, nothing else
  EXPECT_EQ(le32(b, 528 + l5), 0);
  EXPECT_EQ(le32(b, 532 + l5), static_cast<int32_t>(l7));
  EXPECT_EQ(b.substr(540 + l5, l7), g7);
  EXPECT_EQ(le32(b, 540 + l5 + l7), static_cast<int32_t>(engine.size()) - 1);
  EXPECT_EQ(le32(b, 544 + l5 + l7), 0);
  EXPECT_EQ(b.substr(548 + l5 + l7), engine);
  // Nothing of the save's temporary files stays behind.
  for (const char* name : {"mix1.tmp", "mix1.mix", "mix5.mix", "mix2.temp"}) EXPECT_FALSE(leftBehind(name)) << name;
}

// The waves ride behind the engine's data: "QBWAVES1", the count, per wave
// its name, listed path, the source file's size and FNV-1a hash, rate,
// channels, frames and 16-bit samples (a 22 kHz file at 44.1 kHz), then the
// section's length and "QBWAVEND", every number little-endian.
TEST_F(MixContainer, EmbeddedSamplesFollowTheLayout) {
  makeSong();
  side_.embed = true;
  side_.store.SetPersistanceString(6, "");
  const std::string engine = engineData();
  ASSERT_TRUE(mix_.SaveFinalMix("C:\\Mix\\song.mix", "Al", "Go", 1));
  const std::string b = read("C:\\Mix\\song.mix");

  std::string section = "QBWAVES1" + le32Bytes(2);
  const auto text = [&](const std::string& t) { section += le32Bytes(static_cast<int32_t>(t.size())) + t; };
  const auto le64 = [&](uint64_t v) {
    for (int i = 0; i < 8; ++i) section += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  for (const char* name : {"Low", "Kick"}) {
    const std::string path = std::string("C:\\Samples\\") + (name[0] == 'L' ? "low" : "kick") + ".wav";
    text(name);
    text(path);
    const std::string file = read(path);
    uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : file) hash = (hash ^ c) * 1099511628211ull;
    le64(file.size());
    le64(hash);
    plat::media::Pcm16 pcm;
    ASSERT_TRUE(plat::media::readWaveFile(path, pcm));
    ASSERT_TRUE(plat::media::resample(pcm, 44100));
    section += le32Bytes(44100) + le32Bytes(pcm.channels) + le32Bytes(static_cast<int32_t>(pcm.frames()));
    for (const int16_t v : pcm.samples)
      section += std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
  }
  section += le32Bytes(static_cast<int32_t>(section.size())) + "QBWAVEND";

  const std::string g5 = plat::text::toCp1252(side_.store.GetPersistanceString(5));
  const std::string g7 = plat::text::toCp1252(side_.store.GetPersistanceString(7));
  const std::size_t texts = 548 + g5.size() + g7.size();
  ASSERT_EQ(b.size(), texts + engine.size() + section.size());
  EXPECT_EQ(le32(b, 2), static_cast<int32_t>(texts));
  EXPECT_EQ(b.substr(524, g5.size()), g5);
  EXPECT_EQ(b.substr(540 + g5.size(), g7.size()), g7);
  EXPECT_EQ(le32(b, texts - 8), static_cast<int32_t>(engine.size() + section.size()) - 1);
  EXPECT_EQ(b.substr(texts, engine.size()), engine);
  EXPECT_TRUE(b.substr(texts + engine.size()) == section);  // not printed: mostly samples
  for (const char* name : {"mix1.tmp", "mix1.mix", "mix5.mix"}) EXPECT_FALSE(leftBehind(name)) << name;
}

TEST_F(MixContainer, ThousandByteEnginePartExamples) {
  mixfile::Parts parts;
  parts.header = mixfile::headerText("Al", "Go");
  parts.engine = std::string(1000, 'e');
  const std::string b = mixfile::compose(parts);
  ASSERT_EQ(b.size(), 1548u);
  EXPECT_EQ(le32(b, 2), 548);
  for (std::size_t field : {516u, 524u, 532u}) EXPECT_EQ(le32(b, field), 0) << field;
  EXPECT_EQ(le32(b, 540), 999);
  EXPECT_EQ(b.substr(548), parts.engine);

  mixfile::Parts back;
  ASSERT_TRUE(mixfile::parse(b, back));
  EXPECT_EQ(back.engine, parts.engine);
  EXPECT_EQ(back.groups, parts.groups);
}

// An engine part with samples inside may pass 2 GiB and 4 GiB: its length
// is read back whole (the file's bytes behind the head are not needed for
// that), and a mix below 4 GiB keeps the head it always had.
TEST_F(MixContainer, EnginePartsPastTwoAndFourGiBReadBackWhole) {
  constexpr uint64_t kGiB = uint64_t{1} << 30;
  const struct {
    const char* name;
    uint64_t engine;
  } cases[] = {
      {"a small mix", 1000},
      {"just under 2 GiB", 2 * kGiB - 1},
      {"past 2 GiB", 2 * kGiB + 5},
      {"exactly 4 GiB", 4 * kGiB},
      {"past 4 GiB (seven hour-long samples)", 4 * kGiB + 440'000'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mixfile::Parts parts;
    parts.header = mixfile::headerText("Al", "Go");
    parts.groups[0] = "pitch#\xB0_#1%\xB0_%";
    const std::string head = mixfile::head(parts, static_cast<std::size_t>(c.engine));
    if (c.engine < 2 * kGiB) {
      EXPECT_EQ(le32(head, head.size() - 8), static_cast<int32_t>(c.engine - 1));
      EXPECT_EQ(le32(head, head.size() - 4), 0) << "the reserved bytes stay zero";
    }
    const uint64_t fileSize = head.size() + c.engine;
    const mixfile::ReadBytes read = [&](uint64_t at, std::size_t count) {
      return at < head.size() ? head.substr(static_cast<std::size_t>(at), count) : std::string(count, '\0');
    };
    mixfile::Parts back;
    mixfile::EnginePart engine;
    ASSERT_TRUE(mixfile::parseFront(fileSize, read, back, engine));
    EXPECT_EQ(engine.at, head.size());
    EXPECT_EQ(engine.size, c.engine);
    EXPECT_FALSE(engine.cut);
    EXPECT_EQ(back.groups, parts.groups);
    // A file cut short of its engine part is found as far as it goes, said to be cut.
    ASSERT_TRUE(mixfile::parseFront(fileSize - 1, read, back, engine));
    EXPECT_TRUE(engine.cut);
    EXPECT_EQ(engine.size, c.engine - 1);
  }
}

// ---------------------------------------------------------------- header and version

TEST_F(MixContainer, HeaderReadingRules) {
  struct Case {
    const char* name;
    std::string area;  // the bytes from offset 16 on
    std::string author, title;
  } cases[] = {
      {"author and title", std::string("Al\0\1s\1Go\0", 9), "Al", "Go"},
      {"empty author keeps the title", std::string("\0\1s\1Go\0", 7), "", "Go"},
      {"no zero byte", std::string(500, 'x'), "-", "-"},
      {"title to the end of the area", std::string("Al\0\1s\1", 6) + std::string(494, 't'), "Al",
       std::string(494, 't')},
      {"no marker", std::string("Al\0Go\0", 6), "Al", "-"},
      {"code-page letters", std::string("M\xFCller\0\1s\1Caf\xE9\0", 14), "M\xC3\xBCller", "Caf\xC3\xA9"},
  };
  for (const Case& c : cases) {
    std::string file(16, '\0');
    file += c.area;
    file.resize(std::max<std::size_t>(file.size(), 600), '\0');
    ASSERT_TRUE(files::writeAll("C:\\Mix\\h.mix", file));
    EXPECT_EQ(mix_.ReadAutor("C:\\Mix\\h.mix"), c.author) << c.name;
    EXPECT_EQ(mix_.ReadTitel("C:\\Mix\\h.mix"), c.title) << c.name;
  }
  for (const char* path : {"", "C:\\Mix\\missing.mix"}) {
    EXPECT_EQ(mix_.ReadAutor(path), "") << path;
    EXPECT_EQ(mix_.ReadTitel(path), "") << path;
    EXPECT_EQ(mix_.MixErkennung(path), "") << path;
  }
}

TEST_F(MixContainer, SavedAuthorAndTitleReadBack) {
  startEngine();
  struct Case {
    std::string author, title;
    std::string readAuthor, readTitle;
  } cases[] = {
      {"", "My Song", "", "My Song"},
      {"Anna", "", "Anna", ""},
      {std::string(400, 'a'), std::string(400, 't'), std::string(247, 'a'), std::string(247, 't')},
      {std::string(10, 'a'), std::string(600, 't'), std::string(10, 'a'), std::string(484, 't')},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(mix_.SaveFinalMix("C:\\Mix\\a.mix", c.author, c.title, 1));
    EXPECT_EQ(mix_.ReadAutor("C:\\Mix\\a.mix"), c.readAuthor) << c.author.size() << "/" << c.title.size();
    EXPECT_EQ(mix_.ReadTitel("C:\\Mix\\a.mix"), c.readTitle) << c.author.size() << "/" << c.title.size();
  }
}

TEST_F(MixContainer, VersionLabels) {
  struct Case {
    std::string firstBytes;
    const char* label;
  } cases[] = {
      {std::string("\xC4\x25", 2), "Morvel Quelbo4"},             // 9668
      {std::string("\xC5\x25", 2), "Morvel Quelbo4"},             // 9669
      {std::string("\x06\x0A", 2), "first-generation format 1"},  // 2566
      {std::string("\x15\x0A", 2), "first-generation format 4"},  // 2581
      {std::string("\xF0\x0D", 2), "other format 3"},             // 3568
      {std::string("\x5A\x29", 2), "other format 10"},            // 10586
      {std::string("\x41\x2D", 2), "other format 11"},            // 11585
      {std::string("\0\0", 2), "-"},
      {std::string("\xFF\xFF", 2), "-"},  // -1
      {std::string("\xC6\x25", 2), "-"},  // 9670
      {std::string("\xC4", 1), "-"},      // a file of one byte
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(files::writeAll("C:\\Mix\\v.mix", c.firstBytes + (c.firstBytes.size() == 2 ? "rest" : "")));
    EXPECT_EQ(mix_.MixErkennung("C:\\Mix\\v.mix"), c.label) << c.label;
  }
}

// ---------------------------------------------------------------- round trip

TEST_F(MixContainer, RoundTripWithEmbeddedUserSamples) {
  makeSong();
  side_.embed = true;
  const std::string engineBefore = engineData();
  ASSERT_TRUE(mix_.SaveFinalMix("C:\\Mix\\song.mix", "Anna", "Round trip", 1));
  EXPECT_EQ(side_.store.GetPersistantValue("ImportSamples", 5),
            "Low$#$C:\\Samples\\low.wav$%$Kick$#$C:\\Samples\\kick.wav$%$");
  const std::string groupsSaved = groupsText();

  // A fresh start: another song, other settings, and the user's sample files gone.
  proxy_.R_ClearAll();
  for (int g = 5; g <= 7; ++g) side_.store.SetPersistanceString(g, "stale");
  EXPECT_TRUE(files::deleteFile("C:\\Samples\\low.wav"));
  EXPECT_TRUE(files::deleteFile("C:\\Samples\\kick.wav"));
  recordEngineCalls();

  EXPECT_EQ(mix_.MixErkennung("C:\\Mix\\song.mix"), "Morvel Quelbo4");
  ASSERT_TRUE(mix_.ReadPersistenz("C:\\Mix\\song.mix", false));
  EXPECT_TRUE(engineCalled("LoadMix,C:\\WINDOWS\\TEMP\\mix4.tmp"));
  // The song came back, its user samples renamed to their new files (below); the rest as it was.
  std::string expected = engineBefore.substr(16);
  expected = plat::text::replaceAll(expected, "Low,C:\\Samples\\low.wav", "low,C:\\Quelbo\\MIXWAVES\\low.wav");
  expected = plat::text::replaceAll(expected, "Kick,C:\\Samples\\kick.wav", "kick,C:\\Quelbo\\MIXWAVES\\kick.wav");
  EXPECT_EQ(engineData().substr(16), expected);

  // The samples came out into MIXWAVES at the engine's rate, entered the catalogue and the song.
  const std::string folder = "C:\\Quelbo\\MIXWAVES\\";
  EXPECT_EQ(mix_.extractionFolder(), folder);
  plat::media::Pcm16 low;
  ASSERT_TRUE(plat::media::readWaveFile(folder + "low.wav", low));
  EXPECT_EQ(low.rate, 44100);
  EXPECT_NEAR(double(low.frames()), 22050.0, 2.0);
  EXPECT_TRUE(files::fileExists(folder + "kick.wav"));
  EXPECT_EQ(side_.log, (std::vector<std::string>{"InsertNewSample " + folder + "low.wav",
                                                 "InsertNewSample " + folder + "kick.wav", "ChangePool SAMPLEPOOL"}));
  // The catalogue names the new files after themselves; the song follows under those names.
  EXPECT_TRUE(engineCalled("ReplaceText,Low,low"));
  EXPECT_TRUE(engineCalled("ReplacePathForText,low," + folder + "low.wav"));
  EXPECT_TRUE(engineCalled("ReplacePathForText,kick," + folder + "kick.wav"));
  EXPECT_EQ(side_.store.GetPersistantValue("ImportSamples", 5),
            "low$#$" + folder + "low.wav$%$kick$#$" + folder + "kick.wav$%$");
  side_.store.SetPersistantValue(5, "ImportSamples", "Low$#$C:\\Samples\\low.wav$%$Kick$#$C:\\Samples\\kick.wav$%$");
  EXPECT_EQ(groupsText(), groupsSaved);
}

TEST_F(MixContainer, LoadWithTheSamplesInPlaceChangesNothing) {
  makeSong();
  side_.embed = true;
  ASSERT_TRUE(mix_.SaveFinalMix("C:\\Mix\\song.mix", "", "", 1));
  const std::string groupsSaved = groupsText();
  recordEngineCalls();
  ASSERT_TRUE(mix_.ReadPersistenz("C:\\Mix\\song.mix", false));
  EXPECT_EQ(groupsText(), groupsSaved);
  EXPECT_TRUE(side_.log.empty());  // no catalogue insertion, no pool refresh
  EXPECT_FALSE(engineCalled("ReplacePathForText"));
  EXPECT_FALSE(files::folderExists("C:\\Quelbo\\MIXWAVES"));
}

TEST_F(MixContainer, EmbedSwitchAndCleaner) {
  makeSong();
  // Switch off: the key keeps what group 5 holds, and the engine part is the cleaned engine data.
  side_.store.SetPersistantValue(5, "ImportSamples", "kept");
  ASSERT_TRUE(mix_.SaveFinalMix("C:\\Mix\\off.mix", "", "", 1));
  EXPECT_EQ(side_.store.GetPersistantValue("ImportSamples", 5), "kept");
  const std::string off = read("C:\\Mix\\off.mix");
  EXPECT_EQ(ae::mixSectionSize(off.substr(off.size() - engineData().size())), engineData().size());

  // Switch on without a user sample in the song: an empty list.
  proxy_.R_ClearAll();
  proxy_.R_ArrangerCreateNewClip(2, 0.0f, 8, "Library", "", 0, 3, 0, 0, 0, 0, -1);
  side_.embed = true;
  ASSERT_TRUE(mix_.SaveFinalMix("C:\\Mix\\on.mix", "", "", 1));
  EXPECT_EQ(side_.store.GetPersistantValue("ImportSamples", 5), "");
}

TEST_F(MixContainer, EntryThatCannotBeExtractedStaysListed) {
  makeSong();
  side_.embed = true;
  ASSERT_TRUE(mix_.SaveFinalMix("C:\\Mix\\song.mix", "", "", 1));
  // A list naming a sample that is neither embedded nor on disc, ahead of one that is.
  mixfile::Parts parts;
  ASSERT_TRUE(mixfile::parse(read("C:\\Mix\\song.mix"), parts));
  const std::string missing = "Lost$#$C:\\Samples\\lost.wav$%$";
  const std::string list = missing + "Kick$#$C:\\Samples\\kick.wav$%$";
  MCPersistanceMaster2 g5;
  g5.SetPersistanceString(1, plat::text::fromCp1252(parts.groups[0]));
  g5.SetPersistantValue(1, "ImportSamples", list);
  parts.groups[0] = plat::text::toCp1252(g5.GetPersistanceString(1));
  ASSERT_TRUE(files::writeAll("C:\\Mix\\song.mix", mixfile::compose(parts)));
  EXPECT_TRUE(files::deleteFile("C:\\Samples\\kick.wav"));

  ASSERT_TRUE(mix_.ReadPersistenz("C:\\Mix\\song.mix", true));
  EXPECT_EQ(side_.store.GetPersistantValue("ImportSamples", 5), missing + "kick$#$C:\\Quelbo\\MIXWAVES\\kick.wav$%$");
}

// The samples are unpacked from the mix whatever its name, and a second load
// finds the files the first one unpacked.
TEST_F(MixContainer, EmbeddedSamplesComeOutOfAMixOfAnyNameEveryLoad) {
  makeSong();
  side_.embed = true;
  std::string longName = "C:\\Mix\\";
  for (int i = 0; i < 6; ++i) longName += "Ночная запись 夜の録音 ";
  longName += ".mix";
  const std::string folder = "C:\\Quelbo\\MIXWAVES\\";
  const std::string unpacked = "low$#$" + folder + "low.wav$%$kick$#$" + folder + "kick.wav$%$";
  const std::string names[] = {"C:\\Mix\\song.mix", longName};
  for (const std::string& name : names) ASSERT_TRUE(mix_.SaveFinalMix(name, "", "", 1)) << name;
  EXPECT_TRUE(files::deleteFile("C:\\Samples\\low.wav"));
  EXPECT_TRUE(files::deleteFile("C:\\Samples\\kick.wav"));
  for (const std::string& name : names) {
    for (int load = 1; load <= 2; ++load) {
      ASSERT_TRUE(mix_.ReadPersistenz(name, false)) << name << " load " << load;
      EXPECT_EQ(side_.store.GetPersistantValue("ImportSamples", 5), unpacked) << name << " load " << load;
      EXPECT_EQ(files::list(folder + "*.*"), (std::vector<std::string>{"kick.wav", "low.wav"}))
          << name << " load " << load;
    }
    EXPECT_TRUE(files::deleteFile(folder + "low.wav"));
    EXPECT_TRUE(files::deleteFile(folder + "kick.wav"));
  }
}

// Names and files holding the list's separators break none of its entries:
// opened where the files are gone, every sample comes out.
TEST_F(MixContainer, SeparatorsInNamesAndFilesBreakNoSampleInside) {
  startEngine();
  const struct {
    const char* name;
    const char* file;
  } samples[] = {
      {"Kick $#$ 1", "C:\\Samples\\kick.wav"}, {"Snare $%$ 2", "C:\\Samples\\snare.wav"},
      {"Hat", "C:\\Samples\\hat$%$1.wav"},     {"Tom", "C:\\Samples\\tom$#$1.wav"},
      {"Low", "C:\\Samples\\low.wav"},
  };
  int32_t track = 0;  // one a track: the engine lays no clip on another
  for (const auto& s : samples) {
    writeTone(s.file, 44100, 1, 441);
    catalogue_.add(s.name, s.file);
    proxy_.R_ArrangerCreateNewClip(track++, 0.0f, 4, s.name, s.file, 1, 3, 0, 0, 0, 0, -1);
  }
  side_.embed = true;
  ASSERT_TRUE(mix_.SaveFinalMix("C:\\Mix\\song.mix", "", "", 1));
  for (const auto& s : samples) EXPECT_TRUE(files::deleteFile(s.file));
  ASSERT_TRUE(mix_.ReadPersistenz("C:\\Mix\\song.mix", false));
  EXPECT_EQ(files::list("C:\\Quelbo\\MIXWAVES\\*.*"),
            (std::vector<std::string>{"hat$%$1.wav", "kick.wav", "low.wav", "snare.wav", "tom$#$1.wav"}));
  EXPECT_TRUE(messages().empty());
}

// Opened where the samples' files are gone and their folder takes no file,
// the song loads, and the person is told which folder would not take them.
TEST_F(MixContainer, SamplesThatCannotBeTakenOutAreToldWithTheirFolder) {
  makeSong();
  side_.embed = true;
  ASSERT_TRUE(mix_.SaveFinalMix("C:\\Mix\\song.mix", "", "", 1));
  EXPECT_TRUE(files::deleteFile("C:\\Samples\\low.wav"));
  EXPECT_TRUE(files::deleteFile("C:\\Samples\\kick.wav"));
  const std::filesystem::path quelbo = temp_.path() / "c" / "Quelbo", waves = quelbo / "MIXWAVES";
  enum class Place { ReadOnlyFolder, ReadOnlyInstallation, FullDisk };
  const struct {
    const char* name;
    Place place;
  } cases[] = {
      {"a folder one may not write into", Place::ReadOnlyFolder},
      {"an installation one may not write into", Place::ReadOnlyInstallation},
      {"a full disk", Place::FullDisk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialog_.calls.clear();
    std::filesystem::create_directories(quelbo);
    if (c.place == Place::ReadOnlyFolder) std::filesystem::create_directories(waves);
    if (c.place != Place::FullDisk)
      std::filesystem::permissions(c.place == Place::ReadOnlyFolder ? waves : quelbo, std::filesystem::perms(0555));
    std::optional<testsupport::FullDisk> full;
    if (c.place == Place::FullDisk) full.emplace(1000);
    EXPECT_TRUE(mix_.ReadPersistenz("C:\\Mix\\song.mix", false));
    full.reset();
    EXPECT_EQ(
        messages(),
        (std::vector<std::string>{"<M_TITLE>|<M_MIX_SAMPLES_NOT_UNPACKED>\r\nC:\\Quelbo\\MIXWAVES\\|<M_OK>||||0"}));
    for (const auto& folder : {quelbo, waves})
      if (std::filesystem::exists(folder)) std::filesystem::permissions(folder, std::filesystem::perms(0755));
    EXPECT_TRUE(files::list("C:\\Quelbo\\MIXWAVES\\*.*").empty()) << "nothing half-written";
    std::filesystem::remove_all(quelbo);
  }
}

// The samples lie at the end of the engine's part, wherever the file ends. A
// list of them that does not read as written (its place, its count, an
// entry) still gives every sample whose entry is whole, where the sample's
// file is gone; what it lost is told by name; the song loads whole, the
// samples not given stay listed as they were, and only the engine's own data
// is read into memory. Where the files are there, they are the samples, and
// nothing is lost.
TEST_F(MixContainer, DamagedEmbeddedSamplesLeaveTheSongWhole) {
  makeSong();
  side_.embed = true;
  const std::string songBefore = engineData().substr(16);
  ASSERT_TRUE(mix_.SaveFinalMix("C:\\Mix\\song.mix", "", "", 1));
  const std::string listed = side_.store.GetPersistantValue("ImportSamples", 5);
  const std::string good = read("C:\\Mix\\song.mix");
  const std::size_t lengthAt = good.size() - 12;
  const std::size_t sectionAt = lengthAt - static_cast<std::size_t>(le32(good, lengthAt));
  ASSERT_EQ(good.substr(sectionAt, 8), "QBWAVES1");
  // Magic, count, "Low", its path, size, hash, rate and channels come before its frames.
  const std::size_t lowFramesAt = sectionAt + 12 + 4 + 3 + 4 + std::strlen("C:\\Samples\\low.wav") + 8 + 8 + 4 + 4;
  const std::size_t kickAt = lowFramesAt + 4 + static_cast<std::size_t>(le32(good, lowFramesAt)) * 2;
  const std::size_t kickFramesAt = kickAt + 4 + 4 + 4 + std::strlen("C:\\Samples\\kick.wav") + 8 + 8 + 4 + 4;
  auto with = [&](std::size_t at, const std::string& bytes) {
    std::string b = good;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  // The section past 4 GiB (a third, long sample no clip uses any more, its
  // samples a hole of the file), its length cut to 32 bits as a writer of
  // 32-bit lengths left it: written sparse, as such a file is made.
  const uint64_t fillerFrames = (uint64_t{1} << 30) + 1000;
  const auto pastFourGiB = [&](const std::string& path) {
    mixfile::Parts parts;
    ASSERT_TRUE(mixfile::parse(good, parts));
    std::string front = parts.engine.substr(0, parts.engine.size() - 12);
    front.replace(sectionAt - (good.size() - parts.engine.size()) + 8, 4, le32Bytes(3));
    const std::string fillerFile = "C:\\Samples\\fill.wav";
    front += le32Bytes(6) + "Filler" + le32Bytes(static_cast<int32_t>(fillerFile.size())) + fillerFile +
             std::string(16, '\1') + le32Bytes(44100) + le32Bytes(2) + le32Bytes(static_cast<int32_t>(fillerFrames));
    const uint64_t section = front.size() - (sectionAt - (good.size() - parts.engine.size())) + fillerFrames * 4;
    const uint64_t engine = front.size() + fillerFrames * 4 + 12;
    std::ofstream out(files::toHost(path), std::ios::binary | std::ios::trunc);
    out << mixfile::head(parts, static_cast<std::size_t>(engine)) << front;
    out.seekp(static_cast<std::streamoff>(fillerFrames * 4), std::ios::cur);
    out << le32Bytes(static_cast<int32_t>(section & 0xFFFFFFFFu)) << "QBWAVEND";
  };
  const std::string folder = "C:\\Quelbo\\MIXWAVES\\";
  struct Case {
    const char* name;
    std::string bytes;
    bool lowWhole, kickWhole;                                      // their entries read whole
    std::function<void(const std::string& path)> write = nullptr;  // instead of the bytes
  } cases[] = {
      {"intact", good, true, true},
      {"bytes behind the engine part", good + "not the engine's", true, true},
      {"a section length one byte long", with(lengthAt, le32Bytes(le32(good, lengthAt) + 1)), true, true},
      {"a section length one byte short", with(lengthAt, le32Bytes(le32(good, lengthAt) - 1)), true, true},
      {"a 32-bit length where a 64-bit one belongs",
       good.substr(0, lengthAt) + le32Bytes(le32(good, lengthAt)) + "QBWAVE64", true, true},
      {"a 32-bit length of a section past 4 GiB", "", true, true, pastFourGiB},
      {"more waves counted than there are", with(sectionAt + 8, le32Bytes(3)), true, true},
      {"fewer waves counted than there are", with(sectionAt + 8, le32Bytes(1)), true, true},
      {"length reaching into the groups", with(lengthAt, le32Bytes(le32(good, lengthAt) + 600)), true, true},
      {"length past the file's start", with(lengthAt, le32Bytes(0x7FFFFFFF)), true, true},
      {"the second wave's channels none",
       with(kickAt + 4 + 4 + 4 + std::strlen("C:\\Samples\\kick.wav") + 16 + 4, le32Bytes(0)), true, false},
      {"no magic", with(sectionAt, "QBWAVESX"), false, false},
      // The file cut short (a copy broken off, a full disk): what lies before the cut is whole.
      {"cut inside the last wave's samples", good.substr(0, kickFramesAt + 4 + 1001), true, false},
      {"cut inside the last wave's entry", good.substr(0, kickAt + 6), true, false},
      {"cut inside the first wave's samples", good.substr(0, lowFramesAt + 4 + 2), false, false},
      {"cut inside the list's count", good.substr(0, sectionAt + 10), false, false},
      {"cut inside the trailer", good.substr(0, good.size() - 5), true, true},
      {"a wave longer than the section", with(lowFramesAt, le32Bytes(0x7FFFFFFF)), false, false},
  };
  for (const bool filesThere : {false, true}) {
    if (!filesThere) {
      EXPECT_TRUE(files::deleteFile("C:\\Samples\\low.wav"));
      EXPECT_TRUE(files::deleteFile("C:\\Samples\\kick.wav"));
    } else {
      writeTone("C:\\Samples\\low.wav", 22050, 1, 11025);
      writeTone("C:\\Samples\\kick.wav", 44100, 2, 4410);
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (filesThere ? ", the samples' files there" : ", their files gone"));
      if (c.write) {
        c.write("C:\\Mix\\song.mix");
      } else {
        ASSERT_TRUE(files::writeAll("C:\\Mix\\song.mix", c.bytes));
      }
      proxy_.R_ClearAll();
      side_.store.SetPersistantValue(5, "ImportSamples", "stale");
      dialog_.calls.clear();
      ASSERT_TRUE(mix_.CheckMix("C:\\Mix\\song.mix"));
      {
        testsupport::AllocationWatch watch;
        ASSERT_TRUE(mix_.ReadPersistenz("C:\\Mix\\song.mix", false));
        EXPECT_LT(watch.largest(), std::size_t(64) << 20) << "more than the engine's data was read";
      }
      std::string song = songBefore;
      std::string list = listed;
      std::vector<std::string> told;
      if (!filesThere) {
        if (c.lowWhole) {
          song = plat::text::replaceAll(song, "Low,C:\\Samples\\low.wav", "low," + folder + "low.wav");
          list = plat::text::replaceAll(list, "Low$#$C:\\Samples\\low.wav", "low$#$" + folder + "low.wav");
        }
        if (c.kickWhole) {
          song = plat::text::replaceAll(song, "Kick,C:\\Samples\\kick.wav", "kick," + folder + "kick.wav");
          list = plat::text::replaceAll(list, "Kick$#$C:\\Samples\\kick.wav", "kick$#$" + folder + "kick.wav");
        }
        const std::string lost = std::string(c.lowWhole ? "" : "Low") + (c.lowWhole || c.kickWhole ? "" : ", ") +
                                 (c.kickWhole ? "" : "Kick");
        if (!lost.empty()) told.push_back("<M_TITLE>|<M_MIX_SAMPLES_LOST>\r\n" + lost + "|<M_OK>||||0");
      }
      EXPECT_EQ(engineData().substr(16), song);
      EXPECT_EQ(side_.store.GetPersistantValue("ImportSamples", 5), list);
      EXPECT_EQ(files::fileExists(folder + "low.wav"), !filesThere && c.lowWhole);
      EXPECT_EQ(files::fileExists(folder + "kick.wav"), !filesThere && c.kickWhole);
      EXPECT_EQ(messages(), told);
      EXPECT_TRUE(files::deleteFile(folder + "low.wav"));
      EXPECT_TRUE(files::deleteFile(folder + "kick.wav"));
    }
  }
  EXPECT_TRUE(files::deleteFile("C:\\Mix\\song.mix"));
}

// ---------------------------------------------------------------- damaged files and failed saves

TEST_F(MixContainer, DamagedMixIsRefusedWhole) {
  makeSong();
  side_.embed = true;
  ASSERT_TRUE(mix_.SaveFinalMix("C:\\Mix\\carrying.mix", "", "", 1));
  const std::string carrying = read("C:\\Mix\\carrying.mix");
  ASSERT_NE(carrying.find("QBWAVES1"), std::string::npos);
  side_.embed = false;
  ASSERT_TRUE(mix_.SaveFinalMix("C:\\Mix\\good.mix", "", "", 1));
  const std::string good = read("C:\\Mix\\good.mix");
  const std::size_t l5 = static_cast<std::size_t>(le32(good, 516));
  const std::size_t nAt =
      540 + l5 + static_cast<std::size_t>(le32(good, 524 + l5)) +
      static_cast<std::size_t>(le32(good, 532 + l5 + static_cast<std::size_t>(le32(good, 524 + l5))));
  auto with = [&](std::size_t at, const std::string& bytes) {
    std::string b = good;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut in the header", good.substr(0, 300)},
      {"cut in group 5", good.substr(0, 524 + l5 / 2)},
      {"cut in the engine part", good.substr(0, good.size() - 10)},
      {"first-generation code", with(0, std::string("\x06\x0A", 2))},
      {"code 0", with(0, std::string("\0\0", 2))},
      {"group 5 longer than the file", with(516, le32Bytes(0x7FFFFFFF))},
      {"negative group length", with(516, le32Bytes(-5))},
      {"engine part longer than the file", with(nAt, le32Bytes(static_cast<int32_t>(good.size())))},
      {"negative engine length", with(nAt, le32Bytes(-1))},
      {"carrying samples, cut inside its song", carrying.substr(0, carrying.find("QBWAVES1") - 10)},
  };
  recordEngineCalls();
  for (const Case& c : cases) {
    ASSERT_TRUE(files::writeAll("C:\\Mix\\bad.mix", c.bytes));
    for (int g = 5; g <= 7; ++g) side_.store.SetPersistanceString(g, "untouched");
    dialog_.calls.clear();
    recordEngineCalls();
    EXPECT_TRUE(files::deleteFile(files::tempFolder() + "mix4.tmp"));

    EXPECT_FALSE(mix_.CheckMix("C:\\Mix\\bad.mix")) << c.name;
    EXPECT_FALSE(mix_.ReadPersistenz("C:\\Mix\\bad.mix", false)) << c.name;
    EXPECT_EQ(groupsText(), "untouched|untouched|untouched") << c.name;
    EXPECT_FALSE(engineCalled("LoadMix")) << c.name;
    EXPECT_FALSE(files::fileExists(files::tempFolder() + "mix4.tmp")) << c.name;
    const std::string damaged = "<M_TITLE>|<M_MIX_DAMAGED>\r\nC:\\Mix\\bad.mix|<M_OK>||||0";
    EXPECT_EQ(messages(), (std::vector<std::string>{damaged, damaged})) << c.name;  // the check's and the load's
  }
  // A missing file or no path is no load and no message.
  dialog_.calls.clear();
  EXPECT_FALSE(mix_.ReadPersistenz("C:\\Mix\\missing.mix", false));
  EXPECT_FALSE(mix_.ReadPersistenz("", false));
  EXPECT_TRUE(messages().empty());
}

// A program folder no one may write into (an installation for all users)
// stops no save into a folder of one's own, with samples embedded or not.
TEST_F(MixContainer, AProgramFolderNoOneMayWriteIntoStopsNoSave) {
  makeSong();
  const std::filesystem::path program = files::toHost(kProgram);
  std::filesystem::create_directories(program);
  std::filesystem::permissions(
      program,
      std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write,
      std::filesystem::perm_options::remove);
  for (const bool embed : {false, true}) {
    side_.embed = embed;
    EXPECT_TRUE(mix_.SaveFinalMix("C:\\Mix\\song.mix", "Anna", "Zweite", 1)) << embed;
    EXPECT_EQ(mix_.ReadTitel("C:\\Mix\\song.mix"), "Zweite");
    EXPECT_EQ(read("C:\\Mix\\song.mix").find("QBWAVEND") != std::string::npos, embed);
    for (const char* name : {"mix1.tmp", "mix1.mix", "mix5.mix"}) EXPECT_FALSE(leftBehind(name)) << name;
  }
  EXPECT_TRUE(messages().empty());
  std::filesystem::permissions(program, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

// An installation no one may write into, its old temporary folder too,
// stops no save into a folder of one's own: the working files go to the
// system's temporary folder.
TEST_F(MixContainer, AReadOnlyInstallationStopsNoSaveIntoOnesOwnFolder) {
  makeSong();
  testsupport::TempDir own;
  const std::string target = files::toWindows(own.path() / "song.mix");
  const std::filesystem::path c = temp_.path() / "c";
  std::filesystem::create_directories(c / "WINDOWS" / "TEMP");
  const auto everyFolder = [&](std::filesystem::perm_options change) {
    std::filesystem::permissions(c, std::filesystem::perms::owner_write, change);
    for (const auto& e : std::filesystem::recursive_directory_iterator(c))
      if (e.is_directory()) std::filesystem::permissions(e.path(), std::filesystem::perms::owner_write, change);
  };
  everyFolder(std::filesystem::perm_options::remove);
  for (const bool embed : {false, true}) {
    side_.embed = embed;
    EXPECT_TRUE(mix_.SaveFinalMix(target, "Anna", embed ? "Inside" : "Outside", 1)) << embed;
    EXPECT_EQ(mix_.ReadTitel(target), embed ? "Inside" : "Outside");
  }
  everyFolder(std::filesystem::perm_options::add);
  EXPECT_TRUE(messages().empty());
}

// A save stopped between its pieces leaves the old mix, nothing behind and
// nothing said, wherever it stops.
TEST_F(MixContainer, AStoppedSaveLeavesTheOldMix) {
  makeSong();
  side_.embed = true;
  ASSERT_TRUE(mix_.SaveFinalMix("C:\\Mix\\song.mix", "Anna", "First", 1));
  const std::string good = read("C:\\Mix\\song.mix");
  int pieces = 0;
  ASSERT_TRUE(mix_.SaveFinalMix("C:\\Mix\\other.mix", "Anna", "Second", 1, [&](double) { return ++pieces > 0; }));
  ASSERT_GT(pieces, 1);
  for (int stopAt = 1; stopAt <= pieces; ++stopAt) {
    int asked = 0;
    double last = 0.0;
    EXPECT_FALSE(mix_.SaveFinalMix("C:\\Mix\\song.mix", "Anna", "Second", 1, [&](double done) {
      EXPECT_GE(done, last);
      last = done;
      return ++asked < stopAt;
    })) << stopAt;
    EXPECT_EQ(read("C:\\Mix\\song.mix"), good) << stopAt;
    for (const char* name : {"mix1.tmp", "mix1.mix", "mix5.mix"}) EXPECT_FALSE(leftBehind(name)) << name;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp_.path() / "c" / "Mix"), {}), 2) << stopAt;
  }
  EXPECT_TRUE(messages().empty());
}

// A save that carries a long sample asks whether to go on between short
// stretches of writing, its copy into the mix file too: each ask passes the
// screen's messages and moves the window's bar, so no stretch may hold the
// screen on a busy machine.
TEST_F(MixContainer, AnEmbeddingSaveWritesInShortStretchesBetweenItsAsks) {
  startEngine();
  writeTone("C:\\Samples\\long.wav", 44100, 2, 3'300'000);  // over 12 MiB
  catalogue_.add("Long", "C:\\Samples\\long.wav");
  proxy_.R_ArrangerCreateNewClip(0, 0.0f, 4, "Long", "C:\\Samples\\long.wav", 1, 3, 0, 0, 0, 0, -1);
  side_.embed = true;
  // The disk takes 8 MiB after each ask: a longer stretch fails the save.
  const bool saved = mix_.SaveFinalMix("C:\\Mix\\long.mix", "", "", 1, [](double) {
    files::setWriteBudget(int64_t{8} << 20);
    return true;
  });
  files::setWriteBudget(-1);
  EXPECT_TRUE(saved) << "over 8 MiB written between two asks";
  EXPECT_GT(files::fileLength("C:\\Mix\\long.mix"), int64_t{12} << 20);
  EXPECT_TRUE(messages().empty());
}

// A disk that fills up while the samples go into the mix, or while the mix
// is copied into its file, is a failed save either way: told, and the good
// mix stays whole. (The disk gets its room back once the part written of
// the samples is cut off again, as a real one does.)
TEST_F(MixContainer, ADiskFillingUpInEitherPhaseOfAnEmbeddingSaveIsToldAndKeepsTheGoodMix) {
  makeSong();
  side_.embed = true;
  ASSERT_TRUE(mix_.SaveFinalMix("C:\\Mix\\song.mix", "Anna", "First", 1));
  const std::string good = read("C:\\Mix\\song.mix");
  ASSERT_NE(good.find("QBWAVEND"), std::string::npos);
  const auto whole = static_cast<int64_t>(good.size());
  struct Case {
    const char* phase;
    int64_t atStart;     // room when the save starts
    int64_t afterWaves;  // room once the copy starts (-1: all it needs)
  };
  const Case cases[] = {
      {"while the samples go in", whole / 2, -1},
      {"while the mix is copied", -1, whole / 2},
  };
  for (const Case& c : cases) {
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(std::string(c.phase) + ", round " + std::to_string(round));
      dialog_.calls.clear();
      files::setWriteBudget(c.atStart);
      bool copying = false;
      const bool saved = mix_.SaveFinalMix("C:\\Mix\\song.mix", "Anna", "Second", 1, [&](double done) {
        if (!copying && done >= 0.8) files::setWriteBudget(c.afterWaves);
        copying = copying || done >= 0.8;
        return true;
      });
      files::setWriteBudget(-1);
      EXPECT_FALSE(saved);
      EXPECT_EQ(read("C:\\Mix\\song.mix"), good) << "a mix without its samples replaced the good one";
      EXPECT_EQ(messages(), (std::vector<std::string>{"<M_TITLE>|<M_MIX_NOT_SAVED>\r\nC:\\Mix\\song.mix|<M_OK>||||0"}));
      for (const char* name : {"mix1.tmp", "mix1.mix", "mix5.mix"}) EXPECT_FALSE(leftBehind(name)) << name;
    }
  }
}

// A sample that cannot be read when the mix is to carry it (its file gone,
// or no longer a sound) would leave its clip silent wherever the mix is
// opened: the save is refused naming that file, and the good mix stays.
TEST_F(MixContainer, ASampleThatCannotGoInsideIsToldAndKeepsTheGoodMix) {
  struct Case {
    const char* trouble;
    std::function<void()> spoil;
  };
  const Case cases[] = {
      {"its file is gone", [&] { EXPECT_TRUE(files::deleteFile("C:\\Samples\\kick.wav")); }},
      {"its file holds no sound", [&] { ASSERT_TRUE(files::writeAll("C:\\Samples\\kick.wav", "no longer a wave")); }},
  };
  makeSong();
  side_.embed = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trouble);
    writeTone("C:\\Samples\\kick.wav", 44100, 2, 4410);
    ASSERT_TRUE(mix_.SaveFinalMix("C:\\Mix\\song.mix", "Anna", "First", 1));
    const std::string good = read("C:\\Mix\\song.mix");
    c.spoil();
    dialog_.calls.clear();
    EXPECT_FALSE(mix_.SaveFinalMix("C:\\Mix\\song.mix", "Anna", "Second", 1));
    EXPECT_EQ(read("C:\\Mix\\song.mix"), good) << "a mix without one of its samples replaced the good one";
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "<M_TITLE>|<M_MIX_SAMPLE_UNREADABLE>\r\nC:\\Mix\\song.mix\r\nC:\\Samples\\kick.wav|<M_OK>||||0"}));
    for (const char* name : {"mix1.tmp", "mix1.mix", "mix5.mix"}) EXPECT_FALSE(leftBehind(name)) << name;
  }
}

// A save that fails under a new name says that no file was written: there
// is no previous file whose being unchanged it could tell of.
TEST_F(MixContainer, AFailedSaveUnderANewNameSaysNoFileWasWritten) {
  struct Case {
    const char* trouble;
    std::function<void()> spoil;
    bool diskFills;  // from the mix's first piece on
    const char* told;
  };
  makeSong();
  const Case cases[] = {
      {"the disk fills while the mix is written", [] {}, true,
       "<M_TITLE>|<M_MIX_NOT_SAVED_NEW>\r\nC:\\Mix\\new song.mix|<M_OK>||||0"},
      {"a sample to carry is gone",
       [&] {
         side_.embed = true;
         EXPECT_TRUE(files::deleteFile("C:\\Samples\\kick.wav"));
       },
       false, "<M_TITLE>|<M_MIX_SAMPLE_UNREADABLE_NEW>\r\nC:\\Mix\\new song.mix\r\nC:\\Samples\\kick.wav|<M_OK>||||0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trouble);
    dialog_.calls.clear();
    c.spoil();
    EXPECT_FALSE(mix_.SaveFinalMix("C:\\Mix\\new song.mix", "Anna", "First", 1, [&](double) {
      if (c.diskFills) files::setWriteBudget(0);
      return true;
    }));
    files::setWriteBudget(-1);
    EXPECT_FALSE(files::fileExists("C:\\Mix\\new song.mix"));
    EXPECT_EQ(messages(), std::vector<std::string>{c.told});
  }
}

TEST_F(MixContainer, FailedSaveKeepsTheGoodMixAndSaysSo) {
  makeSong();
  ASSERT_TRUE(mix_.SaveFinalMix("C:\\Mix\\song.mix", "Anna", "First", 1));
  const std::string good = read("C:\\Mix\\song.mix");

  // The engine writes no data (it stopped): the good mix stays.
  {
    qb_AudioProxy stopped(foundation_);
    stopped.appState().ProgramFolder = kProgram;
    qb_Mix other(stopped, foundation_);
    other.setNeighbours(&side_);
    EXPECT_FALSE(other.SaveFinalMix("C:\\Mix\\song.mix", "Anna", "Second", 1));
  }
  EXPECT_EQ(read("C:\\Mix\\song.mix"), good);
  EXPECT_EQ(messages(), (std::vector<std::string>{"<M_TITLE>|<M_MIX_NOT_SAVED>\r\nC:\\Mix\\song.mix|<M_OK>||||0"}));

  // The target cannot be written (a folder of that name): reported, nothing left behind.
  dialog_.calls.clear();
  std::filesystem::create_directories(temp_.path() / "c" / "Mix" / "folder.mix");
  EXPECT_FALSE(mix_.SaveFinalMix("C:\\Mix\\folder.mix", "", "", 1));
  EXPECT_EQ(messages().size(), 1u);
  for (const char* name : {"mix1.tmp", "mix1.mix", "mix5.mix"}) EXPECT_FALSE(leftBehind(name)) << name;

  // A save that works replaces the old mix whole.
  EXPECT_TRUE(mix_.SaveFinalMix("C:\\Mix\\song.mix", "Anna", "Second", 1));
  EXPECT_EQ(mix_.ReadTitel("C:\\Mix\\song.mix"), "Second");
  EXPECT_FALSE(mix_.SaveFinalMix("", "Anna", "Second", 1));

  // The disk fills once the engine's data is written: the cleaned copy of it
  // and the mix find no room. Told once; the mix as it was, nothing left behind.
  const std::string second = read("C:\\Mix\\song.mix");
  dialog_.calls.clear();
  files::setWriteBudget(int64_t(engineData().size()) + 10);
  EXPECT_FALSE(mix_.SaveFinalMix("C:\\Mix\\song.mix", "Anna", "Third", 1));
  files::setWriteBudget(-1);
  EXPECT_EQ(read("C:\\Mix\\song.mix"), second);
  EXPECT_EQ(messages(), (std::vector<std::string>{"<M_TITLE>|<M_MIX_NOT_SAVED>\r\nC:\\Mix\\song.mix|<M_OK>||||0"}));
  for (const char* name : {"mix1.tmp", "mix1.mix", "mix5.mix"}) EXPECT_FALSE(leftBehind(name)) << name;
}

}  // namespace
