#pragma once
// The borderless window that follows the pointer while something is dragged
// onto a scene: a sample of the pool's list, a file of its explorer pane, an
// entry of its web archive, or files and web addresses from other programs.
// It shows a picture of what is dragged and holds the outside names until the
// drop; releasing it hands them (or else the explorer pane's file) to the
// drop routine. One instance serves every drag; its public values outlive
// the loading and releasing of the window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/FeatureController.h"
#include "platform/gui/Types.h"

namespace skin {
class DropData;
}

class qb_DragDrop {
 public:
  // What the window reaches outside itself; a hook left empty does nothing.
  struct Neighbours {
    // Fills the blank buffer with the explorer pane's file, as the engine does.
    std::function<void(std::string& buffer)> explorerFile;
    // The application core's drop routine.
    std::function<void(std::string& item)> dropWebFile;
    // The icon's size for the explorer (1) and archive (2) panes; false when
    // the skin lacks it (the last size stays).
    std::function<bool(int32_t mode, int32_t& width, int32_t& height)> iconSize;
    // Draws the picture for the pane into the window's kept image.
    std::function<void(int32_t mode, plat::gui::Hwnd window, int32_t width, int32_t height)> drawPicture;
    // Tells the scene shown that the window opened over it or closed.
    std::function<void(DragStep step)> followDrag;
    std::function<void()> normalPointer;
    bool* dragWindowShown = nullptr;  // the application state's flag
  };

  explicit qb_DragDrop(Neighbours neighbours);
  ~qb_DragDrop();
  qb_DragDrop(const qb_DragDrop&) = delete;
  qb_DragDrop& operator=(const qb_DragDrop&) = delete;

  // ---- the drag contract
  int32_t mDownX = 0, mDownY = 0;
  int32_t xSample = 0, ySample = 0;
  int32_t wSample = 0, hSample = 0;
  bool isDrag = false;
  int32_t sampleMode = 0;  // 0 the pool's list, 1 its explorer, 2 its web archive

  // Loading and releasing the window: the release runs the drop.
  void Load();
  void Unload();
  void MoveDD(int32_t x, int32_t y);
  // Takes the dragged file names, or else a dragged text, and answers copy (1).
  void TakeData(const skin::DropData* data, int32_t& effect);

  // Index 0 always empty; indexes 1 to n the names taken.
  const std::vector<std::string>& dropNames() const { return dropNames_; }
  // Files or a text taken from outside: their icon has no corner a clip
  // follows, so they land under the pointer.
  bool carriesOutsideFiles() const { return dropNames_.size() > 1; }
  plat::gui::Hwnd window() const { return hwnd_; }
  int32_t pictureWidth() const { return width_; }
  int32_t pictureHeight() const { return height_; }

 private:
  void nothingTaken() { dropNames_.assign(1, std::string()); }
  void handDropNames();

  Neighbours n_;
  std::vector<std::string> dropNames_{std::string()};
  plat::gui::Hwnd hwnd_ = 0;
  int32_t width_ = 32, height_ = 32;  // until a skin gives the icon's size
};
