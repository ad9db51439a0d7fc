/*
 * Runs a list box element: it fills, scrolls and selects entries and stores text settings in its
 * host form. CreateElement reads the element record into the host form first and builds the window
 * from it afterwards; Paint then places, adopts and shows or hides that window. The list members
 * work on list() and, while it is null, do nothing or return a neutral value. An optional context
 * menu hangs on a window system filter, which captures this object and must be removed before the
 * object goes.
 */
#include "skin/elements/MCListBox.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "foundation/CF.h"
#include "foundation/Guarded.h"
#include "foundation/MCPersistanceMaster2.h"
#include "foundation/MCToolBox2.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/gui/WindowSystem.h"
#include "platform/text/Text.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/WindowCanvas.h"

// The host form exists from construction on, so text settings can be stored before CreateElement
// has run.
MCListBox::MCListBox() : host_(std::make_unique<MCListBoxForm>()) {}

MCListBox::~MCListBox() {
  // The filter holds a pointer to this object and must not outlive it. A negative number means
  // none is registered, as after UnloadAll.
  if (menuFilter_ >= 0 && plat::gui::running()) plat::gui::ws().removeFilter(menuFilter_);
}

// ---- list members

// The fields of a list fill file: a field ends at a comma or a line end; a
// field in double quotes may hold commas and is taken without its quotes.
// Fields are read as the system's Input # reads them: blanks before a field,
// and after an unquoted one, are not part of it, nor is anything between a
// closing quote and the next comma.
std::vector<std::string> listFillFields(const std::string& text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::vector<std::string> fields;
  std::string field;
  // quoted is true inside the quotes, wasQuoted from the opening quote to the end of the field,
  // and any once the field has been started. Example: one, "a, b" x,,two gives the four fields one
  // / a, b / (empty) / two.
  bool quoted = false, wasQuoted = false, any = false;
  auto end = [&] {
    // Only unquoted fields lose their trailing blanks; blanks inside quotes belong to the text.
    if (!wasQuoted)
      while (!field.empty() && blank(field.back())) field.pop_back();
    // A field that was never started is not stored. Blank lines therefore add nothing, and neither
    // does the second character of a CR LF pair.
    if (any) fields.push_back(field);
    field.clear();
    any = wasQuoted = false;
  };
  for (char c : text) {
    const bool lineEnd = c == '\n' || c == '\r';
    // Inside quotes a comma is ordinary text, but a line end still gets through to the branch
    // below.
    if (quoted && !lineEnd) {
      if (c == '"')
        quoted = false;
      else
        field += c;
    } else if (c == ',') {
      // A comma proves that there was a field before it, even an empty one: a,,b gives three
      // fields. A comma right before a line end adds no further field.
      any = true;
      end();
    } else if (lineEnd) {
      // A quote left open ends with its line, so it cannot swallow the lines that follow.
      quoted = false;
      end();
    } else if (wasQuoted || (field.empty() && blank(c))) {
      // Must be tested before the opening quote, so that a second quoted piece after a closing
      // quote is skipped as well.
      continue;
    } else if (c == '"' && field.empty()) {
      // Setting any here makes an empty pair of quotes count as an empty field. A quote in the
      // middle of a field is kept as a character.
      quoted = wasQuoted = any = true;
    } else {
      field += c;
      any = true;
    }
  }
  // Stores the last field when the text does not end with a line end.
  end();
  return fields;
}

int32_t MCListBox::FillListByTextfile(const std::string& path) {
  std::string bytes;
  // A file that cannot be read adds nothing and says so.
  if (!list() || !plat::files::readAll(path, bytes)) return -1;
  int32_t added = 0;
  for (const std::string& f : listFillFields(plat::text::fromCodePage(bytes)))
    if (list()->addString(f) >= 0) ++added;
  // Only entries the list accepted are counted. An empty file gives 0, which keeps it apart from
  // the -1 of an unreadable one.
  return added;
}

int32_t MCListBox::FillListByScanDir(const std::string& pattern, bool, const std::string&) {
  // Without a list or a toolbox nothing is scanned, and the 0 looks the same as a scan without
  // matches.
  if (!list() || !tool_) return 0;
  int32_t added = 0;
  for (const std::string& name : tool_->FileScanNames(pattern))
    if (list()->addString(name) >= 0) ++added;
  return added;
}

int32_t MCListBox::AddToList(const std::string& text) {
  if (!list()) return 0;
  list()->addString(text);
  // Returns the new number of entries, not the index of the added one.
  return list()->count();
}

// Returns the removed index itself, or -1 when nothing was removed.
int32_t MCListBox::RemoveFromList(int32_t entry) { return list() && list()->deleteString(entry) ? entry : -1; }

int32_t MCListBox::ResetList() {
  // Deletes from the end, so the remaining entries keep their index throughout.
  if (list())
    while (list()->count() > 0) list()->deleteString(list()->count() - 1);
  return 0;
}

int32_t MCListBox::scrollTo(int32_t top) {
  if (list()) list()->setTopIndex(top);
  return 0;
}

int32_t MCListBox::SetTopElement(const skin::Variant& entry) {
  // An empty list has nothing to bring to the top.
  if (!list() || list()->count() == 0) return 0;
  const auto n = entry.isNumber() ? std::optional<double>(entry.number()) : plat::text::parseNumber(entry.text());
  // Fractions are cut off, so 2.7 scrolls to entry 2. A text that does not parse as a number
  // leaves the list where it is.
  return n ? scrollTo(static_cast<int32_t>(*n)) : 0;
}

int32_t MCListBox::SetTopElementUp(int32_t step) {
  const int32_t n = GetElementNumber();
  // Needed for the loop below: with n = 0, adding n would never lift a negative t.
  if (n == 0) return 0;
  // Steps past the first entry wrap round to the end. With 10 entries, top 2 and step 5, t is -3
  // and becomes 7. The loop also covers steps longer than the list.
  int32_t t = GetTopIndex() - step;
  while (t < 0) t += n;
  return scrollTo(t);
}

int32_t MCListBox::SetTopElementDown(int32_t step) {
  const int32_t n = GetElementNumber();
  if (n == 0) return 0;
  // The mirror image of SetTopElementUp: with 10 entries, top 8 and step 5, t is 13 and becomes 3.
  int32_t t = GetTopIndex() + step;
  while (t > n - 1) t -= n;
  return scrollTo(t);
}

std::string MCListBox::GetTopelement() { return list() ? list()->text(list()->topIndex()) : std::string(); }

int32_t MCListBox::GetTopIndex() { return list() ? list()->topIndex() : 0; }

int32_t MCListBox::GetElementsVisible() { return host_->elementsvisible; }

int32_t MCListBox::GetElementNumber() { return list() ? list()->count() : 0; }

std::string MCListBox::GetElement(int32_t entry) { return list() ? list()->text(entry) : std::string(); }

std::string MCListBox::GetSelectedElement() { return list() ? list()->text(list()->currentIndex()) : std::string(); }

int32_t MCListBox::GetSelectedIndex() { return list() ? list()->currentIndex() : -1; }

int32_t MCListBox::SetSelectedElement(int32_t entry, bool report) {
  // A negative entry stands for all entries, and report is then passed along with each of them.
  if (entry >= 0) {
    host_->SetSelectedIndex(entry, report);
  } else {
    for (int32_t i = 0; i < GetElementNumber(); ++i) host_->SetSelectedIndex(i, report);
  }
  return 0;
}

int32_t MCListBox::DeSelectElement(int32_t entry) {
  if (!list()) return 0;
  if (entry >= 0) {
    // Goes straight to the list and not through the host form, so there is no report to ask for.
    list()->setSelected(entry, false);
  } else {
    for (int32_t i = 0; i < list()->count(); ++i) list()->setSelected(i, false);
  }
  return 0;
}

// ---- text settings

void MCListBox::SetTEAlignment(const std::string& value, bool refresh) {
  host_->TEAlignment = value;
  // A caller changing several settings can pass false until the last one and refresh once.
  if (refresh) RefreshElement();
}

void MCListBox::SetTEBackcolor(const std::string& value, bool refresh) {
  host_->TEBackcolor = MCToolBox2().RGBHexen(value);
  if (refresh) RefreshElement();
}

void MCListBox::SetTEFont(const std::string& value, bool refresh) {
  host_->TEFont = value;
  if (refresh) RefreshElement();
}

void MCListBox::SetTEStyle(const std::string& value, bool refresh) {
  host_->TEStyle = value;
  if (refresh) RefreshElement();
}

void MCListBox::SetTEFontSize(int32_t value, bool refresh) {
  host_->TEFontSize = value;
  if (refresh) RefreshElement();
}

void MCListBox::SetTEForeColor(const std::string& value, bool refresh) {
  host_->TEForeColor = MCToolBox2().RGBHexen(value);
  if (refresh) RefreshElement();
}

int32_t MCListBox::RefreshElement() {
  host_->RefreshLB();
  return 0;
}

// ---- element contract

void MCListBox::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);  // 1
  // Without a record no host window is created.
  if (!record) return;
  const MCTransferbutton& tb = *record;
  makePictures(args, tb);                                                                             // 2
  guarded([&] { BStatus(startState(tb)); });                                                          // 3
  MCListBoxForm& h = *host_;                                                                          // 5
  copyRecordTables(tb, elementIndex_, false, [&](const std::string& key, const std::string& value) {  // 4, 6
    namespace t = plat::text;
    // A key the host form takes as a text setting is finished here and is not compared with the
    // names below.
    if (h.takeTextSpecial(key, value)) return;
    if (t::equalsNoCase(key, "MULTISELECT")) {
      // Only TRUE has an effect; other values leave the flag as it was.
      if (t::equalsNoCase(value, "TRUE")) multiSelect_ = true;
    } else if (t::equalsNoCase(key, "INTEGRALITEM")) {
      if (t::equalsNoCase(value, "TRUE")) integralHeight_ = true;
    } else if (t::equalsNoCase(key, "CONTEXTMENU") && interface_ && interface_->MakeContextMenu) {
      // A menu whose record is missing is still made, with no entries.
      const MCTransferbutton* menuRecord = args.buttoncoll ? args.buttoncoll->find(value) : nullptr;
      menu_ = interface_->MakeContextMenu(menuRecord ? *menuRecord : MCTransferbutton{}, this);
    }
  });
  // The record asks for whole items, the host for full height, so the flag is turned round. This
  // and the settings below must be in place before the host's CreateElement runs.
  h.FullHeight = !integralHeight_;  // 7
  h.multiSelect = multiSelect_;
  h.fillTextDefaults("ARIAL");                              // 8
  h.CreateElement(this, tool_, interface_, elementIndex_);  // 9
  if (menu_ && plat::gui::running())
    menuFilter_ = plat::gui::ws().addFilter(0, [this](plat::gui::Message& m, plat::gui::FilterPhase phase) {
      // Reacts to a right click only when it lands in a window below the host window. Menu and
      // window are checked at each message, since they can be gone by then.
      if (phase != plat::gui::FilterPhase::After || m.type != plat::gui::MessageType::MouseDown ||
          m.buttons != plat::gui::button::Right || !menu_ || !host_->hwnd() ||
          !plat::gui::ws().isDescendant(host_->hwnd(), m.hwnd))
        return false;
      menu_->ShowContext(m.screenX, m.screenY);
      return false;
    });
}

void MCListBox::UnloadAll() {
  // The filter goes first because it uses the menu and the host window, which are released next.
  if (menuFilter_ >= 0 && plat::gui::running()) plat::gui::ws().removeFilter(menuFilter_);
  // Keeps the destructor from removing the same filter again.
  menuFilter_ = -1;
  if (menu_) menu_->UnloadAll();
  menu_.reset();
  if (host_) host_->UnloadAll();
  releaseAll();
}

void MCListBox::Paint() {
  const plat::gui::Hwnd window = host_->hwnd();
  if (!window || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  guarded([&] {
    // Moves the window to the top without activating it. NoSize makes the two zeros for width and
    // height irrelevant.
    ws.setWindowPos(window, plat::gui::HwndTop, BLeft, BTop, 0, 0,  // 1
                    plat::gui::swp::NoActivate | plat::gui::swp::NoSize);
  });
  guarded([&] { adoptHostWindow(window, canvas_); });  // 2
  guarded([&] {                                        // 3
    // Only Passive shows the window and only Invisible hides it; in other states its visibility
    // stays as it is.
    if (state_ == ElementState::Passive) ws.show(window, true);
    if (state_ != ElementState::Invisible) return;
    ws.show(window, false);
    paintInvisible();
  });
}
