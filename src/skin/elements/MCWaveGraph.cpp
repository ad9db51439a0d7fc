/*
 * Draws the waveform of a sample into the pixels of the element's passive picture and paints that
 * picture. The specials read in CreateElement fix path, colours and contrast; LoadGraphics and
 * LoadSample then call RenderWaveform, which needs the loaded picture. Mouse and fade calls only
 * move state_ between 0 and 3 and repaint: 0 and 2 are the resting states, 1 and 3 their
 * counterparts while the pointer is over the element.
 */
#include "skin/elements/MCWaveGraph.h"

#include "foundation/Guarded.h"
#include "foundation/MCPersistanceMaster2.h"
#include "foundation/MCToolBox2.h"
#include "platform/clock/Clock.h"
#include "platform/text/Text.h"
#include "platform/waveanzeige/WaveAnzeige.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/ElementRoutines.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/MCInterface.h"

namespace {
namespace t = plat::text;
}

MCWaveGraph::MCWaveGraph() = default;
// Defined here because the header only declares MCBitmap, and the owning pointers need the full
// class to delete it.
MCWaveGraph::~MCWaveGraph() = default;

// Receives one special at a time from copyRecordTables and ignores unknown keys. COLORSET can only
// switch the coloured drawing on; a value other than "true" leaves it as it was.
void MCWaveGraph::special(const std::string& key, const std::string& value) {
  auto colour = [&](std::string& into) {
    const auto c = t::colourFromText(MCToolBox2().RGBHexen(value));
    // Text that gives no colour leaves the earlier setting alone, so an unset colour stays empty,
    // which RenderWaveform checks.
    if (c) into = std::to_string(static_cast<int32_t>(*c));
  };
  if (t::equalsNoCase(key, "COLORSET")) {
    if (t::equalsNoCase(value, "true")) coloured_ = true;
  } else if (t::equalsNoCase(key, "FORECOLOR")) {
    colour(foreColour_);
  } else if (t::equalsNoCase(key, "ZEROCOLOR")) {
    colour(zeroColour_);
  } else if (t::equalsNoCase(key, "BACKCOLOR")) {
    colour(backColour_);
  } else if (t::equalsNoCase(key, "contrast")) {
    // Given in thousandths: "500" becomes 0.5, and unreadable text becomes 0.
    contrast_ = t::parseNumber(value).value_or(0.0) / 1000.0;
  } else if (t::equalsNoCase(key, "SAMPLEPATH")) {
    // Joined without a separator, so appPath_ has to end in one.
    samplePath_ = appPath_ + value;
  }
}

void MCWaveGraph::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);
  // Has to come before copyRecordTables, because the SAMPLEPATH special is built on appPath_.
  if (interface_) appPath_ = interface_->appPath;
  if (!record) return;
  auto make = [&](const std::string& name) { return skin::cf::CreateElementBitmap(args, name, false); };
  guarded([&] { passive_ = make(record->Passive); });
  guarded([&] { patternP_ = make(record->ResizePattern_P); });
  guarded([&] { patternA_ = make(record->ResizePattern_A); });
  guarded([&] { patternPR_ = make(record->ResizePattern_PR); });
  guarded([&] { patternAR_ = make(record->ResizePattern_AR); });
  copyRecordTables(*record, elementIndex_, false,
                   [this](const std::string& k, const std::string& v) { special(k, v); });
  // Runs after the specials, so the persistent path replaces the one from SAMPLEPATH.
  guarded([&] {
    if (!BPersistenz.empty() && persistence_)
      samplePath_ = persistence_->GetPersistantValue(BName, persistence_->CPersistenz(BPersistenz));
  });
}

void MCWaveGraph::LoadGraphics(MCSourceMaster* sourcemaster) {
  // The passive picture is the element's own: the waveform is drawn into it.
  if (passive_) guarded([&] { passive_->LoadGraphics(sourcemaster, true); });
  for (MCBitmap* b : {patternP_.get(), patternA_.get(), patternPR_.get(), patternAR_.get()})
    if (b) guarded([&] { b->LoadGraphics(sourcemaster, false); });
  // Comes last because the waveform is drawn into pixels that exist only once the passive picture
  // is loaded.
  guarded([&] { RenderWaveform(); });
}

// The source master is used only if the passive picture is not loaded yet; otherwise the new
// waveform goes into the existing pixels.
void MCWaveGraph::LoadSample(const std::string& path, MCSourceMaster*& sourcemaster) {
  samplePath_ = path;
  if (passive_ && !passive_->loaded) guarded([&] { passive_->LoadGraphics(sourcemaster, true); });
  guarded([&] { RenderWaveform(); });
  Paint();
}

void MCWaveGraph::RenderWaveform() {
  plat::Surface* pixels = passive_ ? passive_->WritablePixels() : nullptr;
  if (!pixels || pixels->empty()) return;
  // The surface counts its pitch in pixels and the drawing routine gets bytes, four for each
  // pixel: a pitch of 100 becomes 400.
  const int32_t pitch = pixels->pitch() * 4;
  if (!coloured_) {
    plat::waveanzeige::WaveAnzeige(samplePath_, pixels->data(), pixels->width(), pixels->height(), pitch);
    return;
  }
  // Coloured drawing needs all three colours: a colour never set skips it.
  const auto fore = t::parseNumber(foreColour_), zero = t::parseNumber(zeroColour_), back = t::parseNumber(backColour_);
  // There is no fall back to the plain drawing; the picture is then painted without a new
  // waveform.
  if (foreColour_.empty() || zeroColour_.empty() || backColour_.empty() || !fore || !zero || !back) return;
  plat::waveanzeige::WaveAnzeigeFarbig(samplePath_, pixels->data(), pixels->width(), pixels->height(), pitch,
                                       t::toInt32(*fore), t::toInt32(*zero), t::toInt32(*back),
                                       static_cast<float>(contrast_));
}

void MCWaveGraph::Paint() {
  if (passive_) guarded([&] { passive_->Paint(canvas_, this, 0, 0, false, true); });
}

bool MCWaveGraph::MausDownCheck(int32_t x, int32_t y, int32_t, int32_t, bool) {
  const bool inside = IsInside(x, y);
  if (inside) PushMe(true);
  return inside;
}

// A click from 0 or 1 gives 2, and from 2 or 3 gives 0. Any other state is kept but still
// repainted.
void MCWaveGraph::PushMe(bool) {
  if (state_ == 2 || state_ == 3)
    state_ = 0;
  else if (state_ == 0 || state_ == 1)
    state_ = 2;
  Paint();
}

// Moves a resting state to its pointer-over counterpart, 0 to 1 and 2 to 3, and starts the time
// that DoFadeControl measures.
void MCWaveGraph::StartFade() {
  if (state_ == 2)
    SetElementState(3);
  else if (state_ == 0)
    SetElementState(1);
  BFadestarttime = static_cast<int32_t>(plat::clock::now());
}

// True means the fade is still running. Each call with the pointer inside restarts the time.
bool MCWaveGraph::DoFadeControl(int32_t x, int32_t y) {
  if (IsInside(x, y)) {
    BFadestarttime = static_cast<int32_t>(plat::clock::now());
    return true;
  }
  // The cast back to unsigned restores the clock value that was stored in a signed field. With the
  // last inside call at 1000, a call at 1500 still answers true, and one at 1501 drops the state
  // back to rest.
  if (plat::clock::elapsed(static_cast<uint32_t>(BFadestarttime), plat::clock::now()) <= 500) return true;
  if (state_ == 1)
    SetElementState(0);
  else if (state_ == 3)
    SetElementState(2);
  return false;
}

// Only state 2 is reset; an element in state 3 keeps it. An empty group name matches elements
// whose own group is empty.
void MCWaveGraph::ResetRadioGroup(const std::string& RadioGroupName) {
  if (t::equalsNoCase(RadioGroupName, BRadiogroup) && state_ == 2) ResetElement();
}

void MCWaveGraph::ResetElement() {
  if (state_ != 0) SetElementState(0);
}

// Both flags are ignored and the element is painted on every call, whereas the BStatus setter
// changes the state without painting.
void MCWaveGraph::SetElementState(int32_t elementState, bool, bool) {
  state_ = elementState;
  Paint();
}

// Path, colours, contrast and state_ survive; only the pointers, pictures and tables are given up.
void MCWaveGraph::UnloadAll() {
  interface_ = nullptr;
  tool_ = nullptr;
  persistence_ = nullptr;
  canvas_ = nullptr;
  unloadPictures({&passive_, &patternP_, &patternA_, &patternPR_, &patternAR_});
  tables_.clear();
}
