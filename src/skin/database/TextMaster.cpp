/*
 * Fills a text store from a resource file and answers lookups by key. ReadTexte gathers the lines
 * after a key as its text and hands each finished pair to store, which appends it and records its
 * number in the index. GetText and SetText go through that index, whose numbers are one higher
 * than the vector positions. GetText also logs what it was asked for, and WriteKonstListe writes
 * that log out.
 */
#include "skin/database/TextMaster.h"

#include "platform/files/Files.h"
#include "platform/text/Text.h"
#include "foundation/MCToolBox2.h"

namespace skin {

namespace {

// Only the second byte decides, so a text line such as "a_b" begins a new entry too.
bool isKey(std::string_view line) { return line.size() >= 2 && line[1] == '_'; }

}  // namespace

void TextStore::UnloadAll() {
  entries_.clear();
  index_.clear();
  requests_.clear();
  requests_.shrink_to_fit();
  unloaded_ = true;
}

int32_t TextStore::WriteKonstListe(std::string_view path) const {
  std::string out;
  for (const auto& key : requests_)
    if (isKey(key)) out += key + "\r\n";
  // A listing the skin's author asks for by a command that answers nothing:
  // one that could not be written is simply not there to read.
  static_cast<void>(plat::files::writeAll(path, plat::text::toCodePage(out)));
  return 0;
}

int32_t TextStore::WriteTexte(std::string_view path) const {
  std::string out;
  for (const auto& e : entries_) out += e.key + "\r\n" + e.text + "\r\n";
  // As the key list: the author's listing, not there when it could not be written.
  static_cast<void>(plat::files::writeAll(path, plat::text::toCodePage(out)));
  return int32_t(entries_.size());
}

void TextStore::store(const std::string& key, const std::string& text, const std::string& fileName) {
  // A key that has no text in the file is not stored, so looking it up does not find an empty
  // text.
  if (key.empty() || text.empty()) return;
  entries_.push_back({text, key});
  // The size after the push is the new entry's number: the first entry gets 1, and lookups take
  // only numbers above 0 as found.
  if (!index_.add(key, int32_t(entries_.size()))) reportError(fileName);
}

int32_t TextStore::ReadTexte(std::string_view TextPath) {
  if (unloaded_ || !toolBox_->CheckFile(TextPath)) return -1;
  const std::string fileName = toolBox_->FindFile(TextPath);
  std::string bytes;
  if (!plat::files::readAll(TextPath, bytes)) {
    reportError(fileName);
    return GetTextCount();
  }
  std::string key;
  std::string text;
  for (const std::string& line : plat::text::splitLines(plat::text::fromCodePage(bytes))) {
    if (isKey(line)) {
      store(key, text, fileName);
      // Lines before the first key belong to no key and are dropped.
      text.clear();
      key = line;
    } else if (text.empty()) {
      // Blank lines ahead of the text leave it empty and vanish, while later ones are kept: "",
      // "x", "", "y" become "x", an empty line and "y".
      text = line;
    } else {
      text += "\r\n" + line;
    }
  }
  // No key follows the last entry, so the loop has not stored it yet.
  store(key, text, fileName);
  return GetTextCount();
}

int32_t TextStore::SetText(std::string_view Textkonstante, std::string_view TextValue) {
  if (const int32_t at = index_.find(Textkonstante); at > 0) {
    entries_[std::size_t(at - 1)].text = std::string(TextValue);
    return at;
  }
  entries_.push_back({std::string(TextValue), std::string(Textkonstante)});
  index_.add(Textkonstante, int32_t(entries_.size()));
  return int32_t(entries_.size());
}

std::string TextStore::GetText(std::string_view Textkonstante) {
  if (!unloaded_) requests_.emplace_back(Textkonstante);
  const int32_t at = index_.find(Textkonstante);
  return at > 0 ? entries_[std::size_t(at - 1)].text : std::string(Textkonstante);
}

std::vector<std::string> TextStore::keys() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const Entry& e : entries_) out.push_back(e.key);
  return out;
}

}  // namespace skin

void MCTextMaster::reportError(const std::string& fileName) {
  if (interface_ != nullptr && interface_->spy()) interface_->writeAuthorDebug("Error in " + fileName);
}

void UB_TextMaster::reportError(const std::string& fileName) {
  if (trace_ != nullptr) trace_->trace("Error in " + fileName);
}
