/*
 * Puts an editable text window, the host, over the element's rectangle and passes text, selection
 * and appearance calls on to it. CreateElement picks the one-line or multi-line host from the
 * record's tables and UnloadAll destroys it; outside that span host_ is null and the members do
 * nothing or give an empty answer. Appearance setters only write fields of the host, which
 * RefreshElement then has it apply. Paint places the window, makes it a child of the scene and
 * shows it in the passive state alone.
 */
#include "skin/elements/MCTextEdit.h"

#include "foundation/Guarded.h"
#include "foundation/MCToolBox2.h"
#include "platform/gui/Gui.h"
#include "platform/gui/WindowSystem.h"
#include "platform/text/Text.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/WindowCanvas.h"

MCTextEdit::MCTextEdit() = default;

MCTextEdit::~MCTextEdit() = default;

// ---- text settings

std::optional<std::string> MCTextEdit::GetTEText() {
  // No value means there is no field at all, which a caller can tell from an empty text;
  // GetEditText answers both cases with an empty string.
  if (!host_ || !host_->Text1()) return std::nullopt;
  return host_->Get_EditText();
}

void MCTextEdit::SetTEText(const std::string& value, bool refresh) {
  if (!host_) return;
  // The field takes the text at the refresh; a refresh alone would copy the
  // field's old text back over it.
  host_->SetTEText(value);
  if (refresh) RefreshElement();
}

void MCTextEdit::SetSelectedText(int32_t start, int32_t end, bool refresh) {
  if (!host_) return;
  host_->Set_SelectedText(start, end);
  if (refresh) RefreshElement();
}

bool MCTextEdit::TakeKeyboard(bool selectAll) {
  if (!host_ || !host_->Text1() || !plat::gui::running()) return false;
  plat::editfield::EditField& field = *host_->Text1();
  // A hidden field is refused the focus, so keystrokes do not go to a field the user cannot see.
  // The caller learns of it by the false.
  if (!plat::gui::ws().isShown(field.hwnd())) return false;
  if (selectAll) {
    // Start 0 with the full length selects the whole text, so the next letter typed replaces it.
    // Without selectAll the selection stays as it was.
    field.setSelStart(0);
    field.setSelLength(field.length());
  }
  plat::gui::ws().setFocus(field.hwnd());
  return true;
}

bool MCTextEdit::HoldsKeyboard() {
  if (!host_ || !host_->Text1() || !plat::gui::running()) return false;
  return plat::gui::ws().focus() == host_->Text1()->hwnd();
}

// Writes one setting through a pointer to a TextWindow field, so the setters share the null check
// and the refresh. Several settings can be written with refresh false and applied together by a
// last call with refresh true.
template <class Member, class Value>
void MCTextEdit::setAndRefresh(Member member, const Value& value, bool refresh) {
  if (!host_) return;
  (*host_).*member = value;
  if (refresh) RefreshElement();
}

void MCTextEdit::SetTEAlignment(const std::string& value, bool refresh) {
  setAndRefresh(&TextWindow::TEAlignment, value, refresh);
}

void MCTextEdit::SetTEBackcolor(const std::string& value, bool refresh) {
  // The host holds the colour as RGBHexen returns it, so GetTEBackcolor answers the converted text
  // and not necessarily the one passed in.
  setAndRefresh(&TextWindow::TEBackcolor, MCToolBox2().RGBHexen(value), refresh);
}

void MCTextEdit::SetTEFont(const std::string& value, bool refresh) {
  setAndRefresh(&TextWindow::TEFont, value, refresh);
}

void MCTextEdit::SetTEStyle(const std::string& value, bool refresh) {
  setAndRefresh(&TextWindow::TEStyle, value, refresh);
}

void MCTextEdit::SetTEFontSize(int32_t value, bool refresh) { setAndRefresh(&TextWindow::TEFontSize, value, refresh); }

void MCTextEdit::SetTEForeColor(const std::string& value, bool refresh) {
  setAndRefresh(&TextWindow::TEForeColor, MCToolBox2().RGBHexen(value), refresh);
}

void MCTextEdit::RefreshElement() {
  if (host_) host_->RefreshTE();
}

// ---- the facade's members

int32_t MCTextEdit::SetSignString(const std::string& text) {
  if (host_) host_->Set_SignString(text);
  return 0;
}

std::string MCTextEdit::GetEditText() { return host_ ? host_->Get_EditText() : std::string(); }

std::string MCTextEdit::GetEditSelectedText() { return host_ ? host_->Get_EditSelectedText() : std::string(); }

int32_t MCTextEdit::SetEditTextSilent(const std::string& text) {
  if (host_) host_->Set_EditTextSilent(text);
  return 0;
}

int32_t MCTextEdit::SetMaxLength(int32_t length) {
  if (host_) host_->Set_MaxLength(length);
  return 0;
}

// ---- element contract

void MCTextEdit::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);  // 1, 2
  // Without a record no host is built.
  if (!record) return;
  const MCTransferbutton& tb = *record;
  const std::string appPath = interface_ ? interface_->appPath : std::string();
  makePictures(args, tb);  // 3
  // 4: the resize words came with the record's attributes.
  guarded([&] { BStatus(startState(tb)); });                                                          // 5
  // This has to run before the host is made: the callback finds the Multiline word that decides
  // its class, and the settings below are looked up in tables_.
  copyRecordTables(tb, elementIndex_, false, [&](const std::string& key, const std::string& value) {  // 6, 7
    namespace t = plat::text;
    if (t::equalsNoCase(key, "Multiline") && t::equalsNoCase(value, "TRUE")) multiLine_ = true;
  });
  if (multiLine_)
    host_ = std::make_unique<MultiLineText>();  // 8
  else
    host_ = std::make_unique<SingleLineText>();
  TextWindow& h = *host_;  // 9
  auto special = [&](const char* key, const char* fallback) {
    // An empty value counts as missing, so a record cannot ask for an empty setting: FONT without
    // a value gives ARIAL.
    const std::string v = tables_.GetSpecialValue(key);
    return v.empty() ? std::string(fallback) : v;
  };
  h.TEAlignment = special("ALIGNMENT", "CENTER");
  h.TEBackcolor = special("BACKCOLOR", "&HFFFFFF");
  h.TEFont = special("FONT", "ARIAL");
  h.TEStyle = special("STYLE", "STANDARD");
  if (plat::text::equalsNoCase(h.TEStyle, "NORMAL")) h.TEStyle = "STANDARD";
  h.TEFontSize = plat::text::toInt32(plat::text::val(tables_.GetSpecialValue("FontSize")));
  // A missing FontSize reads as 0, so 0 takes the default of 8 while "12" stays 12.
  if (h.TEFontSize == 0) h.TEFontSize = 8;
  h.TEForeColor = special("ForeColor", "&H000000");
  h.TEText = tables_.GetSpecialValue("Text");
  // The host is created last, when its fields already hold the text and settings it is to start
  // with.
  h.CreateElement(this, persistence_, tool_, interface_, elementIndex_, appPath);  // 10
}

void MCTextEdit::UnloadAll() {
  // The host goes before releaseAll, because it was handed this element and its persistence_,
  // tool_ and interface_ at creation.
  if (host_) host_->UnloadAll();
  host_.reset();
  releaseAll();
}

void MCTextEdit::SetElementVisible(bool visiblestate) {
  // Without a window or a running window system the call ends here, before state_ is touched, so
  // the choice is not remembered either.
  if (!host_ || !host_->hwnd() || !plat::gui::running()) return;
  // The state keeps the choice: the next paint of the scene (a dialog shown
  // again, a page opened again) shows the field only where it was not hidden.
  if (!visiblestate)
    state_ = ElementState::Invisible;
  else if (state_ == ElementState::Invisible)
    state_ = ElementState::Passive;
  auto& ws = plat::gui::ws();
  // Before the first Paint the window is no child of its scene yet: shown,
  // it would stand on its own at the screen's corner.
  if (visiblestate && ws.parent(host_->hwnd()) == 0) return;
  ws.show(host_->hwnd(), visiblestate);
}

void MCTextEdit::Paint() {
  const plat::gui::Hwnd window = host_ ? host_->hwnd() : 0;
  if (!window || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  guarded([&] {
    // NoActivate keeps a repaint from activating the window and so pulling the user away from
    // where they are typing.
    ws.setWindowPos(window, plat::gui::HwndTop, BLeft, BTop, BWidth, BHeight,  // 1
                    plat::gui::swp::NoActivate);
  });
  guarded([&] { adoptHostWindow(window, canvas_); });  // 2, 3
  // Showing comes after the adoption, so that the window is already a child of the scene when it
  // appears.
  guarded([&] {                                        // 4
    // Only the passive state shows the field.
    ws.show(window, state_ == ElementState::Passive);
    paintInvisible();
  });
}
