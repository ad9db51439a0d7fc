/*
 * Checks an element that holds its skin record for lookups and hands drop events on to a COM
 * object. CreateElement comes first and takes what it needs from the arguments: the first test
 * passes only a record, the second only the interface object that leads to the recorder.
 */
#include "skin/elements/MCCommon.h"

#include <gtest/gtest.h>

#include "support/kit/elements/ElementRecord.h"
#include "support/kit/elements/FakeAppMaster.h"

TEST(MCCommon, KeepsItsRecordAndAnswersSpecialsByKey) {
  MCTransferbutton record =
      testsupport::elementRecord({.name = "MA_PANEL",
                                  .place = plat::Rect::fromSize(10, 20, 30, 40),
                                  .specials = {{"Colour", "first"}, {"COLOUR", "second"}, {"", "empty key"}}});
  record.AddShortCut("PUSH", "F5");
  MCCommon common;
  ElementCreateArgs args;
  args.TB = &record;
  common.CreateElement(args);
  // The edges come from position plus size: 10 + 30 = 40 and 20 + 40 = 60.
  EXPECT_EQ(common.BRight, 40);
  EXPECT_EQ(common.BBottom, 60);
  EXPECT_FALSE(common.MAUSDOWNEVENT);
  struct Case {
    const char* key;
    const char* value;
  };
  // Case is ignored and the first match wins, so "COLOUR" finds "first" although a later entry has
  // that very spelling.
  for (const Case c : {Case{"colour", "first"}, Case{"COLOUR", "first"}, Case{"", "empty key"}, Case{"none", ""}})
    EXPECT_EQ(common.GetSpecialValue(c.key), c.value) << c.key;
  EXPECT_EQ(common.tables().shortcuts().size(), 1u);
  // A COMMON element takes no press and no state.
  EXPECT_FALSE(common.MausDownCheck(20, 30, 1, 0));
  common.PushMe();
  EXPECT_FALSE(common.BStatus().has_value());
  common.UnloadAll();
  EXPECT_EQ(common.GetSpecialValue("colour"), "");
}

TEST(MCCommon, ForwardsDropsOnlyWhileDragDropIsOn) {
  FakeAppMaster master;
  MCInterface facade;
  facade.SetAppMaster(&master);
  ComEventRecorder com;
  facade.ComObject = &com;
  MCCommon common;
  ElementCreateArgs args;
  args.interfaceobject = &facade;
  common.CreateElement(args);
  const skin::VariantList drop{"data", 1, 1, 0, 5.0, 6.0};
  common.UniversalObjectBefehl("OLEDragDrop", drop);
  common.ActivateDragDrop(true);
  common.UniversalObjectBefehl("oledragDROP", drop);
  common.UniversalObjectBefehl("ListClick", drop);
  common.ActivateDragDrop(false);
  common.UniversalObjectBefehl("OLEDragDrop", drop);
  // Of the four calls only the second arrives: the first and last come while forwarding is off,
  // and ListClick is no drop. The name is passed on as the caller spelled it.
  ASSERT_EQ(com.events.size(), 1u);
  EXPECT_EQ(com.events[0].name, "oledragDROP");
  EXPECT_EQ(com.events[0].values, drop);
}
