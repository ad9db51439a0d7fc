#include "demo_pictures/Draw.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"

namespace demo {
namespace {

using plat::Painter;
using plat::Pixel;
using plat::Point;
using plat::Rect;
using plat::Surface;

constexpr Pixel kWhite = 0xFFFFFFFFu;
constexpr Pixel kBlack = 0xFF000000u;
const char* const kFace = "DejaVu Sans";

// a towards b by weight 0..1.
Pixel mix(Pixel a, Pixel b, double weight) {
  auto channel = [&](int shift) {
    double x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    return uint32_t(std::lround(x + (y - x) * weight)) << shift;
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// A label centred in (or, with align=left, left of) the rectangle, shrunk
// until it fits the width.
void drawLabel(Painter& p, const std::string& label, Rect r, Pixel colour, int pixelSize, bool bold, bool left) {
  if (label.empty()) return;
  unsigned flags =
      plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX | (left ? plat::DT_LEFT : plat::DT_CENTER);
  for (int size = pixelSize; size >= 7; --size) {
    plat::FontHandle font = plat::fonts().resolve({kFace, -size, bold});
    if (font->width(label) <= r.width() - 4 || size == 7) {
      Rect box = r;
      plat::drawText(p, *font, label, box, flags, colour);
      return;
    }
  }
}

int defaultTextSize(int height) { return std::clamp(height * 2 / 5, 9, 18); }

void bevel(Painter& p, const Rect& r, Pixel face, bool pressed) {
  Pixel light = mix(face, kWhite, 0.35), dark = mix(face, kBlack, 0.4);
  Pixel topLeft = pressed ? dark : light, bottomRight = pressed ? light : dark;
  p.fillRect({r.left, r.top, r.right, r.top + 1}, topLeft);
  p.fillRect({r.left, r.top, r.left + 1, r.bottom}, topLeft);
  p.fillRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  p.fillRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

Surface drawFill(const PictureDesc& s) { return Surface(s.width, s.height, s.colour("colour", kBlack)); }

Surface drawFrame(const PictureDesc& s) {
  Surface out(s.width, s.height, s.colour("fill", kBlack));
  Painter p(out);
  p.frameRect(out.bounds(), s.colour("edge", kWhite), std::max(1, s.number("thickness", 1)));
  drawLabel(p, s.label, out.bounds(), s.colour("text", kWhite), s.number("size", defaultTextSize(s.height)), false,
            s.params.count("align") && s.params.at("align") == "left");
  return out;
}

// "L,T,W,H" in skin coordinates to pixels at the picture's level.
bool parseArea(const PictureDesc& s, Rect& out) {
  auto it = s.params.find("area");
  if (it == s.params.end()) return false;
  int v[4] = {0, 0, 0, 0};
  std::size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    std::size_t end = it->second.find(',', pos);
    try {
      v[i] = std::stoi(it->second.substr(pos, end - pos));
    } catch (...) {
      return false;
    }
    if (end == std::string::npos && i < 3) return false;
    pos = end + 1;
  }
  auto px = [&](int skin) { return s.skinWidth > 0 ? skin * s.width / s.skinWidth : 0; };
  out = Rect::fromSize(px(v[0]), px(v[1]), px(v[2]), px(v[3]));
  return true;
}

Surface drawScene(const PictureDesc& s) {
  Surface out(s.width, s.height, s.colour("bg", kBlack));
  Painter p(out);
  auto px = [&](int skin) { return s.skinHeight > 0 ? std::clamp(skin * s.height / s.skinHeight, 1, s.height) : 1; };
  Rect titleBox{8, 0, s.width - 8, std::min(s.height, 28)};
  if (s.params.count("band")) {
    titleBox.bottom = px(s.number("bandheight", 40));
    p.fillRect({0, 0, s.width, titleBox.bottom}, s.colour("band", kBlack));
  }
  if (s.params.count("footer"))
    p.fillRect({0, s.height - px(s.number("footerheight", 40)), s.width, s.height}, s.colour("footer", kBlack));
  if (Rect area; parseArea(s, area)) p.fillRect(area, s.colour("areacolour", kBlack));
  if (s.params.count("edge")) p.frameRect(out.bounds(), s.colour("edge", kWhite), 1);
  drawLabel(p, s.label, titleBox, s.colour("text", kWhite), std::clamp(titleBox.height() * 3 / 5, 10, 18), true, true);
  return out;
}

Surface drawButton(const PictureDesc& s, const std::string& state) {
  const Pixel face = s.colour("face", kBlack), on = s.colour("on", kBlack);
  const bool active = state == "a" || state == "ar";
  const bool rollover = state == "pr" || state == "ar";
  Pixel fill = active ? on : face;
  if (rollover) fill = s.colour(active ? "onlight" : "light", mix(fill, kWhite, 0.25));
  Surface out(s.width, s.height, fill);
  Painter p(out);
  p.frameRect(out.bounds(), s.colour("edge", mix(face, kBlack, 0.6)), 1);
  Rect inner{1, 1, s.width - 1, s.height - 1};
  if (!inner.empty()) bevel(p, inner, fill, active);
  Rect text = out.bounds();
  if (active) text = text.offset(1, 1);  // the pressed look moves the label
  drawLabel(p, s.label, text, s.colour("text", kWhite), s.number("size", defaultTextSize(s.height)), true, false);
  return out;
}

// A combo box's face: the text field, and at the right the drop button with
// a down arrow, pressed in the open state ("a").
Surface drawCombo(const PictureDesc& s, const std::string& state) {
  const bool open = state == "a";
  const Pixel face = s.colour("face", kBlack), fill = open ? s.colour("on", kBlack) : face;
  Surface out(s.width, s.height, s.colour("field", kBlack));
  Painter p(out);
  const int drop =
      std::clamp(s.skinWidth > 0 ? s.number("drop", s.skinHeight) * s.width / s.skinWidth : s.height, 1, s.width);
  const Rect button{s.width - drop, 0, s.width, s.height};
  p.frameRect(out.bounds(), s.colour("edge", mix(face, kBlack, 0.6)), 1);
  p.fillRect(button, fill);
  bevel(p, button, fill, open);
  const Pixel arrow = s.colour("text", kWhite);
  const int cx = button.left + drop / 2 + (open ? 1 : 0), cy = s.height / 2 + (open ? 1 : 0);
  const int half = std::max(2, std::min(drop, s.height) / 5);
  for (int row = 0; row <= half; ++row)
    p.fillRect({cx - half + row, cy - half / 2 + row, cx + half - row + 1, cy - half / 2 + row + 1}, arrow);
  return out;
}

// One letter of a strip, large and bold in the ink colour on the fill (the
// colour a lettering tag takes as transparent).
Surface drawLetter(const PictureDesc& s, const std::string& letter) {
  Surface out(s.width, s.height, s.colour("fill", kBlack));
  Painter p(out);
  const plat::FontHandle font = plat::fonts().resolve({kFace, -std::max(7, s.height * 4 / 5), true});
  Rect box = out.bounds();
  plat::drawText(p, *font, letter, box, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX,
                 s.colour("ink", kWhite));
  return out;
}

// Frame k of n lights k / (n - 1) of the bar, in segments, "up" from the
// bottom (frames side by side) or "right" from the left (frames one below
// the other), as the skin's multi-phase pictures lay them out. With groups
// the count starts again in each group, so each group fills the bar once.
Surface drawMeter(const PictureDesc& s) {
  const int n = s.number("phases", 2);
  const bool up = meterFramesAcross(s);
  const Pixel on = s.colour("on", kWhite), off = s.colour("off", kBlack), peak = s.colour("peak", on);
  Surface out(pictureWidth(s), pictureHeight(s), off);
  Painter p(out);
  const int length = up ? s.height : s.width;
  std::vector<int> groupOf, stepOf;  // per frame: its group's size and its place in it
  for (int g : meterGroups(s))
    for (int j = 0; j < g; ++j) groupOf.push_back(g), stepOf.push_back(j);
  for (int k = 0; k < n && k < int(groupOf.size()); ++k) {
    const int lit = length * stepOf[std::size_t(k)] / (groupOf[std::size_t(k)] - 1);
    const Point origin = up ? Point{k * s.width, 0} : Point{0, k * s.height};
    for (int pos = 0; pos < lit; pos += 4) {
      int end = std::min(pos + 3, lit);
      Pixel c = pos >= length * 4 / 5 ? peak : on;
      if (up)
        p.fillRect({origin.x + 1, s.height - end, origin.x + s.width - 1, s.height - pos}, c);
      else
        p.fillRect({pos, origin.y + 1, end, origin.y + s.height - 1}, c);
    }
  }
  return out;
}

void fillDisc(Surface& out, double cx, double cy, double radius, Pixel colour) {
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x)
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius) out.set(x, y, colour);
}

// Frames one below the other; the pointer turns from -135 to +135 degrees.
Surface drawKnob(const PictureDesc& s) {
  const int n = s.number("phases", 2);
  const Pixel face = s.colour("face", kBlack), pointer = s.colour("pointer", kWhite);
  const Pixel ring = s.colour("ring", 0xFF202020u);
  Surface out(pictureWidth(s), pictureHeight(s), ring);
  const double radius = std::min(s.width, s.height) / 2.0 - 1.0;
  for (int k = 0; k < n; ++k) {
    Surface frame(s.width, s.height, ring);
    const double cx = s.width / 2.0, cy = s.height / 2.0;
    fillDisc(frame, cx, cy, radius, mix(face, kBlack, 0.5));
    fillDisc(frame, cx, cy, radius - 2, face);
    // A knob's pointer sweeps 270 degrees; with "turn" (a record) the frames go once round.
    // With "from=down" the first frame points straight down and the frames go
    // clockwise once round to the last, which points down again: a rotary
    // knob element measures its angle from straight below its centre and
    // shows its first frame for its lowest value and its last for its highest.
    double degrees = s.number("turn", 0) != 0 ? 360.0 * k / n : -135.0 + 270.0 * k / (n - 1);
    if (s.params.count("from") != 0 && s.params.at("from") == "down") degrees = 180.0 + 360.0 * k / (n - 1);
    const double angle = degrees * 3.14159265358979 / 180.0;
    Painter fp(frame);
    for (int w = -1; w <= 1; ++w) {
      Point a{int(cx) + w, int(cy)};
      Point b{int(std::lround(cx + std::sin(angle) * (radius - 3))) + w,
              int(std::lround(cy - std::cos(angle) * (radius - 3)))};
      fp.drawLine(a, b, pointer);
    }
    Painter p(out);
    p.blit(frame, frame.bounds(), {0, k * s.height});
  }
  return out;
}

// Frames one below the other, passing from the face colour to the on colour;
// with shape=disc each frame is a disc on the clear colour (which a shaped
// element cuts away).
Surface drawStrip(const PictureDesc& s) {
  const int n = s.number("phases", 2);
  const Pixel face = s.colour("face", kBlack), on = s.colour("on", kWhite);
  const bool disc = s.params.count("shape") != 0;
  const Pixel clear = s.colour("clear", 0xFFFF00FFu);
  Surface out(pictureWidth(s), pictureHeight(s), clear);
  for (int k = 0; k < n; ++k) {
    const Pixel fill = mix(face, on, double(k) / (n - 1));
    Surface frame(s.width, s.height, disc ? clear : fill);
    Painter fp(frame);
    if (disc) {
      const double cx = s.width / 2.0, cy = s.height / 2.0, radius = std::min(s.width, s.height) / 2.0 - 0.5;
      fillDisc(frame, cx, cy, radius, s.colour("edge", mix(fill, kBlack, 0.5)));
      fillDisc(frame, cx, cy, radius - 2, fill);
    } else {
      fp.frameRect(frame.bounds(), s.colour("edge", mix(face, kBlack, 0.6)), 1);
      Rect inner{1, 1, s.width - 1, s.height - 1};
      if (!inner.empty()) bevel(fp, inner, fill, false);
    }
    drawLabel(fp, s.label, frame.bounds(), s.colour("text", kWhite), s.number("size", defaultTextSize(s.height)), true,
              false);
    Painter p(out);
    p.blit(frame, frame.bounds(), {0, k * s.height});
  }
  return out;
}

}  // namespace

Surface drawPicture(const PictureDesc& desc, const std::string& state) {
  if (desc.kind == "fill") return drawFill(desc);
  if (desc.kind == "frame") return drawFrame(desc);
  if (desc.kind == "scene") return drawScene(desc);
  if (desc.kind == "button") return drawButton(desc, state);
  if (desc.kind == "meter") return drawMeter(desc);
  if (desc.kind == "knob") return drawKnob(desc);
  if (desc.kind == "combo") return drawCombo(desc, state);
  if (desc.kind == "letters") return drawLetter(desc, state);
  if (desc.kind == "strip") return drawStrip(desc);
  return {};
}

}  // namespace demo
