// The arranger's value elements: master volume, tempo and the volume of the
// clicked clip; the export dialog's disk texts; the options screen and the
// help file.
#include <cmath>

#include "engine/qb_AudioProxy.h"
#include "features/arranger/qb_Arranger.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/text/Text.h"
#include "platform/toollib/ToolLib.h"
#include "skin/engine/SkinEngineFacade.h"
#include "ui/HelpFile.h"

namespace {

int32_t wholeNumber(const std::string& text) { return plat::text::toInt32(plat::text::val(text)); }

// Replaces every occurrence of the placeholder (any case), first to last.
std::string replacePlaceholder(std::string text, std::string_view placeholder, const std::string& value) {
  for (std::size_t at = plat::text::findNoCase(text, placeholder); at != std::string::npos;
       at = plat::text::findNoCase(text, placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
  return text;
}

}  // namespace

void qb_Arranger::masterVolume(const Command& c) {
  const int32_t v = wholeNumber(c.scrollValue);
  // The system mixer's scale: 65536 is full volume.
  int32_t level = plat::text::toInt32(double(v) * 65536.0 / 1000.0);
  int32_t right = level;
  guarded([&] { plat::toollib::AMixerVol(level, right, 3); });
  guarded([&] { facade().SetText(VOLUME_TEXT_I, std::to_string(v / 10), "", ""); });
  guarded([&] { facade().RefreshElement(VOLUME_TEXT_I); });
}

double qb_Arranger::heldMasterVolume() {
  int32_t left = 0, right = 0;
  guarded([&] { plat::toollib::AMixerVol(left, right, 2); });
  return double(left) / 65536.0;
}

void qb_Arranger::tempo(const Command& c) {
  AppState& s = app_.state;
  const int32_t t = wholeNumber(c.scrollValue);
  s.CurrentTempo = t;
  // Without a base tempo there is no ratio to send.
  if (s.BpmBase != 0.0) guarded([&] { proxy().R_SetMasterPitch(double(s.CurrentTempo) / s.BpmBase); });
  guarded([&] { facade().SetText(PITCH_TEXT_I, std::to_string(t), "", ""); });
  guarded([&] { facade().RefreshElement(PITCH_TEXT_I); });
}

void qb_Arranger::clipVolume(const Command& c) {
  const int32_t v = facade().GetScrollerValue(c.elementIndex);
  guarded([&] { proxy().R_SetClickedClipVolume(double(v) / 1000.0); });
}

std::string qb_Arranger::FillDiskInfoText(const std::string& text) const {
  const AppState& s = app_.state;
  const int32_t exportSizeKB = s.ExportSizeKB;
  std::string size;
  if (exportSizeKB >= 1000) {
    // One decimal, halves rounded up, as the format "0.0" shows it.
    const int64_t tenths = int64_t(std::floor(double(exportSizeKB) / 100.0 + 0.5));
    size = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
  } else {
    size = std::to_string(exportSizeKB) + " KB";
  }
  return replacePlaceholder(replacePlaceholder(text, "##freeDiskSpace##", std::to_string(s.FreeDiskSpace)),
                            "##fileSize##", size);
}

void qb_Arranger::OpenOptions() { app_.organizer().ShowOptions(); }

void qb_Arranger::HelpMe_Answer(int32_t button, bool checkState) {
  AppState& s = app_.state;
  if (button == 1) openHelpFile(app_);
  s.QuicktipsOn = checkState;
  guarded([&] { facade().UniversalBefehl(checkState ? "UB_QuicktipsOn" : "UB_QuicktipsOff", {}); });
}
