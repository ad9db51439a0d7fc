// The colour table: a palette entry faded by intensity and brightness, every
// component held within 0..255, and black for what the table cannot give.
#include <gtest/gtest.h>

#include <string>

#include "platform/files/Files.h"
#include "support/world/HeadlessWorld.h"
#include "ui/qb_Color.h"

namespace {

// Entry 0 is (200, 100, 50), entry 1 pure red, entry 255 a light grey.
std::string palette() {
  std::string bytes(768, '\0');
  const unsigned char first[] = {200, 100, 50, 255, 0, 0};
  for (std::size_t i = 0; i < sizeof first; ++i) bytes[i] = static_cast<char>(first[i]);
  bytes[765] = bytes[766] = bytes[767] = static_cast<char>(0xC0);
  return bytes;
}

struct Derived {
  std::string text;
  int32_t re, gr, bl;
  friend bool operator==(const Derived&, const Derived&) = default;
};
std::ostream& operator<<(std::ostream& o, const Derived& d) {
  return o << d.text << " " << d.re << "," << d.gr << "," << d.bl;
}

Derived change(qb_Color& table, int32_t colour, int32_t intensity, int32_t brightness) {
  Derived d{};
  d.text = table.ChangeColor(colour, intensity, brightness, d.re, d.gr, d.bl);
  return d;
}

TEST(ColorTable, IntensityAndBrightnessFadeAnEntry) {
  qb_Color table("C:\\");
  table.InitColorsFrom(palette());
  EXPECT_EQ(table.entry(0)->colorText, "&H3264C8");
  struct Case {
    int32_t colour, intensity, brightness;
    Derived want;
  } cases[] = {
      {0, 100, 100, {"&H3264C8", 200, 100, 50}},  // the table's own colour
      {0, 100, 50, {"&H193264", 100, 50, 25}},
      {0, 100, 120, {"&H5B83D3", 211, 131, 91}},
      {0, 100, 101, {"&H3466C9", 201, 102, 52}},  // a hundredth of the way to white
      {0, 50, 100, {"&H324B7D", 125, 75, 50}},    // half-way to the entry's grey
      {0, 0, 100, {"&H323232", 50, 50, 50}},
      {0, 100, 0, {"&H000000", 0, 0, 0}},
      {0, 37, 200, {"&HFFFFFF", 255, 255, 255}},
      {255, 100, 100, {"&HC0C0C0", 192, 192, 192}},
      // Percentages far outside their ranges are held to 0..255 per component.
      {0, 300, 100, {"&H32C8FF", 255, 200, 50}},
      {1, -200, 100, {"&H000000", 0, 0, 0}},
      {0, 100, 500, {"&HFFFFFF", 255, 255, 255}},
      {0, 100, -50, {"&H000000", 0, 0, 0}},
      // No such entry.
      {256, 100, 100, {"&H000000", 0, 0, 0}},
      {-1, 100, 100, {"&H000000", 0, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(change(table, c.colour, c.intensity, c.brightness), c.want)
        << c.colour << " " << c.intensity << " " << c.brightness;
}

TEST(ColorTable, WithoutATableOrAFullPaletteTheMissingColoursAreBlack) {
  testsupport::HeadlessWorld world{1000, testsupport::HeadlessWorld::Root::Empty};
  qb_Color table(testsupport::HeadlessWorld::kProgramFolder);
  EXPECT_EQ(change(table, 0, 100, 100), (Derived{"&H000000", 0, 0, 0})) << "before the table is made";
  table.InitColors();  // no palette file
  EXPECT_EQ(change(table, 0, 100, 100), (Derived{"&H000000", 0, 0, 0}));

  EXPECT_TRUE(plat::files::writeAll(std::string(testsupport::HeadlessWorld::kProgramFolder) + "regenbogen.raw",
                                    palette().substr(0, 4)));
  table.InitColors();
  EXPECT_EQ(change(table, 0, 100, 100), (Derived{"&H3264C8", 200, 100, 50}));
  EXPECT_EQ(change(table, 1, 100, 100), (Derived{"&H0000FF", 255, 0, 0})) << "the one byte there is red";
  EXPECT_EQ(change(table, 2, 100, 100), (Derived{"&H000000", 0, 0, 0}));
}

}  // namespace
