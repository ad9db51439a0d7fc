/*
 * Shows one picture, stretched over a background colour, in a tool window laid over the element's
 * rectangle. MCImage reads the record and keeps the state; its MC_Image owns the window and draws
 * into the window's surface as soon as the colour or picture changes. Paint does no drawing of its
 * own: it places the window and shows or hides it by state. Data dropped on the window travels
 * back to the element as "OLEDragDrop". Pictures and colours given before CreateElement or after
 * UnloadAll are ignored, because there is no host then.
 */
#include "skin/elements/MCImage.h"

#include "foundation/CF.h"
#include "foundation/MCToolBox2.h"
#include "platform/files/Files.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/Picture.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/WindowCanvas.h"

// --- The host window ---

MC_Image::~MC_Image() {
  if (window_ && plat::gui::running()) plat::gui::ws().destroyWindow(window_);
}

// With caller_ cleared, a drop that still arrives is consumed but not passed on.
void MC_Image::UnloadAll() {
  if (window_ && plat::gui::running()) plat::gui::ws().show(window_, false);
  tool_ = nullptr;
  interface_ = nullptr;
  caller_ = nullptr;
}

void MC_Image::CreateElement(MCImage* caller, MCPersistanceMaster2*, MCToolBox2* toolobject,
                             MCInterface* interfaceobject, int32_t elementindex, const std::string&) {
  tool_ = toolobject;
  interface_ = interfaceobject;
  caller_ = caller;
  elementIndex_ = elementindex;
  if (!caller_ || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  window_ = ws.createWindow(0, plat::Rect::fromSize(caller_->BLeft, caller_->BTop, caller_->BWidth, caller_->BHeight),
                            0, {}, plat::gui::exstyle::ToolWindow | plat::gui::exstyle::NoActivate);
  // The handler captures this, so the window must not outlive the object; the destructor destroys
  // it.
  ws.setHandler(window_, [this](plat::gui::Message& m) { return handle(m); });
  redraw();
}

// Draws in layers: background, then the picture stretched to the full area without keeping its
// proportions, then the border, which would be covered if it came earlier.
void MC_Image::redraw() {
  if (!window_ || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  plat::Surface* surface = ws.surface(window_);
  if (!surface) return;
  plat::Painter painter(*surface);
  const plat::Rect all = surface->bounds();
  painter.fillRect(all, background_);
  if (picture_ && !picture_->empty()) painter.stretchBlit(*picture_, picture_->bounds(), all);
  // The picture control's single-line border.
  painter.frameRect(all, plat::rgb(0, 0, 0));
  ws.invalidate(window_);
}

void MC_Image::SetBGColor(const std::string& newBGColor) {
  const auto colour = plat::text::colourFromText(newBGColor);
  // A text that is no colour leaves the old background in place.
  if (!colour) return;
  // A COLORREF has red in its low byte, so 0x0000FF becomes red here.
  background_ = plat::fromColorref(*colour);
  redraw();
}

// The new picture replaces the old one only after it has been read and decoded, so a missing or
// unreadable file leaves the present display unchanged.
void MC_Image::LoadImagePicture(const std::string& picPath) {
  std::string bytes;
  if (!plat::files::readAll(picPath, bytes)) return;
  auto picture = plat::loadPicture(bytes);
  if (!picture || picture->empty()) return;
  picture_ = std::move(*picture);
  redraw();
}

bool MC_Image::handle(plat::gui::Message& m) {
  using plat::gui::MessageType;
  // Nothing is left to draw at this point, because redraw has already filled the surface.
  if (m.type == MessageType::Paint) return true;
  if (m.type != MessageType::DropFiles && m.type != MessageType::DropText) return false;
  if (caller_) caller_->UniversalObjectBefehl("OLEDragDrop", skin::dropEventValues(m));
  return true;
}

// --- The element ---

MCImage::MCImage() {
  MAUSDOWNEVENT = false;
  ActiveElement = false;
}

MCImage::~MCImage() = default;

void MCImage::SetText(const std::string&, const std::string&, const std::string&) {}

void MCImage::SetRadioGroup(ElementControl*, int32_t) {}

void MCImage::SetPlayerGroup(ElementControl*, int32_t) {}

void MCImage::PaintSilent(int32_t) {}

bool MCImage::MausMoveCheck(int32_t, int32_t, int32_t, int32_t) { return false; }

bool MCImage::MausDownCheck(int32_t, int32_t, int32_t, int32_t, bool) { return false; }

void MCImage::PushMe(bool) {}

bool MCImage::MausUpCheck(int32_t, int32_t, bool) { return false; }

// The bitmaps are made in CreateElement, so a call before it finds nothing to load.
void MCImage::LoadGraphics(MCSourceMaster* sourcemaster) {
  for (MCBitmap* b : {invisible_.get(), patternP_.get(), patternA_.get(), patternPR_.get(), patternAR_.get()})
    if (b) b->LoadGraphics(sourcemaster, false);
}

void MCImage::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);
  appPath_ = interface_ ? interface_->appPath : std::string();
  if (!record) return;
  const MCTransferbutton& tb = *record;
  auto make = [&](const std::string& name) { return skin::cf::CreateElementBitmap(args, name); };
  invisible_ = make(tb.Invisible);
  patternP_ = make(tb.ResizePattern_P);
  patternA_ = make(tb.ResizePattern_A);
  patternPR_ = make(tb.ResizePattern_PR);
  patternAR_ = make(tb.ResizePattern_AR);
  state_ = CF::GetPhaseIndex(tb.state);
  // Black stands unless the record has a BGCOLOR special starting with "&H"; other spellings of a
  // colour are passed over.
  backgroundColour_ = "&H000000";
  copyRecordTables(tb, elementIndex_, false, [this](const std::string& key, const std::string& value) {
    if (plat::text::equalsNoCase(key, "BGCOLOR") && value.size() >= 2 && plat::text::startsWithNoCase(value, "&H"))
      backgroundColour_ = MCToolBox2().RGBHexen(value);
  });
  host_ = std::make_unique<MC_Image>();
  host_->CreateElement(this, persistence_, tool_, interface_, elementIndex_, appPath_);
  // The colour can only be applied now, since the table copy above determines it and the host did
  // not exist until here.
  ImageSetBGColor(backgroundColour_);
}

// The result is 0 even when the colour was refused, so it tells the caller nothing; Load_Picture
// behaves the same way.
int32_t MCImage::ImageSetBGColor(const std::string& newBGColor) {
  if (host_) host_->SetBGColor(newBGColor);
  return 0;
}

int32_t MCImage::Load_Picture(const std::string& picPath) {
  if (host_) host_->LoadImagePicture(picPath);
  return 0;
}

void MCImage::UnloadAll() {
  // The host is hidden and detached from this element before reset destroys its window.
  if (host_) host_->UnloadAll();
  host_.reset();
  interface_ = nullptr;
  persistence_ = nullptr;
  tool_ = nullptr;
  canvas_ = nullptr;
  unloadPictures({&invisible_, &patternP_, &patternA_, &patternPR_, &patternAR_});
  tables_.clear();
}

void MCImage::SetLeinwand(ElementCanvas* F) { canvas_ = F; }

// Showing affects only an invisible element and makes it passive; whatever state it had before
// being hidden is not restored.
void MCImage::SetElementVisible(bool visiblestate) {
  if (visiblestate && state_ == ElementState::Invisible) {
    state_ = ElementState::Passive;
    Paint();
  } else if (!visiblestate && state_ != ElementState::Invisible) {
    state_ = ElementState::Invisible;
    Paint();
  }
}

void MCImage::Paint() {
  if (!host_ || !host_->hWnd() || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  const plat::gui::Hwnd window = host_->hWnd();
  ws.setWindowPos(window, plat::gui::HwndTop, BLeft, BTop, BWidth, BHeight, plat::gui::swp::NoActivate);
  adoptHostWindow(window, canvas_);
  // Only these two states change the window's visibility; in another state it is moved but stays
  // shown or hidden as it was.
  if (state_ == ElementState::Passive) ws.show(window, true);
  if (state_ == ElementState::Invisible) ws.show(window, false);
}

bool MCImage::DoFadeControl(int32_t, int32_t) { return false; }

bool MCImage::DoAnimControl(int32_t, int32_t) { return false; }

// An unchanged state is painted again only when forced.
void MCImage::SetElementState(int32_t elementState, bool Paintforceflag, bool) {
  if (Paintforceflag || state_ != elementState) {
    state_ = elementState;
    Paint();
  }
}

// The command goes out after the repaint, and not at all when the state is unchanged and nothing
// is forced.
void MCImage::SetElementStateLoud(int32_t elementState, bool Paintforceflag) {
  if (Paintforceflag || state_ != elementState) {
    state_ = elementState;
    Paint();
    if (interface_) interface_->BefehlDown(BFunctionName, BFunctionValue, BName, elementIndex_, "");
  }
}
