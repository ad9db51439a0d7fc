#include "skin/elements/MCCursor.h"

#include <gtest/gtest.h>

#include "platform/gui/Gui.h"
#include "platform/gui/HeadlessBackend.h"

TEST(MCCursor, PointerShapesHoldUntilChanged) {
  auto& ws = plat::gui::initWith(std::make_unique<plat::gui::HeadlessBackend>(plat::Size{100, 100}));
  MCCursor cursor;
  cursor.MausUhr();
  EXPECT_EQ(ws.cursorShape(), plat::gui::CursorShape::Hourglass);
  cursor.MausHand();
  EXPECT_EQ(ws.cursorShape(), plat::gui::CursorShape::Hand);
  cursor.NullMaus();
  EXPECT_EQ(ws.cursorShape(), plat::gui::CursorShape::Hidden);
  cursor.MausZeiger();
  EXPECT_EQ(ws.cursorShape(), plat::gui::CursorShape::Arrow);
  plat::gui::shutdown();
}
