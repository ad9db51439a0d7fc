// The start-up on the demo installation: its steps in order as the engine and
// the controllers see them, the short scene list of other Windows versions,
// a second instance, the first start that builds the graphics block, and the
// minimum-resolution exit.
#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "ProgramFixture.h"
#include "app/FeatureRowSkin.h"
#include "app/FeatureTable.h"
#include "control/ArrangerController.h"
#include "platform/gui/HeadlessBackend.h"
#include "platform/language/LanguageLibrary.h"
#include "platform/loadimage/LoadImage.h"
#include "platform/msgbox/MessageBox.h"
#include "skin/database/TextMaster.h"
#include "support/DemoInstallation.h"

using namespace programtest;

namespace {

TEST_F(ProgramTest, StartUpRunsItsStepsInOrder) {
  UniMatrix& m = make();
  ASSERT_TRUE(m.StartUp());
  EXPECT_TRUE(endedWith.empty());

  // Every present controller's FirstInit, in the start-up's order, before any SecondInit.
  EXPECT_EQ(
      entries("FirstInit "),
      (Log{"FirstInit qb_3DStudio", "FirstInit qb_Arranger", "FirstInit qb_BassGenerator", "FirstInit qb_DrumMatrix",
           "FirstInit qb_DrumPads", "FirstInit qb_HyperGenerator", "FirstInit qb_Impressum", "FirstInit qb_Mixer",
           "FirstInit qb_RecordingStudio", "FirstInit qb_SampleEditor", "FirstInit qb_SamplePool",
           "FirstInit qb_VideoExport", "FirstInit qB_VoiceGenerator", "FirstInit qb_Message",
           "FirstInit qb_NoiseGenerator", "FirstInit qb_ShortCuts", "FirstInit qb_Options"}));
  const auto firstSecond = std::find_if(log.begin(), log.end(), [](auto& l) { return l.rfind("SecondInit", 0) == 0; });
  const auto lastFirst = std::find(log.rbegin(), log.rend(), "FirstInit qb_Options");
  ASSERT_NE(firstSecond, log.end());
  EXPECT_LT(std::distance(log.begin(), lastFirst.base()), std::distance(log.begin(), firstSecond) + 1);

  // The first four scenes' owners, the dialog and shortcut controllers, the
  // options; on the NT family the generators and the effects studio last.
  const Log second = entries("SecondInit ");
  ASSERT_GE(second.size(), 11u);
  EXPECT_EQ(Log(second.begin(), second.begin() + 6),
            (Log{"SecondInit qb_Arranger", "SecondInit qb_SamplePool", "SecondInit qb_3DStudio",
                 "SecondInit qb_Message", "SecondInit qb_ShortCuts", "SecondInit qb_Options"}));
  EXPECT_EQ(Log(second.end() - 5, second.end()),
            (Log{"SecondInit qb_BassGenerator", "SecondInit qb_NoiseGenerator", "SecondInit qb_DrumMatrix",
                 "SecondInit qb_HyperGenerator", "SecondInit qb_SampleEditor"}));
  // The remaining scenes' owners that always initialise at a scene's first load.
  for (const char* owner : {"SecondInit qb_DrumPads", "SecondInit qb_RecordingStudio", "SecondInit qb_Mixer"})
    EXPECT_EQ(std::count(second.begin(), second.end(), owner), 1) << owner;

  // The engine: block folders, tempo, start, arranger window, views, the nine
  // flag-word registrations, matrix colours, clip and wave files, then the
  // arranger refresh and the second placement.
  EXPECT_TRUE(inOrder(engineCallNames(), {"SetPathForBlockType",
                                          "SetPathForBlockType",
                                          "SetMasterBeatRate",
                                          "DoAudioProxyInit",
                                          "MoveArranger",
                                          "SetArrangerParent",
                                          "Do3DInit",
                                          "CreateArchiveView",
                                          "SetDragAndDropFlags",
                                          "SetSceneClipFlags",
                                          "SetContexMenuFlags",
                                          "SetArchiveMouseFlags",
                                          "SetArrangerMouseFlags",
                                          "SetPositionFlags",
                                          "SetScrollFlags",
                                          "SetQuickTippFlag",
                                          "SetShownNumberFlag",
                                          "SetMatrixDefaultColor",
                                          "SetMatrixDefaultColor",
                                          "SetMatrixDefaultColor",
                                          "SetRawClipName",
                                          "SetMetronomeWave",
                                          "SetCountInWave",
                                          "SetTuneAFile",
                                          "SendProxyCommand",
                                          "MoveArranger"}))
      << ::testing::PrintToString(engineCallNames());
  const Log calls = plat::audioengine::recordedCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SendProxyCommand,UpdateArranger,0"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SetMatrixDefaultColor,2,33"), calls.end());

  // The values the start-up set.
  const AppState& s = m.state();
  EXPECT_EQ(s.ProgramFolder, kProgramFolder);
  EXPECT_EQ(s.ProductId, "QuelboMorvel4Respun");
  EXPECT_EQ(s.AppTitle, "Morvel Quelbo 4");
  EXPECT_EQ(s.ScreenWidthPixels, 1024);
  EXPECT_EQ(s.ScreenHeightTwips, 768 * 15);
  EXPECT_EQ(s.MixFolder, "C:\\Quelbo\\Mix\\");
  EXPECT_EQ(s.LastImportFolder, "c:\\");
  EXPECT_EQ(s.CurrentMixName, "Start");
  EXPECT_EQ(s.TrackCount, 48);
  EXPECT_EQ(s.BlockALast + 1, s.BlockBFirst);
  EXPECT_EQ(m.organizer().actualScene(), "MAIN");
  EXPECT_EQ(plat::language::GetString("QuelboMainApp", "T_LanguageId"), "1");
  for (const char* folder : {"Mix", "MIXWAVES", "Background", "VIDEO"})
    EXPECT_TRUE(std::filesystem::is_directory(root.path() / "c" / "Quelbo" / folder)) << folder;
  // The surface is locked until the main loop starts, which unlocks it.
  EXPECT_TRUE(m.appMaster()->SurfaceLocked);
}

// A fresh installation has no graphics block: the first start reads every
// picture file and saves the block, and holds no more pictures decoded than
// a start that found the block (which reads each only when drawn): not
// after the start, nor at any moment while it builds the block.
TEST_F(ProgramTest, AFirstStartThatBuildsTheGraphicsBlockHoldsThePicturesAsALaterStartDoes) {
  const std::filesystem::path block = program() / "Skin" / "grafike";
  testsupport::forgetGraphicsBlock(program());
  ASSERT_TRUE(make().StartUp());
  EXPECT_TRUE(std::filesystem::exists(block / "data00.bin"));
  const plat::loadimage::ImageLibrary& pictures = plat::loadimage::library();
  EXPECT_GT(pictures.fileLoads(), 1000);
  EXPECT_LT(pictures.held().decoded, 100u) << "of " << pictures.pictureCount() << " pictures";
  std::uintmax_t blockBytes = 0;
  for (const auto& f : std::filesystem::directory_iterator(block))
    if (f.path().filename().string().rfind("data", 0) == 0 && f.path().extension() == ".bin")
      blockBytes += std::filesystem::file_size(f.path());
  EXPECT_LT(pictures.peakHeldBytes(), blockBytes / 8) << "of " << blockBytes << " bytes in the block";
}

TEST_F(ProgramTest, OtherWindowsVersionsLoadTheShortSceneListAndSkipTheLateInits) {
  UniMatrix& m = make();
  facts().version = [] { return 0x00000006u; };  // major 6: a version word outside the NT family's three
  ASSERT_TRUE(m.StartUp());
  EXPECT_FALSE(plat::text::equalsNoCase(m.state().WindowsVersion, "WINXP"));
  const Log second = entries("SecondInit ");
  for (const char* late : {"SecondInit qb_BassGenerator", "SecondInit qb_NoiseGenerator",
                           "SecondInit qb_HyperGenerator", "SecondInit qb_SampleEditor"})
    EXPECT_EQ(std::count(second.begin(), second.end(), late), 0) << late;
  // The drum pads and the mixer's effects page are loaded at start all the same.
  EXPECT_EQ(std::count(second.begin(), second.end(), "SecondInit qb_DrumPads"), 1);
  EXPECT_EQ(std::count(second.begin(), second.end(), "SecondInit qb_Mixer"), 1);
  EXPECT_EQ(std::count(second.begin(), second.end(), "SecondInit qb_RecordingStudio"), 0);
}

TEST_F(ProgramTest, ASecondInstanceEndsAtOnce) {
  const std::size_t windowsBefore = plat::gui::ws().children(0).size();
  UniMatrix& m = make();
  facts().otherInstanceRunning = [] { return true; };
  EXPECT_FALSE(m.StartUp());
  EXPECT_EQ(endedWith, std::vector<int32_t>{0});
  EXPECT_EQ(m.appMaster(), nullptr);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(plat::audioengine::recordedCalls().empty());
  EXPECT_EQ(plat::gui::ws().children(0).size(), windowsBefore);
}

// What a person tries once the program has started, to see whether the
// edited skin left it dead.
struct Gesture {
  const char* button;      // a main-scene button clicked on the main scene
  const char* scene;       // the scene it switches to
  const char* tab;         // a button of that scene clicked then (a page's tab), or none
  const char* background;  // right-pressed on its free space: the scene's menu opens; none: the switch is all
};

struct SkinAndRowsCase {
  const char* name;
  const char* file;  // in the program's Skin folder; "" leaves the demo skin whole
  const char* cut;   // taken out of the file
  const char* said;  // the line the start says on standard error; "" for none
  Gesture tried;     // dead exactly when the start says a line
};

class SkinAndRowsTest : public ProgramTest, public ::testing::WithParamInterface<SkinAndRowsCase> {
 protected:
  // Whether the gesture does what a person expects of it, a second time too.
  bool works(const Gesture& g) { return worksOnce(g) && worksOnce(g); }
  bool worksOnce(const Gesture& g) {
    main->organizer().SzenenUmschalten("MAIN");
    EXPECT_TRUE(runFor(300));
    clickOn(g.button);
    if (!plat::text::equalsNoCase(main->organizer().actualScene(), g.scene)) return false;
    // Its button lights alone.
    MCAppMaster2& skin = *main->appMaster();
    const int32_t clicked = skin.GetElementIndex(g.button);
    for (const ArrangerController::SceneButton& b : main->features().published<ArrangerController>()->sceneButtons)
      if (b.element != clicked && b.scene->shows == SceneShows::Screen &&
          plat::text::equalsNoCase(skin.GetButtonState(b.element), "active"))
        return false;
    if (g.background == nullptr) return true;
    if (g.tab != nullptr) clickOn(g.tab);
    const std::optional<plat::Point> spot = freeSpotIfAny(g.background);
    if (!spot) return false;
    auto& menus = main->appMaster()->InterfaceObject.activeContextFormColl;
    script("move " + pointText(*spot) + "\ndown right\nup right\nwait 100\n");
    EXPECT_TRUE(runFor(300));
    const bool opened = menus.size() == 1;
    script("key down ESCAPE\nkey up ESCAPE\nwait 100\n");
    EXPECT_TRUE(runFor(300));
    return opened;
  }
};

// The start checks the skin against the feature table: a piece a row needs
// that the skin leaves out is one line on standard error naming the row,
// and the program starts all the same; where the line is, the program then
// fails a person, and where nothing fails, the start says nothing.
TEST_P(SkinAndRowsTest, TheStartSaysExactlyWhatTheSkinLeavesDead) {
  const SkinAndRowsCase& c = GetParam();
  if (*c.file != '\0') {
    const std::filesystem::path file = program() / "Skin" / c.file;
    std::ostringstream read;
    read << std::ifstream(file, std::ios::binary).rdbuf();
    std::string bytes = read.str();
    const std::size_t at = bytes.find(c.cut);
    ASSERT_NE(at, std::string::npos) << c.cut;
    bytes.erase(at, std::string_view(c.cut).size());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
  // A skin the start finds wanting fails a person, and the program's own
  // promises may say so too (texts of a page without a window show nowhere);
  // where the start says nothing, they hold.
  UniMatrix& m = make(true, *c.said == '\0');
  ::testing::internal::CaptureStderr();
  const bool started = m.StartUp();
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(started);
  Log lines;
  for (const std::string& line : plat::text::splitLines(said))
    if (line.find("the skin and the feature table disagree") != std::string::npos) lines.push_back(line);
  if (*c.said == '\0') {
    EXPECT_EQ(lines, Log{});
  } else {
    EXPECT_EQ(lines, Log{std::string("quelbo: the skin and the feature table disagree: ") + c.said});
  }
  m.organizer().SzenenUmschalten("MAIN");
  m.InitLoopState();
  ASSERT_TRUE(runFor(300));
  EXPECT_EQ(works(c.tried), *c.said == '\0') << (*c.said == '\0' ? "dead, and the start said nothing" : "works");
}

constexpr Gesture kMixerMenu{"MA_MIXER", "MIXER", nullptr, "MX_EFF_BACKGROUND"};
constexpr Gesture kBoosterMenu{"MA_MIXER", "MIXER", "MX_EFF_BOOSTER", "MX_BO_BACKGROUND"};
constexpr Gesture kStudioMenu{"MA_FXSTUDIO", "FXBOX", nullptr, "FX_BACKGROUND"};
constexpr Gesture kEqMenu{"MA_FXSTUDIO", "FXBOX", "FX_FXEQ", "FX_BG_EQ"};
constexpr Gesture kRecordingMenu{"MA_RECORDINGSTUDIO", "RECORDINGSTUDIO", nullptr, "RS_BACKGROUND"};
constexpr Gesture kTakesMenu{"MA_RECORDINGSTUDIO", "RECORDINGSTUDIO", nullptr, "RS_REC_BACKGROUND"};

INSTANTIATE_TEST_SUITE_P(
    Start, SkinAndRowsTest,
    ::testing::Values(
        SkinAndRowsCase{"DemoSkin", "", "", "", kEqMenu},
        SkinAndRowsCase{"SceneWithoutItsMenu",
                        "voicegenerator.xml",
                        "CONTEXTMENU=\"MA_VOICEGENERATOR_CM\"",
                        "qB_VoiceGenerator: menu MA_VOICEGENERATOR_CM is named by no CONTEXTMENU special of scene "
                        "VOICEGENERATOR's file Skin\\voicegenerator.xml",
                        {"MA_VOICEGENERATOR", "VOICEGENERATOR", nullptr, "VG_BACKGROUND"}},
        SkinAndRowsCase{"SceneButtonOutOfTheGroup", "main.xml", "member02=\"MA_MIXER\"",
                        "qb_Mixer: button MA_MIXER is no member of MA_SCENES_GROUP", kMixerMenu},
        // The scenes shown by their pages: the scene's own file where it shows
        // (the effects and recording studios' upper half), each page the
        // controller shows, and not the mixer's scene, which only hosts them.
        SkinAndRowsCase{"MixerSceneMenu", "mixer.xml", "CONTEXTMENU=\"MA_MIXER_CM\"", "", kMixerMenu},
        SkinAndRowsCase{"MixerSceneWindow", "Quelbo1024.xml",
                        "<WINDOW LEFT=\"0\" TOP=\"160\" WIDTH=\"410\" HEIGHT=\"650\" WINDOWNAME=\"MIXER\"/>", "",
                        kMixerMenu},
        SkinAndRowsCase{"MixerButtonFunction",
                        "main.xml",
                        "<FUNCTION FUNCTIONNAME=\"SCENE\" FUNCTIONVALUE=\"MIXER\"/>",
                        "",
                        {"MA_MIXER", "MIXER", nullptr, nullptr}},
        SkinAndRowsCase{"MixerEffectsMenu", "mixereffects.xml", "CONTEXTMENU=\"MA_MIXER_CM\"",
                        "qb_Mixer: menu MA_MIXER_CM is named by no CONTEXTMENU special of scene MIXEREFFECTS's file "
                        "Skin\\mixereffects.xml",
                        kMixerMenu},
        SkinAndRowsCase{"MixerEffectsWindow", "Quelbo1024.xml",
                        "<WINDOW LEFT=\"0\" TOP=\"160\" WIDTH=\"410\" HEIGHT=\"650\" WINDOWNAME=\"MIXEREFFECTS\"/>",
                        "qb_Mixer: scene MIXEREFFECTS has no WINDOW of some width and height in Skin\\Quelbo1024.xml",
                        kMixerMenu},
        SkinAndRowsCase{"MixerBoosterMenu", "mixerbooster.xml", "CONTEXTMENU=\"MA_MIXER_CM\"",
                        "qb_Mixer: menu MA_MIXER_CM is named by no CONTEXTMENU special of scene MIXERBOOSTER's file "
                        "Skin\\mixerbooster.xml",
                        kBoosterMenu},
        SkinAndRowsCase{"MixerBoosterWindow", "Quelbo1024.xml",
                        "<WINDOW LEFT=\"0\" TOP=\"160\" WIDTH=\"410\" HEIGHT=\"650\" WINDOWNAME=\"MIXERBOOSTER\"/>",
                        "qb_Mixer: scene MIXERBOOSTER has no WINDOW of some width and height in Skin\\Quelbo1024.xml",
                        kBoosterMenu},
        SkinAndRowsCase{"StudioSceneMenu", "fxbox.xml", "CONTEXTMENU=\"MA_SAMPLEEDITOR_CM\"",
                        "qb_SampleEditor: menu MA_SAMPLEEDITOR_CM is named by no CONTEXTMENU special of scene FXBOX's "
                        "file Skin\\fxbox.xml",
                        kStudioMenu},
        SkinAndRowsCase{"StudioSceneWindow", "Quelbo1024.xml",
                        "<WINDOW LEFT=\"0\" TOP=\"160\" WIDTH=\"1280\" HEIGHT=\"320\" WINDOWNAME=\"FXBOX\"/>",
                        "qb_SampleEditor: scene FXBOX has no WINDOW of some width and height in Skin\\Quelbo1024.xml",
                        kStudioMenu},
        SkinAndRowsCase{"StudioButtonFunction",
                        "main.xml",
                        "<FUNCTION FUNCTIONNAME=\"SCENE\" FUNCTIONVALUE=\"FXBOX\"/>",
                        "",
                        {"MA_FXSTUDIO", "FXBOX", nullptr, nullptr}},
        SkinAndRowsCase{"StudioPageTabFunction", "fxbox.xml", "<FUNCTION FUNCTIONNAME=\"PAGE\"/>", "", kEqMenu},
        SkinAndRowsCase{
            "EqMenu", "eq.xml", "CONTEXTMENU=\"MA_SAMPLEEDITOR_CM\"",
            "qb_SampleEditor: menu MA_SAMPLEEDITOR_CM is named by no CONTEXTMENU special of scene EQ's file "
            "Skin\\eq.xml",
            kEqMenu},
        SkinAndRowsCase{"EqWindow", "Quelbo1024.xml",
                        "<WINDOW LEFT=\"0\" TOP=\"480\" WIDTH=\"1280\" HEIGHT=\"330\" WINDOWNAME=\"EQ\"/>",
                        "qb_SampleEditor: scene EQ has no WINDOW of some width and height in Skin\\Quelbo1024.xml",
                        kEqMenu},
        SkinAndRowsCase{"PowerSweepMenu",
                        "powersweep.xml",
                        "CONTEXTMENU=\"MA_SAMPLEEDITOR_CM\"",
                        "qb_SampleEditor: menu MA_SAMPLEEDITOR_CM is named by no CONTEXTMENU special of scene "
                        "POWERSWEEP's file Skin\\powersweep.xml",
                        {"MA_FXSTUDIO", "FXBOX", "FX_FXPOWERSWEEP", "FX_BG_POWERSWEEP"}},
        SkinAndRowsCase{"PowerSweepWindow",
                        "Quelbo1024.xml",
                        "<WINDOW LEFT=\"0\" TOP=\"480\" WIDTH=\"1280\" HEIGHT=\"330\" WINDOWNAME=\"POWERSWEEP\"/>",
                        "qb_SampleEditor: scene POWERSWEEP has no WINDOW of some width and height in "
                        "Skin\\Quelbo1024.xml",
                        {"MA_FXSTUDIO", "FXBOX", "FX_FXPOWERSWEEP", "FX_BG_POWERSWEEP"}},
        SkinAndRowsCase{"VocoderMenu",
                        "vocoder.xml",
                        "CONTEXTMENU=\"MA_SAMPLEEDITOR_CM\"",
                        "qb_SampleEditor: menu MA_SAMPLEEDITOR_CM is named by no CONTEXTMENU special of scene "
                        "VOCODER's file Skin\\vocoder.xml",
                        {"MA_FXSTUDIO", "FXBOX", "FX_FXVOCODER", "FX_BG_VOCODER"}},
        SkinAndRowsCase{"VocoderWindow",
                        "Quelbo1024.xml",
                        "<WINDOW LEFT=\"0\" TOP=\"480\" WIDTH=\"1280\" HEIGHT=\"330\" WINDOWNAME=\"VOCODER\"/>",
                        "qb_SampleEditor: scene VOCODER has no WINDOW of some width and height in Skin\\Quelbo1024.xml",
                        {"MA_FXSTUDIO", "FXBOX", "FX_FXVOCODER", "FX_BG_VOCODER"}},
        SkinAndRowsCase{"TimeMenu",
                        "time.xml",
                        "CONTEXTMENU=\"MA_SAMPLEEDITOR_CM\"",
                        "qb_SampleEditor: menu MA_SAMPLEEDITOR_CM is named by no CONTEXTMENU special of scene TIME's "
                        "file Skin\\time.xml",
                        {"MA_FXSTUDIO", "FXBOX", "FX_FXTIME", "FX_BG_TIME"}},
        SkinAndRowsCase{"TimeWindow",
                        "Quelbo1024.xml",
                        "<WINDOW LEFT=\"0\" TOP=\"480\" WIDTH=\"1280\" HEIGHT=\"330\" WINDOWNAME=\"TIME\"/>",
                        "qb_SampleEditor: scene TIME has no WINDOW of some width and height in Skin\\Quelbo1024.xml",
                        {"MA_FXSTUDIO", "FXBOX", "FX_FXTIME", "FX_BG_TIME"}},
        // The echo page is in the skin, but no tab of the studio shows it.
        SkinAndRowsCase{"EchoMenu", "echo.xml", "CONTEXTMENU=\"MA_SAMPLEEDITOR_CM\"", "", kEqMenu},
        SkinAndRowsCase{"EchoWindow", "Quelbo1024.xml",
                        "<WINDOW LEFT=\"0\" TOP=\"480\" WIDTH=\"1280\" HEIGHT=\"330\" WINDOWNAME=\"ECHO\"/>", "",
                        kEqMenu},
        SkinAndRowsCase{"RecordingSceneMenu", "recordingstudio.xml", "CONTEXTMENU=\"MA_RECORDINGSTUDIO_CM\"",
                        "qb_RecordingStudio: menu MA_RECORDINGSTUDIO_CM is named by no CONTEXTMENU special of scene "
                        "RECORDINGSTUDIO's file Skin\\recordingstudio.xml",
                        kRecordingMenu},
        SkinAndRowsCase{"RecordingSceneWindow", "Quelbo1024.xml",
                        "<WINDOW LEFT=\"0\" TOP=\"160\" WIDTH=\"1280\" HEIGHT=\"320\" WINDOWNAME=\"RECORDINGSTUDIO\"/>",
                        "qb_RecordingStudio: scene RECORDINGSTUDIO has no WINDOW of some width and height in "
                        "Skin\\Quelbo1024.xml",
                        kRecordingMenu},
        SkinAndRowsCase{"RecordingButtonFunction",
                        "main.xml",
                        "<FUNCTION FUNCTIONNAME=\"SCENE\" FUNCTIONVALUE=\"RECORDINGSTUDIO\"/>",
                        "",
                        {"MA_RECORDINGSTUDIO", "RECORDINGSTUDIO", nullptr, nullptr}},
        SkinAndRowsCase{"TakesMenu", "recordingrec.xml", "CONTEXTMENU=\"MA_RECORDINGSTUDIO_CM\"",
                        "qb_RecordingStudio: menu MA_RECORDINGSTUDIO_CM is named by no CONTEXTMENU special of scene "
                        "RECORDINGREC's file Skin\\recordingrec.xml",
                        kTakesMenu},
        SkinAndRowsCase{"TakesWindow", "Quelbo1024.xml",
                        "<WINDOW LEFT=\"0\" TOP=\"480\" WIDTH=\"1280\" HEIGHT=\"330\" WINDOWNAME=\"RECORDINGREC\"/>",
                        "qb_RecordingStudio: scene RECORDINGREC has no WINDOW of some width and height in "
                        "Skin\\Quelbo1024.xml",
                        kTakesMenu},
        SkinAndRowsCase{"GrabbingMenu",
                        "recordinggrab.xml",
                        "CONTEXTMENU=\"MA_RECORDINGSTUDIO_CM\"",
                        "qb_RecordingStudio: menu MA_RECORDINGSTUDIO_CM is named by no CONTEXTMENU special of scene "
                        "RECORDINGGRAB's file Skin\\recordinggrab.xml",
                        {"MA_RECORDINGSTUDIO", "RECORDINGSTUDIO", "RS_REC_GRABBING", "RS_GRAB_BACKGROUND"}},
        SkinAndRowsCase{"GrabbingWindow",
                        "Quelbo1024.xml",
                        "<WINDOW LEFT=\"0\" TOP=\"480\" WIDTH=\"1280\" HEIGHT=\"330\" WINDOWNAME=\"RECORDINGGRAB\"/>",
                        "qb_RecordingStudio: scene RECORDINGGRAB has no WINDOW of some width and height in "
                        "Skin\\Quelbo1024.xml",
                        {"MA_RECORDINGSTUDIO", "RECORDINGSTUDIO", "RS_REC_GRABBING", "RS_GRAB_BACKGROUND"}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the rules read of a skin, a line a fact.
Log factLines(const featureskin::SkinFacts& skin) {
  Log out;
  for (const auto& [name, entry] : skin.listed) {
    out.push_back("listed " + name + " " + entry.file + (entry.window ? " window" : ""));
    const featureskin::SkinFacts::Scene* scene = skin.scene(name);
    if (scene == nullptr) continue;
    out.push_back("scene " + name + (scene->fileFound ? " found" : " missing"));
    for (const std::string& e : scene->elements) out.push_back("element " + name + " " + e);
    for (const std::string& m : scene->menusNamed) out.push_back("names menu " + name + " " + m);
  }
  for (const auto& [name, b] : skin.mainButtons)
    out.push_back("button " + name + " " + b.function + " " + b.functionValue + " " + b.quicktip);
  for (const std::string& g : skin.scenesGroup) out.push_back("group " + g);
  for (const std::string& p : skin.menuParts) out.push_back("menu part " + p);
  for (const auto& [name, entries] : skin.mainMenus)
    for (const std::string& e : entries) out.push_back("menu " + name + " " + e);
  for (const std::string& k : skin.trackWindowSpecials) out.push_back("track window " + k);
  for (const std::string& t : skin.texts) out.push_back("text " + t);
  return out;
}

// The start checks the skin as the skin engine loaded it; the row test reads
// the skin's files. Both must see the same skin, or one of them misses what
// the other catches.
TEST_F(ProgramTest, TheLoadedSkinShowsTheRowChecksWhatItsFilesSay) {
  UniMatrix& m = make();
  ASSERT_TRUE(m.StartUp());
  SkinDatabaseLink& link = *m.appMaster()->Skin;
  ASSERT_NE(link.Database(), nullptr);
  ASSERT_NE(link.Texts(), nullptr);
  const std::string_view mainScene = featureskin::mainSceneName(featureTable());
  const featureskin::SkinFacts loaded(*link.Database(), link.Texts()->keys(), mainScene);
  const std::filesystem::path folder = program();
  const featureskin::SkinFacts files(
      [&folder](const std::string& path) -> std::optional<std::string> {
        std::string host = path;
        std::replace(host.begin(), host.end(), '\\', '/');
        std::ifstream in(folder / host, std::ios::binary);
        if (path.empty() || !in) return std::nullopt;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
      },
      link.SkinListFile(), mainScene);
  const Log fromFiles = factLines(files), fromLoaded = factLines(loaded);
  ASSERT_GT(fromFiles.size(), 100u) << "the skin's files were not read";
  // Either side's lines the other lacks.
  const auto lacking = [](const Log& a, const Log& b) {
    Log out;
    for (const std::string& line : a)
      if (std::find(b.begin(), b.end(), line) == b.end()) out.push_back(line);
    return out;
  };
  EXPECT_EQ(lacking(fromFiles, fromLoaded), Log{}) << "in the files, not in the loaded skin";
  EXPECT_EQ(lacking(fromLoaded, fromFiles), Log{}) << "in the loaded skin, not in the files";
}

struct MissingIniCase {
  bool keepTextFile;
  const char* title;
};

// A start-up that cannot start the skin engine: it shows one message, which
// Enter answers, and ends.
class FailedStartUpTest : public ProgramTest {
 protected:
  // The message's text.
  std::string startUpEndsWithAMessage() {
    const int shownBefore = plat::msgbox::lastShown().count;
    // After the start-up's preloader video has opened (its pauses take some 70 ms).
    script("wait 500\nkey down RETURN\nkey up RETURN\n");
    UniMatrix& m = make();
    EXPECT_FALSE(m.StartUp());
    EXPECT_EQ(endedWith, std::vector<int32_t>{0});
    EXPECT_EQ(plat::msgbox::lastShown().count, shownBefore + 1);
    return plat::msgbox::lastShown().text;
  }
};

class MinimumResolutionTest : public FailedStartUpTest, public ::testing::WithParamInterface<MissingIniCase> {};

TEST_P(MinimumResolutionTest, AMissingApplicationIniEndsWithTheMessageAndWritesNoSettings) {
  std::filesystem::remove(program() / "Quelbo_AM.ini");
  if (!GetParam().keepTextFile) std::filesystem::remove(program() / "t_quelbo4");
  EXPECT_EQ(startUpEndsWithAMessage(), "Minimum resolution for this version is 800x600!");
  EXPECT_EQ(plat::msgbox::lastShown().title, GetParam().title);
  EXPECT_TRUE(log.empty());
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path()))
    EXPECT_EQ(plat::text::findNoCase(entry.path().filename().string(), "Settings"), std::string::npos) << entry.path();
}

struct UnreadableSkinCase {
  const char* name;
  const char* file;  // in the program's Skin folder
  bool remove;       // else cut short
};

class UnreadableSkinTest : public FailedStartUpTest, public ::testing::WithParamInterface<UnreadableSkinCase> {};

// A skin file that cannot be read is named with the reason, and the start-up
// ends as it does for a too small screen, instead of showing a black screen or
// blaming the resolution.
TEST_P(UnreadableSkinTest, TheFileIsNamedAndTheStartUpEnds) {
  const std::filesystem::path file = program() / "Skin" / GetParam().file;
  ASSERT_TRUE(std::filesystem::exists(file));
  if (GetParam().remove)
    std::filesystem::remove(file);
  else
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
  const std::string said = startUpEndsWithAMessage();
  EXPECT_EQ(said.rfind("The skin cannot be read:", 0), 0u) << said;
  EXPECT_NE(plat::text::findNoCase(said, std::string("\\Skin\\") + GetParam().file + ": "), std::string::npos) << said;
}

// Below 800x600 the skin has no database for the screen: that is the
// resolution shortfall the message names.
TEST_F(FailedStartUpTest, AScreenBelow800x600EndsWithTheMinimumResolutionMessage) {
  plat::gui::initWith(std::make_unique<plat::gui::HeadlessBackend>(plat::Size{640, 480}));
  EXPECT_EQ(startUpEndsWithAMessage(), "Minimum resolution for this version is 800x600!");
}

INSTANTIATE_TEST_SUITE_P(Skin, UnreadableSkinTest,
                         ::testing::Values(UnreadableSkinCase{"SceneFileCutShort", "main.xml", false},
                                           UnreadableSkinCase{"DatabaseCutShort", "Quelbo1024.xml", false},
                                           UnreadableSkinCase{"DatabaseMissing", "Quelbo1024.xml", true}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(TextFile, MinimumResolutionTest,
                         ::testing::Values(MissingIniCase{true, "Morvel Quelbo 4 - Message"},
                                           MissingIniCase{false, "Krumo Quelbo5 - Message"}),
                         [](const auto& info) { return info.param.keepTextFile ? "TextFileKept" : "TextFileMissing"; });

}  // namespace
