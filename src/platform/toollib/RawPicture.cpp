/*
 * Loads a picture file, stretches it to the asked size and keeps the result as the one held
 * picture, whose address the caller borrows without owning it. Both public functions take the same
 * mutex before they replace or free it.
 */
#include "platform/toollib/RawPicture.h"

#include <memory>
#include <mutex>

#include "platform/gfx/Painter.h"
#include "platform/gfx/Picture.h"

namespace plat::toollib {
namespace {

// Larger sides than any screen only cost memory; a garbled size is refused.
constexpr int32_t kMaxSide = 16384;

struct Held {
  std::mutex mutex;
  std::unique_ptr<plat::Surface> picture;
};

Held& held() {
  static Held h;
  return h;
}

}  // namespace

const plat::Surface* ARaw2MemBild(const std::string& file, int32_t width, int32_t height) {
  std::lock_guard lock(held().mutex);
  // Freed before the checks, so a call that fails also ends the earlier picture.
  held().picture.reset();
  // A side of 16384 still passes.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  std::optional<plat::Surface> source = plat::loadPictureFile(file);
  if (!source || source->empty()) return nullptr;
  auto picture = std::make_unique<plat::Surface>(width, height);
  plat::Painter(*picture).stretchBlit(*source, source->bounds(), {0, 0, width, height});
  held().picture = std::move(picture);
  return held().picture.get();
}

void ATempPic(int32_t, int32_t, int32_t) {
  std::lock_guard lock(held().mutex);
  held().picture.reset();
}

}  // namespace plat::toollib
