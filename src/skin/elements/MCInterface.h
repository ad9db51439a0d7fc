#pragma once
// The element facade: the one object through which every element and every
// host window of an element reaches the skin engine. Almost every member
// forwards to the application master (or, for dropped data, straight to the
// communication object); the facade's own logic is the default for a missing
// element index, the two matrix-event forms, passing only the given values
// of a universal event, the scene-name defaults, and the font check with its
// cache. It also carries start-up settings that the engine writes and the
// elements read.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skin/elements/AppMasterContract.h"
#include "skin/elements/ElementContract.h"
#include "skin/elements/Variant.h"

class MCBrushManager;

class MCInterface {
 public:
  MCInterface();
  ~MCInterface();
  MCInterface(const MCInterface&) = delete;
  MCInterface& operator=(const MCInterface&) = delete;

  // --- Public variables ---
  std::string WindowsVersion;
  bool SPY = false;
  std::string appPath;
  std::string DBPath;
  std::string picPath;
  std::string GrafikPath;
  ComObjectContract* ComObject = nullptr;
  bool ReadyToGo = false;
  int32_t MouseWheelElement = 0;
  int32_t MouseWheelValue = 0;
  bool SendMouseWheelEvent = false;
  // Installed font names, keyed by the name without case.
  KeyedCollection<std::string> FontCollection;
  std::string checkedFontString;
  std::string checkedFontButNotWorking;
  AppMasterContract* appMaster = nullptr;
  std::string NotSchrift;
  std::string DefaultFont;
  std::string findDialogName;
  bool useNoSkin = false;
  bool useContextList = false;
  int32_t contextFontSize = 0;
  std::string contextFontName;
  std::string contextBgColor;
  std::string contextForeColor;
  bool contextFontBold = false;
  bool contextFontItalic = false;
  std::unique_ptr<MCBrushManager> BrushManager;
  int32_t QT_CharSet = 0;
  std::string decimalSeperator;
  // Window handles of the context-menu forms currently open.
  std::vector<int32_t> activeContextFormColl;
  // 1 while a button shows a numbered context menu (the menu then shows the
  // main file menu), 0 otherwise.
  int32_t MainMenuMode = 0;
  // Shows the program's File menu at a screen point (the menu element's
  // main-menu mode); the menu lives with the features, which install it.
  std::function<void(int32_t x, int32_t y)> ShowMainMenu;
  // Makes a context menu: a new menu element built (its CreateElement run)
  // from a CONTEXTMENU element record, remembering the calling element. The
  // menus live above the element kit and register their maker here; owners
  // show them with ShowContext and release them with UnloadAll. Without a
  // maker buttons have no menus.
  std::function<std::unique_ptr<ElementControl>(const MCTransferbutton& TB, ElementControl* caller)> MakeContextMenu;

  // How a font check measures a one-line text (MCCalcForm.CalcSize by default):
  // text, width out, height out, face, size in points, bold, italic.
  using CalcSizeFunction =
      std::function<void(const std::string&, int32_t&, int32_t&, const std::string&, float, bool, bool)>;
  CalcSizeFunction calcSize;
  // The installed font names (the platform's list by default).
  std::function<std::vector<std::string>()> installedFonts;

  // --- Members ---
  void InitBrushManager();
  int32_t GetDBIndex(const std::string& Elementname);
  void SetDefaultFont(const std::string& checkfontname);
  bool CheckFont(const std::string& checkfontname);
  void FillFontCollection();
  void UnloadAll();
  int32_t GetHintergrundHwnd();
  std::string GetPicPath();
  std::string GetGrafikstring();
  int32_t CalcKoord(int32_t Value1280);
  void AddtoPushCollection(int32_t elementindex);
  std::string GetText(const std::string& textconst);
  void SetAppMaster(AppMasterContract* applicationMaster);
  void BefehlDown(const std::string& befehl, const std::string& befehlvalue, const std::string& Elementname,
                  int32_t elementindex, const std::string& scrollerValue = {});
  int32_t MatrixEvent(const std::string& Elementname, int32_t elementindex, int32_t matrixElementX,
                      int32_t matrixElementY, int32_t elementStatus, int32_t ShortcutEvent = 0);
  void KeyDown(int32_t KeyCode, int32_t Shift);
  void KeyUp(int32_t KeyCode, int32_t Shift);
  void LoadImageEvent();
  int32_t GetsceneHwnd(const std::string& scenename);
  int32_t ElementMouse_Move(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename,
                            int32_t sceneIndex, int32_t elementindex);
  int32_t ElementMouse_Up(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename,
                          int32_t sceneIndex, int32_t elementindex);
  int32_t ElementMouse_Down(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename,
                            int32_t sceneIndex, int32_t elementindex);
  int32_t GetSceneIndex(const std::string& scenename);
  int32_t GetMainLoopMausY();
  int32_t GetMainLoopMausX();
  int32_t GetSceneTop(const std::string& scenename);
  int32_t GetSceneLeft(const std::string& scenename);
  void SetShorcut(int32_t sceneIndex, int32_t elementindex, const std::string& message, const std::string& keystring);
  void SendMouseDown(int32_t Button, int32_t Shift, float x, float y, const std::string& scenename, int32_t sceneIndex,
                     int32_t elementindex, const std::string& Elementname, const std::string& EventName,
                     int32_t selectedIndex);
  void SendMouseUp(int32_t Button, int32_t Shift, float x, float y, const std::string& scenename, int32_t sceneIndex,
                   int32_t elementindex, const std::string& Elementname, const std::string& EventName);
  void SendMouseMove(int32_t Button, int32_t Shift, float x, float y, const std::string& scenename, int32_t sceneIndex,
                     int32_t elementindex, const std::string& Elementname, const std::string& EventName);
  void SendKeyDown(int32_t Button, int32_t Shift, const std::string& scenename, int32_t sceneIndex,
                   int32_t elementindex, const std::string& Elementname, const std::string& EventName);
  void SendKeyUp(int32_t Button, int32_t Shift, const std::string& scenename, int32_t sceneIndex, int32_t elementindex,
                 const std::string& Elementname, const std::string& EventName);
  int32_t Get_CenterX();
  int32_t Get_CenterY();
  void DragDropEvent(const std::string& FunctionName, const skin::Variant& data, const skin::Variant& Effect,
                     const skin::Variant& Button, const skin::Variant& Shift, const skin::Variant& x,
                     const skin::Variant& y);
  void TimeAndTuneEvent(const std::string& FunctionName, int32_t elementindex, double X_Value, double Y_Value);
  void EnableQuicktip(bool enable);
  // Values up to the first one left out reach the communication object.
  skin::Variant SendUniversalereignis(const std::string& EventName, const skin::VariantList& values);
  void MouseWheelEvent(int32_t wParam, int32_t lParam);
  void SetFocusTo(int32_t sceneIndex);

 private:
  void sendListEvent(const std::string& EventName, skin::VariantList values);
};
