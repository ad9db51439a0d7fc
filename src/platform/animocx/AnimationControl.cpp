/*
 * Plays a strip of pictures in a window. Loading works out how many frames the strip holds,
 * Start() notes the time and the frame shown, and a timer then has step() pick the frame due and
 * showFrame() draw it. Window calls are made only while the window system runs; without it the
 * control still keeps its strip and state.
 */
#include "platform/animocx/AnimationControl.h"

#include <memory>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/Picture.h"
#include "platform/gui/Gui.h"

namespace plat::animocx {

namespace {
constexpr uint32_t kTimerId = 1;
}

AnimationControl::AnimationControl(gui::Hwnd parent) {
  if (!gui::running()) return;
  window_ = gui::ws().createWindow(parent, Rect::fromSize(0, 0, 1, 1), parent ? gui::style::Child : 0);
}

AnimationControl::~AnimationControl() {
  if (window_ && gui::running()) gui::ws().releaseWindow(window_);
}

void AnimationControl::Place(int32_t left, int32_t top, int32_t width, int32_t height) {
  if (!window_ || !gui::running()) return;
  gui::ws().setWindowPos(window_, gui::HwndTop, left, top, width, height, gui::swp::NoActivate | gui::swp::NoZOrder);
  // The picture is stretched to the window, so a new size needs it drawn again.
  showFrame(shown_);
}

void AnimationControl::SetVisible(bool visible) {
  if (window_ && gui::running()) gui::ws().show(window_, visible);
}

bool AnimationControl::LoadAnimationLibrary(std::string_view path, std::string_view tagWord) {
  tag_ = std::string(tagWord);
  auto picture = loadPictureFile(path);
  if (!picture || picture->width() <= 0 || picture->height() < picture->width()) return false;
  strip_ = std::move(picture);
  // Rows left over at the bottom are ignored: a strip 100 wide and 450 high has 4 frames.
  frames_ = strip_->height() / strip_->width();
  path_ = std::string(path);
  showFrame(0);
  return true;
}

void AnimationControl::SetMemoryArea(uint8_t* address, int32_t length) {
  memory_ = address;
  memoryLength_ = length;
}

void AnimationControl::Start() {
  if (playing_ || !window_ || !gui::running()) return;
  playing_ = true;
  startedAt_ = clock::now();
  // Playing goes on from the frame a stop left.
  startFrame_ = shown_;
  gui::ws().setTimer(window_, kTimerId, kFrameMs, [this](uint32_t) { step(); });
}

void AnimationControl::Stop() {
  if (!playing_) return;
  playing_ = false;
  if (window_ && gui::running()) gui::ws().killTimer(window_, kTimerId);
}

// The frame follows the time played, not the number of timer calls.
void AnimationControl::step() {
  if (!playing_ || frames_ == 0) return;
  // Unsigned, so the difference stays right when the millisecond count wraps. Started at frame 2
  // of 4, 350 ms later gives (2 + 3) % 4 = 1.
  const uint32_t elapsed = clock::now() - startedAt_;
  showFrame(int32_t((startFrame_ + elapsed / kFrameMs) % uint32_t(frames_)));
}

void AnimationControl::showFrame(int32_t frame) {
  // Kept even when nothing can be drawn, so a later Place() or Start() takes it up.
  shown_ = frame;
  if (!strip_ || frames_ == 0 || !window_ || !gui::running()) return;
  Surface* target = gui::ws().surface(window_);
  if (!target) return;
  const int32_t side = strip_->width();
  Painter(*target).stretchBlit(*strip_, Rect::fromSize(0, frame * side, side, side), target->bounds());
  gui::ws().invalidate(window_, target->bounds());
}

uint8_t* allocateProcessBlock(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  // Held until the process ends, as the memory the host hands out is.
  static std::vector<std::unique_ptr<uint8_t[]>> blocks;
  // The vector may move its pointers as it grows, but the blocks stay where they are, so addresses
  // given out remain valid.
  blocks.push_back(std::make_unique<uint8_t[]>(bytes));
  return blocks.back().get();
}

}  // namespace plat::animocx
