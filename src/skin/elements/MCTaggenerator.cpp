/*
 * Turns a skin record into a configured host window and keeps that window in step with the
 * element. Creation gathers the specials into the settings first, then makes the window, then
 * passes it the parsed colours, letter limit, letter strip and starting word. Painting moves the
 * window to the element's rectangle and shows or hides it by the stored state. Unloading empties
 * the element but keeps the host object.
 */
#include "skin/elements/MCTaggenerator.h"

#include "foundation/Guarded.h"
#include "foundation/MCToolBox2.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/WindowCanvas.h"

namespace {

namespace t = plat::text;

}  // namespace

std::string tagColourText(const std::string& value) {
  // The prefix test ignores case, so "&hFF0000" is not prefixed twice. "1B1A02" becomes
  // "&H1B1A02", and plain digits such as "12" become "&H12", while "7" or an empty value goes on
  // as it is.
  const bool prefixed = value.size() >= 2 && t::equalsNoCase(value.substr(0, 2), "&H");
  return MCToolBox2().RGBHexen(!prefixed && value.size() > 1 ? "&H" + value : value);
}

// The host object exists from construction on, which lets the forwarding members use it without a
// null check; its window is made later, in CreateElement.
MCTaggenerator::MCTaggenerator(TagControlMaker maker) : host_(std::make_unique<TagForm>(std::move(maker))) {}

MCTaggenerator::~MCTaggenerator() = default;

// Only the text reaches the host; the colour and button state arguments are ignored.
void MCTaggenerator::Set_Text(const std::string& text, const std::string&, const std::string&) {
  host_->Set_Text(text);
}

bool MCTaggenerator::BStatus(int32_t value) {
  state_ = value;
  keepStateWord(value, false);
  return true;
}

void MCTaggenerator::LoadGraphics(MCSourceMaster* sourcemaster) { pictures_.load(sourcemaster); }

void MCTaggenerator::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);  // 1, 2
  if (interface_) applicationFolder_ = interface_->appPath;
  if (!record) return;
  const MCTransferbutton& tb = *record;
  pictures_.create(args, tb);                                                                         // 3
  guarded([&] { BStatus(startState(tb)); });                                                          // 4
  copyRecordTables(tb, elementIndex_, false, [&](const std::string& key, const std::string& value) {  // 5, 6, 7
    struct Colour {
      const char* key;
      std::string Settings::*text;
    };
    static const Colour kColours[] = {{"MARKOUTSIDE", &Settings::markOutside},
                                      {"MARKINSIDE", &Settings::markInside},
                                      {"MARKPOINT", &Settings::markPoint},
                                      {"TRANSPARENTCOLOR", &Settings::transparent}};
    // The first matching colour key stores its text and leaves the callback, so the other keys are
    // not tried.
    for (const Colour& c : kColours)
      if (t::equalsNoCase(key, c.key)) return void(settings_.*c.text = tagColourText(value));
    if (t::equalsNoCase(key, "MAXLETTERS")) {
      // A value that does not parse as a number keeps the limit already set, 20 by default.
      if (const auto n = t::parseNumber(value)) settings_.maxLetters = t::toInt32(*n);
    } else if (t::equalsNoCase(key, "FONTPATH")) {
      // The two parts are joined without adding a separator.
      settings_.fontPath = (interface_ ? interface_->GrafikPath : std::string()) + value;
    } else if (t::equalsNoCase(key, "TEXT")) {
      std::string textKey = value;
      settings_.text = interface_ ? interface_->GetText(textKey) : value;
    }
  });
  host_->make();  // 8
  const auto transparent = t::colourFromText(settings_.transparent);
  const auto outside = t::colourFromText(settings_.markOutside);
  const auto inside = t::colourFromText(settings_.markInside);
  const auto point = t::colourFromText(settings_.markPoint);
  // One unit: a colour that is no number leaves the host window not set up.
  if (transparent && outside && inside && point)
    guarded([&] {
      host_->CreateElement(this, persistence_, interface_, tool_, applicationFolder_, int32_t(*transparent),
                           settings_.maxLetters, int32_t(*outside), int32_t(*inside), int32_t(*point));
    });
  // A skin's own tag (a title) spells its word from its letter strip at once.
  if (!settings_.fontPath.empty()) host_->ChangeFontPath(settings_.fontPath);
  // This comes after the letter strip is set, and runs even when a colour failed to parse.
  if (!settings_.text.empty()) host_->Set_Text(settings_.text);
}

void MCTaggenerator::UnloadAll() {
  if (host_) host_->UnloadAll();  // 1
  interface_ = nullptr;
  persistence_ = nullptr;
  tool_ = nullptr;
  canvas_ = nullptr;
  pictures_.unload();  // 3
  tables_.clear();     // 4
}

void MCTaggenerator::Paint() {
  const plat::gui::Hwnd window = host_->hwnd();
  if (!window || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  guarded([&] {  // 1
    // Placing the window without activating it leaves the keyboard focus where it was.
    ws.setWindowPos(window, plat::gui::HwndTop, BLeft, BTop, BWidth, BHeight, plat::gui::swp::NoActivate);
  });
  guarded([&] { adoptHostWindow(window, canvas_); });                    // 2, 3
  guarded([&] { ws.show(window, state_ != ElementState::Invisible); });  // 4
}

void MCTaggenerator::SetElementState(int32_t elementState, bool Paintforceflag, bool) {
  applyState(elementState, Paintforceflag, false);
}

void MCTaggenerator::SetElementStateLoud(int32_t elementState, bool Paintforceflag) {
  applyState(elementState, Paintforceflag, true);
}
