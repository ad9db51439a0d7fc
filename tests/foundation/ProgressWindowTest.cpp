#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "HeadlessWindowsFixture.h"
#include "foundation/ProgressShown.h"
#include "foundation/ProgressWindow.h"
#include "foundation/WorkInSteps.h"
#include "platform/clock/RealTime.h"

namespace {

using plat::Rect;

Rect rectOf(const VerlaufForm::Control& c) { return Rect::fromSize(c.Left, c.Top, c.Width, c.Height); }

class ProgressWindowTest : public HeadlessWindowsFixture {
 protected:
  // What was shown on the screen since the last call.
  Rect presented() {
    ws().processPendingMessagesOnce();
    return static_cast<plat::gui::HeadlessBackend&>(ws().backend()).takePresented();
  }
  VerlaufForm form;
};

TEST_F(ProgressWindowTest, StartenLaysOutScaledControlsCentredOnTheScreen) {
  form.Starten("MP3 Decode");
  EXPECT_FALSE(ws().isVisible(form.hWnd()));
  EXPECT_EQ(form.Titel.Caption, "MP3 Decode");
  // 292 x 95 pixels; scaled by 15 / 12 once.
  struct Case {
    const char* name;
    const VerlaufForm::Control& control;
    Rect expected;
  };
  const std::vector<Case> cases = {
      {"Titel", form.Titel, Rect::fromSize(18, 8, 255, 18)},
      {"Rahmen", form.Rahmen, Rect::fromSize(44, 32, 204, 14)},
      {"Farbe (inside the frame, empty)", form.Farbe, Rect::fromSize(45, 33, 0, 13)},
      {"Cancel", form.Cancel, Rect::fromSize(100, 53, 91, 29)},
  };
  for (const Case& c : cases) EXPECT_EQ(rectOf(c.control), c.expected) << c.name;
  EXPECT_DOUBLE_EQ(*form.Titel.FontSize, 8.25 * 1.25);
  EXPECT_FALSE(form.Farbe.Visible);
  // (11520 - 1425) \ 2 - 120 twips from the top, (15360 - 4380) \ 2 from the left.
  EXPECT_EQ(form.Top(), 4927);
  EXPECT_EQ(form.Left(), 5490);
  EXPECT_EQ(ws().windowRect(form.hWnd()), Rect::fromSize(366, 328, 292, 95));

  // Laid out again, not scaled again: the title keeps its unscaled share of the window.
  form.Starten("Again");
  for (const Case& c : cases)
    if (&c.control != &form.Titel) {
      EXPECT_EQ(rectOf(c.control), c.expected) << c.name;
    }
  EXPECT_EQ(rectOf(form.Titel), Rect::fromSize(44, 8, 204, 14));
  EXPECT_DOUBLE_EQ(*form.Titel.FontSize, 8.25 * 1.25);
  EXPECT_TRUE(form.FontEinmal);
}

TEST_F(ProgressWindowTest, BarFollowsTheFractionAndRedrawsOnlyOnChange) {
  form.Starten("MP3 Decode");
  ws().show(form.hWnd(), true);
  presented();
  struct Case {
    double fraction;
    bool visible;
    int width;
    bool redrawn;
  };
  const std::vector<Case> cases = {
      {0.0, false, 0, false},  // unchanged right after the start: still hidden
      {0.5, true, 102, true},  {0.5, true, 102, false}, {1.7, true, 204, true},
      {1.0, true, 204, false}, {-3.0, true, 0, true},
  };
  for (const Case& c : cases) {
    form.SetProzent(c.fraction);
    EXPECT_EQ(form.Farbe.Visible, c.visible) << c.fraction;
    EXPECT_EQ(form.Farbe.Width, c.width) << c.fraction;
    EXPECT_EQ(!presented().empty(), c.redrawn) << c.fraction;
  }
  form.SetProzent(0.25);
  const plat::Surface* surface = ws().surface(form.hWnd());
  EXPECT_EQ(surface->at(form.Farbe.Left + 2, form.Farbe.Top + 2), plat::fromColorref(VerlaufForm::BarColour));
  EXPECT_NE(surface->at(form.Farbe.Left + 60, form.Farbe.Top + 2), plat::fromColorref(VerlaufForm::BarColour));
}

TEST_F(ProgressWindowTest, AWindowTallerThanTheScreenIsPlacedAtTheTop) {
  ws().setScreenSize({300, 60});
  form.Starten("x");
  EXPECT_EQ(form.Top(), 0);
  EXPECT_EQ(form.Left(), 60);
}

TEST_F(ProgressWindowTest, CancelEndsTheModalDisplay) {
  form.Starten("MP3 Decode");
  const Rect window = ws().windowRect(form.hWnd());
  const plat::Point cancel{window.left + form.Cancel.Left + 10, window.top + form.Cancel.Top + 10};
  int steps = 0;
  ws().setTimer(0, 0, 100, [&](uint32_t) {
    if (++steps == 3) {
      ws().setCursorPos(cancel);
      ws().injectMouseButton(plat::gui::button::Left, true);
      ws().injectMouseButton(plat::gui::button::Left, false);
    } else {
      form.SetProzent(steps / 10.0);
    }
  });
  form.ShowModal();
  EXPECT_TRUE(form.CancelClick);
  EXPECT_FALSE(form.loaded());
  EXPECT_EQ(steps, 3);

  form.Starten("again");
  EXPECT_FALSE(form.CancelClick);
  form.Beenden();
  EXPECT_FALSE(form.loaded());
  EXPECT_FALSE(form.CancelClick);
}

// An hour's song exported in 1.7 hours: a column of the bar is half a minute
// of it. The bar still moves, and the window says the time left, from the
// first second on; both go on as the work does.
TEST_F(ProgressWindowTest, AnHoursWorkMovesTheBarAndSaysTheTimeLeftFromTheFirstSecond) {
  constexpr double kWorkMs = 6120000.0;
  WorkInSteps work(form, "Exporting the video", WorkInSteps::kParts);
  work.tellTimeLeft("%1 left");
  const auto workFor = [&](uint32_t ms) {
    for (uint32_t end = plat::clock::now() + ms; plat::clock::now() != end;) {
      plat::clock::advance(50);
      ASSERT_TRUE(work.nextPart(double(plat::clock::now() - 1000) / kWorkMs));
    }
  };
  const plat::Pixel face = plat::rgb(240, 240, 240);
  const auto firstColumn = [&] { return ws().surface(form.hWnd())->at(form.Farbe.Left, form.Farbe.Top + 2); };
  workFor(1000);
  ASSERT_TRUE(work.shown());
  EXPECT_GT(form.awert, 0.0);
  EXPECT_NE(firstColumn(), face) << "the bar has not moved";
  EXPECT_EQ(form.TimeLeft.Caption, "1 h 42 min left");
  const plat::Pixel afterASecond = firstColumn();
  workFor(10000);
  EXPECT_NE(firstColumn(), afterASecond) << "the bar has not moved on";
  EXPECT_EQ(form.TimeLeft.Caption, "1 h 42 min left");
  workFor(60000);
  EXPECT_EQ(form.TimeLeft.Caption, "1 h 41 min left");
}

// The test clock shows the window after half a second of its own, however
// long the steps take in real time. Where a person's clock would have shown
// it, the screen's watch takes the progress as shown, until the work ends:
// once the screen has waited for the work, or its first tenth of a second
// says that it will take half a second in all; quick steps are no progress
// shown at all.
TEST_F(ProgressWindowTest, SlowStepsOnTheTestClockShowProgressWhereAPersonsClockWould) {
  const struct {
    int stepMs, steps, done;  // `done` steps of `steps` taken
    uint32_t shownAfterMs;    // where a person's clock shows the window; 0: it does not
  } cases[] = {
      {0, 100, 10, 0}, {60, 100, 10, WorkInSteps::kForeseenAfterMs}, {10, 32, 32, WorkInSteps::kShowAfterHeldMs}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stepMs) + " ms steps of " + std::to_string(c.steps));
    const uint64_t before = progressShownAtMicros(), start = plat::clock::realMicros();
    {
      WorkInSteps work(form, "Exporting the video", std::size_t(c.steps));
      for (std::size_t i = 0; i < std::size_t(c.done); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(c.stepMs));
        ASSERT_TRUE(work.next(i));
      }
      EXPECT_FALSE(work.shown()) << "the window shows by the test clock only";
      if (c.shownAfterMs > 0) {
        ASSERT_GT(progressShownAtMicros(), before) << "the screen's watch never saw the progress";
        EXPECT_GE(progressShownAtMicros(), start + c.shownAfterMs * 1000)
            << "taken as shown before a person's clock would have shown it";
        // Seen to take long, it need not wait for the screen to have waited.
        if (c.shownAfterMs < WorkInSteps::kShowAfterHeldMs) {
          EXPECT_LT(progressShownAtMicros(), start + WorkInSteps::kShowAfterHeldMs * 1000)
              << "work seen to take long waited for the screen";
        }
        EXPECT_EQ(progressHiddenAtMicros(), 0u);
      } else {
        EXPECT_EQ(progressShownAtMicros(), before) << "quick steps taken for progress shown";
      }
    }
    if (c.shownAfterMs > 0) {
      EXPECT_NE(progressHiddenAtMicros(), 0u) << "the work ended and still shows progress";
    }
  }
}

TEST(WorkInStepsTimeLeft, SaysHoursMinutesOrSecondsNeverTooLittle) {
  const struct {
    uint32_t ms;
    const char* text;
  } cases[] = {
      {0, "5 s"},
      {4001, "5 s"},
      {40000, "40 s"},
      {54001, "55 s"},
      {55001, "1 min"},
      {60000, "1 min"},
      {60001, "2 min"},
      {3540000, "59 min"},
      {3540001, "1 h 00 min"},
      {3600000, "1 h 00 min"},
      {6119000, "1 h 42 min"},
      {36000000, "10 h 00 min"},
  };
  for (const auto& c : cases) EXPECT_EQ(WorkInSteps::timeText(c.ms), c.text) << c.ms;
}

}  // namespace
