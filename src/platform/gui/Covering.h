#pragma once
// Windows that lie over others on purpose while they show: a menu, a combo
// box's open list, a pop-up opened over the content, a tip, the picture a drag carries, and a modal
// window (a dialog, a question, a progress window) over the windows it
// holds back. What such a window hides is not lost: the person opened it
// and it goes. Any other window over a text hides it from the person.
#include "platform/gui/Types.h"

namespace plat::gui {

class WindowSystem;

// Marks `h` as covering on purpose for as long as it lives; a mark may be
// taken back (a window held modal and let go). Marks count: a window marked
// by its maker and held modal is still marked when it is let go.
void coverOnPurpose(const WindowSystem& ws, Hwnd h);
void stopCoveringOnPurpose(const WindowSystem& ws, Hwnd h);

// `h` or a window it lies in is marked.
bool coversOnPurpose(const WindowSystem& ws, Hwnd h);

// The marks of a window that went, or of every window of a window system
// that went.
void forgetCovering(const WindowSystem& ws, Hwnd h);
void forgetCovering(const WindowSystem& ws);

}  // namespace plat::gui
