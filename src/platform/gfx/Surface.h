#pragma once
// A 32-bit pixel surface: width, height, pitch (in pixels) and pixels
// 0xAARRGGBB, top row first. Windows colours (COLORREF 0x00BBGGRR) are turned
// into pixels with fromColorref.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gfx/Geometry.h"

namespace plat {

using Pixel = uint32_t;

constexpr Pixel rgb(uint8_t r, uint8_t g, uint8_t b) {
  return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}
constexpr Pixel fromColorref(uint32_t colorref) {
  return rgb(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}
constexpr uint32_t toColorref(Pixel p) { return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16); }

class Surface {
 public:
  // For a surface whose every pixel is written over at once (a picture read
  // from a file): its pixels are left as the memory had them.
  enum Unfilled { kUnfilled };

  Surface() = default;
  Surface(int width, int height, Pixel fill = 0xFF000000u)
      : width_(width > 0 ? width : 0),
        height_(height > 0 ? height : 0),
        pixels_(std::size_t(width_) * std::size_t(height_), fill) {}
  Surface(int width, int height, Unfilled)
      : width_(width > 0 ? width : 0),
        height_(height > 0 ? height : 0),
        pixels_(std::size_t(width_) * std::size_t(height_)) {}

  // A surface over pixels kept elsewhere (a picture mapped from its file),
  // which `keeper` holds: nothing is copied until the surface is written to.
  Surface(int width, int height, const Pixel* pixels, std::shared_ptr<const void> keeper)
      : width_(width > 0 ? width : 0),
        height_(height > 0 ? height : 0),
        borrowed_(pixels),
        keeper_(std::move(keeper)) {}

  Surface(const Surface&) = default;
  Surface& operator=(const Surface&) = default;
  // A surface moved from keeps no pointer into pixels it no longer holds.
  Surface(Surface&& o) noexcept
      : width_(o.width_),
        height_(o.height_),
        pixels_(std::move(o.pixels_)),
        borrowed_(std::exchange(o.borrowed_, nullptr)),
        keeper_(std::move(o.keeper_)) {}
  Surface& operator=(Surface&& o) noexcept {
    width_ = o.width_;
    height_ = o.height_;
    pixels_ = std::move(o.pixels_);
    borrowed_ = std::exchange(o.borrowed_, nullptr);
    keeper_ = std::move(o.keeper_);
    return *this;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  int pitch() const { return width_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  Rect bounds() const { return {0, 0, width_, height_}; }

  Pixel* data() { return own(); }
  const Pixel* data() const { return borrowed_ != nullptr ? borrowed_ : pixels_.data(); }
  Pixel* row(int y) { return own() + std::size_t(y) * std::size_t(width_); }
  const Pixel* row(int y) const { return data() + std::size_t(y) * std::size_t(width_); }

  // Unchecked access is row()[x]; these check and answer 0 / do nothing outside.
  Pixel at(int x, int y) const { return (x >= 0 && y >= 0 && x < width_ && y < height_) ? row(y)[x] : 0; }
  void set(int x, int y, Pixel p) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) row(y)[x] = p;
  }

  friend bool operator==(const Surface& a, const Surface& b) {
    const std::size_t n = std::size_t(a.width_) * std::size_t(a.height_);
    return a.width_ == b.width_ && a.height_ == b.height_ && std::equal(a.data(), a.data() + n, b.data());
  }

 private:
  // Borrowed pixels become the surface's own before the first write.
  Pixel* own() {
    if (borrowed_ != nullptr) [[unlikely]] {
      pixels_.assign(borrowed_, borrowed_ + std::size_t(width_) * std::size_t(height_));
      borrowed_ = nullptr;
      keeper_.reset();
    }
    return pixels_.data();
  }

  // Constructs elements made without a value by leaving them as they are.
  template <typename T>
  struct LeftAsIs : std::allocator<T> {
    template <typename U>
    struct rebind {
      using other = LeftAsIs<U>;
    };
    LeftAsIs() = default;
    template <typename U>
    LeftAsIs(const LeftAsIs<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };

  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel, LeftAsIs<Pixel>> pixels_;
  const Pixel* borrowed_ = nullptr;
  std::shared_ptr<const void> keeper_;
};

}  // namespace plat
