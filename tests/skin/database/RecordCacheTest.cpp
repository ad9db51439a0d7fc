// The record caches: their bytes, the round trip, and damaged caches.
#include <gtest/gtest.h>

#include "skin/database/RecordCache.h"
#include "SkinFixture.h"

using namespace skintest;
using skin::RecordSource;
namespace cache = skin::cache;

namespace {

// Encoding and decoding are both given this version; a cache whose head differs from it is
// refused.
const skin::ProgramVersionNumbers kVersion = skin::programVersion();

// Expected bytes from a field-kind string: t empty text, i zero int32 or float,
// l / p a list never sized, L / P a sized empty text / pair list.
std::string bytesOf(std::string_view kinds) {
  std::string out;
  // Lowest byte first, whatever the machine's own order: 1 becomes 01 00 00 00. The value is
  // unsigned so that the shifts are well defined for negative numbers too.
  auto i32 = [&](uint32_t v) {
    for (int s = 0; s < 32; s += 8) out += char((v >> s) & 0xFF);
  };
  auto u16 = [&](uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
  };
  for (char k : kinds) {
    switch (k) {
      case 't':
        // A text is a two-byte length followed by its bytes, so an empty one is just the length 0.
        u16(0);
        break;
      case 'i':
        i32(0);
        break;
      case 'l':
      case 'p':
        // A list never sized takes two zero bytes and has no count after them.
        u16(0);
        break;
      case 'L':
        // A sized list starts with a nonzero word, which tells it from one never sized. With its
        // single empty text it takes 2 + 4 + 4 + 2 = 12 bytes.
        u16(1), i32(1), i32(0), u16(0);
        break;
      case 'P':
        // The pair list has a longer head and ends in three empty texts, 24 bytes in all.
        u16(2), i32(1), i32(0), i32(3), i32(0), u16(0), u16(0), u16(0);
        break;
      // An unknown letter adds nothing, so a slip in a kind string shows up as a length that does
      // not match.
      default:
        break;
    }
  }
  return out;
}

// The caches' head: the program version they were written by.
std::string head(const skin::ProgramVersionNumbers& version) {
  // Three numbers of four bytes each, so the first table's count starts at byte 12.
  std::string out;
  for (int32_t v : {version.major, version.minor, version.revision})
    for (int s = 0; s < 32; s += 8) out += char((uint32_t(v) >> s) & 0xFF);
  return out;
}

// Field kinds in declared order.
const char* kButtonKinds =
    "ttttt"
    "i"
    "tt"
    "ttt"
    "tttttt"
    "t"
    "ttttt"
    "iiii"
    "tt"
    "p"
    "iiiiiiiii"
    "t"
    "ii"
    "tt"
    "p"
    "tt"
    "i"
    "ttt"
    "iii"
    "i"
    "tttttt"
    "iii";
// One letter for each stored field; the split into lines is only for reading. A new field in the
// record needs its letter at the same place. Ten texts and nine numbers make 10 * 2 + 9 * 4 = 56
// bytes.
const char* kBitmapKinds =
    "tttt"
    "i"
    "ttttt"
    "iiii"
    "t"
    "iiii";
// The lists are in lower case because a scene built by default has never sized them.
const char* kSceneKinds =
    "tttt"
    "i"
    "lll"
    "tt"
    "iiii"
    "ttt"
    "p";

}  // namespace

TEST(RecordCacheBytes, EmptyTablesAndEmptyRecords) {
  std::string bytes;
  // Each table holds just its empty position 0, the smallest table that is passed to the encoder
  // here.
  ASSERT_TRUE(cache::encodeElements(kVersion, {skin::SkinButtonRecord{}}, {skin::SkinBitmapRecord{}}, bytes));
  // The count before each table is 0 although the table has one record: position 0 is not counted,
  // yet its fields are written.
  EXPECT_EQ(bytes, head(kVersion) + bytesOf("i") + bytesOf(kButtonKinds) + bytesOf("i") + bytesOf(kBitmapKinds));

  // An application record whose specials list was emptied, and no scenes.
  skin::SkinApplicationRecord app;
  // Sizes the list, which turns its kind from p into P in the expected bytes.
  app.Specials.makeEmpty();
  ASSERT_TRUE(cache::encodeApplication(kVersion, app, {skin::SkinSceneRecord{}}, bytes));
  EXPECT_EQ(bytes, head(kVersion) +
                       bytesOf("tttt"
                               "i"
                               "ttttt"
                               "i"
                               "P") +
                       bytesOf("i") + bytesOf(kSceneKinds));

  // A scene from the XML carries sized lists: count 1 (the empty position 0).
  skin::SkinSceneRecord scene;
  scene.FirstElements.makeEmpty();
  scene.SecondElements.makeEmpty();
  scene.LastElements.makeEmpty();
  scene.Specials.makeEmpty();
  ASSERT_TRUE(cache::encodeApplication(kVersion, app, {skin::SkinSceneRecord{}, scene}, bytes));
  // The sized scene is the last thing written, so it is compared as the tail of the bytes. Its
  // length is 18 for the texts, 20 for the numbers, 36 for three lists and 24 for the specials: 98
  // bytes.
  EXPECT_EQ(bytes.substr(bytes.size() - bytesOf("tttt"
                                                "i"
                                                "LLL"
                                                "tt"
                                                "iiii"
                                                "ttt"
                                                "P")
                                            .size()),
            bytesOf("tttt"
                    "i"
                    "LLL"
                    "tt"
                    "iiii"
                    "ttt"
                    "P"));

  skin::SkinApplicationRecord readApp;
  std::vector<skin::SkinSceneRecord> readScenes;
  ASSERT_TRUE(cache::decodeApplication(bytes, kVersion, readApp, readScenes));
  EXPECT_EQ(readApp, app);
  ASSERT_EQ(readScenes.size(), 2u);
  EXPECT_EQ(readScenes[1], scene);
  // A list never sized comes back as such and not as an empty one, so the difference survives the
  // round trip.
  EXPECT_FALSE(readScenes[0].FirstElements.sized);
}

// A text Windows-1252 holds keeps its one byte a character; one it cannot
// hold goes in UTF-8 and comes back whole.
TEST(RecordCacheBytes, TextsInTheSystemCodePage) {
  skin::SkinBitmapRecord r;
  r.scene = "\xC3\x84";       // Ä
  r.SubTyp = "\xE2\x9C\x93";  // a check mark, which Windows-1252 cannot hold
  std::string bytes;
  ASSERT_TRUE(cache::encodeElements(kVersion, {skin::SkinButtonRecord{}}, {skin::SkinBitmapRecord{}, r}, bytes));
  // The two fields lie next to each other: length 1 and the byte C4, then length 3 and the UTF-8
  // bytes. The length counts stored bytes, not characters. The explicit 8 is needed because the
  // literal contains zero bytes, at which the string would otherwise end.
  EXPECT_NE(bytes.find(std::string("\x01\x00\xC4\x03\x00\xE2\x9C\x93", 8)), std::string::npos);
  std::vector<skin::SkinButtonRecord> buttons;
  std::vector<skin::SkinBitmapRecord> bitmaps;
  ASSERT_TRUE(cache::decodeElements(bytes, kVersion, buttons, bitmaps));
  EXPECT_EQ(bitmaps.at(1).scene, "\xC3\x84");
  EXPECT_EQ(bitmaps.at(1).SubTyp, "\xE2\x9C\x93");
}

TEST(RecordCacheBytes, TextTooLongForItsLengthIsRefused) {
  skin::SkinButtonRecord r;
  // One more than the 65535 that a two-byte length can express.
  r.QuickTip = std::string(65536, 'x');
  // Filled beforehand, so that the check below shows a refused encoding clearing its output.
  std::string bytes = "old";
  EXPECT_FALSE(cache::encodeElements(kVersion, {skin::SkinButtonRecord{}, r}, {skin::SkinBitmapRecord{}}, bytes));
  EXPECT_TRUE(bytes.empty());
  // At 65535 bytes the text just fits.
  r.QuickTip.pop_back();
  EXPECT_TRUE(cache::encodeElements(kVersion, {skin::SkinButtonRecord{}, r}, {skin::SkinBitmapRecord{}}, bytes));
}

namespace {

// Opens the fixture's skin once, which writes its caches, and encodes the same records in memory
// as the reference. The tests then damage or compare the files against these bytes.
class RecordCacheOfFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    install.writeAll();
    ASSERT_EQ(install.open(parsed), "Testskin");
    ASSERT_TRUE(cache::encodeElements(kVersion, parsed.buttonRecords(), parsed.bitmapRecords(), elements));
    ASSERT_TRUE(cache::encodeApplication(kVersion, parsed.applicationRecord(), parsed.sceneRecords(), application));
    // Has to come after the open, because that is what writes and stamps the cache.
    plat::files::getFileTimes(kSkinWin + "elements1024.raw", stamped);
  }
  // Replaces a cache file but keeps its stamp, so that only its content is wrong.
  void damage(const std::string& name, const std::string& bytes) {
    install.dir.write(kSkin + name, bytes);
    // Writing gave the file a new time. Without putting the old one back, the cache could be
    // passed over for its time, and its content would never be tested.
    EXPECT_TRUE(plat::files::setFileTimes(kSkinWin + name, stamped));
  }

  SkinInstall install;
  MCDataBaseMaster parsed;
  std::string elements, application;
  plat::files::FileTimes stamped;
};

}  // namespace

TEST_F(RecordCacheOfFixture, WrittenFilesHoldTheRecordsAsParsed) {
  EXPECT_EQ(install.dir.read(kSkin + "elements1024.raw"), elements);
  EXPECT_EQ(install.dir.read(kSkin + "skin1024.raw"), application);
  std::vector<skin::SkinButtonRecord> buttons;
  std::vector<skin::SkinBitmapRecord> bitmaps;
  ASSERT_TRUE(cache::decodeElements(elements, kVersion, buttons, bitmaps));
  EXPECT_EQ(buttons, parsed.buttonRecords());
  EXPECT_EQ(bitmaps, parsed.bitmapRecords());

  MCDataBaseMaster cached;
  install.open(cached);
  // Without this the comparisons below could pass on records parsed from the XML a second time.
  ASSERT_EQ(cached.elementSource(), RecordSource::Cache);
  EXPECT_EQ(cached.applicationRecord(), parsed.applicationRecord());
  EXPECT_EQ(cached.sceneRecords(), parsed.sceneRecords());
  EXPECT_EQ(cached.buttonRecords(), parsed.buttonRecords());
  EXPECT_EQ(cached.bitmapRecords(), parsed.bitmapRecords());
  // The indexes are rebuilt: first occurrence wins, any case.
  EXPECT_EQ(cached.buttonIndex().find("MA_PLAY"), 1);
  EXPECT_EQ(cached.bitmapIndex().find("stop_p"), 2);
  EXPECT_EQ(cached.sceneIndex().find("Mixer"), 2);
}

TEST_F(RecordCacheOfFixture, EveryShortenedOrLengthenedCacheIsRefused) {
  // One record each, so that a refused read which cleared or filled the tables would be noticed.
  std::vector<skin::SkinButtonRecord> buttons(1);
  std::vector<skin::SkinBitmapRecord> bitmaps(1);
  // Every cut is tried, from no bytes up to all but the last, so each field is once the one that
  // breaks off.
  for (std::size_t n = 0; n < elements.size(); ++n)
    ASSERT_FALSE(cache::decodeElements(std::string_view(elements).substr(0, n), kVersion, buttons, bitmaps)) << n;
  // A single byte left over is refused too: the records have to use up the data exactly.
  EXPECT_FALSE(cache::decodeElements(elements + '\0', kVersion, buttons, bitmaps));
  EXPECT_EQ(buttons.size(), 1u);  // nothing changed by a refused read
  skin::SkinApplicationRecord app;
  std::vector<skin::SkinSceneRecord> scenes;
  for (std::size_t n = 0; n < application.size(); ++n)
    ASSERT_FALSE(cache::decodeApplication(std::string_view(application).substr(0, n), kVersion, app, scenes)) << n;
  // The bytes are complete here; the other version is the only ground for refusal.
  EXPECT_FALSE(cache::decodeElements(elements, {4, 2, 23}, buttons, bitmaps));
}

TEST_F(RecordCacheOfFixture, CountsTheFileCannotBackAreRefused) {
  std::vector<skin::SkinButtonRecord> buttons;
  std::vector<skin::SkinBitmapRecord> bitmaps;
  // A negative count, the largest possible one, and a modest one that still exceeds what the file
  // holds.
  for (int32_t count : {-1, 0x7FFFFFFF, 1000}) {
    std::string bad = elements;
    // Bytes 12 to 15 are the button count, behind the three version numbers. The cast makes -1
    // four bytes of FF.
    for (int s = 0; s < 4; ++s) bad[std::size_t(12 + s)] = char((uint32_t(count) >> (8 * s)) & 0xFF);
    EXPECT_FALSE(cache::decodeElements(bad, kVersion, buttons, bitmaps)) << count;
  }
}

TEST_F(RecordCacheOfFixture, DamagedCachesCountAsMissing) {
  std::string wrongVersion = elements;
  // The first byte of the head is the low byte of the major version.
  wrongVersion[0] = 3;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"elements1024.raw", elements.substr(0, elements.size() / 2)},
      {"elements1024.raw", ""},
      {"elements1024.raw", wrongVersion},
      {"skin1024.raw", application.substr(0, 40)},
      {"skin1024.raw", ""},
  };
  // The cases share one installation: each relies on the one before having had its caches
  // rewritten whole.
  for (const auto& [file, bytes] : cases) {
    damage(file, bytes);
    // Cleared so that the single trace expected below belongs to this open.
    install.sink.traces.clear();
    MCDataBaseMaster master;
    EXPECT_EQ(install.open(master), "Testskin") << file << " " << bytes.size();
    // Parsed from the XML, and the caches rewritten whole.
    EXPECT_EQ(master.elementSource(), RecordSource::Xml) << file << " " << bytes.size();
    EXPECT_TRUE(master.cachesWritten()) << file;
    EXPECT_EQ(master.buttonRecords(), parsed.buttonRecords()) << file;
    EXPECT_EQ(master.sceneRecords(), parsed.sceneRecords()) << file;
    // The rewritten file equals the reference byte for byte, so parsing again yields the same
    // cache.
    EXPECT_EQ(install.dir.read(kSkin + file), file == "skin1024.raw" ? application : elements) << file;
    EXPECT_EQ(install.sink.traces.size(), 1u) << file;
    // The rewrite gave the caches a new stamp. The next case needs that one, or its damaged file
    // would also carry an outdated time.
    plat::files::getFileTimes(kSkinWin + "elements1024.raw", stamped);
  }
}

TEST_F(RecordCacheOfFixture, DamagedCacheWithoutTheXmlIsAnError) {
  damage("elements1024.raw", elements.substr(0, 100));
  // With the XML gone there is nothing to fall back on, so the damaged cache can no longer be made
  // good by parsing.
  EXPECT_TRUE(plat::files::deleteFile(kSkinWin + "skin1024.xml"));
  MCDataBaseMaster master;
  EXPECT_EQ(install.open(master), "dbError");
}

TEST(RecordCacheWrite, OverlongTextLeavesNoCacheAndNoStamp) {
  SkinInstall install;
  install.writeAll();
  std::string main = kMainScene;
  // 17 is the length of the attribute being replaced, quotes included. The new text of 70000 bytes
  // is beyond the 65535 a cache can hold.
  main.replace(main.find("QUICKTIP=\"K_PLAY\""), 17, "QUICKTIP=\"" + std::string(70000, 'q') + "\"");
  install.dir.write(kSkin + "main1024.xml", main);
  // Far enough from the present that any stamping during the open would be seen.
  const int64_t old = 126'000'000'000'000'000;  // in 2000
  for (const char* f : {"skin1024.xml", "main1024.xml", "mixer1024.xml"})
    EXPECT_TRUE(plat::files::setFileTimes(kSkinWin + f, {old, old, old}));
  MCDataBaseMaster master;
  EXPECT_EQ(install.open(master), "Testskin");
  // The open itself succeeds: the limit concerns the cache, not the records used in memory.
  EXPECT_FALSE(master.cachesWritten());
  EXPECT_FALSE(plat::files::fileExists(kSkinWin + "elements1024.raw"));
  // Nothing was stamped: the XML files keep their own times.
  for (const char* f : {"skin1024.xml", "main1024.xml", "mixer1024.xml"}) {
    plat::files::FileTimes t;
    plat::files::getFileTimes(kSkinWin + f, t);
    EXPECT_EQ(t.lastWrite, old) << f;
  }
  // Asserted first, because the next line reads the first trace.
  ASSERT_EQ(install.sink.traces.size(), 2u);
  EXPECT_NE(install.sink.traces[0].find("too long"), std::string::npos);
  // The next start parses again and does not trip over a half-written cache.
  MCDataBaseMaster again;
  EXPECT_EQ(install.open(again), "Testskin");
  EXPECT_EQ(again.elementSource(), RecordSource::Xml);
  // The overlong text is parsed in full again, so both starts end up with the same records.
  EXPECT_EQ(again.buttonRecords(), master.buttonRecords());
}
