/*
 * Shows a small subset of HTML as a scrolling list of single text lines in a child window.
 * Navigate2() reads a local file, and parse() turns it into lines, some carrying a link, and into
 * elements that hold an id and a value. draw() paints the lines from topLine_ down, and lineAt()
 * maps a mouse position back to a line by the same row height. A click either loads another page
 * or appends a list of addresses to an element's value, after which the owner is told through the
 * callbacks.
 */
#include "platform/gfx/TextCuts.h"
#include "platform/pageview/PageView.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/files/Files.h"
#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"

namespace plat::pageview {
namespace {

constexpr int kMargin = 8;
constexpr int kWheelLines = 3;

FontHandle pageFont(bool heading, bool link) {
  FontDesc desc;
  desc.face = "DejaVu Sans";
  desc.pointSize = heading ? 12 : 9;
  desc.bold = heading;
  desc.underline = link;
  return fonts().resolve(desc);
}

std::string lower(std::string_view t) {
  std::string out(t);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// One pass, so decoded text is not decoded again: "&amp;lt;" becomes "&lt;", not "<". An entity
// outside the table stays as written, and names match in lower case only.
std::string decodeEntities(std::string_view t) {
  static constexpr struct {
    const char* name;
    char c;
  } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&nbsp;", ' '}};
  std::string out;
  for (std::size_t i = 0; i < t.size();) {
    bool done = false;
    if (t[i] == '&')
      for (const auto& e : kEntities)
        if (t.substr(i, std::string_view(e.name).size()) == e.name) {
          out += e.c;
          i += std::string_view(e.name).size();
          done = true;
          break;
        }
    if (!done) out += t[i++];
  }
  return out;
}

// Runs of blanks and line ends become one blank.
void appendText(std::string& to, std::string_view t) {
  for (const char c : t) {
    const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (blank) {
      // Looking at the end of `to` makes blanks collapse across calls as well, and blanks at the
      // start of a line vanish.
      if (!to.empty() && to.back() != ' ') to += ' ';
    } else {
      to += c;
    }
  }
}

struct Tag {
  std::string name;  // lower case, "/" in front for an end tag
  std::vector<std::pair<std::string, std::string>> attributes;
  // Gives the first match, and an empty string both for a missing attribute and for an empty one;
  // has() tells the two apart.
  std::string attribute(std::string_view key) const {
    for (const auto& [k, v] : attributes)
      if (k == key) return v;
    return {};
  }
  bool has(std::string_view key) const {
    return std::any_of(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == key; });
  }
};

// Takes the text between "<" and ">". From `A HREF="x.htm"` it makes the name "a" and the
// attribute "href" with the value "x.htm". Names and keys are lowered, values keep their case.
Tag readTag(std::string_view body) {
  Tag tag;
  std::size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
  };
  const auto word = [&] {
    const std::size_t from = i;
    while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i])) && body[i] != '=' && body[i] != '/')
      ++i;
    return lower(body.substr(from, i - from));
  };
  skipBlanks();
  if (i < body.size() && body[i] == '/') {
    ++i;
    tag.name = "/" + word();
  } else {
    tag.name = word();
  }
  while (i < body.size()) {
    skipBlanks();
    // Steps over the slash of a self-closing tag such as "br/", where word() has stopped.
    if (i < body.size() && body[i] == '/') {
      ++i;
      continue;
    }
    std::string key = word();
    // word() is empty at the end of the body or at a stray "=", and either ends the attributes.
    if (key.empty()) break;
    skipBlanks();
    std::string value;
    if (i < body.size() && body[i] == '=') {
      ++i;
      skipBlanks();
      if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
        const char quote = body[i++];
        const std::size_t end = body.find(quote, i);
        // A value whose closing quote is missing takes the rest of the tag.
        value = std::string(body.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
        i = end == std::string_view::npos ? body.size() : end + 1;
      } else {
        const std::size_t from = i;
        while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
        // An unquoted value runs to the next blank, slashes included, so href=a/b.htm stays whole.
        value = std::string(body.substr(from, i - from));
      }
    }
    tag.attributes.emplace_back(std::move(key), decodeEntities(value));
  }
  return tag;
}

bool isAbsolute(std::string_view address) {
  const std::size_t colon = address.find(':');
  return colon != std::string_view::npos && address.find('/') > colon;
}

// A relative address joined to the page's folder; an absolute one as it stands.
std::string resolve(std::string_view base, std::string_view address) {
  if (address.empty() || isAbsolute(address) || base.empty()) return std::string(address);
  // Plain joining, so `base` has to end in its slash, as Navigate2() passes it; ".." parts are
  // left in.
  return std::string(base) + std::string(address);
}

// Every address of a ";"-ended list resolved; the text after the last ";" as it stands.
std::string resolveList(std::string_view base, std::string_view list) {
  // With the base "d/", the list "a;;b;c" becomes "d/a;;d/b;c": the empty entry keeps its place
  // and the unended "c" is not resolved.
  std::string out;
  std::size_t from = 0;
  for (std::size_t semi = list.find(';'); semi != std::string_view::npos; semi = list.find(';', from)) {
    const std::string_view part = list.substr(from, semi - from);
    out += part.empty() ? std::string() : resolve(base, part);
    out += ';';
    from = semi + 1;
  }
  out += list.substr(from);
  return out;
}

}  // namespace

// ---------------------------------------------------------------- pages

std::string PageView::hostPathOf(std::string_view address) {
  std::string_view a = address.substr(0, address.find_first_of("?#"));
  if (text::startsWithNoCase(a, "file://")) {
    a.remove_prefix(7);
    std::string path;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] == '%' && i + 2 < a.size() && std::isxdigit(static_cast<unsigned char>(a[i + 1])) &&
          std::isxdigit(static_cast<unsigned char>(a[i + 2]))) {
        path += static_cast<char>(std::stoi(std::string(a.substr(i + 1, 2)), nullptr, 16));
        i += 2;
      } else {
        path += a[i];
      }
    }
    return path;
  }
  if (a.size() >= 3 && a[1] == ':' && (a[2] == '\\' || a[2] == '/')) return files::toHost(a).string();
  // Any other address, a web address among them, has no host path, and Navigate2() then shows its
  // notice page.
  return {};
}

void PageView::parse(std::string_view html, std::string_view base, std::vector<Line>& lines,
                     std::vector<Element>& elements) {
  Line current;
  bool inLink = false;
  bool skipping = false;  // inside <script>, <style> or <head>'s title
  // Ends the line being built and starts a blank one. Lines with no text are dropped, and the
  // heading mark and link are reset, so callers set those after flushing, never before.
  const auto flush = [&] {
    current.text = text::trim(current.text);
    if (!current.text.empty()) lines.push_back(current);
    current = Line{};
    inLink = false;
  };
  std::size_t i = 0;
  while (i < html.size()) {
    const std::size_t open = html.find('<', i);
    // When no "<" is left, `open - i` is a huge count that substr cuts to the rest of the page, so
    // the closing text is still taken.
    if (!skipping) appendText(current.text, decodeEntities(html.substr(i, open - i)));
    if (open == std::string_view::npos) break;
    if (html.substr(open, 4) == "<!--") {
      const std::size_t end = html.find("-->", open);
      i = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    const std::size_t close = html.find('>', open);
    // A tag that is never closed ends the parsing; the text before it has already been added.
    if (close == std::string_view::npos) break;
    const Tag tag = readTag(html.substr(open + 1, close - open - 1));
    i = close + 1;
    const std::string& n = tag.name;
    if (n == "script" || n == "style" || n == "title")
      skipping = true;
    else if (n == "/script" || n == "/style" || n == "/title")
      skipping = false;
    else if (n == "h1" || n == "h2" || n == "h3") {
      flush();
      current.heading = true;
    } else if (n == "/h1" || n == "/h2" || n == "/h3" || n == "p" || n == "/p" || n == "br" || n == "li" ||
               n == "/li" || n == "div" || n == "/div" || n == "tr" || n == "/tr") {
      flush();
    } else if (n == "a") {
      // A link gets a line of its own, since clicks are resolved by whole lines: "see", a link "B"
      // and "now" in one paragraph come out as three lines.
      flush();
      inLink = true;
      if (tag.has("href")) current.href = resolve(base, tag.attribute("href"));
      if (tag.has("data-urls")) {
        current.urls = resolveList(base, tag.attribute("data-urls"));
        // The id of the element that receives the addresses on a click, "urls" unless the link
        // names another.
        current.target = tag.has("data-target") ? tag.attribute("data-target") : "urls";
      }
    } else if (n == "/a") {
      // A block tag inside the link has already ended it through flush(), and this end tag then
      // breaks no line.
      if (inLink) flush();
    } else if (n == "input" || n == "textarea") {
      // An element without an id could not be looked up, so it is not kept. The value comes from
      // the attribute alone, for a textarea too.
      if (tag.has("id")) elements.push_back({tag.attribute("id"), tag.attribute("value")});
    }
  }
  flush();
}

PageView::PageView(gui::Hwnd parent, const Rect& placement) {
  gui::WindowSystem& ws = gui::ws();
  hwnd_ = ws.createWindow(parent, placement, gui::style::Child | gui::style::Visible);
  // The handler holds `this`, so the object must stay at its address while the window lives.
  ws.setHandler(hwnd_, [this](gui::Message& m) { return handle(m); });
  draw();
}

PageView::~PageView() {
  // The window system may have shut down before this object goes, and is not touched then.
  if (hwnd_ != 0 && gui::running()) gui::ws().releaseWindow(hwnd_);
}

void PageView::setLeft(int x) {
  const Rect r = gui::ws().placement(hwnd_);
  gui::ws().moveWindow(hwnd_, Rect::fromSize(x, r.top, r.width(), r.height()));
}

void PageView::setSize(int width, int height) {
  const Rect r = gui::ws().placement(hwnd_);
  gui::ws().moveWindow(hwnd_, Rect::fromSize(r.left, r.top, std::max(0, width), std::max(0, height)));
  // The width decides where long lines are cut with an ellipsis, so a new size needs a new
  // drawing.
  draw();
}

void PageView::Navigate2(std::string_view address) {
  location_ = std::string(address);
  readyState_ = kLoading;
  lines_.clear();
  elements_.clear();
  topLine_ = 0;
  const std::string host = hostPathOf(address);
  std::string html;
  if (!host.empty()) {
    std::ifstream in(host, std::ios::binary);
    if (in) html.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A missing file, an empty one and an address with no host path all end here.
  if (html.empty()) {
    lines_.push_back({"This page cannot be shown.", true, {}, {}, {}});
    lines_.push_back({location_, false, {}, {}, {}});
  } else {
    // Relative addresses are taken from the page's own folder.
    const std::string page(address.substr(0, address.find_first_of("?#")));
    const std::size_t slash = page.find_last_of("/\\");
    parse(html, slash == std::string::npos ? std::string() : page.substr(0, slash + 1), lines_, elements_);
  }
  readyState_ = kComplete;
  draw();
  // The callbacks come last, when the state, lines and drawing are those of the new page.
  if (NavigateComplete2) NavigateComplete2();
  if (CommandStateChange) CommandStateChange();
}

// The pointer goes into elements_ and is good only until the next Navigate2(), which clears them.
PageView::Element* PageView::getElementById(std::string_view id) {
  for (Element& e : elements_)
    if (e.id == id) return &e;
  return nullptr;
}

void PageView::click(int line) {
  if (line < 0 || line >= static_cast<int>(lines_.size())) return;
  // A copy, because Navigate2() clears lines_ while it is still using the address passed to it.
  const Line l = lines_[static_cast<std::size_t>(line)];
  if (!l.urls.empty()) {
    // Added to what is there, so several clicks gather their addresses in one value, and a second
    // click on the same link adds its list again.
    if (Element* e = getElementById(l.target)) e->value += l.urls;
    if (CommandStateChange) CommandStateChange();
  } else if (!l.href.empty()) {
    Navigate2(l.href);
  }
}

// The larger heading font sets the height for every line, which lets lineAt() find a row by one
// division.
int PageView::lineHeight() const { return pageFont(true, false)->height() + 4; }

// With rows 20 high and topLine_ 3, y = 50 gives 3 + 42 / 20 = 5. A point in the top margin gives
// the first row shown; one below the text gives an index past the end, which click() ignores.
int PageView::lineAt(int y) const { return topLine_ + (y - kMargin) / std::max(1, lineHeight()); }

bool PageView::handle(gui::Message& m) {
  switch (m.type) {
    // A link is followed on a click, as a browser follows it: let go on the
    // line it was pressed on. A press dragged away and let go elsewhere asks
    // for nothing (no download the person did not click).
    case gui::MessageType::MouseDown:
      if (m.buttons & gui::button::Left) {
        pressedLine_ = lineAt(m.y);
        // With the capture, the release reaches this window even when the mouse has left it.
        gui::ws().setCapture(hwnd_);
      }
      return true;
    case gui::MessageType::MouseUp:
      if ((m.buttons & gui::button::Left) && pressedLine_ >= 0) {
        // Taken out before the capture is released, so that the CaptureLost case can clear the
        // member without losing the line here.
        const int pressed = std::exchange(pressedLine_, -1);
        if (gui::ws().capture() == hwnd_) gui::ws().releaseCapture();
        const Rect own = gui::ws().placement(hwnd_);
        // Captured mouse positions can lie outside the window, where lineAt() would still name a
        // line, so the bounds are checked too.
        if (m.x >= 0 && m.y >= 0 && m.x < own.width() && m.y < own.height() && lineAt(m.y) == pressed) click(pressed);
      }
      return true;
    case gui::MessageType::CaptureLost:
      pressedLine_ = -1;
      return true;
    case gui::MessageType::MouseWheel: {
      const int last = std::max(0, static_cast<int>(lines_.size()) - 1);
      // A positive delta scrolls towards the top, three lines for one WheelDelta. Multiplying
      // before dividing lets part of a notch count: half of one still moves a line. The last line
      // can reach the top but not leave it, and an empty page stays at 0.
      topLine_ = std::clamp(topLine_ - m.wheelDelta * kWheelLines / gui::WheelDelta, 0, last);
      draw();
      return true;
    }
    default:
      return false;
  }
}

void PageView::draw() {
  gui::WindowSystem& ws = gui::ws();
  Surface* surface = ws.surface(hwnd_);
  if (surface == nullptr) return;
  Painter painter(*surface);
  // A line half shown at the bottom is scrolled to.
  const textcuts::Scrolls scrolls(false, true);
  painter.fillRect(surface->bounds(), rgb(250, 248, 240));
  const int height = lineHeight();
  int y = kMargin;
  // Rows are drawn from topLine_ until one would start below the surface; the start and step must
  // match lineAt(), or clicks would land on other lines.
  for (int i = topLine_; i < static_cast<int>(lines_.size()) && y < surface->height(); ++i, y += height) {
    const Line& l = lines_[static_cast<std::size_t>(i)];
    const bool link = !l.urls.empty() || !l.href.empty();
    const FontHandle font = pageFont(l.heading, link);
    const Pixel colour = l.heading ? rgb(30, 30, 60) : link ? rgb(20, 70, 170) : rgb(40, 40, 40);
    Rect line{kMargin, y, surface->width() - kMargin, y + height};
    drawText(painter, *font, l.text, line, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS, colour);
  }
  ws.invalidate(hwnd_);
}

}  // namespace plat::pageview
