#pragma once
// What a skin bitmap needs of the bitmap source cache: a source index for a
// picture path (-1 when the file is missing) and the source's pixels, size
// and row offset.
#include <cstdint>
#include <string>

#include "platform/gfx/Surface.h"

class MCSourceMaster;

namespace skin::source {

// A source picture taken from the cache, its pixels read when they are used:
// every state picture of every element is taken when its scene loads, but
// one is drawn only when its element shows that state, and the cache may let
// the pixels go between drawings. Stands for a plain pointer to the pixels,
// valid while the drawing that asked for it lasts.
class PictureRef {
 public:
  PictureRef() = default;
  PictureRef(const plat::Surface* surface) : surface_(surface) {}
  PictureRef(MCSourceMaster* sources, int32_t index) : sources_(sources), index_(index) {}

  const plat::Surface* get() const;
  operator const plat::Surface*() const { return get(); }
  const plat::Surface* operator->() const { return get(); }
  const plat::Surface& operator*() const { return *get(); }

 private:
  const plat::Surface* surface_ = nullptr;  // one not from the cache
  MCSourceMaster* sources_ = nullptr;
  int32_t index_ = 0;
};

struct SourceInfo {
  PictureRef memdc;
  int32_t pitch = 0;
  int32_t memTop = 0;
  bool loaded = false;
  int32_t width = 0;
  int32_t height = 0;
};

int32_t AddSource(MCSourceMaster* sourcemaster, const std::string& path, bool exclusive);
SourceInfo Info(MCSourceMaster* sourcemaster, int32_t index);

}  // namespace skin::source
