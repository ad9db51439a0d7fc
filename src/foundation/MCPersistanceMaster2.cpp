#include "foundation/MCPersistanceMaster2.h"

#include <algorithm>
#include <vector>

#include "platform/files/Files.h"
#include "platform/files/WholeRead.h"
#include "platform/text/Text.h"

namespace files = plat::files;
namespace text = plat::text;

namespace {

constexpr std::string_view kGroupNames[] = {"Preset",  "Globale", "Mix",   "PresetSpecial", "Gruppe1",
                                            "Gruppe2", "Gruppe3", "Hyper", "User1",         "User2"};
constexpr char kEscapedLine = '~';
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Byte length of the UTF-8 character that starts with `lead` (1 for a stray byte).
std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

bool needsEscape(std::string_view ch) {
  if (ch == "%" || ch == "\r" || ch == "\n") return true;
  return text::fromCp1252(text::toCp1252(ch)) != ch;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool hasEscapeNeed(std::string_view groupText) {
  // Double quotes need nothing: only a line's first and last quote are taken off.
  if (groupText.find_first_of("\r\n") != std::string_view::npos) return true;
  return text::fromCp1252(text::toCp1252(groupText)) != groupText;
}

}  // namespace

MCPersistanceMaster2::MCPersistanceMaster2() : toolBox_(std::make_unique<MCToolBox2>()) {}

std::string MCPersistanceMaster2::GetPersistanceString(int32_t group) const {
  return validGroup(group) ? groupText(group) : std::string();
}

void MCPersistanceMaster2::SetPersistanceString(int32_t group, std::string_view value) {
  if (validGroup(group)) groupText(group) = std::string(value);
}

int32_t MCPersistanceMaster2::CPersistenz(std::string_view groupName) const {
  for (int32_t i = 0; i < kGroupCount; ++i) {
    if (text::equalsNoCase(groupName, kGroupNames[i])) return i + 1;
  }
  return 0;
}

int32_t MCPersistanceMaster2::WriteIni(std::string_view path) {
  std::string bytes;
  for (const std::string& group : groups_) {
    bytes += encodeIniLine(group);
    bytes += "\r\n";
  }
  lastWriteOk_ = !path.empty() && files::writeAll(path, bytes);
  return 1;
}

int32_t MCPersistanceMaster2::ReadIni(std::string_view path) {
  const bool exists = toolBox_ ? toolBox_->CheckFile(path) : MCToolBox2().CheckFile(path);
  if (!exists) return -1;
  std::string bytes;
  if (files::readWithin(path, kMostIniBytes, bytes) == files::WholeRead::TooLarge) {
    readLongIni(path);
    return 1;
  }
  const std::vector<std::string> lines = text::splitLines(bytes);
  for (std::size_t i = 0; i < lines.size() && i < groups_.size(); ++i) groups_[i] = decodeIniLine(lines[i]);
  return 1;
}

// A settings file is a few kilobytes. One grown past all measure (a text
// kept that was a sound taken for one) is read a block at a time, and a
// group's line longer than a group can be is passed over, that group left
// empty: the others are kept, and the start neither waits for nor holds it.
void MCPersistanceMaster2::readLongIni(std::string_view path) {
  const std::shared_ptr<const files::FileReader> in = files::FileReader::open(path);
  if (in == nullptr) return;
  std::size_t group = 0;
  std::string line;
  bool overlong = false, afterCr = false;
  const auto endLine = [&] {
    if (group < groups_.size()) groups_[group] = overlong ? std::string() : decodeIniLine(line);
    ++group;
    line.clear();
    overlong = false;
  };
  std::string block(std::size_t(1) << 20, '\0');
  for (uint64_t at = 0; at < in->size() && group < groups_.size(); at += block.size()) {
    const std::size_t count = static_cast<std::size_t>(std::min<uint64_t>(block.size(), in->size() - at));
    if (!in->readAt(at, block.data(), count)) return;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = block[i];
      const bool lf = c == '\n';
      if (c == '\r' || (lf && !afterCr)) endLine();
      afterCr = c == '\r';
      if (c == '\r' || lf) continue;
      if (line.size() < kMostIniBytes)
        line += c;
      else
        overlong = true;
    }
  }
  if (!line.empty() || overlong) endLine();
}

int32_t MCPersistanceMaster2::SetPersistantValue(int32_t group, std::string_view key, std::string_view value) {
  StorePersistantValue(group, key, value);
  return 1;
}

std::string MCPersistanceMaster2::GetPersistantValue(std::string_view key, int32_t group) const {
  return FindPersistantValue(group, key);
}

void MCPersistanceMaster2::UnloadAll() {
  toolBox_.reset();
  for (std::string& group : groups_) group.clear();
}

namespace {

// Views into a group text (or into the caller's own strings): a group can
// hold a text of megabytes, which is never copied to read or change one entry.
struct Entry {
  std::string_view key;
  std::string_view value;
};

// A value holding "°_" would end its entry early (with the end marker after
// it, "50%°_" reads back as "50"): such a value, and one that begins like an
// escaped one, is kept as "°~" and its bytes with "%" and "°" written as %XX,
// so that it holds no "°" at all. Other values stand as they are, as the
// files of earlier versions hold them.
constexpr std::string_view kDegree = "\xC2\xB0";
constexpr std::string_view kEscapedValue = "\xC2\xB0~";  // "°~"

std::string storedValue(std::string_view value) {
  if (value.find(std::string(kDegree) + "_") == std::string_view::npos && !value.starts_with(kEscapedValue))
    return std::string(value);
  std::string out(kEscapedValue);
  for (std::size_t i = 0; i < value.size(); ++i) {
    const bool degree = value.substr(i).starts_with(kDegree);
    if (!degree && value[i] != '%') {
      out += value[i];
      continue;
    }
    for (const char byte : degree ? kDegree : std::string_view("%")) {
      const auto b = static_cast<unsigned char>(byte);
      out += '%';
      out += kHexDigits[b >> 4];
      out += kHexDigits[b & 0xF];
    }
    if (degree) ++i;
  }
  return out;
}

std::string readValue(std::string_view stored) {
  if (!stored.starts_with(kEscapedValue)) return std::string(stored);
  stored.remove_prefix(kEscapedValue.size());
  std::string out;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const int hi = stored[i] == '%' && i + 2 < stored.size() ? hexValue(stored[i + 1]) : -1;
    const int lo = hi >= 0 ? hexValue(stored[i + 2]) : -1;
    if (lo >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += stored[i];
    }
  }
  return out;
}

// Calls `each` with the entries of a group text in order until it returns
// true. A piece without a separator is no entry, and the last one may have
// lost its end marker (a hand-edited or cut file).
template <typename Each>
void walkEntries(std::string_view g, Each each) {
  constexpr std::string_view sep = MCPersistanceMaster2::kSeparator;
  constexpr std::string_view end = MCPersistanceMaster2::kEndMarker;
  while (!g.empty()) {
    const std::size_t marker = g.find(end);
    const std::string_view piece = g.substr(0, marker);
    g = marker == std::string_view::npos ? std::string_view() : g.substr(marker + end.size());
    const std::size_t s = piece.find(sep);
    if (s != std::string_view::npos && each(Entry{piece.substr(0, s), piece.substr(s + sep.size())})) return;
  }
}

std::vector<Entry> entriesOf(std::string_view g) {
  std::vector<Entry> entries;
  walkEntries(g, [&](const Entry& e) {
    entries.push_back(e);
    return false;
  });
  return entries;
}

bool endsWithNoCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text::equalsNoCase(text.substr(text.size() - tail.size()), tail);
}

// The first entry under the key, or under a longer key ending with it.
std::vector<Entry>::iterator entryFor(std::vector<Entry>& entries, std::string_view key) {
  return std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return endsWithNoCase(e.key, key); });
}

}  // namespace

std::string MCPersistanceMaster2::FindPersistantValue(int32_t group, std::string_view key) const {
  if (!validGroup(group)) return {};
  // Read on every pass of the loop for some keys: the group is walked, not listed.
  std::string value;
  walkEntries(groupText(group), [&](const Entry& e) {
    if (!endsWithNoCase(e.key, key)) return false;
    value = readValue(e.value);
    return true;
  });
  return value;
}

void MCPersistanceMaster2::StorePersistantValue(int32_t group, std::string_view key, std::string_view value) {
  if (!validGroup(group)) return;
  // Compared as written: a name corrected only in its letter case is stored too.
  if (value == FindPersistantValue(group, key)) return;
  std::vector<Entry> entries = entriesOf(groupText(group));
  // A match inside a longer key ("quickies" in "maQuickies") changes that
  // entry under its own key, so no other entry is touched; copies of it
  // (a file written twice over) go with it.
  const auto found = entryFor(entries, key);
  const bool longer = found != entries.end() && found->key.size() > key.size();
  const std::string storedKey(longer ? found->key : key);
  const std::string newValue = storedValue(value);
  std::erase_if(entries, [&](const Entry& e) { return text::equalsNoCase(e.key, storedKey); });
  // The changed entry goes last, unless another entry the key also matches
  // would then be found first: the value stored is the value read back.
  const auto other = entryFor(entries, key);
  entries.insert(other, {storedKey, newValue});
  std::size_t size = 0;
  for (const Entry& e : entries) size += e.key.size() + kSeparator.size() + e.value.size() + kEndMarker.size();
  std::string g;
  g.reserve(size);
  for (const Entry& e : entries) g.append(e.key).append(kSeparator).append(e.value).append(kEndMarker);
  groupText(group) = std::move(g);
}

std::string MCPersistanceMaster2::encodeIniLine(std::string_view groupText) {
  if (!hasEscapeNeed(groupText)) {
    std::string quoted(1, '"');
    quoted += text::toCp1252(groupText);
    quoted += '"';
    return quoted;
  }
  std::string out{kEscapedLine, '"'};
  for (std::size_t i = 0; i < groupText.size();) {
    const std::size_t n = std::min(utf8Length(static_cast<unsigned char>(groupText[i])), groupText.size() - i);
    const std::string_view ch = groupText.substr(i, n);
    if (needsEscape(ch)) {
      for (const char byte : ch) {
        const auto b = static_cast<unsigned char>(byte);
        out += '%';
        out += kHexDigits[b >> 4];
        out += kHexDigits[b & 0xF];
      }
    } else {
      out += text::toCp1252(ch);
    }
    i += n;
  }
  out += '"';
  return out;
}

std::string MCPersistanceMaster2::decodeIniLine(std::string_view line) {
  if (line.size() >= 2 && line[0] == kEscapedLine && line[1] == '"') {
    line.remove_prefix(2);
    if (!line.empty() && line.back() == '"') line.remove_suffix(1);
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const int hi = line[i] == '%' && i + 2 < line.size() ? hexValue(line[i + 1]) : -1;
      const int lo = hi >= 0 ? hexValue(line[i + 2]) : -1;
      if (lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);  // a byte of the character's UTF-8 form
        i += 2;
      } else {
        out += text::fromCp1252(line.substr(i, 1));
      }
    }
    return out;
  }
  std::string t = text::fromCp1252(line);
  if (t.size() >= 2) {
    if (t.front() == '"') t.erase(0, 1);
    if (!t.empty() && t.back() == '"') t.pop_back();
  }
  return t;
}
