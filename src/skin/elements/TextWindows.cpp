#include "skin/elements/TextWindows.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "foundation/Guarded.h"
#include "foundation/MCToolBox2.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/Gui.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowSystem.h"
#include "platform/text/Text.h"
#include "skin/elements/ElementContract.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/StyleWords.h"

namespace {

// "&H" and blue, green, red digits as a pixel; nothing for another text.
std::optional<plat::Pixel> colourOf(const std::string& text) {
  const auto value = plat::text::colourFromText(text);
  if (!value) return std::nullopt;
  return plat::fromColorref(*value);
}

void fillWindow(plat::gui::Hwnd window, plat::Pixel colour) {
  auto& ws = plat::gui::ws();
  ws.setBackground(window, colour);
  if (plat::Surface* s = ws.surface(window)) {
    plat::Painter(*s).fillRect(s->bounds(), colour);
    ws.contentChanged(window);
  }
}

}  // namespace

TextWindow::~TextWindow() {
  UnloadAll();
  // UnloadAll only hides the window: it goes with its owner.
  if (!plat::gui::running()) return;
  text1_.reset();
  text2_.reset();
  if (window_) plat::gui::ws().destroyWindow(window_);
}

void TextWindow::UnloadAll() {
  if (plat::gui::running()) {
    auto& ws = plat::gui::ws();
    if (filter_) ws.removeFilter(filter_);
    if (window_) ws.show(window_, false);
  }
  filter_ = 0;
  changeToTell_ = false;
  toolobject_ = nullptr;
  interface_ = nullptr;
}

void TextWindow::CreateElement(ElementControl* element, MCPersistanceMaster2*, MCToolBox2* toolobject,
                               MCInterface* interfaceobject, int32_t elementindex, const std::string&) {
  MaxLength = 32000;  // 1
  toolobject_ = toolobject;
  interface_ = interfaceobject;
  elementindex_ = elementindex;
  if (element) {  // 2
    elementname_ = element->BName;
    functionname_ = element->BFunctionName;
    left_ = element->BLeft;
    top_ = element->BTop;
    width_ = element->BWidth;
    height_ = element->BHeight;
  }
  if (!plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  guarded([&] {
    window_ = ws.createWindow(0, plat::Rect::fromSize(0, 0, 1, 1), 0, {},
                              plat::gui::exstyle::ToolWindow | plat::gui::exstyle::NoActivate);
    text1_ = std::make_unique<plat::editfield::EditField>(ws, window_, multi_);
    text1_->onChange = [this] { changed(); };
    text1_->onKillFocus = [this] { lostFocus(); };
    text1_->show(true);
    if (!multi_) {
      text2_ = std::make_unique<plat::editfield::EditField>(ws, window_, false);
      text2_->setText("Testypsilon");
    }
    filter_ = ws.addFilter(text1_->hwnd(), [this](plat::gui::Message& m, plat::gui::FilterPhase phase) {
      if (phase != plat::gui::FilterPhase::Before) return false;
      // Whatever comes after a run of letters (a key, the focus lost, the
      // paint at the end of the pass) finds the feature told of them.
      if (m.type != plat::gui::MessageType::Char) tellChange();
      if (m.type == plat::gui::MessageType::KeyDown) keyPreview(m.key, m.shift);
      return false;
    });
  });
  if (!text1_) return;
  guarded([&] {  // 3
    if (toolobject_) TEBackcolor = toolobject_->RGBHexen(TEBackcolor);
    if (const auto back = colourOf(TEBackcolor)) {
      fillWindow(window_, *back);
      text1_->setColours(*back, text1_->foreground());
    }
  });
  applyFont();  // 4 to 7
  guarded([&] {
    if (!text2_) return;
    text2_->place(plat::Rect::fromSize(0, 0, width_, 2 * height_));
    text2_->place(plat::Rect::fromSize(0, 0, width_, 1));
  });
  applyForeColour();  // 8
  guarded([&] {
    const std::string t = interface_ ? interface_->GetText(TEText) : TEText;
    if (!t.empty()) TEText = t;
    text1_->setText(TEText);
  });
  guarded([&] { placeFields(); });  // 9
}

void TextWindow::placeFields() {
  auto& ws = plat::gui::ws();
  int top = 0, height = height_;
  // The one-line field takes one line of its font, centred in the element;
  // the band around it shows the window's background.
  if (text2_ && text2_->placement().height() < height_) {
    height = text2_->placement().height();
    top = (height_ - height) / 2;
  }
  text1_->place(plat::Rect::fromSize(0, top, width_, height));
  ws.setWindowPos(window_, plat::gui::HwndTop, left_, top_, width_, height_, plat::gui::swp::NoActivate);
  if (const auto back = colourOf(TEBackcolor)) fillWindow(window_, *back);
}

void TextWindow::applyFont() {
  plat::FontDesc font = text1_->font();
  guarded([&] {
    if (interface_ && !interface_->DefaultFont.empty()) TEFont = interface_->DefaultFont;
    if (interface_ && !interface_->CheckFont(TEFont)) TEFont = interface_->NotSchrift;
    font.face = TEFont;
  });
  // One character set serves every font here.
  applyStyleWords(TEStyle, font);
  // A size the field cannot take leaves the size it had.
  if (TEFontSize > 0) font.pointSize = TEFontSize;
  text1_->setFont(font);
  if (text2_) text2_->setFont(font);
}

void TextWindow::applyForeColour() {
  guarded([&] {
    if (toolobject_) TEForeColor = toolobject_->RGBHexen(TEForeColor);
    if (const auto fore = colourOf(TEForeColor)) text1_->setColours(text1_->background(), *fore);
  });
}

void TextWindow::RefreshTE() {
  if (!text1_) return;
  guarded([&] {  // 1
    if (toolobject_) TEBackcolor = toolobject_->RGBHexen(TEBackcolor);
    // The window's own band keeps the colour it was made with.
    if (const auto back = colourOf(TEBackcolor)) text1_->setColours(*back, text1_->foreground());
  });
  applyFont();        // 2 to 5
  applyForeColour();  // 6
  text1_->redraw();   // 7
  // A text set since the last refresh goes into the field first, so the
  // refresh keeps it rather than copying the field's old text over it.
  if (textPending_) guarded([&] { text1_->setText(TEText); });
  textPending_ = false;
  TEText = text1_->text();  // 8
}

std::string TextWindow::Get_EditText() const { return text1_ ? text1_->text() : std::string(); }

std::string TextWindow::Get_EditSelectedText() const { return text1_ ? text1_->selectedText() : std::string(); }

void TextWindow::Set_EditTextSilent(const std::string& text) {
  if (!text1_) return;
  tellChange();
  SilentChange = true;
  text1_->setText(text);
  // The field reports no change for the text it already has: the mark must
  // not outlive this call and swallow the user's next edit.
  if (SilentChange) changed();
}

void TextWindow::Set_SelectedText(int32_t start, int32_t end) {
  if (!text1_) return;
  text1_->setSelStart(start);
  text1_->setSelLength(end - start);
}

void TextWindow::changed() {
  if (SilentChange) {
    // The caret stays where the user left it, within the new text.
    text1_->setSelStart(std::min(SavedSelStart, text1_->length()));
  } else {
    SavedSelStart = text1_->caret();
    // Letters typed or pasted in a run reach the feature once, after the
    // last of them: each would have it read the whole text again.
    changeToTell_ = true;
    if (!plat::gui::running() || !plat::gui::ws().letterQueuedFor(text1_->hwnd())) tellChange();
  }
  SilentChange = false;
}

void TextWindow::tellChange() {
  if (!std::exchange(changeToTell_, false)) return;
  if (interface_) interface_->BefehlDown(functionname_, "textChanged", elementname_, elementindex_, "");
}

void TextWindow::keyPreview(int key, int shift) {
  namespace vk = plat::gui::vk;
  if (text1_) SavedSelStart = text1_->caret();
  const bool enter = key == vk::Return && !multi_;
  if ((key != vk::Escape && !enter) || !interface_) return;
  interface_->KeyDown(key, shift);
  // Enter ends the entry as leaving the field does, but the field keeps the
  // focus.
  if (enter && interface_) interface_->SendUniversalereignis("LostFocus", {elementindex_});
}

void TextWindow::lostFocus() {
  tellChange();
  if (interface_) interface_->SendUniversalereignis("LostFocus", {elementindex_});
}
