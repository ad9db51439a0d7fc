// The animation element and its host form: the library loads, the control
// fills the element, start and stop switch the control and the timer event,
// drops reach the facade only with forwarding on; and the control itself
// plays its picture strip on the program's clock.
#include <gtest/gtest.h>

#include <memory>

#include "platform/animocx/AnimationControl.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gfx/Picture.h"
#include "skin/elements/animation/MCAnimator2.h"
#include "support/kit/elements/FakeAppMaster.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/WindowCanvas.h"
#include "support/world/HeadlessWorld.h"

namespace {

struct DropSink : ComObjectContract {
  int drops = 0;
  skin::Variant Universalereignis(const std::string&, const skin::VariantList&) override {
    ++drops;
    return skin::Variant::empty();
  }
};

struct RecordingCom : ComObjectContract {
  std::vector<RecordedCommand> commands;
  skin::Variant Universalereignis(const std::string&, const skin::VariantList&) override {
    return skin::Variant::empty();
  }
  void MCBefehl(const std::string& befehl, const std::string& value, const std::string& name, int32_t index,
                const std::optional<std::string>& scroll) override {
    // An absent scroll value gets a text of its own, so it can be told from an empty one.
    commands.push_back({befehl, value, name, index, scroll.value_or("<none>")});
  }
};

// A strip of `frames` square frames of side 4, frame k in grey 10 * (k + 1).
plat::Surface frameStrip(int frames) {
  plat::Surface s(4, 4 * frames, 0);
  // Frame k begins at row 4 * k. Three frames carry 10, 20 and 30 in the first colour channel, so
  // a single pixel tells which frame is drawn.
  for (int k = 0; k < frames; ++k)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) s.set(x, k * 4 + y, plat::rgb(uint8_t(10 * (k + 1)), 0, 0));
  return s;
}

class AnimationHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // Done before any element is built, since every element is handed this facade.
    facade.SetAppMaster(&master);
    record.buttonname = "AN_ANIMATION";
    record.Buttonsubtyp = "ANIMATION";
    record.scene = "ANIMATOR";
    record.left = 30;
    record.top = 40;
    record.width = 80;
    record.height = 60;
    scene = world.ws().createWindow(0, {0, 0, 400, 300}, plat::gui::style::Visible);
    canvas = WindowCanvas(scene);
  }
  // The folder is the one input that varies. The element gets pointers to the record, bitmaps,
  // facade and canvas, all of which are fixture members declared before it and so outlive it.
  MCAnimator2& build(const std::string& folder) {
    element = std::make_unique<MCAnimator2>();
    ElementCreateArgs args;
    args.TB = &record;
    args.bitmapcoll = &bitmaps;
    args.applikationspfad = folder;
    element->CreateElement(args);
    element->SetInterface(&facade);
    element->SetLeinwand(&canvas);
    return *element;
  }
  // Declared first and therefore destroyed last, after the element that owns windows in it.
  testsupport::HeadlessWorld world{1000, testsupport::HeadlessWorld::Root::Empty};
  FakeAppMaster master;
  MCInterface facade;
  skin::BitmapCollection bitmaps;
  MCTransferbutton record;
  plat::gui::Hwnd scene = 0;
  WindowCanvas canvas;
  std::unique_ptr<MCAnimator2> element;
};

}  // namespace

TEST_F(AnimationHost, TheHostLoadsTheLibraryFromTheFolderAndFillsTheElement) {
  // The file bears the library's name but holds a picture 4 wide and 12 high, which the control
  // divides into three square frames.
  ASSERT_TRUE(plat::saveBmpFile(frameStrip(3), "C:\\Quelbo\\Morvel4\\Program\\animation2.dll"));
  // The folder gets its "\" before the library name; the second load, by the
  // name alone, finds the library in the current (program) folder.
  for (const char* folder : {"C:\\Quelbo\\Morvel4\\Program", "C:\\Quelbo\\Morvel4\\Program\\", "C:\\Elsewhere"}) {
    MCAnimator2& a = build(folder);
    // Checks both pointers and stops the test if one is null, as the lines below go through them.
    ASSERT_TRUE(a.Anim && a.Anim->control()) << folder;
    EXPECT_EQ(a.Anim->control()->frameCount(), 3) << folder;
    EXPECT_EQ(a.Anim->applicationFolder().back(), '\\') << folder;
    EXPECT_EQ(a.Anim->control()->tagWord(), kAnimationTagWord);
    EXPECT_EQ(a.Anim->control()->memoryLength(), 524288);
    EXPECT_NE(a.Anim->control()->memoryArea(), nullptr);
    EXPECT_EQ(a.Anim->control()->memoryArea()[0], 0) << "zero-filled";
    EXPECT_FALSE(world.ws().isShown(a.Anim->hwnd())) << "loaded and stopped, hidden";
    // Measured inside the host, so the control starts at 0,0 and covers the full 80x60; the offset
    // of 30,40 belongs to the host and appears after Paint.
    EXPECT_EQ(world.ws().placement(a.Anim->control()->hwnd()), plat::Rect::fromSize(0, 0, 80, 60));
  }
  // The earlier builds would otherwise leave a file that the load by name alone could find.
  ASSERT_TRUE(plat::files::deleteFile("C:\\Quelbo\\Morvel4\\Program\\animation2.dll"));
  MCAnimator2& a = build("C:\\Quelbo\\Morvel4\\Program");
  EXPECT_EQ(a.Anim->control()->frameCount(), 0) << "no library: the control shows nothing";
  // Paint is the step that puts the host under the scene and at its place. It doesn't show the
  // window, which stays hidden until the animation starts.
  a.Paint();
  EXPECT_EQ(world.ws().parent(a.Anim->hwnd()), scene);
  EXPECT_EQ(world.ws().placement(a.Anim->hwnd()), plat::Rect::fromSize(30, 40, 80, 60));
  EXPECT_FALSE(world.ws().isShown(a.Anim->hwnd())) << "painting leaves the visibility alone";
}

TEST_F(AnimationHost, StartAndStopSwitchTheControlAndTheTimerEvent) {
  ASSERT_TRUE(plat::saveBmpFile(frameStrip(3), "C:\\Quelbo\\Morvel4\\Program\\animation2.dll"));
  MCAnimator2& a = build("C:\\Quelbo\\Morvel4\\Program\\");
  RecordingCom com;
  // Moves the clock in steps of 10 ms and handles messages after each, so timer events that fall
  // due one after another are delivered one by one. A single jump of 300 ms would give the timer
  // one chance to fire.
  auto run = [&](int ms) {
    for (int t = 0; t < ms; t += 10) {
      plat::clock::advance(10);
      world.ws().processPendingMessagesOnce();
    }
  };
  a.StartAnimation();
  run(300);
  EXPECT_TRUE(com.commands.empty()) << "no communication object yet";
  a.SetComunicationObject(&com);
  run(300);
  // One event per 100 ms makes three in 300 ms.
  EXPECT_EQ(com.commands.size(), 3u);
  EXPECT_EQ(com.commands.front(), (RecordedCommand{"AN_TIMEREVENT", "", "", 0, "<none>"}));
  EXPECT_TRUE(a.Anim->control()->playing());
  a.StopAnimation();
  // Cleared after the stop, so the empty list below speaks for the stopped time alone.
  com.commands.clear();
  run(300);
  EXPECT_TRUE(com.commands.empty());
  EXPECT_FALSE(a.Anim->control()->playing());
  // Starting again needs no new communication object: the one set before the stop still receives
  // two events in 200 ms.
  a.StartAnimation();
  run(200);
  EXPECT_EQ(com.commands.size(), 2u);
  EXPECT_TRUE(a.Anim->control()->playing());
}

// A press inside the rectangle is reported as a hit but sends no command. Drops go to the host
// window and are passed on only after forwarding is switched on.
TEST_F(AnimationHost, NoClickIsTakenAndDropsNeedForwarding) {
  MCAnimator2& a = build("");
  DropSink sink;
  facade.ComObject = &sink;
  EXPECT_FALSE(a.MAUSDOWNEVENT);
  EXPECT_TRUE(a.MausDownCheck(50, 50, 1, 0));
  // The element spans 30 to 110 across, and x = 30 is exactly its left border, which doesn't count
  // as inside.
  EXPECT_FALSE(a.MausDownCheck(30, 50, 1, 0)) << "the edge is outside";
  EXPECT_TRUE(master.commands.empty());
  plat::gui::Message drop;
  drop.type = plat::gui::MessageType::DropFiles;
  drop.text = "/tmp/a.wav";
  drop.hwnd = a.Anim->hwnd();
  world.ws().sendMessage(drop);
  EXPECT_EQ(sink.drops, 0);
  a.ActivateDragDrop(true);
  world.ws().sendMessage(drop);
  // One and not two: the drop sent while forwarding was off was discarded, not saved for later.
  EXPECT_EQ(sink.drops, 1);
  // Releases the host itself, so its window handle must not be used after this.
  a.UnloadAll();
  EXPECT_EQ(a.Anim, nullptr);
}

TEST_F(AnimationHost, TheControlShowsItsFramesByTheClockAndKeepsOneWhenStopped) {
  ASSERT_TRUE(plat::saveBmpFile(frameStrip(4), "C:\\strip.bmp"));
  const plat::gui::Hwnd parent = world.ws().createWindow(0, {0, 0, 100, 100}, plat::gui::style::Visible);
  plat::animocx::AnimationControl control(parent);
  // Twice the frame size in both directions. The pixel read below, 7,7, lies outside an unscaled
  // 4x4 frame, so its colour shows that frames are stretched to fill the control.
  control.Place(0, 0, 8, 8);
  // A failed load returns false and doesn't prevent the next one from working.
  EXPECT_FALSE(control.LoadAnimationLibrary("C:\\missing.dll", "w"));
  ASSERT_TRUE(control.LoadAnimationLibrary("C:\\strip.bmp", "w"));
  auto shown = [&] { return world.ws().surface(control.hwnd())->at(7, 7); };
  EXPECT_EQ(shown(), plat::rgb(10, 0, 0));
  control.Start();
  struct Step {
    uint32_t ms;  // since the start
    int32_t frame;
  };
  uint32_t t = 0;
  // The frame follows elapsed time at 100 ms each and wraps after four: 530 / 100 gives 5, and 5
  // modulo 4 is frame 1. Jumps over several frames land on the right one without showing those
  // between. The times must rise, because the difference is unsigned.
  for (const Step s : {Step{50, 0}, Step{100, 1}, Step{250, 2}, Step{300, 3}, Step{400, 0}, Step{530, 1}}) {
    plat::clock::advance(s.ms - t);
    t = s.ms;
    world.ws().processPendingMessagesOnce();
    EXPECT_EQ(control.frameShown(), s.frame) << s.ms;
    EXPECT_EQ(shown(), plat::rgb(uint8_t(10 * (s.frame + 1)), 0, 0)) << s.ms;
  }
  control.Stop();
  // Had it gone on running, 1030 ms would give 10 modulo 4, frame 2. Staying at 1 proves the stop.
  plat::clock::advance(500);
  world.ws().processPendingMessagesOnce();
  EXPECT_EQ(control.frameShown(), 1);
}
