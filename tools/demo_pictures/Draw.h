#pragma once
// Draws one picture of the demo skin from its description.
#include <string>

#include "demo_pictures/PictureList.h"
#include "platform/gfx/Surface.h"

namespace demo {

// `state` is the button state of the file ("p", "pr", "a", "ar"), empty for
// the other kinds. Strips come out with all their frames.
plat::Surface drawPicture(const PictureDesc& desc, const std::string& state);

}  // namespace demo
