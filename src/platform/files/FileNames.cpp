/*
 * Works on names and paths as text, and asks the disk only where a name must be free, a place must
 * exist or two files must be compared. Names are split at the last dot, so a number goes before
 * the ending and an overlong name loses bytes from its stem. keepEarlierCopy depends on the exact
 * form freeFileName gives: numberedFrom rebuilds it through numberedName and compares.
 */
#include "platform/files/Files.h"
#include "platform/files/HostPaths.h"
#include "platform/files/NameFaults.h"
#include "platform/files/NumberedName.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/text/Folding.h"
#include "platform/text/Graphemes.h"
#include "platform/text/Text.h"

namespace plat::files {

namespace fs = std::filesystem;

namespace {

// Goes back to the latest '*' alone: on a mismatch that star takes one more character and the rest
// of the pattern is tried again. For "abcb" and "*b" the first 'b' leaves some name over, so the
// star grows to "abc" and the last 'b' ends it. Bytes are compared as they stand, so the caller
// folds case first.
bool globMatch(std::string_view name, std::string_view pattern) {
  const auto nextChar = [&](std::size_t i) {
    ++i;
    while (i < name.size() && (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) ++i;
    return i;
  };
  std::size_t n = 0;
  std::size_t p = 0;
  std::size_t starPattern = std::string_view::npos;
  std::size_t starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = ++p;
      starName = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      n = nextChar(n);
      ++p;
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++n;
      ++p;
    } else if (starPattern != std::string_view::npos) {
      starName = nextChar(starName);
      n = starName;
      p = starPattern;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

namespace files_numbered {

// The name before its ending, and the ending with its dot ("" without one).
std::pair<std::string_view, std::string_view> splitEnding(std::string_view name) {
  // The last dot counts: "a.tar.gz" gives "a.tar" and ".gz", while ".wav" has an empty stem.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot)};
}

// The longest start of `stem` of at most `room` bytes cut between whole
// letters as a person sees them; where even the first is longer, between
// whole characters, so that a name is never cut to nothing.
std::size_t cutWithin(std::string_view stem, std::size_t room) {
  std::size_t cut = 0;
  for (std::size_t next = text::nextGrapheme(stem, 0); next > cut && next <= room; next = text::nextGrapheme(stem, cut))
    cut = next;
  if (cut > 0) return cut;
  for (std::size_t at = 0; at < stem.size(); cut = at) {
    // A character's bytes: its first and the continuation bytes after it.
    ++at;
    while (at < stem.size() && (static_cast<unsigned char>(stem[at]) & 0xC0) == 0x80) ++at;
    // With room 8 and a first letter made of characters of 4, 3 and 4 bytes, cut stays at 7, as
    // the third would reach 11.
    if (at > room) break;
  }
  return cut;
}

}  // namespace files_numbered

std::string nameWithEnding(std::string_view stem, std::string_view ending) {
  if (stem.size() + ending.size() <= kMostNameBytes) return std::string(stem) + std::string(ending);
  // Sizes are unsigned, so an ending longer than the limit must not be subtracted from it.
  const std::size_t room = ending.size() < kMostNameBytes ? kMostNameBytes - ending.size() : 0;
  return std::string(stem.substr(0, files_numbered::cutWithin(stem, room))) + std::string(ending);
}

std::string numberedName(std::string_view name, int32_t n) {
  const auto [stem, ending] = files_numbered::splitEnding(name);
  // The number joins the part that is kept whole, so shortening the stem cannot cut it off:
  // "a.wav" and 2 give "a (2).wav".
  return nameWithEnding(stem, " (" + std::to_string(n) + ")" + std::string(ending));
}

std::string freeFileName(std::string_view folder, std::string_view name) { return freeFileName(folder, name, nullptr); }

std::string freeFileName(std::string_view folder, std::string_view name,
                         const std::function<bool(const std::string&)>& alsoTaken) {
  // The folder must bring its closing separator, as the two are joined as they stand.
  std::string target = std::string(folder) + std::string(name);
  for (int32_t n = 2; isFile(toHost(target)) || isFolder(toHost(target)) || (alsoTaken && alsoTaken(target)); ++n)
    target = std::string(folder) + numberedName(name, n);
  return target;
}

std::vector<std::string> places(std::string_view start) {
  const auto withSlash = [](std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
    return folder;
  };
  std::vector<std::string> out;
  const std::string from = start.empty() ? std::string() : withSlash(normalize(start));
  if (!from.empty() && !text::equalsNoCase(from, "C:\\")) out.push_back(from);
  out.emplace_back("C:\\");
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
    const std::string folder = toWindows(home);
    if (!folder.empty() && folderExists(folder)) out.push_back(withSlash(folder));
  }
  out.push_back({kHostDrive, ':', '\\'});
  return out;
}

std::string placeName(std::string_view place) {
  // More than 3 characters means more than a drive root such as "C:\"; the closing backslash that
  // places adds is cut off for fileName.
  if (place.size() > 3) return fileName(place.substr(0, place.size() - 1));
  return !place.empty() && place[0] == kHostDrive ? std::string("Computer") : std::string(place);
}

namespace {

// `there` is `name`, or `name` numbered by freeFileName ("a (2).wav").
bool numberedFrom(std::string_view there, std::string_view name) {
  if (there == name) return true;
  const std::string_view ending = files_numbered::splitEnding(name).second;
  if (!there.ends_with(ending)) return false;
  const std::string_view body = there.substr(0, there.size() - ending.size());
  const std::size_t open = body.rfind(" (");
  if (open == std::string_view::npos || !body.ends_with(')')) return false;
  // In "a (2)" open is 1, so the digits start at 3 and are 5 - 1 - 3 = 1 long. Nine digits at most
  // keep stoi within an int32_t.
  const std::string_view digits = body.substr(open + 2, body.size() - open - 3);
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  // Building the name again refuses "a (02).wav" and still recognises a stem that numberedName had
  // to shorten.
  return there == numberedName(name, std::stoi(std::string(digits)));
}

// A failed read counts as a difference, because keepEarlierCopy deletes a file on a match. Two
// empty files are equal without a read.
bool sameBytes(const FileReader& a, const FileReader& b) {
  if (a.size() != b.size()) return false;
  constexpr std::size_t kPiece = 1 << 20;
  std::vector<char> x(kPiece), y(kPiece);
  for (uint64_t at = 0; at < a.size(); at += kPiece) {
    const auto count = static_cast<std::size_t>(std::min<uint64_t>(kPiece, a.size() - at));
    if (!a.readAt(at, x.data(), count) || !b.readAt(at, y.data(), count) || std::memcmp(x.data(), y.data(), count) != 0)
      return false;
  }
  return true;
}

}  // namespace

// Looks beside made for a file under name, or a numbered form of it, with the same bytes, and
// drops made in its favour. The caller must go on with the returned path, as made may be gone.
std::string keepEarlierCopy(std::string_view made, std::string_view name) {
  const std::string folder = folderOf(made);
  const std::shared_ptr<const FileReader> copy = FileReader::open(made);
  if (copy == nullptr) return std::string(made);
  const fs::path self = toHost(made);
  for (const std::string& there : list(folder + "*")) {
    const std::string path = folder + there;
    // The listing can hold made too; matched against itself, it would be deleted with no other
    // copy left.
    if (!numberedFrom(there, name) || toHost(path) == self) continue;
    const std::shared_ptr<const FileReader> earlier = FileReader::open(path);
    if (earlier == nullptr || !sameBytes(*copy, *earlier)) continue;
    // A copy that cannot go is the one used, so that none lies unused.
    return deleteFile(made) ? path : std::string(made);
  }
  return std::string(made);
}

std::string plainFileName(std::string_view name) {
  const std::size_t cut = name.find_last_of("\\/");
  if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
  // A drive before the name ("C:x.wav").
  if (name.size() >= 2 && isAsciiLetter(name[0]) && name[1] == ':') name.remove_prefix(2);
  // Every other character a Linux name takes stays ("¿Listo? ya.wav").
  std::string plain;
  // Control characters go first, so that a trailing dot standing before one is still dropped
  // below.
  for (const char c : name)
    if (static_cast<unsigned char>(c) >= 0x20) plain.push_back(c);
  // Windows drops trailing dots and blanks, so "..", ". ." and the like name no file.
  while (!plain.empty() && (plain.back() == '.' || plain.back() == ' ')) plain.pop_back();
  // Can be empty, as for "C:\a\..", so the caller has to expect that.
  return plain;
}

// The first fault found decides: "/.a" gives HoldsFolders. An empty name gives None.
NameFault nameFault(std::string_view name) {
  if (name.find_first_of("\\/") != std::string_view::npos) return NameFault::HoldsFolders;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return NameFault::HoldsControl;
  if (!name.empty() && name.front() == '.') return NameFault::Hidden;
  // Without a dot rfind gives npos, the largest size, and min then takes the whole name as the
  // stem.
  const std::string_view stem = name.substr(0, std::min(name.size(), name.rfind('.')));
  if (!stem.empty() && stem.find_first_not_of(' ') == std::string_view::npos) return NameFault::Blank;
  return NameFault::None;
}

// For "readme" and "*.*" the first try fails for lack of a dot; the second tries "readme." and
// succeeds.
bool matchesWildcard(std::string_view name, std::string_view pattern) {
  const std::string n = text::foldCase(name);
  const std::string p = text::foldCase(pattern);
  if (globMatch(n, p)) return true;
  // Windows lets "a.*" and "*.*" match names without an extension.
  return p.size() >= 2 && p.ends_with(".*") && globMatch(n + ".", p);
}

}  // namespace plat::files
