/*
 * Hosts a ten-band equalizer control in a popup window and moves its values between the control, a
 * text form and the persistent store. MCEQ takes over its record first, then qBEQ builds the
 * window and control, sets the colours and applies the stored or skin values. From then on a
 * user's change runs from the control through bandChanged to the store and the owner, while
 * SetEQValues carries text the other way. After UnloadAll the window is only hidden and changes
 * are neither stored nor announced.
 */
#include "skin/elements/MCEQ.h"

#include <cmath>

#include "foundation/Guarded.h"
#include "foundation/MCPersistanceMaster2.h"
#include "foundation/MCToolBox2.h"
#include "platform/clock/Clock.h"
#include "platform/equalizer/Equalizer.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/WindowCanvas.h"

namespace {

namespace t = plat::text;
constexpr int kBands = 10;
const std::string kSeparator = "$%$";

int32_t wholeNumber(const std::string& part) {
  const auto n = t::parseNumber(part);
  return n ? t::toInt32(*n) : 0;
}

}  // namespace

std::array<int32_t, 10> readEQValues(const std::string& text) {
  std::array<int32_t, 10> bands{};
  std::string rest = text;
  for (int b = 0; b < kBands - 1; ++b) {
    const std::size_t at = rest.find(kSeparator);
    if (at == std::string::npos) {
      // With seven separators followed by "12345678", bands 7 and 8 find none and stay 0, each
      // dropping two characters, so band 9 reads "5678".
      rest = rest.size() > 2 ? rest.substr(2) : std::string();
      continue;
    }
    bands[static_cast<std::size_t>(b)] = wholeNumber(rest.substr(0, at));
    rest = rest.substr(at + kSeparator.size());
  }
  bands[kBands - 1] = wholeNumber(rest);
  return bands;
}

// Rounding makes the round trip stable: 300 is set as level 0.3f, which comes back as about
// 300.00001 and gives 300 again.
int32_t bandValueOf(float level) { return t::toInt32(double(level) * 1000.0); }

// ------------------------------------------------------------------ qBEQ

qBEQ::qBEQ() = default;
qBEQ::~qBEQ() {
  // The control was built on window_, so it goes first, while that window still exists.
  control_.reset();
  if (window_ && plat::gui::running() && plat::gui::ws().isWindow(window_)) plat::gui::ws().destroyWindow(window_);
}

// Window and control live on until the destructor; clearing eqElement_ turns bandChanged into a
// no-op.
void qBEQ::UnloadAll() {
  if (window_ && plat::gui::running()) guarded([&] { plat::gui::ws().show(window_, false); });
  interface_ = nullptr;
  persistence_ = nullptr;
  eqElement_ = nullptr;
  parentObject_ = nullptr;
}

// Reads the control's present level, not bandValue_, and gives "0" without a control or for a band
// outside 0 to 9.
std::string qBEQ::GetEQValue(int32_t band) const {
  const auto b = static_cast<int16_t>(band);
  return std::to_string(control_ && b >= 0 && b < kBands ? bandValueOf(control_->level(b)) : 0);
}

void qBEQ::CreateElement(MCEQ* element, MCPersistanceMaster2* persistence, MCInterface* interfaceobject) {
  interface_ = interfaceobject;
  persistence_ = persistence;
  eqElement_ = element;
  if (!element) return;
  if (plat::gui::running())
    guarded([&] {
      auto& ws = plat::gui::ws();
      window_ =
          ws.createWindow(0, plat::Rect::fromSize(element->BLeft, element->BTop, element->BWidth, element->BHeight),
                          plat::gui::style::Popup);
      control_ = std::make_unique<plat::equalizer::Equalizer>(ws, window_);
      control_->place(plat::Rect::fromSize(0, 0, element->BWidth, element->BHeight));
      ws.show(control_->hwnd(), true);
      control_->onBandChanged = [this] { bandChanged(); };
      // The host window takes the size the control reports after being placed, which need not be
      // the element's own.
      const plat::Rect size = control_->placement();
      ws.setWindowPos(window_, plat::gui::HwndTop, element->BLeft, element->BTop, size.width(), size.height(),
                      plat::gui::swp::NoActivate);
    });
  // Colours and values come last because both are applied to the finished control.
  guarded([&] { setColours(); });
  guarded([&] { startingValues(); });
}

void qBEQ::setColours() {
  uint32_t colours[4]{};
  const char* keys[4] = {"BACKCOLOR", "FORECOLOR", "LINECOLOR1", "LINECOLOR2"};
  for (int i = 0; i < 4; ++i)
    colours[i] = t::colourFromText(MCToolBox2().RGBHexen(eqElement_->GetSpecialValue(keys[i]))).value_or(0);
  if (control_) control_->setColours(colours[0], colours[1], colours[2], colours[3]);
}

// A stored text wins over the skin. Otherwise the specials "value0" to "value9" are read one by
// one, and a band whose special is no number keeps its entry in bandValue_, 0 on a new object.
void qBEQ::startingValues() {
  std::string stored;
  if (!eqElement_->BPersistenz.empty() && persistence_)
    stored = persistence_->GetPersistantValue(eqElement_->BName, persistence_->CPersistenz(eqElement_->BPersistenz));
  if (!stored.empty()) {
    GetEQValues(stored);
  } else {
    for (int k = 0; k < kBands; ++k)
      if (const auto n = t::parseNumber(eqElement_->GetSpecialValue("value" + std::to_string(k))))
        bandValue_[static_cast<std::size_t>(k)] = t::toInt32(*n);
  }
  // The empty text skips parsing and only pushes bandValue_ into the control.
  SetEQValues("");
}

// bandValue_ holds what was last read from a text or the skin, not the user's moves, so an empty
// text puts those values back. Without a control a given text is still kept there. A value of 250
// becomes level 0.25.
void qBEQ::SetEQValues(const std::string& values) {
  if (!values.empty()) GetEQValues(values);
  if (!control_) return;
  for (int b = 0; b < kBands; ++b)
    control_->setLevel(b, static_cast<float>(double(bandValue_[static_cast<std::size_t>(b)]) / 1000.0));
}

// Joins the ten live values with nine separators, the layout readEQValues takes apart.
std::string qBEQ::MakeEQPersistenzstring() const {
  std::string out;
  for (int b = 0; b < kBands; ++b) out += (b ? kSeparator : std::string()) + GetEQValue(b);
  return out;
}

// Only a persistence group above 0 is written to, but the owner is told of the change whether or
// not it was stored.
void qBEQ::bandChanged() {
  if (!eqElement_) return;
  const std::string values = MakeEQPersistenzstring();
  if (persistence_)
    guarded([&] {
      if (const int32_t group = persistence_->CPersistenz(eqElement_->BPersistenz); group > 0)
        persistence_->SetPersistantValue(group, eqElement_->BName, values);
    });
  if (interface_)
    // The bands go along as the command's value, so the owner need not ask back.
    guarded([&] { interface_->BefehlDown(eqElement_->BFunctionName, "EQ_CHANGED", eqElement_->BName, 0, values); });
}

// ------------------------------------------------------------------ MCEQ

MCEQ::MCEQ() = default;
MCEQ::~MCEQ() = default;

void MCEQ::SetEQValues(const std::string& values) {
  if (EQ) EQ->SetEQValues(values);
}

std::string MCEQ::GetEQBandValue(int32_t band) { return EQ ? EQ->GetEQValue(band) : std::string("0"); }

skin::Variant MCEQ::UniversalObjectBefehl(const std::string&, const skin::VariantList&) {
  // A drop ("OLEDragDrop") ends here; nothing else is handled.
  return skin::Variant::empty();
}

// Sets the state without repainting, unlike SetElementState.
bool MCEQ::BStatus(int32_t value) {
  state_ = value;
  return true;
}

void MCEQ::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);  // 1, 2
  if (!record) return;
  guarded([&] { pictures_.create(args, *record); });  // 3
  // The tables must be in place before qBEQ is created, since it asks this element for its colour
  // and value specials while starting up.
  copyRecordTables(*record, elementIndex_, false);    // 4
  EQ = std::make_unique<qBEQ>();                      // 5
  EQ->CreateElement(this, persistence_, interface_);
  EQ->SetParentobject(this);
}

void MCEQ::UnloadAll() {
  if (EQ) EQ->UnloadAll();
  persistence_ = nullptr;
  canvas_ = nullptr;
  interface_ = nullptr;
  pictures_.unload();
  tables_.clear();
}

// Moves the window to the element's current rectangle on each call, so a changed position takes
// effect at the next paint.
void MCEQ::Paint() {
  if (!EQ || !EQ->hwnd() || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  const plat::gui::Hwnd window = EQ->hwnd();
  guarded(
      [&] { ws.setWindowPos(window, plat::gui::HwndTop, BLeft, BTop, BWidth, BHeight, plat::gui::swp::NoActivate); });
  guarded([&] { adoptHostWindow(window, canvas_); });
  // Every state shows the control, the invisible one too.
  guarded([&] { ws.show(window, true); });
}

// Toggles: 0 or 1 becomes 2, and 2 or 3 becomes 0. No command is sent, whatever DoCalls says.
void MCEQ::PushMe(bool) {
  if (state_ == 2 || state_ == 3)
    state_ = 0;
  else if (state_ == 0 || state_ == 1)
    state_ = 2;
  Paint();
}

// Moves 0 to 1 or 2 to 3 and stamps the time from which DoFadeControl measures.
void MCEQ::StartFade() {
  if (state_ == 2)
    SetElementState(3);
  else if (state_ == 0)
    SetElementState(1);
  BFadestarttime = static_cast<int32_t>(plat::clock::now());
}

// Returns true while the fade still runs. A mouse inside the element restarts the clock, so the
// fade only advances once the mouse has left.
bool MCEQ::DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) {
  if (IsInside(actualMouseX, actualMouseY)) {
    BFadestarttime = static_cast<int32_t>(plat::clock::now());
    return true;
  }
  // Moving the start back by 1000 ms puts it beyond the 500 ms fade, which therefore ends on this
  // call.
  if (t::findNoCase(BSubTyp, "NOFADE") != std::string_view::npos) BFadestarttime -= 1000;
  const int32_t elapsed = plat::clock::elapsed(static_cast<uint32_t>(BFadestarttime), plat::clock::now());
  // Falls from 1000 to 0 over 500 ms: 250 ms gives 500, 600 ms gives -200. Only a negative level
  // ends the fade and returns state 1 to 0 or 3 to 2.
  const int32_t level = t::toInt32((1.0 - double(elapsed) / 500.0) * 1000.0);
  if (level >= 0) return true;
  if (state_ == 1)
    SetElementState(0);
  else if (state_ == 3)
    SetElementState(2);
  return false;
}

void MCEQ::ResetRadioGroup(const std::string& RadioGroupName) {
  if (t::equalsNoCase(RadioGroupName, BRadiogroup) && state_ == 2) ResetElement();
}

void MCEQ::ResetElement() {
  if (state_ != 0) SetElementState(0);
}

// Ignores both flags and repaints even when the state is unchanged.
void MCEQ::SetElementState(int32_t elementState, bool, bool) {
  state_ = elementState;
  Paint();
}
