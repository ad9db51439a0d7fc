#include "platform/gfx/DrawText.h"

#include <algorithm>

#include "platform/gfx/Clusters.h"
#include "platform/gfx/LineBreaks.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/TextCuts.h"
#include "platform/gfx/Utf8.h"
#include "platform/text/Text.h"

namespace plat {

namespace {

constexpr int kTabColumns = 8;
constexpr std::string_view kEllipsis = "...";
// Names cut outside DrawText's flags end in the one-character ellipsis.
constexpr std::string_view kNameEllipsis = "\u2026";

// A paragraph after prefix processing: the text to show and the characters
// an "&" marks.
struct Marked {
  std::string text;
  std::vector<std::size_t> marks;
};

std::vector<std::string> splitParagraphs(std::string_view text, bool singleLine) {
  if (text.empty()) return {};
  if (singleLine) return {std::string(text)};
  return plat::text::splitLines(text);
}

std::string expandTabs(std::string_view text) {
  std::string out;
  std::size_t column = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t from = pos;
    char32_t c = utf8::next(text, pos);
    if (c == '\t') {
      std::size_t spaces = kTabColumns - column % kTabColumns;
      out.append(spaces, ' ');
      column += spaces;
    } else {
      out.append(text.substr(from, pos - from));
      ++column;
    }
  }
  return out;
}

// "&&" shows one "&"; "&x" shows x underlined; a final lone "&" shows as is.
Marked removePrefixes(std::string_view text) {
  Marked m;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&') m.marks.push_back(m.text.size());
    }
    m.text += text[i];
  }
  return m;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t trimmedEnd(std::string_view s, std::size_t begin, std::size_t end) {
  while (end > begin && isBlank(s[end - 1])) --end;
  return end;
}

// Where a word wider than a line is cut: after its last path separator that
// leaves a piece that fits, else after as many letters as fit (one at
// least), so that the whole word shows over several lines. A letter as a
// person sees it (a Thai letter with its marks, a conjunct) is never split.
std::size_t cutWord(const TextMetrics& m, std::string_view s, std::size_t begin, std::size_t end, int maxWidth) {
  std::size_t fits = 0, separator = 0;
  for (std::size_t pos = begin; pos < end;) {
    const char32_t c = static_cast<unsigned char>(s[pos]);
    pos = clusters::next(s, pos);
    if (pos > end || (fits != 0 && m.width(s.substr(begin, pos - begin)) > maxWidth)) break;
    fits = pos;
    if (c == '\\' || c == '/') separator = pos;
  }
  return separator != 0 ? separator : fits;
}

// Greedy breaking where the script lets a line end (linebreaks): a line takes
// as many words as fit; a word wider than the rectangle is cut (cutWord) and
// goes on on the next line. Blanks at a break vanish.
std::vector<std::pair<std::size_t, std::size_t>> breakWords(const TextMetrics& m, std::string_view s, int maxWidth) {
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  const std::vector<std::size_t> ends = linebreaks::opportunities(s);
  std::size_t pos = 0, k = 0;  // ends[k] is the first end after pos
  const std::size_t n = s.size();
  do {
    std::size_t lineEnd = pos;  // end of the last word that fits
    std::size_t next = pos;     // where the following line starts
    // The last end that fits, found by galloping then halving: a shaped
    // line costs its shaping for every width asked, and a long line of many
    // short words asked word by word cost the square of its length.
    const auto fitsTo = [&](std::size_t at) {
      return m.width(s.substr(pos, trimmedEnd(s, pos, ends[at]) - pos)) <= maxWidth;
    };
    std::size_t fit = k, over = ends.size();  // ends before fit fit, over does not
    for (std::size_t step = 1; fit < over;) {
      const std::size_t probe = std::min(over - 1, fit + step - 1);
      if (!fitsTo(probe)) {
        over = probe;
        break;
      }
      fit = probe + 1;
      step *= 2;
    }
    while (fit < over) {
      const std::size_t mid = fit + (over - fit) / 2;
      if (fitsTo(mid))
        fit = mid + 1;
      else
        over = mid;
    }
    const std::size_t j = fit;
    if (j > k) {
      lineEnd = trimmedEnd(s, pos, ends[j - 1]);
      next = ends[j - 1];
    }
    if (j == k && k < ends.size()) {
      std::size_t wordStart = pos;
      while (wordStart < n && isBlank(s[wordStart])) ++wordStart;
      const std::size_t wordEnd = std::max(wordStart, trimmedEnd(s, pos, ends[k]));
      lineEnd = cutWord(m, s, wordStart, wordEnd, maxWidth - m.width(s.substr(pos, wordStart - pos)));
      if (lineEnd <= pos) lineEnd = ends[k];
      next = lineEnd;
    }
    while (next < n && isBlank(s[next])) ++next;
    lines.emplace_back(pos, trimmedEnd(s, pos, lineEnd));
    pos = next;
    while (k < ends.size() && ends[k] <= pos) ++k;
  } while (pos < n);
  return lines;
}

// How much of a line's beginning fits before the ellipsis: whole letters as
// a person sees them, never a part of a conjunct or an emoji sequence.
// Found by halving: a shaped line costs its shaping for every width asked.
std::size_t keptBeforeEllipsis(const TextMetrics& m, std::string_view t, int maxWidth, std::string_view ellipsis) {
  std::vector<std::size_t> ends{0};
  for (std::size_t at = 0; at < t.size();) ends.push_back(at = clusters::next(t, at));
  const auto fits = [&](std::size_t end) {
    return m.width(std::string(t.substr(0, end)) + std::string(ellipsis)) <= maxWidth;
  };
  // The most letters that fit, the whole text excepted (it was too wide).
  std::size_t low = 0, high = ends.size() - 1;
  while (low + 1 < high) {
    const std::size_t mid = (low + high) / 2;
    if (fits(ends[mid]))
      low = mid;
    else
      high = mid;
  }
  return ends[low];
}

// The ellipsis follows the kept beginning in the text: a right-to-left line
// shows it at its left end, and is moved to the right edge of the room
// (anchorRight) so that its beginning stays in view.
void addEllipsis(const TextMetrics& m, TextLine& line, int maxWidth) {
  if (line.width <= maxWidth) return;
  const std::size_t keep = keptBeforeEllipsis(m, line.text, maxWidth, kEllipsis);
  line.text = line.text.substr(0, keep) + std::string(kEllipsis);
  std::erase_if(line.marked, [&](std::size_t o) { return o >= keep; });
  line.width = m.width(line.text);
  line.anchorRight = m.rightToLeft && m.rightToLeft(line.text);
}

}  // namespace

FittedLine fitLine(const Font& font, std::string_view text, const Rect& room) {
  FittedLine out;
  out.text = std::string(text);
  out.width = font.width(text);
  out.x = room.left;
  const int maxWidth = std::max(0, room.width());
  if (out.width <= maxWidth) return out;
  out.cut = true;
  // A room too narrow for the ellipsis itself shows nothing rather than a
  // part of it: the name is read where the program names it whole.
  if (font.width(kNameEllipsis) > maxWidth) {
    out.text.clear();
    out.width = 0;
    return out;
  }
  const std::size_t keep = keptBeforeEllipsis(metricsOf(font), text, maxWidth, kNameEllipsis);
  out.text = std::string(text.substr(0, keep)) + std::string(kNameEllipsis);
  out.width = font.width(out.text);
  if (font.rightToLeft(out.text)) out.x = room.right - out.width;
  return out;
}

FittedLine drawFittedLine(Painter& painter, const Font& font, std::string_view text, const Rect& room, int top,
                          Pixel colour) {
  FittedLine line = fitLine(font, text, room);
  // Marks beyond the line's box show whole.
  const Font::Overhang beyond = font.overhang(line.text);
  painter.pushClip(Rect{std::min(room.left, line.x - beyond.left), top - beyond.above,
                        std::max(room.right, line.x + line.width + beyond.right), top + font.height() + beyond.below});
  font.drawLine(painter, {line.x, top}, line.text, colour);
  painter.popClip();
  return line;
}

TextMetrics metricsOf(const Font& font) {
  return {font.height(), [&font](std::string_view s) { return font.width(s); },
          [&font](std::string_view s) { return font.rightToLeft(s); }};
}

TextLayout layoutText(const TextMetrics& metrics, std::string_view utf8Text, const Rect& rect, unsigned flags) {
  TextLayout layout;
  const bool singleLine = (flags & DT_SINGLELINE) != 0;
  const bool wrap = (flags & DT_WORDBREAK) && !singleLine;
  const int lh = metrics.lineHeight;
  const int rectWidth = rect.right - rect.left;

  for (const std::string& para : splitParagraphs(utf8Text, singleLine)) {
    std::string expanded = (flags & DT_EXPANDTABS) ? expandTabs(para) : std::string(para);
    Marked m = (flags & DT_NOPREFIX) ? Marked{expanded, {}} : removePrefixes(expanded);
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    if (wrap)
      pieces = breakWords(metrics, m.text, rectWidth);
    else
      pieces.emplace_back(0, m.text.size());
    for (auto [b, e] : pieces) {
      TextLine line;
      line.text = m.text.substr(b, e - b);
      for (std::size_t o : m.marks)
        if (o >= b && o < e) line.marked.push_back(o - b);
      line.width = metrics.width(line.text);
      if (flags & DT_END_ELLIPSIS) addEllipsis(metrics, line, rectWidth);
      layout.lines.push_back(std::move(line));
    }
  }

  const int height = int(layout.lines.size()) * lh;
  int widest = 0;
  for (const TextLine& l : layout.lines) widest = std::max(widest, l.width);

  // Vertical placement applies to single-line text only, as in Windows.
  int y = rect.top;
  if (singleLine && !(flags & DT_CALCRECT)) {
    if (flags & DT_VCENTER)
      y = rect.top + (rect.bottom - rect.top - height) / 2;
    else if (flags & DT_BOTTOM)
      y = rect.bottom - height;
  }
  for (TextLine& l : layout.lines) {
    if (flags & DT_CENTER)
      l.x = rect.left + (rectWidth - l.width) / 2;
    else if ((flags & DT_RIGHT) || l.anchorRight)
      l.x = rect.right - l.width;
    else
      l.x = rect.left;
    l.y = y;
    y += lh;
  }

  // Empty text still measures one line high when it is single-line.
  int extentHeight = layout.lines.empty() && singleLine ? lh : height;
  layout.extent = {rect.left, rect.top, rect.left + widest, rect.top + extentHeight};
  layout.result = extentHeight;
  if (singleLine && !(flags & DT_CALCRECT) && (flags & (DT_VCENTER | DT_BOTTOM)) && !layout.lines.empty())
    layout.result = layout.lines.back().y + lh - rect.top;
  return layout;
}

int drawText(Painter& painter, const Font& font, std::string_view utf8Text, Rect& rect, unsigned flags, Pixel colour) {
  TextLayout layout = layoutText(metricsOf(font), utf8Text, rect, flags);
  if (flags & DT_CALCRECT) {
    rect = layout.extent;
    return layout.result;
  }
  bool clip = !(flags & DT_NOCLIP);
  // A line whose baseline lies in the rectangle shows whole below it: its
  // descenders, underscores and the marks under its letters are part of
  // what it says. A line that starts in it shows whole above it (marks
  // stacked over its letters higher than the face's ascent) and, where it
  // fits its width, beside it (a mark hanging over its first letter).
  Rect clipRect = rect;
  for (const TextLine& l : layout.lines) {
    const Font::Overhang beyond = font.overhang(l.text);
    if (l.y + font.ascent() <= rect.bottom)
      clipRect.bottom = std::max(clipRect.bottom, l.y + font.height() + beyond.below);
    if (l.y >= rect.top) clipRect.top = std::min(clipRect.top, l.y - beyond.above);
    if (l.x >= rect.left && l.x + l.width <= rect.right) {
      clipRect.left = std::min(clipRect.left, l.x - beyond.left);
      clipRect.right = std::max(clipRect.right, l.x + l.width + beyond.right);
    }
  }
  if (clip) painter.pushClip(clipRect);
  const textcuts::WholeText whole(utf8Text);
  const int t = font.lineThickness();
  for (const TextLine& l : layout.lines) {
    font.drawLine(painter, {l.x, l.y}, l.text, colour);
    for (std::size_t o : l.marked) {
      std::size_t end = o;
      utf8::next(l.text, end);
      int x0 = l.x + font.width(std::string_view(l.text).substr(0, o));
      int x1 = x0 + font.width(std::string_view(l.text).substr(o, end - o));
      int y = l.y + font.underlineOffset();
      painter.fillRect({x0, y, x1, y + t}, colour);
    }
  }
  if (clip) painter.popClip();
  return layout.result;
}

Size measureText(const Font& font, std::string_view line) { return font.textSize(line); }

}  // namespace plat
