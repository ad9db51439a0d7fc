// The demo installation's start song: the program loads it when it starts, so
// the arranger holds its tracks and clips, and Play runs it with the displays
// and the level meters following.
#include <set>

#include "ProgramFixture.h"
#include "features/arranger/qb_Arranger.h"
#include "platform/audioengine/MixData.h"
#include "skin/elements/MCButton.h"

using namespace programtest;

namespace {

class DemoSong : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    // The start mix and the sounds its clips name, beside the program folder.
    const std::filesystem::path demo = testsupport::binaryDir() / "demo-root" / "c" / "Quelbo";
    ASSERT_TRUE(std::filesystem::exists(demo / "Mix" / "start.mix")) << "the build assembles the start song";
    for (const char* folder : {"Mix", "MIXWAVES", "Morvel4/QSB"}) {
      std::filesystem::create_directories(root.path() / "c" / "Quelbo" / folder);
      std::filesystem::copy(demo / folder, root.path() / "c" / "Quelbo" / folder,
                            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
  }
  qb_Arranger& arranger() { return *main->controllerAs<qb_Arranger>(ControllerId::qb_Arranger); }
  MCAppMaster2& skin() { return *main->appMaster(); }
  std::string shown(const std::string& name) {
    auto* button = dynamic_cast<MCButton*>(skin().element(skin().GetElementIndex(name)));
    MCBitmap* picture = button ? button->picture(ElementState::Passive) : nullptr;
    return picture && picture->Text() ? picture->Text()->TText() : std::string("<no text>");
  }
  // The song the engine holds, as it would save it.
  plat::audioengine::Song engineSong() {
    char path[] = "C:\\Quelbo\\Mix\\engine-check.tmp";
    plat::audioengine::SaveMix(path, 0);
    std::string bytes;
    plat::audioengine::MixDocument doc;
    EXPECT_TRUE(plat::files::readAll(path, bytes) && plat::audioengine::parseMix(bytes, doc));
    return doc.song;
  }
};

TEST_F(DemoSong, LoadsAtStartWithItsTracksAndClips) {
  started();
  ASSERT_TRUE(runFor(300));
  EXPECT_EQ(main->state().MixTitle, "Demo Song");
  EXPECT_EQ(main->state().MixAuthor, "Quelbo");
  EXPECT_EQ(proxy().R_GetMixLength(), 8);

  const plat::audioengine::Song song = engineSong();
  std::set<int32_t> tracks;
  for (const auto& clip : song.clips) {
    tracks.insert(clip.track);
    EXPECT_TRUE(plat::files::fileExists(clip.sound.file)) << clip.sound.file << " is not installed";
  }
  EXPECT_GE(song.clips.size(), 20u);
  EXPECT_EQ(tracks, (std::set<int32_t>{0, 1, 2, 3}));
}

TEST_F(DemoSong, PlayRunsTheSongWithTimeBarAndMetersMoving) {
  started();
  ASSERT_TRUE(runFor(300));
  const std::string timeAtStart = shown("MA_DISPLAY_TIME");
  script("click " + std::to_string(centreOf("MA_PLAY").x) + " " + std::to_string(centreOf("MA_PLAY").y) + "\n");
  ASSERT_TRUE(runFor(200));
  ASSERT_TRUE(arranger().isPlaying);
  EXPECT_GT(skin().GetScrollerValue(arranger().VOLUME_PEGEL01_I), 0) << "the drums sound from the first beat";

  ASSERT_TRUE(runFor(2500));  // a bar lasts 1714 ms at 140 BPM
  EXPECT_NE(shown("MA_DISPLAY_TIME"), timeAtStart);
  EXPECT_EQ(main->state().CurrentBar, 2);
  EXPECT_NE(shown("MA_DISPLAY_POS").find('2'), std::string::npos) << shown("MA_DISPLAY_POS");
}

}  // namespace
