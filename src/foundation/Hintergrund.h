#pragma once
// The one borderless black window that fills the screen behind every scene:
// the process's main window. It forwards its keys, mouse and resizes to the
// application master, collects wheel turns for the scroller last clicked
// (through a hook on its own window) and draws the quicktips of elements on
// non-free scenes into its quicktip child window.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/QuicktipForm.h"
#include "foundation/WindowHooks.h"
#include "foundation/WindowNeighbours.h"
#include "platform/gfx/Geometry.h"
#include "platform/gui/Types.h"

class FoundationContext;

class Hintergrund {
 public:
  // Loads the window, invisible. Screen sizes come from the context's
  // program values (the window system's screen while they are not set).
  explicit Hintergrund(FoundationContext& context);
  ~Hintergrund();
  Hintergrund(const Hintergrund&) = delete;
  Hintergrund& operator=(const Hintergrund&) = delete;

  std::unique_ptr<QuicktipForm> QT;  // nothing until LoadQuicktip
  int32_t leftSafe = 0;
  int32_t topSafe = 0;
  int32_t widthSafe = 0;
  int32_t heightSafe = 0;

  int32_t GetMyLeft() const { return windowRect_.left; }
  int32_t GetMyTop() const { return windowRect_.top; }
  int32_t GetMyRight() const { return windowRect_.right; }
  int32_t GetMyBottom() const { return windowRect_.bottom; }
  int32_t GetMyWidth() const { return windowWidth_; }
  int32_t GetMyHeight() const { return windowHeight_; }

  void HookOn();
  void HookOff();
  void CapitanHook_Before(int32_t& uMsg, int32_t& wParam, int32_t& lParam, int32_t& retVal);
  void UnloadAll();
  void UpdateRect();
  void ShowQuicktip(std::string& text, int32_t CenterX, int32_t Centery, int32_t startX, int32_t startY);
  void HideQuickTip();
  void LoadQuicktip(const std::string& QTfont, int32_t QTfontsize, const std::string& QTHexBackColor,
                    const std::string& QTHexForeColor);
  // x, y, breite (width) and height in twips; a negative width or height
  // stands for the screen's.
  void init(bool visibleflag, BackgroundInterfaceObject* interfaceobject, int32_t x, int32_t y, int32_t breite,
            int32_t height);
  void SetIcon(const std::string& path);
  void SetApplicationMaster(BackgroundAppMaster* applicationMaster) { appMasterRef_ = applicationMaster; }
  void DeActivateEvents() { mouseEventsOn_ = false; }
  void ActivateEvents() { mouseEventsOn_ = true; }

  plat::gui::Hwnd hWnd() const { return hwnd_; }
  bool hookIsOn() const { return hookOn_; }

 private:
  bool handle(plat::gui::Message& m);
  void forwardMouse(const plat::gui::Message& m);
  // The window's Resize event, raised when a placement changed its size.
  void onResize();
  void placeWindow(plat::gui::Hwnd insertAfter, int x, int y, int width, int height, uint32_t flags);
  plat::Size screenPixels() const;

  FoundationContext& context_;
  plat::gui::Hwnd hwnd_ = 0;
  BackgroundAppMaster* appMasterRef_ = nullptr;
  BackgroundInterfaceObject* interfaceRef_ = nullptr;
  bool mouseEventsOn_ = false;
  bool quicktipLoaded_ = false;
  plat::Rect windowRect_;
  int32_t windowWidth_ = 0;
  int32_t windowHeight_ = 0;
  std::unique_ptr<MCHook> CapitanHook;
  bool hookOn_ = false;
  // Wheel movement finer than a notch, kept until it makes up a notch.
  int32_t wheelRest_ = 0;
};
