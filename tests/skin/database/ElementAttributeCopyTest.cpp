/*
 * Checks how a button definition is copied onto an element through named, typed properties instead
 * of struct fields. One fully filled definition is the source for each test, and the results are
 * read back by property name through the same interface the copy writes to. Besides the one-to-one
 * values, the copy derives a right edge, a bottom edge and a word of resize flags, so the order in
 * which it sets properties matters. A hand-written element that refuses most names shows that the
 * copy goes on after a refusal and derives only from what the element kept.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/CF.h"
#include "skin/database/TransferRecords.h"

namespace {

// Right and bottom edges are not given here: the tests expect them as sums, 10 + 30 = 40 and 20 +
// 40 = 60. Changing a position or size means changing those expectations too.
MCTransferbutton definition() {
  MCTransferbutton d;
  d.Buttonsubtyp = "button onrollover";
  d.buttonname = "MA_PLAY";
  d.left = 10;
  d.top = 20;
  d.width = 30;
  d.height = 40;
  d.Phases = 4;
  d.QuickTip = "Play";
  d.scene = "MAIN";
  d.QuicktipWait = 500;
  d.ClickMaskPath = "mask.bmp";
  d.FunctionName = "Play";
  d.FunctionValue = "1";
  d.RadioGroup = "transport";
  d.MausPos = 0.5f;
  d.MausPosX = 1.5f;
  d.MausPosY = 2.5f;
  d.fadeStartTime = 100;
  d.Order = "first";
  d.Persistent = "Globale";
  // The three resize texts together become the flag word 0x123. The mode contributes 0x100 of it,
  // as the partial element below shows by keeping that text alone.
  d.ResizeAlignment = "left,top";
  d.ResizeDirection = "horizontal";
  d.ResizeMode = "stretch";
  d.ChildIndex = 3;
  d.Defaultphase = 2;
  d.max = 1000;
  d.Med = 500;
  d.min = 0;
  d.PoinerWidth = 12;
  d.Pointerheight = 14;
  d.PointerMed = 6;
  d.Behave = "jump";
  d.Direction = "up";
  d.LowerCurve = "lin";
  d.orientation = "vertical";
  d.UpperCurve = "log";
  d.ScrollerHeadMinSize = 8;
  return d;
}

// A property's expected value after the copy of definition().
struct Copied {
  const char* property;
  ElementAttributeValue value;
};

// The trace names the property in a failure, since all rows share one EXPECT line.
void expectCopied(const ElementAttributeContract& element, const std::vector<Copied>& cases) {
  for (const Copied& c : cases) {
    SCOPED_TRACE(c.property);
    // Comparing optionals makes an unknown property a plain mismatch instead of an exception. The
    // variant's type counts as well, so an int32 10 does not equal a float 10.
    EXPECT_EQ(element.GetElementAttribute(c.property), std::optional<ElementAttributeValue>(c.value));
  }
}

TEST(ElementDefinition, CopiesTheCommonAttributes) {
  using std::string;
  ElementAttributeFields e;
  CF::CopyElementAttributes(e, definition());
  expectCopied(e, {{"BSubTyp", string("button onrollover")},
                   {"BName", string("MA_PLAY")},
                   {"BLeft", 10},
                   {"BTop", 20},
                   {"BWidth", 30},
                   {"BHeight", 40},
                   {"BRight", 40},
                   {"BBottom", 60},
                   {"Phases", 4},
                   {"QuickTip", string("Play")},
                   {"scene", string("MAIN")},
                   {"BQuicktipWait", 500},
                   {"BClickMaskPath", string("mask.bmp")},
                   {"BFunctionName", string("Play")},
                   {"BFunctionValue", string("1")},
                   {"BRadiogroup", string("transport")},
                   {"BMausPos", 0.5f},
                   {"BMausPosX", 1.5f},
                   {"BMausPOsY", 2.5f},
                   {"BFadestarttime", 100},
                   {"BOrder", string("first")},
                   {"BPersistenz", string("Globale")},
                   {"ResizeAlignment", string("left,top")},
                   {"ResizeDirection", string("horizontal")},
                   {"ResizeMode", string("stretch")},
                   {"resizeFlags", 0x123}});

  // Three empty resize texts leave the flag word as it was.
  MCTransferbutton plain = definition();
  // Only these three texts are emptied; the rest of the definition is copied again as before.
  plain.ResizeAlignment = plain.ResizeDirection = plain.ResizeMode = "";
  // The marker is neither 0 nor 0x123, so both clearing the word and computing it anew would show.
  e.resizeFlags = 0x7777;
  CF::CopyElementAttributes(e, plain);
  EXPECT_EQ(e.resizeFlags, 0x7777);
  // The texts themselves are still overwritten when empty; only the derived word is spared.
  EXPECT_EQ(e.ResizeAlignment, "");
}

// An element that keeps only some of the properties and writes down what it is given.
class PartialElement : public ElementAttributeContract {
 public:
  // Each starting value also fixes the type its property accepts. The transparent comparison lets
  // find take a string_view without building a string.
  std::map<std::string, ElementAttributeValue, std::less<>> values{
      {"BLeft", 0},       {"BWidth", 0},           {"BRight", 0}, {"BBottom", 0}, {"ResizeMode", std::string()},
      {"resizeFlags", 0}, {"BName", std::string()}};
  std::vector<std::string> order;

  bool SetElementAttribute(std::string_view name, const ElementAttributeValue& value) override {
    // Written down before the lookup, so refused names appear in the order as well.
    order.emplace_back(name);
    const auto it = values.find(name);
    // A missing name and a value of another type are refused alike, and the stored value stays.
    if (it == values.end() || it->second.index() != value.index()) return false;
    it->second = value;
    return true;
  }
  std::optional<ElementAttributeValue> GetElementAttribute(std::string_view name) const override {
    const auto it = values.find(name);
    return it == values.end() ? std::nullopt : std::optional<ElementAttributeValue>(it->second);
  }
};

TEST(ElementDefinition, AnElementLackingPropertiesGetsTheOthers) {
  PartialElement e;
  CF::CopyElementAttributes(e, definition());
  // BLeft and BWidth are both kept here, so 10 + 30 can be added up.
  EXPECT_EQ(std::get<int32_t>(e.values["BRight"]), 40);
  EXPECT_EQ(std::get<int32_t>(e.values["BBottom"]), 0);  // no BTop or BHeight to add up
  EXPECT_EQ(std::get<std::string>(e.values["BName"]), "MA_PLAY");
  EXPECT_EQ(std::get<int32_t>(e.values["resizeFlags"]), 0x100);  // only the fill mode is kept
  // BSubTyp, BHeight and BTop are in the list although this element refuses them. BRight has to
  // follow BLeft and BWidth, because it is worked out from the values the element holds by then.
  const std::vector<std::string> firstSeven = {"BSubTyp", "BName", "BHeight", "BLeft", "BTop", "BWidth", "BRight"};
  const char* where = "a new COMMON row of foundation/ElementAttributeTable.h goes just above DERIVED(resizeFlags)";
  EXPECT_EQ(std::vector<std::string>(e.order.begin(), e.order.begin() + 7), firstSeven) << where;
  // The flag word comes last because it is built from the resize texts already stored in the
  // element.
  EXPECT_EQ(e.order.back(), "resizeFlags") << where;
}

TEST(ElementDefinition, CopiesTheScrollerAttributes) {
  using std::string;
  ScrollerAttributeFields s;
  CF::CopyScrollerAttributes(s, definition());
  expectCopied(s, {{"ChildIndex", 3},
                   {"ScrollerMBMDefaultPhase", 2},
                   {"ScrollerMax", 1000},
                   {"ScrollerMed", 500},
                   {"ScrollerMin", 0},
                   {"Pointerwith", 12},
                   {"Pointerheight", 14},
                   {"PointerMed", 6},
                   {"Sliderbehave", string("jump")},
                   {"ScrollerDirection", string("up")},
                   {"LowerCurve", string("lin")},
                   {"ScrollerOrientation", string("vertical")},
                   {"UpperCurve", string("log")},
                   {"ScrollerHeadMinSize", 8}});
  // Digits in a text are not converted: ScrollerMax holds an int32, so a string is turned down.
  EXPECT_FALSE(s.SetElementAttribute("ScrollerMax", std::string("12")));  // of another type
}

}  // namespace
