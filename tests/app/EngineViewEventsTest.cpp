// The engine's clicks in its own views: the clip-volume popup and the rules
// that hide it (after which it no longer counts as shown), the archive's
// context menu by pool group and by the sample under the mouse, and the
// quicktip word, which every pass clears.
#include <gtest/gtest.h>

#include "app/EngineViewEvents.h"
#include "app/MainModuleFixture.h"
#include "support/kit/RecordingSkin.h"
#include "engine/qb_AudioProxy.h"
#include "features/arranger/qb_Arranger.h"
#include "features/samplepool/qb_SamplePool.h"
#include "platform/clock/Clock.h"

using namespace programtest;

namespace {

// A catalogue of two samples: one of the sound library (no file of its own)
// and one imported with its own wave file.
class Catalogue : public ProxyNeighbours {
 public:
  // An unknown name returns false and leaves item untouched.
  bool catalogueItem(std::string_view name, int32_t& item) override {
    if (name == "Library Loop")
      item = 3;
    else if (name == "My Take")
      item = 7;
    else
      return false;
    return true;
  }
  bool catalogueRecord(int32_t item, CatalogueSample& record) override {
    record.item = item;
    // The file is what sets the two apart: item 7 has one and leads to menu 2, while item 3 has
    // none and leads to menu 1.
    record.file = item == 7 ? "C:\\Quelbo\\MIXWAVES\\take.wav" : "";
    return true;
  }
};

// Runs EngineViewEvents on the main module's own services, with a recording skin in place of the
// real one and the catalogue above as the proxy's neighbour. Tests raise the flag words
// themselves, call the handler, and read the skin's log.
class EngineViewEventsTest : public MainModuleTest {
 protected:
  void SetUp() override {
    MainModuleTest::SetUp();
    main->app().setSkinEngine(&skin);
    main->services().proxy.setNeighbours(&catalogue);
    // 77 and 55 are chosen so that the popup and the sample window can be recognised in the skin's
    // log.
    arranger().SAMPLEVOLUME_SCROLL_I = 77;
    controller<qb_SamplePool>().SAMPLE_WINDOW_I = 55;
    made = std::make_unique<EngineViewEvents>(main->app(), main->services().proxy, main->services().foundation,
                                              [] { return nullptr; });
  }
  void TearDown() override {
    // The catalogue is a member of this fixture, so the proxy must let go of it before the fixture
    // is gone.
    main->services().proxy.setNeighbours(nullptr);
    // Released before the base class tears down, because it was built from the main module's app
    // and services.
    made.reset();
    MainModuleTest::TearDown();
  }
  qb_Arranger& arranger() { return controller<qb_Arranger>(); }
  EngineFlagWords& flags() { return main->services().proxy.appState().Flags; }
  // Held by pointer because it needs the main module's services, and so can be made only after the
  // base SetUp has run.
  std::unique_ptr<EngineViewEvents> made;
  EngineViewEvents& events() { return *made; }
  kit::RecordingSkin skin;
  Catalogue catalogue;
};

TEST_F(EngineViewEventsTest, TheClipVolumePopupShowsTheClipsVolumeSilently) {
  // Stands for a click on a clip; the handler has to take the flag back, or the same click would
  // be handled again.
  flags().ClipClicked.store(1);
  events().ShowClipVolumeScroller();
  EXPECT_TRUE(state().VolumePopupShown);
  EXPECT_EQ(flags().ClipClicked.load(), 0);
  ASSERT_FALSE(skin.log.empty());
  // Only the start of the call is compared: the silent setter and the scroller's index, not the
  // volume that follows.
  EXPECT_EQ(skin.log[0].rfind("SetScrollerValueSilent 77 ", 0), 0u) << skin.log[0];
}

TEST_F(EngineViewEventsTest, HoweverThePopupClosesItNoLongerCountsAsShown) {
  struct Case {
    std::string how;
    std::function<void()> close;
  } cases[] = {
      {"auto-hide while playing",
       [&] {
         arranger().isPlaying = true;
         // The popup has to be shown for more than 1000 ms while the song plays; 1001 is the first
         // value that hides it.
         plat::clock::advance(1001);
         events().AutoHideVolumeScroller();
       }},
      {"a press in the arranger view", [&] { events().HideVolumeScroller(); }},
      {"a release in the archive", [&] { events().HideVolumeScrollerOnRelease(); }},
      {"an arranger command", [&] { main->DispatchCommand("PLAY", "", "MA_PLAY", 12, ""); }},
  };
  for (const Case& c : cases) {
    // The first case leaves the song playing, so each case starts from stopped.
    arranger().isPlaying = false;
    events().ShowClipVolumeScroller();
    skin.log.clear();
    c.close();
    EXPECT_FALSE(state().VolumePopupShown) << c.how;
    EXPECT_EQ(skin.log.size(), 1u) << c.how;
    EXPECT_EQ(skin.log.at(0), "PopupScroller_HidePopUpScroller 77") << c.how;
    // Hidden once: the auto-hide does not hide it again in later passes.
    skin.log.clear();
    // Auto-hide is called only while the flag says shown, so a way of closing that left the flag
    // set would hide the popup a second time here.
    if (state().VolumePopupShown) events().AutoHideVolumeScroller();
    EXPECT_TRUE(skin.log.empty()) << c.how;
  }
}

TEST_F(EngineViewEventsTest, ThePopupStaysWhileTheSongIsStoppedOrWithinASecond) {
  events().ShowClipVolumeScroller();
  skin.log.clear();
  plat::clock::advance(5000);
  events().AutoHideVolumeScroller();
  arranger().isPlaying = true;
  // Shown again to start the time anew; the 5000 ms that passed while the song was stopped must
  // not count.
  events().ShowClipVolumeScroller();
  skin.log.clear();
  // Exactly one second is not yet enough to hide it.
  plat::clock::advance(1000);
  events().AutoHideVolumeScroller();
  EXPECT_TRUE(skin.log.empty());
  EXPECT_TRUE(state().VolumePopupShown);
}

TEST_F(EngineViewEventsTest, TheArchiveMenuNumberBySampleUnderTheMouse) {
  struct Case {
    std::string sample;
    int32_t menu;
  } cases[] = {
      {"", 1},
      {"Library Loop", 1},  // a sample of the sound library
      {"My Take", 2},       // a sample with its own wave file
      {"Not In The Catalogue", 1},
  };
  // Only a sample found in the catalogue with a file of its own gets menu 2; no sample and an
  // unknown name both fall back to 1.
  for (const Case& c : cases) EXPECT_EQ(events().archiveMenuNumber(c.sample), c.menu) << c.sample;
}

TEST_F(EngineViewEventsTest, PatternsAnd3DGroupsOpenNoArchiveMenuAndTheWordIsClearedAlways) {
  struct Case {
    int32_t group;
    bool menu;
  } cases[] = {{1, true}, {21, true}, {22, false}, {23, true}, {24, true}, {25, false}, {28, false}, {32, false}};
  // The groups next to each other matter: 21, 23 and 24 open the menu, while 22 between them and
  // 25 after them do not.
  for (const Case& c : cases) {
    controller<qb_SamplePool>().actualGroupNum = c.group;
    skin.log.clear();
    // Raised again for each group, because the call clears it whether or not a menu opens.
    flags().ArchiveMenu.store(1);
    events().CallArchiveContextMenu();
    EXPECT_EQ(flags().ArchiveMenu.load(), 0) << c.group;
    // 55 is the sample window the menu is opened for.
    EXPECT_EQ(skin.log, c.menu ? std::vector<std::string>{"UB_CallContextmenu 55 1"} : std::vector<std::string>{})
        << c.group;
  }
}

TEST_F(EngineViewEventsTest, EveryQuicktipRequestIsClearedAlsoWhenItShowsNothing) {
  // All six pairs are tried, since a request left standing while quicktips are off would still be
  // there in the next pass.
  for (bool on : {true, false})
    for (int32_t request : {1, -1, 2}) {
      state().QuicktipsOn = on;
      flags().QuickTip.store(request);
      events().OrganizeQuicktip();
      EXPECT_EQ(flags().QuickTip.load(), 0) << on << " " << request;
    }
}

}  // namespace
