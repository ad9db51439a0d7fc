// Members that do more than forward a call: seeks, clip creation, the 3D view's
// kept rectangle, the live video export, full screen, value conversions, and
// the engine's word on a file it could not write.
#include <functional>

#include "ProxyFixture.h"
#include "platform/files/WorkingFiles.h"

namespace ae = plat::audioengine;

using ProxyMembers = ProxyFixture;

TEST_F(ProxyMembers, SeeksAndClipCreation) {
  startEngine();
  proxy_.appState().CurrentBar = 3;
  proxy_.R_SeekToBar(3.5);  // the nearest whole bar, halves to even
  proxy_.R_SeekToBar(2.5);
  proxy_.R_AudioSeekToBar(2, false);
  proxy_.R_ArrangerCreateNewClip(1, 8.0f, 4, "Kick", "C:\\S\\k.wav", 1, 12, 0, 0, 0, 0, 77);
  proxy_.R_ArrangerCreateNewClipAt(60, 55, 4, "Kick", "C:\\S\\k.wav", 1, 12, 0, 0, 0, 0, 77);
  EXPECT_EQ(calls(), (std::vector<std::string>{"SeekToBar,4", "SeekToBar,2", "AudioSeekToBar,2", "AudioSeekToBar,2",
                                               "ArrangerCreateNewClip,1,8,4,Kick,C:\\S\\k.wav,1,12,0,0,0,0,-1",
                                               "ArrangerCreateNewClipAt,60,55,4,Kick,C:\\S\\k.wav,1,12,0,0,0,0,-1"}));
  // Between the two seeks the displays were rewritten from the current bar.
  EXPECT_EQ(n_.log, (std::vector<std::string>{"ShowPlayTime -1 3", "SetText 8 Bar 3", "RefreshElement 8"}));
  EXPECT_EQ(proxy_.appState().ArrangerBarDisplayText, "Bar 3");
  // The point lands in the view scrolled to bar 2 (from 0) at beat 8 + 5; the clip starts on the
  // first beat of that bar (12) and ends at beat 16.
  EXPECT_EQ(proxy_.R_GetMixLength(), 16.0 / 4.0);
}

TEST_F(ProxyMembers, OutTextsComeBackWholeAndCutAtTheirZero) {
  startEngine();
  std::string name(513, ' ');
  proxy_.R_GetArchiveSampleName(name);
  ASSERT_EQ(name.size(), 513u);
  EXPECT_EQ(name[0], '\0');  // nothing under the mouse: an empty answer
  proxy_.R_ArrangerCreateNewClip(0, 0.0f, 4, "K\xC3\xA4se", "C:\\S\\k.wav", 1, 0, 0, 0, 0, 0, 0);
  std::string import(500, ' ');
  proxy_.R_GetImportSample(import);
  EXPECT_EQ(import.substr(0, import.find('\0')), "K\xC3\xA4se");           // through the code page and back
  EXPECT_EQ(import.substr(import.find('\0') + 1), std::string(495, ' '));  // the rest of the caller's buffer
  proxy_.R_GetImportSample(import);
  EXPECT_EQ(import[0], '\0');  // the list is done
}

TEST_F(ProxyMembers, ValueConversionsAndBands) {
  startEngine();
  double volume = 1.0, low = -0.5;
  proxy_.R_GrooveSetPadVolume(2, volume);
  proxy_.R_GrooveSetPadVolume(2, low);
  EXPECT_EQ(volume, 0.99);
  EXPECT_EQ(low, -0.5);
  for (int fader : {0, 1, 21, 22}) proxy_.R_EQSetFader(fader, 0.5);
  for (int fader : {0, 1, 10, 11}) proxy_.R_MEQSetFader(fader, 0.25);
  proxy_.R_SetCompressorDrive(1.0);
  proxy_.R_TimeTuneSetTune(-12);
  proxy_.R_HyperCreateNewClip(8, "7", -3);
  proxy_.R_ToggleMainLoop(1, -1, -1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"GrooveSetPadVolume,2,0.99", "GrooveSetPadVolume,2,-0.5",
                                               "EQSetFader,0,0.5", "EQSetFader,20,0.5", "MEQSetFader,0,0.25",
                                               "MEQSetFader,9,0.25", "SetCompressorDrive,0.5", "TimeTuneSetTune,-12",
                                               "HyperCreateNewClip,8,7,-3,1,-1,0,0,0,0", "AudioMainLoop,1,-1,-1"}));
  double echo = 0.7;
  EXPECT_EQ(proxy_.R_MEchoGetTime(echo), 0);
  EXPECT_EQ(echo, 0.7);
}

TEST_F(ProxyMembers, ThreeDViewKeepsItsRectangleAndParent) {
  startEngine();
  int32_t x = -1, y = 5, w = -1, h = -1;
  proxy_.R_Move3DWindow(x, y, w, h);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 5);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  int32_t parent = -1;
  proxy_.R_Set3DParent(parent, 1);
  EXPECT_EQ(parent, 503);
  // The sample list's parent is kept even before the start.
  qb_AudioProxy cold(world_.services().foundation);
  cold.setNeighbours(&n_);
  cold.R_SetArchiveParent(-1, 1);
  EXPECT_EQ(cold.archiveParent, 502);
}

TEST_F(ProxyMembers, LiveVideoExportPlacesTheViewAndReportsFailure) {
  startEngine();
  std::string codec;
  int32_t w = -1, h = -1, fps = -1;
  EXPECT_TRUE(proxy_.R_DoLive3DExport("C:\\Out\\v.avi", 0, 10, w, h, fps, codec));  // no encoder here: fails
  EXPECT_EQ(codec, "Cinepak");
  EXPECT_EQ(w, 320);
  EXPECT_EQ(fps, 25);
  EXPECT_EQ(calls(), (std::vector<std::string>{"Set3DParent,0,1", "Move3DWindow,704,528,320,240",
                                               "DoLive3DExport,320,240,C:\\Out\\v.avi,-1,-1,25,Cinepak",
                                               "Move3DWindow,50,60,320,240", "Set3DParent,503,1"}));
  forgetCalls();
  std::string none = "none";
  EXPECT_TRUE(proxy_.R_DoLive3DExport("C:\\Out\\v.avi", 0, 10, w, h, fps, none));
  EXPECT_EQ(none, "");
  EXPECT_EQ(calls()[2], "DoLive3DExport,320,240,C:\\Out\\v.avi,-1,-1,25,");
}

TEST_F(ProxyMembers, FullScreenOnlyWhilePlaying) {
  startEngine();
  proxy_.R_AnimatorFullScreen(800, 600);
  EXPECT_TRUE(n_.log.empty());
  EXPECT_EQ(proxy_.appState().FullScreenFlag, "false");
  n_.playing = true;
  n_.pool = true;
  proxy_.R_AnimatorFullScreen(800, 600);
  proxy_.R_AnimatorFullScreen(800, 600);
  EXPECT_EQ(n_.log,
            (std::vector<std::string>{"closePool", "AScreenMode 640 480 32", "UB_UpdateWindow", "fullScreenInUse",
                                      "closePool", "AScreenChange 640 480 32", "UB_UpdateWindow", "fullScreenInUse"}));
  EXPECT_EQ(proxy_.appState().FullScreenFlag, "true");
  EXPECT_TRUE(proxy_.appState().FullScreen3D);
  EXPECT_EQ(calls()[0], "AnimatorFullScreen,640,480,600");
  EXPECT_EQ(calls()[1], "Set3DParent,500,1");
}

// Every member by which the engine writes a file passes on that it could
// not (0 is written): on a full disk, and while there is no engine at all.
TEST_F(ProxyMembers, AFileTheEngineCouldNotWriteIsNoSuccess) {
  struct Case {
    const char* member;
    std::function<int32_t(qb_AudioProxy&)> write;
  };
  const Case cases[] = {
      {"R_SaveMix", [](qb_AudioProxy& p) { return p.R_SaveMix("C:\\Out\\engine.dat", 1); }},
      {"R_ExportAudioMix", [](qb_AudioProxy& p) { return p.R_ExportAudioMix("C:\\Out\\song.wav"); }},
      {"R_CompressedAudioExport",
       [](qb_AudioProxy& p) { return p.R_CompressedAudioExport("C:\\Out\\song.wma", "any"); }},
      {"R_ExportInterleaved",
       [](qb_AudioProxy& p) { return p.R_ExportInterleaved("C:\\Out\\both.avi", "C:\\Out\\video.avi"); }},
      {"R_ExportClip", [](qb_AudioProxy& p) { return p.R_ExportClip("C:\\Out\\clip.wav", 0, 0.0); }},
      {"R_ChordSave", [](qb_AudioProxy& p) { return p.R_ChordSave("C:\\Out\\chord.wav"); }},
      {"R_GrooveExportClip", [](qb_AudioProxy& p) { return p.R_GrooveExportClip("C:\\Out\\groove.wav"); }},
      {"R_HyperExportClip", [](qb_AudioProxy& p) { return p.R_HyperExportClip("C:\\Out\\hyper.wav"); }},
      {"R_BassExportClip", [](qb_AudioProxy& p) { return p.R_BassExportClip("C:\\Out\\bass.wav"); }},
      {"R_EditSaveSample", [](qb_AudioProxy& p) { return p.R_EditSaveSample("C:\\Out\\edit.wav"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    EXPECT_NE(c.write(proxy_), 0) << "without an engine";
  }
  startEngine();
  plat::files::setWriteBudget(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    EXPECT_NE(c.write(proxy_), 0) << "on a full disk";
  }
  plat::files::setWriteBudget(-1);
}
