#pragma once
// The pool's sample list as a person finds it: where a sample's clip shows.
#include <cmath>
#include <optional>
#include <string>

#include "platform/audioengine/entry/EngineState.h"
#include "platform/gui/Gui.h"

namespace programtest {

// The screen point of a sample in the engine's list (its clip's middle); none when it is not listed.
inline std::optional<plat::Point> sampleInList(const std::string& name) {
  namespace ae = plat::audioengine;
  const ae::detail::State& s = ae::detail::state();
  for (std::size_t row = 0; row < s.archiveRows.size(); ++row)
    for (const ae::detail::ArchiveClip& c : s.archiveRows[row])
      if (c.sound.name == name) {
        const int x = int(std::lround(c.x * ae::detail::kArchiveBeatWidth)) + 6;
        const int y =
            (int(row) - s.archiveFirstRow) * ae::detail::kArchiveRowHeight + ae::detail::kArchiveRowHeight / 2;
        return plat::gui::ws().clientToScreen(s.archive.hwnd, {x, y});
      }
  return std::nullopt;
}

}  // namespace programtest
