/*
 * Puts a separate host window with the wave-editor control over the element's rectangle and keeps
 * the two in step. CreateElement settles the sample path, picks a host class and lets it build
 * window and control. LoadGraphics and LoadSample both end in ReloadSample, which loads the file
 * and hangs the window on the canvas; Paint then places and shows it. In the other direction the
 * control's callbacks pass through command() to the interface. Both directions depend on pointers
 * that UnloadAll clears, after which the host stays silent.
 */
#include "skin/elements/MCWaveEditor2.h"

#include "foundation/Guarded.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "platform/waveeditor/WaveEditor.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/WindowCanvas.h"

namespace {

namespace t = plat::text;
constexpr uint32_t kChildStyle =
    plat::gui::style::Child | plat::gui::style::ClipSiblings | plat::gui::style::ClipChildren;

}  // namespace

// ------------------------------------------------------------------ the hosts

qBEditor::qBEditor() = default;

// The filter goes first because its lambda holds this host, and the control goes before the window
// it was built in. With the window system no longer running, only the control is released.
qBEditor::~qBEditor() {
  if (filter_ != 0 && plat::gui::running()) plat::gui::ws().removeFilter(filter_);
  control_.reset();
  if (window_ && plat::gui::running() && plat::gui::ws().isWindow(window_)) plat::gui::ws().destroyWindow(window_);
}

// Only hides the window; the destructor destroys it. Clearing interface_ also silences the key
// filter and command(), which both test it.
void qBEditor::UnloadAll() {
  if (window_ && plat::gui::running()) guarded([&] { plat::gui::ws().show(window_, false); });
  element_ = nullptr;
  interface_ = nullptr;
  parentObject_ = nullptr;
}

void qBEditor::CreateElement(MCWaveEditor2* element, MCPersistanceMaster2*, MCInterface* interfaceobject) {
  element_ = element;
  interface_ = interfaceobject;
  // Without an element or a running window system, window_ stays 0 and control_ stays null, which
  // the element tests before using them.
  if (!element || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  // Hidden and without a parent until the element is painted.
  window_ = ws.createWindow(0, plat::Rect::fromSize(element->BLeft, element->BTop, element->BWidth, element->BHeight),
                            plat::gui::style::Popup);
  control_ = std::make_unique<plat::waveeditor::WaveEditor>(ws, window_);
  control_->place(plat::Rect::fromSize(0, 0, element->BWidth, element->BHeight));
  ws.show(control_->hwnd(), true);
  // Key preview: the keys pressed in the control reach the interface too.
  // A file dropped on it goes on to the scene, as every outside drop does.
  filter_ = ws.addFilter(control_->hwnd(), [this](plat::gui::Message& m, plat::gui::FilterPhase phase) {
    // Acting in the Before phase alone keeps a key from being reported twice. The answer false
    // lets the control handle the key as well.
    if (phase != plat::gui::FilterPhase::Before || !interface_) return false;
    if (m.type == plat::gui::MessageType::KeyDown) guarded([&] { interface_->KeyDown(m.key, m.shift); });
    if (m.type == plat::gui::MessageType::KeyUp) guarded([&] { interface_->KeyUp(m.key, m.shift); });
    return false;
  });
  // Called here and not in the constructor, where the override in qBEditorNew would not be reached
  // yet.
  connect();
}

// The element's name is passed twice, as first and third argument. A zoom to 2, for example, sends
// "WE_ZoomCHANGED" with index 0 and the number as text.
void qBEditor::command(const std::string& value, int32_t elementIndex, const std::string& scrollValue) {
  if (!interface_ || !element_) return;
  const std::string name = element_->BName;
  guarded([&] { interface_->BefehlDown(name, value, name, elementIndex, scrollValue); });
}

void qBEditor::connect() {
  control_->onScrollPos = [this](float s) { command("WE_ScrollPosCHANGED", 0, t::numberToText(s)); };
  control_->onZoom = [this](float s) { command("WE_ZoomCHANGED", 0, t::numberToText(s)); };
}

void qBEditorNew::connect() {
  control_->onScrollPos = [this](float s) { command("WE_ScrollPosCHANGED", 0, t::numberToText(s)); };
  // The index is read when the event arrives, so a later change of dbIndex is followed; once
  // UnloadAll has cleared element_, command() drops the event.
  control_->onChange = [this](const std::string& kind) { command("WE_" + kind, element_ ? element_->dbIndex : 0, ""); };
}

// ------------------------------------------------------------------ the element

MCWaveEditor2::MCWaveEditor2() = default;
MCWaveEditor2::~MCWaveEditor2() = default;

// A stored path from the persistence wins over the SAMPLEPATH special, which is used only when the
// stored one is empty or there is none. Without a record no host is made, and the later methods
// return early on the null editor.
void MCWaveEditor2::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);
  if (interface_) appPath_ = interface_->appPath;
  if (!record) return;
  guarded([&] { pictures_.create(args, *record, true); });
  guarded([&] { dbIndex = interface_ ? interface_->GetDBIndex(BName) : 0; });
  copyRecordTables(*record, elementIndex_, false);
  guarded([&] {
    if (!BPersistenz.empty() && persistence_)
      samplePath_ = persistence_->GetPersistantValue(BName, persistence_->CPersistenz(BPersistenz));
  });
  // The folder already ends in "\": the separator comes out doubled, as it always did.
  if (samplePath_.empty()) samplePath_ = appPath_ + "\\" + GetSpecialValue("SAMPLEPATH");
  // Any other value, or none, selects the older host.
  if (t::equalsNoCase(GetSpecialValue("NEWEditor"), "true"))
    editor = std::make_unique<qBEditorNew>();
  else
    editor = std::make_unique<qBEditor>();
  guarded([&] { editor->CreateElement(this, persistence_, interface_); });
  editor->SetParentobject(this);
}

// The sample is first loaded here, not in CreateElement, so a path set in between through
// Samplepath() still counts.
void MCWaveEditor2::LoadGraphics(MCSourceMaster* sourcemaster) {
  guarded([&] { pictures_.load(sourcemaster); });
  ReloadSample();
}

// The path is kept, so a later LoadGraphics loads the same file again. The result does not tell
// whether the load worked.
int32_t MCWaveEditor2::LoadSample(const std::string& path) {
  samplePath_ = path;
  ReloadSample();
  return 0;
}

void MCWaveEditor2::childStyle() {
  if (!editor || !editor->hwnd() || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  if (canvas_) ws.setParent(editor->hwnd(), plat::gui::Hwnd(canvas_->hWnd()));
  // The visible bit is carried over by hand, since kChildStyle does not contain it.
  ws.setStyle(editor->hwnd(), kChildStyle | (ws.isVisible(editor->hwnd()) ? plat::gui::style::Visible : 0));
}

// The window is detached from its parent for the load, and childStyle() attaches it to the canvas
// again afterwards.
void MCWaveEditor2::ReloadSample() {
  if (!editor || !editor->editCtrl()) return;
  if (plat::gui::running() && editor->hwnd()) guarded([&] { plat::gui::ws().setParent(editor->hwnd(), 0); });
  guarded([&] { editor->editCtrl()->LoadMix(samplePath_); });
  guarded([&] { childStyle(); });
}

// Place, parent and visibility are set in this order, so the window appears only once it sits in
// its rectangle. NoActivate leaves the activation where it was.
void MCWaveEditor2::Paint() {
  if (!editor || !editor->hwnd() || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  const plat::gui::Hwnd window = editor->hwnd();
  guarded(
      [&] { ws.setWindowPos(window, plat::gui::HwndTop, BLeft, BTop, BWidth, BHeight, plat::gui::swp::NoActivate); });
  guarded([&] { adoptHostWindow(window, canvas_); });
  guarded([&] { ws.show(window, true); });
}

// The borders do not count as inside: with BLeft 10 and BWidth 100, x must lie between 11 and 109.
bool MCWaveEditor2::MausDownCheck(int32_t x, int32_t y, int32_t, int32_t, bool) {
  const bool inside = IsInside(x, y);
  if (inside) PushMe(true);
  return inside;
}

void MCWaveEditor2::PushMe(bool) { Paint(); }

void MCWaveEditor2::StartFade() { BFadestarttime = static_cast<int32_t>(plat::clock::now()); }

// The host is silenced and hidden before it is destroyed, so events raised while it closes no
// longer reach the interface.
void MCWaveEditor2::UnloadAll() {
  interface_ = nullptr;
  if (editor) editor->UnloadAll();
  editor.reset();
  tool_ = nullptr;
  persistence_ = nullptr;
  canvas_ = nullptr;
  pictures_.unload();
  tables_.clear();
}
