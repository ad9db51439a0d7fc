// Element attributes from the skin XML to the record, and on to the element.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/CF.h"
#include "SkinFixture.h"

using namespace skintest;
using skin::SkinButtonRecord;

namespace {

// One row becomes one button in the scene. The field function may join or add up several record
// fields, so that a single expected value covers them all; its variant type must match that of the
// expectation.
struct ReadCase {
  const char* what;
  // The test appends a closing bracket and the end tag. Plain attributes therefore stand as they
  // are, while a row with children starts by closing the start tag and leaves its last child open:
  // row 7 becomes <E7 ><RESIZE pattern_p="X" Pattern_A="Y"/></E7>.
  const char* element;  // what follows the record element's name up to its closing tag
  ElementAttributeValue (*field)(const SkinButtonRecord&);
  ElementAttributeValue expected;
};

using std::string;

// The level of the fixture scales coordinates by 32/40: 101 is stored as 81.
const ReadCase kReadCases[] = {
    {"no wait given", "", [](const SkinButtonRecord& r) -> ElementAttributeValue { return r.QuicktipWait; }, 600},
    {"a wait of 0", R"(QUICKTIPWAIT="0")",
     [](const SkinButtonRecord& r) -> ElementAttributeValue { return r.QuicktipWait; }, 0},
    {"a wait not a number", R"(QUICKTIPWAIT="soon")",
     [](const SkinButtonRecord& r) -> ElementAttributeValue { return r.QuicktipWait; }, 0},
    {"a wait of 2.5", R"(QUICKTIPWAIT="2.5")",
     [](const SkinButtonRecord& r) -> ElementAttributeValue { return r.QuicktipWait; }, 2},
    {"an empty state", R"(STATE="")", [](const SkinButtonRecord& r) -> ElementAttributeValue { return r.state; },
     string("passive")},
    {"a state", R"(STATE="active")", [](const SkinButtonRecord& r) -> ElementAttributeValue { return r.state; },
     string("active")},
    {"no order", "", [](const SkinButtonRecord& r) -> ElementAttributeValue { return r.Order; }, string("last")},
    {"attribute names keep their case", R"(><RESIZE pattern_p="X" Pattern_A="Y"/)",
     [](const SkinButtonRecord& r) -> ElementAttributeValue { return r.ResizePattern_P + "|" + r.ResizePattern_A; },
     string("|Y")},
    {"child names in any case", R"(><source PASSIVE="P"/)",
     [](const SkinButtonRecord& r) -> ElementAttributeValue { return r.Passive; }, string("P")},
    {"a second child keeps what it does not set", R"(><POSITION LEFT="101" TOP="1"/><POSITION LEFT="x" TOP="40"/)",
     [](const SkinButtonRecord& r) -> ElementAttributeValue { return r.left * 1000 + r.top; }, 81032},
    {"one name in two children", R"(><VALUES DIRECTION="up"/><RESIZE DIRECTION="horizontal"/)",
     [](const SkinButtonRecord& r) -> ElementAttributeValue { return r.Direction + "|" + r.ResizeDirection; },
     string("up|horizontal")},
    {"an attribute of another child", R"(><POSITION MIN="5" SCROLLHEADMINSIZE="5"/)",
     [](const SkinButtonRecord& r) -> ElementAttributeValue { return r.min + r.ScrollerHeadMinSize; }, 0},
    {"values are not scaled", R"(><VALUES PHASES="101" MIN="101" STARTWERT="101"/)",
     [](const SkinButtonRecord& r) -> ElementAttributeValue { return r.Phases + r.min + r.StartWert; }, 303},
    {"coordinates are", R"(><VALUES POINTERWIDTH="101" POINTERMIN="101" SCROLLHEADMINSIZE="101"/)",
     [](const SkinButtonRecord& r) -> ElementAttributeValue {
       // Each value is scaled and rounded by itself: 101 * 32 / 40 = 80.8 becomes 81, and three
       // times 81 is 243. Scaling the sum of 303 instead would give 242.
       return r.PoinerWidth + r.Pointermin + r.ScrollerHeadMinSize;
     },
     243},
    {"pictures as written", R"(><SOURCE SCROLLERHEAD="head" SCROLLERCORNERRB="corner"/)",
     [](const SkinButtonRecord& r) -> ElementAttributeValue { return r.ScrollerHead + "|" + r.ScrollerCornerRB; },
     string("head|corner")},
};

}  // namespace

// All rows are put into one scene and parsed in a single open, then each is looked up by its
// generated name. This also shows that defaults and values do not leak from one button to the
// next.
TEST(ElementAttributeRead, FromTheXmlIntoTheRecord) {
  SkinInstall install;
  install.writeAll();
  string scene = "<SKIN><BUTTON>";
  // The row's number makes the name unique. The index keeps the first of equal names, so a
  // repeated name would hide the later row.
  for (std::size_t i = 0; i < std::size(kReadCases); ++i) {
    const string name = "E" + std::to_string(i);
    scene += "<" + name + " " + kReadCases[i].element + "></" + name + ">";
  }
  // Overwrites one scene of the complete fixture, which has to happen after writeAll and before
  // open.
  install.dir.write(kSkin + "mixer1024.xml", scene + "</BUTTON></SKIN>");
  MCDataBaseMaster master;
  ASSERT_EQ(install.open(master), "Testskin");

  // The rows are numbered the same way as when the scene was built, which ties each expectation to
  // its button.
  for (std::size_t i = 0; i < std::size(kReadCases); ++i) {
    const ReadCase& c = kReadCases[i];
    SCOPED_TRACE(c.what);
    const int32_t at = master.buttonIndex().find("E" + std::to_string(i));
    // Position 0 is the empty record, so a button that was read has a position above it. Stopping
    // here keeps the lookup below from using a bad position.
    ASSERT_GT(at, 0);
    EXPECT_EQ(c.field(master.buttonRecords().at(std::size_t(at))), c.expected);
  }

  // The scroller head's least size, read as a coordinate, reaches the scroller.
  MCTransferbutton definition;
  // Found by its description, so rows can be added or moved freely, but this text must stay equal
  // to the one in the table.
  const auto coordinates = std::find_if(std::begin(kReadCases), std::end(kReadCases),
                                        [](const ReadCase& c) { return string(c.what) == "coordinates are"; });
  // Takes the parsed record over into the transfer structure that the copy functions read from.
  master.GetButton(definition, master.buttonIndex().find("E" + std::to_string(coordinates - std::begin(kReadCases))));
  ScrollerAttributeFields scroller;
  CF::CopyScrollerAttributes(scroller, definition);
  // Still 81, the scaled 101 from the XML: the way from record to element does not scale a second
  // time.
  EXPECT_EQ(scroller.ScrollerHeadMinSize, 81);
  EXPECT_EQ(scroller.Pointerwith, 81);
}
