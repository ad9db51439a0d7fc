/*
 * Runs a skin element whose visible part is a window of its own: the element reads its record,
 * specials and stored value, and the qb_Scratch it owns draws, takes the mouse and drives the
 * audio. CreateElement settles which sample to use before it sets up the window and loads that
 * sample; Paint then places the window over the element's rectangle. The scratch setters pass
 * their values on and answer 0. LiveScratchStart keeps the cursor position from which
 * DoLiveScratchControl measures, so it has to run first.
 */
#include "skin/elements/turntable/MCScratchModul.h"

#include "foundation/Guarded.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/WindowCanvas.h"

using plat::text::equalsNoCase;

MCScratchModul::MCScratchModul() : window_(std::make_unique<qb_Scratch>()) { MAUSDOWNEVENT = false; }
MCScratchModul::~MCScratchModul() = default;

void MCScratchModul::readSpecial(const std::string& key, const std::string& value) {
  // The last colour given wins; the first sample path does.
  if (equalsNoCase(key, "FORECOLOR") && !value.empty()) foreColor_ = toolBox_.RGBHexen(value);
  // The application path is joined on as it is, with no separator added; a stored value, read
  // later, gets no such prefix.
  if (equalsNoCase(key, "SamplePath") && Samplepath.empty() && !value.empty())
    Samplepath = (interface_ != nullptr ? interface_->appPath : std::string()) + value;
}

// A null record ends the work before anything is built. The window needs its owner, tools and
// colour before the sample is loaded, because loading creates a bitmap of the owner's size and
// sets the drawing colour.
void MCScratchModul::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);  // 1, 2
  if (!record) return;
  pictures_.create(args, *record, true);  // 3
  copyRecordTables(*record, elementIndex_, false,
                   [this](const std::string& k, const std::string& v) { readSpecial(k, v); });  // 4, 5
  if (!BPersistenz.empty() && persistence_ != nullptr) {                                        // 6
    // An empty stored value keeps the sample the specials name: a path is
    // never taken away by a value that was never stored.
    const std::string stored = guardedOr(
        std::string(), [&] { return persistence_->GetPersistantValue(BName, persistence_->CPersistenz(BPersistenz)); });
    if (!stored.empty()) Samplepath = stored;
  }
  window_->CreateElement(this, persistence_, interface_, &toolBox_, foreColor_);  // 7
  if (!Samplepath.empty()) LoadSample(Samplepath);                                // 8
}

// Position, adoption and showing are guarded one by one, so that a failure in one still lets the
// next be tried.
void MCScratchModul::Paint() {
  const plat::gui::Hwnd window = window_->hwnd();
  if (window == 0 || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  guarded(
      [&] { ws.setWindowPos(window, plat::gui::HwndTop, BLeft, BTop, BWidth, BHeight, plat::gui::swp::NoActivate); });
  guarded([&] { adoptHostWindow(window, canvas_); });
  guarded([&] { ws.show(window, true); });
}

void MCScratchModul::LoadGraphics(MCSourceMaster* sourcemaster) { pictures_.load(sourcemaster); }

void MCScratchModul::UnloadAll() {
  window_->Ende();
  window_->UnloadAll();
  interface_ = nullptr;
  persistence_ = nullptr;
  canvas_ = nullptr;
  pictures_.unload();
  tables_.clear();
}

// The edges themselves are outside: with BLeft 10 and BWidth 100, x hits from 11 to 109.
bool MCScratchModul::MausMoveCheck(int32_t x, int32_t y, int32_t, int32_t) {
  return BLeft < x && x < BLeft + BWidth && BTop < y && y < BTop + BHeight;
}
bool MCScratchModul::MausDownCheck(int32_t x, int32_t y, int32_t, int32_t, bool) { return MausMoveCheck(x, y); }
bool MCScratchModul::MausUpCheck(int32_t x, int32_t y, bool) { return MausMoveCheck(x, y); }

// The wave path goes in before the temp path because SetTmpFile copies the current wave. The
// restart comes last, so that one redraw uses the new files, line position and flow factor
// together.
void MCScratchModul::InitScratch(const std::string& waveFile, const std::string& saveFile, const std::string& flowFile,
                                 const std::string& tempFile, int32_t cursorPosition, int32_t flowFactor) {
  SetWaveFile(waveFile);
  SetSaveFile(saveFile);
  SetFlowFile(flowFile);
  SetTempFile(tempFile);
  SetFadenPosition(cursorPosition);
  SetFlowFaktor(flowFactor);
  window_->CloseScratchRestart();
}

bool MCScratchModul::LiveScratchStart(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  liveStartX_ = window_->StartLiveScratch(left, right, top, bottom);
  return true;
}

bool MCScratchModul::LiveScratchStop() {
  window_->StopLiveScratch();
  return false;
}

// The answer is relative to the cursor at the start: 500 then and 620 now gives 120.
int32_t MCScratchModul::DoLiveScratchControl() {
  window_->Do_LiveScratchControl();
  return window_->Do_LiveScratchControl() - liveStartX_;
}

// An empty path keeps the current wave and just loads and draws it again. The answer is 0 even
// when loading fails.
int32_t MCScratchModul::LoadSample(const std::string& path) {
  if (!path.empty()) SetWaveFile(path);
  window_->CloseScratchRestart();
  return 0;
}

int32_t MCScratchModul::SetTempFile(const std::string& path) { return window_->SetTmpFile(path), 0; }
int32_t MCScratchModul::SetFadenPosition(int32_t position) { return window_->SetScratchFadenPos(position), 0; }
int32_t MCScratchModul::SetSaveFile(const std::string& path) { return window_->SetSaveFile(path), 0; }
int32_t MCScratchModul::SetWaveFile(const std::string& path) { return window_->SetWavFile(path), 0; }
int32_t MCScratchModul::SetFlowFaktor(int32_t factor) { return window_->SetFlowFaktor(factor), 0; }
int32_t MCScratchModul::SetFlowFile(const std::string& path) { return window_->SetFloFile(path), 0; }
int32_t MCScratchModul::SaveScratchFile(const std::string& path) { return window_->SaveScratch(path) ? 0 : -1; }
int32_t MCScratchModul::SetScratchVolume(int32_t volume) { return window_->SetVolume(volume), 0; }
int32_t MCScratchModul::Scratch_StartRecord(std::string path) { return window_->Scratch_scratchStartRecord(path); }
int32_t MCScratchModul::Scratch_StopRecord() { return window_->Scratch_scratchStopRecord(); }
