#pragma once
// Checks both halves of the effects studio make on what an element reports.
#include <cstdint>
#include <string>

#include "platform/text/Text.h"

namespace fxstudio {

// An element's state text says it is pressed in.
inline bool active(const std::string& state) { return plat::text::equalsNoCase(state, "active"); }
// The reported element is this one; 0 stands for none.
inline bool is(int32_t index, int32_t element) { return element > 0 && index == element; }

}  // namespace fxstudio
