#pragma once
// The picture of a quicktip: the text centred on its background colour, 8
// pixels wider and 2 pixels higher than the text.
#include <cstdint>
#include <string>

#include "platform/gfx/Geometry.h"
#include "platform/gui/Types.h"

namespace skin::engine {

struct QuicktipLook {
  std::string font;
  int32_t size = 8;
  std::string backColour;  // "&H" colour texts, blue green red
  std::string foreColour;
};

// Sizes the window to the text and paints it; answers the window's size.
plat::Size paintQuicktip(plat::gui::Hwnd window, const std::string& text, const QuicktipLook& look);

}  // namespace skin::engine
