#pragma once
// Scene names are compared without regard to case everywhere.
#include <initializer_list>
#include <string_view>

#include "platform/text/Text.h"

namespace skin::scenes {

inline bool isAny(std::string_view name, std::initializer_list<const char*> scenes) {
  for (const char* s : scenes)
    if (plat::text::equalsNoCase(name, s)) return true;
  return false;
}

}  // namespace skin::scenes
