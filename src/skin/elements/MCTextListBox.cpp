/*
 * Keeps a list of texts and shows one of them at a time in the text overlay of its passive
 * picture. Entries are numbered from 1, and top_ holds the number last chosen. Selecting and
 * stepping go through show, which sets top_, hands the entry to the overlay and paints; a fill
 * that finds entries ends there too. The list exists from CreateElement to UnloadAll, and outside
 * that span it counts as empty. The text settings are written straight into the overlay's fields.
 */
#include "skin/elements/MCTextListBox.h"

#include <cmath>

#include "foundation/Guarded.h"
#include "foundation/MCToolBox2.h"
#include "platform/files/Files.h"
#include "platform/text/Text.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/MCListBox.h"
#include "skin/elements/MCText.h"

namespace {

// One style word and its number. Words are compared whole and without regard to case, so "bold"
// gives 1 and "Bold Italic" gives nothing. The empty word is listed as 0, so an empty STYLE sets
// the plain style instead of being skipped.
struct StyleWord {
  const char* word;
  int32_t number;
};

// The overlay's style numbers by whole style word.
constexpr StyleWord kStyleWords[] = {
    {"Normal", 0},
    {"standard", 0},
    {"", 0},
    {"Bold", 1},
    {"Italic", 2},
    {"Underline", 3},
    {"BoldItalic", 4},
    {"BoldUnderline", 5},
    {"BoldItalicUnderline", 6},
    {"ItalicUnderline", 7},
};

// A text holding a whole number, as BASIC converts it; nothing for another.
std::optional<int32_t> wholeNumber(const std::string& text) {
  const auto n = plat::text::parseNumber(text);
  if (!n) return std::nullopt;
  return plat::text::toInt32(*n);
}

}  // namespace

MCTextListBox::MCTextListBox() = default;

MCTextListBox::~MCTextListBox() = default;

// No value for an unknown word, kept apart from the valid 0, so that CreateElement can leave the
// style as it is.
std::optional<int32_t> MCTextListBox::styleNumber(const std::string& word) {
  for (const StyleWord& s : kStyleWords)
    if (plat::text::equalsNoCase(word, s.word)) return s.number;
  return std::nullopt;
}

// Looked up anew at each call because the text belongs to the passive picture; null without that
// picture or without a text on it, so callers check first.
MCText* MCTextListBox::overlay() const { return pictures_.passive ? pictures_.passive->Text() : nullptr; }

// ---- list members

int32_t MCTextListBox::FillListByTextfile(const std::string& path) {
  if (!entries_) return 0;
  std::string bytes;
  // A file that cannot be read leaves the list as it was and says so.
  if (!plat::files::readAll(path, bytes)) return -1;
  entries_->clear();
  // The bytes are decoded from the code page as a whole before they are split into entries.
  for (std::string& field : listFillFields(plat::text::fromCodePage(bytes))) entries_->push_back(std::move(field));
  showFirst();
  return static_cast<int32_t>(entries_->size());
}

int32_t MCTextListBox::FillListByScanDir(const std::string& pattern, bool, const std::string&) {
  if (!entries_) return 0;
  entries_->clear();
  // The old entries are already gone here, so without tool_ the list ends up empty and the answer
  // is 0.
  if (tool_) *entries_ = tool_->FileScanNames(pattern);
  showFirst();
  return static_cast<int32_t>(entries_->size());
}

int32_t MCTextListBox::AddToList(const std::string& text) {
  if (!entries_) return 0;
  // Adding neither paints nor moves top_. The count returned is also the number of the new entry.
  entries_->push_back(text);
  return static_cast<int32_t>(entries_->size());
}

int32_t MCTextListBox::RemoveFromList(int32_t entry) {
  if (!entries_ || entry < 1 || entry > GetElementNumber()) return -1;
  // Entry 1 sits at position 0. The entries behind the removed one each move down by one number.
  entries_->erase(entries_->begin() + (entry - 1));
  return entry;
}

void MCTextListBox::ResetList() {
  if (!entries_) return;
  entries_->clear();
  // The overlay is blanked by hand, since show leaves its text alone when an index has no entry.
  if (MCText* t = overlay()) t->TText("");
  Paint();
}

void MCTextListBox::show(int32_t index) {
  // The index is kept even when it has no entry: with 3 entries and index 9 the old text stays on
  // show, and GetTopelement then answers an empty string.
  top_ = index;
  // An index without entry leaves the text shown as it was.
  if (MCText* t = overlay(); t && index >= 1 && index <= GetElementNumber()) t->TText(GetElement(index));
  Paint();
}

// A fill shows its first entry; an empty one still sets the top index to 1
// and leaves the text shown as it was.
void MCTextListBox::showFirst() {
  if (GetElementNumber() == 0)
    top_ = 1;
  else
    SetTopElement(skin::Variant(int32_t{1}));
}

int32_t MCTextListBox::SetTopElement(const skin::Variant& entry) {
  // An empty list has nothing to show.
  if (GetElementNumber() == 0) return 0;
  // The entry may come as a number or as a text holding one, so 2 and "2" choose the same. Other
  // text changes nothing, and the result is 0 either way.
  const auto n =
      entry.isNumber() ? std::optional<int32_t>(plat::text::toInt32(entry.number())) : wholeNumber(entry.text());
  if (n) show(*n);
  return 0;
}

// Stepping wraps around the entries; on an empty list there is nothing to
// wrap around and the top index stays.
int32_t MCTextListBox::SetTopElementUp(int32_t step) {
  const int32_t count = GetElementNumber();
  if (count == 0) return 0;
  // Computed in 64 bits, as top_ minus a large step could overflow 32.
  int64_t t = int64_t{top_} - step;
  // Adds just enough whole rounds to come back into 1..count. With 5 entries, top_ 1 and step 1
  // give 0, one round is added and entry 5 shows; top_ 2 and step 9 give -7, two rounds are added
  // and entry 3 shows.
  if (t <= 0) t += (-t / count + 1) * int64_t{count};
  show(static_cast<int32_t>(t));
  return 0;
}

int32_t MCTextListBox::SetTopElementDown(int32_t step) {
  const int32_t count = GetElementNumber();
  if (count == 0) return 0;
  int64_t t = int64_t{top_} + step;
  // The t - 1 makes a multiple of count land on the last entry instead of 0. With 5 entries, 6
  // becomes 1 and 10 becomes 5.
  if (t > count) t -= ((t - 1) / count) * int64_t{count};
  show(static_cast<int32_t>(t));
  return 0;
}

std::string MCTextListBox::GetTopelement() { return GetElement(top_); }

// Answers what the overlay holds, which can differ from GetTopelement when top_ has no entry.
std::string MCTextListBox::ShownText() const { return overlay() ? overlay()->TText() : std::string(); }

int32_t MCTextListBox::GetElementNumber() { return entries_ ? static_cast<int32_t>(entries_->size()) : 0; }

std::string MCTextListBox::GetElement(int32_t entry) {
  // This check also covers a missing list: the count is then 0, no number passes, and entries_ is
  // not dereferenced.
  if (entry < 1 || entry > GetElementNumber()) return {};
  return (*entries_)[static_cast<std::size_t>(entry - 1)];
}

// ---- the overlay's text settings

void MCTextListBox::SetTEAlignment(const std::string& value, bool refresh) {
  MCText* t = overlay();
  const auto n = wholeNumber(value);
  if (t && n) t->Alignement = *n;
  refreshIf(refresh);
}

std::string MCTextListBox::GetTEAlignment() {
  return overlay() ? std::to_string(overlay()->Alignement) : std::string();
}

void MCTextListBox::SetTEFont(const std::string& value, bool refresh) {
  if (MCText* t = overlay()) t->TFont = value;
  refreshIf(refresh);
}

std::string MCTextListBox::GetTEFont() { return overlay() ? overlay()->TFont : std::string(); }

void MCTextListBox::SetTEStyle(const std::string& value, bool refresh) {
  MCText* t = overlay();
  // Takes the style as a number in text form, the form GetTEStyle answers: "1" sets bold, while
  // the word "Bold" leaves the style unchanged.
  const auto n = wholeNumber(value);
  if (t && n) t->style = *n;
  refreshIf(refresh);
}

std::string MCTextListBox::GetTEStyle() { return overlay() ? std::to_string(overlay()->style) : std::string(); }

void MCTextListBox::SetTEFontSize(int32_t value, bool refresh) {
  // With a size of 0 the overlay leaves the canvas's current font size in place when it draws.
  if (MCText* t = overlay()) t->TSize = value;
  refreshIf(refresh);
}

int32_t MCTextListBox::GetTEFontSize() { return overlay() ? overlay()->TSize : 0; }

void MCTextListBox::SetTEForeColor(const std::string& value, bool refresh) {
  if (MCText* t = overlay()) t->TColor = MCToolBox2().RGBHexen(value);
  refreshIf(refresh);
}

std::string MCTextListBox::GetTEForeColor() { return overlay() ? overlay()->TColor : std::string(); }

// ---- element contract

void MCTextListBox::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);  // 1, 2
  if (!record) return;
  const MCTransferbutton& tb = *record;
  // The pictures come first because the callback below writes into the overlay, which belongs to
  // the passive picture.
  makePictures(args, tb, true);                                                                       // 3
  guarded([&] { BStatus(startState(tb)); });                                                          // 4
  copyRecordTables(tb, elementIndex_, false, [&](const std::string& key, const std::string& value) {  // 5, 6
    namespace t = plat::text;
    MCText* text = overlay();
    if (!text) return;
    if (t::equalsNoCase(key, "FONT")) {
      // The overlay already has the font of its bitmap record, and an empty value keeps it. Size
      // and colour are likewise replaced only by a usable value.
      if (!value.empty()) text->TFont = value;
    } else if (t::equalsNoCase(key, "STYLE")) {
      if (const auto n = styleNumber(value)) text->style = *n;
    } else if (t::equalsNoCase(key, "FontSize")) {
      if (const auto n = plat::text::parseNumber(value)) text->TSize = plat::text::toInt32(*n);
    } else if (t::equalsNoCase(key, "ForeColor")) {
      if (!value.empty()) text->TColor = MCToolBox2().RGBHexen(value);
    }
  });
  // Starts an empty list, dropping the entries of an earlier creation. Until this point the fills
  // and AddToList answer 0 without storing anything.
  entries_.emplace();  // 7
}

void MCTextListBox::UnloadAll() {
  entries_.reset();
  releaseAll();
}

void MCTextListBox::Paint() {
  if (!canvas_) return;
  guarded([&] {
    // The picture with its text is drawn in the passive state alone, so an entry chosen in another
    // state appears at the first paint after the return to passive.
    if (state_ == ElementState::Passive && pictures_.passive)
      pictures_.passive->Paint(canvas_, this, 0, 0, false, true);
    paintInvisible();
  });
}
