#pragma once
// SDL scancodes (keys by their place on the keyboard) to the virtual-key
// numbers of the window system the program was written for.
namespace plat::gui {

// 0 for a key without a virtual-key number.
int virtualKeyFromScancode(int sdlScancode);

}  // namespace plat::gui
