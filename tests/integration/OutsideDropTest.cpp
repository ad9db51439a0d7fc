// Files dropped on the running program from outside: a wave file dropped on
// the track window becomes a clip at that bar and track, and a file of
// another kind is refused with a notice.
#include "ProgramFixture.h"
#include "platform/audioengine/EngineState.h"
#include "ui/qb_DragDrop.h"
#include "ui/qb_Message.h"

using namespace programtest;

namespace {

namespace ae = plat::audioengine;

class OutsideDrop : public ProgramTest {
 protected:
  MCAppMaster2& skin() { return *main->appMaster(); }
  // A screen point inside the track window: `x`, `y` pixels from its top left corner.
  plat::Point inTrackWindow(int x, int y) {
    const int32_t index = skin().GetElementIndex("MA_TRACKWINDOW");
    ElementControl* e = skin().element(index);
    SceneWindow* scene = skin().sceneWindow(skin().GetSceneIndex("MAIN"));
    return plat::gui::ws().clientToScreen(static_cast<plat::gui::Hwnd>(scene->hWnd()), {e->BLeft + x, e->BTop + y});
  }
  void drop(plat::Point at, const std::filesystem::path& host) {
    script("drop " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + host.string() + "\n");
    ASSERT_TRUE(runFor(300));
  }
  std::vector<ae::Clip> clips() { return ae::detail::state().model.song().clips; }
  std::vector<std::string> engineCalls(const std::string& entryPoint) {
    std::vector<std::string> out;
    for (const std::string& call : ae::recordedCalls())
      if (call.substr(0, call.find(',')) == entryPoint) out.push_back(call);
    return out;
  }
  bool noticeShown() {
    auto* message = main->features().find<qb_Message>();
    return message != nullptr && message->messageInUse;
  }
};

TEST_F(OutsideDrop, AWaveFileOnTheTrackWindowBecomesAClipAtThatBarAndTrack) {
  started(false);
  ASSERT_TRUE(runFor(300));
  const std::size_t before = clips().size();
  ae::clearRecordedCalls();
  // The drag picture's top left corner marks the clip's start: a point on the
  // first beat of bar 4 (beat 12) of the second track, with the grab point (a
  // file icon's centre) added.
  const qb_DragDrop& drag = main->dragWindow();
  const int grab = 16;
  const plat::Point at = inTrackWindow(3 * ae::detail::kBarWidth + 5 + grab,
                                       ae::detail::kRulerHeight + ae::detail::kTrackHeight + 20 + grab);
  drop(at, root.path() / "c/Quelbo/Morvel4/Program/TonA.Wav");
  EXPECT_EQ(drag.xSample, grab);
  EXPECT_EQ(drag.ySample, grab);

  const std::vector<std::string> calls = engineCalls("ArrangerCreateNewClipAt");
  ASSERT_EQ(calls.size(), 1u) << "no clip was asked for";
  EXPECT_NE(calls[0].find("TonA"), std::string::npos) << calls[0];
  const std::vector<ae::Clip> after = clips();
  ASSERT_EQ(after.size(), before + 1);
  EXPECT_EQ(after.back().track, 1);
  EXPECT_EQ(after.back().pos, 12.0);
  EXPECT_EQ(after.back().sound.file, "C:\\Quelbo\\Morvel4\\Program\\TonA.Wav");
  EXPECT_FALSE(drag.isDrag) << "the drag window closes with the drop";
  EXPECT_FALSE(noticeShown());

  // On screen: the new clip is drawn where it was dropped.
  const std::filesystem::path shot = root.path() / "dropped.png";
  script("screenshot " + shot.string() + "\n");
  ASSERT_TRUE(runFor(100));
  EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(OutsideDrop, ATextFileIsRefusedWithANoticeAndChangesNothing) {
  started(false);
  ASSERT_TRUE(runFor(300));
  root.write("c/Users/notes.txt", "a few words");
  const std::size_t before = clips().size();
  ae::clearRecordedCalls();
  drop(inTrackWindow(200, 60), root.path() / "c/Users/notes.txt");

  EXPECT_TRUE(engineCalls("ArrangerCreateNewClipAt").empty());
  EXPECT_EQ(clips().size(), before);
  ASSERT_TRUE(noticeShown()) << "the refusal is not told";
  EXPECT_EQ(main->features().find<qb_Message>()->answerTo, -1);
}

}  // namespace
