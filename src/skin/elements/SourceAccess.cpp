#include "skin/elements/SourceAccess.h"

#include "skin/database/SourceMaster.h"

namespace skin::source {

int32_t AddSource(MCSourceMaster* sourcemaster, const std::string& path, bool exclusive) {
  return sourcemaster ? sourcemaster->AddSource(path, exclusive) : -1;
}

const plat::Surface* PictureRef::get() const { return sources_ != nullptr ? sources_->GetSurface(index_) : surface_; }

SourceInfo Info(MCSourceMaster* sourcemaster, int32_t index) {
  SourceInfo info;
  if (!sourcemaster) return info;
  info.memdc = PictureRef(sourcemaster, index);
  info.pitch = sourcemaster->GetPitch(index);
  // The surface the cache hands out holds exactly the picture, so rows are
  // addressed from its top; the loader's own answer (a handle, here) is no
  // offset into that surface.
  info.memTop = 0;
  info.loaded = sourcemaster->GetState(index);
  info.width = sourcemaster->GetWidth(index);
  info.height = sourcemaster->GetHeight(index);
  return info;
}

}  // namespace skin::source
