/*
 * Turns numbered skin settings into lists of column, font and icon records. eachNumbered walks one
 * family and hands each number with its leading value to a callback, which fetches the remaining
 * keys of the same number. Widths and heights go through the source's scale, colours through
 * splitListViewColour. A width or height that is no number leaves the record's own default in
 * place.
 */
#include "skin/elements/ListViewSettings.h"

#include <cctype>
#include <optional>

#include "foundation/MCToolBox2.h"
#include "platform/text/Text.h"

namespace {

constexpr int kMaxNumbered = 100;

// A skin setting's number to the nearest whole, halves to even; none for a text
// that is no number.
std::optional<int32_t> wholeOf(const std::string& text) {
  const auto n = plat::text::parseNumber(text);
  if (!n) return std::nullopt;
  return plat::text::toInt32(*n);
}

bool isTrue(const std::string& text) { return plat::text::equalsNoCase(text, "true"); }

// Calls `read(n, key)` for each number whose leading key `word`+n is not empty.
template <class Read>
void eachNumbered(const ListViewSettingSource& s, const char* word, Read read) {
  for (int n = 1; n <= kMaxNumbered; ++n) {
    const std::string number = std::to_string(n);
    const std::string lead = s.setting(word + number);
    // A gap ends the family: with COLUMN1 and COLUMN3 set but no COLUMN2, one column is read.
    if (lead.empty()) return;
    read(number, lead);
  }
}

}  // namespace

void splitListViewColour(const std::string& colour, int32_t& red, int32_t& green, int32_t& blue) {
  const std::string c = MCToolBox2().RGBHexen(colour.empty() ? std::string("&H000000") : colour);
  // Reads two digits at an offset past the "&H" prefix: when the converted text is "&HFF8000",
  // blue is 255, green 128 and red 0. A text too short for the pair gives 0.
  auto part = [&](std::size_t at) -> int32_t {
    if (c.size() < at + 2) return 0;
    const std::string pair = c.substr(at, 2);
    // Both digits are tested first because stoi throws on a text that is no number and would
    // accept a sign or a leading blank.
    if (!std::isxdigit(static_cast<unsigned char>(pair[0])) || !std::isxdigit(static_cast<unsigned char>(pair[1])))
      return 0;
    return static_cast<int32_t>(std::stoi(pair, nullptr, 16));
  };
  blue = part(2);
  green = part(4);
  red = part(6);
}

std::vector<ListViewColumn> readListViewColumns(const ListViewSettingSource& s) {
  std::vector<ListViewColumn> out;
  eachNumbered(s, "COLUMN", [&](const std::string& n, const std::string& lead) {
    ListViewColumn c;
    // The leading value is a text key, not the title itself.
    c.title = s.text(lead);
    if (const auto w = wholeOf(s.setting("COLUMNWIDTH" + n))) c.width = s.scale(*w);
    c.fontIndex = wholeOf(s.setting("COLUMNFONTINDEX" + n)).value_or(0);
    const std::string picture = s.setting("COLUMNBGPICTURE" + n);
    if (!picture.empty()) c.picture = s.pictureFolder() + picture;
    if (const auto w = wholeOf(s.setting("COLUMNBGPICTUREWIDTH" + n))) c.pictureWidth = s.scale(*w);
    if (const auto h = wholeOf(s.setting("COLUMNBGPICTUREHEIGHT" + n))) c.pictureHeight = s.scale(*h);
    splitListViewColour(s.setting("COLUMNBGCOLOR" + n), c.red, c.green, c.blue);
    out.push_back(std::move(c));
  });
  return out;
}

std::vector<ListViewFont> readListViewFonts(const ListViewSettingSource& s) {
  std::vector<ListViewFont> out;
  eachNumbered(s, "FONTNAME", [&](const std::string& n, const std::string& lead) {
    ListViewFont f;
    f.name = lead;
    splitListViewColour(s.setting("FONTCOLOR" + n), f.red, f.green, f.blue);
    f.bold = isTrue(s.setting("BOLD" + n));
    f.italic = isTrue(s.setting("ITALIC" + n));
    std::string size = s.setting("FONTSIZE" + n);
    // A missing size counts as 10, but a size that is no number keeps the record's default height.
    if (size.empty()) size = "10";
    if (const auto h = wholeOf(size)) f.height = s.scale(*h);
    out.push_back(std::move(f));
  });
  return out;
}

std::vector<ListViewIcon> readListViewIcons(const ListViewSettingSource& s) {
  std::vector<ListViewIcon> out;
  eachNumbered(s, "ICONNAME", [&](const std::string& n, const std::string& lead) {
    out.push_back({lead, s.pictureFolder() + s.setting("ICONPATH" + n), s.setting("REG" + n)});
  });
  return out;
}
