// The wave-editor widget: selection by mouse at several zooms and by keys,
// the view members, streaming held to the sample, the play cursor, the
// change events, and WAV files in and out.
#include "platform/waveanzeige/WaveAnzeige.h"
#include "platform/waveeditor/WaveEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/files/FramePeaks.h"
#include "platform/files/Files.h"
#include "platform/files/WorkingFiles.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowSystem.h"
#include "support/TempDir.h"
#include "support/world/HeadlessWorld.h"

namespace {

using namespace plat;
using plat::waveeditor::Frames;
using plat::waveeditor::WaveEditor;

Frames ramp(int64_t frames) {
  Frames f(std::size_t(frames) * 2);
  for (int64_t i = 0; i < frames; ++i) f[std::size_t(i) * 2] = f[std::size_t(i) * 2 + 1] = int16_t(i % 1000);
  return f;
}

class WaveEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = ws_->createWindow(0, Rect::fromSize(0, 0, 640, 480), gui::style::Visible);
    ed_ = std::make_unique<WaveEditor>(*ws_, parent_);
    ed_->place(Rect::fromSize(20, 40, 400, 100));
    ws_->show(ed_->hwnd(), true);
    ed_->onChange = [this](const std::string& k) { events_.push_back(k); };
  }
  void TearDown() override { ed_.reset(); }
  void load(int64_t frames) {
    ed_->data().assign(ramp(frames), 44100);
    ed_->SetScrollPosX(0, int32_t(frames));
  }
  void drag(int x0, int x1, bool shift = false) {
    if (shift) ws_->injectKey(gui::vk::Shift, true);
    ws_->injectMouseMove(Point{20 + x0, 80});
    ws_->injectMouseButton(gui::button::Left, true);
    ws_->processPendingMessagesOnce();
    ws_->injectMouseMove(Point{20 + x1, 80});
    ws_->injectMouseButton(gui::button::Left, false);
    ws_->processPendingMessagesOnce();
    if (shift) ws_->injectKey(gui::vk::Shift, false);
    ws_->processPendingMessagesOnce();
  }
  testsupport::HeadlessWorld world_{1000, testsupport::HeadlessWorld::Root::Process, {640, 480}};
  gui::WindowSystem* ws_ = &world_.ws();
  gui::Hwnd parent_ = 0;
  std::unique_ptr<WaveEditor> ed_;
  std::vector<std::string> events_;
};

TEST_F(WaveEditorTest, MouseSelectsTheFramesUnderItAtEveryZoom) {
  struct Case {
    const char* view;
    float zoom, scroll;
    int x0, x1;
    int64_t start, end;
  } cases[] = {
      // 40000 frames over 400 pixels: 100 frames a pixel.
      {"whole", 1.0f, 0.0f, 100, 300, 10000, 30000},
      {"backwards", 1.0f, 0.0f, 300, 100, 10000, 30000},
      // A quarter shown (10000 frames, 25 a pixel) at the start and at the end.
      {"quarter at start", 0.25f, 0.0f, 40, 80, 1000, 2000},
      {"quarter at end", 0.25f, 1.0f, 40, 80, 31000, 32000},
      // Zoomed in as far as it goes: a frame a pixel, in the middle.
      {"closest", 0.0f, 0.5f, 10, 11, 19810, 19811},
      // Dragged past the edges: held to the view's ends.
      {"past the right edge", 1.0f, 0.0f, 150, 500, 15000, 40000},
      {"past the left edge", 1.0f, 0.0f, 150, -50, 0, 15000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    load(40000);
    ed_->UserFunctionF("Zoom", c.zoom);
    ed_->UserFunctionF("Scroll", c.scroll);
    drag(c.x0, c.x1);
    EXPECT_EQ(ed_->UserFunction("GetSelectionStart"), c.start);
    EXPECT_EQ(ed_->UserFunction("GetSelectionEnd"), c.end);
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_.back(), "SelectionChanged");
  }
}

TEST_F(WaveEditorTest, ShiftExtendsAndKeysMoveTheSelection) {
  load(40000);
  drag(100, 200);
  drag(300, 300, true);  // Shift-click: from the old start to here
  EXPECT_EQ(ed_->UserFunction("GetSelectionStart"), 10000);
  EXPECT_EQ(ed_->UserFunction("GetSelectionEnd"), 30000);
  ws_->setFocus(ed_->hwnd());
  ws_->injectKey(gui::vk::Shift, true);
  ws_->injectKey(gui::vk::Right, true);
  ws_->injectKey(gui::vk::Right, false);
  ws_->injectKey(gui::vk::Shift, false);
  ws_->processPendingMessagesOnce();
  EXPECT_EQ(ed_->UserFunction("GetSelectionEnd"), 30100);  // one pixel's frames
  ws_->injectKey(gui::vk::Home, true);
  ws_->injectKey(gui::vk::Home, false);
  ws_->processPendingMessagesOnce();
  EXPECT_EQ(ed_->UserFunction("GetSelectionStart"), 0);
  EXPECT_EQ(ed_->UserFunction("GetSelectionEnd"), 0);
}

TEST_F(WaveEditorTest, ViewMembersAgree) {
  load(10000);
  int32_t s = 0, e = 0, n = 0;
  ed_->GetScrollPosX(s, e, n);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 10000);
  EXPECT_EQ(n, 10000);
  EXPECT_EQ(ed_->UserFunction("GetZoom1000"), 1000);
  ed_->SetScrollPosX(1000, 3000);
  EXPECT_EQ(ed_->UserFunction("GetZoom1000"), 200);
  EXPECT_EQ(ed_->UserFunction("GetScroll1000"), 125);  // 1000 of 8000 frames of room
  ed_->UserFunctionF("Scroll", 1.0f);
  ed_->GetScrollPosX(s, e, n);
  EXPECT_EQ(s, 8000);
  EXPECT_EQ(e, 10000);
  // Never closer than a frame a pixel.
  ed_->SetScrollPosX(0, 10);
  ed_->GetScrollPosX(s, e, n);
  EXPECT_EQ(e - s, 400);
}

TEST_F(WaveEditorTest, StreamCopiesFromTheSelectionStartAndNeverPastTheEnd) {
  load(1000);
  std::vector<std::pair<int32_t, int32_t>> calls;  // address, count
  Frames got;
  ed_->streamTarget = [&](int32_t address, const plat::files::SharedFrames& frames, int64_t first, int32_t count) {
    calls.emplace_back(address, count);
    got.assign(frames->begin() + first * 2, frames->begin() + (first + count) * 2);
    return true;
  };
  ed_->UserFunctionLL("SetSelection", 900, 0);
  ed_->UserFunctionLL("Stream", 7, 1000);  // the whole length asked for from a cursor at 900
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::pair<int32_t, int32_t>{7, 100}));
  EXPECT_EQ(got[0], 900 % 1000);
  ed_->UserFunctionLL("SetSelection", 1000, 0);
  ed_->UserFunctionLL("Stream", 7, 1000);  // nothing left to copy
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(WaveEditorTest, PlayCursorFollowsTheStreamedCountAndWrapsInALoop) {
  load(1000);
  ed_->UserFunctionLL("SetSelection", 200, 300);
  EXPECT_EQ(ed_->UserFunction("DataChangedSinceLastPlayback"), -1);
  ed_->UserFunction("Play");
  EXPECT_EQ(ed_->UserFunction("DataChangedSinceLastPlayback"), 0);
  ed_->UserFunction("Stop");
  ed_->UserFunctionL("StreamToNowhere", 120);
  EXPECT_TRUE(ed_->playing());
  EXPECT_EQ(ed_->playPosition(), 320);
  ed_->UserFunctionL("StreamToNowhere", 500);
  EXPECT_EQ(ed_->playPosition(), 500);  // held at the selection end
  ed_->UserFunctionL("SetLoopMode", 1);
  ed_->UserFunction("Play");
  ed_->UserFunctionL("StreamToNowhere", 350);
  EXPECT_EQ(ed_->playPosition(), 250);
  ed_->FadeOut(0);
  EXPECT_EQ(ed_->UserFunction("DataChangedSinceLastPlayback"), -1);
  EXPECT_EQ(events_.back(), "DataChanged");
}

TEST_F(WaveEditorTest, SavedFileLoadsBackAndAFileThatIsNoSoundEmptiesTheControl) {
  testsupport::TempDir dir;
  const std::filesystem::path oldRoot = files::root();
  files::setRoot(dir.path());
  dir.write("c/null", "no sound here");
  load(500);
  ed_->UserFunctionLL("SetSelection", 0, 0);
  ed_->Reverse();
  ASSERT_TRUE(ed_->save("C:\\edit.wav", true));
  WaveEditor other(*ws_, parent_);
  other.LoadMix("C:\\edit.wav");
  EXPECT_EQ(other.UserFunction("GetLengthSamples"), 500);
  EXPECT_EQ(other.UserFunction("GetFrequency"), 44100);
  EXPECT_EQ(other.data().frames(), ed_->data().frames());
  // A disk full before the save or filling during it: the saved file stays as it was, no working file is left.
  const std::string saved = dir.read("c/edit.wav");
  ed_->Reverse();
  for (const int64_t room : {int64_t(0), int64_t(1000)}) {
    SCOPED_TRACE(room);
    files::setWriteBudget(room);
    EXPECT_FALSE(ed_->save("C:\\edit.wav", true));
    files::setWriteBudget(-1);
    EXPECT_EQ(dir.read("c/edit.wav"), saved);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "c"))
      EXPECT_EQ(entry.path().filename().string().find(".tmp~"), std::string::npos) << entry.path();
  }
  // One channel is saved as one: the left of the held pairs.
  plat::waveeditor::WaveData mono, monoBack;
  mono.assign(ramp(300), 22050, 1);
  ASSERT_TRUE(mono.save("C:\\mono.wav"));
  ASSERT_TRUE(monoBack.load("C:\\mono.wav"));
  EXPECT_EQ(monoBack.channels(), 1);
  EXPECT_EQ(monoBack.rate(), 22050);
  EXPECT_EQ(monoBack.length(), 300);
  EXPECT_EQ(monoBack.frames()[200], mono.frames()[200]);
  other.LoadMix("C:\\null");
  EXPECT_EQ(other.UserFunction("GetLengthSamples"), 0);
  EXPECT_FALSE(other.save("C:\\empty.wav", true));
  files::setRoot(oldRoot);
}

// A sample known only by the peaks of its frames, kept as they came in
// pieces of any length (a take as it is recorded), is shown held as the
// sample itself shows loaded and then let go: the very pixels, at lengths
// within a column's block, across a block's edge and of many blocks.
TEST_F(WaveEditorTest, APictureFromPeaksKeptAsFramesCameIsTheOneTheSampleShows) {
  testsupport::TempDir dir;
  const std::filesystem::path oldRoot = files::root();
  files::setRoot(dir.path());
  dir.write("c/none.wav", "no sound here");
  for (const int64_t length : {int64_t(1), int64_t(255), int64_t(300), int64_t(256 * 7), int64_t(300007)}) {
    SCOPED_TRACE(length);
    // Ramps: which frames a column's lowest and highest come from shows in its height.
    Frames frames(std::size_t(length) * 2);
    for (int64_t i = 0; i < length; ++i) {
      frames[std::size_t(i) * 2] = int16_t((i % 3001) * 10 - 15000);
      frames[std::size_t(i) * 2 + 1] = int16_t((i % 1237) * -20);
    }
    waveeditor::WaveData sample;
    sample.assign(frames, 44100);
    ASSERT_TRUE(sample.save("C:\\sample.wav"));
    ed_->LoadMix("C:\\sample.wav");
    ed_->UserFunction("CloseAndEmptyButHoldGrafix");
    const Surface loaded = *ws_->surface(ed_->hwnd());

    ed_->LoadMix("C:\\none.wav");
    files::FramePeaks peaks;
    for (int64_t at = 0, piece = 1; at < length; at += piece, piece = piece * 3 + 1)
      peaks.append(frames.data() + at * 2, std::min(piece, length - at));
    ed_->showHeldPicture(peaks, [&frames](int64_t first, int64_t count, int16_t* out) {
      std::copy_n(frames.data() + first * 2, count * 2, out);
      return true;
    });
    EXPECT_TRUE(*ws_->surface(ed_->hwnd()) == loaded);
    // Held: nothing the control does draws over it.
    ed_->UserFunctionLL("SetSelection", 0, 10);
    EXPECT_TRUE(*ws_->surface(ed_->hwnd()) == loaded);
    EXPECT_EQ(ed_->data().length(), 0);
  }
  files::setRoot(oldRoot);
}

}  // namespace

namespace {

TEST(WaveAnzeige, DrawsInsideThePictureOnlyPlainOverItOrInColours) {
  testsupport::TempDir dir;
  const std::filesystem::path oldRoot = plat::files::root();
  plat::files::setRoot(dir.path());
  dir.write("c/keep", "");
  plat::waveeditor::WaveData w;
  w.assign(ramp(2000), 44100);
  ASSERT_TRUE(w.save("C:\\tone.wav"));
  constexpr int kW = 50, kH = 20, kPitchPixels = 64;
  const plat::Pixel kGuard = 0xFF010203u;
  for (bool coloured : {false, true}) {
    SCOPED_TRACE(coloured);
    std::vector<plat::Pixel> px(std::size_t(kPitchPixels) * kH, kGuard);
    if (coloured)
      plat::waveanzeige::WaveAnzeigeFarbig("C:\\tone.wav", px.data(), kW, kH, kPitchPixels * 4, 0x00FF00, 0x808080,
                                           0x000000, 0.0f);
    else
      plat::waveanzeige::WaveAnzeige("C:\\tone.wav", px.data(), kW, kH, kPitchPixels * 4);
    int guards = 0, wave = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kPitchPixels; ++x) {
        const plat::Pixel p = px[std::size_t(y) * kPitchPixels + x];
        if (x >= kW) {
          EXPECT_EQ(p, kGuard) << x << "," << y;
        } else if (p == kGuard) {
          ++guards;
        } else if (p == (coloured ? plat::fromColorref(0x00FF00) : plat::rgb(0, 0, 0))) {
          ++wave;
        }
      }
    EXPECT_GE(wave, kW);  // at least one pixel of wave a column
    // The plain drawing keeps the picture behind the wave; the coloured one paints its back colour.
    if (coloured) {
      EXPECT_EQ(guards, 0);
    } else {
      EXPECT_GT(guards, kW);
    }
  }
  plat::files::setRoot(oldRoot);
}

}  // namespace
