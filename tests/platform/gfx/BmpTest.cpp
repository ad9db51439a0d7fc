// BMP and PNG: round trips at every depth, foreign layouts, refused files.
#include <gtest/gtest.h>

#include <stb_image.h>

#include "platform/files/Files.h"
#include "platform/gfx/Bmp.h"
#include "platform/gfx/Picture.h"
#include "platform/gfx/SurfaceTools.h"
#include "support/TempDir.h"

namespace plat {
namespace {

// A picture with `colours` distinct colours, odd width so rows need padding.
Surface pattern(int w, int h, int colours) {
  // Colour number i goes into red, and green steps from 20 to 70 once i reaches 256, where red
  // starts over. So 0 and 256 share red 0 but still differ, and up to 300 colours stay distinct.
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Neighbours differ by 7 along a row and 3 down a column, so swapped rows or shifted pixels
      // show up. A small picture may hold fewer than `colours` colours: 1 by 5 has at most five.
      int i = (x * 7 + y * 3) % colours;
      s.set(x, y, rgb(uint8_t(i), uint8_t(20 + (i >> 8) * 50), uint8_t(i * 7)));
    }
  return s;
}

struct RoundTrip {
  int bpp;
  int colours;
};

TEST(Bmp, RoundTripEveryDepthBothRowOrders) {
  // Each pair stays within what the depth can hold, including palettes that are only partly used:
  // 3 colours at 4 bits, 1 at 8 bits.
  const RoundTrip cases[] = {{1, 2}, {4, 16}, {4, 3}, {8, 256}, {8, 1}, {24, 300}, {32, 300}};
  for (const auto& c : cases) {
    for (bool topDown : {false, true}) {
      // Rows are padded to a multiple of 4 bytes. At 24 bits the widths give 3, 21 and 99 bytes,
      // padded to 4, 24 and 100; at 1 bit, 33 pixels take 5 bytes, padded to 8.
      for (int w : {1, 7, 33}) {
        Surface s = pattern(w, 5, c.colours);
        auto bytes = saveBmp(s, c.bpp, topDown);
        ASSERT_TRUE(bytes) << c.bpp << " bits, width " << w;
        auto back = loadBmp(*bytes);
        ASSERT_TRUE(back) << c.bpp << " bits, width " << w;
        EXPECT_EQ(firstDifference(*back, s), std::nullopt) << c.bpp << " bits, top-down " << topDown << ", width " << w;
      }
    }
  }
}

TEST(Bmp, RowOrderFollowsTheHeightSign) {
  Surface s(1, 2);
  s.set(0, 0, rgb(255, 0, 0));
  s.set(0, 1, rgb(0, 0, 255));
  // Row 0 is red and row 1 is blue, so the first stored pixel alone tells the two orders apart.
  std::string up = *saveBmp(s, 24, false), down = *saveBmp(s, 24, true);
  // 24-bit rows are 4 bytes; pixels start at 54. Bottom-up files hold the last row first.
  EXPECT_EQ(up.substr(54, 3), std::string("\xFF\x00\x00", 3));
  // Pixels are stored blue, green, red. The explicit length 3 is needed because the literal holds
  // zero bytes, at which a plain C string would end.
  EXPECT_EQ(down.substr(54, 3), std::string("\x00\x00\xFF", 3));
}

TEST(Bmp, TooManyColoursOrBadDepthIsRefused) {
  // One colour more than the depth holds is refused, not reduced: 3 at 1 bit, 17 at 4 bits, 257 at
  // 8 bits. The pictures are large enough for every one of those colours to occur.
  EXPECT_FALSE(saveBmp(pattern(5, 5, 3), 1));
  EXPECT_FALSE(saveBmp(pattern(20, 20, 17), 4));
  EXPECT_FALSE(saveBmp(pattern(30, 30, 257), 8));
  EXPECT_FALSE(saveBmp(pattern(3, 3, 2), 16));
  EXPECT_FALSE(saveBmp(Surface(), 24));
}

TEST(Bmp, ThirtyTwoBitAlpha) {
  Surface s(2, 1);
  s.set(0, 0, 0x80112233u);
  // This pixel keeps its zero alpha because the other one has a non-zero alpha byte, which shows
  // that the picture uses the channel.
  s.set(1, 0, 0x00445566u);
  EXPECT_EQ(loadBmp(*saveBmp(s, 32)), s);
  // All alpha bytes zero: Windows leaves that byte unused, so the picture is opaque.
  Surface z(2, 1, 0x00AABBCCu);
  EXPECT_EQ(loadBmp(*saveBmp(z, 32))->at(1, 0), 0xFFAABBCCu);
}

// Hand-made files in layouts we never write.
std::string le16(int v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
// The low half goes first: 0xF800 becomes the bytes 00 F8 00 00.
std::string le32(uint32_t v) { return le16(int(v & 0xFFFF)) + le16(int(v >> 16)); }

// `extra` sits between the 40-byte header and the pixels and holds the channel masks or the
// palette. The caller must pad each pixel row to 4 bytes itself; a positive h means the bottom row
// comes first.
std::string infoFile(int w, int h, int bpp, uint32_t compression, const std::string& extra, const std::string& pixels) {
  std::string info = le32(40) + le32(uint32_t(w)) + le32(uint32_t(h)) + le16(1) + le16(bpp) + le32(compression) +
                     le32(uint32_t(pixels.size())) + le32(0) + le32(0) + le32(0) + le32(0);
  // The pixel offset counts from the start of the file: 14 + 40 = 54 without extra, 66 with three
  // masks.
  uint32_t offset = uint32_t(14 + info.size() + extra.size());
  return "BM" + le32(uint32_t(offset + pixels.size())) + le32(0) + le32(offset) + info + extra + pixels;
}

TEST(Bmp, ForeignLayouts) {
  // 16 bits 5-5-5: pure red and pure blue.
  auto s16 = loadBmp(infoFile(2, 1, 16, 0, "", le16(0x7C00) + le16(0x001F)));
  ASSERT_TRUE(s16);
  // The top five bits below the unused one are all set, so red is 31 of 31 and must widen to 255,
  // not to 248.
  EXPECT_EQ(s16->at(0, 0), rgb(255, 0, 0));
  EXPECT_EQ(s16->at(1, 0), rgb(0, 0, 255));
  // 16 bits 5-6-5 through bit fields: pure green.
  auto s565 = loadBmp(infoFile(1, 1, 16, 3, le32(0xF800) + le32(0x07E0) + le32(0x001F), le16(0x07E0) + le16(0)));
  ASSERT_TRUE(s565);
  // Green has six bits here, 63 of 63. The extra le16(0) in the file pads the 2-byte row to 4
  // bytes.
  EXPECT_EQ(s565->at(0, 0), rgb(0, 255, 0));
  // 32 bits with bit fields in another byte order.
  auto s32 = loadBmp(infoFile(1, 1, 32, 3, le32(0xFF) + le32(0xFF00) + le32(0xFF0000), le32(0x00332211)));
  ASSERT_TRUE(s32);
  // The masks put red in the lowest byte, so 0x00332211 gives red 0x11, green 0x22 and blue 0x33.
  EXPECT_EQ(s32->at(0, 0), rgb(0x11, 0x22, 0x33));
  // An 8-bit palette index beyond a short palette shows black.
  std::string info = infoFile(2, 1, 8, 0, le32(0x00FFFFFF), std::string("\x00\x05\x00\x00", 4));
  // The count of used colours lies at 14 + 32 = 46. Left at 0 it would mean a full palette of 256
  // entries, but the pixels follow directly after the single one.
  info[46] = 1;  // one palette entry in use
  auto s8 = loadBmp(info);
  ASSERT_TRUE(s8);
  EXPECT_EQ(s8->at(0, 0), rgb(255, 255, 255));
  EXPECT_EQ(s8->at(1, 0), rgb(0, 0, 0));
  // The old 12-byte header with 3-byte palette entries, 1 bit.
  std::string core = le32(12) + le16(1) + le16(1) + le16(1) + le16(1);
  // Palette entries are blue, green, red as well, so entry 0 is black and entry 1 is red.
  std::string palette = std::string("\x00\x00\x00", 3) + std::string("\x00\x00\xFF", 3);
  // The leftmost pixel is the highest bit, so 0x80 selects entry 1; the other three bytes are
  // padding.
  std::string pix = std::string("\x80\x00\x00\x00", 4);
  uint32_t off = uint32_t(14 + core.size() + palette.size());
  auto sc = loadBmp("BM" + le32(off + 4) + le32(0) + le32(off) + core + palette + pix);
  ASSERT_TRUE(sc);
  EXPECT_EQ(sc->at(0, 0), rgb(255, 0, 0));
}

TEST(Bmp, BitFieldsWithGapsAreGarbled) {
  const struct {
    const char* name;
    // A mask must be one unbroken run of bits. 0xF801 has bit 0 apart from bits 11 to 15, and
    // 0x0660 has a hole at bits 7 and 8. In the first of these blue gives up bit 0, so the masks
    // do not overlap and the gap is the only reason to refuse.
    uint32_t red, green, blue;
    bool loads;
  } cases[] = {
      {"5-6-5", 0xF800, 0x07E0, 0x001F, true},
      {"red with a gap", 0xF801, 0x07E0, 0x001E, false},
      {"green split in two", 0xF800, 0x0660, 0x001F, false},
      {"a single bit each", 0x8000, 0x0400, 0x0001, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(
        loadBmp(infoFile(1, 1, 16, 3, le32(c.red) + le32(c.green) + le32(c.blue), le16(0xFFFF) + le16(0))).has_value(),
        c.loads)
        << c.name;
}

TEST(Bmp, TruncatedFileIsRefusedAtEveryCut) {
  const std::string whole = *saveBmp(pattern(9, 4, 16), 4);
  // The cuts lie on both sides of the ends of the file header (14) and the info header (54),
  // inside each of them, shortly after them, and one byte before the end of the pixels.
  const std::size_t cuts[] = {0, 1, 2, 13, 14, 17, 30, 53, 54, 60, whole.size() - 1};
  for (std::size_t cut : cuts) EXPECT_FALSE(loadBmp(whole.substr(0, cut))) << "cut at " << cut;
  // The uncut file loads, so the refusals above come from the cut alone.
  EXPECT_TRUE(loadBmp(whole));
}

TEST(Bmp, GarbledHeadersAreRefused) {
  const std::string good = *saveBmp(pattern(4, 4, 200), 8);
  struct Case {
    const char* name;
    // Offset from the start of the file: 10 is the pixel offset, 14 the header size, 18 the width,
    // 22 the height, 28 the depth, 30 the compression.
    std::size_t at;
    std::string bytes;
  } cases[] = {
      {"magic", 0, "XM"},
      {"pixel offset past the end", 10, le32(0x7FFFFFF0)},
      {"header size past the end", 14, le32(0xFFFFFFF0)},
      {"header size too small", 14, le32(20)},
      {"zero width", 18, le32(0)},
      {"negative width", 18, le32(uint32_t(-4))},
      {"huge width", 18, le32(0x7FFFFFFF)},
      {"huge height", 22, le32(0x80000001)},
      {"depth 7", 28, le16(7)},
      {"run-length compression", 30, le32(1)},
      {"24 bits with bit fields", 28, le16(24) + le16(0) + le32(3)},
  };
  for (const auto& c : cases) {
    std::string bad = good;
    // The replacement is as long as what it overwrites, so the fields behind it keep their places.
    bad.replace(c.at, c.bytes.size(), c.bytes);
    EXPECT_FALSE(loadBmp(bad)) << c.name;
  }
}

TEST(Picture, PngWrittenThenReadBackEqual) {
  Surface s = pattern(13, 6, 300);
  auto png = savePng(s);
  ASSERT_TRUE(png);
  // A PNG starts with the byte 0x89, so the letters begin at position 1.
  EXPECT_EQ(png->substr(1, 3), "PNG");
  auto back = loadPicture(*png);
  ASSERT_TRUE(back);
  EXPECT_EQ(firstDifference(*back, s), std::nullopt);

  // Read with stb_image directly too: three channels, as a screenshot has.
  int w = 0, h = 0, comp = 0;
  // The last argument 0 asks for the channels the file itself has, so comp and the data agree.
  stbi_uc* data =
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png->data()), int(png->size()), &w, &h, &comp, 0);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 13);
  EXPECT_EQ(h, 6);
  EXPECT_EQ(comp, 3);
  stbi_image_free(data);

  // Alpha is kept only when asked for: the second argument of savePng writes the fourth channel
  // that the picture above went without.
  Surface a(2, 1, 0x40102030u);
  EXPECT_EQ(loadPicture(*savePng(a, true)), a);
  EXPECT_FALSE(savePng(Surface()));
}

TEST(Picture, ChoosesTheReaderAndRefusesJunk) {
  Surface s = pattern(3, 3, 5);
  EXPECT_EQ(loadPicture(*saveBmp(s, 24)), s);
  EXPECT_FALSE(loadPicture(""));
  EXPECT_FALSE(loadPicture("not a picture at all"));
  std::string png = *savePng(pattern(40, 40, 300));
  // The first half still has a valid signature, so the PNG reader is chosen and has to notice the
  // missing data itself.
  EXPECT_FALSE(loadPicture(png.substr(0, png.size() / 2)));
}

TEST(Bmp, EveryHeaderByteGarbledNeverReadsPast) {
  // Run under AddressSanitizer: any value in any header byte either loads a
  // picture or is refused, without reading outside the bytes.
  for (int bpp : {1, 4, 8, 24, 32}) {
    // The colour count must fit the depth, or saveBmp returns nothing and the dereference is
    // undefined.
    const std::string good = *saveBmp(pattern(5, 3, bpp == 1 ? 2 : bpp == 4 ? 16 : 100), bpp);
    // Both headers and 8 bytes more: two palette entries at 1, 4 and 8 bits, the first pixels at
    // 24 and 32.
    const std::size_t headerEnd = std::min<std::size_t>(good.size(), 14 + 40 + 8);
    for (std::size_t at = 0; at < headerEnd; ++at) {
      for (int v : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
        std::string bad = good;
        bad[at] = char(v);
        auto s = loadBmp(bad);
        // Either outcome is fine, since many bytes do not matter to the picture; a loaded one must
        // have a real size.
        if (s) {
          EXPECT_GT(s->width(), 0);
          EXPECT_GT(s->height(), 0);
        }
      }
    }
  }
}

TEST(Picture, FilesByWindowsPath) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.path() / "c" / "Shots");
  // The root is shared by the whole process, so it is put back at the end. The checks in between
  // are EXPECT, which carry on after a failure and still reach that line.
  const std::filesystem::path oldRoot = files::root();
  files::setRoot(dir.path());
  Surface s = pattern(4, 3, 10);
  EXPECT_TRUE(savePngFile(s, "C:\\shots\\a.png"));
  EXPECT_TRUE(saveBmpFile(s, "C:\\shots\\a.bmp", 8));
  // The directory on disk is "Shots" and the file was saved as "a.png", so each part of the path
  // must be found whatever its case.
  EXPECT_EQ(loadPictureFile("c:\\SHOTS\\A.PNG"), s);
  EXPECT_EQ(loadPictureFile("C:\\Shots\\a.bmp"), s);
  EXPECT_FALSE(loadPictureFile("C:\\Shots\\missing.bmp"));
  EXPECT_FALSE(savePngFile(Surface(), "C:\\Shots\\empty.png"));
  EXPECT_FALSE(saveBmpFile(pattern(4, 4, 3), "C:\\Shots\\two.bmp", 1));
  // A refused save must not leave an empty or partial file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "c" / "Shots" / "two.bmp"));
  files::setRoot(oldRoot);
}

}  // namespace
}  // namespace plat
