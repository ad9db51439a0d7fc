// The drag window: its size and grab point by the pool's pane, what it takes
// from an outside drag, and what its release hands to the drop routine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/elements/Variant.h"
#include "support/world/HeadlessWorld.h"
#include "ui/qb_DragDrop.h"

namespace {

class DragWindow : public ::testing::Test {
 protected:
  DragWindow() : window(neighbours()) {}

  qb_DragDrop::Neighbours neighbours() {
    qb_DragDrop::Neighbours n;
    n.explorerFile = [this](std::string& buffer) {
      log.push_back("explorer " + std::to_string(buffer.size()));
      // As the engine does: into the blanks it is given, ended by a NUL.
      const std::string name = explorerFile.substr(0, buffer.size() - 1);
      buffer.replace(0, name.size(), name);
      buffer[name.size()] = '\0';
    };
    n.dropWebFile = [this](std::string& item) { dropped.push_back(item); };
    n.iconSize = [this](int32_t, int32_t& w, int32_t& h) {
      if (iconW < 0) return false;
      w = iconW, h = iconH;
      return true;
    };
    n.followDrag = [this](DragStep step) {
      steps.push_back(step == DragStep::Opened ? "Opened" : step == DragStep::Closed ? "Closed" : "Moved");
      // The drop routine has had the names when the scene hears of the close.
      if (step == DragStep::Closed) steps.back() += " after " + std::to_string(dropped.size());
    };
    n.dragWindowShown = &shown;
    return n;
  }

  static skin::DropData files(std::vector<std::string> names) {
    skin::DropData d;
    d.files = std::move(names);
    return d;
  }
  static skin::DropData text(std::string t) {
    skin::DropData d;
    d.text = std::move(t);
    return d;
  }

  testsupport::HeadlessWorld world;
  std::string explorerFile;
  int32_t iconW = 33, iconH = 20;
  bool shown = false;
  std::vector<std::string> log, dropped;
  std::vector<std::string> steps;  // what the scene shown heard
  qb_DragDrop window;
};

TEST_F(DragWindow, SizeAndGrabPointByPane) {
  struct Case {
    int32_t mode;
    int32_t iconW, iconH;
    int32_t width, height, grabX, grabY;
  };
  const Case cases[] = {
      {0, 33, 20, 80, 16, 7, 5},    // the clip's own size and grab point from the engine
      {1, 33, 20, 33, 20, 16, 10},  // the icon's; halves to the even neighbour
      {2, 35, 22, 35, 22, 18, 11},
      {1, -1, 0, 35, 22, 18, 11},  // no icon size in the skin: the last one stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    window.sampleMode = c.mode;
    iconW = c.iconW, iconH = c.iconH;
    window.wSample = 80, window.hSample = 16, window.xSample = 7, window.ySample = 5;
    window.Load();
    EXPECT_TRUE(window.isDrag);
    EXPECT_TRUE(shown);
    const auto r = world.ws().windowRect(window.window());
    EXPECT_EQ(r.right - r.left, c.width);
    EXPECT_EQ(r.bottom - r.top, c.height);
    EXPECT_EQ(window.xSample, c.grabX);
    EXPECT_EQ(window.ySample, c.grabY);
    window.MoveDD(200, 100);
    EXPECT_EQ(world.ws().windowRect(window.window()).left, 200 - c.grabX);
    EXPECT_EQ(world.ws().windowRect(window.window()).top, 100 - c.grabY);
    window.Unload();
    EXPECT_FALSE(window.isDrag);
    EXPECT_FALSE(world.ws().isVisible(window.window()));
    EXPECT_TRUE(shown);  // the drop handler reads and clears it
  }
}

// What the release hands to the drop routine, by what was dragged.
TEST_F(DragWindow, DropIntakeByKind) {
  struct Case {
    const char* name;
    int32_t mode;
    std::vector<skin::DropData> taken;  // before the window loads
    std::string explorer;
    int32_t effect;  // after taking
    std::vector<std::string> dropped;
  };
  const Case cases[] = {
      {"sample of the pool's list", 0, {}, "", 7, {""}},
      {"explorer file", 1, {}, "C:\\Samples\\kick.wav", 7, {"C:\\Samples\\kick.wav"}},
      {"outside file over the explorer", 1, {files({"/home/u/a.wav"})}, "C:\\x.wav", 1, {"/home/u/a.wav"}},
      // Outside data over the pool's list is imported, not replaced by the explorer's file.
      {"outside file over the list", 0, {files({"/home/u/a.wav"})}, "C:\\x.wav", 1, {"/home/u/a.wav"}},
      {"web address", 2, {text("http://host/loops/beat.mp3")}, "", 1, {"http://host/loops/beat.mp3"}},
      {"several files in order", 1, {files({"/a.wav", "/b.mp3", "/c.wav"})}, "", 1, {"/a.wav", "/b.mp3", "/c.wav"}},
      {"empty text is not taken", 1, {text("")}, "C:\\e.wav", 7, {"C:\\e.wav"}},
      {"a later drag replaces the list", 1, {files({"/old.wav"}), files({"/new.wav"})}, "", 1, {"/new.wav"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dropped.clear();
    log.clear();
    explorerFile = c.explorer;
    window.sampleMode = c.mode;
    int32_t effect = 7;
    for (const skin::DropData& d : c.taken) window.TakeData(&d, effect);
    EXPECT_EQ(effect, c.effect);
    window.Load();
    window.Unload();
    EXPECT_EQ(dropped, c.dropped);
    EXPECT_EQ(window.dropNames(), std::vector<std::string>{""});
    const bool askedExplorer = !log.empty() && log.back().rfind("explorer", 0) == 0;
    EXPECT_EQ(askedExplorer, c.taken.empty() || c.effect == 7);
  }
}

TEST_F(DragWindow, TheExplorerBufferIsFiveHundredBlanksAndCutAtItsEnd) {
  explorerFile = std::string(600, 'x');
  window.sampleMode = 1;
  window.Load();
  window.Unload();
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0], std::string(499, 'x'));
  EXPECT_EQ(log.back(), "explorer 500");
}

TEST_F(DragWindow, TheSceneShownHearsEachDragOpenAndClose) {
  int32_t effect = 0;
  for (int drag = 1; drag <= 2; ++drag) {
    SCOPED_TRACE(drag);
    steps.clear();
    dropped.clear();
    const skin::DropData d = files({"/a.wav", "/b.wav"});
    window.TakeData(&d, effect);
    window.Load();
    window.Unload();
    EXPECT_EQ(steps, (std::vector<std::string>{"Opened", "Closed after 2"}));
  }
}

}  // namespace
