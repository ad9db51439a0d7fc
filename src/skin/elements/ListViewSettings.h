#pragma once
// The numbered skin settings of the list-view kinds (COLUMN1, FONTNAME1,
// ICONNAME1, ...) read into definition records. A family is read for n = 1
// to 100 and ends at its first empty (or missing) leading key, so higher
// numbers are not read even when present.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "skin/elements/PendrelListForm.h"

struct ListViewSettingSource {
  // A skin setting's value by key ("" when missing).
  std::function<std::string(const std::string&)> setting;
  // A text key's text (the key itself when the texts lack it).
  std::function<std::string(const std::string&)> text;
  // A skin coordinate in screen pixels.
  std::function<int32_t(int32_t)> scale;
  // The folder put before picture and icon file names.
  std::function<std::string()> pictureFolder;
};

std::vector<ListViewColumn> readListViewColumns(const ListViewSettingSource& source);
std::vector<ListViewFont> readListViewFonts(const ListViewSettingSource& source);
std::vector<ListViewIcon> readListViewIcons(const ListViewSettingSource& source);

// "&H" colour text (blue, green, red digits) to its parts; an empty text is
// black and a pair that is no hexadecimal number leaves its part 0.
void splitListViewColour(const std::string& colour, int32_t& red, int32_t& green, int32_t& blue);
