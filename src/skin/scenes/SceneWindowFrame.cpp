// The two features of a scene window that live in child windows of their
// own: the quicktip of a free scene, and the rubber-band frame drawn inside
// given bounds while the mouse moves, reporting each bound it runs into.
#include <cstdlib>
#include <utility>

#include "foundation/Guarded.h"
#include "platform/gfx/DrawText.h"
#include "platform/gui/Gui.h"
#include "platform/gui/TipWindow.h"
#include "platform/text/Text.h"
#include "skin/elements/MCInterface.h"
#include "skin/engine/MCAppMaster2.h"
#include "skin/scenes/MCSceneWindow.h"

using plat::gui::Hwnd;
namespace swp = plat::gui::swp;

namespace {

// Box numbers count from 1. The frame uses the last four, and they must stay consecutive because
// the hiding loops run from kLeftEdge to kBottomEdge.
constexpr int32_t kPictureBoxes = 10;
constexpr int32_t kLeftEdge = 7, kTopEdge = 8, kRightEdge = 9, kBottomEdge = 10;
constexpr uint32_t kSystemWindowColour = 0xFFFFFFFFu;

}  // namespace

// ---------------------------------------------------------------- quicktip

void MCSceneWindow::LoadQuicktip(const std::string& QTfont, int32_t QTfontsize, const std::string& QTHexBackColor,
                                 const std::string& QTHexForeColor) {
  // The flag is set before the form exists, so the other quicktip methods test both the flag and
  // the pointer. Calling this again replaces the earlier form.
  quicktipLoaded_ = true;
  QT = std::make_unique<QuicktipForm>();
  QT->LoadAsChild(hwnd_, QTfont, QTfontsize, QTHexBackColor, QTHexForeColor);
}

// No value means there is no quicktip at all; false means there is one and it is hidden.
std::optional<bool> MCSceneWindow::QTVisible() {
  if (!quicktipLoaded_ || !QT) return std::nullopt;
  return plat::gui::ws().isVisible(QT->hWnd());
}

void MCSceneWindow::ShowQuicktip(const std::string& text, int32_t x, int32_t y) { ShowQuicktip(text, x, y, -1, -1); }

void MCSceneWindow::ShowQuicktip(const std::string& text, int32_t x, int32_t y, int32_t startX, int32_t startY) {
  if (!quicktipLoaded_ || !QT) return;
  // A start point other than -1 shows the tip only at (0, 0); every caller
  // passes -1.
  if (startX != -1 && startY != -1 && (startX != 0 || startY != 0)) return;
  // The tip is painted before its picture size is used for placing. Without an interface no
  // character set is passed on.
  QT->PaintTip(text, interface_ ? std::optional<int32_t>(interface_->QT_CharSet) : std::nullopt);
  const QuicktipForm::PictureBox& pic = QT->HelpPic;

  // x and y share the coordinate system of rect_; subtracting its corner makes them relative to
  // this scene's window, the parent of the tip.
  int32_t left = x - rect_.left;
  int32_t top = y - rect_.top - pic.Height - 10;
  if (left + pic.Width > GetMyWidth()) left = GetMyWidth() - pic.Width;
  // The tip normally ends 10 above the point. If that would start above the scene it goes 20 below
  // instead: with the point at 15 and a height of 20, top is -15, and adding 50 gives 35.
  if (top < 0) top += pic.Height + 30;
  auto& ws = plat::gui::ws();
  // Inside the scene, whose window clips it: moved up or right, never cut.
  const plat::Rect place = plat::gui::placeInside({pic.Width, pic.Height}, {left, top},
                                                  {0, 0, GetMyWidth(), ws.clientRect(hwnd_).height()});
  // Shown without being activated, so the tip does not take the keyboard from the window in use.
  ws.setWindowPos(QT->hWnd(), plat::gui::HwndTop, place.left, place.top, pic.Width, pic.Height, swp::NoActivate);
  ws.show(QT->hWnd(), true);
  QT->present();
  ws.updateWindow(QT->hWnd());
}

void MCSceneWindow::HideQuickTip() {
  if (!quicktipLoaded_ || !QT) return;
  // The form is only hidden and can be shown again; the scene is then refreshed where the tip
  // stood.
  plat::gui::ws().show(QT->hWnd(), false);
  Refresh();
}

// ---------------------------------------------------------------- frame windows

Hwnd MCSceneWindow::frameEdge(int32_t index) const {
  // Takes the 1-based box number and answers 0 for a number out of range or while the boxes are
  // not loaded.
  if (!pictureBoxes_ || index < 1 || index > static_cast<int32_t>(picture1_.size())) return 0;
  return picture1_[static_cast<std::size_t>(index - 1)];
}

void MCSceneWindow::LoadPictureBoxes() {
  auto& ws = plat::gui::ws();
  // The windows are created once, hidden, as children of the scene. A further call keeps them and
  // only resets the four edges below.
  if (!pictureBoxes_) {
    picture1_.clear();
    for (int32_t i = 1; i <= kPictureBoxes; ++i) {
      const Hwnd box = ws.createWindow(hwnd_, {}, plat::gui::style::Child | plat::gui::style::ClipSiblings);
      ws.setBackground(box, kSystemWindowColour);
      ws.show(box, false);
      picture1_.push_back(box);
    }
  }
  // Must be set before the loops, as frameEdge answers 0 while it is false.
  pictureBoxes_ = true;
  // The side edges become one pixel wide and the top and bottom ones one pixel high; position and
  // length stay until MoveFrame sets them.
  for (int32_t edge : {kLeftEdge, kRightEdge}) {
    const Hwnd h = frameEdge(edge);
    const plat::Rect at = ws.placement(h);
    ws.moveWindow(h, plat::Rect::fromSize(at.left, at.top, 1, at.height()));
  }
  for (int32_t edge : {kTopEdge, kBottomEdge}) {
    const Hwnd h = frameEdge(edge);
    const plat::Rect at = ws.placement(h);
    ws.moveWindow(h, plat::Rect::fromSize(at.left, at.top, at.width(), 1));
  }
  for (int32_t edge = kLeftEdge; edge <= kBottomEdge; ++edge) ws.show(frameEdge(edge), false);
}

void MCSceneWindow::UnloadPictureBoxes() {
  // Windows are destroyed only while the GUI runs and only if they still exist. The list and the
  // flag are cleared in either case, so LoadPictureBoxes can start afresh.
  if (pictureBoxes_ && plat::gui::running())
    for (Hwnd h : picture1_)
      if (plat::gui::ws().isWindow(h)) plat::gui::ws().destroyWindow(h);
  picture1_.clear();
  pictureBoxes_ = false;
}

// ---------------------------------------------------------------- rubber-band frame

void MCSceneWindow::StartFrame(int32_t x, int32_t y, int32_t lockLeft, int32_t lockRight, int32_t lockTop,
                               int32_t lockBottom, int32_t constWidth, int32_t constHeight) {
  if (ichDarfNichtSenden) return;
  const plat::Rect client = plat::gui::ws().clientRect(hwnd_);
  // For the locks -1 means no limit, which gives the edge of the client area; for the constant
  // sizes it means free, kept as 0.
  frame_.left = lockLeft == -1 ? 0 : lockLeft;
  frame_.top = lockTop == -1 ? 0 : lockTop;
  frame_.right = lockRight == -1 ? client.width() : lockRight;
  frame_.bottom = lockBottom == -1 ? client.height() : lockBottom;
  frame_.constWidth = constWidth == -1 ? 0 : constWidth;
  frame_.constHeight = constHeight == -1 ? 0 : constHeight;
  // A start outside the bounds begins no frame, though the new bounds are already stored. A point
  // exactly on a bound is accepted.
  if (x < frame_.left || x > frame_.right || y < frame_.top || y > frame_.bottom) return;
  frame_.active = true;
  // With a constant width the frame starts at the left bound and only y follows the mouse. With a
  // left bound of 20 and a width of 100, frameCornerFollows puts the other corner at x 120
  // wherever the mouse is. A constant height works the same way from the top bound.
  if (frame_.constWidth != 0) {
    frame_.startX = frame_.left;
    frame_.startY = y;
  } else if (frame_.constHeight != 0) {
    frame_.startX = x;
    frame_.startY = frame_.top;
  } else {
    frame_.startX = x;
    frame_.startY = y;
  }
  // A frame ended before the mouse moved reports the corner it started
  // from, not the end corner the previous frame left behind.
  frame_.endX = frame_.startX;
  frame_.endY = frame_.startY;
}

void MCSceneWindow::frameCornerFollows(float fx, float fy) {
  const int32_t x = plat::text::toInt32(fx);
  const int32_t y = plat::text::toInt32(fy);
  if (frame_.constHeight != 0)
    MoveFrame(x, frame_.top + frame_.constHeight);
  else if (frame_.constWidth != 0)
    MoveFrame(frame_.left + frame_.constWidth, y);
  else
    MoveFrame(x, y);
}

void MCSceneWindow::MoveFrame(int32_t x, int32_t y) {
  if (ichDarfNichtSenden) return;
  auto hit = [&](const char* event) {
    if (master_) guarded([&] { master_->Universalereignis(event, {}); });
  };
  // The corner is brought back to the bound before the event is sent. Past a corner of the bounds
  // two events go out, one per axis, and they repeat with each move made outside.
  if (x < frame_.left) {
    x = frame_.left;
    hit("FrameLeftBorderHit");
  }
  if (x > frame_.right) {
    x = frame_.right;
    hit("FrameRightBorderHit");
  }
  if (y < frame_.top) {
    y = frame_.top;
    hit("FrameTopBorderHit");
  }
  if (y > frame_.bottom) {
    y = frame_.bottom;
    hit("FrameBottomBorderHit");
  }
  // Stored before the check for the edge windows, so HideFrame reports the right corner even when
  // no frame can be drawn.
  frame_.endX = x;
  frame_.endY = y;
  // Sorted copies are used because the start corner must stay put while the mouse crosses it. From
  // (50, 40) to (20, 90) the frame begins at (20, 40), is 30 wide and 50 high, and its right edge
  // stands at x 49, inside the end.
  int32_t x1 = frame_.startX, x2 = x, y1 = frame_.startY, y2 = y;
  SortPair(x1, x2);
  SortPair(y1, y2);
  const int32_t w = std::abs(x - frame_.startX);
  const int32_t h = std::abs(y - frame_.startY);
  if (!pictureBoxes_) return;
  auto& ws = plat::gui::ws();
  auto place = [&](int32_t edge, int32_t left, int32_t top, int32_t width, int32_t height) {
    ws.setWindowPos(frameEdge(edge), plat::gui::HwndTop, left, top, width, height, swp::NoActivate);
    ws.show(frameEdge(edge), true);
  };
  place(kLeftEdge, x1, y1, 1, h);
  place(kTopEdge, x1, y1, w, 1);
  place(kRightEdge, x2 - 1, y1, 1, h);
  place(kBottomEdge, x1, y2 - 1, w, 1);
  ws.updateWindow(hwnd_);
}

void MCSceneWindow::HideFrame(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
  // The corners are sorted in place, so the caller gets left <= right and top <= bottom whichever
  // way the mouse went. The results are copied out before the start corner is reset.
  SortPair(frame_.startX, frame_.endX);
  SortPair(frame_.startY, frame_.endY);
  left = frame_.startX;
  top = frame_.startY;
  right = frame_.endX;
  bottom = frame_.endY;
  frame_.active = false;
  frame_.startX = 0;
  frame_.startY = 0;
  if (!pictureBoxes_) return;
  for (int32_t edge = kLeftEdge; edge <= kBottomEdge; ++edge) plat::gui::ws().show(frameEdge(edge), false);
}

void MCSceneWindow::SortPair(int32_t& a, int32_t& b) {
  if (b < a) std::swap(a, b);
}
