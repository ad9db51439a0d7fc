#include "engine/ImportSamplesList.h"

namespace importlist {

namespace {

constexpr std::string_view kNameEnd = "$#$";
constexpr std::string_view kEntryEnd = "$%$";
// An entry of no name and no path: no plain list begins with one, as every
// listed sample has a file.
constexpr std::string_view kEscapedList = "$#$$%$";

// A plain list: the name up to the first "$#$", the path up to the next "$%$".
// A tail without "$#$" is no entry; a last path without "$%$" runs to the end.
std::vector<Entry> readPlain(std::string_view list) {
  std::vector<Entry> entries;
  std::size_t at = 0;
  while (at < list.size()) {
    const std::size_t nameEnd = list.find(kNameEnd, at);
    if (nameEnd == std::string_view::npos) break;
    const std::size_t pathStart = nameEnd + kNameEnd.size();
    std::size_t pathEnd = list.find(kEntryEnd, pathStart);
    if (pathEnd == std::string_view::npos) pathEnd = list.size();
    entries.push_back(
        {std::string(list.substr(at, nameEnd - at)), std::string(list.substr(pathStart, pathEnd - pathStart))});
    at = pathEnd + kEntryEnd.size();
  }
  return entries;
}

// The text up to the separator `end` that is not part of a doubled "$",
// undoubled; `at` moves behind the separator (to the end when none follows).
std::string readEscaped(std::string_view list, std::size_t& at, std::string_view end) {
  std::string out;
  while (at < list.size()) {
    if (list.substr(at, 2) == "$$") {
      out += '$';
      at += 2;
    } else if (list.substr(at).starts_with(end)) {
      at += end.size();
      return out;
    } else {
      out += list[at++];
    }
  }
  return out;
}

std::string doubled(std::string_view text) {
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '$') out += '$';
  }
  return out;
}

std::string writePlain(const std::vector<Entry>& entries) {
  std::string out;
  for (const Entry& e : entries) out += e.name + std::string(kNameEnd) + e.path + std::string(kEntryEnd);
  return out;
}

}  // namespace

std::vector<Entry> read(std::string_view list) {
  if (!list.starts_with(kEscapedList)) return readPlain(list);
  std::vector<Entry> entries;
  std::size_t at = kEscapedList.size();
  while (at < list.size()) {
    Entry e;
    e.name = readEscaped(list, at, kNameEnd);
    e.path = readEscaped(list, at, kEntryEnd);
    entries.push_back(std::move(e));
  }
  return entries;
}

std::string write(const std::vector<Entry>& entries) {
  std::string plain = writePlain(entries);
  // A name ending in "$#" spoils a plain list as surely as one holding "$#$":
  // whatever does not read back as written is escaped.
  if (readPlain(plain) == entries && !plain.starts_with(kEscapedList)) return plain;
  std::string out(kEscapedList);
  for (const Entry& e : entries)
    out += doubled(e.name) + std::string(kNameEnd) + doubled(e.path) + std::string(kEntryEnd);
  return out;
}

}  // namespace importlist
