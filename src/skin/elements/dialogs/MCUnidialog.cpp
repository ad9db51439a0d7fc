/*
 * Builds one file dialog from an element's specials, shows it and turns what happens in it into
 * commands for the interface object. ShowUniDialogSave pushes mode, user controls, title, filter
 * and the collected list entries into the control that the UniDialog host owns, then starts it.
 * Events come back through the widget's onEvent callback into DialogEvent, which sends them on
 * with BefehlDown. CreateElement has to run first, because it makes the host; after UnloadAll the
 * dialog methods find no host and do nothing.
 */
#include "skin/elements/dialogs/MCUnidialog.h"

#include "foundation/Guarded.h"
#include "platform/filedialog/FileDialog.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/database/TextMaster.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/FacadeValues.h"
#include "skin/elements/MCInterface.h"

namespace ui {

namespace text = plat::text;
using skin::Variant;

namespace {

std::string textOf(const Variant& v) { return skin::asText(v).value_or(""); }

// Accepts only text that is a whole number from end to end once trimmed: " 12 " gives 12, while
// "1.5" and "" give nothing. Callers then skip the setting, keep a former number or use -1.
std::optional<int32_t> wholeOf(const std::string& t) {
  const std::string s = text::trim(t);
  if (s.empty()) return std::nullopt;
  std::size_t used = 0;
  try {
    const long long n = std::stoll(s, &used);
    // stoll stops at the first character that fits no number, so used must equal the whole length;
    // for "12px" it is 2 of 4.
    if (used != s.size() || n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return int32_t(n);
  } catch (...) {
    return std::nullopt;
  }
}

plat::filedialog::UserControlType typeOf(const std::string& word) {
  using T = plat::filedialog::UserControlType;
  if (text::equalsNoCase(word, "Button")) return T::Button;
  if (text::equalsNoCase(word, "Edit")) return T::Edit;
  if (text::equalsNoCase(word, "CheckBox")) return T::CheckBox;
  if (text::equalsNoCase(word, "ComboBox")) return T::ComboBox;
  if (text::equalsNoCase(word, "ListBox")) return T::ListBox;
  return T::Static;
}

}  // namespace

// ---------------------------------------------------------------- the control

QB_UniDialog::QB_UniDialog() : widget_(std::make_unique<plat::filedialog::FileDialog>(plat::gui::ws())) {}
// Defined here because the header only declares FileDialog, and the unique_ptr needs the complete
// type to delete it.
QB_UniDialog::~QB_UniDialog() = default;

Variant QB_UniDialog::GetCurrentSelection(const Variant& id) {
  return Variant(widget_->getCurrentSelection(textOf(id)));
}
Variant QB_UniDialog::GetFileNameCount() { return Variant(widget_->fileNameCount()); }
Variant QB_UniDialog::GetFileName(const Variant& index) {
  return Variant(widget_->fileName(skin::asLong(index).value_or(-1)));
}
Variant QB_UniDialog::GetSelectedFileName() { return Variant(widget_->selectedFileName()); }
void QB_UniDialog::EndDialog(const std::string& how) { widget_->end(how); }
void QB_UniDialog::StartDialog() { widget_->start(); }
void QB_UniDialog::SetDefPathAndFile(const Variant& path) { widget_->setDefPathAndFile(textOf(path)); }
void QB_UniDialog::SetCheck(const Variant& id, bool checked) { widget_->setCheck(textOf(id), checked); }
Variant QB_UniDialog::GetText(const Variant& id) { return Variant(widget_->getText(textOf(id))); }
void QB_UniDialog::SetText(const Variant& id, const Variant& t) { widget_->setText(textOf(id), textOf(t)); }
void QB_UniDialog::SetInitialDirectory(const Variant& path) { widget_->setInitialDirectory(textOf(path)); }
std::optional<bool> QB_UniDialog::GetCheck(const Variant& id) { return widget_->getCheck(textOf(id)); }

void QB_UniDialog::SetDialogMode(bool open, bool multiSelection) { widget_->setDialogMode(open, multiSelection); }
void QB_UniDialog::ShowPlacesBar() { widget_->showPlacesBar(); }
void QB_UniDialog::SetDialogTitle(const std::string& title) { widget_->setTitle(title); }
void QB_UniDialog::SetFilter(const std::string& filter) { widget_->setFilter(filter); }
// The two texts and the flag say nothing to this control: a user control is
// its place, its size and its caption.
void QB_UniDialog::AddControl(const std::string& id, const std::string& type, int32_t n1, int32_t n2, int32_t n3,
                              int32_t n4, const std::string&, bool, const std::string&) {
  widget_->addControl(id, typeOf(type), n1, n2, n3, n4, "");
}
void QB_UniDialog::AddString(const std::string& id, const std::string& t) { widget_->addString(id, t); }
void QB_UniDialog::SetControlHeight(const std::string& id, int32_t height) { widget_->setControlHeight(id, height); }
void QB_UniDialog::SetCurrentSelection(const std::string& id, int32_t index) {
  widget_->setCurrentSelection(id, index);
}
void QB_UniDialog::SelectAllItems() { widget_->selectAllItems(); }

// ---------------------------------------------------------------- the host window

UniDialog::UniDialog() {
  control_.widget().onEvent = [this](const std::string& word, const std::string& parameter, int32_t number) {
    DialogEvent(word, parameter, number);
  };
}

// The callback holds a bare pointer to this host. Members are destroyed in reverse order, so name_
// and title_ go before control_; without this reset an event raised while the widget is torn down
// would reach DialogEvent with dead strings.
UniDialog::~UniDialog() { control_.widget().onEvent = nullptr; }

std::string UniDialog::Test() { return "1001QB_UniDialog"; }

// Asks the dialog first. When that gives no name, the answer is the file remembered at the last
// end with OK.
std::string UniDialog::GetSelectedFileName() {
  std::string answer;
  guarded([&] { answer = control_.widget().selectedFileName(); });
  return answer.empty() ? lastSelectedFile : answer;
}

void UniDialog::OKDialog() { control_.EndDialog("OK"); }
void UniDialog::KillDialog() { control_.EndDialog("CANCEL"); }

// Looks the event word up in the table and sends the matching command. For a host named "QB_Open",
// DIALOGEND with number 1 becomes "QB_UNIFDLG_DIALOGEND" with the value "OK". A word outside the
// table goes out unchanged, without prefix and with an empty value.
void UniDialog::DialogEvent(const std::string& word, const std::string& parameter, int32_t number) {
  struct Word {
    const char* event;
    const char* command;
  };
  static constexpr Word kWords[] = {
      {"DIALOGEND", "UNIFDLG_DIALOGEND"},         {"DIRECTORYCHANGED", "UNIFDLG_DIRCHANGED"},
      {"FILECHANGED", "UNIFDLG_FILECHANGED"},     {"BUTTONCLICK", "UNIFDLG_BUTTONCLICK"},
      {"CHECKBOXCLICK", "UNIFDLG_CHECKBOXCLICK"}, {"COMBOBOXCHANGE", "UNIFDLG_COMBOBOXCHANGE"},
      {"LISTBOXCHANGE", "UNIFDLG_LISTBOXCHANGE"}, {"DIALOGINITIALIZED", "UNIFDLG_DIALOGINITIALIZED"},
  };
  const std::string prefix = name_.size() >= 3 ? name_.substr(0, 3) : "UB_";
  std::string command = word;
  std::string value;
  for (const Word& w : kWords) {
    if (!text::equalsNoCase(word, w.event)) continue;
    command = prefix + w.command;
    const std::string_view e = w.event;
    if (e == "DIALOGEND") {
      if (interface_ != nullptr) interface_->findDialogName.clear();
      value = number == 1 ? "OK" : "CANCEL";
      // Stored before the command goes out, so a handler that asks for the file during BefehlDown
      // already finds it. A cancelled dialog leaves the earlier file in place.
      if (number == 1) guarded([&] { lastSelectedFile = control_.widget().selectedFileName(); });
    } else if (e == "DIRECTORYCHANGED" || e == "FILECHANGED" || e == "BUTTONCLICK") {
      value = parameter;
    } else if (e == "CHECKBOXCLICK") {
      value = number == 1 ? "CHECKED" : "UNCHECKED";
    } else if (e == "DIALOGINITIALIZED") {
      if (interface_ != nullptr) interface_->findDialogName = title_;
    }
    break;
  }
  // For a check box click the value already carries the new state, so the event's parameter
  // travels in the last argument.
  const std::string scroller = text::findNoCase(command, "CHECKBOXCLICK") != std::string::npos ? parameter : "";
  if (interface_ != nullptr) guarded([&] { interface_->BefehlDown(command, value, name_, 0, scroller); });
}

// ---------------------------------------------------------------- the element

MCUnidialog::MCUnidialog() {
  MAUSDOWNEVENT = false;
  ActiveElement = false;
}

MCUnidialog::~MCUnidialog() = default;

void MCUnidialog::CreateElement(const ElementCreateArgs& args) {
  texts_ = static_cast<MCTextMaster*>(args.textMasterobject);
  const MCTransferbutton* record = takeCreateArgs(args);
  if (record != nullptr) copyRecordTables(*record, 0, false);
  host_ = std::make_unique<UniDialog>();
  host_->SetName(BName);
}

void MCUnidialog::UnloadAll() {
  texts_ = nullptr;
  // The host lets go of the interface before it is destroyed, so an event raised on the way down
  // has no receiver.
  if (host_) guarded([&] { host_->UnloadAll(); });
  host_.reset();
  interface_ = nullptr;
  persistence_ = nullptr;
  tool_ = nullptr;
  tables_.clear();
}

Variant MCUnidialog::UniversalObjectBefehl(const std::string&, const skin::VariantList&) { return Variant(); }

// Looks the key up in the text master, else in the interface; with neither, the key itself serves
// as the text.
std::string MCUnidialog::text(const std::string& key) const {
  if (texts_ != nullptr) return texts_->GetText(key);
  if (interface_ != nullptr) return interface_->GetText(key);
  return key;
}

// Closes each key with the separator, the last one too, because ParseCntlNames needs it to find
// where a name ends.
std::string MCUnidialog::GetSpecialKeyList() const {
  std::string out;
  for (const auto& [key, value] : tables_.specials()) out += key + "%$%";
  return out;
}

// Collects the special keys that name controls of one type, ignoring case. With "Button_" and the
// list "TYP%$%Button_Ok%$%" the match is at 6 and the next separator at 15, so the name is the 9
// characters "Button_Ok".
int32_t MCUnidialog::ParseCntlNames(const std::string& typePrefix, std::vector<std::string>& names) const {
  names.clear();
  const std::string list = GetSpecialKeyList();
  std::size_t position = 0;
  for (;;) {
    const std::size_t found = text::findNoCase(list, typePrefix, position);
    if (found == std::string::npos) break;
    const std::size_t separator = list.find("%$%", found);
    if (separator == std::string::npos) break;
    names.push_back(list.substr(found, separator - found));
    position = separator;
  }
  return int32_t(names.size());
}

// Splits at each '%' and keeps empty parts, so positions stay fixed: "10%%30" gives three items
// with an empty one in the middle. Only an empty definition gives no items.
int32_t MCUnidialog::ParseCntlValues(const std::string& definition, std::vector<std::string>& items) {
  items.clear();
  if (definition.empty()) return 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t cut = definition.find('%', start);
    if (cut == std::string::npos) {
      items.push_back(definition.substr(start));
      break;
    }
    items.push_back(definition.substr(start, cut - start));
    start = cut + 1;
  }
  return int32_t(items.size());
}

// Creates the user controls of one type from their specials. A definition has eight parts: four
// numbers, a text, a flag, another text and the caption key, as in "10%20%80%24%a%TRUE%b%NONE".
void MCUnidialog::AddUserControls(const std::string&, const std::string& type, const std::vector<std::string>& names,
                                  int32_t count) {
  if (!host_) return;
  // A number that is no number keeps the one of the control before it in this run.
  int32_t numbers[4] = {0, 0, 0, 0};
  for (int32_t i = 0; i < count && i < int32_t(names.size()); ++i) {
    std::vector<std::string> items;
    // A definition with more or fewer parts is skipped whole, before it can change the carried
    // numbers.
    if (ParseCntlValues(GetSpecialValue(names[std::size_t(i)]), items) != 8) continue;
    for (int k = 0; k < 4; ++k)
      if (const auto n = wholeOf(items[std::size_t(k)])) numbers[k] = *n;
    const bool flag = text::equalsNoCase(items[5], "TRUE");
    const std::string caption = text::equalsNoCase(items[7], "NONE") ? std::string() : text(items[7]);
    guarded([&] {
      host_->control().AddControl(names[std::size_t(i)], type, numbers[0], numbers[1], numbers[2], numbers[3], items[4],
                                  flag, items[6]);
    });
    // Has to follow AddControl, which creates the control under this id with an empty caption.
    guarded([&] { host_->control().SetText(Variant(names[std::size_t(i)]), Variant(caption)); });
  }
}

// Sets the dialog up from the specials and starts it. Despite the name it serves both modes: TYP
// decides, and anything but OPEN means saving.
void MCUnidialog::ShowUniDialogSave() {
  if (!host_) return;
  QB_UniDialog& control = host_->control();
  // The host has no interface until this line, and without one DialogEvent drops its commands.
  host_->SetComObject(interface_);
  host_->SetName(BName);
  auto special = [&](const char* key) { return GetSpecialValue(key); };
  const bool open = text::equalsNoCase(special("TYP"), "OPEN");
  const bool multi = text::equalsNoCase(special("MULTISELECTION"), "YES");
  std::string filter = text(special("FILTER"));
  if (filter.empty()) filter = "All files (*.*)|*.*||";
  title_ = special("TITEL").empty() ? std::string() : text(special("TITEL"));
  const bool places = text::equalsNoCase(special("PLACESBAR"), "YES");
  guarded([&] { control.SetDialogMode(open, multi); });
  for (const char* type : {"Static", "Button", "Edit", "CheckBox", "ComboBox", "ListBox"}) {
    std::vector<std::string> names;
    const int32_t count = ParseCntlNames(std::string(type) + "_", names);
    guarded([&] { AddUserControls(BName, type, names, count); });
  }
  if (places) guarded([&] { control.ShowPlacesBar(); });
  guarded([&] { control.SetDialogTitle(title_); });
  // The host needs its own copy before StartDialog, because DialogEvent hands it to the interface
  // as findDialogName when the dialog is initialized.
  host_->SetTitle(title_);
  guarded([&] { control.SetFilter(filter); });
  // The collected settings come after the controls they name, and strings before selections,
  // because an index needs the entries it points to. The lists are not emptied here, so they apply
  // again at the next showing until ResetAddstrings is called.
  for (std::size_t i = 1; i < heights_.size(); ++i)
    if (const auto n = wholeOf(heights_[i].value)) guarded([&] { control.SetControlHeight(heights_[i].id, *n); });
  for (std::size_t i = 1; i < addStrings_.size(); ++i)
    guarded([&] { control.AddString(addStrings_[i].id, addStrings_[i].value); });
  for (std::size_t i = 1; i < selections_.size(); ++i)
    if (const auto n = wholeOf(selections_[i].value))
      guarded([&] { control.SetCurrentSelection(selections_[i].id, *n); });
  guarded([&] { control.StartDialog(); });
  // Sent once StartDialog has returned, under the plain word without the owner prefix that
  // DialogEvent adds.
  if (interface_ != nullptr) guarded([&] { interface_->BefehlDown("UNIFDLG_DIALOGLOADED", "", BName, 0, ""); });
}

// Found by the dialog's own window: its caption is not known before the first showing.
Variant MCUnidialog::GetDialogHwnd() {
  if (!host_) return Variant(int32_t{0});
  return Variant(int32_t(host_->control().widget().hwnd()));
}

void MCUnidialog::KillDialogByCancel() {
  if (host_) guarded([&] { host_->KillDialog(); });
}

void MCUnidialog::KillDialogByOK() {
  if (host_) guarded([&] { host_->OKDialog(); });
}

void MCUnidialog::DialogSelectAll() {
  if (host_) guarded([&] { host_->control().SelectAllItems(); });
}

// Shrinks to one entry, not to none: the loops in ShowUniDialogSave start at 1, so in an empty
// list the next entry added would land at 0 and be skipped.
void MCUnidialog::ResetAddstrings() {
  addStrings_.resize(1);
  heights_.resize(1);
  selections_.resize(1);
}

// Only collects; the entry reaches the dialog in ShowUniDialogSave. The same holds for heights and
// selections, whose numbers are checked there.
void MCUnidialog::AddAddString(const Variant& id, const Variant& t) { addStrings_.push_back({textOf(id), textOf(t)}); }
void MCUnidialog::AddControlHeight(const Variant& id, const Variant& height) {
  heights_.push_back({textOf(id), textOf(height)});
}
void MCUnidialog::AddCurrentSelection(const Variant& id, const Variant& selection) {
  selections_.push_back({textOf(id), textOf(selection)});
}

// Runs one command given by word, ignoring case. ADDSTRING, SETCOMBOSCROLLHEIGHT and
// SETCURRENTSELECTION only fill the lists for the next ShowUniDialogSave, while the words that
// name a control's text or check state act on it at once. GETCHECK answers UNCHECKED when there is
// no check state, and SETCHECK clears the box for any text but CHECKED. Unknown words return an
// empty Variant.
Variant MCUnidialog::UniversalBefehlAusführenMod(const std::string& word, const std::string& p1, const std::string& p2,
                                                 const std::string&, const std::string&) {
  if (!host_) return Variant();
  QB_UniDialog& c = host_->control();
  auto is = [&](const char* w) { return text::equalsNoCase(word, w); };
  if (is("SETTEXT"))
    c.SetText(Variant(p1), Variant(p2));
  else if (is("GETTEXT"))
    return c.GetText(Variant(p1));
  else if (is("SETCHECK"))
    c.SetCheck(Variant(p1), text::equalsNoCase(p2, "CHECKED"));
  else if (is("GETCHECK"))
    return Variant(c.GetCheck(Variant(p1)).value_or(false) ? "CHECKED" : "UNCHECKED");
  else if (is("SETDEFPATHANDFILE"))
    c.SetDefPathAndFile(Variant(p1));
  else if (is("STARTDIALOG"))
    c.StartDialog();
  else if (is("ENDDIALOG"))
    c.EndDialog("CANCEL");
  else if (is("GETSELECTEDFILENAME"))
    return c.GetSelectedFileName();
  else if (is("GETFILENAMECOUNT"))
    return c.GetFileNameCount();
  else if (is("GETFILENAME"))
    return c.GetFileName(Variant(wholeOf(p1).value_or(-1)));
  else if (is("ResetAddstring"))
    ResetAddstrings();
  else if (is("ADDSTRING"))
    AddAddString(Variant(p1), Variant(p2));
  else if (is("SETCOMBOSCROLLHEIGHT"))
    AddControlHeight(Variant(p1), Variant(p2));
  else if (is("SETCURRENTSELECTION"))
    AddCurrentSelection(Variant(p1), Variant(p2));
  else if (is("GETCURRENTSELECTION"))
    return c.GetCurrentSelection(Variant(p1));
  else if (is("SETDEFDIRECTORY"))
    c.SetInitialDirectory(Variant(p1));
  return Variant();
}

// Knows just three words. Starting the dialog here uses the settings it already has; the specials
// and the collected lists are not read again.
Variant MCUnidialog::UniFileDlgBefehlDownAusführen(const std::string& word, const std::string& value) {
  if (!host_) return Variant();
  const std::string w = text::toUpper(word);
  if (w == "UNIFDLG_SETINITIALDIRECTORY")
    host_->control().SetInitialDirectory(Variant(value));
  else if (w == "UNIFDLG_SETDEFPATHANDFILE")
    host_->control().SetDefPathAndFile(Variant(value));
  else if (w == "UNIFDLG_STARTDIALOG")
    host_->control().StartDialog();
  return Variant();
}

std::string MCUnidialog::Test(const std::string& t) { return (host_ ? host_->Test() : std::string()) + t; }

}  // namespace ui
