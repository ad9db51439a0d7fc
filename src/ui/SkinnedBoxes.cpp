/*
 * Lays out, shows and discards three kinds of skinned modal form, and passes the calls of the
 * outer objects on to them. A show call sets the title, builds a fresh form with load, measures
 * the texts to place buttons, labels and edit fields, and waits in runModal until a handler closes
 * the form. PressedButton, reset to 0 at each showing, carries the answer out of the handlers.
 * Font name, colour, skin path and callback stay in the window object between showings, but an
 * init call resets the font name, so the font setter belongs after it.
 */
#include "ui/SkinnedBoxes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/Guarded.h"
#include "platform/editfield/EditField.h"
#include "platform/gui/Gui.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/skinform/SkinForm.h"
#include "platform/text/Text.h"

namespace ui {

namespace vk = plat::gui::vk;
using plat::Rect;
using plat::skinform::SkinForm;

namespace {

constexpr double kTwips = plat::gui::TwipsPerPixel;
constexpr uint32_t kCallbackTimer = 0x5C01;
constexpr int kButtonHeight = 26;

int nearest(double x) { return plat::text::toInt32(x); }

plat::FontDesc font(const std::string& name, double points) {
  plat::FontDesc d;
  d.face = name;
  // Whole points, at least 1: 8.8 becomes 9 and 0 becomes 1.
  d.pointSize = std::max(1, nearest(points));
  return d;
}

plat::Pixel colourOf(int32_t bgr) {
  // The lowest byte is red, the third blue: 0x102030 gives red 0x30, green 0x20 and blue 0x10. The
  // top byte is dropped.
  const auto v = static_cast<uint32_t>(bgr);
  return plat::rgb(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

SkinForm*& current() {
  // One slot shared by all boxes, not owning: it points at the innermost form being shown and is
  // null when there is none.
  static SkinForm* f = nullptr;
  return f;
}

// The widest of " Normal " and the button texts, to the nearest pixel.
int buttonWidth(const plat::FontDesc& f, std::initializer_list<const std::string*> texts) {
  int w = plat::skinform::measure(f, " Normal ").width;
  for (const std::string* t : texts) w = std::max(w, plat::skinform::measure(f, *t).width);
  return w;
}

}  // namespace

// ---------------------------------------------------------------- common

plat::skinform::SkinForm* SkinnedBoxWindow::showing() { return current(); }

void SkinnedBoxWindow::SetModalTimerCallBackObject(ModalTimerCallback* o, int32_t timeConst_ms) {
  CallbackSet = true;
  CallbackObject = o;
  // The period belongs to the timer of the window: the next showing ticks at
  // it, every later one loads the timer anew with its designed 25 ms.
  if (timeConst_ms > 0) registeredPeriod_ = timeConst_ms;
}

std::unique_ptr<SkinForm> SkinnedBoxWindow::load(int32_t widthTwips, int32_t heightTwips) {
  // At 15 twips to the pixel, 6660 by 3075 makes a form of 444 by 205. The skin is read anew for
  // each showing, so a changed path counts from the next one.
  auto form = std::make_unique<SkinForm>(plat::gui::ws(),
                                         plat::Size{nearest(widthTwips / kTwips), nearest(heightTwips / kTwips)});
  plat::skinform::SkinLook look;
  guarded([&] { plat::skinform::readSkin(skinPath_, look); });
  form->setLook(look);
  form->setTitle(title_);
  return form;
}

void SkinnedBoxWindow::runModal(SkinForm& form, bool withTimer) {
  // The period is used up before the timer is considered, so even a showing without a timer puts
  // it back to 25 ms.
  const int32_t period = std::exchange(registeredPeriod_, kDesignedPeriod);
  if (withTimer && CallbackSet)
    plat::gui::ws().setTimer(form.hwnd(), kCallbackTimer, uint32_t(period), [this](uint32_t) {
      // UnloadAll clears CallbackObject but leaves CallbackSet true, so the pointer is tested at
      // each tick and not just when the timer starts.
      if (CallbackSet && CallbackObject != nullptr) guarded([&] { CallbackObject->TimerCallbackEvent(); });
    });
  // A box may open while another is up, for instance from the timer callback, so the outer form is
  // remembered and becomes current again afterwards.
  SkinForm* outer = std::exchange(current(), &form);
  form.runModal();
  current() = outer;
  if (withTimer && CallbackSet) plat::gui::ws().killTimer(form.hwnd(), kCallbackTimer);
}

// ---------------------------------------------------------------- message box

void MessageboxSkin::MeldungInit(const std::string& pfad) {
  // Name and size set earlier are overwritten, so both setters count only when called after this.
  BoxFontName = "ARIAL";
  BoxFontSize = 8.8 * 15.0 / kTwips;
  skinPath_ = pfad;
}

void MessageboxSkin::SetLabelFontSize(int32_t fontsize) { BoxFontSize = fontsize * 15.0 / kTwips; }

int32_t MessageboxSkin::Meldung(const std::string& MeldungsText, const std::string& Butt01, const std::string& Butt02,
                                const std::string& Butt03, const std::string& CheckText, bool& CheckStatusVar) {
  PressedButton = 0;
  auto form = load(6660, 3075);
  const int W = form->client().width, H = form->client().height;
  const plat::FontDesc f = font(BoxFontName, BoxFontSize);
  const int w = buttonWidth(f, {&Butt01, &Butt02, &Butt03});
  // The button row is placed from the bottom: an outer height of 205 puts its top at 130.
  const int T = nearest(form->outer().height - 68 - 7);
  // Half a button is taken off the wanted centre to get the left edge. With W 440 and w 52 a
  // button is 80 wide: one alone starts at 180, two start at 114 and 246.
  double lefts[3] = {0.5 * W - (w + 28) / 2.0, 0, 0};
  bool shown[3] = {true, false, false};
  // A third text brings up all three buttons, even when the second text is empty.
  if (!Butt03.empty()) {
    lefts[0] = 0.27 * W - (w + 28) / 2.0;
    lefts[1] = 0.5 * W - (w + 28) / 2.0;
    lefts[2] = 0.73 * W - (w + 24) / 2.0;  // as designed: 24, not 28
    shown[1] = shown[2] = true;
  } else if (!Butt02.empty()) {
    lefts[0] = 0.35 * W - (w + 28) / 2.0;
    lefts[1] = 0.65 * W - (w + 28) / 2.0;
    shown[1] = true;
  }
  const std::string* texts[3] = {&Butt01, &Butt02, &Butt03};
  // Unused buttons are added too, but hidden, so a button's position in the list does not depend
  // on how many are shown.
  for (int i = 0; i < 3; ++i)
    form->buttons.push_back({*texts[i], Rect::fromSize(nearest(lefts[i]), T, w + 28, kButtonHeight), f, shown[i]});

  // The tick box and its text.
  const Rect box = Rect::fromSize(nearest(0.05 * W), nearest(0.75 * H - 20), 20, 20);
  const plat::Size tick = plat::skinform::measure(f, CheckText);
  // Centres the text on the box: at a height of 14 it starts 3 pixels below the top of the box.
  const int tickTop = nearest(box.top - nearest(box.height() - tick.height) / 2);
  form->labels.push_back({CheckText, Rect::fromSize(nearest(box.left + 20 + 10), tickTop, tick.width, tick.height),
                          colourOf(LabelFontColor), f, !CheckText.empty()});
  // The message, centred; its top leaves room for the tick box when there is one.
  const plat::Size text = plat::skinform::measure(f, MeldungsText);
  // A text wider than the client area would get a negative left, so it starts at 0 and its
  // beginning stays in view.
  const int left = std::max(0, nearest((W - text.width) * 0.5));
  // With H 200 the tick box starts at 130, so a message 40 high starts at 45 above it, and at 67
  // when there is no tick box.
  const int top = !CheckText.empty() ? nearest((box.top - text.height) * 0.5) : nearest((H - 26 - text.height) * 0.5);
  form->labels.insert(form->labels.begin(), {MeldungsText, Rect::fromSize(left, top, text.width, text.height),
                                             colourOf(LabelFontColor), f, true});

  CheckState = false;
  form->checkRect = box;
  form->checkVisible = !CheckText.empty();
  auto toggle = [&] {
    CheckState = !CheckState;
    form->checked = CheckState;
    form->repaint();
  };
  // toggle flips the false set above, so a true start value shows as ticked. Without CheckText the
  // caller gets false back, whatever was passed in.
  if (!CheckText.empty() && CheckStatusVar) toggle();
  // The handlers refer to the form and to locals of this call, so none of them may run once this
  // method has returned.
  SkinForm* fp = form.get();
  form->onCheckPress = toggle;
  form->onButton = [&](int button) {
    PressedButton = button;
    fp->close();
  };
  form->onKey = [&](int key) {
    // Space and Return answer as button 1, while Esc leaves PressedButton at 0. Every key is
    // reported as handled, as this box has no edit field.
    if (key == vk::Space || key == vk::Return) {
      PressedButton = 1;
      fp->close();
    } else if (key == vk::Escape) {
      fp->close();
    }
    return true;
  };
  form->onCloseBox = [&] { fp->close(); };
  runModal(*form, true);
  CheckStatusVar = CheckState;
  return PressedButton;
}

// ---------------------------------------------------------------- input box

void InputboxSkin::InputBoxInit(const std::string& pfad) {
  // Results of an earlier showing are dropped and the font name is reset, but LabelFontSize is
  // kept.
  EditResult1.clear();
  EditResult2.clear();
  BoxFontName = "ARIAL";
  skinPath_ = pfad;
}

int32_t InputboxSkin::InputMessage(const std::string& Label1Text, const std::string& Label2Text,
                                   const std::string& Label3Text, const std::string& Label4Text, std::string& EditText1,
                                   std::string& EditText2, const std::string& Butt01, const std::string& Butt02) {
  PressedButton = 0;
  auto form = load(6360, 3075);
  const plat::FontDesc buttonFont = font(BoxFontName, 132.0 / kTwips);
  // A LabelFontSize of 0 means none was set and gives the size of the button font. A set size
  // reaches labels and edit fields, never the buttons.
  const plat::FontDesc labelFont =
      font(BoxFontName, LabelFontSize != 0 ? LabelFontSize * 15.0 / kTwips : 132.0 / kTwips);
  const int w = buttonWidth(buttonFont, {&Butt01, &Butt02});
  // F and G span the area in which texts and fields are placed by shares: an outer size of 424 by
  // 205 gives 402 and 134.
  const double F = nearest(form->outer().width - 22);
  const double G = nearest(0.8 * form->outer().height - 6 - 24);
  const int T = nearest(form->outer().height - 68 - 7);
  const bool two = !Butt02.empty();
  form->buttons.push_back({Butt01,
                           Rect::fromSize(nearest((two ? 0.35 : 0.5) * F - (w + 28) / 2.0), T, w + 28, kButtonHeight),
                           buttonFont, true});
  form->buttons.push_back(
      {Butt02, Rect::fromSize(nearest(0.65 * F - (w + 28) / 2.0), T, w + 28, kButtonHeight), buttonFont, two});
  struct Place {
    const std::string* text;
    bool centred;
    double top;
  };
  // The last number is the share of G where the middle of the text lies. Texts 3 and 4 begin at
  // the left edge of the fields and stand above them: with G 134 the middle of text 3 is near 54
  // and its field starts at 67.
  for (const Place& p : {Place{&Label1Text, true, 0.1}, Place{&Label2Text, true, 0.25}, Place{&Label3Text, false, 0.4},
                         Place{&Label4Text, false, 0.7}}) {
    const plat::Size s = plat::skinform::measure(labelFont, *p.text);
    const int left = p.centred ? nearest(0.5 * F - s.width / 2.0 - 3) : nearest(0.1 * F);
    form->labels.push_back({*p.text, Rect::fromSize(left, nearest(p.top * G - s.height / 2.0), s.width, s.height),
                            colourOf(LabelFontColor), labelFont, true});
  }
  // int() cuts off instead of rounding: with F 402 and G 134 the fields start at 40 from the left,
  // at heights 67 and 107, and are 321 wide. text1 is still used after the second addEdit, so the
  // form must not move its fields in memory.
  plat::editfield::EditField& text1 =
      form->addEdit(Rect::fromSize(int(0.1 * F), int(0.55 * G - 6.5), int(0.8 * F), 13), labelFont, EditText1);
  plat::editfield::EditField& text2 =
      form->addEdit(Rect::fromSize(int(0.1 * F), int(0.85 * G - 6.5), int(0.8 * F), 13), labelFont, EditText2);
  SkinForm* fp = form.get();
  auto take = [&](int button) {
    PressedButton = button;
    EditResult1 = text1.text();
    EditResult2 = text2.text();
    fp->close();
  };
  form->onButton = take;
  form->onKey = [&](int key) {
    if (key == vk::Return) {
      // Return answers 2 here, where the message box answers 1, and takes both texts as a click
      // would.
      take(2);
      return true;
    }
    // Esc cancels: no button, nothing taken (it never answers as a button,
    // which with one button shown would be the confirming one).
    if (key == vk::Escape) {
      fp->close();
      return true;
    }
    return false;
  };
  form->onCloseBox = [&] { fp->close(); };
  // No timer runs here, so a callback object set on this box gets no ticks from its showing.
  runModal(*form, false);
  // This also happens after a cancel: the strings then hold what InputBoxInit or an earlier
  // showing left in the results, so callers can rely on them only with a non-zero answer.
  EditText1 = EditResult1;
  EditText2 = EditResult2;
  return PressedButton;
}

// ---------------------------------------------------------------- edit box

void SkinEditBoxForm::EditBoxInit(const std::string& pfad) {
  EditResult.clear();
  BoxFontName = "ARIAL";
  skinPath_ = pfad;
}

int32_t SkinEditBoxForm::EditMessage(const std::string& Label2Text, std::string& EditText1, const std::string& Butt01,
                                     const std::string& Label1Text, const std::string& Butt02,
                                     const std::string& Butt03) {
  PressedButton = 0;
  auto form = load(6660, 3000);
  const plat::FontDesc buttonFont = font(BoxFontName, 132.0 / kTwips);
  const plat::FontDesc labelFont =
      font(BoxFontName, LabelFontSize != 0 ? LabelFontSize * 15.0 / kTwips : 132.0 / kTwips);
  const int w = buttonWidth(buttonFont, {&Butt01, &Butt02, &Butt03});
  const double F = nearest(form->outer().width - 22);
  const double G = nearest(0.8 * form->outer().height - 6 - 24);
  const int T = nearest(form->outer().height - 68 - 7);
  // These are centres, not left edges; half the button width comes off in the loop below. With F
  // 422 and w 52, three buttons start at 74, 171 and 268.
  double lefts[3] = {0.5 * F, 0, 0};
  bool shown[3] = {true, false, false};
  if (!Butt03.empty()) {
    lefts[0] = 0.27 * F;
    lefts[1] = 0.5 * F;
    lefts[2] = 0.73 * F;
    shown[1] = shown[2] = true;
  } else if (!Butt02.empty()) {
    lefts[0] = 0.35 * F;
    lefts[1] = 0.65 * F;
    shown[1] = true;
  }
  const std::string* texts[3] = {&Butt01, &Butt02, &Butt03};
  for (int i = 0; i < 3; ++i)
    form->buttons.push_back({*texts[i], Rect::fromSize(nearest(lefts[i] - (w + 28) / 2.0), T, w + 28, kButtonHeight),
                             buttonFont, shown[i]});
  // Label1Text is the upper line although it comes later in the parameter list: with G 130 the
  // middles lie at 13 and 32.5.
  for (const auto& [t, top] : {std::pair{&Label1Text, 0.1}, std::pair{&Label2Text, 0.25}}) {
    const plat::Size s = plat::skinform::measure(labelFont, *t);
    form->labels.push_back(
        {*t, Rect::fromSize(nearest(0.5 * F - s.width / 2.0 - 3), nearest(top * G - s.height / 2.0), s.width, s.height),
         colourOf(LabelFontColor), labelFont, true});
  }
  // With F 422 and G 130 the field starts at 31 from the left and 59 from the top, and is 337
  // wide.
  plat::editfield::EditField& text1 =
      form->addEdit(Rect::fromSize(int(0.075 * F), int(0.55 * G - 12.5), int(0.8 * F), 25), labelFont, EditText1);
  SkinForm* fp = form.get();
  auto take = [&](int button) {
    PressedButton = button;
    EditResult = text1.text();
    fp->close();
  };
  form->onButton = take;
  form->onKey = [&](int key) {
    if (key == vk::Return) {
      take(2);
      return true;
    }
    // Esc cancels: no button, nothing taken.
    if (key == vk::Escape) {
      fp->close();
      return true;
    }
    return false;
  };
  form->onCloseBox = [&] { fp->close(); };
  runModal(*form, false);
  // A cancel writes here too: an empty text after EditBoxInit, otherwise the one taken at an
  // earlier showing.
  EditText1 = EditResult;
  return PressedButton;
}

// ---------------------------------------------------------------- the objects

void MCMessagebox2::UnloadAll() {
  // Once window_ is gone nothing here makes it again: setters and init do nothing, and a show call
  // returns 0, the same answer as a cancel.
  if (window_) window_->UnloadAll();
  window_.reset();
}
void MCMessagebox2::Set_ModalTimer_CallBackObject(ModalTimerCallback* o, int32_t ms) {
  if (window_) window_->SetModalTimerCallBackObject(o, ms);
}
void MCMessagebox2::SetFontNameMessagebox(const std::string& name) {
  if (window_) window_->SetFontName(name);
}
void MCMessagebox2::SetLabelFontColor(int32_t c) {
  if (window_) window_->SetLabelFontColor(c);
}
void MCMessagebox2::SetLabelFontSize(int32_t s) {
  if (window_) window_->SetLabelFontSize(s);
}
void MCMessagebox2::InitSkinMessagebox(const std::string& skinpath) {
  if (window_) window_->MeldungInit(skinpath);
}
int32_t MCMessagebox2::ShowSkinMessagebox(const std::string& Meldungstitel, const std::string& MeldungsText,
                                          const std::string& Butt01, const std::string& Butt02,
                                          const std::string& Butt03, const std::string& CheckText,
                                          bool* CheckStatusVar) {
  if (!window_) return 0;
  window_->SetTitle(Meldungstitel);
  // Meldung needs a bool to write to, so a local one serves whether or not the caller passed a
  // pointer.
  bool state = CheckStatusVar != nullptr && *CheckStatusVar;
  const int32_t pressed = window_->Meldung(MeldungsText, Butt01, Butt02, Butt03, CheckText, state);
  if (CheckStatusVar != nullptr) *CheckStatusVar = state;
  return pressed;
}

void MCInputBox2::UnloadAll() {
  if (window_) window_->UnloadAll();
  window_.reset();
}
void MCInputBox2::Set_ModalTimer_CallBackObject(ModalTimerCallback* o, int32_t ms) {
  if (window_) window_->SetModalTimerCallBackObject(o, ms);
}
void MCInputBox2::SetFontNameInputbox(const std::string& name) {
  if (window_) window_->SetFontName(name);
}
void MCInputBox2::SetLabelFontColor(int32_t c) {
  if (window_) window_->SetLabelFontColor(c);
}
void MCInputBox2::SetLabelFontSize(int32_t s) {
  // Unlike the size of the message box, this one survives a later init call.
  if (window_) window_->SetLabelFontSize(s);
}
void MCInputBox2::InitSkinInputbox(const std::string& skinpath) {
  if (window_) window_->InputBoxInit(skinpath);
}
int32_t MCInputBox2::ShowSkinInputbox(const std::string& Meldungstitel, const std::string& Label1Text,
                                      const std::string& Label2Text, const std::string& Label3Text,
                                      const std::string& Label4Text, std::string& EditText1, std::string& EditText2,
                                      const std::string& Butt01, const std::string& Butt02) {
  // Without a window both texts stay as the caller passed them, whereas a cancelled showing
  // overwrites them.
  if (!window_) return 0;
  window_->SetTitle(Meldungstitel);
  return window_->InputMessage(Label1Text, Label2Text, Label3Text, Label4Text, EditText1, EditText2, Butt01, Butt02);
}

void MCSkinEditBox2::UnloadAll() {
  if (window_) window_->UnloadAll();
  window_.reset();
}
void MCSkinEditBox2::Set_ModalTimer_CallBackObject(ModalTimerCallback* o, int32_t ms) {
  if (window_) window_->SetModalTimerCallBackObject(o, ms);
}
void MCSkinEditBox2::SetFontNameEditbox(const std::string& name) {
  if (window_) window_->SetFontName(name);
}
void MCSkinEditBox2::SetLabelFontColor(int32_t c) {
  if (window_) window_->SetLabelFontColor(c);
}
void MCSkinEditBox2::SetLabelFontSize(int32_t s) {
  if (window_) window_->SetLabelFontSize(s);
}
void MCSkinEditBox2::InitSkinEditBox(const std::string& skinpath) {
  // Call this before SetFontNameEditbox, whose name it would replace, and before the first
  // showing, which needs the skin path.
  if (window_) window_->EditBoxInit(skinpath);
}
int32_t MCSkinEditBox2::ShowSkinEditBox(const std::string& Meldungstitel, const std::string& Label2Text,
                                        std::string& EditText1, const std::string& Butt01,
                                        const std::string& Label1Text, const std::string& Butt02,
                                        const std::string& Butt03) {
  if (!window_) return 0;
  window_->SetTitle(Meldungstitel);
  return window_->EditMessage(Label2Text, EditText1, Butt01, Label1Text, Butt02, Butt03);
}

}  // namespace ui
