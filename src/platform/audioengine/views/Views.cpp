// The engine's three views: the arranger (tracks, clips with their names, the
// playhead), the sample list (rows of sample clips) and the 3D view (the song
// as a moving picture, drawn by Scene3D), drawn into their windows, and the
// mouse in them, which raises the flag words.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/gfx/TextCuts.h"
#include "platform/audioengine/entry/EngineState.h"
#include "platform/audioengine/views/Scene3D.h"
#include "platform/clock/Clock.h"
#include "platform/gfx/Clusters.h"
#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/LineBreaks.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"

namespace plat::audioengine::detail {

namespace gui = plat::gui;

namespace {

constexpr Pixel kBackground = rgb(40, 42, 50);
constexpr Pixel kRuler = rgb(70, 74, 86);
constexpr Pixel kRowA = rgb(48, 50, 60);
constexpr Pixel kRowB = rgb(54, 56, 66);
constexpr Pixel kText = rgb(235, 235, 235);
constexpr Pixel kPlayhead = rgb(255, 60, 60);

Pixel clipColour(int32_t colour) {
  static constexpr Pixel palette[] = {rgb(200, 120, 60),  rgb(90, 160, 220), rgb(120, 190, 90),  rgb(210, 180, 70),
                                      rgb(170, 110, 200), rgb(80, 190, 180), rgb(220, 100, 120), rgb(150, 150, 150)};
  // Any 32-bit number is a colour (a sample's group), the least one too.
  return palette[static_cast<std::size_t>(std::abs(int64_t{colour})) % std::size(palette)];
}

const Font& smallFont() {
  static FontHandle font = fonts().resolve(FontDesc{"DejaVu Sans", 8});
  return *font;
}

// A name on a clip: cut where the clip ends, its beginning kept in view
// whichever way it reads.
void label(Painter& p, const Rect& r, const std::string& text) {
  p.pushClip(r);
  drawFittedLine(p, smallFont(), text, {r.left + 3, r.top, r.right - 2, r.bottom}, r.top + 2, kText);
  p.popClip();
}

// The face of names that take two lines in the sample list's rows.
const Font& tinyFont() {
  static FontHandle font = fonts().resolve(FontDesc{"DejaVu Sans", 7});
  return *font;
}

// A sample's name in the list, on two lines of a smaller face where one line
// does not hold it, so that names alike at their start still read apart.
void archiveLabel(Painter& p, const Rect& r, int listWidth, const std::vector<std::string>& lines) {
  const Font& f = tinyFont();
  if (lines.size() < 2 || r.height() < 2 * f.height()) return label(p, r, lines.empty() ? "" : lines[0]);
  const int top = r.top + (r.height() - 2 * f.height()) / 2;
  p.pushClip({r.left, r.top, std::max(r.right, listWidth), r.bottom});
  f.drawLine(p, {r.left + 3, top}, lines[0], kText);
  f.drawLine(p, {r.left + 3, top + f.height()}, lines[1], kText);
  p.popClip();
}

// The surface of the window a view draws into, or nothing without a window system.
Surface* canvas(const View& v) {
  if (v.hwnd == 0 || !gui::running()) return nullptr;
  return gui::ws().surface(v.hwnd);  // nothing when the window went
}

// Everything a view's picture is made of, boiled down to one number. The
// program asks for every view on every pass of its loop; a picture whose
// inputs did not change is not drawn again, so an idle program draws nothing.
class Look {
 public:
  template <typename T>
  requires(std::is_arithmetic_v<T> && sizeof(T) <= sizeof(uint64_t)) Look& operator<<(T v) {
    uint64_t word = 0;
    std::memcpy(&word, &v, sizeof v);
    return mix(word);
  }
  Look& operator<<(std::string_view text) { return mix(text.size()).mix(std::hash<std::string_view>{}(text)); }
  uint64_t value() const { return h_; }

 private:
  Look& mix(uint64_t word) {
    h_ = (h_ ^ word) * 0x9E3779B97F4A7C15ull;
    h_ ^= h_ >> 29;
    return *this;
  }
  uint64_t h_ = 0;
};

Look lookOf(const View& v, const Surface& surface) {
  Look look;
  look << v.hwnd << surface.width() << surface.height();
  return look;
}

// Whether `look` needs drawing: always when `always`, else only when it differs
// from the picture shown. Counts the picture as drawn.
bool takeLook(View& v, uint64_t look, bool always) {
  if (!always && v.drawn && v.look == look) return false;
  v.drawn = true;
  v.look = look;
  return true;
}

Rect clipRectOf(const State& s, const Clip& c, int32_t track, double pos) {
  const int x = static_cast<int>(std::lround((pos / 4.0 - s.firstBar) * kBarWidth));
  const int y = kRulerHeight + (track - s.firstTrack) * kTrackHeight;
  const int w = std::max(2, static_cast<int>(std::lround(c.length / 4.0 * kBarWidth)));
  return Rect::fromSize(x, y + 2, w, kTrackHeight - 4);
}

const Clip* clipAtPoint(const State& s, Point client) {
  int32_t track = 0;
  double beat = 0.0;
  if (!arrangerCell(client, track, beat)) return nullptr;
  const double exact = s.firstBar * 4.0 + double(client.x) * 4.0 / kBarWidth;
  return s.model.clipAt(track, exact);
}

// A clip's place in the sample list's view, its row's top at `top`.
Rect archiveClipRect(const ArchiveClip& c, int top) {
  return Rect::fromSize(static_cast<int>(std::lround(c.x * kArchiveBeatWidth)), top + 2,
                        std::max(2, c.bars * kArchiveBeatWidth), kArchiveRowHeight - 4);
}

bool archiveClipAt(const State& s, Point client, int32_t& row, int32_t& index, Rect& rect) {
  row = s.archiveFirstRow + client.y / kArchiveRowHeight;
  if (client.y < 0 || row < 0 || row >= int32_t(s.archiveRows.size())) return false;
  const auto& clips = s.archiveRows[static_cast<std::size_t>(row)];
  const int top = (row - s.archiveFirstRow) * kArchiveRowHeight;
  for (int32_t i = int32_t(clips.size()) - 1; i >= 0; --i) {
    const Rect r = archiveClipRect(clips[static_cast<std::size_t>(i)], top);
    if (r.contains(client)) {
      index = i;
      rect = r;
      return true;
    }
  }
  // A name on two lines runs on past a short clip: its tail is the sample's
  // as much as the clip is, for a click, a drag, the menu and the tip.
  const int listWidth = s.archive.rect.width();
  for (int32_t i = int32_t(clips.size()) - 1; i >= 0; --i) {
    const Rect r = archiveClipRect(clips[static_cast<std::size_t>(i)], top);
    const std::vector<std::string> lines = archiveLabelLines(clips, static_cast<std::size_t>(i), listWidth);
    if (lines.size() < 2 || r.height() < 2 * tinyFont().height()) continue;
    const Rect tail{r.left, r.top, std::min(listWidth, r.left + 3 + tinyFont().width(lines[1]) + 3), r.bottom};
    if (tail.contains(client)) {
      index = i;
      rect = r;
      return true;
    }
  }
  return false;
}

// The view has no menu of its own: a right press on free space goes on to the
// window below it (the scene, whose track window opens its menu there), and
// the view keeps no hold of the mouse for it.
void passToParent(const gui::Message& m) {
  gui::WindowSystem& ws = gui::ws();
  const gui::Hwnd parent = ws.parent(m.hwnd);
  if (parent == 0) return;
  if (ws.capture() == m.hwnd) ws.releaseCapture();
  gui::Message down = m;
  down.hwnd = parent;
  const Point client = ws.screenToClient(parent, {m.screenX, m.screenY});
  down.x = client.x;
  down.y = client.y;
  ws.sendMessage(down);
}

// The pointer rests on another clip (0: none): a tip shown is taken down,
// and the new one shows after a while (the engine's tick).
void hoverTip(ArrangerPointer& p, int32_t id, const gui::Message& m, const std::string& text) {
  // The list's places hold other samples once it shows another category.
  if (id == p.hoverClip && text == p.tipText) return;
  if (p.tipShown) raise(state().flags.quickTip, -1);
  p.hoverClip = id;
  p.hoverWindow = m.hwnd;
  p.hoverSince = clock::now();
  p.tipShown = false;
  p.tipScreen = {m.screenX + 12, m.screenY + 16};
  p.tipText = text;
}

// The pointer no longer rests on anything: a tip shown is taken down, and
// none shows until it rests again.
void endHover(ArrangerPointer& p) {
  if (p.tipShown) raise(state().flags.quickTip, -1);
  p.hoverClip = 0;
  p.tipShown = false;
}

// Samples of the list hover under ids of their own, below every clip id.
constexpr int32_t kArchiveHoverBase = -1;
constexpr int32_t kArchiveMaxRowClips = 10000;

bool onArranger(gui::Message& m) {
  State& s = state();
  ArrangerPointer& p = s.pointer;
  const Point client{m.x, m.y};
  switch (m.type) {
    case gui::MessageType::Paint:
      redrawArranger();
      return true;
    case gui::MessageType::MouseDown: {
      const Clip* c = clipAtPoint(s, client);
      // A press ends the rest the tip waits for. Left waiting, the tip of the
      // clip rested on before the press would show once the drag is over, at
      // the place where the pointer rested then: beside the pointer, in the
      // row the clips were moved from, where it takes the press meant for the
      // next clip there, and that clip does not move.
      endHover(p);
      // A right press on a clip is reported as the clip's click alone: as a
      // press in the view too, it would take down the volume pop-up the click
      // opens in the same pass.
      if (!(m.buttons == gui::button::Right && c != nullptr)) raise(s.flags.arrangerMouse1);
      if (c != nullptr) {
        s.clickedClip = c->id;
        if (c->kind != ClipKind::Sample) {
          s.sceneClip[static_cast<std::size_t>(c->kind)] = 0;  // made current below, with its event
          followGeneratorClips(static_cast<int64_t>(std::floor(c->pos / 4.0)));
        }
      }
      if (m.buttons == gui::button::Right) {
        if (c != nullptr)
          raise(s.flags.clipClicked);
        else
          passToParent(m);
      } else if (m.buttons == gui::button::Left) {
        if (c != nullptr) {
          s.model.select(c->id, (m.shift & gui::shift::Shift) != 0);
          p.pressed = true;
          p.movingClip = c->id;
          p.grabBeats = s.firstBar * 4.0 + double(client.x) * 4.0 / kBarWidth - c->pos;
          p.pressClient = client;
          p.moved = false;
          gui::ws().setCapture(m.hwnd);
        } else {
          s.model.selectAll(false);
          raise(s.flags.arrangerMouse2);
        }
      }
      redrawArranger();
      return true;
    }
    case gui::MessageType::MouseMove: {
      if (p.pressed && p.movingClip != 0) {
        if (std::abs(client.x - p.pressClient.x) + std::abs(client.y - p.pressClient.y) >= 3) p.moved = true;
        // The bar the clip's left edge is over, where it lands.
        s.shownNumber = 1.0 + barStartOf(s.firstBar * 4.0 + double(client.x) * 4.0 / kBarWidth - p.grabBeats) / 4.0;
        raise(s.flags.shownNumber);
        return true;
      }
      const Clip* c = clipAtPoint(s, client);
      hoverTip(p, c != nullptr ? c->id : 0, m, c != nullptr ? c->sound.name : std::string());
      return true;
    }
    case gui::MessageType::MouseUp: {
      raise(s.flags.arrangerMouse3);
      if (p.pressed && p.movingClip != 0 && p.moved) {
        int32_t track = 0;
        double beat = 0.0;
        if (arrangerCell(client, track, beat)) {
          const double pos = barStartOf(s.firstBar * 4.0 + double(client.x) * 4.0 / kBarWidth - p.grabBeats);
          if (s.model.moveClip(p.movingClip, track, pos)) songChanged();
        }
      }
      if (p.pressed) gui::ws().releaseCapture();
      p.pressed = false;
      p.movingClip = 0;
      raise(s.flags.shownNumber, 0);  // the engine's own word: it clears it when the drag ends
      redrawArranger();
      return true;
    }
    case gui::MessageType::MouseWheel: {
      const int notches = m.wheelDelta / gui::WheelDelta;
      if ((m.shift & gui::shift::Shift) != 0) {
        s.firstBar = std::clamp(s.firstBar - notches, 0, 998);
        raise(s.flags.newBar);
      } else {
        s.firstTrack = std::clamp(s.firstTrack - notches, 0, std::max(0, s.model.trackCount() - 1));
        raise(s.flags.newTrack);
      }
      redrawArranger();
      return true;
    }
    default:
      return false;
  }
}

// The name under the pointer on the list, for its tip: the sample's own
// place id and name, or 0 and nothing on free space.
void archiveHover(State& s, const gui::Message& m) {
  int32_t row = -1, index = -1;
  Rect rect;
  const bool over = archiveClipAt(s, {m.x, m.y}, row, index, rect);
  const std::string name =
      over ? s.archiveRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(index)].sound.name : std::string();
  if (over) s.archiveSampleName = name;
  // Resting on a sample shows its whole name, as resting on a clip of the arranger does.
  hoverTip(s.pointer, over ? kArchiveHoverBase - (row * kArchiveMaxRowClips + index) : 0, m, name);
}

bool onArchive(gui::Message& m) {
  State& s = state();
  ArchiveDrag& d = s.drag;
  const Point client{m.x, m.y};
  int32_t row = -1, index = -1;
  Rect rect;
  switch (m.type) {
    case gui::MessageType::Paint:
      redrawArchive();
      return true;
    case gui::MessageType::MouseDown: {
      // As on the track window: a tip left waiting would show over the held
      // press, beside the pointer, where it takes the next press meant for
      // the sample below.
      endHover(s.pointer);
      raise(s.flags.archiveMouse1);
      raise(s.flags.archiveMouse2);
      if (!archiveClipAt(s, client, row, index, rect)) return true;
      ArchiveClip& c = s.archiveRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(index)];
      s.archiveSampleName = c.sound.name;
      if (m.buttons == gui::button::Right) {
        raise(s.flags.archiveMenu);
        return true;
      }
      if ((m.shift & gui::shift::Ctrl) == 0)
        for (auto& r : s.archiveRows)
          for (ArchiveClip& other : r) other.selected = false;
      c.selected = (m.shift & gui::shift::Ctrl) == 0 || !c.selected;
      s.selectedWaveCursor = 0;
      d = ArchiveDrag{true, false, row, index, {m.screenX, m.screenY}, {client.x - rect.left, client.y - rect.top},
                      rect, {}};
      raise(s.flags.archiveSample);
      gui::ws().setCapture(m.hwnd);
      redrawArchive();
      return true;
    }
    case gui::MessageType::MouseMove:
      if (d.pressed && !d.dragging &&
          std::abs(m.screenX - d.pressScreen.x) + std::abs(m.screenY - d.pressScreen.y) >= 4) {
        d.dragging = true;
        raise(s.flags.dragStart);
      } else if (!d.pressed) {
        archiveHover(s, m);
      }
      return true;
    case gui::MessageType::MouseUp:
      raise(s.flags.archiveMouse2, 0);  // the engine's own word: held only while the button is
      if (d.dragging) {
        d.dropScreen = {m.screenX, m.screenY};
        raise(s.flags.drop);
      }
      if (d.pressed) gui::ws().releaseCapture();
      d.pressed = false;
      d.dragging = false;
      return true;
    case gui::MessageType::MouseWheel: {
      // Scrolled to its end, the list shows its last row at the bottom; the
      // program's scroller follows what the wheel did.
      const int32_t shown = std::max(1, s.archive.rect.height() / kArchiveRowHeight);
      const int32_t first = std::clamp(s.archiveFirstRow - m.wheelDelta / gui::WheelDelta, 0,
                                       std::max(0, int32_t(s.archiveRows.size()) - shown));
      if (first != s.archiveFirstRow) {
        s.archiveFirstRow = first;
        raise(s.flags.scroll1);
        redrawArchive();
      }
      return true;
    }
    default:
      return false;
  }
}

bool on3D(gui::Message& m) {
  if (m.type != gui::MessageType::Paint) return false;
  redraw3D();
  return true;
}

}  // namespace

void followArchiveHover() {
  State& s = state();
  if (s.archive.hwnd == 0 || s.drag.pressed || !gui::running()) return;
  gui::WindowSystem& ws = gui::ws();
  gui::Message m;
  m.hwnd = s.archive.hwnd;
  const Point at = ws.cursorPos();
  if (ws.windowFromPoint(at) != m.hwnd) return;
  const Point client = ws.screenToClient(m.hwnd, at);
  m.screenX = at.x;
  m.screenY = at.y;
  m.x = client.x;
  m.y = client.y;
  archiveHover(s, m);
}

bool arrangerCell(Point client, int32_t& track, double& beat) {
  const State& s = state();
  if (client.y < kRulerHeight || client.x < 0) return false;
  // Only the whole lanes the view draws are there to be met: a point below
  // them (or right of the view) would reach a track no one sees.
  if (const Rect& r = s.arranger.rect;
      r.height() > 0 &&
      (client.x >= r.width() || client.y >= kRulerHeight + (r.height() - kRulerHeight) / kTrackHeight * kTrackHeight))
    return false;
  track = s.firstTrack + (client.y - kRulerHeight) / kTrackHeight;
  if (track >= SongModel::kMaxTracks) return false;
  beat = barStartOf(s.firstBar * 4.0 + double(client.x) * 4.0 / kBarWidth);
  return true;
}

// A point's beat is made of pixel sums that are not exact in binary: a left
// edge let go on a bar's line may come out a hair before it, and the line
// belongs to the bar it begins.
double barStartOf(double beat) { return std::max(0.0, std::floor(beat / 4.0 + 1e-9) * 4.0); }

View& view(ViewKind kind) {
  State& s = state();
  return kind == ViewKind::Arranger ? s.arranger : kind == ViewKind::Archive ? s.archive : s.animator;
}

void createView(ViewKind kind, uint32_t parent, const Rect& rect, bool visible) {
  View& v = view(kind);
  v.parent = parent;
  v.rect = rect;
  v.created = true;
  if (!gui::running()) return;
  gui::WindowSystem& ws = gui::ws();
  if (v.hwnd != 0 && ws.isWindow(v.hwnd)) ws.destroyWindow(v.hwnd);
  const uint32_t style = (parent != 0 ? gui::style::Child : gui::style::Popup) | (visible ? gui::style::Visible : 0);
  v.hwnd = ws.createWindow(parent, rect, style, {}, gui::exstyle::ToolWindow | gui::exstyle::NoActivate);
  ws.setBackground(v.hwnd, kBackground);
  if (kind == ViewKind::Arranger) ws.setHandler(v.hwnd, onArranger);
  if (kind == ViewKind::Archive) ws.setHandler(v.hwnd, onArchive);
  if (kind == ViewKind::Animator) ws.setHandler(v.hwnd, on3D);
  redrawView(kind);
}

void placeView(ViewKind kind, uint32_t parent, bool child) {
  View& v = view(kind);
  v.parent = parent;
  if (v.hwnd == 0 || !gui::running() || !gui::ws().isWindow(v.hwnd)) return;
  gui::WindowSystem& ws = gui::ws();
  ws.setParent(v.hwnd, parent);
  ws.show(v.hwnd, parent != 0 || child);
  if (parent != 0) ws.bringToTop(v.hwnd);
}

void moveView(ViewKind kind, const Rect& rect) {
  View& v = view(kind);
  v.rect = rect;
  if (v.hwnd != 0 && gui::running() && gui::ws().isWindow(v.hwnd)) {
    gui::ws().moveWindow(v.hwnd, rect);
    redrawView(kind);
  }
}

void destroyViews() {
  State& s = state();
  for (View* v : {&s.arranger, &s.archive, &s.animator}) {
    if (v->hwnd != 0 && gui::running() && gui::ws().isWindow(v->hwnd)) gui::ws().destroyWindow(v->hwnd);
    v->hwnd = 0;
  }
}

namespace {

int playheadX(const State& s) {
  return static_cast<int>(std::lround((s.transport.pos / 4.0 - s.firstBar) * kBarWidth));
}

// What the arranger shows under its playhead line.
uint64_t arrangerLook(const State& s, const Surface& surface) {
  Look look = lookOf(s.arranger, surface);
  // The clips by the model's count of changes: hashing each clip on every
  // pass was most of an idle program's drawing work.
  look << s.firstTrack << s.firstBar << s.model.shownRevision();
  const bool moving = s.pointer.pressed && s.pointer.moved;
  look << moving << (moving ? s.pointer.movingClip : 0);
  return look.value();
}

// How many rows of the list a surface of its height shows, the last one maybe in part.
std::size_t archiveRowsShown(const Surface& surface) {
  return static_cast<std::size_t>(std::max(0, surface.height() - 1) / kArchiveRowHeight + 1);
}

uint64_t archiveLook(const State& s, const Surface& surface) {
  Look look = lookOf(s.archive, surface);
  look << s.archiveFirstRow;
  // Only the rows that show: a category of many thousand entries is filled a
  // clip at a time, and each clip looks whether the picture changed.
  const auto first = static_cast<std::size_t>(std::max(0, s.archiveFirstRow));
  const std::size_t shown = archiveRowsShown(surface);
  for (std::size_t r = first; r < s.archiveRows.size() && r - first < shown; ++r) {
    const auto& row = s.archiveRows[r];
    look << row.size();
    for (const ArchiveClip& c : row)
      look << c.x << int32_t{c.bars} << int32_t{c.group} << c.selected << std::string_view(c.sound.name);
  }
  return look.value();
}

// The arranger without its playhead line, where the painter's clip lets it
// draw: what lies wholly outside that clip is not drawn at all.
void drawArrangerGround(Painter& p, const State& s, int w, int h) {
  const Rect area = p.clip();
  p.fillRect({0, 0, w, h}, kBackground);
  p.fillRect({0, 0, w, kRulerHeight}, kRuler);
  // Only whole lanes show: a lane cut at the view's lower edge reads as a
  // different, thinner lane.
  const int lanesBottom = kRulerHeight + std::max(0, (h - kRulerHeight) / kTrackHeight) * kTrackHeight;
  for (int32_t t = s.firstTrack; kRulerHeight + (t - s.firstTrack) * kTrackHeight < lanesBottom; ++t) {
    const int y = kRulerHeight + (t - s.firstTrack) * kTrackHeight;
    p.fillRect({0, y, w, y + kTrackHeight}, (t % 2) != 0 ? kRowB : kRowA);
  }
  for (int x = 0, bar = s.firstBar; x < w; x += kBarWidth, ++bar) {
    p.drawLine({x, 0}, {x, lanesBottom}, kRuler);
    const Rect number = Rect::fromSize(x, 0, kBarWidth, kRulerHeight);
    if (!number.intersect(area).empty()) label(p, number, std::to_string(bar + 1));
  }
  const Rect all = Rect{0, kRulerHeight, w, lanesBottom}.intersect(area);
  for (const Clip& c : s.model.song().clips) {
    const Rect r = clipRectOf(s, c, c.track, c.pos);
    if (r.intersect(all).empty()) continue;
    p.pushClip(all);
    p.fillRect(r, c.mute ? kRuler : clipColour(c.colour));
    if (c.selected) p.frameRect(r, kText, 2);
    label(p, r, c.sound.name);
    p.popClip();
  }
  if (s.pointer.pressed && s.pointer.moved) {
    if (const Clip* c = s.model.clip(s.pointer.movingClip)) p.frameRect(clipRectOf(s, *c, c->track, c->pos), kText);
  }
}

// While the song plays only the playhead moves: then the column it left gets
// back what lies under it and the line is drawn in the column it reached,
// and only those two columns go to the screen again.
void drawArranger(bool always) {
  State& s = state();
  View& v = s.arranger;
  Surface* surface = canvas(v);
  if (surface == nullptr) return;
  const int x = playheadX(s);
  const int w = surface->width(), h = surface->height();
  const uint64_t look = arrangerLook(s, *surface);
  const bool lineOnly = !always && v.drawn && v.look == look;
  if (lineOnly && x == v.lineX) return;
  Painter p(*surface);
  // The song scrolls both ways: a clip's name at an edge is scrolled to.
  const textcuts::Scrolls scrolls(true, true);
  if (lineOnly) {
    const Rect left{v.lineX, 0, v.lineX + 1, h};
    p.pushClip(left);
    drawArrangerGround(p, s, w, h);
    p.popClip();
    gui::ws().contentChanged(v.hwnd, left);
    gui::ws().contentChanged(v.hwnd, Rect{x, 0, x + 1, h});
  } else {
    takeLook(v, look, true);
    drawArrangerGround(p, s, w, h);
    gui::ws().contentChanged(v.hwnd);
  }
  p.drawLine({x, 0}, {x, h}, kPlayhead);
  v.lineX = x;
}

void drawArchive(bool always) {
  State& s = state();
  Surface* surface = canvas(s.archive);
  if (surface == nullptr || !takeLook(s.archive, archiveLook(s, *surface), always)) return;
  Painter p(*surface);
  // A row half shown at the bottom is scrolled to.
  const textcuts::Scrolls scrolls(false, true);
  const int w = surface->width(), h = surface->height();
  p.fillRect({0, 0, w, h}, kBackground);
  for (int32_t row = s.archiveFirstRow; row < int32_t(s.archiveRows.size()); ++row) {
    const int y = (row - s.archiveFirstRow) * kArchiveRowHeight;
    if (y >= h) break;
    p.fillRect({0, y, w, y + kArchiveRowHeight}, (row % 2) != 0 ? kRowB : kRowA);
    const auto& clips = s.archiveRows[static_cast<std::size_t>(row)];
    for (const ArchiveClip& c : clips) {
      const Rect r = archiveClipRect(c, y);
      p.fillRect(r, clipColour(c.group));
      if (c.selected) p.frameRect(r, kText, 2);
    }
    // Names last: one may run on over the free row beside its clip.
    for (std::size_t i = 0; i < clips.size(); ++i)
      archiveLabel(p, archiveClipRect(clips[i], y), w, archiveLabelLines(clips, i, w));
  }
  gui::ws().contentChanged(s.archive.hwnd);
}

}  // namespace

// The first line stays on the clip (cut where a line may end that fits, else
// after the last letter that fits); the rest takes the second.
std::vector<std::string> archiveLabelLines(std::span<const ArchiveClip> row, std::size_t index, int listWidth) {
  const std::string& text = row[index].sound.name;
  const Rect r = archiveClipRect(row[index], 0);
  int freeRight = listWidth;
  for (const ArchiveClip& other : row) {
    const int left = archiveClipRect(other, 0).left;
    if (left >= r.right && left - 2 < freeRight) freeRight = left - 2;
  }
  const Font& f = tinyFont();
  const int room = r.width() - 6;
  const int freeWidth = freeRight - r.left;
  if (smallFont().width(text) <= room) return {text};
  std::size_t cut = 0;
  // Whole letters as they show: a conjunct or an emoji sequence stays on one line.
  for (std::size_t i = clusters::next(text, 0); i > cut; i = clusters::next(text, i)) {
    if (f.width(std::string_view(text).substr(0, i)) > room) break;
    cut = i;
  }
  // Better where a line may end (a blank, between two Thai words) within it.
  std::size_t wordsEnd = 0;
  for (const std::size_t end : linebreaks::opportunities(text)) {
    std::size_t kept = end;
    while (kept > 0 && text[kept - 1] == ' ') --kept;
    if (end >= text.size() || kept > cut) break;
    wordsEnd = kept;
  }
  if (wordsEnd > 0) cut = wordsEnd;
  if (cut == 0) return {text};
  std::size_t rest = cut;
  while (rest < text.size() && text[rest] == ' ') ++rest;
  // A rest too long even for the free row shows its end: names alike at the
  // start mostly differ there ("... Take 1.wav", "... Take 2.wav").
  const int restRoom = std::max(room, freeWidth - 6);
  std::string second = text.substr(rest);
  if (f.width(second) > restRoom) {
    std::size_t from = text.size();
    for (std::size_t i = clusters::previous(text, text.size()); i >= rest && i < from;
         i = clusters::previous(text, i)) {
      if (f.width("\u2026" + text.substr(i)) > restRoom) break;
      from = i;
    }
    second = "\u2026" + text.substr(from);
  }
  return {text.substr(0, cut), second};
}

void redrawArranger() { drawArranger(true); }
void redrawArchive() { drawArchive(true); }
void archiveRowGrew(std::size_t row) {
  // A row below those shown changes nothing on screen: most of a long
  // category is filled there, and looking at the shown rows for each of its
  // entries was a large part of showing it.
  const State& s = state();
  const Surface* surface = canvas(s.archive);
  const auto first = static_cast<std::size_t>(std::max(0, s.archiveFirstRow));
  if (surface != nullptr && (row < first || row - first >= archiveRowsShown(*surface))) return;
  drawArchive(false);
}

namespace {

// The engine's 3D tracks are 51, 52 and 53.
constexpr int32_t k3DFirstTrack = 51;

// The sample list's 3D mixes arrive as clips of mix files: the first block
// value says background (-1) or objects (1).
bool is3DMix(const SoundRef& sound) { return plat::text::endsWithNoCase(sound.file, ".mix"); }

// The same number for the same mix file on every run.
uint32_t seedOf(std::string_view file) {
  uint32_t h = 2166136261u;
  for (const char ch : file) h = (h ^ static_cast<uint32_t>(std::tolower(static_cast<unsigned char>(ch)))) * 16777619u;
  return h;
}

// How loud a clip sounds at a song position: the peak of its sound around
// that point for a sample, a pulse on each beat for a generator pattern.
double clipLevel(State& s, const Clip& c, double beat) {
  if (c.kind != ClipKind::Sample) {
    const double f = beat - std::floor(beat);
    return (1.0 - f) * c.volume;
  }
  const SoundPtr sound = s.library.load(c.sound);
  if (!sound || sound->frames() == 0) return 0.0;
  constexpr int64_t kWindow = 2048;
  const auto at = static_cast<int64_t>((beat - c.pos) * s.transport.framesPerBeat()) % sound->frames();
  float peak = 0.0f;
  for (int64_t f = at; f < std::min(sound->frames(), at + kWindow); ++f)
    for (std::size_t ch = 0; ch < 2; ++ch) peak = std::max(peak, std::fabs(sound->at(std::size_t(f) * 2 + ch)));
  // Heard loudness grows slower than the peak: quiet loops still move their box.
  return std::min(1.0, std::sqrt(double(peak)) * c.volume * 1.2);
}

// The 3D view's input at a song position: the studio's colours and scales and
// the song's tracks with the level each plays at.
Scene3D sceneAt(State& s, double beat) {
  Scene3D scene;
  scene.beat = beat;
  scene.ambient = s.ambient;
  scene.diffuse = s.diffuse;
  for (std::size_t i = 0; i < scene.scales.size(); ++i) {
    const auto it = s.trackScales.find(k3DFirstTrack + static_cast<int32_t>(i));
    if (it != s.trackScales.end()) scene.scales[i] = it->second;
  }
  std::map<int32_t, TrackPulse> tracks;
  const Song& song = s.model.song();
  for (const Clip& c : song.clips) {
    const bool trackMuted =
        c.track >= 0 && c.track < int32_t(song.tracks.size()) && song.tracks[std::size_t(c.track)].mute;
    if (is3DMix(c.sound)) {
      // A 3D mix is no sound: it shows while it plays, and has no box.
      if (c.mute || trackMuted || beat < c.pos || beat >= c.end()) continue;
      const uint32_t seed = seedOf(c.sound.file);
      if (c.sound.start < 0)
        scene.background = seed;
      else if (scene.objects.size() < kMaxMixObjects)
        scene.objects.push_back(seed);
      continue;
    }
    TrackPulse& t = tracks[c.track];
    if (c.mute || trackMuted || beat < c.pos || beat >= c.end()) {
      if (t.colour == 0) t.colour = clipColour(c.colour);
      continue;
    }
    const double level = clipLevel(s, c, beat);
    if (level >= t.level) {
      t.level = level;
      t.colour = clipColour(c.colour);
    }
  }
  for (const auto& [track, pulse] : tracks) {
    if (scene.tracks.size() == kMaxTrackBoxes) break;
    scene.tracks.push_back(pulse);
  }
  return scene;
}

uint64_t animatorLook(const State& s, const Surface& surface, const Scene3D& scene) {
  Look look = lookOf(s.animator, surface);
  look << scene.beat << scene.background.has_value() << scene.background.value_or(0) << scene.objects.size();
  for (const int32_t v : scene.ambient) look << v;
  for (const int32_t v : scene.diffuse) look << v;
  for (const double v : scene.scales) look << v;
  for (const TrackPulse& t : scene.tracks) look << t.colour << t.level;
  for (const uint32_t o : scene.objects) look << o;
  return look.value();
}

void draw3D(bool always) {
  State& s = state();
  Surface* surface = canvas(s.animator);
  if (surface == nullptr) return;
  const Scene3D scene = sceneAt(s, s.transport.pos);
  if (!takeLook(s.animator, animatorLook(s, *surface, scene), always)) return;
  render3D(*surface, scene);
  gui::ws().contentChanged(s.animator.hwnd);
}

}  // namespace

void draw3DFrame(Surface& surface, double beat) { render3D(surface, sceneAt(state(), beat)); }

void redraw3D() { draw3D(true); }

void redrawAll() {
  redrawArranger();
  redrawArchive();
  redraw3D();
}

namespace {

void drawView(ViewKind kind, bool always) {
  switch (kind) {
    case ViewKind::Arranger:
      drawArranger(always);
      break;
    case ViewKind::Archive:
      drawArchive(always);
      break;
    case ViewKind::Animator:
      draw3D(always);
      break;
  }
}

}  // namespace

void updateView(ViewKind kind) { drawView(kind, false); }

// A view made or moved changes only its own window: the others, the 3D view
// above all, are not drawn again for it.
void redrawView(ViewKind kind) { drawView(kind, true); }

}  // namespace plat::audioengine::detail
