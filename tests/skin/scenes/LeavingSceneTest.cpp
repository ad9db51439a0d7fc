// Leaving a scene: what is stopped, and how, for each scene being left.
#include "OrganizerFixture.h"

using namespace scenetest;

namespace {

class LeavingScene : public OrganizerTest {
 protected:
  // What OrganizePlay did: the pushes and loud state changes, the
  // arranger's quiet stop and the engine's main-play stop.
  Log leave(const std::string& from, const std::string& to) {
    organizer.actualScene = from;
    skin.log.clear();
    log.clear();
    forgetEngineCalls();
    organizer.OrganizePlay(to);
    Log out;
    for (const auto& l : skin.log)
      if (l.rfind("PushButton", 0) == 0 || l.rfind("SetButtonStateAndSend ", 0) == 0) out.push_back(l);
    for (const auto& l : log)
      if (l == "qb_Arranger.TuStop") out.push_back(l);
    for (const auto& l : engineCalls({"MainPlay"})) out.push_back(l);
    return out;
  }
};

TEST_F(LeavingScene, TheArrangementKeepsPlayingOnlyBetweenMainAndMixer) {
  arranger.isPlaying = true;
  const std::string stop = "PushButton " + std::to_string(arranger.STOP_I);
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
  for (const Case& c : cases) EXPECT_EQ(leave(c.from, c.to), c.done) << c.from << " -> " << c.to;
}

TEST_F(LeavingScene, TheSceneBeingLeftStopsItsOwnSound) {
  studio.Playing = true;
  studio.grabPlay = true;
  studio.isClicky = true;
  studio.fillList = true;
  editor.playEditor = true;
  editor.isClicky = true;
  editor.isA = true;
  voice.isSpeaking = true;
  hyper.isClicky = true;
  bass.isClicky = true;
  matrix.isClicky = true;
  for (int32_t play : {hyper.PLAY_I, bass.PLAY_I, noise.PLAY_I, matrix.PLAY_I}) skin.states[play] = "active";
  struct Case {
    const char* from;
    const char* to;
    Log done;
  } cases[] = {
      {"RECORDINGSTUDIO", "MAIN", {"PushButton 261", "PushButton 262", "SetButtonStateAndSend 263 passive force"}},
      {"FXBOX",
       "MAIN",
       {"PushButton 251", "SetButtonStateAndSend 252 passive force", "SetButtonStateAndSend 253 passive force"}},
      // Another page of the effects studio: never the editor's STOP.
      {"FXBOX", "FXBOX", {"SetButtonStateAndSend 252 passive force", "SetButtonStateAndSend 253 passive force"}},
      {"VOICEGENERATOR", "MAIN", {"PushButton 271"}},
      {"ANIMATOR", "MAIN", {"MainPlay,0"}},
      {"BASSGENERATOR", "MAIN", {"PushButton 222", "SetButtonStateAndSend 223 passive force"}},
      {"HYPERGENERATOR", "HYPERGENERATOR", {"PushButton 212", "SetButtonStateAndSend 213 passive force"}},
      {"NOISEGENERATOR", "MAIN", {"PushButton 232"}},
      {"DRUMMATRIX", "MAIN", {"PushButton 242", "SetButtonStateAndSend 243 passive force"}},
      {"MAIN", "HYPERGENERATOR", {}},
      {"DRUMPADS", "MAIN", {}},
      {"MIXER", "MAIN", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(leave(c.from, c.to), c.done) << c.from << " -> " << c.to;
  EXPECT_FALSE(studio.fillList);
}

TEST_F(LeavingScene, NothingPlaysNothingIsStopped) {
  for (const char* from : {"RECORDINGSTUDIO", "FXBOX", "VOICEGENERATOR", "BASSGENERATOR", "HYPERGENERATOR",
                           "NOISEGENERATOR", "DRUMMATRIX"})
    EXPECT_EQ(leave(from, "MAIN"), Log{}) << from;
  // The 3D studio's main play is stopped in any case.
  EXPECT_EQ(leave("ANIMATOR", "MAIN"), Log{"MainPlay,0"});
}

TEST_F(LeavingScene, AMoveToTheEditorsTimePageLeavesItsMetronomeAndA) {
  editor.isClicky = true;
  editor.isA = true;
  editor.actualSubScene = "TIME";
  EXPECT_EQ(leave("FXBOX", "FXBOX"), Log{});
}

TEST_F(LeavingScene, TheGeneratorsPlayStateIsReadFromItsPlayButton) {
  hyper.isClicky = false;
  skin.states[hyper.PLAY_I] = "passive";
  EXPECT_EQ(leave("HYPERGENERATOR", "MAIN"), Log{});
  skin.states[hyper.PLAY_I] = "active";
  EXPECT_EQ(leave("HYPERGENERATOR", "MAIN"), Log{"PushButton 212"});
}

TEST_F(LeavingScene, OpeningThePoolStopsOnlyItsPreListen) {
  arranger.isPlaying = true;
  organizer.poolInUse = true;
  editor.playEditor = true;
  EXPECT_EQ(leave("FXBOX", "SAMPLEPOOL"), Log{});
}

}  // namespace
