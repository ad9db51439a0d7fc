/*
 * Keeps the progress dialog as plain Control records and paints them into one window; none of them
 * is a window of its own. Starten comes first: it loads the window, lays the records out and draws
 * them before anything shows. ShowModal or ShowWhileWorking then shows the window, SetProzent and
 * SetTimeLeft change a record and redraw, and Beenden destroys the window, which also ends a modal
 * loop. The time marks at the top belong to no single form: they tell the rest of the program when
 * progress was on the screen.
 */
#include "foundation/ProgressWindow.h"
#include "foundation/ProgressShown.h"

#include <algorithm>
#include <cmath>

#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"
#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/Covering.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"

namespace {

uint64_t g_progressShownAt = 0;
uint64_t g_progressHiddenAt = 0;
uint64_t g_progressAppearedAt = 0;
uint64_t g_progressGoneAt = 0;

}  // namespace

// A second call while the window shows keeps the first time. After a hide, a new call starts a new
// span and clears the hidden time.
void markProgressShown() {
  if (g_progressShownAt != 0 && g_progressHiddenAt == 0) return;
  g_progressShownAt = plat::clock::realMicros();
  g_progressHiddenAt = 0;
  g_progressAppearedAt = g_progressShownAt;
}

void markProgressHidden() {
  if (g_progressShownAt != 0 && g_progressHiddenAt == 0) g_progressHiddenAt = plat::clock::realMicros();
}

uint64_t progressShownAtMicros() { return g_progressShownAt; }

uint64_t progressHiddenAtMicros() { return g_progressHiddenAt; }

uint64_t progressAppearedAtMicros() { return g_progressAppearedAt; }

void progressAppears() { g_progressAppearedAt = plat::clock::realMicros(); }

uint64_t progressGoneAtMicros() { return g_progressGoneAt; }

void progressGoes() { g_progressGoneAt = plat::clock::realMicros(); }

namespace {

namespace gui = plat::gui;
using plat::text::toInt32;

constexpr double kTwipsPerPixel = gui::TwipsPerPixel;
constexpr double kDesignTwipsPerPixel = 12;  // the screens the dialog was laid out on
const plat::Pixel kFace = plat::rgb(240, 240, 240);
const plat::Pixel kText = plat::rgb(0, 0, 0);

plat::Rect rectOf(const VerlaufForm::Control& c) { return plat::Rect::fromSize(c.Left, c.Top, c.Width, c.Height); }

plat::FontHandle fontOf(const VerlaufForm::Control& c, bool bold) {
  plat::FontDesc desc;
  desc.face = "MS Sans Serif";
  desc.pointSize = std::max(1, toInt32(c.FontSize.value_or(8.25)));
  desc.bold = bold;
  return plat::fonts().resolve(desc);
}

}  // namespace

VerlaufForm::VerlaufForm() { designLayout(); }

// The handler set in load holds this form's address, so the window must not outlive it.
VerlaufForm::~VerlaufForm() {
  if (hwnd_ != 0 && gui::running()) gui::ws().destroyWindow(hwnd_);
}

// The controls as the dialog was designed.
void VerlaufForm::designLayout() {
  Titel = {16, 8, 260, 17, 8.25, true, ""};
  Farbe = {16, 36, 260, 17, std::nullopt, false, ""};
  Rahmen = {16, 36, 260, 17, std::nullopt, true, ""};
  Cancel = {110, 64, 73, 23, 8.25, true, "Cancel"};
  TimeLeft = {16, 36, 260, 17, 8.25, true, ""};
}

// A window still loaded keeps its layout; only a fresh one gets the design back, which also brings
// back the Cancel button and hides the bar.
void VerlaufForm::load() {
  if (hwnd_ != 0) return;
  designLayout();
  gui::WindowSystem& ws = gui::ws();
  hwnd_ = ws.createWindow(
      0,
      plat::Rect::fromSize(toInt32(left_ / kTwipsPerPixel), toInt32(top_ / kTwipsPerPixel),
                           DesignWidthTwips / gui::TwipsPerPixel, DesignHeightTwips / gui::TwipsPerPixel),
      gui::style::Popup, "", gui::exstyle::ToolWindow);
  // It shows over its owner while the work goes on.
  gui::coverOnPurpose(ws, hwnd_);
  ws.setBackground(hwnd_, kFace);
  ws.setHandler(hwnd_, [this](gui::Message& m) { return handle(m); });
}

int32_t VerlaufForm::parentWidth() const { return DesignWidthTwips / gui::TwipsPerPixel; }
int32_t VerlaufForm::parentHeight() const { return DesignHeightTwips / gui::TwipsPerPixel; }

void VerlaufForm::CenterOnScreen() {
  const plat::Size screen = gui::ws().screenSizeTwips();
  // Eight pixels above the exact middle. On a screen smaller than the window the differences turn
  // negative, and 0 keeps the upper left corner on the screen.
  int32_t top = (screen.height - DesignHeightTwips) / 2 - toInt32(8 * kTwipsPerPixel);
  int32_t left = (screen.width - DesignWidthTwips) / 2;
  top_ = std::max(0, top);
  left_ = std::max(0, left);
  gui::ws().setWindowPos(hwnd_, gui::HwndTop, toInt32(left_ / kTwipsPerPixel), toInt32(top_ / kTwipsPerPixel), 0, 0,
                         gui::swp::NoSize | gui::swp::NoZOrder | gui::swp::NoActivate);
}

void VerlaufForm::SizeToParent(Control& control, double widthFactor, double heightFactor) const {
  control.Height = toInt32(heightFactor * parentHeight());
  control.Width = toInt32(widthFactor * parentWidth());
}

// The factor shares out the free room: 0 is the near edge, 0.5 the middle, 1 the far edge. In a
// parent 292 wide a control of 204 leaves 88, so 0.5 puts it at 44. The control needs its size
// first, so SizeToParent comes before this.
void VerlaufForm::PlaceInParent(Control& control, double horizontalFactor, double verticalFactor) const {
  control.Top = std::max(0, toInt32(verticalFactor * (parentHeight() - control.Height)));
  control.Left = std::max(0, toInt32(horizontalFactor * (parentWidth() - control.Width)));
}

void VerlaufForm::SetBarWidth(Control& bar, const Control& frame, double fraction) {
  bar.Width = toInt32(fraction * frame.Width);
}

void VerlaufForm::ScaleControlsOnce() {
  const double x = kTwipsPerPixel / kDesignTwipsPerPixel;
  const double y = kTwipsPerPixel / kDesignTwipsPerPixel;
  for (Control* c : {&Titel, &Farbe, &Rahmen, &Cancel, &TimeLeft}) {
    c->Left = toInt32(c->Left * x);
    c->Top = toInt32(c->Top * y);
    c->Width = toInt32(c->Width * x);
    // Height is written twice below, and both times the product must start from the unscaled
    // value; otherwise the factor would count twice.
    const int32_t h = c->Height;
    c->Height = toInt32(h * y);
    if (c->FontSize) c->FontSize = *c->FontSize * y;
    // A larger font may have resized the control: its height is set again.
    c->Height = toInt32(h * y);
  }
}

void VerlaufForm::Starten(const std::string& title) {
  load();
  awert = 0.0;
  CancelClick = false;
  CenterOnScreen();
  SizeToParent(Titel, 0.7, 0.15);
  Titel.Caption = title;
  if (!FontEinmal) ScaleControlsOnce();
  SizeToParent(Farbe, 0.7, 0.15);
  SizeToParent(Rahmen, 0.7, 0.15);
  PlaceInParent(Cancel, 0.5, 0.8);
  PlaceInParent(Titel, 0.5, 0.1);
  PlaceInParent(Farbe, 0.5, 0.4);
  PlaceInParent(Rahmen, 0.5, 0.4);
  FontEinmal = true;
  // The bar sits inside the frame's outline.
  Farbe.Left += 1;
  Farbe.Top += 1;
  // One row less, as the bar starts one row lower: both end on the same bottom row, where the
  // outline is painted last.
  Farbe.Height = Rahmen.Height - 1;
  SetBarWidth(Farbe, Rahmen, 0);
  TimeLeft.Left = Rahmen.Left;
  TimeLeft.Top = Rahmen.Top;
  TimeLeft.Width = Rahmen.Width;
  TimeLeft.Height = Rahmen.Height;
  TimeLeft.Caption.clear();
  draw();
}

void VerlaufForm::SetProzent(double fraction) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  if (fraction == awert) return;
  // The old width and shade are read before the bar and awert change. With a frame 204 wide, going
  // from 0.5 to 0.501 moves the fill from 102 to 102.204 columns: the width stays 102 and the
  // shade goes from 0 to 13, so it is drawn only if 250 ms have passed since the last drawing. The
  // first fraction above 0 after loading makes the bar visible and is drawn in any case.
  const int32_t width = Farbe.Width, shade = lastColumnShade();
  const bool shown = Farbe.Visible;
  SetBarWidth(Farbe, Rahmen, fraction);
  Farbe.Visible = true;
  awert = fraction;
  // Work of thousands of steps moves the bar by less than a pixel at most of
  // them: the window is drawn again only when the bar has another width, or
  // a while after its last column took another shade.
  const bool shaded = lastColumnShade() != shade &&
                      plat::clock::elapsed(drawnAt_, plat::clock::now()) >= static_cast<int32_t>(kShadeEveryMs);
  if (shown && Farbe.Width == width && !shaded) return;
  draw();
}

void VerlaufForm::SetTimeLeft(const std::string& text) {
  if (TimeLeft.Caption == text) return;
  TimeLeft.Caption = text;
  draw();
}

namespace {

// Long work fills a column of the bar over many seconds: it fills in these shades meanwhile.
constexpr int32_t kShades = 64;

}  // namespace

// The part of a column beyond the last whole one, in 64ths: 0 when the fill ends on a column's
// edge, as at 0 and at 1.
int32_t VerlaufForm::lastColumnShade() const {
  const double filled = std::clamp(awert, 0.0, 1.0) * Rahmen.Width;
  return std::clamp(static_cast<int32_t>((filled - std::floor(filled)) * kShades), 0, kShades);
}

// The handle is cleared before the window is destroyed, so that a call coming back in meanwhile
// finds no window and returns.
void VerlaufForm::Beenden() {
  if (hwnd_ == 0) return;
  const gui::Hwnd h = hwnd_;
  hwnd_ = 0;
  cancelPressed_ = false;
  working_ = false;
  markProgressHidden();
  gui::ws().destroyWindow(h);
}

// The flag is set before closing, so the caller finds it when ShowModal returns; it stays until
// the next Starten.
void VerlaufForm::Cancel_Click() {
  CancelClick = true;
  Beenden();
}

void VerlaufForm::HideCancel() {
  Cancel.Visible = false;
  draw();
}

void VerlaufForm::ShowModal(const std::function<bool()>& until) {
  if (hwnd_ == 0) return;
  gui::WindowSystem& ws = gui::ws();
  ws.show(hwnd_, true);
  markProgressShown();
  ws.runModalLoop(hwnd_, until);
}

void VerlaufForm::ShowWhileWorking() {
  if (hwnd_ == 0) return;
  // Set before draw, which then puts each change on the screen itself. No loop would deliver a
  // click, so Cancel goes as well.
  working_ = true;
  Cancel.Visible = false;
  gui::WindowSystem& ws = gui::ws();
  ws.setTopmost(hwnd_, true);
  ws.show(hwnd_, true);
  markProgressShown();
  draw();
}

// Centred on the note, 12 pixels above its lower edge. left_ and top_ are not changed: Left and
// Top still give the place CenterOnScreen chose.
void VerlaufForm::PlaceAtFootOf(gui::Hwnd note) {
  if (hwnd_ == 0 || note == 0 || !gui::running()) return;
  gui::WindowSystem& ws = gui::ws();
  const plat::Rect message = ws.windowRect(note), own = ws.windowRect(hwnd_);
  if (message.empty() || own.empty()) return;
  ws.setWindowPos(hwnd_, gui::HwndTop, message.left + (message.width() - own.width()) / 2,
                  message.bottom - own.height() - 12, 0, 0,
                  gui::swp::NoSize | gui::swp::NoZOrder | gui::swp::NoActivate);
}

// Cancel counts only when the left button goes down and up on it: pressing elsewhere, or sliding
// off before letting go, does nothing. Messages other than these mouse and key ones return false,
// as not handled.
bool VerlaufForm::handle(gui::Message& m) {
  const bool onCancel = Cancel.Visible && rectOf(Cancel).contains({m.x, m.y});
  switch (m.type) {
    case gui::MessageType::MouseDown:
      cancelPressed_ = (m.buttons & gui::button::Left) && onCancel;
      return true;
    case gui::MessageType::MouseUp:
      if (cancelPressed_ && (m.buttons & gui::button::Left) && onCancel) Cancel_Click();
      cancelPressed_ = false;
      return true;
    case gui::MessageType::KeyDown:
      // The only button has the focus: space and Enter press it.
      if (Cancel.Visible && (m.key == 0x20 || m.key == 0x0D)) Cancel_Click();
      return true;
    default:
      return false;
  }
}

void VerlaufForm::draw() {
  if (hwnd_ == 0) return;
  drawnAt_ = plat::clock::now();
  gui::WindowSystem& ws = gui::ws();
  plat::Surface* surface = ws.surface(hwnd_);
  if (surface == nullptr) return;
  plat::Painter painter(*surface);
  painter.fillRect(surface->bounds(), kFace);

  plat::Rect title = rectOf(Titel);
  plat::drawText(painter, *fontOf(Titel, true), Titel.Caption, title, plat::DT_CENTER | plat::DT_WORDBREAK, kText);
  if (Farbe.Visible) {
    // The whole columns filled, and the next one partly in a lighter shade,
    // so the bar moves from the first second of an hour's work.
    constexpr plat::Pixel bar = plat::fromColorref(BarColour);
    const auto full = static_cast<int32_t>(std::floor(std::clamp(awert, 0.0, 1.0) * Rahmen.Width));
    // The bar begins one column into the frame, so at most the frame's width less one fits; at 1.0
    // it reaches the outline's right column.
    const int32_t columns = std::min(full, Rahmen.Width - 1);
    if (columns > 0) painter.fillRect(plat::Rect::fromSize(Farbe.Left, Farbe.Top, columns, Farbe.Height), bar);
    if (const int32_t shade = lastColumnShade(); shade > 0 && columns < Rahmen.Width - 1) {
      const auto mix = [shade](int shift) {
        const uint32_t face = (kFace >> shift) & 0xFF, filled = (bar >> shift) & 0xFF;
        // At shade 16 a face value of 240 and a bar value of 175 give (240 * 48 + 175 * 16) / 64 =
        // 223.
        return static_cast<uint8_t>((face * uint32_t(kShades - shade) + filled * uint32_t(shade)) / kShades);
      };
      const plat::Pixel partly = plat::rgb(mix(16), mix(8), mix(0));
      painter.fillRect(plat::Rect::fromSize(Farbe.Left + columns, Farbe.Top, 1, Farbe.Height), partly);
    }
  }
  painter.frameRect(rectOf(Rahmen), kText);
  if (!TimeLeft.Caption.empty()) {
    plat::Rect line = rectOf(TimeLeft);
    plat::drawText(painter, *fontOf(TimeLeft, false), TimeLeft.Caption, line,
                   plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE, kText);
  }

  if (Cancel.Visible) {
    const plat::Rect button = rectOf(Cancel);
    painter.fillRect(button, kFace);
    painter.frameRect(button, plat::rgb(112, 112, 112));
    plat::Rect caption = button;
    plat::drawText(painter, *fontOf(Cancel, false), Cancel.Caption, caption,
                   plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE, kText);
  }
  if (!working_) {
    ws.invalidate(hwnd_);
    return;
  }
  // No message loop runs to show it: the screen is brought up to date here.
  ws.contentChanged(hwnd_);
  ws.composite();
}
