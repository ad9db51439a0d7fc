#pragma once
// The animation control and its animation library: a child window that plays
// an animation of pictures. The library is a picture strip (any picture the
// picture layer reads, under the name the caller gives, often
// "animation2.dll"): frames stacked from top to bottom, each as high as the
// picture is wide. While the control plays, its window shows one frame after
// the other, stretched to the window, every 100 ms of the program's clock; a
// stopped control keeps the frame it showed.
//
// The operations the program calls by dispatch identifier, as members:
//   35 LoadAnimationLibrary(path, tag word)   27 SetMemoryArea(address, length)
//    1 Start()                                12 Stop()
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/Surface.h"
#include "platform/gui/Types.h"

namespace plat::animocx {

inline constexpr uint32_t kFrameMs = 100;

class AnimationControl {
 public:
  // The control's window, a hidden child of `parent`.
  explicit AnimationControl(gui::Hwnd parent);
  ~AnimationControl();
  AnimationControl(const AnimationControl&) = delete;
  AnimationControl& operator=(const AnimationControl&) = delete;

  gui::Hwnd hwnd() const { return window_; }
  // The control's place on its form (its extender properties), in pixels.
  void Place(int32_t left, int32_t top, int32_t width, int32_t height);
  void SetVisible(bool visible);

  // 35: reads the library; a later successful load replaces an earlier one,
  // a failed load keeps it. The tag word is kept; the strip needs no part of it.
  bool LoadAnimationLibrary(std::string_view path, std::string_view tagWord);
  // 27: the area the caller set aside for the control; kept, not written.
  void SetMemoryArea(uint8_t* address, int32_t length);
  // 1 and 12.
  void Start();
  void Stop();

  bool playing() const { return playing_; }
  int32_t frameCount() const { return frames_; }
  int32_t frameShown() const { return shown_; }
  const std::string& tagWord() const { return tag_; }
  const std::string& libraryPath() const { return path_; }
  uint8_t* memoryArea() const { return memory_; }
  int32_t memoryLength() const { return memoryLength_; }

 private:
  void showFrame(int32_t frame);
  void step();

  gui::Hwnd window_ = 0;
  std::optional<Surface> strip_;
  int32_t frames_ = 0;
  int32_t shown_ = 0;
  bool playing_ = false;
  uint32_t startedAt_ = 0;
  int32_t startFrame_ = 0;
  std::string tag_;
  std::string path_;
  uint8_t* memory_ = nullptr;
  int32_t memoryLength_ = 0;
};

// A zero-filled block of `bytes` that lives as long as the process (the
// shareable global memory the host hands the control); nullptr for 0 bytes.
uint8_t* allocateProcessBlock(std::size_t bytes);

}  // namespace plat::animocx
