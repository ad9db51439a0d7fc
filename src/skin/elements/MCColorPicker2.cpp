/*
 * Lays out, draws and runs a modal swatch dialog in a window of its own. MCColorPicker2 passes its
 * calls on to a ColorPickForm and answers 0 or nothing once UnloadAll has dropped that form.
 * InitColorPick must come first: it computes the layout, makes the window and blackens the
 * swatches, after which InitColors can fill them one by one. ColorPicker then runs a modal loop in
 * which handle() turns keys and clicks into select() or close(). The window, layout and colours
 * are gone after a showing, so another one needs InitColorPick again.
 */
#include "skin/elements/MCColorPicker2.h"

#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"

namespace {

constexpr int32_t kSwatch = 30;  // S
constexpr int32_t kGap = 20;     // G
// The skinned buttons: 1935 x 495 twips.
constexpr plat::Size kButtonSize{1935 / plat::gui::TwipsPerPixel, 495 / plat::gui::TwipsPerPixel};
constexpr plat::Pixel kFace = plat::rgb(212, 208, 200);
constexpr plat::Pixel kFrame = plat::rgb(255, 0, 0);  // the selection frame, &H000000FF

int32_t nearest(double v) { return plat::text::toInt32(v); }

}  // namespace

// --- Layout ---

ColorPickLayout ColorPickLayout::compute(int32_t N, int32_t X, plat::Size b1, plat::Size b2) {
  // With N = 10, X = 5 and buttons of 129 by 33, rows is 3, the width is 150 + 140 + 5 = 295 and
  // the height is 90 + 140 = 230. The buttons need 129 + 129 + 25 = 283, which fits, so the grid
  // stays at 30.
  ColorPickLayout l;
  // X divides below, so zero must be turned away here; the caller gets an empty layout without
  // swatches.
  if (X <= 0) return l;
  // One row more than the swatches fill when N is a multiple of X: the
  // dialog keeps that empty row.
  l.rows = (N - N % X) / X + 1;
  l.width = X * kSwatch + (X + 2) * kGap + 5;
  l.gridLeft = 30;
  const int32_t buttons = b1.width + b2.width + 25;
  if (buttons > l.width) {
    // The buttons set the width when the grid is narrower, and the grid moves right by half the
    // difference. With X = 4 the grid gives 245 against 283 for the buttons, so d is 38 and the
    // grid starts at 49.
    const int32_t d = buttons - l.width;
    l.width = buttons;
    l.gridLeft = 30 + nearest(d / 2.0);
  }
  l.height = l.rows * kSwatch + (l.rows + 4) * kGap;
  // The window has no frame: the client area is the outer size.
  const int32_t client = l.width;
  // The space the buttons leave free is split in three. For a width of 295 and two buttons of 129,
  // (295 - 258) / 3 gives 12, so the first button runs from 12 to 141 and the second starts at
  // 153.
  const int32_t left1 = nearest((client - b1.width - b2.width) / 3.0);
  l.button1 = plat::Rect::fromSize(left1, l.height - b1.height - 50, b1.width, b1.height);
  const int32_t left2 = l.button1.right + nearest((client - 2 * b2.width) / 3.0);
  l.button2 = plat::Rect::fromSize(left2, l.height - b2.height - 50, b2.width, b2.height);
  int32_t i = 1, j = 1;
  // i is the row and j the column, both from 1. Swatch 7 with five in a row has i = 2 and j = 2,
  // so it lies at left 30 + 50 = 80 and top 30 + 40 = 70.
  for (int32_t a = 1; a <= N; ++a) {
    l.swatches.push_back(
        plat::Rect::fromSize(l.gridLeft + (j - 1) * (kSwatch + kGap), (i - 1) * kSwatch + i * kGap, kSwatch, kSwatch));
    if (j == X) {
      j = 1;
      ++i;
    } else {
      ++j;
    }
  }
  return l;
}

// --- The dialog ---

ColorPickForm::~ColorPickForm() {
  if (window_ && plat::gui::running()) plat::gui::ws().destroyWindow(window_);
}

void ColorPickForm::UnloadAll() {
  // The window is hidden here but kept; the destructor destroys it.
  if (window_ && plat::gui::running()) plat::gui::ws().show(window_, false);
  callback_ = {};
}

void ColorPickForm::SetModalTimerCallBackObject(TimerCallback callbackObject, int32_t timeConst_ms) {
  callbackOn_ = true;
  timerInterval_ = timeConst_ms;
  callback_ = std::move(callbackObject);
}

void ColorPickForm::InitColorPick(const std::string& skinpath, const std::string&, const std::string& Butt01,
                                  const std::string& Butt02, int32_t LabelsN, int32_t LabelsX) {
  current_ = 0;
  answer_ = 0;
  skinPath_ = skinpath;
  button1Text_ = Butt01;
  button2Text_ = Butt02;
  layout_ = ColorPickLayout::compute(LabelsN, LabelsX, kButtonSize, kButtonSize);
  // One colour for each swatch: draw() walks both lists with the same index, so their sizes must
  // stay equal.
  colours_.assign(layout_.swatches.size(), plat::rgb(0, 0, 0));
  if (plat::gui::running()) {
    auto& ws = plat::gui::ws();
    // A repeated call replaces the window, so the earlier one must be destroyed before its handle
    // is overwritten.
    if (window_) ws.destroyWindow(window_);
    const plat::Size screen = ws.screenSize();
    const auto placement = plat::Rect::fromSize((screen.width - layout_.width) / 2,
                                                (screen.height - layout_.height) / 2, layout_.width, layout_.height);
    // The caption argument is not shown: the window's caption stays empty.
    window_ = ws.createWindow(0, placement, 0, "", plat::gui::exstyle::ToolWindow);
    ws.setHandler(window_, [this](plat::gui::Message& m) { return handle(m); });
  }
  // Selecting also draws the dialog for the first time. With an empty grid current_ stays 0, and
  // confirming then gives the same answer as cancelling.
  if (!layout_.swatches.empty()) select(1);
}

void ColorPickForm::InitColors(int32_t Field, const std::string& BGRColor) {
  if (Field < 1 || std::size_t(Field) > colours_.size()) return;
  // The text is tried as a colour first and as a plain number second; if neither reads, the swatch
  // keeps its colour. The value has red in its lowest byte, so 255 becomes red.
  std::optional<uint32_t> value = plat::text::colourFromText(BGRColor);
  if (!value)
    if (auto n = plat::text::parseNumber(BGRColor)) value = uint32_t(plat::text::toInt32(*n));
  if (!value) return;
  colours_[std::size_t(Field - 1)] = plat::fromColorref(*value);
  draw();
}

std::string ColorPickForm::GetSelectedColor() const { return plat::text::numberToText(chosenColour_); }

void ColorPickForm::select(int32_t swatch) {
  current_ = swatch;
  draw();
}

// Ends the modal loop, which polls closed_. This runs inside the window's own message handler, so
// the window is just hidden here and destroyed by ColorPicker after the loop has returned.
void ColorPickForm::close(int32_t answer) {
  answer_ = answer;
  closed_ = true;
  if (window_ && plat::gui::running()) plat::gui::ws().show(window_, false);
}

int32_t ColorPickForm::ColorPicker() {
  if (!window_ || !plat::gui::running()) return answer_;
  auto& ws = plat::gui::ws();
  // Left over as true from an earlier showing, the flag would end the loop at once.
  closed_ = false;
  draw();
  ws.show(window_, true);
  ws.setActiveWindow(window_);
  ws.setFocus(window_);
  ws.runModalLoop(window_, [this] { return closed_; });
  const int32_t answer = answer_;
  // Closing unloads the swatches: a further showing is laid out again.
  ws.destroyWindow(window_);
  // The zeroed handle keeps draw() and the destructor away from the destroyed window.
  window_ = 0;
  layout_ = {};
  colours_.clear();
  return answer;
}

void ColorPickForm::draw() {
  if (!window_ || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  plat::Surface* surface = ws.surface(window_);
  if (!surface) return;
  plat::Painter painter(*surface);
  painter.fillRect(surface->bounds(), kFace);
  if (current_ >= 1 && std::size_t(current_) <= layout_.swatches.size()) {
    const plat::Rect& s = layout_.swatches[std::size_t(current_ - 1)];
    // The frame is a filled rectangle two pixels larger on each side. It must be painted before
    // the swatches, which then cover its middle and leave the border.
    painter.fillRect({s.left - 2, s.top - 2, s.right + 2, s.bottom + 2}, kFrame);
  }
  for (std::size_t i = 0; i < layout_.swatches.size(); ++i) painter.fillRect(layout_.swatches[i], colours_[i]);
  plat::FontDesc desc;
  desc.pointSize = 8;
  const plat::FontHandle font = plat::fonts().resolve(desc);
  for (const auto& [rect, text] :
       {std::pair{layout_.button1, button1Text_}, std::pair{layout_.button2, button2Text_}}) {
    painter.fillRect(rect, plat::rgb(236, 233, 216));
    painter.frameRect(rect, plat::rgb(0, 0, 0));
    plat::Rect r = rect;
    if (font)
      plat::drawText(painter, *font, text, r, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE,
                     plat::rgb(0, 0, 0));
  }
  ws.invalidate(window_);
}

bool ColorPickForm::handle(plat::gui::Message& m) {
  using plat::gui::MessageType;
  if (m.type == MessageType::KeyDown) {
    if (m.key == 13) close(current_);
    if (m.key == 27) close(0);
    return true;
  }
  // Buttons other than the left one do nothing. A paint message needs no work, since draw() has
  // already filled the window's surface.
  if (m.type != MessageType::MouseDown || m.buttons != plat::gui::button::Left) return m.type == MessageType::Paint;
  const plat::Point p{m.x, m.y};
  if (layout_.button1.contains(p)) {
    close(0);
  } else if (layout_.button2.contains(p)) {
    close(current_);
  } else {
    // The swatches lie 20 pixels apart, so at most one contains the point; a click in a gap keeps
    // the selection.
    for (std::size_t i = 0; i < layout_.swatches.size(); ++i)
      if (layout_.swatches[i].contains(p)) select(int32_t(i) + 1);
  }
  return true;
}

// --- The picker ---

MCColorPicker2::MCColorPicker2() : form_(std::make_unique<ColorPickForm>()) {}

MCColorPicker2::~MCColorPicker2() = default;

int32_t MCColorPicker2::Set_ModalTimer_CallBackObject(ColorPickForm::TimerCallback callbackObject,
                                                      int32_t timeConst_ms) {
  if (form_) form_->SetModalTimerCallBackObject(std::move(callbackObject), timeConst_ms);
  return 0;
}

skin::Variant MCColorPicker2::GetValue(const std::string&) { return skin::Variant::empty(); }

int32_t MCColorPicker2::SetValue(const std::string&, const skin::Variant&) { return 0; }

int32_t MCColorPicker2::InitColor(int32_t Field, const std::string& BGRColor) {
  if (form_) form_->InitColors(Field, BGRColor);
  return 0;
}

skin::Variant MCColorPicker2::UniversalObjectBefehl(const std::string&, const skin::VariantList&) {
  return skin::Variant::empty();
}

int32_t MCColorPicker2::InitSkinColorpicker(const std::string& skinpath, const std::string& PickerCaption,
                                            const std::string& Butt01, const std::string& Butt02, int32_t LabelsN,
                                            int32_t LabelsX) {
  if (form_) form_->InitColorPick(skinpath, PickerCaption, Butt01, Butt02, LabelsN, LabelsX);
  return 0;
}

int32_t MCColorPicker2::ShowSkinColorpicker() { return form_ ? form_->ColorPicker() : 0; }

int32_t MCColorPicker2::UnloadAll() {
  if (form_) form_->UnloadAll();
  // Dropping the form runs its destructor, which destroys the window that was just hidden.
  form_.reset();
  return 0;
}
