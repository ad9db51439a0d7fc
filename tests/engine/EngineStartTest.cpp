// The engine start sequence, the ready guard, and what happens when the engine does not start.
#include <cmath>

#include "ProxyFixture.h"
#include "engine/EngineWords.h"

namespace ae = plat::audioengine;

using EngineStart = ProxyFixture;

TEST_F(EngineStart, CallsTheEngineInItsOrder) {
  proxy_.appState().Flags.NewBar = 5;       // stale words are cleared by the start
  proxy_.appState().Flags.ClipClicked = 3;  // ... but not these, which are 0 from program start
  proxy_.EngineStart();
  EXPECT_TRUE(proxy_.audioPI);
  EXPECT_EQ(proxy_.layoutFile, "ArrangerConstants\\ArrangerConstants_a.txt");
  // The whole log is compared, so an added, missing or moved call fails the test. The rate of 140
  // in the first call returns in the second as 2.33333333333333, which is 140 / 60, and the
  // arranger's 480 by 280 appears in both DoAudioProxyInit and MoveArranger.
  EXPECT_EQ(calls(), (std::vector<std::string>{
                         "SetMasterBeatRate,140",
                         "DoAudioProxyInit,C:\\Quelbo\\Morvel4\\Program\\Modules,"
                         "ArrangerConstants\\ArrangerConstants_a.txt,,2010,20,480,280,2.33333333333333,48,1,1,1",
                         "MoveArranger,10,20,480,280",
                         "SetArrangerParent,501,1",
                         "Do3DInit,3DResources,textures.erf,50,60,320,240,503,3",
                         "CreateArchiveView,ArrangerConstants\\ArchiveConstants_a.txt,30,40,400,200,502,1",
                         "CreateArchiveTrack",
                         "CreateArchiveClip,1,0,Sample1,,0,4,4,1,0,0,0,0,-1",
                         "SetDragAndDropFlags,out,out",
                         "SetSceneClipFlags,out,out,out",
                         "SetContexMenuFlags,out,out",
                         "SetArchiveMouseFlags,out,out,out",
                         "SetArrangerMouseFlags,out,out,out",
                         "SetPositionFlags,out,out",
                         "SetScrollFlags,out,out",
                         "SetQuickTippFlag,out",
                         "SetShownNumberFlag,out",
                         "SetMatrixDefaultColor,1,32",
                         "SetMatrixDefaultColor,2,33",
                         "SetMatrixDefaultColor,3,34",
                         "SetRawClipName,ArrangerConstants\\Runtime\\clip.raw",
                         "SetMetronomeWave,C:\\Quelbo\\Morvel4\\Program\\metro.wav",
                         "SetCountInWave,C:\\Quelbo\\Morvel4\\Program\\counter.wav",
                         "SetTuneAFile,C:\\Quelbo\\Morvel4\\Program\\TonA.Wav",
                     }));
  EXPECT_EQ(proxy_.appState().Flags.NewBar.load(), 0);
  EXPECT_EQ(proxy_.appState().Flags.ClipClicked.load(), 3);
  EXPECT_EQ(proxy_.f3D, 25);
  // The same 503 that was handed to Do3DInit above.
  EXPECT_EQ(proxy_.parent3D, 503);
}

// The letter before the closing backslash picks the file, in either case: GRAFIKC gives _c and
// grafikk gives _k. A letter without a layout, such as z, leaves the bare folder with no file
// name.
TEST_F(EngineStart, LayoutFileFollowsTheGraphicsFolder) {
  struct Case {
    const char* folder;
    const char* layout;
  } cases[] = {{"GRAFIKC\\", "ArrangerConstants\\ArrangerConstants_c.txt"},
               {"grafikk\\", "ArrangerConstants\\ArrangerConstants_k.txt"},
               {"grafikz\\", "ArrangerConstants\\"}};
  for (const Case& c : cases) {
    // The engine's state is shared by all proxies, so it is reset before each case builds a new
    // one.
    ae::resetForTests();
    n_.graphics = c.folder;
    qb_AudioProxy proxy(world_.services().foundation);
    proxy.setNeighbours(&n_);
    proxy.R_DoAudioProxyInit();
    EXPECT_EQ(proxy.layoutFile, c.layout) << c.folder;
  }
}

// The engine refuses to start without a layout file; the proxy notices and stays not ready.
TEST_F(EngineStart, AFailedStartLeavesTheEngineNotReady) {
  // This folder has no layout file to go with it, which is what makes the start fail.
  n_.graphics = "unknown\\";
  proxy_.EngineStart();
  EXPECT_FALSE(proxy_.audioPI);
  EXPECT_FALSE(ae::isRunning());
  // Drops what the failed start itself logged, so the empty list at the end speaks only for the
  // two calls below.
  forgetCalls();
  double pos = 7.0;
  EXPECT_EQ(proxy_.R_MainPlay(1), 0);
  EXPECT_EQ(proxy_.R_GetPlayPos(pos), 0);
  EXPECT_EQ(pos, 7.0);
  EXPECT_TRUE(calls().empty());
}

// Before the start every member answers 0 and reaches nothing, but the block folders.
TEST_F(EngineStart, BeforeTheStartOnlyTheBlockFoldersReachTheEngine) {
  // The variables passed by reference start with values other than 0, so a member that wrote a 0
  // before giving up would be noticed.
  double pos = 3.5, left = 1, right = 1, count = 2;
  int32_t bar = 4, track = 5, x = 6, y = 7, w = 8, h = 9, accent = 3;
  std::string tip(513, ' '), name(513, ' '), import(500, ' ');
  // 400 words are the 25 by 16 cells asked for in R_HyperGetMatrixState below.
  int32_t matrix[400];
  std::fill(matrix, matrix + 400, 42);
  // The entries of a braced list are evaluated from left to right, so the members run in the order
  // written. The first one returns 0 like the others although its call does reach the engine; only
  // the log at the end tells the difference.
  const int32_t results[] = {
      proxy_.R_SetPathForBlockType("C:\\Quelbo\\Morvel4\\QSB\\", 1),
      proxy_.R_MainPlay(1),
      proxy_.R_GetPlayPos(pos),
      proxy_.R_GetOfflinePlayPos(pos),
      proxy_.R_GetCountInPlayPos(count),
      proxy_.R_GetNewPositions(bar, track),
      proxy_.R_GetMasterVolume(left, right),
      proxy_.R_GetQuickTippInfo(x, y, tip),
      proxy_.R_GetArchiveSampleName(name),
      proxy_.R_GetImportSample(import),
      proxy_.R_GetDragInfo(x, y, w, h, name),
      proxy_.R_GetDropPos(x, y),
      proxy_.R_DoDrag(1, 1),
      proxy_.R_MainCanUndo(),
      proxy_.R_SendProxyCommand("UpdateArranger", 0),
      proxy_.R_ShowScene("Main"),
      proxy_.R_ArrangerCreateNewClip(0, 0, 4, "a", "C:\\a.wav", 1, 0, 0, 0, 0, 0, 0),
      proxy_.R_HyperGetMatrixState(matrix, 25, 16),
      proxy_.R_HyperGetKeyAccent(0, 0, accent),
      proxy_.R_GrooveGetPadFX(0),
      proxy_.R_MReverbUsage(),
      proxy_.R_SetMainMixPos(1, true),
      proxy_.R_UpdateDisplayWindows(),
  };
  for (int32_t r : results) EXPECT_EQ(r, 0);
  // These members return a double, which a braced list of int32_t does not accept without a cast,
  // so they are checked one by one.
  EXPECT_EQ(proxy_.R_GetMixLength(), 0.0);
  EXPECT_EQ(proxy_.R_GetClickedClipVolume(), 0.0);
  EXPECT_EQ(proxy_.R_NumberToBeShown(), 0.0);
  EXPECT_EQ(proxy_.R_GetEditorVolume(), 0.0);
  EXPECT_EQ(proxy_.R_GrooveGetPadPitch(0), 0.0);
  EXPECT_EQ(proxy_.R_GetSweepSliderValue(0.5, 23), 0.0);
  EXPECT_EQ(proxy_.R_GetChordPlayPos(), 0.0);
  // A refused call must leave its caller's variables as they were, not merely return 0.
  EXPECT_EQ(pos, 3.5);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(bar, 4);
  EXPECT_EQ(track, 5);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(x, 6);
  EXPECT_EQ(accent, 3);
  EXPECT_EQ(tip, std::string(513, ' '));
  EXPECT_EQ(import, std::string(500, ' '));
  EXPECT_EQ(matrix[0], 42);
  // One entry after all those calls: the block folder is passed on before the start, and
  // everything else stops at the ready guard.
  EXPECT_EQ(calls(), std::vector<std::string>{"SetPathForBlockType,C:\\Quelbo\\Morvel4\\QSB\\,1"});
}

TEST_F(EngineStart, ShutDownAndSceneWords) {
  // Without a started engine the guard would swallow the calls below. The start's own calls are
  // not in the expected list, so the log has to be empty again after this line.
  startEngine();
  // A number other than 0 adds a second call: 4 gives ShowScene and then FirstTrackShouldBe,4,
  // while Mixer with 0 gives ShowScene alone. The empty word logs nothing.
  proxy_.SendSceneWord("3DAnimator", 4);
  proxy_.SendSceneWord("Mixer", 0);
  proxy_.SendSceneWord("", 0);  // a scene the engine is not told of
  proxy_.R_SetArchiveParent(0, 0);
  proxy_.R_SetArrangerParent(0, 0);
  proxy_.R_DoAudioProxyCleanUp();
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"ShowScene,3DAnimator", "FirstTrackShouldBe,4", "ShowScene,Mixer",
                                      "SetArchiveParent,0,0", "SetArrangerParent,0,0", "DoAudioProxyCleanUp"}));
  // The clean-up does not clear the flag, so it cannot be used to find out whether the clean-up
  // has been done.
  EXPECT_TRUE(proxy_.audioPI);  // stays true to the end
}

TEST_F(EngineStart, CommandWordsReachTheEngineAsDoubles) {
  startEngine();
  // The same word is sent with 0 and with 1, so the log shows that the value is passed on and a 0
  // is not dropped.
  proxy_.R_SendProxyCommand("AnimationOn", 0);
  proxy_.R_SendProxyCommand("AnimationOn", 1);
  proxy_.R_SendProxyCommand("SelectAll", 1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"SendProxyCommand,AnimationOn,0", "SendProxyCommand,AnimationOn,1",
                                               "SendProxyCommand,SelectAll,1"}));
}
