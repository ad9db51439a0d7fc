#include "foundation/MCToolBox2.h"

#include <cstdlib>
#include <filesystem>

#include "foundation/FileAttributes.h"
#include "foundation/SystemFacts.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gui/Settings.h"
#include "platform/text/Text.h"

namespace files = plat::files;
namespace text = plat::text;

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;

bool hasWildcard(std::string_view path) { return path.find_first_of("*?") != std::string_view::npos; }

// Last-write time of a file the tool box may open; 0 (1601-01-01) otherwise.
// `forWriting`: the open asks for write access too, which a read-only file refuses.
int64_t lastWriteTicks(std::string_view path, bool forWriting) {
  files::FileTimes times;
  if (!files::fileExists(path) || (forWriting && isReadOnlyFile(path)) || !files::getFileTimes(path, times)) return 0;
  return times.lastWrite;
}

bool openableForWriting(std::string_view path) { return files::fileExists(path) && !isReadOnlyFile(path); }

}  // namespace

std::string MCToolBox2::NormalizePath(std::string_view path) const {
  std::string p(path);
  if (p.empty() || p.back() != '\\') p += '\\';
  // Only a whole ".." step climbs; a name such as "..x" is a folder like any other.
  for (std::size_t at = p.find("\\..\\"); at != std::string::npos; at = p.find("\\..\\")) {
    std::string head = p.substr(0, at);
    const std::string rest = p.substr(at + 3);
    const std::size_t cut = head.rfind('\\');
    if (cut != std::string::npos) head.erase(cut);
    p = AddPaths(head, rest);
  }
  return p;
}

std::string MCToolBox2::AddPaths(std::string_view first, std::string_view second) const {
  std::string out(first);
  if (out.empty() || out.back() != '\\') out += '\\';
  if (!second.empty() && second.front() == '\\') second.remove_prefix(1);
  out += second;
  return out;
}

std::string MCToolBox2::RGBHexen(std::string_view colour) const {
  // Colour texts carry "&H" or "0x" in front; the two leading characters go
  // whatever they are, as the colours of stored skins have always been read.
  std::string digits(colour);
  const bool both =
      text::findNoCase(digits, "&H") != std::string::npos && text::findNoCase(digits, "0x") != std::string::npos;
  if (!both && digits.size() >= 2) digits.erase(0, 2);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return "&H" + digits;
}

bool MCToolBox2::CheckFile(std::string_view path) const {
  if (path.empty()) return false;
  std::string p(path);
  if (p.back() == '\\') p.pop_back();
  // A name holding "?" or "*" is first a name: the file of just that name.
  if (files::fileExists(p) && !isHiddenName(FindFile(p))) return true;
  if (hasWildcard(FindFile(p))) {
    for (const std::string& name : files::list(p)) {
      if (!isHiddenName(name)) return true;
    }
    return false;
  }
  return files::fileExists(p) && !isHiddenName(FindFile(p));
}

bool MCToolBox2::CheckDir(std::string_view path) const {
  if (path.empty()) return false;
  if (files::folderExists(path)) return true;
  std::string p(path);
  if (p.back() == '\\') return false;
  return files::fileExists(p);
}

int32_t MCToolBox2::FindLast(std::string_view haystack, std::string_view find) const {
  if (haystack.empty()) return 0;
  int32_t last = 0;
  for (std::size_t at = text::findNoCase(haystack, find, 0); at != std::string::npos;
       at = text::findNoCase(haystack, find, at + 1)) {
    last = static_cast<int32_t>(at) + 1;
    if (at + 1 >= haystack.size()) break;
  }
  return last;
}

void MCToolBox2::SetFileTimeTo(std::string_view path, const SystemTime& dateTime, int32_t& milliseconds) const {
  if (milliseconds < 0 || milliseconds > 999) milliseconds = 0;
  SystemTime t = dateTime;
  t.wMilliseconds = milliseconds;
  int64_t ticks = 0;
  if (!SystemTimeToFileTime(t, ticks) || !openableForWriting(path)) return;
  // Times only match a cache with its source: a time not set leaves the two
  // unmatched, and the cache is then made again from its source.
  static_cast<void>(files::setFileTimes(path, {ticks, ticks, ticks}));
}

int32_t MCToolBox2::CompareFileTimes(std::string_view firstPath, std::string_view secondPath) const {
  // Whole seconds since 1601 order the calendar date first and then the time of
  // day to the second; milliseconds do not count.
  const int64_t first = lastWriteTicks(firstPath, false) / kTicksPerSecond;
  const int64_t second = lastWriteTicks(secondPath, true) / kTicksPerSecond;
  return first > second ? 1 : (first < second ? -1 : 0);
}

int32_t MCToolBox2::SetFileTimeEqual(std::string_view sourcePath, std::string_view targetPath) const {
  files::FileTimes times;
  if (openableForWriting(sourcePath) && openableForWriting(targetPath) && files::getFileTimes(sourcePath, times)) {
    static_cast<void>(files::setFileTimes(targetPath, times));  // answers 1 all the same, as callers expect
  }
  return 1;
}

void MCToolBox2::KillWorkingFile(std::string_view path) const { static_cast<void>(WaitKill(path)); }

bool MCToolBox2::WaitKill(std::string_view path) const {
  // Looks for any file, hidden ones included: a file it cannot see must not
  // count as deleted.
  const uint32_t start = plat::clock::now();
  for (;;) {
    if (!files::fileExists(path)) return true;
    // A read-only file that stays so is told by the deletion failing.
    static_cast<void>(clearFileAttributes(path));
    if (files::deleteFileOnce(path)) return true;
    if (std::abs(plat::clock::elapsed(start, plat::clock::now())) > 800) return false;
    plat::clock::sleep(1);  // also lets a fake clock move
  }
}

std::string MCToolBox2::FindAppPath() const {
  std::string folder = facts_ != nullptr ? facts_->executableFolder() : files::currentFolder();
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

std::string MCToolBox2::FindFile(std::string_view path) const { return files::fileName(path); }

std::string MCToolBox2::FindPath(std::string_view path) const { return files::folderOf(path); }

std::vector<std::string> MCToolBox2::FileScanNames(std::string_view pattern) const { return files::list(pattern); }

std::string MCToolBox2::GetWindowsVersion() const {
  return WindowsVersionWord(facts_ != nullptr ? facts_->version() : plat::gui::settings::windowsVersion());
}

std::string MCToolBox2::WindowsVersionWord(uint32_t version) {
  const uint32_t major = version & 0xFF;
  const uint32_t minor = (version >> 8) & 0xFF;
  const bool family95 = (version >> 24) == 0xC0;
  if (!family95 && major <= 4) return "winnt";
  if (major == 5 && minor == 0) return "win2000";
  if (major == 5 && minor == 1) return "winxp";
  if (major == 4 && minor == 0) return "win95";
  if (major == 4 && minor == 10) return "win98";
  if (major == 4 && minor == 90) return "winme";
  return "unknown" + text::hex(major, 2);
}
