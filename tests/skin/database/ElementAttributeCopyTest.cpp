#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/CF.h"
#include "skin/database/TransferRecords.h"

namespace {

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

TEST(ElementDefinition, CopiesTheCommonAttributes) {
  ElementAttributeFields e;
  CF::CopyElementAttributes(e, definition());
  EXPECT_EQ(e.BSubTyp, "button onrollover");
  EXPECT_EQ(e.BName, "MA_PLAY");
  EXPECT_EQ(e.BLeft, 10);
  EXPECT_EQ(e.BTop, 20);
  EXPECT_EQ(e.BWidth, 30);
  EXPECT_EQ(e.BHeight, 40);
  EXPECT_EQ(e.BRight, 40);
  EXPECT_EQ(e.BBottom, 60);
  EXPECT_EQ(e.Phases, 4);
  EXPECT_EQ(e.QuickTip, "Play");
  EXPECT_EQ(e.scene, "MAIN");
  EXPECT_EQ(e.BQuicktipWait, 500);
  EXPECT_EQ(e.BClickMaskPath, "mask.bmp");
  EXPECT_EQ(e.BFunctionName, "Play");
  EXPECT_EQ(e.BFunctionValue, "1");
  EXPECT_EQ(e.BRadiogroup, "transport");
  EXPECT_EQ(e.BMausPos, 0.5f);
  EXPECT_EQ(e.BMausPosX, 1.5f);
  EXPECT_EQ(e.BMausPOsY, 2.5f);
  EXPECT_EQ(e.BFadestarttime, 100);
  EXPECT_EQ(e.BOrder, "first");
  EXPECT_EQ(e.BPersistenz, "Globale");
  EXPECT_EQ(e.resizeFlags, 0x123);

  // Three empty resize texts leave the flag word as it was.
  MCTransferbutton plain = definition();
  plain.ResizeAlignment = plain.ResizeDirection = plain.ResizeMode = "";
  e.resizeFlags = 0x7777;
  CF::CopyElementAttributes(e, plain);
  EXPECT_EQ(e.resizeFlags, 0x7777);
  EXPECT_EQ(e.ResizeAlignment, "");
}

// An element that keeps only some of the properties and writes down what it is given.
class PartialElement : public ElementAttributeContract {
 public:
  std::map<std::string, ElementAttributeValue, std::less<>> values{{"BLeft", 0}, {"BWidth", 0}, {"BRight", 0},
                                                                    {"BBottom", 0}, {"ResizeMode", std::string()},
                                                                    {"resizeFlags", 0}, {"BName", std::string()}};
  std::vector<std::string> order;

  bool SetElementAttribute(std::string_view name, const ElementAttributeValue& value) override {
    order.emplace_back(name);
    const auto it = values.find(name);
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
  EXPECT_EQ(std::get<int32_t>(e.values["BRight"]), 40);
  EXPECT_EQ(std::get<int32_t>(e.values["BBottom"]), 0);  // no BTop or BHeight to add up
  EXPECT_EQ(std::get<std::string>(e.values["BName"]), "MA_PLAY");
  EXPECT_EQ(std::get<int32_t>(e.values["resizeFlags"]), 0x100);  // only the fill mode is kept
  const std::vector<std::string> firstSeven = {"BSubTyp", "BName", "BHeight", "BLeft", "BTop", "BWidth", "BRight"};
  EXPECT_EQ(std::vector<std::string>(e.order.begin(), e.order.begin() + 7), firstSeven);
  EXPECT_EQ(e.order.back(), "resizeFlags");
}

TEST(ElementDefinition, CopiesTheScrollerAttributes) {
  ScrollerAttributeFields s;
  CF::CopyScrollerAttributes(s, definition());
  EXPECT_EQ(s.ChildIndex, 3);
  EXPECT_EQ(s.ScrollerMBMDefaultPhase, 2);
  EXPECT_EQ(s.ScrollerMax, 1000);
  EXPECT_EQ(s.ScrollerMed, 500);
  EXPECT_EQ(s.ScrollerMin, 0);
  EXPECT_EQ(s.Pointerwith, 12);
  EXPECT_EQ(s.Pointerheight, 14);
  EXPECT_EQ(s.PointerMed, 6);
  EXPECT_EQ(s.Sliderbehave, "jump");
  EXPECT_EQ(s.ScrollerDirection, "up");
  EXPECT_EQ(s.LowerCurve, "lin");
  EXPECT_EQ(s.ScrollerOrientation, "vertical");
  EXPECT_EQ(s.UpperCurve, "log");
  EXPECT_EQ(s.ScrollerHeadMinSize, 8);
  EXPECT_FALSE(s.SetElementAttribute("ScrollerMax", std::string("12")));  // of another type
}

}  // namespace
