// The list members of the transfer objects.
#include <gtest/gtest.h>

#include "skin/database/TransferRecords.h"

// Adding a name twice keeps both entries, so the count is 3 while the lookup returns "5" from the
// first.
TEST(TransferRecords, SpecialsAreLookedUpWithoutCaseFirstMatchWinning) {
  MCTransferApplication app;
  app.AddSpecial("SCALEMODE", "5");
  app.AddSpecial("ScaleMode", "0");
  // Outside ASCII the two cases differ in their second UTF-8 byte, so comparing without case has
  // to work on characters and not on single bytes.
  app.AddSpecial("\xC3\x84NDERUNG", "umlaut");  // Ä
  EXPECT_EQ(app.GetSpecialValue("scalemode"), "5");
  EXPECT_EQ(app.GetSpecialValue("\xC3\xA4nderung"), "umlaut");  // ä
  EXPECT_EQ(app.GetSpecialValue("BLOCK"), "");
  EXPECT_EQ(app.GetSpecialNumber(), 3);
  app.UnloadAll();
  EXPECT_EQ(app.GetSpecialNumber(), 0);
}

TEST(TransferRecords, ReadingOutsideTheLists) {
  MCTransferbutton b;
  b.AddShortCut("PUSH", "Space");
  b.AddSpecial("NOFADE", "1");
  // Starting with a visible value separates "left unchanged" from "set to empty" in the two reads
  // that follow.
  std::string name = "keep", value = "keep";
  b.GetSpecial(2, name, value);  // past the end: unchanged
  EXPECT_EQ(name + value, "keepkeep");
  b.GetSpecial(0, name, value);  // position 0: empty
  EXPECT_EQ(name + value, "");
  b.GetShortcut(1, name, value);
  EXPECT_EQ(name + "=" + value, "PUSH=Space");
  b.UnloadAll();
  EXPECT_EQ(b.GetShortcutNumber() + b.GetSpecialNumber(), 0);

  MCTransferScene s;
  // Element lists keep duplicates: the same name added twice takes positions 1 and 2, and position
  // 3 is past the end.
  s.AddFirstElement("MA_PLAY");
  s.AddFirstElement("MA_PLAY");
  EXPECT_EQ(s.GetFirstElementNumber(), 2);
  EXPECT_EQ(s.GetFirstElement(0), "");
  EXPECT_EQ(s.GetFirstElement(3), "");
  EXPECT_EQ(s.GetSecondElement(1), "");
  s.UnloadAll();
  EXPECT_EQ(s.GetFirstElementNumber(), 0);

  // Unloading a bitmap object leaves its name and memTop as they were, whereas the objects above
  // lose their lists.
  MCTransferBitmap bmp;
  bmp.name = "PLAY";
  bmp.memTop = 3;
  bmp.UnloadAll();
  EXPECT_EQ(bmp.name + std::to_string(bmp.memTop), "PLAY3");
}
