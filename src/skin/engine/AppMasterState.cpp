// Construction, start-up switches, the link to the communication object and
// the small queries of the application master.
#include "foundation/CF.h"
#include "foundation/FoundationContext.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/engine/MCAppMaster2.h"
#include "skin/engine/StartupSettings.h"

// The class table is moved in and completed first, because the skin link and the background window
// are made from its entries. ToolBox has to exist before the spy check uses it.
MCAppMaster2::MCAppMaster2(FoundationContext& foundation, EngineClasses classes)
    : Foundation(foundation), Classes(std::move(classes)) {
  Classes.ensureStandardElementClasses();
  keyStack.resize(50);
  ToolBox = std::make_unique<MCToolBox2>(Foundation.facts);
  Cursor = std::make_unique<MCCursor>();
  Skin = makeSkinDatabaseLink(Classes.skinDatabase);
  ApplicationRecord = std::make_unique<MCTransferApplication>();
  Hintergrund = makeBackgroundWindow(Classes.backgroundWindow, Foundation);
  InterfaceObject.SetAppMaster(this);
  InterfaceObject.InitBrushManager();
  // An entry named "spy" in the application's folder turns the diagnostics on. Both flags are set
  // because Trace and SpyMessage read the master's, while WriteUniversalCommandDoc reads the
  // interface object's.
  const std::string spy = ToolBox->AddPaths(ToolBox->FindAppPath(), "spy");
  if (ToolBox->CheckFile(spy)) {
    SPY = true;
    InterfaceObject.SPY = true;
  }
  // Every array keeps an empty slot 0.
  SceneWindows.resize(1);
  SceneFirstElements.resize(1);
  SceneSecondElements.resize(1);
  SceneLastElements.resize(1);
  ElementRecords.resize(1);
  BitmapRecords.resize(1);
  Elements.resize(1);
  HitTestLists.resize(1);
  SceneRecords.resize(1);
  SceneLinks.resize(1);
  if (Skin) Skin->SetSourceInterface(&DatabaseTraceSink);
  // Replaces the default of 15 in SceneDisplayState with the window system's own value.
  Display.TwipsPerPixelX = plat::gui::TwipsPerPixel;
  Display.TwipsPerPixelY = plat::gui::TwipsPerPixel;
}

MCAppMaster2::~MCAppMaster2() = default;

// Switches are turned on here and not off: a later call whose text lacks a word leaves that switch
// as it was. Returns the count the parser reports.
int32_t MCAppMaster2::SetFlags(const std::string& flagString) {
  const auto w = skin::engine::parseStartupFlags(flagString);
  if (w.noIntro) Switches.NoIntro = true;
  if (w.graphicsBlock) Switches.GraphicsBlockMode = true;
  if (w.noLoadBreakEvents && Skin) Skin->SetNoLoadBreakEvents(true);
  if (w.noSleep) Switches.NoSleep = true;
  if (w.useRaw) Switches.UseRaw = true;
  if (w.useNoSkin) {
    InterfaceObject.useNoSkin = true;
    InterfaceObject.useContextList = false;
  }
  // useNoSkin and useContextList exclude each other, and this block runs second: with both words
  // given, useContextList ends true and useNoSkin false.
  if (w.useContextList) {
    InterfaceObject.useContextList = true;
    InterfaceObject.useNoSkin = false;
  }
  if (w.useKeyStack) Switches.UseKeyStack = true;
  if (w.riseThreadPriority) Switches.RiseThreadPriority = true;
  return w.counted;
}

// The interface object gets the pointer before its ReadyToGo is raised. The result is 0 in every
// case.
int32_t MCAppMaster2::SetComObject(CommunicationObject* kom) {
  ComObject = kom;
  InterfaceObject.ComObject = kom;
  InterfaceObject.ReadyToGo = true;
  ComObjectSet = true;
  return 0;
}

void MCAppMaster2::RegisterAtBackground() {
  if (Hintergrund) Hintergrund->SetApplicationMaster(this);
}

std::string MCAppMaster2::GetVersion() { return skin::engine::programVersionText(); }
// Slot 0 is a placeholder, so the count is one less than the size: a vector of 12 records holds 11
// elements, numbered 1 to 11.
int32_t MCAppMaster2::GetElementNumber() { return static_cast<int32_t>(ElementRecords.size()) - 1; }
int32_t MCAppMaster2::GetBitmapNumber() { return static_cast<int32_t>(BitmapRecords.size()) - 1; }
int32_t MCAppMaster2::GetSceneNumber() { return static_cast<int32_t>(SceneRecords.size()) - 1; }

// Index 0, negative and too large indexes give null, and so does a slot whose element is empty, so
// callers must test the result. The master keeps ownership.
ElementControl* MCAppMaster2::element(int32_t elementindex) const {
  if (elementindex < 1 || elementindex >= static_cast<int32_t>(Elements.size())) return nullptr;
  return Elements[static_cast<std::size_t>(elementindex)].get();
}

SceneWindow* MCAppMaster2::sceneWindow(int32_t sceneIndex) const {
  if (sceneIndex < 1 || sceneIndex >= static_cast<int32_t>(SceneWindows.size())) return nullptr;
  return SceneWindows[static_cast<std::size_t>(sceneIndex)].get();
}

// The top bit of the 16-bit key state says that the key is down now; the mask drops the other
// bits.
bool MCAppMaster2::buttonDown(int virtualKey) { return (plat::gui::ws().getAsyncKeyState(virtualKey) & 0x8000) != 0; }

bool MCAppMaster2::anyMouseButtonDown() {
  return buttonDown(plat::gui::button::Left) || buttonDown(plat::gui::button::Right) ||
         buttonDown(plat::gui::button::Middle);
}

void MCAppMaster2::Trace(const std::string& text) {
  if (SPY) CF::WriteAuthorDebug(text);
}

void MCAppMaster2::SpyMessage(const std::string& text) {
  if (!SPY) return;
  Foundation.neighbours.windowSystem().MsgBox(text, MessageBoxButtons::Ok, "");
}
