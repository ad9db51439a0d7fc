#pragma once
// The scene-window contract: what the application master uses of every scene
// window. The scenes' window class implements it; until a member is answered
// it does nothing and gives the caller's default. A scene window is also the
// canvas its elements draw on.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "skin/elements/ElementContract.h"
#include "skin/elements/Variant.h"

class MCAppMaster2;

class SceneWindow : public ElementCanvas {
 public:
  ~SceneWindow() override = default;

  virtual void SetInterface(MCInterface* interfaceobject) { (void)interfaceobject; }
  // The window's mouse, key and drop events go to this master.
  virtual void SetApplicationMaster(MCAppMaster2* master) { (void)master; }
  virtual void SetIndex(const std::string& sceneName, int32_t sceneIndex) {
    mvarSceneName = sceneName;
    mvarSceneIndex = sceneIndex;
  }

  // Placement of the window itself (screen pixels for a top-level window,
  // else relative to its parent), and its size in twips.
  virtual void Place(int32_t left, int32_t top, int32_t width, int32_t height, bool activate) {
    (void)left, (void)top, (void)width, (void)height, (void)activate;
  }
  virtual int32_t Width() { return 0; }
  virtual int32_t Height() { return 0; }
  virtual int32_t Left() { return 0; }
  virtual int32_t Top() { return 0; }
  // Makes the window a child of the given window, or top-level for 0; keeps
  // parent_Hwnd up to date.
  virtual void SetParentHwnd(int32_t parentHwnd) { parent_Hwnd = parentHwnd; }
  virtual void Visible(bool visible) { (void)visible; }
  virtual bool Visible() { return false; }
  virtual void SetFocus() {}

  // The window's own quicktip window (free scenes only).
  virtual void LoadQuicktip(const std::string& QTfont, int32_t QTfontsize, const std::string& QTHexBackColor,
                            const std::string& QTHexForeColor) {
    (void)QTfont, (void)QTfontsize, (void)QTHexBackColor, (void)QTHexForeColor;
  }
  // Whether the quicktip window shows; nothing when the window has none.
  virtual std::optional<bool> QTVisible() { return std::nullopt; }
  virtual void ShowQuicktip(const std::string& text, int32_t x, int32_t y) { (void)text, (void)x, (void)y; }
  virtual void HideQuickTip() {}
  // Whether the handle is one of the scene's registered child windows.
  virtual bool HasChildHwnd(int32_t hwnd) {
    (void)hwnd;
    return false;
  }

  // The window rectangle in screen pixels, as read by the last UpdateRect.
  virtual void UpdateRect() {}
  virtual int32_t GetMyLeft() { return 0; }
  virtual int32_t GetMyTop() { return 0; }
  virtual int32_t GetMyRight() { return 0; }
  virtual int32_t GetMyBottom() { return 0; }
  // left < x <= right and top < y <= bottom; the rectangle is read first when
  // none is stored.
  virtual bool CheckRect(int32_t globalX, int32_t globalY) {
    (void)globalX, (void)globalY;
    return false;
  }

  // Keyboard and mouse shortcuts: nonzero when a target took the key; nothing
  // when the window cannot answer.
  virtual std::optional<int32_t> CheckShortcuts(int32_t Button, int32_t Shift, float x = -1, float y = -1) {
    (void)Button, (void)Shift, (void)x, (void)y;
    return std::nullopt;
  }
  virtual void AddShortcutTarget(int32_t elementindex, const std::string& message, int32_t keycode, int32_t mask) {
    (void)elementindex, (void)message, (void)keycode, (void)mask;
  }
  // While off, the window matches neither presses nor keys against its
  // targets; ignored while the window is blocked.
  virtual void SendShortcutsToElements(bool on) { (void)on; }

  // The scene's width and height in pixels as of the last UpdateRect.
  virtual int32_t GetMyWidth() { return GetMyRight() - GetMyLeft(); }
  virtual int32_t GetMyHeight() { return GetMyBottom() - GetMyTop(); }
  // 0 normal, 1 minimised, 2 maximised.
  virtual int32_t WindowState() { return 0; }
  virtual void WindowState(int32_t state) { (void)state; }
  // Repaints the window at once.
  virtual void Refresh() {}
  // Quicktip with a start point; every caller gives -1, -1 (shown).
  virtual void ShowQuicktip(const std::string& text, int32_t x, int32_t y, int32_t startX, int32_t startY) {
    if (startX == -1 || startY == -1) ShowQuicktip(text, x, y);
  }

  // Report gates towards the communication object, all off after creation:
  // mouse reports (SendMausEvents), drop reports and universal events.
  virtual void ActivateEvents() { SendMausEvents = true; }
  virtual void DeActivateEvents() { SendMausEvents = false; }
  virtual void ActivateDragEvents() {}
  virtual void DeActivateDragEvents() {}
  virtual bool DoYouSendDragEvents() { return false; }
  virtual void ActivateUniversalEvents() {}
  virtual void DeActivateUniversalEvents() {}
  // A universal event raised in the scene: passed on to the application
  // master unless the window is blocked or its universal events are off.
  virtual skin::Variant Universalereignis(const std::string& EventName, const skin::VariantList& values) {
    (void)EventName, (void)values;
    return skin::Variant::empty();
  }

  // The rubber-band frame (window pixels; -1 means no bound, no constant)
  // and the edge windows it is drawn with, made while the scene is shown.
  virtual void LoadPictureBoxes() {}
  virtual void UnloadPictureBoxes() {}
  virtual void StartFrame(int32_t x, int32_t y, int32_t lockLeft = -1, int32_t lockRight = -1, int32_t lockTop = -1,
                          int32_t lockBottom = -1, int32_t constWidth = -1, int32_t constHeight = -1) {
    (void)x, (void)y, (void)lockLeft, (void)lockRight, (void)lockTop, (void)lockBottom, (void)constWidth,
        (void)constHeight;
  }
  // Ends the frame; left <= right and top <= bottom.
  virtual void HideFrame(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
    (void)left, (void)top, (void)right, (void)bottom;
  }

  // Makes a child window for a shaped element and hands it to the element's
  // SetShapeBox; answers its number (0 when none was made).
  virtual int32_t CreateShapeBox(ElementControl* element) {
    (void)element;
    return 0;
  }

  // Releases the window's extra windows and references before it goes.
  virtual void UnloadAll() {}

  bool drawsLater() const override { return paintWhenFirstShown; }

  // Loaded off the screen and not painted yet: painted whole when first shown.
  bool paintWhenFirstShown = false;

  bool Free = false;
  bool alwaysOnTop = false;
  bool freeMoveable = false;
  bool SendMausEvents = false;
  bool ichDarfNichtSenden = false;
  bool SendShortcuts = false;
  int32_t BGHwnd = 0;
  int32_t parent_Hwnd = 0;
  std::string mvarSceneName;
  int32_t mvarSceneIndex = 0;
};

// How the application master makes its scene windows; the scenes layer puts
// its own window class in.
using SceneWindowFactory = std::function<std::unique_ptr<SceneWindow>()>;
// The factory's window, or the engine's basic one when it is empty.
std::unique_ptr<SceneWindow> makeSceneWindow(const SceneWindowFactory& factory);
