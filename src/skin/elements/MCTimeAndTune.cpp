/*
 * Runs an XY pad: the skin record's specials fill the limits, start values, knob settings and
 * keyboard steps, and a pad window object built from them then holds the knob positions. Creation
 * reads the specials first, because the pad is built from their results; loading shapes the knobs,
 * and the first paint places the window. Value calls pass straight through to the pad. Shortcuts
 * move knob 1 without a report and then send one event with the values read back, while a change
 * reported to the element by name is handed on to the interface.
 */
#include "skin/elements/MCTimeAndTune.h"

#include <cmath>

#include "foundation/Guarded.h"
#include "foundation/MCToolBox2.h"
#include "platform/gui/Gui.h"
#include "platform/gui/WindowSystem.h"
#include "platform/text/Text.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/ElementRoutines.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/TimeAndTuneForm.h"
#include "skin/elements/WindowCanvas.h"

namespace {

namespace t = plat::text;

// A numeric special's value as a 32-bit whole number (halves to even);
// nothing when the text is no number or lies outside that range.
std::optional<int32_t> wholeNumber(const std::string& value) {
  // Rounding comes before the range check, so 2147483647.4 still fits as 2147483647, while 2.5
  // gives 2 and 3.5 gives 4. The check has to precede the cast, since converting a double that is
  // out of range or not finite to int32_t is undefined.
  const auto n = t::parseNumber(value);
  if (!n) return std::nullopt;
  const double r = t::roundHalfEven(*n);
  if (!std::isfinite(r) || r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(r);
}

}  // namespace

// The pad object exists from construction on and is not replaced here, which is why the methods
// use pad_ without a null test.
MCTimeAndTune::MCTimeAndTune() : pad_(std::make_unique<TimeAndTuneForm>()) {}

// Defined here because the header only forward-declares the pad and bitmap classes, and unique_ptr
// needs the complete types to delete them.
MCTimeAndTune::~MCTimeAndTune() = default;

// Applies one special. Names match in any case, unknown names are ignored, and a numeric value
// that cannot be read leaves the field as it was.
void MCTimeAndTune::special(const std::string& name, const std::string& value) {
  const auto is = [&](const char* word) { return t::equalsNoCase(name, word); };
  const auto number = [&](int32_t& into) {
    if (const auto n = wholeNumber(value)) into = *n;
  };
  // A value step and its promille partner: the later special wins.
  const auto stepValue = [&](int32_t& into, int32_t& partner) {
    // The partner is cleared only when the new value could be read. A plus step of 5 followed by a
    // promille step of 20 leaves 0 and 20, so step() finds a single one in force.
    if (const auto n = wholeNumber(value)) into = *n, partner = 0;
  };
  if (is("minX"))
    number(minX_);
  else if (is("maxX"))
    number(maxX_);
  else if (is("minY"))
    number(minY_);
  else if (is("maxY"))
    number(maxY_);
  else if (is("STARTWERTX"))
    number(startX_);
  else if (is("STARTWERTY"))
    number(startY_);
  else if (is("SLIDERWIDTH")) {
    // Knob sizes go through the interface's CalcKoord when there is an interface, otherwise the
    // plain number is kept. Limits and start values are stored unconverted.
    if (const auto n = wholeNumber(value)) knobWidth_ = interface_ ? interface_->CalcKoord(*n) : *n;
  } else if (is("SLIDERHEIGHT")) {
    if (const auto n = wholeNumber(value)) knobHeight_ = interface_ ? interface_->CalcKoord(*n) : *n;
  } else if (is("SLIDERNUMBER"))
    number(knobs_);
  else if (is("TRANSPARENCY")) {
    // An empty value returns before shaping_ is set, so the knobs keep their plain window shape.
    // With any other value shaping is switched on, even when the colour has to come from the val()
    // fallback.
    if (value.empty()) return;
    const std::string colour = MCToolBox2().RGBHexen(value);
    if (const auto c = t::colourFromText(colour))
      transparent_ = static_cast<int32_t>(*c);
    else
      transparent_ = static_cast<int32_t>(t::val(colour));
    shaping_ = true;
  } else if (is("LINECOLOR")) {
    if (const auto c = t::colourFromText(MCToolBox2().RGBHexen(value))) lineColour_ = plat::fromColorref(*c);
  } else if (is("NOTOUCH")) {
    // Only "TRUE" has an effect; another value does not switch touch back on.
    if (t::equalsNoCase(value, "TRUE")) noTouch_ = true;
  } else if (is("SHORTCUTMINUSSTEPX"))
    stepValue(x_.down, x_.downPromille);
  else if (is("SHORTCUTMINUSSTEPY"))
    stepValue(y_.down, y_.downPromille);
  else if (is("SHORTCUTPLUSSTEPX"))
    stepValue(x_.up, x_.upPromille);
  else if (is("SHORTCUTPLUSSTEPY"))
    stepValue(y_.up, y_.upPromille);
  else if (is("SHORTCUTMINUSSTEPXPROMILLE"))
    stepValue(x_.downPromille, x_.down);
  else if (is("SHORTCUTMINUSSTEPYPROMILLE"))
    stepValue(y_.downPromille, y_.down);
  else if (is("SHORTCUTPLUSSTEPXPROMILLE"))
    stepValue(x_.upPromille, x_.up);
  else if (is("SHORTCUTPLUSSTEPYPROMILLE"))
    stepValue(y_.upPromille, y_.up);
  else if (is("SHORTCUTNEUTRALVALUEX") || is("SHORTCUTNEUTRALVALUEY")) {
    Axis& a = is("SHORTCUTNEUTRALVALUEX") ? x_ : y_;
    // Zero is a valid neutral value, so it cannot mean "not set" as it does for the steps. The
    // flag therefore records which unit is in force, and the special read last decides.
    if (const auto n = wholeNumber(value)) a.neutral = *n, a.neutralPromille = 0, a.neutralInPromille = false;
  } else if (is("SHORTCUTNEUTRALVALUEXPROMILLE") || is("SHORTCUTNEUTRALVALUEYPROMILLE")) {
    Axis& a = is("SHORTCUTNEUTRALVALUEXPROMILLE") ? x_ : y_;
    if (const auto n = wholeNumber(value)) a.neutralPromille = *n, a.neutral = 0, a.neutralInPromille = true;
  }
}

void MCTimeAndTune::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);
  source_ = args.sourcemaster;
  // One knob is the default; a "SLIDERNUMBER" special read below may replace it.
  knobs_ = 1;
  if (record) {
    // special() does not know the two picture names, so they are handled here, where the creation
    // arguments are at hand.
    copyRecordTables(*record, elementIndex_, true, [this, &args](const std::string& k, const std::string& v) {
      special(k, v);
      if (t::equalsNoCase(k, "Background") && !v.empty())
        guarded([&] { background_ = skin::cf::CreateElementBitmap(args, v, false); });
      else if (t::equalsNoCase(k, "Slider") && !v.empty())
        guarded([&] { slider_ = skin::cf::CreateElementBitmap(args, v, false); });
    });
  }
  // From here on the settings are final: the pad takes the knob count first, then limits, touch
  // and line colour, and the knobs last. Knobs are numbered from 1, and a count of 0 or less
  // creates none.
  TimeAndTuneForm& pad = *pad_;
  pad.Create(this, interface_, tool_, elementIndex_, knobs_);
  pad.SetLimits(minX_, maxX_, minY_, maxY_);
  pad.NoTouch = noTouch_;
  pad.SetLineColour(lineColour_);
  for (int32_t k = 1; k <= knobs_; ++k) pad.CreateSlider(k, startX_, startY_, knobWidth_, knobHeight_);
}

void MCTimeAndTune::LoadGraphics(MCSourceMaster*) {
  // The source master kept at creation is the one the pictures come from.
  if (background_) guarded([&] { background_->LoadGraphics(source_, false); });
  if (slider_) guarded([&] { slider_->LoadGraphics(source_, false); });
  // Shaping needs both a "TRANSPARENCY" special and a knob picture; without either the knob
  // windows stay as created.
  if (!shaping_ || !slider_) return;
  for (int32_t k = 1; k <= knobs_; ++k) {
    guarded([&] {
      WindowCanvas knob(pad_->knobWindow(k));
      slider_->PartialPaint(&knob, 0, 0, slider_->BMPwidth, slider_->BMPheight, 0, 0);
      // Becomes true unless the interface reports win95, and also when there is no interface.
      if (!interface_ || !t::equalsNoCase(interface_->WindowsVersion, "win95")) killRegionHandle_ = true;
      // The mask lies beside the picture with its ending swapped: "knob.bmp" gives "knob.msk".
      std::string mask = (interface_ ? interface_->picPath : std::string()) + slider_->BMPSourcePath;
      if (mask.size() >= 4 && t::equalsNoCase(mask.substr(mask.size() - 4), ".bmp"))
        mask = mask.substr(0, mask.size() - 4) + ".msk";
      // All knobs share one mask: the first writes it when it is missing.
      if (MCToolBox2().CheckFile(mask))
        slider_->UseMaskStanzen(&knob, mask, killRegionHandle_);
      else
        slider_->Stanzen(&knob, transparent_, killRegionHandle_, mask);
    });
  }
}

// The first paint sets the window up; later ones only show the knobs and the pad again.
void MCTimeAndTune::Paint() {
  TimeAndTuneForm& pad = *pad_;
  if (!placed_) {
    if (background_)
      guarded([&] {
        WindowCanvas window(pad.hwnd());
        // The negative offsets cancel the element's position on the scene, since the pad window
        // has its own origin: an element at left 40 is drawn with offset -40.
        background_->Paint(&window, this, -BLeft, -BTop, false, true);
      });
    pad.KeepBackground();
    // Without a window or a running GUI only these window calls are skipped; the start values
    // below are still applied.
    if (pad.hwnd() && plat::gui::running()) {
      auto& ws = plat::gui::ws();
      ws.moveWindow(pad.hwnd(), plat::Rect::fromSize(BLeft, BTop, BWidth, BHeight));
      if (canvas_) ws.setParent(pad.hwnd(), plat::gui::Hwnd(canvas_->hWnd()));
      namespace st = plat::gui::style;
      // A disabled window gets no mouse input, which is how "NOTOUCH" works here. Shortcuts and
      // value calls still move the knobs, as they go to the pad directly.
      ws.setStyle(pad.hwnd(), st::Child | st::ClipSiblings | st::ClipChildren | (noTouch_ ? st::Disabled : 0));
    }
    // Knob 1 starts on the start values, unless a program placed it
    // already; later paints leave every knob where the user or the program
    // put it, so the pad never silently disagrees with its owner.
    if (!knobOnePlaced_) pad.SetTTValues(startX_, startY_, 1);
    placed_ = true;
  }
  for (int32_t k = 1; k <= knobs_; ++k) pad.showKnob(k, true);
  pad.show(true);
}

// Drops the borrowed pointers and the pictures but keeps the pad object itself, so a later value
// call still has a target. With interface_ null, changes are no longer reported.
void MCTimeAndTune::UnloadAll() {
  interface_ = nullptr;
  source_ = nullptr;
  tool_ = nullptr;
  canvas_ = nullptr;
  pad_->UnloadAll();
  unloadPictures({&background_, &slider_});
  tables_.clear();
}

skin::Variant MCTimeAndTune::UniversalObjectBefehl(const std::string& FunctionName, const skin::VariantList& values) {
  // The comparison ignores case, so "SliderChanged" and "sliderchanged" both arrive here, and the
  // name is passed on as the caller spelled it. Values 0 and 1 are x and y.
  if (t::equalsNoCase(FunctionName, "sliderchanged")) {
    if (interface_)
      interface_->TimeAndTuneEvent(FunctionName, elementIndex_, skin::valueAt(values, 0).number(),
                                   skin::valueAt(values, 1).number());
    return skin::Variant::empty();
  }
  return ElementBase::UniversalObjectBefehl(FunctionName, values);
}

void MCTimeAndTune::SetTTValues(double x, double y, int32_t knob) {
  // Once set, the flag stays set. Placing only knob 2 leaves it alone, so the first paint still
  // puts knob 1 on the start values; that paint calls the pad directly and does not touch the
  // flag.
  knobOnePlaced_ = knobOnePlaced_ || knob == 1;
  pad_->SetTTValues(x, y, knob);
}
void MCTimeAndTune::SetTTValuesByPromille(int32_t x, int32_t y, int32_t knob) {
  knobOnePlaced_ = knobOnePlaced_ || knob == 1;
  pad_->SetTTValuesByPromille(x, y, knob);
}
void MCTimeAndTune::SetTTValuesByPercent(int32_t x, int32_t y, int32_t knob) {
  knobOnePlaced_ = true;
  pad_->SetTTValuesByPercent(x, y, knob);
}
void MCTimeAndTune::GetTTValues(double& x, double& y, int32_t knob) { pad_->GetTTValues(x, y, knob); }
void MCTimeAndTune::GetTTValuesByPromille(int32_t& x, int32_t& y, int32_t knob) {
  pad_->GetTTValuesByPromille(x, y, knob);
}
void MCTimeAndTune::GetTTValuesByPercent(int32_t& x, int32_t& y, int32_t knob) {
  pad_->GetTTValuesByPercent(x, y, knob);
}

// Looks the message up in a table of step methods, ignoring case. An unknown message does nothing
// and sends no event.
void MCTimeAndTune::ShortcutEvent(const std::string& message, int32_t, int32_t, int32_t, int32_t) {
  using Step = void (MCTimeAndTune::*)();
  static constexpr struct {
    const char* message;
    Step step;
  } kSteps[] = {{"MINX", &MCTimeAndTune::MINX_Event},        {"MINY", &MCTimeAndTune::MINY_Event},
                {"MAXX", &MCTimeAndTune::MAXX_Event},        {"MAXY", &MCTimeAndTune::MAXY_Event},
                {"PLUSX", &MCTimeAndTune::PLUSX_Event},      {"PLUSY", &MCTimeAndTune::PLUSY_Event},
                {"MINUSX", &MCTimeAndTune::MINUSX_Event},    {"MINUSY", &MCTimeAndTune::MINUSY_Event},
                {"NEUTRAL", &MCTimeAndTune::NEUTRAL_Event},  {"NEUTRALX", &MCTimeAndTune::NEUTRALX_Event},
                {"NEUTRALY", &MCTimeAndTune::NEUTRALY_Event}};
  for (const auto& s : kSteps) {
    if (!t::equalsNoCase(message, s.message)) continue;
    guarded([&] { (this->*s.step)(); });
    // The values are read back after the step, so the event carries what the pad now holds. It is
    // sent even when the step moved nothing, for example with a step size of 0.
    double x = 0, y = 0;
    pad_->GetTTValues(x, y, 1);
    if (interface_) interface_->TimeAndTuneEvent("sliderchanged", elementIndex_, x, y);
    return;
  }
}

// The pad takes both axes in one call, so the current position is read first and the other axis
// written back unchanged. With knob 1 at 300/700, MAXX sets 1000/700.
void MCTimeAndTune::toEdge(bool onX, int32_t promille) {
  int32_t px = 0, py = 0;
  pad_->GetTTValuesByPromille(px, py, 1);
  pad_->SetTTValuesByPromille(onX ? promille : px, onX ? py : promille, 1);
}

void MCTimeAndTune::MINX_Event() { toEdge(true, 0); }
void MCTimeAndTune::MINY_Event() { toEdge(false, 0); }
void MCTimeAndTune::MAXX_Event() { toEdge(true, 1000); }
void MCTimeAndTune::MAXY_Event() { toEdge(false, 1000); }

// A promille step goes before a unit step, and with both at 0 the knob stays put. Steps are stored
// without direction and `sign` supplies it: a down step of 50 promille takes 300 to 250.
void MCTimeAndTune::step(bool onX, int32_t sign) {
  const Axis& a = onX ? x_ : y_;
  const int32_t promille = sign < 0 ? a.downPromille : a.upPromille;
  const int32_t units = sign < 0 ? a.down : a.up;
  if (promille != 0) {
    int32_t px = 0, py = 0;
    pad_->GetTTValuesByPromille(px, py, 1);
    const int32_t d = sign * promille;
    pad_->SetTTValuesByPromille(onX ? px + d : px, onX ? py : py + d, 1);
  } else if (units != 0) {
    double x = 0, y = 0;
    pad_->GetTTValues(x, y, 1);
    // Multiplying as double keeps the product from overflowing, whatever int32_t the step holds.
    const double d = double(sign) * units;
    pad_->SetTTValues(onX ? x + d : x, onX ? y : y + d, 1);
  }
}

void MCTimeAndTune::MINUSX_Event() { step(true, -1); }
void MCTimeAndTune::MINUSY_Event() { step(false, -1); }
void MCTimeAndTune::PLUSX_Event() { step(true, 1); }
void MCTimeAndTune::PLUSY_Event() { step(false, 1); }

// Reads and writes in the unit of this axis's neutral value, so the other axis is carried over in
// that same unit.
void MCTimeAndTune::neutralOn(bool onX) {
  const Axis& a = onX ? x_ : y_;
  if (a.neutralInPromille) {
    int32_t px = 0, py = 0;
    pad_->GetTTValuesByPromille(px, py, 1);
    pad_->SetTTValuesByPromille(onX ? a.neutralPromille : px, onX ? py : a.neutralPromille, 1);
  } else {
    double x = 0, y = 0;
    pad_->GetTTValues(x, y, 1);
    pad_->SetTTValues(onX ? a.neutral : x, onX ? y : a.neutral, 1);
  }
}

void MCTimeAndTune::NEUTRALX_Event() { neutralOn(true); }
void MCTimeAndTune::NEUTRALY_Event() { neutralOn(false); }

// When both axes use the same unit, one call places the knob. In the mixed case, say x at 500
// promille and y at 0 units, each axis needs its own call, and each call keeps what the other axis
// holds.
void MCTimeAndTune::NEUTRAL_Event() {
  if (x_.neutralInPromille && y_.neutralInPromille) {
    pad_->SetTTValuesByPromille(x_.neutralPromille, y_.neutralPromille, 1);
  } else if (!x_.neutralInPromille && !y_.neutralInPromille) {
    pad_->SetTTValues(x_.neutral, y_.neutral, 1);
  } else {
    NEUTRALY_Event();
    NEUTRALX_Event();
  }
}
