/*
 * Checks what the master passes to its communication object: commands, general events and matrix
 * events, recorded in com with their values as text. Combined commands are split before they go
 * out, and nothing is passed on until the object has been set.
 */
#include "EngineFixture.h"

using namespace enginetest;

namespace {

class OutgoingTest : public EngineTest {};

// Commands and values are split at %&% and paired by position, so "A%&%B" with "1%&%2" sends A
// with 1, then B with 2. Missing values go out empty, a separator at the end adds an empty
// command, and a scroll text becomes a fifth value only when it is not empty.
TEST_F(OutgoingTest, CommandListsAreSplitAndSentInOrder) {
  start();
  struct Case {
    const char* befehl;
    const char* value;
    const char* scroll;
    std::vector<ComCall> expected;
  };
  const Case cases[] = {
      {"A%&%B", "1%&%2", "", {{"MCBefehl", {"A", "1", "MA_X", "7"}}, {"MCBefehl", {"B", "2", "MA_X", "7"}}}},
      {"A%&%B", "", "", {{"MCBefehl", {"A", "", "MA_X", "7"}}, {"MCBefehl", {"B", "", "MA_X", "7"}}}},
      {"A%&%", "", "", {{"MCBefehl", {"A", "", "MA_X", "7"}}, {"MCBefehl", {"", "", "MA_X", "7"}}}},
      {"A", "1", "", {{"MCBefehl", {"A", "1", "MA_X", "7"}}}},
      {"A", "1", "500", {{"MCBefehl", {"A", "1", "MA_X", "7", "500"}}}},
      {"A%&%B", "1%&%2", "5", {{"MCBefehl", {"A", "1", "MA_X", "7", "5"}}, {"MCBefehl", {"B", "2", "MA_X", "7", "5"}}}},
  };
  for (const auto& c : cases) {
    com.calls.clear();
    master->SendBefehl(c.befehl, c.value, "MA_X", 7, c.scroll);
    EXPECT_EQ(com.calls, c.expected) << c.befehl << " / " << c.value;
  }
}

TEST_F(OutgoingTest, NothingLeavesBeforeTheCommunicationObjectIsSet) {
  classes.skinDatabase = [this] { return std::make_unique<FakeSkin>(skin, &log); };
  // Built by hand, so that calls can be made before SetComObject.
  master = std::make_unique<MCAppMaster2>(foundation, classes);
  master->SendBefehl("A", "1", "MA_X", 1, "");
  master->Universalereignis("LoadBreak", skin::VariantList{});
  master->SendMatrixBefehl("DM_M", 1, 2, 3, 1);
  master->KeyDown(13, 0);
  EXPECT_TRUE(com.calls.empty());
  master->SetComObject(&com);
  master->SendBefehl("A", "1", "MA_X", 1, "");
  // A single call shows that the earlier ones were dropped and not kept for later.
  EXPECT_EQ(com.calls.size(), 1u);
}

TEST_F(OutgoingTest, EventsCarryExactlyTheValuesGiven) {
  start();
  master->Universalereignis("LoadBreak", skin::VariantList{});
  // The empty variant ends the list: "a" is sent, "c" behind it is not.
  master->Universalereignis("ComboBoxEvent", {skin::Variant("a"), skin::Variant(), skin::Variant("c")});
  master->SendMatrixBefehl("DM_M", 4, 2, 3, 1);
  master->SendMatrixBefehlEvent("DM_M", 4, 2, 3, 1, 1);
  master->InterfaceObject.BefehlDown("Play", "1", "MA_Play", 0, "");  // index looked up by name: none
  EXPECT_EQ(com.calls, (std::vector<ComCall>{{"Universalereignis", {"LoadBreak"}},
                                             {"Universalereignis", {"ComboBoxEvent", "a"}},
                                             {"MatrixEvent", {"DM_M", "4", "2", "3", "1"}},
                                             {"MatrixEvent", {"DM_M", "4", "2", "3", "1", "1"}},
                                             {"MCBefehl", {"Play", "1", "MA_Play", "0"}}}));
}

}  // namespace
