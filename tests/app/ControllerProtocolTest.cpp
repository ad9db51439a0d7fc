// Feature controllers before their features are built: they resolve their
// element names through the main module and answer nothing.
#include <gtest/gtest.h>

#include <string>

#include "app/FeatureTable.h"
#include "control/AppContext.h"
#include "features/arranger/qb_Arranger.h"
#include "support/kit/RecordingMain.h"
#include "features/message/qb_Message.h"

namespace {

TEST(ControllerProtocol, FirstInitResolvesNamesAndLeavesUnknownAtMinusOne) {
  AppContext app;
  kit::RecordingMain names;
  names.indexes = {{"MA_MAIN", 7}, {"MA_CHORDGENERATOR", 12}, {"MA_TRACKWINDOW", 3}};
  app.setMain(&names);
  for (const FeatureRow& row : featureTable()) app.features.add(row, nullptr);
  qb_Arranger arranger(app);
  arranger.FirstInit();
  EXPECT_EQ(arranger.MAIN_I, 7);
  // The noise generator's button carries the chord generator's name; the
  // chord generator's own screen has no button, and a button the skin
  // lacks switches nothing.
  EXPECT_EQ(arranger.buttonOf(*app.features.scene("NOISEGENERATOR")), 12);
  EXPECT_EQ(arranger.switchOf(12), "NOISEGENERATOR");
  for (const FeatureRow& row : featureTable())
    if (row.name == "qb_Arranger") {
      EXPECT_EQ(arranger.buttonOf(row.scenes[1]), 0);
    }
  EXPECT_EQ(arranger.buttonOf(*app.features.scene("MIXER")), 0);
  EXPECT_EQ(arranger.switchOf(-1), "");
  EXPECT_EQ(arranger.TRACKWINDOW_I, 3);
  EXPECT_EQ(arranger.PLAY_I, -1);
}

TEST(ControllerProtocol, UnbuiltControllerAnswersNothing) {
  AppContext app;
  qb_Message message(app);
  FeatureController& controller = message;
  EXPECT_EQ(controller.TakeCommand("c", "v", "DB_BUTTON1", 4, ""), 0);
  EXPECT_EQ(controller.TakeEvent("MatrixEvent", "DB_X", 1, {1, 1, 0, 0}), 0);
  EXPECT_FALSE(message.question().answer) << "no answer to tell";
  message.FirstInit();  // without a main module every name is unknown
  EXPECT_EQ(message.BUTTON1_I, -1);
}

}  // namespace
