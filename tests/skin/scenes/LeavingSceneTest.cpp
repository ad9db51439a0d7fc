// Leaving a scene: the arrangement stops as the scene switch asks, and the
// owner of the scene being left is asked to stop its own; nothing is pressed
// or set loudly through the skin.
#include "OrganizerFixture.h"

using namespace scenetest;

namespace {

class LeavingScene : public OrganizerTest {
 protected:
  // What OrganizePlay did: the arranger's stops, the owners' leaving (with
  // `owners`), and any press or loud setting through the skin.
  Log leave(const std::string& from, const std::string& to, bool owners = true) {
    organizer.actualScene = from;
    skin.log.clear();
    log.clear();
    organizer.OrganizePlay(to);
    Log out;
    for (const auto& l : skin.log)
      if (l.rfind("PushButton", 0) == 0 || l.rfind("SetButtonStateAndSend ", 0) == 0) out.push_back(l);
    for (const auto& l : log)
      if ((owners && l.find(".LeaveScene") != std::string::npos) || l == "qb_Arranger.stopPushed" ||
          l == "qb_Arranger.TuStop")
        out.push_back(l);
    return out;
  }
};

TEST_F(LeavingScene, TheArrangementKeepsPlayingOnlyBetweenMainAndMixer) {
  arranger.isPlaying = true;
  const std::string stop = "qb_Arranger.stopPushed";
  struct Case {
    const char* from;
    const char* to;
    Log done;
  } cases[] = {
      {"MAIN", "MIXER", {}},
      {"MIXER", "main", {}},
      {"MAIN", "MAIN", {}},
      {"MAIN", "HYPERGENERATOR", {stop}},
      {"MAIN", "NOISEGENERATOR", {"qb_Arranger.TuStop"}},
      {"MAIN", "", {"qb_Arranger.TuStop"}},
      {"MIXER", "FXBOX", {"qb_Arranger.TuStop"}},
      {"DRUMPADS", "MAIN", {stop}},
      {"MAIN", "Ende", {stop}},
      {"HYPERGENERATOR", "SAMPLEPOOL", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(leave(c.from, c.to, false), c.done) << c.from << " -> " << c.to;
}

TEST_F(LeavingScene, TheOwnerOfTheSceneLeftStopsItsOwn) {
  struct Case {
    const char* from;
    const char* to;
    Log done;
  } cases[] = {
      {"RECORDINGSTUDIO", "MAIN", {"qb_RecordingStudio.LeaveScene"}},
      {"FXBOX", "MAIN", {"qb_SampleEditor.LeaveScene"}},
      // Another page of the same scene: the owner hears that it stays.
      {"FXBOX", "fxbox", {"qb_SampleEditor.LeaveScene same"}},
      {"HYPERGENERATOR", "HYPERGENERATOR", {"qb_HyperGenerator.LeaveScene same"}},
      {"VOICEGENERATOR", "MAIN", {"qB_VoiceGenerator.LeaveScene"}},
      {"ANIMATOR", "MAIN", {"qb_3DStudio.LeaveScene"}},
      {"BASSGENERATOR", "MAIN", {"qb_BassGenerator.LeaveScene"}},
      {"NOISEGENERATOR", "MAIN", {"qb_NoiseGenerator.LeaveScene"}},
      {"DRUMMATRIX", "Ende", {"qb_DrumMatrix.LeaveScene"}},
      {"MAIN", "HYPERGENERATOR", {"qb_Arranger.LeaveScene"}},
      // Opening the pool leaves every scene's sound running.
      {"FXBOX", "SAMPLEPOOL", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(leave(c.from, c.to), c.done) << c.from << " -> " << c.to;
}

TEST_F(LeavingScene, OpeningThePoolStopsOnlyItsPreListen) {
  arranger.isPlaying = true;
  organizer.poolInUse = true;
  editor.playEditor = true;
  EXPECT_EQ(leave("FXBOX", "SAMPLEPOOL"), Log{});
}

}  // namespace
