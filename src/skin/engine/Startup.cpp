// Start-up of the application master: from the constructed state to scene
// windows and one control per element, step by step, each step guarded.
#include <exception>
#include <functional>

#include "foundation/CF.h"
#include "foundation/Guarded.h"
#include "platform/files/Files.h"
#include "platform/gfx/Font.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/engine/MCAppMaster2.h"
#include "skin/engine/StartupSettings.h"

namespace {

// The error code a failed step leaves for init's result (never -1, which
// means that there is no usable skin database).
constexpr int32_t kStepFailed = 5;

// Strips one backslash at most: "\save.ini" gives "save.ini", while "\\x" keeps its second one.
// The empty test must come first, because front() on an empty string is undefined.
std::string dropLeadingBackslash(const std::string& path) {
  return !path.empty() && path.front() == '\\' ? path.substr(1) : path;
}

}  // namespace

// Later steps read what earlier ones left: the path must be set before the ini is opened, the
// application record loaded before the texts, context menu and persistence, and the scene windows
// made before the background is placed. Returns -1 when no database was opened, 0 when no step
// failed, and 5 when at least one did, with the later steps run all the same.
int32_t MCAppMaster2::init(const std::string& applikationsini, const std::string& appName,
                           const std::string& applikationpath, const std::string& iconPath, bool onblack,
                           const std::string& mainSceneName, bool noResize, int32_t forceResolution) {
  int32_t lastError = 0;
  // One guarded step: a step that fails is skipped and leaves its code.
  auto step = [&](const std::function<void()>& fn) {
    if (!guarded(fn)) lastError = kStepFailed;
  };
  // Runs outside step, so an exception from CheckIntroAbort leaves init instead of becoming code
  // 5.
  auto introCheck = [&] {
    if (!Switches.NoIntro) CheckIntroAbort();
  };

  step([&] { SetPriority(true); });                                              // 1
  step([&] { SetApplicationPath(applikationpath); });                            // 2
  step([&] { InterfaceObject.WindowsVersion = ToolBox->GetWindowsVersion(); });  // 3
  Pause(-1);
  // Starts false so that a load that throws, and thus never assigns it, ends in -1 just like one
  // that returns false.
  bool databaseOpen = false;  // 4
  step([&] { databaseOpen = LoadApplicationIni(applikationsini, noResize, forceResolution); });
  if (!databaseOpen) return -1;
  Pause(-1);  // 5
  step([&] {
    const std::string pic = Skin->GetPicPath();
    const std::string grafik = Skin->GetGrafikstring();
    InterfaceObject.picPath = ToolBox->AddPaths(AppPath, pic);
    InterfaceObject.GrafikPath = ToolBox->AddPaths(AppPath, ToolBox->AddPaths(pic, grafik));
    Skin->SetSourcePaths(AppPath, pic);
  });
  Pause(-1);  // 6
  step([&] { ProcessGraphicsBlock(); });
  Pause(-1);  // 7
  step([&] {
    InterfaceObject.FillFontCollection();
    // NotSchrift changes only if Arial is found; LoadContextMenuLook falls back to it when it has
    // no usable font of its own.
    if (InterfaceObject.CheckFont("Arial")) InterfaceObject.NotSchrift = "Arial";
  });
  if (!Switches.NoIntro) step([&] { StartIntro(); });  // 8
  Pause(-1);                                           // 9
  step([&] { LoadApplicationAndFonts(); });
  introCheck();
  Pause(-1);  // 10
  step([&] { LoadSceneRecords(); });
  introCheck();
  Pause(-1);  // 11
  step([&] { LoadTexts(); });
  step([&] { LoadQuicktipCharset(); });  // 12
  step([&] { LoadDefaultFont(); });      // 13
  step([&] { LoadContextMenuLook(); });  // 14
  introCheck();
  Pause(-1);  // 15
  step([&] { LoadPersistence(); });
  introCheck();
  Pause(-1);  // 16
  step([&] { LoadElementRecords(); });
  introCheck();
  Pause(-1);  // 17
  step([&] { LoadBitmapRecords(); });
  introCheck();
  Pause(-1);  // 18
  step([&] { CreateSceneWindows(); });
  introCheck();
  Pause(-1);  // 19
  step([&] { CreateElements(); });
  introCheck();
  Pause(-1);  // 20
  step([&] { BuildHitTestLists(); });
  introCheck();
  Pause(-1);  // 21
  step([&] { PlaceBackground(onblack, mainSceneName); });
  step([&] { LoadQuicktipInto(Hintergrund.get()); });  // 22
  introCheck();
  Pause(-1);
  step([&] {  // 23
    if (Hintergrund) Hintergrund->Caption(appName);
  });
  Pause(-1);
  step([&] {
    for (int32_t s = 1; s < static_cast<int32_t>(SceneWindows.size()); ++s)
      if (auto* w = sceneWindow(s)) w->SetApplicationMaster(this);
  });
  introCheck();
  Pause(-1);
  step([&] { SetPriority(false); });  // 24
  step([&] {                          // 25
    if (iconPath.empty() || !ToolBox->CheckFile(ToolBox->AddPaths(AppPath, iconPath))) return;
    if (Hintergrund) {
      Hintergrund->StripSystemMenu();
      Hintergrund->SetIcon(AppPath + iconPath);
    }
    Pause(-1);
  });
  return lastError;  // 26
}

// With the switch off nothing changes, not even HighPriority. normalClass is just the wording of
// the message when high is false.
void MCAppMaster2::SetPriority(bool high, const char* normalClass, bool report) {
  if (!Switches.RiseThreadPriority) return;
  // The window system has no priority classes; the switch is kept so that
  // the diagnostics still tell when the engine would raise it.
  HighPriority = high;
  if (report) SpyMessage(std::string("priorityclass set to ") + (high ? "HIGH_PRIORITY_CLASS" : normalClass));
}

void MCAppMaster2::SetApplicationPath(const std::string& applikationpath) {
  AppPath = applikationpath.empty() ? ToolBox->FindAppPath() : applikationpath;
  // Code further on joins AppPath and file names with a plain +, so it must end in a backslash:
  // "C:\skin" becomes "C:\skin\", and a path that already ends in one is left alone.
  if (AppPath.empty() || AppPath.back() != '\\') AppPath += '\\';
  InterfaceObject.appPath = AppPath;
  Trace("applicationpath: " + AppPath);
}

bool MCAppMaster2::LoadApplicationIni(const std::string& applikationsini, bool noResize, int32_t forceResolution) {
  if (!ToolBox->CheckFile(AppPath + applikationsini)) {
    SpyMessage("ApplicationIni not found: " + applikationsini);
    return false;
  }
  return OpenSkinDatabase(applikationsini, noResize, forceResolution);
}

// Fails without a Skin, on the result "dbError", or when UnreadableFile gives a non-empty text;
// init turns each of these into -1. That text stays in SkinUnreadable after the failure.
bool MCAppMaster2::OpenSkinDatabase(const std::string& applikationsini, bool noResize, int32_t forceResolution) {
  if (!Skin) return false;
  Skin->OpenDatabase(&DatabaseTraceSink);
  const bool read =
      Skin->ReadDataBase(AppPath, applikationsini, noResize, forceResolution, Switches.UseRaw) != "dbError";
  // A skin with a file that cannot be read would start as a black screen.
  SkinUnreadable = Skin->UnreadableFile();
  return read && SkinUnreadable.empty();
}

void MCAppMaster2::ProcessGraphicsBlock() {
  if (!Switches.GraphicsBlockMode) return;
  const std::string folder = ToolBox->AddPaths(AppPath, ToolBox->AddPaths(Skin->GetPicPath(), Skin->GetGrafikstring()));
  Trace("Startgrafikblock");
  Switches.GraphicsBlockPresent = Skin->CheckBlockDatei(folder);
  Trace("blockbearbeitung Load");
  Skin->BMPBlockbearbeitung(Switches.GraphicsBlockPresent, folder);
  Trace("Endgrafikblock");
}

void MCAppMaster2::LoadApplicationAndFonts() {
  Skin->GetApplication(*ApplicationRecord);
  // The keys run from RegisterFont001 to RegisterFont100 and the first empty one ends the search:
  // with 001 and 003 set but 002 empty, just the first font is taken.
  for (int i = 1; i <= 100; ++i) {
    const std::string value = ApplicationRecord->GetSpecialValue("RegisterFont" + plat::text::zeroPadded(i, 3));
    if (value.empty()) break;
    FontFileNames.add(value, value);
  }
  for (int32_t i = 1; i <= FontFileNames.count(); ++i) {
    const std::string name = *FontFileNames.at(i);
    if (!ToolBox->CheckFile(AppPath + name)) continue;
    std::string face;
    if (plat::fonts().registerFontFile(plat::files::toHost(AppPath + name), face) == 1) RegisteredFonts.add(name, name);
  }
}

void MCAppMaster2::LoadSceneRecords() {
  const int32_t m = Skin->GetSceneNumber();
  SceneRecords.clear();
  // One slot more than there are scenes lets the 1-based scene number be the index: three scenes
  // give four slots, and a count of zero or below gives slot 0 alone. Slot 0 stays null, as do the
  // slots from a scene on whose GetScene throws, so readers must test for null.
  SceneRecords.resize(static_cast<std::size_t>(std::max(0, m)) + 1);
  SceneLinks.assign(SceneRecords.size(), SceneLink{});
  for (int32_t i = 1; i <= m; ++i) {
    auto record = std::make_unique<MCTransferScene>();
    Skin->GetScene(*record, i);
    SceneRecords[static_cast<std::size_t>(i)] = std::move(record);
  }
}

void MCAppMaster2::LoadTexts() {
  Skin->LoadTexts(&DatabaseTraceSink, ToolBox.get(), ToolBox->AddPaths(AppPath, ApplicationRecord->TextPath));
}

void MCAppMaster2::LoadQuicktipCharset() {
  // The measuring form's default font is a western one.
  constexpr int32_t kMeasuringFormCharset = 0;
  InterfaceObject.QT_CharSet = skin::engine::charsetFromName(Skin->GetText("K_CHARSET"), kMeasuringFormCharset);
}

void MCAppMaster2::LoadDefaultFont() {
  const std::string text = Skin->GetText("K_DEFAULTFONT");
  // A text equal to its own key is treated as not given, so the default font stays as it was.
  if (!text.empty() && !plat::text::equalsNoCase(text, "K_DEFAULTFONT")) InterfaceObject.SetDefaultFont(text);
}

void MCAppMaster2::LoadContextMenuLook() {
  const auto& app = *ApplicationRecord;
  auto& io = InterfaceObject;
  const std::string bg = app.GetSpecialValue("contextBgColor");
  io.contextBgColor = bg.empty() ? "&HFFFFFF" : bg;
  // Bold and italic are only switched on here; a text other than TRUE, in whatever case, leaves
  // them as they are.
  if (plat::text::equalsNoCase(app.GetSpecialValue("contextFontBold"), "TRUE")) io.contextFontBold = true;
  if (plat::text::equalsNoCase(app.GetSpecialValue("contextFontItalic"), "TRUE")) io.contextFontItalic = true;
  const std::string fontName = app.GetSpecialValue("contextFontName");
  // A font name in the record asks for a font of its own, but DefaultFont wins if there is one:
  // "Verdana" with a DefaultFont of "Tahoma" gives "Tahoma". With no name, or when CheckFont
  // rejects the choice, NotSchrift is used, even where DefaultFont is set.
  if (!fontName.empty()) io.contextFontName = io.DefaultFont.empty() ? fontName : io.DefaultFont;
  if (fontName.empty() || !io.CheckFont(io.contextFontName)) io.contextFontName = io.NotSchrift;
  io.contextFontSize = skin::engine::contextFontSizeFor(app.GetSpecialValue("contextFontSize"), Display.TwipsPerPixelY);
  const std::string fore = app.GetSpecialValue("contextForeColor");
  io.contextForeColor = fore.empty() ? "&H000000" : fore;
}

// PersistenceMaster keeps ownership and Skin gets a bare pointer, so the object must live as long
// as Skin may use it. The pointer is handed over after ReadIni, so Skin is not given the new
// object if that throws.
void MCAppMaster2::LoadPersistence() {
  const std::string path = dropLeadingBackslash(ApplicationRecord->PersistancePath);
  PersistenceMaster = std::make_unique<MCPersistanceMaster2>();
  PersistenceMaster->ReadIni(ToolBox->AddPaths(AppPath, path));
  Skin->SetPersistanceMaster(PersistenceMaster.get());
}

void MCAppMaster2::LoadElementRecords() {
  const int32_t n = Skin->GetButtonNumber();
  ElementRecords.clear();
  ElementRecords.resize(static_cast<std::size_t>(std::max(0, n)) + 1);
  for (int32_t i = 1; i <= n; ++i) {
    auto record = std::make_unique<MCTransferbutton>();
    bool ok = Skin->GetButton(*record, i);
    // add stands left of && so that the name is indexed even when GetButton failed. A failed
    // element is reported but still stored, which keeps the later ones at their own numbers.
    ok = ElementIndexByName.add(record->buttonname, i) && ok;
    if (!ok) SpyMessage("457 " + record->buttonname);
    ElementRecords[static_cast<std::size_t>(i)] = std::move(record);
  }
}

void MCAppMaster2::LoadBitmapRecords() {
  const int32_t n = Skin->GetBitmapNumber();
  BitmapRecords.clear();
  BitmapRecords.resize(static_cast<std::size_t>(std::max(0, n)) + 1);
  for (int32_t i = 1; i <= n; ++i) {
    auto record = std::make_unique<MCTransferBitmap>();
    Skin->GetBitmap(*record, i);
    // The name must be read before the move below, which leaves record null. The number stored
    // with it is the slot in BitmapRecords.
    BitmapIndexByName.add(record->name, i);
    BitmapRecords[static_cast<std::size_t>(i)] = std::move(record);
  }
}

void MCAppMaster2::PlaceBackground(bool onblack, const std::string& mainSceneName) {
  if (!Hintergrund) return;
  auto& ws = plat::gui::ws();
  if (onblack) {
    OnBlack = true;
    const plat::Size twips = ws.screenSizeTwips();
    Hintergrund->init(true, &BackgroundInterfaceObj, 0, 0, twips.width, twips.height);
    return;
  }
  OnBlack = false;
  // Scene 1 serves when mainSceneName is empty or matches no scene; among equal names the first
  // wins. If the chosen scene has no window, the background is not initialised.
  int32_t main = 1;
  for (int32_t s = 1; s < static_cast<int32_t>(SceneWindows.size()) && s <= sceneCount(); ++s) {
    if (SceneRecords[static_cast<std::size_t>(s)] &&
        plat::text::equalsNoCase(SceneRecords[static_cast<std::size_t>(s)]->name, mainSceneName) &&
        !mainSceneName.empty()) {
      main = s;
      break;
    }
  }
  SceneWindow* w = sceneWindow(main);
  if (!w) return;
  Hintergrund->init(false, &BackgroundInterfaceObj, w->Left(), w->Top(), w->Width(), w->Height());
}
