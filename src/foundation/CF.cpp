/*
 * Turns the words in an element's definition texts into flags and numbers, searching without
 * regard to case. The functions share no state; ReadButtonModes works on its own copy of the text
 * and cuts known words out of it with CutToken, so the order of its steps decides the result.
 * WriteAuthorDebug stands apart and appends a line to a debug file.
 */
#include "foundation/CF.h"

#include "platform/files/Files.h"
#include "platform/text/Text.h"

namespace text = plat::text;

namespace CF {

// Each word is looked for only in the text its number names and may stand anywhere in it, so words
// combine: "bottomright", "horizontal" and "tile" give 0x4 | 0x8 | 0x20 | 0x200 = 0x22C. Texts
// without a known word give 0.
int32_t GetResizeFlags(std::string_view alignment, std::string_view direction, std::string_view mode) {
  struct Word {
    int text;  // 0 alignment, 1 direction, 2 fill mode
    std::string_view word;
    int32_t bit;
  };
  static constexpr Word kWords[] = {
      {0, "right", ResizeRight},
      {0, "left", ResizeLeft},
      {0, "top", ResizeTop},
      {0, "bottom", ResizeBottom},
      {1, "horizontal", ResizeHorizontal},
      {1, "vertical", ResizeVertical},
      {2, "pattern", ResizePattern},
      {2, "stretch", ResizeStretch},
      {2, "brush", ResizeBrush},
      {2, "tile", ResizeTile},
  };
  const std::string_view texts[] = {alignment, direction, mode};
  int32_t flags = 0;
  for (const Word& w : kWords) {
    if (text::findNoCase(texts[w.text], w.word) != std::string::npos) flags |= w.bit;
  }
  return flags;
}

ButtonModeFlags ReadButtonModes(std::string_view subType) {
  std::string copy(subType);
  ButtonModeFlags m;
  // "button" contains "on", so it has to go before the search for "on" below; left in,
  // "pushbutton" would set on as well as push.
  CutToken(copy, "button");
  // Looked for before the rollover words go, so "offrollover" also sets off.
  m.off = text::findNoCase(copy, "off") != std::string::npos;
  m.on = text::findNoCase(copy, "on") != std::string::npos;
  m.offrollover = CutToken(copy, "offrollover");
  m.onrollover = CutToken(copy, "onrollover");
  m.push = CutToken(copy, "push");
  m.invisible = CutToken(copy, "invisible");
  m.nofade = CutToken(copy, "nofade");
  m.notouch = CutToken(copy, "notouch");
  m.hold = CutToken(copy, "hold");
  m.press = CutToken(copy, "press");
  m.animated = CutToken(copy, "animated");
  m.shaped = CutToken(copy, "shaped");
  return m;
}

int32_t GetPhaseIndex(std::string_view stateName) {
  static constexpr std::pair<std::string_view, int32_t> kNames[] = {{"PassiveRollover", PhasePassiveRollover},
                                                                    {"Active", PhaseActive},
                                                                    {"ActiveRollover", PhaseActiveRollover},
                                                                    {"Invisible", PhaseInvisible}};
  for (const auto& [name, index] : kNames) {
    // The whole text must match, so "ActiveRollover" passes the earlier "Active" entry by and
    // gives 3.
    if (text::equalsNoCase(stateName, name)) return index;
  }
  return PhasePassive;
}

void WriteAuthorDebug(std::string_view line) {
  // A line the author's debug file could not take is no loss to anyone's work.
  static_cast<void>(
      plat::files::appendAll("c:\\vdebug.txt", text::toCodePage("qBAutor: " + std::string(line) + "\r\n")));
}

bool CutToken(std::string& textIn, std::string_view word) {
  const std::size_t at = text::findNoCase(textIn, word);
  // An empty word counts as absent and leaves the text as it is.
  if (word.empty() || at == std::string::npos) return false;
  textIn.erase(at, word.size());
  return true;
}

}  // namespace CF
