#pragma once
// A one-line label shortened to its place (a long mix name, a picture's
// name) is read whole by resting on it: the text as it was given is its
// quicktip, where it has no tip of its own.
#include <cstdint>
#include <string>

class ElementControl;
class MCAppMaster2;

namespace skin::engine {

// The whole text of a label its element shows shortened to fit, as given;
// empty where it shows whole.
std::string wholeOfShortened(ElementControl& element);

// The pointer over no element it acts on at `x`, `y` of the scene: the
// label there that shows its text shortened is prepared as the quicktip.
void prepareLabelQuicktip(MCAppMaster2& master, int32_t sceneIndex, int32_t x, int32_t y);

}  // namespace skin::engine
