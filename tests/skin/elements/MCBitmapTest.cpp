/*
 * Checks how a bitmap picks the part of its picture to draw, how it builds and caches window
 * shapes, and how it takes pixels from the source cache. The painting tests mostly skip loading:
 * they point a bitmap at a coloured surface, describe the element in a fake owner and read the
 * result from a fake canvas. The mask tests go through the facade's folders in a temporary root,
 * where the order of calls matters, because the first call writes the cache that later ones read.
 * The last test runs the full path from record through source cache to canvas.
 */
#include "skin/elements/MCBitmap.h"

#include <gtest/gtest.h>

#include "support/kit/elements/FakeCanvas.h"
#include "platform/files/Files.h"
#include "platform/gfx/Bmp.h"
#include "skin/database/SourceMaster.h"
#include "platform/gfx/SurfaceTools.h"
#include "platform/wndrgn/MaskFile.h"
#include "skin/elements/MCBrushManager.h"
#include "skin/elements/MCInterface.h"
#include "support/TempDir.h"

namespace {

// A strip of `frames` frames of 4 x 10 pixels, stacked top to bottom (or side
// by side), frame i coloured rgb(i, 0, 0).
plat::Surface strip(int frames, bool sideBySide = false) {
  // Five frames side by side give a surface of 20 x 10, with frame 4 starting at x = 16; stacked,
  // they give 4 x 50, with frame 4 starting at y = 40.
  plat::Surface s(sideBySide ? 4 * frames : 4, sideBySide ? 10 : 10 * frames);
  for (int i = 0; i < frames; ++i)
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 4; ++x)
        s.set(sideBySide ? 4 * i + x : x, sideBySide ? y : 10 * i + y, plat::rgb(uint8_t(i), 0, 0));
  return s;
}

// An owner of one frame's size (4 x 10) showing a strip of `frames` frames at a value.
FakeOwner stripOwner(const std::string& subtype, int32_t frames, std::optional<std::string> orientation,
                     int32_t promille) {
  // The size is that of one frame, not of the strip, so a correct paint covers exactly 40 pixels.
  // Phases, offset and actualPhase are left to the test.
  FakeOwner owner;
  owner.BSubTyp = subtype;
  owner.BWidth = 4;
  owner.BHeight = 10;
  owner.mbmPhases = frames;
  owner.orientation = orientation;
  owner.promille = promille;
  return owner;
}

// Sets by hand the fields that painting depends on, so no file is needed. The bitmap only points
// at the pixels; the surface must outlive it.
MCBitmap loadedBitmap(plat::Surface& pixels, int32_t type = MCBitmap::MultiBitmap) {
  MCBitmap b;
  b.BMPSourceType = type;
  b.loaded = true;
  b.memdc = &pixels;
  b.data = &pixels;
  b.BMPwidth = pixels.width();
  b.BMPheight = pixels.height();
  return b;
}

}  // namespace

// An empty or unknown word falls back to 0, the type of "SingleBitmap", so a misspelt type in a
// skin still yields a picture.
TEST(MCBitmap, SourceTypeWords) {
  struct Case {
    const char* word;
    int32_t type;
  };
  for (const Case c :
       {Case{"BMPPattern", 4}, Case{"pattern", 4}, Case{"RGB", 5}, Case{"Brush", 5}, Case{"SingleBitmap", 0},
        Case{"jpg", 2}, Case{"MBM", 1}, Case{"MBmp", 1}, Case{"MJpg", 3}, Case{"", 0}, Case{"Hologram", 0}})
    EXPECT_EQ(MCBitmap::GetSourceType(c.word), c.type) << c.word;
}

// Runs through the ways of choosing a frame: by value, by turntable offset and by phase. Each
// result is checked both in the bitmap's source position and in the pixels drawn.
TEST(MCBitmap, StripFrameRules) {
  struct Case {
    const char* name;
    const char* subtype;
    int frames;
    std::optional<std::string> orientation;
    int32_t promille;
    std::optional<int32_t> offset;
    std::optional<int32_t> actualPhase;
    int32_t phases;
    int expectedFrame;
  };
  // The values fit three rules. By value: (frames - 1) * promille / 1000, cut off, so 9 * 999 /
  // 1000 = 8.99 gives frame 8. By offset: 3 gives 3 - 1 = 2, and -3 gives 8 - 3 = 5. By phase:
  // phase 6 gives 5. The result is then held within the strip: offset 20 would be 19 and becomes
  // 7, and phase 0 would be -1 and becomes 0.
  const Case cases[] = {
      {"horizontal, value 0", "scroller", 10, "horizontal", 0, {}, {}, 10, 0},
      {"horizontal, value 999", "scroller", 10, "horizontal", 999, {}, {}, 10, 8},
      {"horizontal, value 1000", "scroller", 10, "horizontal", 1000, {}, {}, 10, 9},
      {"knob", "TURNER", 4, {}, 500, {}, {}, 4, 1},
      {"knob, value 1000", "turner", 4, {}, 1000, {}, {}, 4, 3},
      {"turntable, offset 3", "turntable", 8, "", 1000, 3, {}, 8, 2},
      {"turntable, offset -3", "TurnTable", 8, "", 0, -3, {}, 8, 5},
      {"animated, phase 1", "BUTTON on animated", 6, {}, 0, {}, 1, 6, 0},
      {"animated, last phase", "BUTTON Animated", 6, {}, 0, {}, 6, 6, 5},
      {"strip", "strip", 6, {}, 0, {}, 3, 6, 2},
      // Positions outside the strip are taken to its nearest frame.
      {"one-frame turntable strip, offset 3", "turntable", 1, "", 1000, 3, {}, 1, 0},
      {"large turntable offset", "turntable", 8, "", 1000, 20, {}, 8, 7},
      {"large negative turntable offset", "turntable", 8, "", 0, -20, {}, 8, 0},
      {"knob on a 0..100 range at 500 (per mille 5000)", "TURNER", 4, {}, 5000, {}, {}, 4, 3},
      {"knob below its range", "TURNER", 4, {}, -400, {}, {}, 4, 0},
      {"animated one-phase strip turned off (phase 0)", "BUTTON off animated", 1, {}, 0, {}, 0, 1, 0},
  };
  for (const auto& c : cases) {
    plat::Surface pixels = strip(c.frames);
    MCBitmap b = loadedBitmap(pixels);
    FakeOwner owner = stripOwner(c.subtype, c.frames, c.orientation, c.promille);
    owner.Phases = c.phases;
    owner.offset = c.offset;
    owner.actualPhase = c.actualPhase;
    FakeCanvas canvas(20, 20);
    // A copy of the empty canvas, needed to count the pixels changed by the paint.
    const plat::Surface before = canvas.surface;
    b.Paint(&canvas, &owner, 0, 0, false, false);
    // Frames are 10 rows high and stacked, so frame 8 starts at row 80, and the left edge stays 0.
    EXPECT_EQ(b.BMPTop, 10 * c.expectedFrame) << c.name;
    EXPECT_EQ(b.BMPLeft, 0) << c.name;
    // The red value is the frame number, so one pixel from the middle of the element tells which
    // frame was drawn.
    EXPECT_EQ(canvas.surface.at(2, 5), plat::rgb(uint8_t(c.expectedFrame), 0, 0)) << c.name;
    // Nothing beyond the element's rectangle was touched.
    EXPECT_EQ(plat::countDifferentPixels(canvas.surface, before), 40) << c.name;
  }
}

// At value 1000 the last of five frames is due: 4 frames of 4 pixels put the left edge at 16. The
// top edge must stay 0, since the frames lie side by side.
TEST(MCBitmap, VerticalScrollerMovesOnlyTheLeftEdge) {
  plat::Surface pixels = strip(5, true);
  MCBitmap b = loadedBitmap(pixels);
  b.BMPTop = 0;
  FakeOwner owner = stripOwner("mbmscroller", 5, "Vertical", 1000);
  FakeCanvas canvas(20, 20);
  b.Paint(&canvas, &owner, 0, 0, false, false);
  EXPECT_EQ(b.BMPLeft, 16);
  EXPECT_EQ(b.BMPTop, 0);
  EXPECT_EQ(canvas.surface.at(0, 0), plat::rgb(4, 0, 0));
}

TEST(MCBitmap, NothingIsCopiedFromOutsideThePicture) {
  // A 4 x 10 picture painted for a 12 x 30 element: only the picture's own
  // pixels reach the canvas, and the drawing claims to cover only them (the
  // rest of a new window keeps its background).
  plat::Surface pixels = strip(1);
  MCBitmap b = loadedBitmap(pixels, MCBitmap::SingleBitmap);
  // Starting at column 2 leaves two of the four columns, so 2 x 10 pixels can be copied.
  b.BMPLeft = 2;
  FakeOwner owner;
  owner.BLeft = 5;
  owner.BTop = 5;
  owner.BWidth = 12;
  owner.BHeight = 30;
  FakeCanvas canvas(40, 40);
  const plat::Surface before = canvas.surface;
  b.Paint(&canvas, &owner, 0, 0, false, false);
  EXPECT_EQ(plat::countDifferentPixels(canvas.surface, before), 2 * 10);
  ASSERT_EQ(canvas.covered.size(), 1u);
  // The element starts at 5, 5, and the covered area ends at 5 + 2 = 7 and 5 + 10 = 15, not at the
  // element's own 17 and 35.
  EXPECT_EQ(canvas.covered[0], (plat::Rect{5, 5, 7, 15}));
  // The canvas is unchanged after this call, but a covered rectangle is still recorded, and it is
  // empty.
  b.PartialPaint(&canvas, 0, 0, 50, 50, 0, 0, 100, 100);
  EXPECT_EQ(plat::countDifferentPixels(canvas.surface, before), 2 * 10);
  ASSERT_EQ(canvas.covered.size(), 2u);
  EXPECT_TRUE(canvas.covered[1].empty());
}

// A brush needs no picture file and fills the element's rectangle, while a picture that was not
// loaded has to leave the canvas as it is.
TEST(MCBitmap, UnloadedPictureDrawsNothingButABrushFills) {
  MCInterface facade;
  // Comes before the brush is created, which gets its facade with the record.
  facade.InitBrushManager();
  MCTransferBitmap record;
  record.SubTyp = "RGB";
  // The lowest byte of the number is red, so &H0000FF is painted as rgb(255, 0, 0).
  record.Path = "&H0000FF";
  MCBitmap brush;
  brush.CreateBitmap(record, &facade, false);
  // No source cache is passed, because a brush has no file to fetch.
  brush.LoadGraphics(nullptr, false);
  FakeOwner owner;
  owner.BLeft = 1;
  owner.BTop = 1;
  owner.BWidth = 3;
  owner.BHeight = 2;
  FakeCanvas canvas(10, 10);
  brush.Paint(&canvas, &owner, 0, 0, false, false);
  // Three by two pixels, the owner's whole rectangle.
  EXPECT_EQ(plat::countPixels(canvas.surface, canvas.surface.bounds(), plat::rgb(255, 0, 0)), 6);

  MCTransferBitmap picture;
  picture.SubTyp = "BMP";
  picture.Path = "missing.bmp";
  MCBitmap missing;
  missing.CreateBitmap(picture, &facade, true);
  // Taken after the brush has painted, so the comparison covers the second paint alone.
  const plat::Surface before = canvas.surface;
  missing.Paint(&canvas, &owner, 0, 0, false, true);
  EXPECT_EQ(canvas.surface, before);
}

namespace {

// ApplyShapeMask takes the shape from what is painted in the box, so these tests need no real
// picture file. The folders are created beforehand, because mask files are written and read there.
class MaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::files::setRoot(dir.path());
    std::filesystem::create_directories(dir.path() / "c" / "skin" / "grafika");
    facade.picPath = "C:\\skin\\";
    facade.GrafikPath = "C:\\skin\\grafika\\";
    // The shaped picture as painted into the shape box: a 6 x 3 box, key
    // colour magenta, a cross of ink.
    for (int x = 0; x < 6; ++x) box.surface.set(x, 1, plat::rgb(0, 0, 0));
    box.surface.set(2, 0, plat::rgb(0, 0, 0));
  }
  // Creates the bitmap from a record without loading it; the path is enough to derive the name of
  // the mask file.
  MCBitmap picture(const char* type, const char* path) {
    MCTransferBitmap record;
    record.SubTyp = type;
    record.Path = path;
    MCBitmap b;
    b.CreateBitmap(record, &facade, false);
    return b;
  }
  std::string readFile(const char* winPath) {
    std::string bytes;
    EXPECT_TRUE(plat::files::readAll(winPath, bytes));
    return bytes;
  }
  // Red and blue are equal in this colour, so it matches the box's background whichever byte comes
  // first.
  static constexpr int32_t kMagenta = 0xFF00FF;
  testsupport::TempDir dir;
  MCInterface facade;
  FakeCanvas box{6, 3, plat::rgb(255, 0, 255)};
  // Runs of ink as rectangles whose right and bottom edges are exclusive: the single pixel in row
  // 0 and the full row 1. Row 2 is all key colour and has no run.
  const std::vector<plat::Rect> cross{{2, 0, 3, 1}, {0, 1, 6, 2}};
};

}  // namespace

TEST_F(MaskTest, MaskPaths) {
  struct Case {
    const char* picture;
    const char* mask;
  };
  // A ".bmp" ending in any case is replaced by ".msk"; other names get it appended. "bmp" without
  // a dot is a plain name, so it becomes "bmp.msk".
  for (const Case c :
       {Case{"a\\b.bmp", "a\\b.msk"}, Case{"b.BMP", "b.msk"}, Case{"b.jpg", "b.jpg.msk"}, Case{"bmp", "bmp.msk"}})
    EXPECT_EQ(MCBitmap::MaskPathOf(c.picture), c.mask) << c.picture;
}

TEST_F(MaskTest, FirstLoadBuildsTheCacheAndLaterLoadsReadIt) {
  MCBitmap b = picture("BMP", "knob.bmp");
  // The last argument is killhandle. With false the bitmap keeps the region after giving it to the
  // window, which the check on region() below relies on.
  b.ApplyShapeMask(&box, kMagenta, "", false);
  ASSERT_TRUE(box.region);
  EXPECT_EQ(*box.region, cross);
  EXPECT_EQ(b.region(), std::optional(cross)) << "held without killhandle";
  // The cache lies in the picture's folder, under the picture's name.
  const auto file = plat::wndrgn::readMaskFile("C:\\skin\\knob.msk");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->runs, cross);
  EXPECT_EQ(file->size, (plat::Size{0, 0})) << "record 0 stays zero";

  // The cache wins over the pixels from now on.
  box.surface = plat::Surface(6, 3, plat::rgb(255, 0, 255));
  MCBitmap again = picture("BMP", "knob.bmp");
  again.ApplyShapeMask(&box, kMagenta, "", true);
  EXPECT_EQ(*box.region, cross);
  EXPECT_FALSE(again.region()) << "killhandle drops the handle";
}

TEST_F(MaskTest, GarbledCacheIsBuiltAgain) {
  // The second text contains zero bytes, at which a string made from a plain literal would end, so
  // its length of 16 is passed along. The last one is an empty file.
  for (const std::string& bytes :
       {std::string("QuelboMask"), std::string("\x0A\x00QuelboMask\x05\x00\x00\x00", 16), std::string()}) {
    dir.write("c/skin/knob.msk", bytes);
    MCBitmap b = picture("BMP", "knob.bmp");
    // Clears the region of the previous round, which would otherwise satisfy the check even if
    // this call set nothing.
    box.region.reset();
    b.ApplyShapeMask(&box, kMagenta, "", true);
    ASSERT_TRUE(box.region) << bytes.size();
    EXPECT_EQ(*box.region, cross) << bytes.size();
    EXPECT_TRUE(plat::wndrgn::readMaskFile("C:\\skin\\knob.msk")) << "rewritten";
  }
}

// The mask of a picture that is not a .bmp gets a name of its own by appending ".msk", so writing
// the cache cannot overwrite the picture.
TEST_F(MaskTest, APictureIsNeverItsOwnMask) {
  dir.write("c/skin/knob.jpg", "JPEG bytes");
  MCBitmap b = picture("Jpg", "knob.jpg");
  b.ApplyShapeMask(&box, kMagenta, "", true);
  ASSERT_TRUE(box.region);
  EXPECT_EQ(*box.region, cross);
  EXPECT_EQ(readFile("C:\\skin\\knob.jpg"), "JPEG bytes");
  EXPECT_TRUE(plat::wndrgn::readMaskFile("C:\\skin\\knob.jpg.msk"));
}

// A brush has no picture path to derive a mask name from, so it depends on the name passed in,
// which is looked up in GrafikPath.
TEST_F(MaskTest, BrushPicturesReadTheNamedMaskAndNeverWriteOne) {
  MCBitmap b = picture("RGB", "&H00FF00");
  b.ApplyShapeMask(&box, kMagenta, "", true);
  EXPECT_EQ(box.regionSets, 0) << "no Mask special: no region";
  b.ApplyShapeMask(&box, kMagenta, "outline", true);
  // The window's region is set, but to none: a missing mask removes the shape instead of leaving
  // an earlier one in place.
  EXPECT_EQ(box.regionSets, 1);
  EXPECT_FALSE(box.region) << "missing mask: the window shows whole";
  EXPECT_FALSE(plat::files::fileExists("C:\\skin\\grafika\\outline.msk"));
  EXPECT_TRUE(plat::wndrgn::writeMaskFile("C:\\skin\\grafika\\outline.msk", {{}, cross}));
  // The name may already carry its ending, which is then not added twice, and its case does not
  // matter.
  b.ApplyShapeMask(&box, kMagenta, "OUTLINE.MSK", true);
  ASSERT_TRUE(box.region);
  EXPECT_EQ(*box.region, cross);
}

TEST(MCBitmap, LoadsItsPictureFromTheSourceCache) {
  testsupport::TempDir dir;
  plat::files::setRoot(dir.path());
  plat::Surface frames = strip(3);
  // Three stacked frames make a picture of 4 x 30.
  dir.write("c/app/pics/strip.bmp", *plat::saveBmp(frames, 24));
  MCSourceMaster sources;
  sources.SetAppPath("C:\\app\\");
  sources.SetPicPath("pics\\");
  MCTransferBitmap record;
  record.SubTyp = "MBM";
  record.Path = "strip.bmp";
  struct Case {
    const char* name;
    bool exclusive;
    int32_t width, height;
    int32_t expectedWidth, expectedHeight;
  };
  // A size of 0 in the record means that the picture's own size is used, here 4 x 30; a size in
  // the record wins over it.
  for (const Case c : {Case{"size from the picture", false, 0, 0, 4, 30},
                       Case{"size from the record", false, 2, 5, 2, 5}, Case{"own copy", true, 0, 0, 4, 30}}) {
    record.width = c.width;
    record.height = c.height;
    MCBitmap b;
    b.CreateBitmap(record, nullptr, false);
    b.LoadGraphics(&sources, c.exclusive);
    EXPECT_TRUE(b.loaded) << c.name;
    EXPECT_EQ(b.BMPwidth, c.expectedWidth) << c.name;
    EXPECT_EQ(b.BMPheight, c.expectedHeight) << c.name;
    ASSERT_NE(b.memdc, nullptr) << c.name;
    // Row 25 lies in the third frame, rows 20 to 29. Its colour shows that the rows arrive from
    // top to bottom.
    EXPECT_EQ(b.memdc->at(0, 25), plat::rgb(2, 0, 0)) << c.name;
    // Writable pixels are offered for an own copy and not for a shared picture, since drawing into
    // that would change it for each element using it.
    EXPECT_EQ(b.WritablePixels() != nullptr, c.exclusive) << c.name;
    // Drawn from the picture's own rows: the third frame at value 1000.
    FakeOwner owner = stripOwner("scroller", 3, "horizontal", 1000);
    FakeCanvas canvas(10, 10);
    // The record in the second case set the height to 5; the strip's full height is put back so
    // that the third frame lies inside the picture.
    b.BMPheight = 30;
    b.Paint(&canvas, &owner, 0, 0, false, false);
    EXPECT_EQ(canvas.surface.at(1, 1), plat::rgb(2, 0, 0)) << c.name;
  }
  // What is drawn into an own copy shows there alone, not in the shared picture.
  record.width = record.height = 0;
  MCBitmap own, shared;
  for (MCBitmap* b : {&own, &shared}) b->CreateBitmap(record, nullptr, false);
  // Both bitmaps use the same file and the same cache; the exclusive flag alone separates them.
  own.LoadGraphics(&sources, true);
  shared.LoadGraphics(&sources, false);
  ASSERT_NE(own.WritablePixels(), nullptr);
  own.WritablePixels()->set(0, 25, plat::rgb(9, 9, 9));
  EXPECT_EQ(own.memdc->at(0, 25), plat::rgb(9, 9, 9));
  EXPECT_EQ(shared.memdc->at(0, 25), plat::rgb(2, 0, 0));
  MCBitmap missing;
  record.Path = "none.bmp";
  missing.CreateBitmap(record, nullptr, false);
  // A file that is not there leaves the bitmap unloaded, the state in which painting draws
  // nothing.
  missing.LoadGraphics(&sources, false);
  EXPECT_FALSE(missing.loaded);
}
