// The video export's controller against the test kit's recording skin: the size,
// rate and path rules, the compressor and profile lists, the two modes, and
// export runs through the simulated engine into real files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "control/AppContext.h"
#include "engine/ProgramServices.h"
#include "engine/ProxyNeighbours.h"
#include "engine/qb_AudioProxy.h"
#include "features/video/qb_VideoExport.h"
#include "platform/files/Files.h"
#include "platform/files/WorkingFiles.h"
#include "platform/text/Text.h"
#include "support/VideoProbe.h"
#include "support/kit/EngineCalls.h"
#include "support/kit/FeatureWorld.h"
#include "support/program/ProgramWorld.h"

namespace {

// index() gives an element's number among these names, and the skin's fields, labels, lists,
// states and visible flags are all looked up by that number.
const std::vector<std::string> kNames = {"VE_START",
                                         "VE_CLOSE",
                                         "VE_ADVANCED",
                                         "VE_BROWSE",
                                         "VE_PATH",
                                         "VE_TEXT",
                                         "VE_BACKGROUND",
                                         "VE_INFO_TEXT",
                                         "VA_VIDEOEXPORT",
                                         "VA_MEDIAEXPORT",
                                         "VA_LIST",
                                         "VA_LIST_SCROLL_BG",
                                         "VA_WIDTH",
                                         "VA_HEIGHT",
                                         "VA_FRAMERATE",
                                         "VA_AUDIOCHECKBOX",
                                         "VA_WIDTH_TEXT",
                                         "VA_HEIGHT_TEXT",
                                         "VA_FRAMERATE_TEXT",
                                         "VA_AUDIO_TEXT",
                                         "VA_CODEC_PROFILE_TEXT02",
                                         "VA_CODEC_PROFILE_TEXT03",
                                         "VA_INVISIBLE",
                                         "VA_OK",
                                         "VA_CLOSE",
                                         "VA_BACKGROUND",
                                         "VA_KOMPRESSOR_TEXT",
                                         "VA_CODEC_PROFILE_TEXT01",
                                         "VA_SCENEGROUP"};

// The engine proxy asks the export for its compressor, as the program's link does.
class ExportNeighbours : public ProxyNeighbours {
 public:
  // Has to be set before the proxy asks anything, since the answers below go through it unchecked.
  // They are read from the export at the moment of asking, so a test may change the compressor or
  // the size right up to the start of a run.
  qb_VideoExport* video = nullptr;
  std::string actualCompressor() override { return video->actualCompressor; }
  int32_t userWidth() override { return video->userWidth; }
  int32_t userHeight() override { return video->userHeight; }
};

// The person's answer to whether a file there may be replaced.
class Answering : public WindowSystemCalls {
 public:
  // Yes by default, so that a run onto an existing file goes ahead unless a test says otherwise.
  // The count tells whether the question came up at all, which the answer alone would not show.
  MessageBoxAnswer answer = MessageBoxAnswer::Yes;
  int asked = 0;
  MessageBoxAnswer MsgBox(std::string_view, MessageBoxButtons, std::string_view) override {
    ++asked;
    return answer;
  }
};

// Here a click travels from the skin to the export, the export drives the engine proxy, and the
// proxy turns back to the export through the neighbours for compressor and size. What results is
// then looked up in the skin's records, in the export's own fields, or in the files written to
// disk.
class VideoExport : public ::testing::Test, public kit::FeatureWorld {
 protected:
  void SetUp() override {
    // Both objects belong to the fixture while the services only point to them, so TearDown has to
    // take them out again.
    world.services().proxy.setNeighbours(&neighbours);
    world.services().foundation.neighbours.setWindowSystem(&answering);
    skin.names = kNames;
    skin.konstanten = {{"V_WIDTH_ADVANCED", "Width"},
                       {"V_HEIGHT_ADVANCED", "Height"},
                       {"V_FRAMES_ADVANCED", "Frames"},
                       {"V_COLOR_ADVANCED", "Colours"}};
    // The folders must really exist: a typed path whose folder is missing is replaced by the
    // default one, as "C:\Missing\" is below.
    for (const char* folder : {"C:\\Prog\\", "C:\\Videos\\", "C:\\Other\\"})
      EXPECT_TRUE(plat::files::createFolder(folder));
    app.state.ProgramFolder = "C:\\Prog\\";
    app.state.VideoFolder = "C:\\Videos\\";
    // The default target takes its name from the mix: song.mix in this place gives song_Video.avi
    // in the video folder.
    app.state.CurrentMixPath = "C:\\Mix\\song.mix";
    video = std::make_unique<qb_VideoExport>(app);
    skin.sendTo(video.get());
    // Linked before the two initialisations, so that the proxy can already ask for the compressor
    // or the size while they run.
    neighbours.video = video.get();
    video->FirstInit();
    video->SecondInit();
  }
  // The folder gets its write permission back here because one test takes it away, and a failed
  // assertion leaves that test before its end. The neighbours and the window system are unhooked
  // before the members they point to are destroyed.
  void TearDown() override {
    ::chmod(host("C:\\Other\\").c_str(), 0755);
    world.services().foundation.neighbours.setWindowSystem(nullptr);
    world.services().proxy.setNeighbours(nullptr);
  }
  void click(const std::string& name, const std::string& scroll = "") { skin.send(index(name), scroll); }
  std::string& field(const std::string& name) { return skin.fields[index(name)]; }
  std::string& text(const std::string& name) { return skin.labels[index(name)].text; }
  kit::List& codecs() { return skin.lists[index("VA_LIST")]; }
  static std::filesystem::path host(const std::string& win) { return plat::files::toHost(win); }
  void select(int32_t entry) {
    // The entry is marked in the list first, because the click that follows carries no entry
    // number and the export has to read it from there.
    codecs().selected = entry;
    click("VA_LIST");
  }
  // The export run with the path typed into the field.
  void exportTo(const std::string& path) {
    field("VE_PATH") = path;
    click("VE_START");
  }

  ExportNeighbours neighbours;
  Answering answering;
  std::unique_ptr<qb_VideoExport> video;
};

TEST(VideoExportRules, SizesGoToTheNearestSixteenWithinTheirLimits) {
  struct Case {
    const char* typed;
    int32_t fallback, low, high, expected;
  };
  // 330 / 16 = 20.625 goes to 21, which is 336, while the halves 20.5 and 21.5 go to the even 20
  // and 22. The limits come after the rounding and need not be multiples of 16: 100 becomes 96 and
  // is then raised to 120, where clamping first would have led to 128. Text that is not a number
  // gives the fallback.
  for (const Case c :
       {Case{"330", 320, 160, 800, 336}, Case{"328", 320, 160, 800, 320},  // 20.5 goes to 20
        Case{"100", 320, 160, 800, 160}, Case{"1000", 320, 160, 800, 800}, Case{"wide", 320, 160, 800, 320},
        Case{"", 320, 160, 800, 320}, Case{"344", 320, 160, 800, 352}, Case{"130", 240, 120, 600, 128},
        Case{"100", 240, 120, 600, 120}, Case{"700", 240, 120, 600, 600}}) {
    EXPECT_EQ(qb_VideoExport::RoundedSize(c.typed, c.fallback, c.low, c.high), c.expected) << c.typed;
  }
}

TEST(VideoExportRules, FrameRatesStayBetweenOneAndFifty) {
  struct Case {
    const char* typed;
    int32_t expected;
  };
  // Halves go to the even neighbour here too, 12.5 to 12 and 13.5 to 14. What lies outside the
  // limits is brought to 1 or 50, and a text that is no number gives 12.
  for (const Case c : {Case{"0", 1}, Case{"75", 50}, Case{"12.4", 12}, Case{"12.5", 12}, Case{"13.5", 14},
                       Case{"-4", 1}, Case{"50", 50}, Case{"25", 25}, Case{"fast", 12}}) {
    EXPECT_EQ(qb_VideoExport::ClampedFrameRate(c.typed), c.expected) << c.typed;
  }
}

TEST(VideoExportRules, TheFallbackChainStopsAtTheFirstCompressorThatRenders) {
  struct Case {
    std::set<std::string> working;
    std::vector<std::string> tried;
    std::optional<std::string> result;
  };
  const std::string mjpeg = "MJPEG Compressor", v1 = "Microsoft MPEG-4 Video Codec V1",
                    v3 = "Microsoft MPEG-4 Video Codec V3", none = "none";
  // Each row has the compressors that work, the ones tried up to the first success, and the
  // result. "none" is tried like the others, as the last one, and only when it fails too is there
  // no result.
  const Case cases[] = {
      {{mjpeg, v1, v3, none}, {mjpeg}, mjpeg},
      {{v1, none}, {mjpeg, v1}, v1},
      {{v3}, {mjpeg, v1, v3}, v3},
      {{none}, {mjpeg, v1, v3, none}, none},
      {{}, {mjpeg, v1, v3, none}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<std::string> tried;
    const auto result = qb_VideoExport::FirstThatRenders([&](const std::string& name) {
      tried.push_back(name);
      return c.working.count(name) > 0;
    });
    EXPECT_EQ(tried, c.tried);
    EXPECT_EQ(result, c.result);
  }
}

TEST(VideoExportRules, TheCompressorListOffersNamesWithItsWords) {
  struct Case {
    const char* name;
    bool offered;
  };
  // The family's name is not enough: "MJPEG Compressor" is offered, plain "MJPEG" is not. An empty
  // name is refused as well.
  for (const Case c :
       {Case{"Cinepak Codec von Radius", true}, Case{"MJPEG Compressor", true}, Case{"Intel Indeo Video 5", true},
        Case{"Video 1 Compressor", true}, Case{"dv video encoder", true},
        Case{"Microsoft MPEG-4 Video Codec V1", false}, Case{"MJPEG", false}, Case{"", false}}) {
    EXPECT_EQ(qb_VideoExport::OfferedCompressor(c.name), c.offered) << c.name;
  }
}

TEST(VideoExportRules, ProfilesAreKeptOnceAndOnlyForVideo) {
  std::vector<std::string> kept;
  qb_VideoExport::KeepProfile(kept, "Web", "VIDEO");
  // The same name in other letters is a duplicate, and the first spelling stays. The type is
  // compared without regard to case too, as "Video" further down shows.
  qb_VideoExport::KeepProfile(kept, "web", "video");
  qb_VideoExport::KeepProfile(kept, "Music", "AUDIO");
  qb_VideoExport::KeepProfile(kept, "LAN", "Video");
  EXPECT_EQ(kept, (std::vector<std::string>{"Web", "LAN"}));
}

TEST(VideoExportRules, TheProfileQuestionsStopAtTheCount) {
  // An encoder whose table holds a stale entry behind its last profile.
  const std::vector<std::pair<std::string, std::string>> table = {
      {"Web", "VIDEO"}, {"Music", "AUDIO"}, {"LAN", "VIDEO"}, {"Stale", "VIDEO"}};
  std::vector<int32_t> asked;
  std::vector<std::string> kept;
  // The callback says yes to each question, so only the count of 3 can end them. Were entry 3
  // asked for, its type VIDEO would get the stale profile into the list.
  qb_VideoExport::ReadVideoProfiles(kept, 3, [&](int32_t i, std::string& name, std::string& type) {
    asked.push_back(i);
    name = table[std::size_t(i)].first;
    type = table[std::size_t(i)].second;
    return true;
  });
  EXPECT_EQ(asked, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(kept, (std::vector<std::string>{"Web", "LAN"}));
}

TEST(VideoExportRules, TheScrollStepSpreadsTheHiddenEntriesOverTheScroller) {
  // 1000 scroller units are shared among the entries that do not fit: 1000 / (20 - 8) = 83 and
  // 1000 / (10 - 8) = 500. When everything fits the divisor would be 0, so the old step is
  // returned instead.
  EXPECT_EQ(qb_VideoExport::ScrollStep(20, 8, 5), 83);
  EXPECT_EQ(qb_VideoExport::ScrollStep(8, 8, 5), 5);  // nothing to scroll: the step stays
  EXPECT_EQ(qb_VideoExport::ScrollStep(10, 8, 5), 500);
}

TEST(VideoExportRules, TimesAreWrittenInHundredths) {
  // 83456 ms are 1 minute, 23 seconds and 45.6 hundredths, which round to 46. With hours, 3723005
  // ms leave half a hundredth over, and that is written as 00.
  EXPECT_EQ(qb_VideoExport::ConvertMSToTime(83456.0, false), "01:23:46");
  EXPECT_EQ(qb_VideoExport::ConvertMSToTime(3723005.0, true), "01:02:03:00");
  EXPECT_EQ(qb_VideoExport::PadString("7", 3, 1, "-"), "7--");
}

TEST_F(VideoExport, TheFirstEntryShowsTheDefaultsInAviMode) {
  EXPECT_EQ(video->finalPath, "C:\\Videos\\song_Video.avi");
  EXPECT_EQ(field("VE_PATH"), "C:\\Videos\\song_Video.avi");
  // The first entry of the compressor list is in use until another is picked.
  EXPECT_EQ(video->actualCompressor, "Cinepak Codec von Radius");
  EXPECT_FALSE(video->mediaMode);
  EXPECT_EQ(field("VA_WIDTH"), "320");
  EXPECT_EQ(field("VA_HEIGHT"), "240");
  EXPECT_EQ(field("VA_FRAMERATE"), "12");
  EXPECT_EQ(text("VE_TEXT"), "Width: 320 PX\r\nHeight: 240 PX\r\nFrames: 12 FPS\r\nColours: 24 BIT");
  EXPECT_EQ(skin.states[index("VA_AUDIOCHECKBOX")], "active");
  // The compressors of this machine that the list offers; the MPEG-4 ones are not.
  EXPECT_EQ(codecs().entries,
            (std::vector<std::string>{"Cinepak Codec von Radius", "Video 1 Compressor", "MJPEG Compressor"}));
  // The profile texts belong to the media mode and the size fields to the AVI mode, so just one of
  // the two groups is shown.
  EXPECT_FALSE(skin.visible[index("VA_CODEC_PROFILE_TEXT02")]);
  EXPECT_TRUE(skin.visible[index("VA_WIDTH")]);
  EXPECT_TRUE(video->gabEsMichSchon);
}

TEST_F(VideoExport, TypedSizesFollowTheTextAndAreClampedWhenTheFieldIsLeft) {
  // A click on a field stands for typing in it, TakeValues for leaving it. Rounding and limits
  // wait for the second, since a half-typed number would otherwise be changed under the person's
  // hands.
  field("VA_WIDTH") = "1000";
  click("VA_WIDTH");
  EXPECT_EQ(video->userWidth, 1000);  // while typing: the raw number
  field("VA_WIDTH") = "10x";
  click("VA_WIDTH");
  EXPECT_EQ(video->userWidth, 1000);  // not a number: ignored while typing
  video->TakeValues(index("VA_WIDTH"));
  // Leaving the field with unreadable text gives the default 320, not the 1000 that was taken
  // while typing, and the field is rewritten to match.
  EXPECT_EQ(video->userWidth, 320);
  EXPECT_EQ(field("VA_WIDTH"), "320");
  field("VA_FRAMERATE") = "75";
  video->TakeValues(index("VA_FRAMERATE"));
  EXPECT_EQ(video->userFPS, 50);
  EXPECT_EQ(field("VA_FRAMERATE"), "50");
  field("VA_HEIGHT") = "330";
  video->TakeValues(index("VA_HEIGHT"));
  EXPECT_EQ(field("VA_HEIGHT"), "336");
  EXPECT_EQ(text("VE_TEXT"), "Width: 320 PX\r\nHeight: 336 PX\r\nFrames: 50 FPS\r\nColours: 24 BIT");
}

TEST_F(VideoExport, ThePathGetsItsEndingOrTheDefaultInTheRememberedFolder) {
  struct Case {
    bool media;
    const char* typed;
    const char* path;
    const char* remembered;
  };
  // An ending is recognised without regard to case and left as typed. A bare ".avi" counts as a
  // name and gets an ending of its own. A missing folder, or none at all, brings back the default
  // name in the default folder. In media mode an .avi ending is exchanged for .wmv rather than
  // followed by it.
  const Case cases[] = {
      {false, "C:\\Other\\take", "C:\\Other\\take.avi", "C:\\Other\\"},
      {false, "C:\\Other\\take.AVI", "C:\\Other\\take.AVI", "C:\\Other\\"},
      {false, "C:\\Other\\a", "C:\\Other\\a.avi", "C:\\Other\\"},
      {false, "C:\\Other\\.avi", "C:\\Other\\.avi.avi", "C:\\Other\\"},
      {false, "C:\\Missing\\take.avi", "C:\\Videos\\song_Video.avi", "C:\\Videos\\"},
      {false, "take.avi", "C:\\Videos\\song_Video.avi", "C:\\Videos\\"},
      {true, "C:\\Other\\take.avi", "C:\\Other\\take.wmv", "C:\\Other\\"},
      {true, "C:\\Other\\take", "C:\\Other\\take.wmv", "C:\\Other\\"},
      {true, "C:\\Missing\\take", "C:\\Videos\\song_Video.wmv", "C:\\Videos\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The case before may have moved the remembered folder, and the default path is built from it.
    app.state.VideoFolder = "C:\\Videos\\";
    // The mode comes first because it decides which ending the path is given.
    click(c.media ? "VA_MEDIAEXPORT" : "VA_VIDEOEXPORT");
    field("VE_PATH") = c.typed;
    video->TakeValues(index("VE_PATH"));
    EXPECT_EQ(video->finalPath, c.path);
    EXPECT_EQ(field("VE_PATH"), c.path);
    // The whole folder, with its "\"; a missing one is not remembered.
    EXPECT_EQ(app.state.VideoFolder, c.remembered);
  }
}

TEST_F(VideoExport, SwitchingModesSwapsTheListAndKeepsTheChoices) {
  click("VA_MEDIAEXPORT");
  const std::vector<std::string> profiles = {"Web video (256 kbit/s)", "Broadband video (768 kbit/s)",
                                             "High quality video (2 Mbit/s)"};
  EXPECT_EQ(codecs().entries, profiles);
  // The first profile serves until another is picked, and the scene says which.
  EXPECT_EQ(video->chosenProfile, profiles[0]);
  EXPECT_EQ(text("VA_CODEC_PROFILE_TEXT02"), profiles[0]);
  EXPECT_FALSE(skin.visible[index("VA_WIDTH")]);
  // The profile is picked by its place in the list, and both the chosen name and its text have to
  // follow.
  select(1);
  EXPECT_EQ(video->chosenProfile, profiles[1]);
  EXPECT_EQ(text("VA_CODEC_PROFILE_TEXT02"), profiles[1]);
  EXPECT_NE(text("VA_CODEC_PROFILE_TEXT03").find("640 kbit/s"), std::string::npos);
  // Several rounds, because a list that is added to instead of refilled would grow with each
  // switch.
  for (int round = 0; round < 3; ++round) {
    click("VA_VIDEOEXPORT");
    EXPECT_EQ(codecs().entries.size(), 3u);
    EXPECT_EQ(codecs().entries[0], "Cinepak Codec von Radius");
    click("VA_MEDIAEXPORT");
    EXPECT_EQ(codecs().entries, profiles);
  }
  EXPECT_EQ(video->chosenProfile, profiles[1]);
  EXPECT_EQ(text("VA_CODEC_PROFILE_TEXT02"), profiles[1]);
  click("VA_VIDEOEXPORT");
  // The same entry number means a compressor in this mode, so the profile picked earlier must not
  // change with it.
  select(2);
  EXPECT_EQ(video->actualCompressor, "MJPEG Compressor");
  EXPECT_EQ(video->chosenProfile, profiles[1]);
}

TEST_F(VideoExport, TheScrollerPutsAnEntryOnTop) {
  // The profiles are exchanged before the click on the media mode, which fills the list and works
  // out the step from them.
  video->profiles.clear();
  for (int i = 0; i < 20; ++i) video->profiles.push_back("profile " + std::to_string(i));
  click("VA_MEDIAEXPORT");
  // Of the 20 entries 8 fit, so the 12 hidden ones share the scroller: 1000 / 12 = 83.
  EXPECT_EQ(video->scrollStep, 83);
  click("VA_LIST_SCROLL_BG", "0");
  // The scroller counts from the bottom: 0 puts entry 12 on top, the last position that still
  // fills the list (20 - 8), and 1000 goes back to the first entry.
  EXPECT_EQ(codecs().top, 12);
  click("VA_LIST_SCROLL_BG", "1000");
  EXPECT_EQ(codecs().top, 0);
}

TEST_F(VideoExport, AnAviRunWritesTheTargetWithOrWithoutTheSoundTrack) {
  field("VA_WIDTH") = "160";
  video->TakeValues(index("VA_WIDTH"));
  // 100 rounds to 96 and is raised to the lower limit 120, which is the height the finished file
  // must have.
  field("VA_HEIGHT") = "100";
  video->TakeValues(index("VA_HEIGHT"));
  select(2);  // MJPEG
  exportTo("C:\\Other\\with");
  // The written file itself is examined, since the export's own fields would not show whether the
  // chosen size, compressor and sound reached it.
  auto p = testsupport::probeVideo(host("C:\\Other\\with.avi"));
  EXPECT_EQ(p.videoCodec, "mjpeg");
  EXPECT_EQ(p.width, 160);
  EXPECT_EQ(p.height, 120);
  EXPECT_EQ(p.audioCodec, "pcm_s16le");
  for (const char* temp : {"videoTemp.avi", "videoIntTemp.avi"})
    EXPECT_FALSE(std::filesystem::exists(host(plat::files::workingFile(temp)))) << temp;

  // The box is changed in the skin first and then clicked, and the export takes the new state from
  // the skin.
  skin.states[index("VA_AUDIOCHECKBOX")] = "passive";
  click("VA_AUDIOCHECKBOX");
  exportTo("C:\\Other\\without");
  p = testsupport::probeVideo(host("C:\\Other\\without.avi"));
  EXPECT_EQ(p.videoCodec, "mjpeg");
  // An empty codec name means that the file has no sound track, while the video codec above shows
  // that the picture is still there.
  EXPECT_EQ(p.audioCodec, "");
  EXPECT_FALSE(video->exportingVideo);
}

TEST_F(VideoExport, AFailedRunKeepsWhatWasAtTheTarget) {
  EXPECT_TRUE(plat::files::writeAll("C:\\Other\\old.avi", "earlier video"));
  // A compressor the engine does not have: the render fails.
  video->actualCompressor = "Indeo Video 5.10";
  // The answer is Yes by default, so it is the failed render and not the person that keeps the old
  // file.
  exportTo("C:\\Other\\old.avi");
  std::string kept;
  ASSERT_TRUE(plat::files::readAll("C:\\Other\\old.avi", kept));
  // Compared inside EXPECT_TRUE, so that a failure does not print the content, which could then be
  // a whole video.
  EXPECT_TRUE(kept == "earlier video");

  // A folder that cannot be written to: the rendered file cannot take the target's place.
  video->actualCompressor = "MJPEG Compressor";
  // Without write permission nothing can be created or renamed in the folder, but the old file can
  // still be read for the comparison. The render itself works this time, so the run fails only at
  // the last step.
  ASSERT_EQ(::chmod(host("C:\\Other\\").c_str(), 0555), 0);
  exportTo("C:\\Other\\old.avi");
  ASSERT_TRUE(plat::files::readAll("C:\\Other\\old.avi", kept));
  EXPECT_TRUE(kept == "earlier video");
  // The run's working files, the joined one that found no place too, are gone.
  for (const char* temp : {"videoTemp.avi", "videoIntTemp.avi"})
    EXPECT_FALSE(std::filesystem::exists(host(plat::files::workingFile(temp)))) << temp;
}

// An earlier video of that name is replaced only when the person says so:
// No leaves it byte for byte and renders nothing.
TEST_F(VideoExport, AnEarlierVideoIsReplacedOnlyWhenThePersonSaysSo) {
  EXPECT_TRUE(plat::files::writeAll("C:\\Other\\old.avi", "earlier video"));
  answering.answer = MessageBoxAnswer::No;
  // Empties the record, so that the check after the run sees only that run's calls.
  kit::takeEngineCalls();
  exportTo("C:\\Other\\old.avi");
  EXPECT_EQ(answering.asked, 1);
  // Only these two calls matter: an empty list proves that no frame was rendered before the person
  // had answered.
  EXPECT_EQ(kit::takeEngineCalls({"BeginLive3DExport", "DoLive3DExport"}), std::vector<std::string>{})
      << "the song was rendered for nothing";
  std::string kept;
  ASSERT_TRUE(plat::files::readAll("C:\\Other\\old.avi", kept));
  EXPECT_TRUE(kept == "earlier video");
  EXPECT_FALSE(video->exportingVideo);

  answering.answer = MessageBoxAnswer::Yes;
  exportTo("C:\\Other\\old.avi");
  EXPECT_EQ(answering.asked, 2);
  // The earlier content is plain text that cannot be opened as a video, so opening the file proves
  // that a new one took its place.
  EXPECT_TRUE(testsupport::probeVideo(host("C:\\Other\\old.avi")).opened) << "the earlier video was not replaced";
}

TEST_F(VideoExport, AMediaRunEncodesAWmvWithTheChosenProfileOnly) {
  EXPECT_TRUE(plat::files::writeAll("C:\\Other\\clip.wmv", "earlier video"));
  click("VA_MEDIAEXPORT");
  // No profile at all (an encoder that offers none: refused before anything
  // is rendered, and before the person is asked about the earlier file), or
  // one the encoder does not know: the target stays.
  for (const char* profile : {"", "No such profile"}) {
    SCOPED_TRACE(profile);
    video->chosenProfile = profile;
    const int asked = answering.asked;
    // In media mode this ending becomes .wmv, so the target is the clip.wmv written above and that
    // is the file at risk.
    exportTo("C:\\Other\\clip.avi");
    EXPECT_EQ(answering.asked, asked + (*profile == '\0' ? 0 : 1));
    EXPECT_EQ(video->finalPath, "C:\\Other\\clip.wmv");
    std::string kept;
    ASSERT_TRUE(plat::files::readAll("C:\\Other\\clip.wmv", kept));
    EXPECT_TRUE(kept == "earlier video");
    EXPECT_FALSE(std::filesystem::exists(host(plat::files::workingFile("videoTemp.avi"))));
    EXPECT_FALSE(video->exportingVideo);
  }

  // The loop left a profile name the encoder does not know; picking the first entry puts a real
  // one in its place.
  select(0);
  exportTo("C:\\Other\\clip.avi");
  const auto p = testsupport::probeVideo(host("C:\\Other\\clip.wmv"));
  EXPECT_EQ(p.format, "asf");
  EXPECT_EQ(p.videoCodec, "wmv2");
  EXPECT_EQ(p.audioCodec, "wmav2");
  // The size is still the default 320 by 240, since this test changes neither field.
  EXPECT_EQ(p.width, 320);
  EXPECT_EQ(p.height, 240);
  EXPECT_FALSE(video->exportingVideo);
  // The encoder's working file must be gone after a successful run, just as the rendered one was
  // after the refused ones.
  EXPECT_FALSE(std::filesystem::exists(host(plat::files::workingFile("videoComTemp.wmv"))));
}

}  // namespace
