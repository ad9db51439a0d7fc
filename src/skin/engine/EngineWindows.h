#pragma once
// The windows the application master drives besides the scene windows: the
// full-screen background window, quicktip windows and the resize frame's
// edges. Each is an interface with a plain implementation on the window
// system, which the foundation and dialog layers may replace through the
// factories below.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gui/Types.h"

class MCAppMaster2;
class FoundationContext;
class BackgroundInterfaceObject;
class MCInterface;

// The full-screen background window that carries the scenes.
class BackgroundWindow {
 public:
  virtual ~BackgroundWindow() = default;

  // Places the window at x, y with width and height, all in twips; a width or
  // height below 0 stands for the screen's. Remembers the size in pixels.
  virtual void init(bool visibleflag, BackgroundInterfaceObject* interfaceobject, int32_t x, int32_t y, int32_t breite,
                    int32_t hoehe) = 0;
  virtual int32_t widthSafe() = 0;
  virtual int32_t heightSafe() = 0;
  // Moves the window to (0, 0) at the screen size and reads its rectangle.
  virtual void UpdateRect() = 0;
  virtual int32_t GetMyLeft() = 0;
  virtual int32_t GetMyTop() = 0;
  virtual int32_t GetMyWidth() = 0;
  virtual int32_t GetMyHeight() = 0;
  virtual void SetIcon(const std::string& path) = 0;
  virtual void SetApplicationMaster(MCAppMaster2* master) = 0;
  virtual void LoadQuicktip(const std::string& QTfont, int32_t QTfontsize, const std::string& QTHexBackColor,
                            const std::string& QTHexForeColor) = 0;
  // (-1, -1) as start point: placed 10 pixels above (centreX, centreY).
  virtual void ShowQuicktip(const std::string& text, int32_t centreX, int32_t centreY, int32_t startX,
                            int32_t startY) = 0;
  virtual void HideQuickTip() = 0;
  virtual std::optional<bool> QTVisible() = 0;
  // Wheel steps reach the element the interface names while the hook is on.
  virtual void HookOn() = 0;
  virtual void HookOff() = 0;
  virtual void UnloadAll() = 0;
  virtual void Caption(const std::string& text) = 0;
  virtual plat::gui::Hwnd hWnd() = 0;
  virtual void Visible(bool visible) = 0;
  virtual void Refresh() = 0;
  // Placement in screen pixels, raised to the top of the z-order.
  virtual void Place(int32_t x, int32_t y, int32_t width, int32_t height, bool activate) = 0;
  // The icon step of start-up: system menu emptied, style set to clip
  // siblings, clip children and system menu.
  virtual void StripSystemMenu() = 0;
  virtual void Unload() = 0;

  // What the command facade uses besides: the right and bottom edges of
  // the last UpdateRect, the switch for mouse reports to the communication
  // object, and the window state (0 normal, 1 minimised, 2 maximised).
  virtual int32_t GetMyRight() { return GetMyLeft() + GetMyWidth(); }
  virtual int32_t GetMyBottom() { return GetMyTop() + GetMyHeight(); }
  virtual void ActivateEvents() {}
  virtual void DeActivateEvents() {}
  virtual int32_t WindowState() { return 0; }
  virtual void WindowState(int32_t state) { (void)state; }
};

// A quicktip window of its own (the free quicktip).
class QuicktipWindow {
 public:
  virtual ~QuicktipWindow() = default;
  virtual void SetAppMaster(MCAppMaster2* appmaster) = 0;
  virtual void SetInterfaceobject(MCInterface* interfaceobject) = 0;
  virtual void LoadFreeQuickColors(const std::string& font, int32_t size, const std::string& backcolour,
                                   const std::string& forecolour) = 0;
  // Nothing for ""; otherwise 10 pixels above the screen point, kept on the screen.
  virtual void ShowFreeQuicktip(const std::string& text, int32_t x, int32_t y) = 0;
  virtual bool Visible() = 0;
  virtual void Visible(bool visible) = 0;
  virtual void UnloadAll() = 0;
};

// One edge of the resize frame: a borderless white top-level window.
class FrameWindow {
 public:
  virtual ~FrameWindow() = default;
  virtual void Place(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  // Placement in screen pixels.
  virtual int32_t Left() = 0;
  virtual int32_t Top() = 0;
  virtual int32_t Width() = 0;
  virtual int32_t Height() = 0;
  virtual void Visible(bool visible) = 0;
};

using BackgroundWindowFactory = std::function<std::unique_ptr<BackgroundWindow>()>;
using QuicktipWindowFactory = std::function<std::unique_ptr<QuicktipWindow>()>;
// The factory's window, or the foundation's background window on the context.
std::unique_ptr<BackgroundWindow> makeBackgroundWindow(const BackgroundWindowFactory& factory,
                                                       FoundationContext& foundation);
// The factory's window, or the engine's basic one when it is empty.
std::unique_ptr<QuicktipWindow> makeQuicktipWindow(const QuicktipWindowFactory& factory);
std::unique_ptr<FrameWindow> makeFrameWindow();
