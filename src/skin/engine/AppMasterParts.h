#pragma once
// Parts of the application master's state, each about one thing, held by the
// master as plain members.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "skin/elements/ElementContract.h"

namespace skin::engine {

// Start-up switches, set from the flag words before init.
struct StartupSwitches {
  bool NoIntro = false;
  bool NoSleep = false;
  bool UseRaw = false;
  bool GraphicsBlockMode = false;
  bool UseKeyStack = false;
  bool RiseThreadPriority = false;
  bool GraphicsBlockPresent = false;
};

// What the scenes show. ActiveScene is the parent shown last (also kept as
// LastShownScene); CenterX and CenterY are the centred parent's offsets from
// the screen's corner in twips, 0 outside full-screen mode.
struct SceneDisplayState {
  int32_t ActiveScene = 0;
  int32_t LastShownScene = 0;
  int32_t CenterX = 0, CenterY = 0;  // twips
  ElementIndexList ShownScenes;
  int32_t TwipsPerPixelX = 15, TwipsPerPixelY = 15;
  // The first show places the background and shows the composition twice.
  bool ScenesShownOnce = false;
  bool BackgroundPlacePending = false;
  bool ReshowPending = false;
  plat::Rect BackgroundRect;
  // One level per modal scene: the scene and the blocks it found, put back
  // when that level is lifted.
  struct ModalLevel {
    int32_t scene = 0;
    std::vector<bool> blocksBefore;
  };
  std::vector<ModalLevel> ModalLevels;
  // The window of the innermost modal scene, held modal by the window system (0: none).
  uint32_t ModalWindowHeld = 0;
  // The text edit holding the keyboard in the modal scene (0: none).
  int32_t ModalKeyboard = 0;
};

// Where the mouse is, where it was last pass, and what it hovers.
struct MouseState {
  plat::Point Pos;
  plat::Point ScenePos;
  plat::Point LastPos;
  int32_t LastX = 0, LastY = 0;
  int32_t HoverElement = 0;
  int32_t HoverScene = 0;
};

// A window drag's grab point and a scene resize's starting rectangle.
struct DragState {
  int32_t GrabX = 0, GrabY = 0;
  int32_t ResizeStartLeft = 0, ResizeStartTop = 0, ResizeStartWidth = 0, ResizeStartHeight = 0;
  int32_t ResizeStartCursorX = 0, ResizeStartCursorY = 0, ResizeScene = 0;
};

// The quicktip that shows or waits: its text, its scene, where the pointer
// was when the text was taken, and when input last came.
struct QuicktipState {
  uint32_t LastInputTime = 0;
  std::string Text;
  int32_t Scene = -1;
  plat::Point At;
  bool Visible = false;
  bool Locked = false;
};

}  // namespace skin::engine
