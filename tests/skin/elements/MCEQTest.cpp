// The equalizer element: its starting band values (stored value or skin
// specials), the value text read short or garbled, band values from control
// levels, a band dragged by the user storing and announcing the change, its
// colours, placement, states and rollover.
#include "skin/elements/MCEQ.h"

#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "platform/equalizer/Equalizer.h"
#include "support/kit/elements/ElementWorld.h"

namespace {

// Ten band values in thousandths, joined by "$%$". The control itself works with levels from 0 to
// 1, so the 750 of band 5 reaches it as 0.75.
const std::string kCurve = "1000$%$1000$%$1000$%$1000$%$1000$%$750$%$500$%$250$%$0$%$0";
constexpr int kGroup = 5;  // "Gruppe1"

class EqualizerElement : public ::testing::Test, protected testsupport::ElementWorld<> {
 protected:
  EqualizerElement() : ElementWorld({.clockStart = 10000}) {}
  void SetUp() override {
    record = testsupport::elementRecord({.name = "MX_EQUALIZER",
                                         .subtype = "EQUALIZER",
                                         .function = "Equalizer",
                                         .scene = "MIXERBOOSTER",
                                         .place = plat::Rect::fromSize(20, 30, 200, 109)});
    record.Persistent = "Gruppe1";
    // Ten different starting values, so that a shifted or swapped band shows up in bands().
    for (int k = 0; k < 10; ++k) record.AddSpecial("value" + std::to_string(k), std::to_string(100 * k));
  }
  // Uses the record and the store as they are at this moment. Tests change them first and call
  // this again for the next case.
  MCEQ& build() {
    make(eq, record, 7).Paint();
    return *eq;
  }
  std::string bands() {
    std::string out;
    for (int b = 0; b < 10; ++b) out += (b ? "," : "") + eq->GetEQBandValue(b);
    return out;
  }
  plat::equalizer::Equalizer& control() { return *eq->host()->control(); }

  MCTransferbutton record;
  std::unique_ptr<MCEQ> eq;
};

}  // namespace

// A band is read up to the next separator, and text that is no number gives 0. In the third case
// "34567890123456789" is left for band 2 with no separator in it, so bands 2 to 8 become 0 and
// drop two characters each, 14 in all; the last band takes the remaining "789".
TEST(EqualizerValueText, ReadsTenBandsByTheirSeparators) {
  using A = std::array<int32_t, 10>;
  struct Case {
    std::string text;
    A bands;
  } cases[] = {
      {kCurve, {1000, 1000, 1000, 1000, 1000, 750, 500, 250, 0, 0}},
      {"1$%$2$%$3", {1, 2, 0, 0, 0, 0, 0, 0, 0, 0}},  // short: the rest is dropped two characters a band
      {"1$%$2$%$34567890123456789", {1, 2, 0, 0, 0, 0, 0, 0, 0, 789}},
      {"x$%$2$%$$%$4$%$5$%$6$%$7$%$8$%$9$%$ten", {0, 2, 0, 4, 5, 6, 7, 8, 9, 0}},
      {"", {}},
      {"1$%$2$%$3$%$4$%$5$%$6$%$7$%$8$%$9$%$10$%$11", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},  // "10$%$11" is no number
  };
  for (const Case& c : cases) EXPECT_EQ(readEQValues(c.text), c.bands) << c.text;
}

TEST(EqualizerValueText, LevelsBecomeBandValuesWithHalvesToEven) {
  struct Case {
    float level;
    // The ties are exact in a float: 0.0625 * 1000 = 62.5 goes down to 62 and 0.1875 * 1000 =
    // 187.5 up to 188, each to the even neighbour. 0.4996 gives 499.6, which is no tie and becomes
    // 500.
    int32_t value;
  } cases[] = {{0.4996f, 500}, {0.0625f, 62}, {0.1875f, 188}, {1.0f, 1000}, {0.0f, 0}};
  for (const Case& c : cases) EXPECT_EQ(bandValueOf(c.level), c.value) << c.level;
}

// A stored value counts as a whole. "250$%$750" gives 250 and nine zeros: the 750 has no separator
// after it and is lost, and no band is filled up from the specials.
TEST_F(EqualizerElement, StartsFromTheStoredValueElseFromTheSpecials) {
  struct Case {
    const char* group;
    const char* stored;
    const char* bands;
  } cases[] = {
      {"Gruppe1", "", "0,100,200,300,400,500,600,700,800,900"},
      {"Gruppe1", kCurve.c_str(), "1000,1000,1000,1000,1000,750,500,250,0,0"},
      {"", kCurve.c_str(), "0,100,200,300,400,500,600,700,800,900"},  // no group: the specials every time
      {"Gruppe1", "250$%$750", "250,0,0,0,0,0,0,0,0,0"},
  };
  for (const Case& c : cases) {
    store.SetPersistantValue(kGroup, "MX_EQUALIZER", c.stored);
    record.Persistent = c.group;
    build();
    EXPECT_EQ(bands(), c.bands) << c.group << " / " << c.stored;
  }
}

TEST_F(EqualizerElement, ValuesSetFromOutsideReachTheControlWithoutBeingStoredOrAnnounced) {
  build();
  eq->SetEQValues(kCurve);
  EXPECT_EQ(bands(), "1000,1000,1000,1000,1000,750,500,250,0,0");
  EXPECT_FLOAT_EQ(control().level(5), 0.75f);
  // Moves the band on the control directly, so that the next call has something to undo.
  control().setLevel(0, 0.0f);
  eq->SetEQValues("");  // writes the values last read again
  EXPECT_EQ(eq->GetEQBandValue(0), "1000");
  EXPECT_EQ(store.GetPersistantValue("MX_EQUALIZER", kGroup), "");
  EXPECT_TRUE(master.commands.empty());
}

TEST_F(EqualizerElement, ABandDraggedByTheUserIsStoredAndAnnounced) {
  struct Case {
    const char* group;
    const char* stored;
  } cases[] = {{"Gruppe1", "0$%$100$%$1000$%$300$%$400$%$500$%$600$%$700$%$800$%$900"}, {"", ""}};
  for (const Case& c : cases) {
    record.Persistent = c.group;
    // The store and the command list outlive the element. Without this, the value saved in the
    // case with a group would still be there when the case without one checks the store.
    store.SetPersistantValue(kGroup, "MX_EQUALIZER", "");
    master.commands.clear();
    build();
    const plat::Rect r = ws->windowRect(control().hwnd());
    // Ten bands over 200 pixels take 20 each, so x = 45 lies in band 2, which covers 40 to 60. A
    // press 2 pixels below the top edge already gives the full 1000.
    ws->injectMouseMove({r.left + 45, r.top + 2});  // band 2, to the top
    ws->injectMouseButton(plat::gui::button::Left, true);
    ws->injectMouseButton(plat::gui::button::Left, false);
    // The injected mouse input is handled here, so the store and the commands can be checked only
    // afterwards.
    ws->processPendingMessagesOnce();
    EXPECT_EQ(store.GetPersistantValue("MX_EQUALIZER", kGroup), c.stored) << c.group;
    // The bands go with the command whether or not they are stored.
    const std::string bands = "0$%$100$%$1000$%$300$%$400$%$500$%$600$%$700$%$800$%$900";
    EXPECT_EQ(master.commands, (std::vector<RecordedCommand>{{"Equalizer", "EQ_CHANGED", "MX_EQUALIZER", 0, bands}}))
        << c.group;
  }
}

TEST_F(EqualizerElement, PaintLaysTheHostWindowOverTheRectangleInEveryState) {
  record.AddSpecial("FORECOLOR", "&H0000FF");
  build();
  // Kept in a variable because the window is asked about once more after UnloadAll.
  const plat::gui::Hwnd host = eq->host()->hwnd();
  EXPECT_EQ(ws->parent(host), scene);
  EXPECT_EQ(ws->placement(host), plat::Rect::fromSize(20, 30, 200, 109));
  EXPECT_TRUE(ws->isVisible(host));
  // State 4 hides an image element, but the equalizer's window has to stay visible.
  eq->SetElementState(4);
  EXPECT_TRUE(ws->isVisible(host));
  const plat::Surface* s = ws->surface(control().hwnd());
  ASSERT_NE(s, nullptr);
  // Band 0 starts at 0, so its knob is at the height for level 0, and x = 10 is the middle of the
  // first 20 pixel band.
  EXPECT_EQ(s->at(10, plat::equalizer::knobY(0.0f, 109)), plat::rgb(255, 0, 0));  // "&HBBGGRR": red
  eq->UnloadAll();
  EXPECT_FALSE(ws->isVisible(host));
}

TEST_F(EqualizerElement, StatesMouseChecksAndRollover) {
  build();
  struct Hit {
    int x, y;
    bool inside;
  } hits[] = {{20, 50, false}, {21, 31, true}, {219, 138, true}, {220, 50, false}, {100, 30, false}, {100, 139, false}};
  for (const Hit& h : hits) {
    EXPECT_EQ(eq->MausMoveCheck(h.x, h.y), h.inside) << h.x << "," << h.y;
    EXPECT_EQ(eq->MausDownCheck(h.x, h.y, 1, 0), h.inside) << h.x << "," << h.y;
  }
  // Each push switches between the resting states 0 and 2, and neither change sends a command.
  eq->PushMe(true);
  EXPECT_EQ(eq->BStatus(), 2);
  eq->PushMe(true);
  EXPECT_EQ(eq->BStatus(), 0);
  EXPECT_TRUE(master.commands.empty());

  eq->StartFade();
  EXPECT_EQ(eq->BStatus(), 1);
  plat::clock::advance(400);
  EXPECT_TRUE(eq->DoFadeControl(0, 0));  // outside for 400 ms: still fading
  // Asking with the pointer outside does not restart the time: 400 + 200 = 600 ms after StartFade
  // the fade is over and the resting state is back.
  plat::clock::advance(200);
  EXPECT_FALSE(eq->DoFadeControl(0, 0));
  EXPECT_EQ(eq->BStatus(), 0);

  // With "nofade" in the subtype, the first call with the pointer outside goes from 3 back to 2
  // without the clock moving.
  eq->BSubTyp = "EQUALIZER nofade";
  eq->SetElementState(2);
  eq->StartFade();
  EXPECT_EQ(eq->BStatus(), 3);
  EXPECT_FALSE(eq->DoFadeControl(0, 0));  // at once
  EXPECT_EQ(eq->BStatus(), 2);
}
