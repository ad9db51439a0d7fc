#pragma once
// The archive page as a person finds it in the pool's archive pane.
#include <algorithm>
#include <optional>
#include <string_view>

#include "app/UniMatrix.h"
#include "platform/gui/Gui.h"
#include "ui/qB_Archiv.h"

namespace programtest {

// The middle of the shown archive page's line that starts with `words`, in
// screen pixels (a link's text, where a click follows it); none when the
// page has no such line.
inline std::optional<plat::Point> archiveLine(UniMatrix& program, std::string_view words) {
  plat::pageview::PageView& page = program.archivePane()->qbi();
  const auto& lines = page.lines();
  const auto line =
      std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text.rfind(words, 0) == 0; });
  if (line == lines.end()) return std::nullopt;
  const plat::Rect r = plat::gui::ws().windowRect(page.hWnd());
  return plat::Point{r.left + 30, r.top + 8 + int(line - lines.begin()) * page.lineHeight() + page.lineHeight() / 2};
}

}  // namespace programtest
