#pragma once
// The borderless window of one scene. It hands the presses, releases, keys
// and drops it receives to the application master under its scene name and
// index (presses and keys first to the scene's shortcut targets), keeps its
// screen rectangle for the engine's hit test, raises itself when a
// free-moveable scene is pressed, owns the quicktip of a free scene, the
// rubber-band frame and one child window per shaped element, and gates the
// mouse, drop and universal-event reports. While blocked (another scene is
// modal) it passes nothing on but mouse moves.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/QuicktipForm.h"
#include "platform/gfx/Geometry.h"
#include "platform/gui/Types.h"
#include "skin/elements/WindowCanvas.h"
#include "skin/engine/SceneWindowContract.h"

// One registered shortcut of a scene. shift -1 accepts any shift state; the
// mouse buttons are keys 1 (left), 2 (right) and 4 (middle).
struct ShortcutTarget {
  int16_t key = 0;
  int16_t shift = 0;
  int32_t elementIndex = 0;
  std::string message;
};

class MCSceneWindow : public SceneWindow {
 public:
  MCSceneWindow();
  ~MCSceneWindow() override;
  MCSceneWindow(const MCSceneWindow&) = delete;
  MCSceneWindow& operator=(const MCSceneWindow&) = delete;

  // ---- canvas
  int32_t hWnd() const override { return static_cast<int32_t>(hwnd_); }
  plat::Surface* hDC() override;
  plat::Surface* hDCToCover(const plat::Rect& area) override;
  void invalidate(const plat::Rect& r) override;
  void UpdateWindow() override;
  void AddChildHwnd(int32_t hwnd) override;
  bool HasChildHwnd(int32_t hwnd) override;

  // ---- set-up and placement
  void SetInterface(MCInterface* interfaceobject) override { interface_ = interfaceobject; }
  void SetApplicationMaster(MCAppMaster2* master) override { master_ = master; }
  void Place(int32_t left, int32_t top, int32_t width, int32_t height, bool activate) override;
  int32_t Width() override;
  int32_t Height() override;
  int32_t Left() override;
  int32_t Top() override;
  void SetParentHwnd(int32_t parentHwnd) override;
  void Visible(bool visible) override;
  bool Visible() override;
  void SetFocus() override;
  int32_t WindowState() override { return windowState_; }
  void WindowState(int32_t state) override;
  void Refresh() override;

  // ---- rectangle (screen pixels, as of the last UpdateRect)
  void UpdateRect() override;
  int32_t GetMyLeft() override { return rect_.left; }
  int32_t GetMyTop() override { return rect_.top; }
  int32_t GetMyRight() override { return rect_.right; }
  int32_t GetMyBottom() override { return rect_.bottom; }
  int32_t GetMyWidth() override { return rect_.right - rect_.left; }
  int32_t GetMyHeight() override { return rect_.bottom - rect_.top; }
  bool CheckRect(int32_t globalX, int32_t globalY) override;

  // ---- shortcuts
  std::optional<int32_t> CheckShortcuts(int32_t Button, int32_t Shift, float x = -1, float y = -1) override;
  void AddShortcutTarget(int32_t elementindex, const std::string& message, int32_t keycode, int32_t mask) override;
  void SendShortcutsToElements(bool on) override;

  // ---- report gates
  void ActivateEvents() override { SendMausEvents = true; }
  void DeActivateEvents() override { SendMausEvents = false; }
  void ActivateDragEvents() override { dragEvents_ = true; }
  void DeActivateDragEvents() override { dragEvents_ = false; }
  bool DoYouSendDragEvents() override { return dragEvents_; }
  void ActivateUniversalEvents() override { universalEvents_ = true; }
  void DeActivateUniversalEvents() override { universalEvents_ = false; }
  skin::Variant Universalereignis(const std::string& EventName, const skin::VariantList& values) override;

  // ---- quicktip of a free scene and the rubber-band frame
  void LoadQuicktip(const std::string& QTfont, int32_t QTfontsize, const std::string& QTHexBackColor,
                    const std::string& QTHexForeColor) override;
  std::optional<bool> QTVisible() override;
  void ShowQuicktip(const std::string& text, int32_t x, int32_t y) override;
  void ShowQuicktip(const std::string& text, int32_t x, int32_t y, int32_t startX, int32_t startY) override;
  void HideQuickTip() override;
  void LoadPictureBoxes() override;
  void UnloadPictureBoxes() override;
  void StartFrame(int32_t x, int32_t y, int32_t lockLeft = -1, int32_t lockRight = -1, int32_t lockTop = -1,
                  int32_t lockBottom = -1, int32_t constWidth = -1, int32_t constHeight = -1) override;
  void HideFrame(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) override;
  void MoveFrame(int32_t x, int32_t y);
  static void SortPair(int32_t& a, int32_t& b);

  // ---- shaped elements
  int32_t CreateShapeBox(ElementControl* element) override;

  void UnloadAll() override;

  // ---- the window's events (the window system delivers them; hosts and
  // tests may raise them directly). Coordinates are window pixels.
  void MouseDown(int32_t button, int32_t shift, float x, float y);
  void MouseUp(int32_t button, int32_t shift, float x, float y);
  void MouseMove(int32_t button, int32_t shift, float x, float y);
  void KeyDown(int32_t key, int32_t shift);
  void KeyUp(int32_t key, int32_t shift);
  void OLEDragDrop(std::shared_ptr<skin::DropData>& data, int32_t& effect, int32_t button, int32_t shift, float x,
                   float y);
  void OLEDragOver(std::shared_ptr<skin::DropData>& data, int32_t& effect, int32_t button, int32_t shift, float x,
                   float y, int32_t state);
  void Deactivate();
  void ShapeBoxMouseDown(int32_t index, int32_t button, int32_t shift, float x, float y);
  void ShapeBoxMouseUp(int32_t index, int32_t button, int32_t shift, float x, float y);
  void ShapeBoxOLEDragDrop(int32_t index, const skin::VariantList& dropValues);

  // The scene's own quicktip window (free scenes).
  std::unique_ptr<QuicktipForm> QT;

  // ---- what the window holds, for its owners and tests
  bool frameActive() const { return frame_.active; }
  bool pictureBoxesLoaded() const { return pictureBoxes_; }
  // Edge 7 left, 8 top, 9 right, 10 bottom of the frame; 0 when not made.
  plat::gui::Hwnd frameEdge(int32_t index) const;
  int32_t shapeBoxCount() const { return static_cast<int32_t>(shapeBoxes_.size()); }
  plat::gui::Hwnd shapeBoxWindow(int32_t index) const;
  const std::vector<ShortcutTarget>& shortcutTargets() const { return targets_; }

 private:
  struct Frame {
    bool active = false;
    int32_t startX = 0, startY = 0, endX = 0, endY = 0;
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    int32_t constWidth = 0, constHeight = 0;
  };
  struct ShapeBox {
    plat::gui::Hwnd window = 0;
    std::unique_ptr<WindowCanvas> canvas;
    ElementControl* owner = nullptr;
  };

  bool handle(plat::gui::Message& m);
  bool handleShapeBox(int32_t index, plat::gui::Message& m);
  void raiseIfFreeMoveable();
  void pressRouting(int32_t button, int32_t shift, float x, float y);
  void releaseRouting(int32_t button, int32_t shift, float x, float y);
  void shapeBoxButton(int32_t index, int32_t button, int32_t shift, float x, float y, bool down);
  void frameCornerFollows(float x, float y);
  ShapeBox* shapeBox(int32_t index);

  plat::gui::Hwnd hwnd_ = 0;
  MCAppMaster2* master_ = nullptr;
  MCInterface* interface_ = nullptr;
  plat::Rect rect_;
  int32_t windowState_ = 0;
  bool universalEvents_ = false;
  bool dragEvents_ = false;
  bool shortcutHandled_ = false;
  bool pressPassed_ = false;             // the press now held was passed on, before any block
  std::vector<ShortcutTarget> targets_;  // registration order; no placeholder entry
  std::vector<int32_t> childHwnds_;
  bool quicktipLoaded_ = false;
  bool pictureBoxes_ = false;
  std::vector<plat::gui::Hwnd> picture1_;  // Picture1(1) .. Picture1(10) at 0 .. 9
  Frame frame_;
  std::vector<ShapeBox> shapeBoxes_;  // ShapeBox(1) .. at 0 ..
};
