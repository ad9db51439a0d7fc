/*
 * Joins and shortens backslash paths, compares and stamps file times, and brings colour texts into
 * one form. Times are 100-nanosecond ticks counted from 1601, and comparisons cut them to whole
 * seconds. No function keeps state between calls, so they can be used in any order.
 */
#include "skin/database/DatabaseTools.h"

#include <ctime>
#include <filesystem>

#include "platform/files/Files.h"
#include "platform/text/Text.h"

namespace skin::tools {

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kUnixEpochInTicks = 116'444'736'000'000'000;  // 1970-01-01 in 1601-based ticks

bool writable(std::string_view path) {
  std::error_code ec;
  const auto perms = std::filesystem::status(plat::files::toHost(path), ec).permissions();
  return !ec && (perms & std::filesystem::perms::owner_write) != std::filesystem::perms::none;
}

// Gives 0 for a missing file, unreadable times, a time before 1601 or, with mustBeWritable, a file
// its owner may not write; all of these compare as equally old.
int64_t writeSeconds(std::string_view path, bool mustBeWritable) {
  plat::files::FileTimes t;
  if (!plat::files::fileExists(path) || (mustBeWritable && !writable(path)) || !plat::files::getFileTimes(path, t))
    return 0;
  return t.lastWrite < 0 ? 0 : t.lastWrite / kTicksPerSecond;
}

}  // namespace

std::string addPaths(std::string_view path1, std::string_view path2) {
  std::string out(path1);
  if (out.empty() || out.back() != '\\') out += '\\';
  if (!path2.empty() && path2.front() == '\\') path2.remove_prefix(1);
  out += path2;
  return out;
}

std::string normalizePath(std::string_view path) {
  std::string out(path);
  if (out.empty() || out.back() != '\\') out += '\\';
  for (;;) {
    // In "C:\a\b\..\c\" the match is at 6 and the backslash before "b" at 4, so five characters go
    // and "C:\a\c\" is left. Searching again from the front handles several ".." in a row.
    std::size_t at = out.find("\\..\\");
    if (at == std::string::npos) break;
    // A match at 0 has no folder before it, and at - 1 would wrap; only the "\.." itself is
    // removed then.
    const std::size_t before = at == 0 ? std::string::npos : out.rfind('\\', at - 1);
    const std::size_t from = before == std::string::npos ? 0 : before;
    out.erase(from, at + 3 - from);
  }
  return out;
}

bool checkFile(std::string_view path) {
  if (path.empty()) return false;
  if (path.back() == '\\') path.remove_suffix(1);
  return !path.empty() && plat::files::fileExists(path);
}

std::string findFile(std::string_view path) {
  std::size_t at = path.rfind('\\');
  if (at == std::string_view::npos) at = path.rfind('/');
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

int32_t findLast(std::string_view text, std::string_view search) {
  if (search.empty() || search.size() > text.size()) return 0;
  // Starts at the last place the search text fits and counts down through 0, so the first match
  // found is the last occurrence.
  for (std::size_t i = text.size() - search.size() + 1; i-- > 0;)
    if (plat::text::equalsNoCase(text.substr(i, search.size()), search)) return int32_t(i + 1);
  return 0;
}

int32_t compareFileTimes(std::string_view path1, std::string_view path2) {
  const int64_t a = writeSeconds(path1, false);
  const int64_t b = writeSeconds(path2, true);
  return a < b ? -1 : (a > b ? 1 : 0);
}

int64_t localStampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // timegm takes the local fields as UTC: 14:00 on the local clock is stored as 14:00 UTC in every
  // time zone.
  return int64_t(timegm(&local)) * kTicksPerSecond + kUnixEpochInTicks;
}

bool setFileTimeTo(std::string_view path, int64_t ticks) {
  if (!plat::files::fileExists(path)) return false;
  return plat::files::setFileTimes(path, {ticks, ticks, ticks});
}

bool waitKill(std::string_view path) { return plat::files::deleteFile(path); }

std::string findAppPath() {
  std::string folder = plat::files::currentFolder();
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

std::string rgbHexen(std::string_view text) {
  if (text.size() >= 2 && (plat::text::startsWithNoCase(text, "&H") || plat::text::startsWithNoCase(text, "0x")))
    text.remove_prefix(2);
  std::string digits(text);
  // "0xFF" ends as "&H0000FF"; more than six digits are kept as they are.
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return "&H" + digits;
}

}  // namespace skin::tools
