// The song exported as a video as a person does it: the file menu's video
// entry, the export scene with its settings, and the files a player reads.
#include <sys/stat.h>

#include "ProgramFixture.h"
#include "platform/files/WorkingFiles.h"
#include "features/video/qb_VideoExport.h"
#include "foundation/ProgressWindow.h"
#include "support/VideoProbe.h"
#include "features/message/qb_Message.h"

using namespace programtest;

namespace {

class VideoExportScene : public DemoSongProgramTest {
 protected:
  void TearDown() override {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path()))
      if (entry.is_directory())
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
    DemoSongProgramTest::TearDown();
  }
  std::filesystem::path host(const std::string& rest) { return root.path() / "c" / "Quelbo" / rest; }
  qb_VideoExport& video() { return *main->features().find<qb_VideoExport>(); }
  bool shown(const char* scene) {
    MCAppMaster2& m = *main->appMaster();
    SceneWindow* w = m.sceneWindow(m.GetSceneIndex(scene));
    return w != nullptr && plat::gui::ws().isShown(static_cast<plat::gui::Hwnd>(w->hWnd()));
  }
  bool noticeShown() {
    auto* message = main->features().find<qb_Message>();
    return message != nullptr && message->messageInUse;
  }
  void click(const std::string& element, uint32_t ms = 300) {
    script("click " + pointText(centreOf(element)) + "\nwait 100\n" + (element == "VE_START" ? yesWhereAsked() : ""));
    ASSERT_TRUE(runFor(ms));
  }
  // Export asks before it replaces a file of the field's name: the person says Yes.
  std::string yesWhereAsked() {
    const std::string typed = main->appMaster()->TextEdit_GetText(main->appMaster()->GetElementIndex("VE_PATH"));
    const std::filesystem::path there =
        typed.starts_with('/') ? std::filesystem::path(typed) : plat::files::toHost(typed);
    std::error_code longName;  // a name too long for a file is none
    return std::filesystem::is_regular_file(there, longName) ? "wait 200\nkey down RETURN\nkey up RETURN\nwait 100\n"
                                                             : "";
  }
  // The field's text replaced by `text`; the field keeps the focus until the next click elsewhere.
  void typeInto(const std::string& element, const std::string& text) {
    script("click " + pointText(centreOf(element)) + "\nkey down CONTROL\nkey down A\nkey up A\nkey up CONTROL\ntype " +
           text + "\nwait 100\n");
    ASSERT_TRUE(runFor(300));
  }
  void screenshot(const char* name) {
    script("screenshot " + (testsupport::binaryDir() / name).string() + "\nwait 100\n");
    ASSERT_TRUE(runFor(200));
  }
  // The demo song's video at 176 x 128 and 8 pictures a second, with its sound.
  void expectSong(const std::string& file, const char* format, const char* videoCodec, const char* audioCodec) {
    SCOPED_TRACE(file);
    const auto p = testsupport::probeVideo(host(file));
    ASSERT_TRUE(p.opened);
    EXPECT_EQ(p.format, format);
    EXPECT_EQ(p.videoCodec, videoCodec);
    EXPECT_EQ(p.width, 176);
    EXPECT_EQ(p.height, 128);
    EXPECT_DOUBLE_EQ(p.framesPerSecond, 8.0);
    EXPECT_EQ(p.pictures, 110);
    EXPECT_NEAR(p.seconds, 13.75, 0.2);
    EXPECT_EQ(p.audioCodec, audioCodec);
    EXPECT_EQ(p.sampleRate, 44100);
    EXPECT_EQ(p.channels, 2);
  }
  // A folder the program may not write into, holding an older video.
  void lockedFolderWithAnOldVideo() {
    std::filesystem::create_directories(host("Locked"));
    ASSERT_TRUE(plat::files::writeAll("C:\\Quelbo\\Locked\\old.avi", "the old video"));
    ::chmod(host("Locked").c_str(), 0555);
  }
  // The smallest pictures, so the render is short.
  void smallestPictures() {
    video().userWidth = 160;
    video().userHeight = 120;
    video().userFPS = 1;
  }
  // The export scene opened from the file menu.
  void openExport(Installation which = Installation::Fresh) {
    startedOn(which, false);
    ASSERT_TRUE(runFor(300));
    menuEntry(4);
    ASSERT_TRUE(shown("VIDEOEXPORT")) << "the file menu's video entry did not open the export";
  }
};

TEST_F(VideoExportScene, TheDemoSongBecomesAnAviAndAWmvThatPlayersRead) {
  openExport();
  screenshot("video-export.png");
  click("VE_ADVANCED");
  ASSERT_TRUE(shown("VIDEOEXPORTADVANCED"));
  // Small and few pictures: 170 x 130 become 176 x 128.
  // A rate beyond the limit is clamped by a click beside the fields, and shown so.
  typeInto("VA_FRAMERATE", "75");
  const plat::Point box = centreOf("VA_AUDIOCHECKBOX");
  script("click " + pointText({box.x - 25, box.y}) + "\nwait 100\n");  // the scene's background
  ASSERT_TRUE(runFor(300));
  EXPECT_EQ(video().userFPS, 50);
  EXPECT_EQ(main->appMaster()->TextEdit_GetText(main->appMaster()->GetElementIndex("VA_FRAMERATE")), "50");
  typeInto("VA_WIDTH", "170");
  typeInto("VA_HEIGHT", "130");
  typeInto("VA_FRAMERATE", "8");
  click("VA_BACKGROUND");
  EXPECT_EQ(video().userWidth, 176);
  EXPECT_EQ(video().userHeight, 128);
  EXPECT_EQ(video().userFPS, 8);
  screenshot("video-export-advanced.png");
  click("VA_CLOSE");
  typeInto("VE_PATH", "C:\\Quelbo\\MIXWAVES\\demo");
  testsupport::ProgramWorld::forgetEngineCalls();
  click("VE_START", 2000);
  EXPECT_EQ(engineCalls({"BeginLive3DExport"}).size(), 1u) << "one press, one export";
  EXPECT_FALSE(main->services().windows.progressWindow().loaded()) << "the progress window goes at the end";
  // The end is told, with the file written.
  ASSERT_TRUE(noticeShown());
  EXPECT_EQ(textShown("DB_LABEL2"), "The video was written to\r\nC:\\Quelbo\\MIXWAVES\\demo.avi");
  screenshot("video-export-written.png");
  click("DB_BUTTON1");
  EXPECT_FALSE(noticeShown());
  EXPECT_TRUE(shown("VIDEOEXPORT")) << "the export scene stays";

  // Eight bars at the base tempo: 13.71 s, 110 pictures at 8 a second.
  expectSong("MIXWAVES/demo.avi", "avi", "cinepak", "pcm_s16le");
  // The same song as a WMV with the first profile.
  click("VE_ADVANCED");
  click("VA_MEDIAEXPORT");
  const plat::Point list = centreOf("VA_LIST");
  script("click " + pointText({list.x, list.y - 58}) + "\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  EXPECT_EQ(video().chosenProfile, "Web video (256 kbit/s)");
  screenshot("video-export-wmv.png");
  click("VA_OK", 4000);
  EXPECT_EQ(engineCalls({"BeginLive3DExport"}).size(), 1u) << "the settings' Export exports once";
  ASSERT_TRUE(noticeShown());
  click("DB_BUTTON1");
  EXPECT_EQ(video().finalPath, "C:\\Quelbo\\MIXWAVES\\demo.wmv");
  expectSong("MIXWAVES/demo.wmv", "asf", "wmv2", "wmav2");
  EXPECT_FALSE(video().exportingVideo) << "nothing left for the main loop to follow";
  for (const char* temp : {"videoTemp.avi", "videoIntTemp.avi", "videoComTemp.wmv"})
    EXPECT_FALSE(plat::files::fileExists(plat::files::workingFile(temp))) << temp;
}

// A WMV export on first use, before any profile was picked: the first
// profile serves, and the list marks it.
TEST_F(VideoExportScene, AWmvExportOnFirstUseUsesTheFirstProfile) {
  openExport();
  video().userWidth = 160;
  video().userHeight = 120;
  video().userFPS = 1;
  click("VE_ADVANCED");
  click("VA_MEDIAEXPORT");
  EXPECT_FALSE(video().chosenProfile.empty());
  EXPECT_EQ(main->appMaster()->List_GetSelectedIndex(video().LIST_I), 0) << "the list shows the profile in use";
  click("VA_OK", 4000);
  ASSERT_TRUE(noticeShown());
  EXPECT_EQ(textShown("DB_LABEL2"), "The video was written to\r\n" + video().finalPath) << "the export worked";
  EXPECT_TRUE(plat::files::fileExists(video().finalPath)) << video().finalPath;
}

// A long export shows its progress picture by picture, and its Cancel stops
// it: the file of that name stays as it was, with no working file left and
// nothing said. Again on the next day's start, under another name.
TEST_F(VideoExportScene, CancelStopsALongExportAndKeepsTheOlderFile) {
  const std::string old = "an older video, kept when the new one is stopped";
  const auto stopAnExport = [&](const std::string& name) {
    const std::string target = "C:\\Quelbo\\MIXWAVES\\" + name + ".avi";
    ASSERT_TRUE(plat::files::writeAll(target, old));
    // Many small pictures: the render takes far longer than the half second before the window shows.
    video().userWidth = 160;
    video().userHeight = 120;
    video().userFPS = 50;
    const plat::Point cancel = progressCancelButton(static_cast<plat::gui::Hwnd>(
        main->appMaster()->GetSceneWindowHwnd(main->appMaster()->GetSceneIndex("DIALOGBOX"))));
    typeInto("VE_PATH", target);
    const VerlaufForm& window = main->services().windows.progressWindow();
    script("click " + pointText(centreOf("VE_START")) + "\n" + yesWhereAsked() + "wait 1000\nclick " +
           pointText(cancel) + "\nwait 300\n");
    ASSERT_TRUE(runFor(2000));
    EXPECT_TRUE(window.CancelClick) << "the progress window was not there to cancel";
    EXPECT_GT(window.awert, 0.05) << "the bar did not move with the pictures";
    EXPECT_TRUE(window.TimeLeft.Caption.ends_with(" s left")) << "the window did not say the time left";
    EXPECT_LT(window.awert, 0.6) << "the export was not stopped while rendering";
    EXPECT_FALSE(window.loaded());
    std::string kept;
    ASSERT_TRUE(plat::files::readAll(target, kept));
    EXPECT_TRUE(kept == old) << "a stopped export replaced the file";
    for (const char* temp : {"videoTemp.avi", "videoIntTemp.avi", "videoComTemp.wmv"})
      EXPECT_FALSE(plat::files::fileExists(plat::files::workingFile(temp))) << temp;
    EXPECT_FALSE(noticeShown()) << "a stopped export is no failure to tell of";
    EXPECT_TRUE(shown("VIDEOEXPORT")) << "the export scene stays";
  };
  openExport();
  stopAnExport("فيديو طويل جدا مع اسم طويل للتصدير");
  restart();
  menuEntry(4);
  ASSERT_TRUE(shown("VIDEOEXPORT"));
  stopAnExport("とても長い曲のビデオ mit einem langen Namen äöü");
}

// A video made into folders 30 deep named in several scripts: the path
// typed, the progress and the notice naming the file show whole (the
// program's own check of each step), and the file is written there.
TEST_F(VideoExportScene, AVideoIntoADeepFolderOfLongNamesShowsItsPathWhole) {
  const char* const kNames[] = {
      "演唱会的现场录音第二天晚上的演出",
      "تسجيل الحفلة الثانية "
      "في النادي",
      "การแสดงสดคืนที่สอง",
      "दूसरी रात का संगीत कार"
      "्यक्रम",
      "🎤🎸🥁 live 👩🏽‍🎤 night two 🇻🇳",
      "Hòa táu đêm thứ hai ở câu lạc bộ",
  };
  std::string path = "C:\\Quelbo\\Videos";
  for (int level = 0; level < 30; ++level) path += "\\" + std::string(kNames[level % std::size(kNames)]);
  std::filesystem::create_directories(plat::files::toHost(path));
  openExport();
  video().userWidth = 160;
  video().userHeight = 120;
  video().userFPS = 1;
  // Typed a folder a step, as a person types it.
  std::string typing =
      "click " + pointText(centreOf("VE_PATH")) + "\nkey down CONTROL\nkey down A\nkey up A\n" + "key up CONTROL\n";
  for (std::size_t at = 0; at < path.size();) {
    const std::size_t end = std::min(path.find('\\', at + 1), path.size());
    typing += "type " + path.substr(at, end - at) + "\nwait 10\n";
    at = end;
  }
  script(typing + "type \\the night's video\nwait 100\n");
  ASSERT_TRUE(runFor(1000));
  click("VE_START", 2000);
  EXPECT_TRUE(std::filesystem::exists(plat::files::toHost(path + "\\the night's video.avi")));
  ASSERT_TRUE(noticeShown());
  EXPECT_EQ(textShown("DB_LABEL2"), "The video was written to\r\n" + path + "\\the night's video.avi");
}

// Exports on a fresh and on a used installation, each made twice in a row on
// the used one: the second over what the first left.
class VideoExportOn : public VideoExportScene, public ::testing::WithParamInterface<Installation> {};
INSTANTIATE_TEST_SUITE_P(Installations, VideoExportOn, ::testing::ValuesIn(kBothInstallations), installationName);

TEST_P(VideoExportOn, AnExportIntoAReadOnlyFolderKeepsTheOldFileAndSaysSo) {
  openExport(GetParam());
  lockedFolderWithAnOldVideo();
  smallestPictures();
  typeInto("VE_PATH", "C:\\Quelbo\\Locked\\old.avi");
  repeated(timesOn(GetParam()), [&](int time) {
    click("VE_START", 2000);
    std::string kept;
    ASSERT_TRUE(plat::files::readAll("C:\\Quelbo\\Locked\\old.avi", kept));
    EXPECT_TRUE(kept == "the old video");
    EXPECT_TRUE(noticeShown()) << "the failure is told";
    if (time == 1 && GetParam() == Installation::Fresh) screenshot("video-export-failed.png");
    click("DB_BUTTON1");
    EXPECT_FALSE(noticeShown());
  });
}

// A video that cannot be written is told as it is: a name longer than a
// file name may be is refused at Export, before the song is rendered for
// nothing; a folder that takes no file says whether an older video of that
// name was kept or none was written.
TEST_F(VideoExportScene, AVideoThatCannotBeWrittenSaysWhy) {
  struct Case {
    const char* what;
    std::string path;
    bool older;       // a video of that name was there before
    const char* key;  // the notice's text
    bool rendered;    // the song's pictures were made
  };
  const std::string longName(90, 'x');
  const std::string thai = "\xE0\xB8\x89\xE0\xB8\xB4\xE0\xB9\x88\xE0\xB8\x87";  // 12 bytes, one syllable
  std::string tooLong;
  for (int i = 0; i < 21; ++i) tooLong += thai;
  const Case cases[] = {
      {"a typed name too long", "C:\\Quelbo\\VIDEO\\" + tooLong + ".avi", false, "M_NAME_TOO_LONG", false},
      {"a locked folder, no older video", "C:\\Quelbo\\Locked\\new.avi", false, "M_VIDEOEXPORT_NOT_WRITTEN", true},
      {"a locked folder over an older video", "C:\\Quelbo\\Locked\\old.avi", true, "M_VIDEOEXPORT_FAILED", true},
  };
  lockedFolderWithAnOldVideo();
  openExport();
  smallestPictures();
  // A name too long for the file system is no file there, and no error.
  const auto there = [](const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(plat::files::toHost(path), ec);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(there(c.path), c.older);
    typeInto("VE_PATH", c.path);
    engineCalls({});
    click("VE_START", 2000);
    EXPECT_EQ(!engineCalls({"SeekToBar"}).empty(), c.rendered);
    ASSERT_TRUE(noticeShown()) << "the failure is not told";
    const std::string told = textShown("DB_LABEL2");
    EXPECT_EQ(told.substr(0, told.find("\r\n")), main->appMaster()->GetKonstante(c.key));
    EXPECT_EQ(there(c.path), c.older);
    keys("key down RETURN\nkey up RETURN\n");
  }
}

// A close request while a long export is rendered (the desktop's close, the
// end of a session) lets the video be finished first, as a mix save and a
// WAV export are: the program then ends, the video whole in place of the
// older file.
TEST_F(VideoExportScene, AClosingRequestDuringALongExportLetsItFinishFirst) {
  const std::string target =
      "C:\\Quelbo\\MIXWAVES\\\xD0\xB7\xD0\xB0\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C while exported.avi";
  ASSERT_TRUE(plat::files::writeAll(target, "an older video"));
  openExport();
  // Many small pictures: the render takes far longer than the half second before the window shows.
  video().userWidth = 160;
  video().userHeight = 120;
  video().userFPS = 50;
  typeInto("VE_PATH", target);
  script("click " + pointText(centreOf("VE_START")) + "\n" + yesWhereAsked() + "wait 600\nquit\n");
  EXPECT_FALSE(runFor(60000)) << "the program did not end after the export";
  const auto p = testsupport::probeVideo(plat::files::toHost(target));
  EXPECT_TRUE(p.opened) << "the export was dropped";
  EXPECT_GT(p.pictures, 500) << "the video is not whole";
}

// A path typed as the host writes it ("/home/me/...") is taken as the file
// dialogs take it: the video goes there, and an earlier export under the
// default name stays as it was.
TEST_P(VideoExportOn, AHostPathTypedIntoTheFieldIsWhereTheVideoGoes) {
  openExport(GetParam());
  video().userWidth = 160;
  video().userHeight = 120;
  video().userFPS = 1;
  const std::filesystem::path own = root.path() / "own videos";
  std::filesystem::create_directories(own);
  const std::string earlier = "an earlier export under the default name";
  const std::string byDefault = "C:\\Quelbo\\VIDEO\\start_Video.avi";
  std::filesystem::create_directories(plat::files::toHost(byDefault).parent_path());
  ASSERT_TRUE(plat::files::writeAll(byDefault, earlier));
  const std::filesystem::path target = own / "\xE6\x9B\xB2 typed as the host writes it.avi";
  typeInto("VE_PATH", target.string());
  repeated(timesOn(GetParam()), [&](int) {
    click("VE_START", 3000);
    EXPECT_TRUE(testsupport::probeVideo(target).opened) << "the video is not where the path says";
    std::string kept;
    EXPECT_TRUE(plat::files::readAll(byDefault, kept) && kept == earlier) << "the earlier export was replaced";
    ASSERT_TRUE(noticeShown()) << "the end is not told";
    EXPECT_EQ(textShown("DB_LABEL2").rfind("The video was written to\r\n", 0), 0u) << textShown("DB_LABEL2");
    click("DB_BUTTON1");
  });
}

}  // namespace
