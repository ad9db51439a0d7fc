/*
 * Sets four pointer shapes in turn through one cursor object and reads each back from the
 * simulated window system, so a shape counts only once it has arrived there.
 */
#include "skin/elements/MCCursor.h"

#include <gtest/gtest.h>

#include "support/world/HeadlessWorld.h"

TEST(MCCursor, PointerShapesHoldUntilChanged) {
  testsupport::HeadlessWorld world{1000, testsupport::HeadlessWorld::Root::Process, {100, 100}};
  auto& ws = world.ws();
  MCCursor cursor;
  cursor.MausUhr();
  EXPECT_EQ(ws.cursorShape(), plat::gui::CursorShape::Hourglass);
  cursor.MausHand();
  EXPECT_EQ(ws.cursorShape(), plat::gui::CursorShape::Hand);
  cursor.NullMaus();
  EXPECT_EQ(ws.cursorShape(), plat::gui::CursorShape::Hidden);
  cursor.MausZeiger();
  EXPECT_EQ(ws.cursorShape(), plat::gui::CursorShape::Arrow);
}
