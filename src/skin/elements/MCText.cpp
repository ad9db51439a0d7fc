#include "skin/elements/MCText.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/Clusters.h"
#include "platform/gfx/TextCuts.h"
#include "platform/text/Text.h"
#include "foundation/CF.h"
#include "skin/elements/MCInterface.h"

namespace {

constexpr int32_t kCalcRect = 1024;
// Twips per pixel vertically on the 96-dpi screen.
constexpr double kTwipsPerPixelY = 15.0;
// The letters a text of several lines takes at least before it is shortened.
constexpr int32_t kSmallestLetters = 9;

// The letters of a UTF-8 text as they show, each as its bytes: a text is
// shortened by whole letters, never inside an emoji sequence or a conjunct.
std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    pos = plat::clusters::next(text, pos);
    out.push_back(text.substr(start, pos - start));
  }
  return out;
}

std::string join(const std::vector<std::string_view>& chars, std::size_t from, std::size_t count) {
  std::string out;
  for (std::size_t i = from; i < from + count && i < chars.size(); ++i) out.append(chars[i]);
  return out;
}

struct AlignmentRow {
  std::string_view words[2];
  int32_t number;
};

constexpr AlignmentRow kAlignments[] = {
    {{"CenterTop", ""}, 1},  {{"CenterBottom", ""}, 2}, {{"LeftTop", ""}, 3},          {{"LeftCenter", "Left"}, 4},
    {{"LeftBottom", ""}, 5}, {{"RightTop", ""}, 6},     {{"RightCenter", "Right"}, 7}, {{"RightBottom", ""}, 8},
};

// DrawText alignment bits of the alignment numbers 0..8.
constexpr std::array<int32_t, 9> kAlignmentBits = {5, 1, 9, 0, 4, 8, 2, 6, 10};

struct StyleRow {
  std::string_view word;
  int32_t number, weight, italic, underline;
};

constexpr StyleRow kStyles[] = {
    {"Normal", 0, 400, 0, 0},
    {"", 0, 400, 0, 0},
    {"Bold", 1, 700, 0, 0},
    {"Italic", 2, 400, 1, 0},
    {"Underline", 3, 400, 0, 1},
    {"BoldItalic", 4, 700, 1, 0},
    {"BoldUnderline", 5, 700, 0, 1},
    {"BoldItalicUnderline", 6, 700, 1, 1},
    {"ItalicUnderline", 7, 400, 1, 1},
};

bool styleIsBold(int32_t s) { return s == 1 || s == 4 || s == 5 || s == 6; }
bool styleIsItalic(int32_t s) { return s == 2 || s == 4 || s == 6 || s == 7; }
bool styleIsUnderline(int32_t s) { return s == 3 || s == 5 || s == 6 || s == 7; }

}  // namespace

void MCText::UnloadAll() { interface_ = nullptr; }

void MCText::SetMultilineText(bool multiline) {
  lineMode_ = multiline ? 16 : 32;
  multiLine_ = multiline;
  CalcDT_Flags();
}

void MCText::SetShortenString(const std::string& shortenstring) { shorten_ = shortenstring; }

void MCText::SetLeadingChars(int32_t leadingChars) { leadingChars_ = leadingChars; }

skin::Variant MCText::GetValue(const std::string&) { return skin::Variant::empty(); }

void MCText::SetValue(const std::string&, const skin::Variant&) {}

skin::Variant MCText::UniversalObjectBefehl(const std::string&, const skin::VariantList&) {
  return skin::Variant::empty();
}

void MCText::CreateText(const MCTransferBitmap& bitmap, MCInterface* interfaceobject) {
  leadingChars_ = -1;
  shorten_ = "...";
  interface_ = interfaceobject;
  Alignement = GetAlignment(bitmap.Alignment);
  lineMode_ = 32;
  CalcDT_Flags();
  orientation = GetOrientation(bitmap.orientation);
  style = GetStyle(bitmap.style);
  TColor = NormalizeColor(bitmap.Color);
  if (interface_ && interface_->CheckFont(bitmap.Font))
    TFont = bitmap.Font;
  else
    TFont = interface_ ? interface_->NotSchrift : std::string();
  TSize = bitmap.Size;
  TText(EscapeAmpersands(bitmap.text));
}

void MCText::SetText(const std::string& text, const std::string& Textcolor) {
  if (!Textcolor.empty()) TColor = NormalizeColor(Textcolor);
  TText(EscapeAmpersands(text));
}

void MCText::CalcDT_Flags() {
  if (Alignement < 0 || Alignement > 8) return;
  DT_Flags = lineMode_ + kAlignmentBits[std::size_t(Alignement)];
  // Other flags may wrap the text otherwise: the size kept is found anew.
  sizeFound_.reset();
}

std::string MCText::NormalizeColor(const std::string& colour) {
  std::string digits = colour;
  if (digits.size() >= 2 && (plat::text::findNoCase(digits, "&H") != std::string::npos ||
                             plat::text::findNoCase(digits, "0x") != std::string::npos))
    digits.erase(0, 2);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return "&H" + digits;
}

std::string MCText::EscapeAmpersands(const std::string& text) {
  std::string out;
  int doubled = 0;
  for (char c : text) {
    out.push_back(c);
    if (c == '&' && doubled < 100) {
      out.push_back('&');
      ++doubled;
    }
  }
  return out;
}

int32_t MCText::GetAlignment(std::string alignment) {
  cutMode_ = CutAtEnd;
  if (CF::CutToken(alignment, "CCUT")) cutMode_ = CutAfterLeading;
  if (CF::CutToken(alignment, "LCUT")) cutMode_ = CutAtStart;
  if (CF::CutToken(alignment, "RCUT")) cutMode_ = CutAtEnd;
  for (const auto& row : kAlignments)
    for (std::string_view word : row.words)
      if (!word.empty() && plat::text::equalsNoCase(alignment, word)) return row.number;
  return 0;
}

int32_t MCText::GetStyle(const std::string& styleWord) {
  for (const auto& row : kStyles) {
    if (!plat::text::equalsNoCase(styleWord, row.word)) continue;
    weight_ = row.weight;
    italic_ = row.italic;
    underline_ = row.underline;
    return row.number;
  }
  return 0;
}

int32_t MCText::GetOrientation(const std::string& orientationWord) {
  return plat::text::equalsNoCase(orientationWord, "Vertical") ? 1 : 0;
}

bool MCText::ShortenText(std::string& working) {
  if (cutMode_ == CutAfterLeading && leadingChars_ == -1) {
    // No leading count: from now on the text is cut at its end.
    cutMode_ = CutAtEnd;
    return true;
  }
  const auto text = characters(working);
  const auto mark = characters(shorten_);
  const auto L = static_cast<int64_t>(text.size());
  const auto n = static_cast<int64_t>(mark.size());
  auto marked = [&](int64_t from) {
    return from >= 0 && from + n <= L &&
           plat::text::equalsNoCase(join(text, std::size_t(from), std::size_t(n)), shorten_);
  };
  int64_t keep = 0;
  switch (cutMode_) {
    case CutAtStart:
      keep = marked(0) ? L - n - 1 : L - 1;
      if (keep < 0) return false;
      working = shorten_ + join(text, std::size_t(L - keep), std::size_t(keep));
      return true;
    case CutAfterLeading: {
      const int64_t N = leadingChars_;
      if (N < 0 || N > L) return false;
      keep = marked(N) ? L - N - n - 1 : L - N - 1;
      if (keep < 0) return false;
      working = join(text, 0, std::size_t(N)) + shorten_ + join(text, std::size_t(L - keep), std::size_t(keep));
      return true;
    }
    default:
      keep = marked(L - n) ? L - n - 1 : L - 1;
      if (keep < 0) return false;
      working = join(text, 0, std::size_t(keep)) + shorten_;
      return true;
  }
}

MCText::Fitted MCText::Fit(const Measure& measure, int32_t left, int32_t top, int32_t width, int32_t height,
                           bool centre) {
  Fitted fitted;
  fitted.text = text_;
  const std::size_t markLength = characters(shorten_).size();
  plat::Rect rect{left + 1, top + 1, left + width - 2, top + height};
  plat::Rect extent = measure(fitted.text, rect, DT_Flags + kCalcRect);
  // The limit is the right edge the line is drawn within: a line measured
  // against the place's own edge lost up to two pixels of its last letter.
  const int32_t lineEnd = left + width - 2;
  for (;;) {
    const bool tooLarge = multiLine_ ? extent.bottom > top + height : extent.right > lineEnd;
    if (characters(fitted.text).size() <= markLength + 1 || !tooLarge) break;
    if (!ShortenText(fitted.text)) break;
    rect.right = left + width;
    rect.bottom = top + height;
    extent = measure(fitted.text, rect, DT_Flags + kCalcRect);
  }
  const int32_t textHeight = extent.bottom - extent.top;
  rect = {left + 1, top + 1, left + width - 2, top + height};
  if (centre && multiLine_ && (Alignement == 0 || Alignement == 4 || Alignement == 7)) {
    const int32_t d = plat::text::toInt32((rect.bottom - rect.top - textHeight) / 2.0);
    if (d > 0) {
      rect.top += d;
      rect.bottom -= d;
    }
  }
  fitted.rect = rect;
  return fitted;
}

bool MCText::fits(const plat::Font& font, int32_t left, int32_t top, int32_t width, int32_t height) const {
  const plat::Rect rect{left + 1, top + 1, left + width - 2, top + height};
  return plat::layoutText(plat::metricsOf(font), text_, rect, unsigned(DT_Flags + kCalcRect)).extent.bottom <=
         top + height;
}

// A text of several lines (a message naming a long path) too long for its
// place takes smaller letters, down to a size still read with ease, before
// any of it is left out.
plat::FontHandle MCText::smallestNeeded(plat::FontHandle font, plat::FontDesc desc, int32_t left, int32_t top,
                                        int32_t width, int32_t height) const {
  // A long text costs its shaping at every size tried, and the same text in
  // the same place is drawn again at every refresh: the size found is kept.
  const SizeFound asked{text_, desc, width, height, 0};
  if (sizeFound_ && sizeFound_->text == asked.text && sizeFound_->desc == asked.desc && sizeFound_->width == width &&
      sizeFound_->height == height) {
    if (sizeFound_->size == 0) return font;
    desc.pointSize = -sizeFound_->size;
    if (plat::FontHandle kept = plat::fonts().resolve(desc)) return kept;
  }
  sizeFound_ = asked;
  if (fits(*font, left, top, width, height)) return font;
  // Smaller letters never need more lines: the largest size that fits is
  // found by halving.
  plat::FontHandle best;
  int32_t bestSize = 0;
  for (int32_t low = kSmallestLetters, high = std::abs(desc.pointSize) - 1; low <= high;) {
    const int32_t size = low + (high - low) / 2;
    desc.pointSize = -size;
    plat::FontHandle smaller = plat::fonts().resolve(desc);
    if (smaller && fits(*smaller, left, top, width, height)) {
      best = smaller;
      bestSize = size;
      low = size + 1;
    } else {
      high = size - 1;
    }
  }
  sizeFound_->size = bestSize;
  return best ? best : font;
}

void MCText::Paint(ElementCanvas* Leinwand, MCBitmap*, ElementControl* Target) {
  if (text_.empty() || !Target) return;
  draw(Leinwand, Target->BLeft, Target->BTop, Target->BWidth, Target->BHeight, true);
}

void MCText::PartialPaint(ElementCanvas* Leinwand, MCBitmap*, int32_t left, int32_t top, int32_t width,
                          int32_t height) {
  draw(Leinwand, left, top, width, height, false);
}

void MCText::draw(ElementCanvas* Leinwand, int32_t left, int32_t top, int32_t width, int32_t height, bool centre) {
  if (!Leinwand) return;
  // The canvas takes the overlay's font and colour, as each draw leaves them.
  if (!TFont.empty()) Leinwand->FontName = TFont;
  if (TSize != 0) {
    Leinwand->FontSize = float(TSize);
    Leinwand->FontSize = float(int32_t(Leinwand->FontSize * kTwipsPerPixelY / 15.0));
  }
  Leinwand->FontBold = styleIsBold(style);
  Leinwand->FontItalic = styleIsItalic(style);
  Leinwand->FontUnderline = styleIsUnderline(style);
  if (!TColor.empty())
    if (auto colour = plat::text::colourFromText(TColor)) Leinwand->ForeColor = *colour;

  plat::FontDesc desc;
  desc.face = TFont;
  desc.pointSize = -plat::text::toInt32(Leinwand->FontSize * 20.0 / kTwipsPerPixelY);
  desc.bold = weight_ >= 700;
  desc.italic = italic_ != 0;
  desc.underline = underline_ != 0;
  plat::FontHandle font = plat::fonts().resolve(desc);
  if (!font) return;
  // The room below is taken only by a text its element cannot hold, so that
  // a short message stands where it always stood.
  if (multiLine_ && centre && room_ > height && !fits(*font, left, top, width, height)) height = room_;
  if (multiLine_) font = smallestNeeded(font, desc, left, top, width, height);
  const plat::TextMetrics metrics = plat::metricsOf(*font);
  const Measure measure = [&](const std::string& text, const plat::Rect& rect, int32_t flags) {
    return plat::layoutText(metrics, text, rect, unsigned(flags)).extent;
  };
  Fitted fitted = Fit(measure, left, top, width, height, centre);
  shown_ = fitted.text;
  plat::Surface* surface = Leinwand->drawingSurface();
  if (!surface) return;
  plat::Painter painter(*surface);
  // The text stays on its element: a mark hanging before the first letter (a
  // name that starts with one) drawn beside it stayed on the scene's
  // background after the element showed another text.
  // A mark hanging before the first letter (a name that starts with one) is
  // laid inside the element where the line fits with it.
  if (!multiLine_) {
    const plat::TextLayout laid = plat::layoutText(metrics, fitted.text, fitted.rect, unsigned(DT_Flags));
    if (!laid.lines.empty()) {
      const plat::Font::Overhang beyond = font->overhang(fitted.text);
      const int32_t past = left - (laid.lines.front().x - beyond.left);
      if (past > 0 && laid.lines.front().x + laid.lines.front().width + beyond.right + past <= left + width) {
        fitted.rect.left += past;
        fitted.rect.right += past;
      }
    }
  }
  painter.pushClip(plat::Rect{left, top, left + width, top + height});
  plat::drawText(painter, *font, fitted.text, fitted.rect, unsigned(DT_Flags), plat::fromColorref(Leinwand->ForeColor));
  painter.popClip();
  // A line cut ends in the shortening mark, as a name too long for its place
  // does; a message of several lines is never to lose any of it.
  if (multiLine_ && fitted.text != text_) plat::textcuts::shortened(surface, text_, fitted.rect);
  Leinwand->invalidate(fitted.rect);
}
