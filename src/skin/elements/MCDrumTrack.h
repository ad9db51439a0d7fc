#pragma once
// The drum-track element: the rectangle of the groove's matrix scene in which
// the audio engine shows its drum-track view. It answers exactly as the track
// window does: it draws nothing, a press inside it sends its command and opens
// its "CONTEXTMENU" menu, and it forwards dropped data while drag-and-drop is on.
#include "skin/elements/MCTrackwindow.h"

class MCDrumTrack : public MCTrackwindow {};
