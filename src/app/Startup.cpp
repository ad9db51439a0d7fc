// The start-up: refuses a second instance, prepares the windows and the
// application state, starts the skin engine, creates and initialises the
// feature controllers, loads the first scenes, starts the audio engine,
// applies the settings, shows the main scene and runs the main loop. Every
// step is guarded: a failing step is skipped and the next one runs; only a
// skin engine that cannot start ends the start-up early.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/FeatureRowSkin.h"
#include "app/FeatureTable.h"
#include "app/StartupFigures.h"
#include "app/UniMatrix.h"
#include "control/ArrangerController.h"
#include "engine/qb_AudioProxy.h"
#include "ui/qB_VideoPlayer.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "foundation/KeyReceiver.h"
#include "foundation/SystemFacts.h"
#include "foundation/TimerWindow.h"
#include "foundation/WindowServices.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/files/MappedFiles.h"
#include "platform/files/WorkingFiles.h"
#include "platform/gfx/Font.h"
#include "platform/gui/Gui.h"
#include "platform/language/LanguageLibrary.h"
#include "platform/text/Text.h"
#include "platform/volume/VolumeLibrary.h"
#include "skin/database/DataBaseMaster.h"
#include "skin/database/SourceMaster.h"
#include "skin/database/TextMaster.h"
#include "skin/engine/MCAppMaster2.h"
#include "skin/scenes/MCCommunicationObject.h"
#include "skin/scenes/FeatureViews.h"
#include "skin/scenes/ScenesInstall.h"
#include "ui/MenusInstall.h"

namespace {

constexpr int32_t kTwipsPerPixel = 15;

void pause(uint32_t ms) { plat::clock::pause(ms); }
void pumpOnce() { plat::gui::ws().processPendingMessagesOnce(); }

// Scenes drawn while hidden keep their content packed until they are shown.
void packHiddenScenes() {
  if (plat::gui::running()) plat::gui::ws().packHiddenContent();
}

// Between the start-up's steps no picture is being drawn: the skin pictures
// the last step drew are let go, as the skin engine does between its own
// steps, since the windows keep what they show.
void releaseDrawnPictures(MCAppMaster2* master) {
  if (MCSourceMaster* sources = master && master->Skin ? master->Skin->SourceMaster() : nullptr)
    sources->ReleaseDecodedPictures();
  packHiddenScenes();
}

// The program file's folder without a trailing "\".
std::string programFileFolder(const SystemFacts& facts) {
  std::string folder = facts.executableFolder();
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

}  // namespace

int32_t UniMatrix::Main() {
  if (StartUp()) RunApplication();
  return exitCode_ < 0 ? 0 : exitCode_;
}

bool UniMatrix::StartUp() {
  // 1. One instance at a time: a second one ends before it shows anything.
  bool another = false;
  guarded([&] { another = services_.foundation.toolBox.CheckPrevinstance(); });
  if (another) {
    endProcess(0);
    return false;
  }
  // The skin engine asks for the system's faces first; they are read while
  // the windows and the preloader come up.
  guarded([] { plat::fonts().scanSystemAhead(); });
  // What a run killed in the middle of a save or an export left is gone
  // before anything is written again.
  guarded([] { plat::files::removeLeftovers(); });
  // A try of such a kill, asked for by the environment.
  guarded([] { plat::files::killAfterBytesFromEnvironment(); });
  // Scripted input waits until the start song is in: a click made earlier
  // would reach a program that then loads the song over what it did.
  guarded([] { plat::gui::ws().holdScriptInput(true); });
  stepsBeforeSkinEngine();
  writeStartupFigures("before_skin");
  if (!startSkinEngine()) return false;
  guarded([&] { checkSkinAgainstRows(); });
  writeStartupFigures("skin_engine");
  stepsAfterSkinEngine();
  return !ended_;
}

void UniMatrix::stepsBeforeSkinEngine() {
  AppState& s = state();
  FoundationContext& f = services_.foundation;
  plat::gui::WindowSystem& ws = plat::gui::ws();
  // 2, 3. The common controls and the window theme need nothing on this window system.
  // 4. A placeholder far off screen gives the program a task-bar button while its windows are hidden.
  guarded([&] {
    taskIcon_ =
        ws.createWindow(0, plat::Rect::fromSize(3000, 3000, 100, 100), plat::gui::style::Popup, "Morvel 4 Quelbo");
    ws.setWindowPos(taskIcon_, 0, 3000, 3000, 100, 100, plat::gui::swp::NoActivate);
    ws.show(taskIcon_, true);
  });
  // 5.
  guarded([&] {
    pause(10);
    pumpOnce();
    pause(10);
  });
  // 6, 7.
  guarded([&] { RefreshKeys(); });
  s.ProductId = "QuelboMorvel4Respun";
  // 8.
  guarded([&] {
    const plat::Size twips = ws.screenSizeTwips();
    s.ScreenWidthPixels = plat::text::toInt32(double(twips.width) / kTwipsPerPixel);
    s.ScreenHeightPixels = plat::text::toInt32(double(twips.height) / kTwipsPerPixel);
    s.ScreenWidthTwips = twips.width;
    s.ScreenHeightTwips = twips.height;
    f.values.ScreenWidthPixels = s.ScreenWidthPixels;
    f.values.ScreenHeightPixels = s.ScreenHeightPixels;
  });
  // 9, 10.
  guarded([&] {
    plat::language::LoadLanguageFile(
        "QuelboMainApp", programFileFolder(services_.foundation.facts) + "\\Languages\\tdb_LanguageResources_N.txt");
  });
  guarded([&] { plat::volume::QuelboVolume_TriggerVolume(22768, 48000); });
  // 11 to 13.
  guarded([&] { ws.setCursorShape(plat::gui::CursorShape::Hourglass); });
  guarded([&] { s.ProgramFolder = f.toolBox.FindApplicationPath(); });
  s.StartTime = plat::clock::now();
  f.values.StartTime = s.StartTime;
  // 14. The trace's first call reads its switch file and stays silent.
  guarded([&] { f.toolBox.MakeMSG("startTime", true, true, true, true); });
  // 15 to 18.
  guarded([&] { s.WindowsVersion = f.toolBox2.GetWindowsVersion(); });
  guarded([&] { f.toolBox.DeviceColors(static_cast<int64_t>(services_.windows.timerWindow().hWnd())); });
  guarded([&] {
    if (!f.toolBox.bit16) f.toolBox.SwitchBit(false);
  });
  guarded([&] { f.toolBox.ZeigeUhr(); });
  // 19. The skin engine comes into being here, with its start-up switches;
  // it makes its scene windows and window movers of the scenes layer's classes.
  guarded([&] {
    EngineClasses classes;
    skin::scenes::installSceneClasses(classes);
    ui::installMenuClasses(classes);
    master_ = std::make_unique<MCAppMaster2>(services_.foundation, std::move(classes));
    ui::installContextMenuMaker(master_->InterfaceObject);
    app_.setSkinEngine(master_.get());
    for (const char* flag :
         {"UseContextList", "GrafikBlockBearbeitung", "NoLoadBreakEvents", "NoSleep", "riseThreadPriority", "NOINTRO"})
      master_->SetFlags(flag);
  });
  // 20. Before the skin loads, so the preloader shows while it does.
  playIntroVideos();
  // 21, 22.
  s.AppTitle = "Morvel Quelbo 4";
  guarded([&] {
    services_.windows.keyReceiver();
    pause(10);
    pumpOnce();
  });
}

namespace {
constexpr const char* kApplicationIni = "Quelbo_AM.ini";
}  // namespace

std::string UniMatrix::screenRefusal(const std::string& programFolder, int32_t width, int32_t height) {
  if (MCDataBaseMaster::HasSkinFor(programFolder, kApplicationIni, width, height)) return {};
  std::string sizes;
  bool largest = false;
  for (const skin::SkinScaleLevel& level : skin::SkinScaleLevels) {
    largest = MCDataBaseMaster::HasSkinFor(programFolder, kApplicationIni, level.maxScreenWidth, level.maxScreenHeight);
    if (!largest) continue;
    if (!sizes.empty()) sizes += ", ";
    sizes += std::to_string(level.maxScreenWidth) + "x" + std::to_string(level.maxScreenHeight);
  }
  std::string text = "this installation has no skin for a " + std::to_string(width) + "x" + std::to_string(height) +
                     " screen (QUELBO_SCREEN); ";
  if (sizes.empty()) return text + "it has none for any screen size";
  return text + "the sizes it has one for: " + sizes + (largest ? " and larger" : "");
}

bool UniMatrix::startSkinEngine() {
  AppState& s = state();
  int32_t result = -1;
  guarded([&] {
    if (master_) result = master_->init(kApplicationIni, s.AppTitle, s.ProgramFolder, "icon.ico", true, "", false, 0);
  });
  if (result == -1) {
    // The message that ends the program takes input before any song is loaded.
    guarded([] { plat::gui::ws().holdScriptInput(false); });
    minimumResolutionExit(master_ ? master_->SkinUnreadable : std::string());
    return false;
  }
  return true;
}

// On the records and texts the skin engine loaded: its files are not read again.
void UniMatrix::checkSkinAgainstRows() {
  const MCDataBaseMaster* database = master_ && master_->Skin ? master_->Skin->Database() : nullptr;
  const skin::TextStore* texts = database != nullptr ? master_->Skin->Texts() : nullptr;
  if (database == nullptr) return;
  const featureskin::SkinFacts skin(*database, texts != nullptr ? texts->keys() : std::vector<std::string>{},
                                    featureskin::mainSceneName(featureTable()));
  for (const std::string& problem : featureskin::check(featureTable(), skin))
    std::fprintf(stderr, "quelbo: the skin and the feature table disagree: %s\n", problem.c_str());
}

void UniMatrix::stepsAfterSkinEngine() {
  AppState& s = state();
  FoundationContext& f = services_.foundation;
  // 24 to 26.
  s.LastImportFolder = "c:\\";
  makeWorkingFolders();
  guarded([&] { app_.elementIndexByName = &master_->GetNameIndexCollection(); });
  guarded([&] { makeScenes(); });
  // 27 to 30.
  guarded([&] { InitProdukt(); });
  firstInitControllers();
  // A button's numbered context menus show the arranger's File menu.
  if (auto* arranger = features().published<ArrangerController>(); arranger != nullptr && master_)
    master_->InterfaceObject.ShowMainMenu = [arranger](int32_t x, int32_t y) { arranger->ShowMainMenu(x, y); };
  guarded([&] { app_.persistenceMaster = master_->GetPersistenzmaster(); });
  guarded([&] { InitProduktSecond(); });
  // 31.
  everyFeature(&FeatureController::LoadAtStart);
  // 32. From here on the skin engine hands commands and events to the main module.
  links_.registerAll(services_);
  guarded([&] { master_->SetComObject(com_.get()); });
  // 33 to 36.
  guarded([&] { s.SceneCount = organizer().GetScenes(); });
  writeStartupFigures("controllers");
  loadFirstScenes();
  writeStartupFigures("first_scenes");
  secondInitAtStart(StartSecondInit::WithFirstScenes);
  writeStartupFigures("first_inits");
  // 36.
  if (s.PreloaderRunning && videoPlayer_) guarded([&] { videoPlayer_->SendMCI("stop Animation"); });
  // 37 to 45.
  startEngine();
  writeStartupFigures("engine");
  // 46, 47.
  guarded([&] { universal("UB_UpdateWindow", {skin::Variant(0)}); });
  secondInitAtStart(StartSecondInit::AfterEngine);
  writeStartupFigures("engine_inits");
  // 48 to 51.
  loadRemainingScenes();
  writeStartupFigures("remaining_scenes");
  guarded([&] { GlobalPersistenzenUebernehmen(); });
  InitDialogs();
  if (!oldWindowsFamily()) secondInitAtStart(StartSecondInit::Late);
  writeStartupFigures("late_inits");
  // 52 to 56.
  guarded([&] {
    if (taskIcon_ != 0) plat::gui::ws().destroyWindow(taskIcon_);
    taskIcon_ = 0;
  });
  showMainScene();
  // The generators' stored Clicks set the engine's playback type in turn as
  // they came back; the main scene shows no Click, so nothing clicks until a
  // scene that shows one lit is entered.
  guarded([&] { services_.proxy.R_SetPlaybackType(1); });
  writeStartupFigures("main_scene");
  guarded([&] { s.CenterOffsetX = master_->GetCenterX(); });
  guarded([&] { s.CenterOffsetY = master_->GetCenterY(); });
  guarded([&] { master_->BeendeIntro(); });
  // 56.
  if (videoPlayer_) guarded([&] { videoPlayer_->CloseVideo(); });
  videoPlayer_.reset();
  // 57 to 63. (The CD player's devices come with the recording studio.)
  guarded([&] { services_.proxy.R_SendProxyCommand("UpdateArranger", 0); });
  guarded([&] { universal("UB_UpdateWindow"); });
  guarded([&] { RefreshKeys(); });
  guarded([&] { f.toolBox.ZeigeUhr(); });
  guarded([&] { universal("UB_LockSurface"); });
  guarded([&] { universal("UB_SendMausEventsToCom"); });
  guarded([&] { universal("UB_SendDragEventsToCom"); });
  if (s.QuicktipsOn) guarded([&] { universal("UB_QuicktipsOn"); });
  placeArrangerWindow();
  everyFeature(&FeatureController::TellStartProblems);
  guarded([&] { reportUnreadablePictures(); });
  releaseDrawnPictures(master_.get());
}

// A skin picture that is there but cannot be read leaves what shows it
// empty; the start names such pictures once, and the program goes on.
void UniMatrix::reportUnreadablePictures() {
  const MCSourceMaster* sources = master_ && master_->Skin ? master_->Skin->SourceMaster() : nullptr;
  if (sources != nullptr) tellUnreadableSkinFiles(sources->unreadablePictures());
}

// A file of the skin (its pictures' block, a font) that another program cut
// short while it was in use: what lay past its new end shows empty, and the
// file is named once, as a picture that cannot be read is.
void UniMatrix::tellUnreadableSkinFiles(const std::vector<std::string>& names) {
  // File names on the line after the text, as many as the notice shows whole.
  constexpr std::size_t kNamesShown = 2;
  auto* message = features().published<skin::scenes::MessageController>();
  if (message == nullptr || names.empty()) return;
  SkinEngineFacade& skin = skinEngine();
  std::string body = skin.GetKonstante("M_SKIN_PICTURES_UNREADABLE");
  body += "\r\n";
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i)
    body += (i > 0 ? ", " : "") + plat::files::fileName(names[i]);
  if (names.size() > kNamesShown) body += " (+" + std::to_string(names.size() - kNamesShown) + ")";
  message->Ask(Question::notice(skin.GetKonstante("M_TITLE"), body, skin.GetKonstante("M_OK")));
}

void UniMatrix::playIntroVideos() {
  guarded([&] {
    videoPlayer_ = std::make_unique<qB_VideoPlayer>(app_, services_.foundation, hooks_.mci ? hooks_.mci : systemMci());
    videoPlayer_->PlayIntros(services_.foundation.toolBox.GetSysDir());
  });
}

void UniMatrix::makeWorkingFolders() {
  AppState& s = state();
  MCToolBox2& tools = services_.foundation.toolBox2;
  const std::pair<std::string AppState::*, const char*> folders[] = {
      {&AppState::MixFolder, "..\\..\\Mix\\"},
      {&AppState::MixWavesFolder, "..\\..\\MIXWAVES\\"},
      {&AppState::BackgroundFolder, "..\\..\\Background\\"},
      {&AppState::VideoFolder, "..\\..\\VIDEO\\"},
  };
  for (const auto& [field, relative] : folders)
    guarded([&, &field = field, &relative = relative] {
      s.*field = tools.NormalizePath(tools.AddPaths(s.ProgramFolder, relative));
      // A folder not made now fails the first write into it, which tells.
      if (!tools.CheckDir(s.*field)) static_cast<void>(plat::files::createFolder(s.*field));
    });
}

// In the feature table's order; a feature the product lacks is skipped.
void UniMatrix::firstInitControllers() {
  for (const FeatureRow& row : featureTable()) {
    if (row.presence != nullptr && !(state().*row.presence)) continue;
    if (FeatureController* c = features().of(row)) guarded([&] { c->FirstInit(); });
  }
}

// The SecondInits the start-up runs itself at one of its steps, in the
// table's order or, for the late ones, by their rank.
void UniMatrix::secondInitAtStart(StartSecondInit when) {
  std::vector<const FeatureRow*> rows;
  for (const FeatureRow& row : featureTable())
    if (row.secondInitAtStart == when) rows.push_back(&row);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const FeatureRow* a, const FeatureRow* b) { return a->startRank < b->startRank; });
  for (const FeatureRow* row : rows) {
    if (FeatureController* c = features().of(*row)) guarded([&] { features().secondInit(*c); });
    packHiddenScenes();
  }
}

void UniMatrix::loadFirstScenes() {
  AppState& s = state();
  for (const std::string* scene : {&s.SceneMain, &s.SceneSamplePool, &s.SceneAnimator, &s.SceneDialogBox}) {
    guarded([&] { organizer().SzeneLaden(organizer().GetSceneIndex(*scene), true); });
    releaseDrawnPictures(master_.get());
  }
}

// The base tempo, the engine start, its arranger window, views, flag words
// and default sounds, in the engine proxy's start order.
void UniMatrix::startEngine() {
  qb_AudioProxy& proxy = services_.proxy;
  ProxyAppState& values = proxy.appState();
  const AppState& s = state();
  values.ProgramFolder = s.ProgramFolder;
  values.BaseTempo = s.BpmBase;
  values.BarLabelText = s.BarLabel;
  values.ScreenWidth = s.ScreenWidthPixels;
  values.ScreenHeight = s.ScreenHeightPixels;
  values.ColourDepth = services_.foundation.values.ColourDepth;
  values.WindowsVersionWord = s.WindowsVersion;
  values.TraceSwitch = services_.foundation.trace.TraceOn;
  guarded([&] { proxy.EngineStart(); });
}

void UniMatrix::loadRemainingScenes() {
  AppState& s = state();
  if (!oldWindowsFamily()) {
    for (int32_t index = 1; index <= s.SceneCount; ++index) {
      guarded([&] { organizer().SzeneLaden(index, false); });
      releaseDrawnPictures(master_.get());
    }
    return;
  }
  for (const FeatureRegistry::Entry& e : features().entries())
    if (e.row != nullptr)
      for (std::string_view scene : e.row->loadedAtStart)
        if (!scene.empty()) {
          guarded([&] { organizer().SzeneLaden(organizer().GetSceneIndex(std::string(scene)), true); });
          releaseDrawnPictures(master_.get());
        }
}

// Anything but the NT family's three words loads most scenes at first display.
bool UniMatrix::oldWindowsFamily() const {
  for (const char* word : {"WINNT", "WIN2000", "WINXP"})
    if (plat::text::equalsNoCase(app_.state.WindowsVersion, word)) return false;
  return true;
}

// As a click on the main scene button: the main scene shown, its button chosen.
void UniMatrix::showMainScene() {
  if (auto* arranger = features().published<ArrangerController>())
    guarded([&] { arranger->showSceneOf(arranger->MAIN_I); });
}

void UniMatrix::placeArrangerWindow() {
  auto* arranger = features().published<ArrangerController>();
  const int32_t track = arranger != nullptr ? arranger->TRACKWINDOW_I : 0;
  SkinEngineFacade& skin = skinEngine();
  guarded([&] {
    services_.proxy.R_MoveArranger(skin.GetElemetLeft(track), skin.GetElemetTop(track), skin.GetElemetWidth(track),
                                   skin.GetElemetHeight(track));
  });
}

void UniMatrix::minimumResolutionExit(const std::string& unreadableSkin) {
  std::string text;
  std::string title;
  UB_TextMaster texts;
  guarded([&] {
    texts.SetToolObject(&services_.foundation.toolBox2);
    texts.ReadTexte(services_.foundation.toolBox2.AddPaths(state().ProgramFolder, "t_quelbo4"));
    text = texts.GetText("K_MINIMUM_RESOLUTION_TEXT");
    title = texts.GetText("K_MINIMUM_RESOLUTION_TITLE");
  });
  if (text.empty() || plat::text::equalsNoCase(text, "K_MINIMUM_RESOLUTION_TEXT"))
    text = "Minimum resolution for this version is 800x600!";
  if (title.empty() || plat::text::equalsNoCase(title, "K_MINIMUM_RESOLUTION_TITLE")) title = "Krumo Quelbo5 - Message";
  // A skin file that cannot be read on a screen that is large enough is no
  // resolution shortfall: say which file and why.
  const bool screenTooSmall = state().ScreenWidthPixels < 800 || state().ScreenHeightPixels < 600;
  if (!unreadableSkin.empty() && !screenTooSmall) {
    text = "The skin cannot be read:\r\n" + unreadableSkin;
    guarded([&] { services_.foundation.toolBox.MakeMSG(text, true, false, false, false); });
  }
  guarded([&] { links_.foundation.MsgBox(text, MessageBoxButtons::Ok, title); });
  guarded([&] { texts.UnloadAll(); });
  endProcess(0);
}

void UniMatrix::RunApplication() {
  guarded([&] { universal("UB_UnlockSurface"); });
  writeStartupFigures("main_content");
  guarded([&] { services_.foundation.toolBox.ZeigeZeiger(); });
  ApplicationLoop();
  writeStartupFigures("end");
}
