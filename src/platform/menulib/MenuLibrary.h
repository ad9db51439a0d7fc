#pragma once
// The command-bar menu library the main file menu is built with: images and
// items are added after the command bars are initialised, then the menu is
// shown at a screen point and answers the chosen command id. The items show
// as a popup menu of our own, each with the image its image id names (a
// picture file that cannot be read shows none); the recent files follow the
// items below a separating line.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/Types.h"

namespace plat::menulib {

// 1 when the menu can be built; forgets the items of an earlier showing.
int32_t InitCommandBars(gui::Hwnd owner);
void AddMenuImage(const std::string& imageFile, int32_t imageId, int32_t, int32_t);
void AddMenuControl(const std::string& text, int32_t commandId, int32_t, int32_t imageId, int32_t groupFlag);
void AddRecentFile(const std::string& text, int32_t commandId);
// The chosen command id; 0 when the menu closed without a choice. Returns
// when the menu has closed; the program's messages go on meanwhile.
int32_t ShowMenu(gui::Hwnd owner, int32_t x, int32_t y, int32_t flags);

// What was added since the last InitCommandBars (for whoever checks the program from outside).
struct MenuItem {
  int32_t id = 0;
  std::string text;
  bool recent = false;
  bool groupStart = false;
  int32_t imageId = 0;  // 0: none
};
// Whether an image of that id was read from its file since the last InitCommandBars.
bool hasImage(int32_t imageId);
const std::vector<MenuItem>& items();

}  // namespace plat::menulib
