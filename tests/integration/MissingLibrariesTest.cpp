// The outside libraries a feature loads on its first use, missing from the
// machine: the feature tells the person as it tells its other failures, the
// program goes on, and the feature works once the library is there.
#include <functional>

extern "C" {
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "ProgramFixture.h"
#include "features/generators/qB_VoiceGenerator.h"
#include "features/message/qb_Message.h"
#include "features/video/qb_VideoExport.h"
#include "platform/files/SharedLibraries.h"
#include "platform/xvoice/SpeechControl.h"

using namespace programtest;

namespace {

namespace fs = std::filesystem;
using plat::files::SharedLibraries;

class MissingLibraries : public DemoSongProgramTest {
 protected:
  void TearDown() override {
    SharedLibraries::countAsMissing({});
    DemoSongProgramTest::TearDown();
  }
  void input(const std::string& lines, uint32_t ms = 300) {
    script(lines + "wait 100\n");
    ASSERT_TRUE(runFor(ms));
  }
  void clickOn(const std::string& element, uint32_t ms = 300) {
    input("click " + pointText(centreOf(element)) + "\n", ms);
  }
  // The song exported as the smallest video: what the end told.
  std::string exportVideo() {
    menuEntry(4);
    auto& video = *main->features().find<qb_VideoExport>();
    video.userWidth = 160;
    video.userHeight = 120;
    video.userFPS = 1;
    clickOn("VE_START", 2000);
    const std::string told = lastNotice();
    clickOn("VE_CLOSE");
    return told;
  }
  // A sound's address dropped from a browser onto the track window: what the drop told.
  std::string dropAddress(int n) {
    const fs::path sound = root.path() / ("beat" + std::to_string(n) + ".wav");
    fs::copy_file(testsupport::binaryDir() / "demo-root" / "c" / "Quelbo" / "Morvel4" / "Program" / "metro.wav", sound,
                  fs::copy_options::overwrite_existing);
    const plat::Point centre = centreOf("MA_TRACKWINDOW");
    plat::gui::ws().injectMouseMove(centre);
    plat::gui::ws().injectDrop(centre, "file://" + sound.string(), true);
    EXPECT_TRUE(runFor(1000));
    return lastNotice();
  }
  // The voices the voice generator lists; PLAY and STOP pressed on it.
  // Each notice a gesture brings is closed, as a person would.
  int32_t voicesListed() {
    clickOn("MA_VOICEGENERATOR");
    lastNotice();
    qB_VoiceGenerator& voice = *main->features().find<qB_VoiceGenerator>();
    const int32_t listed = main->appMaster()->List_GetListCount(voice.VOICELIST_I);
    clickOn("VG_PLAY");
    lastNotice();
    clickOn("VG_STOP");
    EXPECT_FALSE(voice.isSpeaking) << "PLAY is left on";
    return listed;
  }
  // The notice on the screen, closed; "" when none shows.
  std::string lastNotice() {
    auto* message = main->features().find<qb_Message>();
    if (message == nullptr || !message->messageInUse) return "";
    const std::string told = textShown("DB_LABEL2");
    input("key down RETURN\nkey up RETURN\n");
    return told;
  }
  static bool says(const std::string& told, const std::string& words) { return told.find(words) != std::string::npos; }
};

// Each library that a feature loads on its first use: with it missing, the
// feature's gesture tells the person what the feature tells of the same
// failure from any other cause (a video not written, a download that did
// not come; the voice generator without its speech control lists no voice,
// as it does wherever the control cannot be made), and the program goes on;
// with the library there the same gesture works (where the feature can
// come back to it within a run). A library the feature loaded before counts
// as missing too, so each case is the feature's use on a machine without it.
TEST_F(MissingLibraries, AFeatureWhoseLibraryCannotBeLoadedTellsItAndTheProgramGoesOn) {
  started(false);
  ASSERT_TRUE(runFor(300));
  MCAppMaster2& m = *main->appMaster();
  int drops = 0;
  const struct {
    const char* feature;
    std::vector<std::string> libraries;
    std::function<void(bool missing)> use;
  } cases[] = {
      {"video export",
       {"libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
        "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR)},
       [&](bool missing) {
         const std::string told = exportVideo();
         EXPECT_TRUE(says(told, m.GetKonstante(missing ? "M_VIDEOEXPORT_NOT_WRITTEN" : "M_VIDEOEXPORT_DONE")))
             << "told: " << told;
       }},
      {"download of a dropped address",
       {"libcurl.so.4"},
       [&](bool missing) {
         const std::string told = dropAddress(++drops);
         EXPECT_EQ(told.empty(), !missing) << "told: " << told;
         EXPECT_TRUE(missing ||
                     fs::exists(root.path() / "c" / "Quelbo" / "WEBWAVES" / ("beat" + std::to_string(drops) + ".wav")));
       }},
      // Its scene lists the voices at its first display, which comes once.
      {"voice generator",
       {"libespeak-ng.so.1"},
       [&](bool missing) {
         if (missing) {
           EXPECT_EQ(voicesListed(), 0);
         }
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feature);
    SharedLibraries::countAsMissing(c.libraries);
    c.use(true);
    SharedLibraries::countAsMissing({});
    c.use(false);
  }
}

// The voice generator on a machine without its speech library, on a fresh
// installation and again after a new start: its first showing says once why
// no voice is listed, naming the library, and each gesture that would need
// a voice is refused with that reason, no name asked for and nothing saved.
TEST_F(MissingLibraries, TheVoiceGeneratorWithoutItsSpeechLibrarySaysWhyAndRefusesWhatItCannotDo) {
  SharedLibraries::countAsMissing({plat::xvoice::kSpeechLibrary});
  const fs::path saved = root.path() / "c" / "Quelbo" / "RECSAV";
  const auto voiceFiles = [&] {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(saved, ec))
      n += e.path().filename().string().rfind("voice_", 0) == 0 ? 1 : 0;
    return n;
  };
  for (const bool again : {false, true}) {
    SCOPED_TRACE(again ? "after a new start" : "on a fresh installation");
    if (again)
      restart();
    else
      started(false);
    ASSERT_TRUE(runFor(300));
    MCAppMaster2& m = *main->appMaster();
    const std::string reason = m.GetKonstante("M_NO_SPEECH");
    ASSERT_FALSE(reason.empty());
    const auto toldWhy = [&](const std::string& told) {
      return says(told, reason) && says(told, plat::xvoice::kSpeechLibrary);
    };
    const int filesBefore = voiceFiles();
    const struct {
      const char* gesture;
      std::function<void()> make;
      bool tells;
    } rows[] = {
        {"the scene's first showing", [&] { clickOn("MA_VOICEGENERATOR"); }, true},
        {"Play", [&] { clickOn("VG_PLAY"); }, true},
        {"Ctrl+S", [&] { input("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n"); }, true},
        {"the menu's Save sample", [&] { chooseFromMenu(centreOf("VG_VOICELIST"), 3, 4); }, true},
        {"the scene shown again",
         [&] {
           showScene("MAIN");
           clickOn("MA_VOICEGENERATOR");
         },
         false},
    };
    for (const auto& row : rows) {
      SCOPED_TRACE(row.gesture);
      row.make();
      const std::string told = lastNotice();
      if (row.tells) {
        EXPECT_TRUE(toldWhy(told)) << "told: " << told;
      } else {
        EXPECT_EQ(told, "");
      }
      // Whatever the notice was, Return answered it: a name asked for would now be taken.
      ASSERT_TRUE(runFor(300));
      EXPECT_EQ(voiceFiles(), filesBefore) << "a sample was saved";
      qB_VoiceGenerator& voice = *main->features().find<qB_VoiceGenerator>();
      EXPECT_FALSE(voice.isSpeaking);
      EXPECT_FALSE(voice.isSaving);
      EXPECT_EQ(m.GetButtonState(voice.PLAY_I), "passive");
    }
  }
}

}  // namespace
