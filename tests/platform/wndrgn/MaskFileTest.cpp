/*
 * Checks the byte layout of mask files and the way from a picture to runs, to bytes and back.
 * Small canvases are drawn from rows of text, runsFromPicture turns their pixels that differ from
 * the key colour into rectangles, and the bytes of maskFileBytes are compared with those put
 * together by header and record. The same two helpers build the damaged input that parseMaskFile
 * must refuse, so a change of the format has to be made in them as well. The last test goes
 * through files under a temporary root.
 */
#include "platform/wndrgn/MaskFile.h"

#include <gtest/gtest.h>

#include "platform/files/Files.h"
#include "support/TempDir.h"

using plat::Rect;
using plat::Surface;
using namespace plat::wndrgn;

namespace {

constexpr plat::Pixel kKey = plat::rgb(255, 0, 255);  // colorref 0xFF00FF
constexpr uint32_t kKeyRef = 0xFF00FF;
constexpr plat::Pixel kInk = plat::rgb(10, 20, 30);

// The first 16 bytes: the length 10 as 16 bits, the ten letters, then n as 32 bits, low byte
// first. n leaves out record 0, so n runs make n + 1 records. The literal needs its length of 12
// given because it holds a zero byte.
std::string header(int32_t n) {
  std::string b("\x0A\x00QuelboMask", 12);
  for (int i = 0; i < 4; ++i) b.push_back(char((uint32_t(n) >> (8 * i)) & 0xFF));
  return b;
}

// Eight bytes, 16 bits a value. Both x come before both y, unlike in Rect, and the ends are
// exclusive: record(0, 5, 1, 2) is columns 0 to 4 of row 1.
std::string record(int x1, int x2, int y1, int y2) {
  std::string b;
  for (int v : {x1, x2, y1, y2}) {
    b.push_back(char(v & 0xFF));
    b.push_back(char((v >> 8) & 0xFF));
  }
  return b;
}

Surface canvasWithRows(int w, const std::vector<std::string>& rows) {
  Surface s(w, int(rows.size()), kKey);
  for (int y = 0; y < int(rows.size()); ++y)
    for (int x = 0; x < w && x < int(rows[std::size_t(y)].size()); ++x)
      if (rows[std::size_t(y)][std::size_t(x)] == '#') s.set(x, y, kInk);
  return s;
}

}  // namespace

TEST(MaskFile, BytesOfCanvases) {
  struct Case {
    const char* name;
    int width;
    std::vector<std::string> rows;
    std::string expected;
  };
  const Case cases[] = {
      {"all transparent: header and record 0 only", 4, {"....", "...."}, header(0) + record(0, 0, 0, 0)},
      {"a full row is one run", 5, {".....", "#####"}, header(1) + record(0, 0, 0, 0) + record(0, 5, 1, 2)},
      {"two stretches, transparent end",
       8,
       {"##..###."},
       header(2) + record(0, 0, 0, 0) + record(0, 2, 0, 1) + record(4, 7, 0, 1)},
  };
  for (const auto& c : cases) {
    const Surface canvas = canvasWithRows(c.width, c.rows);
    // With no size given, record 0 is four zeros.
    MaskRuns mask{{}, runsFromPicture(canvas, canvas.width(), canvas.height(), kKeyRef)};
    EXPECT_EQ(maskFileBytes(mask), c.expected) << c.name;
  }
}

TEST(MaskFile, SizeTravelsInRecordZeroAndRunsRoundTrip) {
  const Surface canvas = canvasWithRows(6, {"#....#", "..##..", "######"});
  MaskRuns mask{{6, 3}, runsFromPicture(canvas, 6, 3, kKeyRef)};
  const auto back = parseMaskFile(maskFileBytes(mask));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, mask);
  // Two runs from the first row and one from each of the others; record 0 is not counted.
  EXPECT_EQ(back->runs.size(), 4u);
}

TEST(MaskFile, GarbledFilesAreRefused) {
  const std::string good = header(1) + record(0, 0, 0, 0) + record(0, 5, 1, 2);
  struct Case {
    const char* name;
    std::string bytes;
    bool accepted;
  };
  std::string lower = good;
  // Position 2 skips the length, so only the letters differ.
  lower.replace(2, 10, "quelbomask");
  std::string otherMagic = good;
  otherMagic.replace(2, 10, "QuelboMaps");
  const Case cases[] = {
      {"good", good, true},
      {"magic in other case", lower, true},
      {"other magic", otherMagic, false},
      {"empty", "", false},
      {"header only, no records", header(0), false},
      {"count larger than the file", header(1000000) + record(0, 0, 0, 0), false},
      {"count far beyond memory", header(0x7FFFFFFF) + record(0, 0, 0, 0), false},
      {"negative count", header(-1) + record(0, 0, 0, 0), false},
      {"short by one byte", good.substr(0, good.size() - 1), false},
      {"trailing bytes", good + "xx", false},
      {"magic length beyond the file", std::string("\xFF\xFF", 2) + "Quelbo", false},
  };
  for (const auto& c : cases) EXPECT_EQ(parseMaskFile(c.bytes).has_value(), c.accepted) << c.name;
}

TEST(MaskFile, PixelsOutsideThePictureAreTransparent) {
  const Surface canvas = canvasWithRows(2, {"##"});
  EXPECT_EQ(runsFromPicture(canvas, 4, 2, kKeyRef), (std::vector<Rect>{{0, 0, 2, 1}}));
}

TEST(MaskFile, WrittenAndReadThroughFiles) {
  testsupport::TempDir dir;
  plat::files::setRoot(dir.path());
  MaskRuns mask{{}, {{1, 0, 3, 1}}};
  std::filesystem::create_directories(dir.path() / "c" / "pics");
  ASSERT_TRUE(writeMaskFile("C:\\pics\\a.msk", mask));
  // Read back under another case than it was written in.
  EXPECT_EQ(readMaskFile("C:\\PICS\\A.MSK"), mask);
  EXPECT_FALSE(readMaskFile("C:\\pics\\missing.msk"));
}
