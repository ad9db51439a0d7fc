#pragma once
// What a skin bitmap needs of the bitmap source cache: a source index for a
// picture path (-1 when the file is missing) and the source's pixels, size
// and row offset.
#include <cstdint>
#include <string>

#include "platform/gfx/Surface.h"

class MCSourceMaster;

namespace skin::source {

struct SourceInfo {
  const plat::Surface* memdc = nullptr;
  int32_t pitch = 0;
  int32_t memTop = 0;
  bool loaded = false;
  int32_t width = 0;
  int32_t height = 0;
};

int32_t AddSource(MCSourceMaster* sourcemaster, const std::string& path, bool exclusive);
SourceInfo Info(MCSourceMaster* sourcemaster, int32_t index);

}  // namespace skin::source
