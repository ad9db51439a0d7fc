// Feature controllers before their features are built: they resolve their
// element names through the main module and answer nothing.
#include <gtest/gtest.h>

#include <string>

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
  qb_Arranger arranger(app);
  arranger.FirstInit();
  EXPECT_EQ(arranger.MAIN_I, 7);
  EXPECT_EQ(arranger.NOISEGENERATOR_I, 12);  // the noise button carries the chord generator's name
  EXPECT_EQ(arranger.TRACKWINDOW_I, 3);
  EXPECT_EQ(arranger.PLAY_I, -1);
  EXPECT_EQ(arranger.CHORDGENERATOR_I, 0);  // no element resolves it
}

TEST(ControllerProtocol, UnbuiltControllerAnswersNothing) {
  AppContext app;
  qb_Message message(app);
  FeatureController& controller = message;
  EXPECT_EQ(controller.TakeCommand("c", "v", "DB_BUTTON1", 4, ""), 0);
  EXPECT_EQ(controller.TakeEvent("MatrixEvent", "DB_X", 1, {1, 1, 0, 0}), 0);
  EXPECT_EQ(message.answerTo, -1);
  message.FirstInit();  // without a main module every name is unknown
  EXPECT_EQ(message.BUTTON1_I, -1);
}

}  // namespace
