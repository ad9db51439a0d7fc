/*
 * Keeps a list of entries for one folder, or for the places when folder_ is empty, and draws it
 * into a child window. setFolder() and pick() go through open(), which resets the scroll and has
 * refresh() rebuild entries_ and draw. Rows are indexes into entries_, so a rebuild drops the
 * selection. handle() turns the mouse into picks, drags, scrolling and tips, using the same row
 * height as draw(). folder_ ends in a backslash unless it is empty, and paths are built by plain
 * joining on that basis.
 */
#include "platform/gfx/TextCuts.h"
#include "platform/explorer/QBExplorer.h"

#include <algorithm>
#include <cstdlib>

#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"

namespace plat::explorer {
namespace {

constexpr int kWheelRows = 3;
// A double click: its second press within this time and distance of the first.
constexpr int32_t kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 4;
constexpr int kTextIndent = 3;
// A press moved this far (across plus down) becomes a drag.
constexpr int kDragDistance = 4;

constexpr uint32_t kTipTimer = 1;
constexpr uint32_t kTipCheckMs = 200;

FontDesc listFontDesc() {
  FontDesc desc;
  desc.face = "DejaVu Sans";
  desc.pointSize = 8;
  return desc;
}

FontHandle listFont() { return fonts().resolve(listFontDesc()); }

// The text a row shows for an entry: a folder in brackets.
std::string labelOf(const QBExplorer::Entry& entry) {
  return entry.folder && entry.name != ".." ? "[" + entry.name + "]" : entry.name;
}

// The folder above, or "" at a drive's root: the places.
std::string parentOf(const std::string& folder) {
  if (folder.size() < 2) return {};
  // The search starts before the closing backslash, so "C:\Music\Rock\" gives "C:\Music\", while
  // "C:\" has no earlier backslash and gives "".
  const std::size_t cut = folder.find_last_of('\\', folder.size() - 2);
  if (cut == std::string::npos) return {};
  return folder.substr(0, cut + 1);
}

}  // namespace

QBExplorer::QBExplorer(gui::Hwnd parent, const Rect& placement) {
  gui::WindowSystem& ws = gui::ws();
  hwnd_ = ws.createWindow(parent, placement, gui::style::Child | gui::style::Visible);
  ws.setHandler(hwnd_, [this](gui::Message& m) { return handle(m); });
  draw();
}

QBExplorer::~QBExplorer() {
  // Once the gui has stopped, the tip is abandoned before it is deleted, and the window system is
  // not called for the list's own window either.
  if (tip_ && !gui::running()) tip_->abandon();
  tip_.reset();
  if (hwnd_ != 0 && gui::running()) gui::ws().destroyWindow(hwnd_);
}

void QBExplorer::hover(Point client, Point screen) {
  gui::WindowSystem& ws = gui::ws();
  const int row = topRow_ + client.y / std::max(1, rowHeight());
  // The same width draw() leaves for the text after its indent, so the tip is offered for labels
  // wider than that space.
  const int width = ws.clientRect(hwnd_).width() - kTextIndent;
  if (client.y >= 0 && client.y / std::max(1, rowHeight()) < visibleRows() && row >= 0 &&
      row < static_cast<int>(entries_.size())) {
    const std::string label = labelOf(entries_[static_cast<std::size_t>(row)]);
    if (listFont()->width(label) > width) {
      if (!tip_) tip_ = std::make_unique<gui::TipWindow>(ws);
      tip_->show(label, screen, listFontDesc());
      // No word comes when the pointer leaves: the tip looks for it.
      ws.setTimer(hwnd_, kTipTimer, kTipCheckMs, [this](uint32_t) {
        gui::WindowSystem& w = gui::ws();
        // Also covers a list hidden under a resting pointer. hideTip() ends this timer, so the
        // polling lasts no longer than the tip.
        if (!w.windowRect(hwnd_).contains(w.cursorPos()) || !w.isShown(hwnd_)) hideTip();
      });
      return;
    }
  }
  hideTip();
}

void QBExplorer::hideTip() {
  if (tip_) tip_->hide();
  if (gui::running()) gui::ws().killTimer(hwnd_, kTipTimer);
}

void QBExplorer::place(const Rect& placement) {
  gui::ws().moveWindow(hwnd_, placement);
  draw();
}

void QBExplorer::setFolder(std::string_view winPath) {
  std::string folder = files::normalize(winPath);
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  // Kept apart from folder_, which changes as the user browses: the places are always built from
  // the folder set here.
  start_ = folder;
  open(std::move(folder));
}

void QBExplorer::open(std::string folder) {
  folder_ = std::move(folder);
  topRow_ = 0;
  refresh();
}

void QBExplorer::setPatterns(std::vector<std::string> patterns) {
  patterns_ = std::move(patterns);
  refresh();
}

void QBExplorer::setColours(Pixel back, Pixel fore, Pixel selectionBack) {
  back_ = back;
  fore_ = fore;
  selectionBack_ = selectionBack;
  draw();
}

void QBExplorer::refresh() {
  entries_.clear();
  // The old index would point at some other entry in the new list.
  selected_ = -1;
  if (folder_.empty()) {
    for (std::string& place : files::places(start_)) entries_.push_back({files::placeName(place), true, place});
  } else {
    entries_.push_back({"..", true, {}});
    for (std::string& name : files::list(folder_ + "*", true)) entries_.push_back({std::move(name), true, {}});
    std::vector<std::string> names;
    for (std::string& name : files::list(folder_ + "*")) {
      // With no patterns every file passes. A file that matches several patterns is still listed
      // once.
      const bool wanted = patterns_.empty() || std::any_of(patterns_.begin(), patterns_.end(), [&](const auto& p) {
                            return files::matchesWildcard(name, p);
                          });
      if (wanted) names.push_back(std::move(name));
    }
    for (std::string& name : names) entries_.push_back({std::move(name), false, {}});
  }
  // Reading the same folder again keeps the scroll, unless the list became too short for it: row
  // 40 of a list now 12 long becomes row 11.
  topRow_ = std::clamp(topRow_, 0, std::max(0, static_cast<int>(entries_.size()) - 1));
  draw();
}

// Two pixels more than the font, which draw() splits into one above and one below the text.
int QBExplorer::rowHeight() const { return listFont()->height() + 2; }

int QBExplorer::visibleRows() const {
  // At least 1 even when the window is lower than a row. A client height of 100 with rows of 15
  // gives 6, leaving a strip of 10 pixels.
  return std::max(1, gui::ws().clientRect(hwnd_).height() / std::max(1, rowHeight()));
}

void QBExplorer::pick(int row) {
  if (row < 0 || row >= static_cast<int>(entries_.size())) return;
  // A copy, because open() leads to refresh(), which clears entries_ while the name would still be
  // needed.
  const Entry entry = entries_[static_cast<std::size_t>(row)];
  if (entry.folder) {
    // A place carries its own full path, so it is tested first. Otherwise ".." goes up, which at a
    // drive's root gives "" and so the places, and a name such as "Rock" in "C:\Music\" opens
    // "C:\Music\Rock\".
    open(!entry.place.empty() ? entry.place : entry.name == ".." ? parentOf(folder_) : folder_ + entry.name + "\\");
    return;
  }
  selected_ = row;
  draw();
  // Raised after the row is marked and drawn, so pickedFile() already gives this path. handle()
  // reads members after pick() returns, so a listener must not destroy the control from here.
  if (FilePicked) FilePicked(folder_ + entry.name);
}

std::string QBExplorer::pickedFile() const {
  if (selected_ < 0 || selected_ >= static_cast<int>(entries_.size())) return {};
  const Entry& e = entries_[static_cast<std::size_t>(selected_)];
  return e.folder ? std::string() : folder_ + e.name;
}

bool QBExplorer::handle(gui::Message& m) {
  switch (m.type) {
    case gui::MessageType::MouseDown: {
      hideTip();
      const uint32_t now = clock::now();
      const bool secondOfDoubleClick = folderOpened_ && clock::elapsed(openedAt_, now) <= kDoubleClickMs &&
                                       std::abs(m.x - openedPoint_.x) <= kDoubleClickSlop &&
                                       std::abs(m.y - openedPoint_.y) <= kDoubleClickSlop;
      // Cleared on every press, so at most one press is swallowed per opened folder: after a
      // folder opens at 0 ms, a press at 300 ms on the same spot is ignored and one at 450 ms
      // picks again.
      folderOpened_ = false;
      if (secondOfDoubleClick) return true;
      // The strip below the last whole row shows no row, so a click there picks none.
      if ((m.buttons & gui::button::Left) && m.y / std::max(1, rowHeight()) < visibleRows()) {
        const std::string before = folder_;
        pick(topRow_ + m.y / std::max(1, rowHeight()));
        // pick() returns nothing, so a different folder_ is the sign that the press opened a
        // folder or a place.
        if (folder_ != before) {
          folderOpened_ = true;
          openedAt_ = now;
          openedPoint_ = {m.x, m.y};
        } else if (!pickedFile().empty()) {
          filePressed_ = true;
          dragging_ = false;
          pressScreen_ = {m.screenX, m.screenY};
          gui::ws().setCapture(hwnd_);
        }
      }
      return true;
    }
    case gui::MessageType::MouseMove:
      if (m.held == 0) hover({m.x, m.y}, {m.screenX, m.screenY});
      // Measured in screen pixels from the press: 3 across and 1 down are enough. dragging_ is set
      // before the call, so one press raises DragStarted once.
      if (filePressed_ && !dragging_ &&
          std::abs(m.screenX - pressScreen_.x) + std::abs(m.screenY - pressScreen_.y) >= kDragDistance) {
        dragging_ = true;
        if (DragStarted) DragStarted(pickedFile());
      }
      return true;
    case gui::MessageType::MouseUp:
      if (filePressed_ && gui::ws().capture() == hwnd_) gui::ws().releaseCapture();
      filePressed_ = false;
      dragging_ = false;
      return true;
    case gui::MessageType::MouseWheel: {
      // The furthest scroll that still fills the window: 20 entries with 6 visible rows stop at
      // top row 14, and a list that fits stays at 0.
      const int last = std::max(0, static_cast<int>(entries_.size()) - visibleRows());
      // Multiplied before dividing, so a delta of a third of WheelDelta still moves one row. A
      // positive delta scrolls towards the start.
      topRow_ = std::clamp(topRow_ - m.wheelDelta * kWheelRows / gui::WheelDelta, 0, last);
      draw();
      return true;
    }
    default:
      return false;
  }
}

void QBExplorer::draw() {
  gui::WindowSystem& ws = gui::ws();
  Surface* surface = ws.surface(hwnd_);
  if (surface == nullptr) return;
  Painter painter(*surface);
  // A row half shown at the bottom is scrolled to.
  const textcuts::Scrolls scrolls(false, true);
  painter.fillRect(surface->bounds(), back_);
  const FontHandle font = listFont();
  const int height = rowHeight();
  // Whole rows only: a row cut by the bottom edge would be read as the list's last.
  for (int row = topRow_, y = 0; row < static_cast<int>(entries_.size()) && y + height <= surface->height();
       ++row, y += height) {
    const Entry& entry = entries_[static_cast<std::size_t>(row)];
    Rect line{0, y, surface->width(), y + height};
    if (row == selected_) painter.fillRect(line, selectionBack_);
    line.left += kTextIndent;
    // The list's own background as text only where the selection has a colour of its own.
    const bool inverted = row == selected_ && selectionBack_ != back_;
    drawFittedLine(painter, *font, labelOf(entry), line, y + (height - font->height()) / 2, inverted ? back_ : fore_);
  }
  ws.invalidate(hwnd_);
}

}  // namespace plat::explorer
