#pragma once
// The command facade members the main module calls, on a skin engine that may
// not be there yet (before the start-up made it, or after a failed start):
// then each does nothing and gives its default. The facade itself treats an
// element index of 0 or -1 (a name the skin lacks) as no element.
#include <cstdint>
#include <string>

#include "skin/engine/MCAppMaster2.h"

namespace appfacade {

inline int32_t GetElemetLeft(MCAppMaster2* m, int32_t index) { return m != nullptr ? m->GetElemetLeft(index) : 0; }
inline int32_t GetElemetTop(MCAppMaster2* m, int32_t index) { return m != nullptr ? m->GetElemetTop(index) : 0; }
inline int32_t GetElemetWidth(MCAppMaster2* m, int32_t index) { return m != nullptr ? m->GetElemetWidth(index) : 0; }
inline int32_t GetElemetHeight(MCAppMaster2* m, int32_t index) {
  return m != nullptr ? m->GetElemetHeight(index) : 0;
}

inline std::string GetElemetSpecial(MCAppMaster2* m, int32_t index, const std::string& key) {
  return m != nullptr ? m->GetElemetSpecial(index, key) : std::string();
}

inline std::string GetApplicationSpecialValue(MCAppMaster2* m, const std::string& key) {
  return m != nullptr ? m->GetApplicationSpecialValue(key) : std::string();
}

inline void PushButton(MCAppMaster2* m, int32_t index) {
  if (m != nullptr) m->PushButton(index);
}

inline void SetScrollerValue(MCAppMaster2* m, int32_t index, double value) {
  if (m != nullptr) m->SetScrollerValue(index, value);
}

inline void PopupScroller_HidePopUpScroller(MCAppMaster2* m, int32_t index) {
  if (m != nullptr) m->PopupScroller_HidePopUpScroller(index);
}

}  // namespace appfacade
