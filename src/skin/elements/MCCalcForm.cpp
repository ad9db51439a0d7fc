/*
 * Measures a text by building a font description, with the size made a whole number, and asking
 * the resolved font for its extent; the list of faces comes from the same font service.
 */
#include "skin/elements/MCCalcForm.h"

#include "platform/gfx/Font.h"
#include "platform/text/Text.h"

void MCCalcForm::CalcSize(const std::string& eintrag, int32_t& b, int32_t& h, const std::string& calcfontname,
                          float fontsize, bool fontBold, bool fontItalic) {
  plat::FontDesc desc;
  desc.face = calcfontname;
  desc.pointSize = plat::text::toInt32(fontsize);
  desc.bold = fontBold;
  desc.italic = fontItalic;
  const plat::FontHandle font = plat::fonts().resolve(desc);
  if (!font) return;
  const plat::Size size = font->textSize(eintrag);
  b = size.width;
  h = size.height;
}

std::vector<std::string> MCCalcForm::InstalledFontNames() { return plat::fonts().listFaces(); }
