/*
 * Looks up, changes, moves, removes and lists files and folders named by Windows paths, turning
 * each into a host path first. Functions that alter the disk refuse folders that takesNoChange
 * names where entries come or go, then drop stale listings and note the change in the journal.
 * Copies go through FileReader and FileWriter, and a rename across file systems falls back to such
 * a copy followed by deleteFile.
 */
#include "platform/files/Files.h"
#include "platform/files/ChangeJournal.h"
#include "platform/files/HostPaths.h"
#include "platform/files/LettingGo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "platform/clock/Clock.h"
#include "platform/text/Text.h"

namespace plat::files {

namespace fs = std::filesystem;

namespace {

// There is an entry of that name, in a folder that takes no change.
bool lockedIn(const fs::path& host) {
  struct stat st {};
  // lstat looks at the entry itself, so a link whose file is missing still counts. The parent is
  // asked because removing a name changes the folder, not the file.
  return ::lstat(host.c_str(), &st) == 0 && takesNoChange(host.parent_path());
}

// unlink never removes a folder: a folder resists like a locked file.
bool unlinkOnce(const fs::path& host) {
  if (lockedIn(host)) return false;
  HeldUntilGone removed(host);
  // A name that is already gone counts as removed, but nothing is noted for it.
  if (::unlink(host.c_str()) != 0) return errno == ENOENT || errno == ENOTDIR;
  removed.nameGone();
  forgetListings(host);
  noteChange(host, "removed");
  return true;
}

// Counts 100-nanosecond ticks, with 1970 at kUnixEpochTicks; anything finer is dropped. A time of
// 1 s and 500 ns after 1970 gives 10,000,000 + 5 on top of it.
int64_t ticksOf(const struct stat& st) {
  constexpr int64_t kTicksPerSecond = 10'000'000;
  constexpr int64_t kUnixEpochTicks = 116'444'736'000'000'000;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * kTicksPerSecond + st.st_mtim.tv_nsec / 100 + kUnixEpochTicks;
}

bool hostTicks(const fs::path& host, int64_t& ticks) {
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0) return false;
  ticks = ticksOf(st);
  return true;
}

bool setHostTicks(const fs::path& host, int64_t ticks) {
  constexpr int64_t kTicksPerSecond = 10'000'000;
  constexpr int64_t kUnixEpochTicks = 116'444'736'000'000'000;
  const int64_t unixTicks = ticks - kUnixEpochTicks;
  int64_t seconds = unixTicks / kTicksPerSecond;
  int64_t rest = unixTicks % kTicksPerSecond;
  // Division rounds towards zero, but tv_nsec must not be negative: -1 tick gives 0 s and rest -1,
  // which become -1 s and 9,999,999 ticks.
  if (rest < 0) {  // times before 1970 round towards the past
    rest += kTicksPerSecond;
    --seconds;
  }
  struct timespec times[2] = {};
  // Leaves the access time as it is.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(seconds);
  times[1].tv_nsec = static_cast<long>(rest * 100);
  return ::utimensat(AT_FDCWD, host.c_str(), times, 0) == 0;
}

}  // namespace

bool fileExists(std::string_view winPath) { return heldBytes(winPath) != nullptr || isFile(toHost(winPath)); }
bool folderExists(std::string_view winPath) { return isFolder(toHost(winPath)); }

bool folderReadable(std::string_view winPath) {
  const fs::path host = toHost(winPath);
  DIR* dir = ::opendir(host.c_str());
  if (dir == nullptr) return false;
  ::closedir(dir);
  // As for writes, a folder nobody may read counts as unreadable for the
  // superuser too.
  struct stat st {};
  return ::stat(host.c_str(), &st) == 0 && (st.st_mode & (S_IRUSR | S_IRGRP | S_IROTH)) != 0;
}

int64_t fileLength(std::string_view winPath) {
  if (const auto held = heldBytes(winPath)) return static_cast<int64_t>(held->size());
  const fs::path host = toHost(winPath);
  std::error_code ec;
  if (!fs::is_regular_file(host, ec)) return -1;
  const auto size = fs::file_size(host, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

bool getFileTimes(std::string_view winPath, FileTimes& out) {
  int64_t ticks = 0;
  if (!hostTicks(toHost(winPath), ticks)) return false;
  // The modification time stands for all three, and setFileTimes likewise uses lastWrite alone.
  out = FileTimes{ticks, ticks, ticks};
  return true;
}

bool setFileTimes(std::string_view winPath, const FileTimes& times) {
  const fs::path host = toHost(winPath);
  if (!setHostTicks(host, times.lastWrite)) return false;
  noteChange(host, "written");
  return true;
}

FileStatus fileStatus(std::string_view winPath) {
  // One look: a start asks this of every skin file.
  struct stat st {};
  FileStatus out;
  // A missing path, a folder or a failed stat leaves out at its defaults.
  if (::stat(toHost(winPath).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return out;
  out.file = true;
  out.readOnly = (st.st_mode & S_IWUSR) == 0;
  out.lastWrite = ticksOf(st);
  return out;
}

bool setReadOnly(std::string_view winPath, bool readOnly) {
  const fs::path host = toHost(winPath);
  std::error_code ec;
  if (!fs::is_regular_file(host, ec)) return false;
  // Locking takes the write right from everyone, unlocking gives it back to the owner alone: 0664
  // becomes 0444 and then 0644. fileStatus reads the owner's bit to match.
  const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(host, readOnly ? write : fs::perms::owner_write,
                  readOnly ? fs::perm_options::remove : fs::perm_options::add, ec);
  if (!ec) noteChange(host, "written");
  return !ec;
}

bool deleteFileOnce(std::string_view winPath) { return unlinkOnce(toHost(winPath)); }

// Shortens the file from its end by 64 MiB at a time and asks goOn before each cut: 150 MiB goes
// to 86, then 22, and deleteFile takes the rest. When goOn says no, the cutting stops but the file
// is still deleted, in one go.
bool deleteFileInStretches(std::string_view winPath, const std::function<bool()>& goOn) {
  // About a tenth of a second of the system's work on a busy machine.
  constexpr off_t kStretch = off_t{64} << 20;
  const fs::path host = toHost(winPath);
  bool goesOn = true;
  struct stat st {};
  for (off_t size = ::stat(host.c_str(), &st) == 0 ? st.st_size : 0; goesOn && size > kStretch;) {
    goesOn = !goOn || goOn();
    size -= kStretch;
    // A failed cut ends the stretches without turning the answer to false.
    if (goesOn && ::truncate(host.c_str(), size) != 0) break;
  }
  // A working file: one left is the caller's to remove, as the answer is only whether to go on.
  static_cast<void>(deleteFile(winPath));
  return goesOn;
}

void deleteStrayFile(std::string_view winPath) { static_cast<void>(deleteFile(winPath)); }

// Tries at once and then after each 50 ms wait, 17 tries in all, so a file that resists holds the
// calling thread for about 800 ms. Use deleteFileOnce where no wait is allowed.
bool deleteFile(std::string_view winPath) {
  constexpr uint32_t kStepMs = 50;
  constexpr uint32_t kPatienceMs = 800;
  const fs::path host = toHost(winPath);
  // A folder that takes no change will not take it in a moment either.
  if (lockedIn(host)) return false;
  // Counting the waits (not reading the clock) keeps the loop finite on any clock.
  for (uint32_t waited = 0;; waited += kStepMs) {
    if (unlinkOnce(host)) return true;
    if (waited >= kPatienceMs) return false;
    plat::clock::sleep(kStepMs);
  }
}

bool renameFile(std::string_view from, std::string_view to) {
  const fs::path source = toHost(from);
  // As for writing: a link's file is replaced, and keeps its permissions.
  fs::path target = linkedFile(toHost(to));
  std::error_code ec;
  // Looks at the link itself, so a link whose file is missing can still be renamed.
  if (!fs::exists(fs::symlink_status(source, ec))) return false;
  if (takesNoChange(target.parent_path()) || takesNoChange(source.parent_path())) return false;
  // Done before the rename, so the file appears under its new name with the right permissions. A
  // link is left out because chmod would change the file it points to.
  if (const std::optional<mode_t> mode = earlierMode(target); mode && !fs::is_symlink(fs::symlink_status(source, ec)))
    ::chmod(source.c_str(), *mode);
  // A new spelling of the same name: take the name as written.
  if (fs::equivalent(source, target, ec)) {
    // Renaming a path to itself does nothing, so the last part is taken from the spelling in to.
    const WinPath written = parse(to);
    if (!written.parts.empty()) target = target.parent_path() / written.parts.back();
  }
  // Asked while the earlier target, if there is one, is still in place.
  const char* what = writeOf(target);
  HeldUntilGone replaced(target);
  fs::rename(source, target, ec);
  if (!ec) replaced.nameGone();
  forgetListings(source);
  forgetListings(target);
  if (!ec) {
    noteChange(source, "removed");
    noteChange(target, what);
  }
  // rename cannot cross file systems. Only regular files are moved by copying; a folder fails
  // here. If the source cannot be deleted afterwards the answer is false, though the copy is in
  // place.
  if (ec == std::errc::cross_device_link && isFile(source)) {
    return copyFile(from, to, true) && deleteFile(from);
  }
  return !ec;
}

// The writer fills a temporary file beside the target and commit renames it, so a failure before
// that leaves an earlier target whole; the writer's destructor removes the temporary file.
bool copyFile(std::string_view from, std::string_view to, bool overwrite) {
  const fs::path source = toHost(from);
  const fs::path target = toHost(to);
  std::error_code ec;
  if (!isFile(source) || isFolder(target)) return false;
  if (!overwrite && fs::exists(target, ec)) return false;
  // Through the one writer, as every file a person keeps.
  const std::shared_ptr<const FileReader> in = FileReader::open(from);
  int64_t ticks = 0;
  if (in == nullptr || !hostTicks(source, ticks)) return false;
  const std::unique_ptr<FileWriter> out = FileWriter::create(to);
  if (out == nullptr || !out->copyFrom(*in, 0, in->size())) return false;
  if (!out->commit()) return false;
  // Comes after commit, as only then is the new file the one at target. A failure here does not
  // fail the copy.
  setHostTicks(target, ticks);  // a copy keeps the original's modification time
  return true;
}

bool placeFile(std::string_view from, std::string_view to) { return copyFile(from, to, true) && deleteFile(from); }

void makeFolderForWrite(std::string_view winPath) { static_cast<void>(createFolder(winPath)); }

// Makes one level only, so the parent must exist. A folder already there counts as success, since
// the answer is whether it exists at the end.
bool createFolder(std::string_view winPath) {
  const fs::path host = toHost(winPath);
  std::error_code ec;
  if (!isFolder(host) && takesNoChange(host.parent_path())) return false;
  fs::create_directory(host, ec);
  forgetListings(host);
  return isFolder(host);
}

bool removeFolder(std::string_view winPath) {
  const fs::path host = toHost(winPath);
  if (!isFolder(host) || takesNoChange(host.parent_path())) return false;
  std::error_code ec;
  // fs::remove takes only an empty folder; one with entries stays and gives false.
  const bool removed = fs::remove(host, ec) && !ec;
  forgetListings(host);
  return removed;
}

std::vector<std::string> list(std::string_view winPattern, bool folders) {
  WinPath folder = parse(winPattern);
  std::string pattern = "*";
  // "C:\Music\*.wav" lists C:\Music by "*.wav"; with a closing backslash the whole path is the
  // folder and everything in it fits.
  if (!folder.trailing && !folder.parts.empty()) {
    pattern = folder.parts.back();
    folder.parts.pop_back();
  }
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list, and an error midway ends it with the names
  // found so far.
  for (fs::directory_iterator it(hostHere(folder), ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, so an entry whose type cannot be read is skipped without ending the
    // walk.
    std::error_code typeError;
    const bool wanted = folders ? it->is_directory(typeError) : it->is_regular_file(typeError);
    std::string name = it->path().filename().string();
    if (!wanted || !matchesWildcard(name, pattern)) continue;
    noteOutsideName(name);
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const int c = text::compareNoCase(a, b);
    // "a.wav" and "A.wav" can lie side by side on Linux; comparing bytes on a tie keeps their
    // order the same on every call.
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

}  // namespace plat::files
