/*
 * Builds the world in which both groove controllers run without a window, and gives the tests
 * short ways to drive and inspect them. SetUp prepares the colours, element names and scenes, then
 * an arranger, and last the two controllers, which find one another through the app's feature
 * list. A test sends a command by element name, then reads the result from the skin's states and
 * labels or from the engine's log. Reading that log empties it, so calls made while preparing a
 * test must be taken before the step under test.
 */
#pragma once
// The two groove controllers against the test kit's recording skin holding
// every element they name; its loud setters send the element's command back
// to its controller, as the skin engine does; the simulated engine records
// what reaches it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "engine/ProgramServices.h"
#include "features/arranger/qb_Arranger.h"
#include "features/groove/qb_DrumMatrix.h"
#include "features/groove/qb_DrumPads.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/text/Text.h"
#include "support/kit/EngineCalls.h"
#include "support/kit/FeatureWorld.h"
#include "support/program/ProgramWorld.h"

namespace groovetest {

using Calls = std::vector<std::string>;

inline std::vector<std::string> grooveElementNames() {
  using plat::text::zeroPadded;
  std::vector<std::string> names;
  for (int i = 1; i <= 16; ++i) names.push_back("DP_PAD" + zeroPadded(i, 2));
  for (const char* n : {"DP_PAD01_FX", "DP_PAD01_REVERSE", "DP_GG_DRUMPADS", "DP_GG_MATRIX"}) names.emplace_back(n);
  for (int i = 1; i <= 16; ++i) names.push_back("DP_ED" + zeroPadded(i, 2));
  for (int i = 1; i <= 16; ++i) names.push_back("DP_ED_PAD" + zeroPadded(i, 2));
  // The panel has one set of elements, named after pad 1, which serves whichever pad is being
  // edited.
  for (const char* n :
       {"DP_PAD01_VOLUME_SCROLL", "DP_PAD01_PITCH_SCROLL", "DP_PAN", "DP_BACKGROUND", "DP_PAD01_SAMPLENAME_TEXT",
        "DP_PAD01_PITCH_TEXT", "DP_SCENEGROUP", "DP_EDITGROUP", "DP_ED_PAD_GROUP", "DM_PLAY", "DM_LOOP_MATRIX",
        "DM_STOP", "DM_RECORD", "DM_METRONOME", "DM_RESET", "DM_GG_DRUMPADS", "DM_GG_MATRIX"})
    names.emplace_back(n);
  for (int i = 1; i <= 16; ++i) names.push_back("DM_" + zeroPadded(i, 2) + "_16TH");
  names.emplace_back("DM_BACKGROUND");
  for (int i = 1; i <= 16; ++i) names.push_back("DM_SAMPLENAME" + zeroPadded(i, 2) + "_TEXT");
  // The two MA_ names belong to the arranger, whose play and stop indexes SetUp looks up.
  for (const char* n :
       {"DM_MATRIX", "DM_TAKTLEISTE", "DM_DRUMTRACK", "DM_UNIDLG_SAVEMIX", "DM_SCENEGROUP", "MA_PLAY", "MA_STOP"})
    names.emplace_back(n);
  return names;
}

class GrooveFixture : public ::testing::Test, public kit::FeatureWorld {
 protected:
  GrooveFixture() : FeatureWorld(testsupport::HeadlessWorld::Root::Process) {}
  void SetUp() override {
    app.state.ActiveTextColour = "&H00FFFF";
    app.state.PassiveTextColour = "&HC8C8C8";
    skin.names = grooveElementNames();
    skin.sceneIndexes = {{"DRUMPADS", 1}, {"DRUMMATRIX", 2}};
    organizer.scene = "DRUMPADS";
    arranger = std::make_unique<qb_Arranger>(app);
    // The arranger is not initialised here, so the indexes it needs are set by hand.
    arranger->PLAY_I = index("MA_PLAY");
    arranger->STOP_I = index("MA_STOP");
    app.features.add("qb_Arranger", *arranger);
    freshControllers();
  }
  // Both controllers made and initialised anew, as at start-up.
  void freshControllers() {
    // Assigning over an earlier pair destroys it, so the feature list and the skin's routes have
    // to be given the new objects each time.
    pads = std::make_unique<qb_DrumPads>(app);
    matrix = std::make_unique<qb_DrumMatrix>(app);
    app.features.add("qb_DrumPads", *pads);
    app.features.add("qb_DrumMatrix", *matrix);
    skin.routeTo({{"DP_", pads.get()}, {"DM_", matrix.get()}});
    // Both controllers finish their first stage before either starts its second.
    pads->FirstInit();
    matrix->FirstInit();
    pads->SecondInit();
    matrix->SecondInit();
    engineCalls();
  }

  int32_t command(const std::string& name, const std::string& scroll = "") {
    // Names beginning with DM_ go to the matrix and all others to the pads.
    FeatureController* c = name.rfind("DM_", 0) == 0 ? static_cast<FeatureController*>(matrix.get()) : pads.get();
    return c->TakeCommand("CMD", "", name, index(name), scroll);
  }
  // A click that turns a button on or off, as the skin sends it.
  int32_t toggle(const std::string& name, const char* state) {
    // The state is set before the command because the command itself does not say on or off.
    skin.states[index(name)] = state;
    return command(name);
  }
  std::string state(const std::string& name) { return skin.states[index(name)]; }
  std::string text(const std::string& name) { return skin.labels[index(name)].text; }
  std::string textColour(const std::string& name) { return skin.labels[index(name)].colour; }
  // The engine calls since the last look, without the cursor's.
  static std::vector<std::string> engineCalls() { return kit::takeEngineCalls(); }

  // These members are destroyed before the base class that holds the app they were built with.
  std::unique_ptr<qb_Arranger> arranger;
  std::unique_ptr<qb_DrumPads> pads;
  std::unique_ptr<qb_DrumMatrix> matrix;
};

}  // namespace groovetest
