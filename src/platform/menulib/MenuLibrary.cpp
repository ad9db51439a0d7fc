#include "platform/menulib/MenuLibrary.h"

#include <vector>

#include "platform/gui/Gui.h"
#include "platform/popupmenu/PopupMenu.h"

namespace plat::menulib {

namespace {

std::vector<MenuItem>& state() {
  static std::vector<MenuItem> s;
  return s;
}

}  // namespace

const std::vector<MenuItem>& items() { return state(); }

int32_t InitCommandBars(gui::Hwnd) {
  if (!gui::running()) return 0;
  state().clear();
  return 1;
}

void AddMenuImage(const std::string&, int32_t, int32_t, int32_t) {}

void AddMenuControl(const std::string& text, int32_t commandId, int32_t, int32_t, int32_t groupFlag) {
  state().push_back({commandId, text, false, groupFlag != 0});
}

void AddRecentFile(const std::string& text, int32_t commandId) { state().push_back({commandId, text, true, false}); }

int32_t ShowMenu(gui::Hwnd, int32_t x, int32_t y, int32_t) {
  if (!gui::running()) return 0;
  popupmenu::PopupMenu menu(gui::ws(), popupmenu::Style::Plain);
  for (const MenuItem& item : state()) menu.addItem(item.id, item.text);
  const int chosen = menu.track({x, y});
  return chosen < 0 ? 0 : chosen;
}

}  // namespace plat::menulib
