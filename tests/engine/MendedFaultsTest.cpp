// Faults of the proxy's original behaviour, mended: each case fails without its mend.
#include <cmath>
#include <thread>

#include "ProxyFixture.h"
#include "platform/text/Text.h"
#include "support/AllocationWatch.h"

namespace ae = plat::audioengine;

using MendedFaults = ProxyFixture;

// Reading a word and clearing it in one exchange loses no event the engine raises in between.
TEST_F(MendedFaults, FlagWordsAreTakenInOneExchange) {
  EngineFlagWords words;
  constexpr int kEvents = 400000;
  std::thread engine([&] {
    for (int i = 0; i < kEvents; ++i) words.NewBar.fetch_add(1);
  });
  int64_t seen = 0;
  for (int i = 0; i < kEvents; ++i) seen += EngineFlagWords::take(words.NewBar);
  engine.join();
  seen += EngineFlagWords::take(words.NewBar);
  EXPECT_EQ(seen, kEvents);
}

TEST_F(MendedFaults, EngineThatDidNotStartIsNotReady) {
  n_.elements.erase(7);  // no arranger rectangle: the engine cannot make its view
  proxy_.R_DoAudioProxyInit();
  EXPECT_FALSE(proxy_.audioPI);
  forgetCalls();
  proxy_.R_ClearAll();
  EXPECT_TRUE(calls().empty());
}

TEST_F(MendedFaults, VideoExportThatCouldNotRunIsAFailure) {
  std::string codec = "none";
  int32_t w = 320, h = 240, fps = 25;
  EXPECT_TRUE(proxy_.R_DoLive3DExport("C:\\Out\\v.avi", 0, 1, w, h, fps, codec));
}

TEST_F(MendedFaults, PadPitchReadsBackAsWritten) {
  startEngine();
  for (int semitones = -12; semitones <= 12; ++semitones) {
    proxy_.R_GrooveSetPadPitch(4, semitones / 12.0);
    // The pad reader's conversion of what the engine answers.
    const auto read = static_cast<int>(plat::text::roundHalfEven(proxy_.R_GrooveGetPadPitch(4) * 24 - 12));
    EXPECT_EQ(read, semitones);
  }
}

TEST_F(MendedFaults, EditorSamplesGoOnlyIntoABufferThatHoldsThem) {
  startEngine();
  std::vector<int16_t> frames(2 * 1000, 1234);
  EXPECT_FALSE(proxy_.CopyToEditorBuffer(frames.data(), 10));  // nothing allocated yet
  proxy_.R_AlocateEditSample(100);
  const int32_t small = proxy_.editorSampleAddress;
  EXPECT_TRUE(proxy_.CopyToEditorBuffer(frames.data(), 100));
  EXPECT_FALSE(proxy_.CopyToEditorBuffer(frames.data(), 101));
  // A failed allocation leaves the old, shorter buffer's address behind: nothing may be copied there.
  proxy_.R_AlocateEditSample(ae::kMaxEditFrames + 1);
  EXPECT_EQ(proxy_.editorSampleAddress, small);
  EXPECT_FALSE(proxy_.CopyToEditorBuffer(frames.data(), 1000));
  EXPECT_FALSE(proxy_.CopyToEditorBuffer(frames.data(), 50));
  proxy_.R_AlocateEditSample(1000);
  EXPECT_TRUE(proxy_.CopyToEditorBuffer(frames.data(), 1000));
  int32_t held = 0;
  EXPECT_EQ(ae::editBuffer(proxy_.editorSampleAddress, &held)[1999], 1234);
  // A buffer takes memory for its frames only when they are written into it:
  // a long sample's frames, which the editor shares with the engine, were
  // held twice after the drop.
  testsupport::AllocationWatch watch;
  proxy_.R_AlocateEditSample(2000000);
  EXPECT_EQ(ae::editBufferFrames(proxy_.editorSampleAddress), 2000000);
  if (watch.sees()) {
    EXPECT_LT(watch.largest(), std::size_t(1) << 20);
  }
}
