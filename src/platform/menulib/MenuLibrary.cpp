/*
 * Gathers menu items and pictures in two process-wide stores, then builds a popup menu from them
 * and tracks it to a choice. InitCommandBars empties both stores when the GUI is running; the Add
 * functions then fill them. ShowMenu only reads the stores, so the same menu can be shown again.
 */
#include "platform/menulib/MenuLibrary.h"

#include <map>
#include <vector>

#include "platform/gfx/Picture.h"
#include "platform/gui/Gui.h"
#include "platform/popupmenu/PopupMenu.h"

namespace plat::menulib {

namespace {

std::vector<MenuItem>& state() {
  static std::vector<MenuItem> s;
  return s;
}

std::map<int32_t, Surface>& images() {
  static std::map<int32_t, Surface> m;
  return m;
}

}  // namespace

const std::vector<MenuItem>& items() { return state(); }

int32_t InitCommandBars(gui::Hwnd) {
  if (!gui::running()) return 0;
  state().clear();
  images().clear();
  return 1;
}

bool hasImage(int32_t imageId) { return images().count(imageId) != 0; }

void AddMenuImage(const std::string& imageFile, int32_t imageId, int32_t, int32_t) {
  if (std::optional<Surface> picture = loadPictureFile(imageFile)) images()[imageId] = std::move(*picture);
}

void AddMenuControl(const std::string& text, int32_t commandId, int32_t, int32_t imageId, int32_t groupFlag) {
  state().push_back({commandId, text, false, groupFlag != 0, imageId});
}

void AddRecentFile(const std::string& text, int32_t commandId) { state().push_back({commandId, text, true, false, 0}); }

int32_t ShowMenu(gui::Hwnd, int32_t x, int32_t y, int32_t) {
  if (!gui::running()) return 0;
  popupmenu::PopupMenu menu(gui::ws(), popupmenu::Style::Plain);
  bool recentSeen = false;
  for (const MenuItem& item : state()) {
    const auto image = images().find(item.imageId);
    // The first recent file is set apart from the commands above it.
    const bool separated = item.recent && !recentSeen && &item != &state().front();
    // Set only after `separated` is worked out, so a command followed by two recent files gives
    // false, true, false.
    recentSeen = recentSeen || item.recent;
    menu.addItem(item.id, item.text, image != images().end() ? image->second : Surface{}, separated);
  }
  // A negative answer becomes 0, so an item with command id 0 would look like no choice.
  const int chosen = menu.track({x, y});
  return chosen < 0 ? 0 : chosen;
}

}  // namespace plat::menulib
