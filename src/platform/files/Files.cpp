#include "platform/files/Files.h"
#include "platform/files/WholeRead.h"
#include "platform/files/Changes.h"
#include "platform/files/Failures.h"
#include "platform/files/MappedFiles.h"
#include "platform/files/NameFaults.h"
#include "platform/files/NumberedName.h"
#include "platform/files/WorkingFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/clock/Clock.h"
#include "platform/text/Folding.h"
#include "platform/text/Graphemes.h"
#include "platform/text/Text.h"

namespace plat::files {

namespace fs = std::filesystem;

namespace {

// A Windows path taken apart: drive letter, the resolved components, and
// whether it was written with a closing "\".
struct WinPath {
  char drive = 'C';
  std::vector<std::string> parts;
  bool trailing = false;
};

WinPath parseAbsolute(std::string_view winPath, const WinPath* current);

// What a folder held when it was last listed. Matching a path's components
// without case against these instead of the disk makes a lookup cost no
// system call: a skin's start looks up some hundred names per file it opens.
struct Listing {
  int64_t stamp = 0;  // the folder's modification time then, in ns
  // The stamp is older than the clock's and the file system's steps: a
  // change made later would have moved it.
  bool stampVouches = false;
  std::unordered_set<std::string> names;
  // By lower-case form, the names that match without case, the least (in
  // byte order, so the choice is stable) first.
  std::unordered_map<std::string, std::string> byFolded;
};

struct State {
  std::mutex mutex;
  fs::path root;
  WinPath current;
  std::unordered_map<std::string, Listing> listings;  // by host folder
  std::unordered_map<std::string, std::shared_ptr<const std::string>>
      held;  // HeldFile's bytes by path, normalised and lower-case
  // The host folder that C:\WINDOWS\TEMP stands for, made for `tempFor`
  // (the root it was made under); empty when it stays in the installation.
  fs::path tempFor;
  fs::path temp;

  State() {
    const char* env = std::getenv("QUELBO_ROOT");
    if (env != nullptr && *env != '\0') {
      root = env;
    } else {
      std::error_code ec;
      root = fs::read_symlink("/proc/self/exe", ec).parent_path() / "demo-root";
    }
    current = parseAbsolute("C:\\Quelbo\\Morvel4\\Program\\", nullptr);
  }
  // The temporary folder goes with the program when nothing is left in it.
  ~State() {
    if (!temp.empty()) ::rmdir(temp.c_str());
  }
};

State& state() {
  static State s;
  return s;
}

WinPath currentPath() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.current;
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Resolves a path against `current` (absolute when `current` is null): "/" is
// read as "\", "." is dropped and ".." never climbs above the drive's root.
WinPath parseAbsolute(std::string_view winPath, const WinPath* current) {
  std::string text(winPath);
  std::replace(text.begin(), text.end(), '/', '\\');
  WinPath out;
  std::string_view rest = text;
  const bool hasDrive = rest.size() >= 2 && isAsciiLetter(rest[0]) && rest[1] == ':';
  if (hasDrive) {
    out.drive = upperAscii(rest[0]);
    rest.remove_prefix(2);
  } else if (current != nullptr) {
    out.drive = current->drive;
  }
  const bool rooted = !rest.empty() && rest[0] == '\\';
  // "C:name" is relative to the current folder only when that is on drive C.
  if (!rooted && current != nullptr && current->drive == out.drive) out.parts = current->parts;
  out.trailing = rest.empty() || rest.back() == '\\';

  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = rest.find('\\', start);
    if (end == std::string_view::npos) end = rest.size();
    const std::string_view part = rest.substr(start, end - start);
    if (part == "..") {
      if (!out.parts.empty()) out.parts.pop_back();
    } else if (!part.empty() && part != ".") {
      out.parts.emplace_back(part);
    }
    start = end + 1;
  }
  return out;
}

WinPath parse(std::string_view winPath) {
  const WinPath current = currentPath();
  return parseAbsolute(winPath, &current);
}

std::string format(const WinPath& p) {
  std::string out{p.drive, ':', '\\'};
  for (std::size_t i = 0; i < p.parts.size(); ++i) {
    if (i > 0) out += '\\';
    out += p.parts[i];
  }
  if (p.trailing && !p.parts.empty()) out += '\\';
  return out;
}

fs::path driveFolder(const fs::path& rootFolder, char drive) {
  if (drive == kHostDrive) return fs::path("/");
  return rootFolder / std::string(1, lowerAscii(drive));
}

int64_t folderStamp(const fs::path& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

// Modification times move in coarse steps (the kernel's tick; two seconds
// on some file systems), so a change made within a step of the last one may
// leave the stamp as it was.
constexpr int64_t kStampStepNs = 2'000'000'000;

int64_t nowNs() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::optional<Listing> listFolder(const fs::path& dir) {
  Listing l;
  l.stamp = folderStamp(dir);
  l.stampVouches = l.stamp >= 0 && nowNs() - l.stamp > kStampStepNs;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return std::nullopt;
  for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    auto [at, added] = l.byFolded.emplace(text::foldCase(name), name);
    if (!added && name < at->second) at->second = name;
    l.names.insert(std::move(name));
  }
  return l;
}

std::optional<std::string> matchIn(const Listing& l, const std::string& name) {
  if (l.names.count(name) != 0) return name;
  const auto it = l.byFolded.find(text::foldCase(name));
  if (it == l.byFolded.end() || !text::equalsNoCase(it->second, name)) return std::nullopt;
  return it->second;
}

// The entry of `dir` called `name`: the exact name when it exists, else the
// first in byte order that differs only in case. Listings are remembered;
// the program's own changes forget them (forgetListings), and a name not
// found lists the folder again unless its stamp shows that nothing was
// added since (by another program or a person).
std::optional<std::string> matchComponent(const fs::path& dir, const std::string& name) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  const std::string key = dir.string();
  auto it = s.listings.find(key);
  if (it != s.listings.end()) {
    if (auto found = matchIn(it->second, name)) return found;
    if (it->second.stampVouches && folderStamp(dir) == it->second.stamp) return std::nullopt;
  }
  auto listing = listFolder(dir);
  if (!listing) {
    s.listings.erase(key);
    return std::nullopt;
  }
  it = s.listings.insert_or_assign(key, std::move(*listing)).first;
  return matchIn(it->second, name);
}

// The journal of changes (Changes.h), between two looks.
struct Journal {
  std::mutex mutex;
  Changes now;
  bool recording = false;
  // The files FileWriters have open, each with their number: kept whether
  // recorded or not, as a write may begin before a look and end after it.
  std::map<std::string, int> writing;
};
// Never destroyed: a writer held by an object that lives until the process
// ends (a take being recorded) is given up after any static would go.
Journal& journal() {
  static Journal* const j = new Journal;
  return *j;
}
// A file made anew and written again since the last look is still made; one
// that lay there, removed and written again, was replaced.
void noteChange(const fs::path& host, const char* what) {
  Journal& j = journal();
  std::lock_guard lock(j.mutex);
  if (!j.recording) return;
  const auto [it, first] = j.now.changed.try_emplace(host, what);
  if (first) return;
  const std::string_view now = what;
  it->second = now == "removed" ? "removed" : it->second == "made" ? "made" : "written";
}
bool recordingChanges() {
  Journal& j = journal();
  std::lock_guard lock(j.mutex);
  return j.recording;
}
std::string keyOf(const fs::path& host) { return host.lexically_normal().string(); }

// The program changed `host` (made, removed or renamed it): what its folder
// and, for a folder, everything below held is listed again when next needed.
void forgetListings(const fs::path& host) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.listings.erase(host.parent_path().string());
  const std::string below = host.string() + "/";
  for (auto it = s.listings.begin(); it != s.listings.end();) {
    if (it->first == host.string() || it->first.starts_with(below))
      it = s.listings.erase(it);
    else
      ++it;
  }
}

// A file of that name lies in its folder, in these capitals or others: the
// folder's listing asked, and listed again where what it names is gone since
// (removed by another program).
bool layAnyCase(const fs::path& host) {
  if (host.filename().empty()) return false;
  const fs::path folder = host.parent_path();
  std::error_code ec;
  for (int look = 0; look < 2; ++look) {
    const std::optional<std::string> found = matchComponent(folder, host.filename().string());
    if (!found) return false;
    if (fs::exists(fs::symlink_status(folder / *found, ec))) return true;
    forgetListings(folder / *found);
  }
  return false;
}
// What a write to `target` is about to do, told before it: make a new file or replace one.
const char* writeOf(const fs::path& target) { return recordingChanges() && !layAnyCase(target) ? "made" : "written"; }

// The host path of the components from `first` on, below `host`.
fs::path hostBelow(fs::path host, const std::vector<std::string>& parts, std::size_t first) {
  bool missing = false;
  for (std::size_t i = first; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (!missing) {
      if (const auto found = matchComponent(host, part)) {
        host /= *found;
        continue;
      }
      missing = true;
    }
    host /= part;
  }
  return host;
}

fs::path hostOf(const WinPath& p, const fs::path& rootFolder) {
  return hostBelow(driveFolder(rootFolder, p.drive), p.parts, 0);
}

fs::path canonicalOf(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  if (!ec) return c;
  return fs::absolute(p, ec).lexically_normal();
}

// ---- the temporary folder

constexpr std::string_view kTemp = "C:\\WINDOWS\\TEMP\\";

bool isTempPath(const WinPath& p) {
  return p.drive == 'C' && p.parts.size() >= 2 && text::equalsNoCase(p.parts[0], "WINDOWS") &&
         text::equalsNoCase(p.parts[1], "TEMP");
}

// A folder of ours alone: no link, ours, and no one else may look in.
bool ownPrivateFolder(const fs::path& folder) {
  struct stat st {};
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 077) == 0;
}

// The system's temporary folder (TMPDIR, else the system's default) holds one
// folder per installation and user, found again by the next start of the
// same installation. Where another has taken that name, the next free name
// after it serves, found again at the next start; after many such, a fresh
// one of this process's own; where the system's folder takes none, nothing does
// (the installation's own folder stays).
fs::path makeTempFolder(const fs::path& rootFolder) {
  std::error_code ec;
  fs::path base;
  if (const char* env = std::getenv("TMPDIR"); env != nullptr && *env != '\0' && fs::is_directory(env, ec))
    base = env;
  else
    base = "/tmp";
  uint64_t hash = 1469598103934665603ull;
  for (const char c : canonicalOf(rootFolder).string())
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  const std::string stem = "quelbo-" + std::to_string(::geteuid()) + "-";
  // Where another has taken that name, the next of ours after it serves, so
  // the next start finds it again, and what a killed run left there.
  for (int n = 1; n <= 16; ++n) {
    const fs::path folder = base / (stem + hex + (n == 1 ? std::string() : "-" + std::to_string(n)));
    if ((::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) && ownPrivateFolder(folder)) return folder;
  }
  std::string fresh = (base / (stem + "XXXXXX")).string();
  return ::mkdtemp(fresh.data()) != nullptr ? fs::path(fresh) : fs::path();
}

// The host folder C:\WINDOWS\TEMP stands for under the current root; empty
// when it is the installation's own.
fs::path mappedTemp() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.tempFor != s.root) {
    s.tempFor = s.root;
    s.temp = makeTempFolder(s.root);
  }
  return s.temp;
}

// The host path of a Windows path under the current root.
fs::path hostHere(const WinPath& p) {
  if (isTempPath(p)) {
    const fs::path temp = mappedTemp();
    if (!temp.empty()) return hostBelow(temp, p.parts, 2);
  }
  return hostOf(p, root());
}

bool isFile(const fs::path& host) {
  std::error_code ec;
  return fs::is_regular_file(host, ec);
}

std::string heldKey(std::string_view winPath) {
  std::string key = format(parse(winPath));
  for (char& c : key) c = lowerAscii(c);
  return key;
}

// The bytes of a HeldFile of that name; nullptr when none is held.
std::shared_ptr<const std::string> heldBytes(std::string_view winPath) {
  State& s = state();
  {
    std::lock_guard lock(s.mutex);
    if (s.held.empty()) return nullptr;
  }
  const std::string key = heldKey(winPath);
  std::lock_guard lock(s.mutex);
  const auto it = s.held.find(key);
  return it != s.held.end() ? it->second : nullptr;
}

// Two kinds of letting go keep a caller waiting for the system: a mapping,
// until every processor that ran one of the program's threads has forgotten
// it (mapped pictures go by the hundred between the start's steps, tens of
// milliseconds), and the blocks of a file whose last name goes, which the
// system frees there and then (a second and more for the gigabytes of an
// earlier export that a new one replaces). A thread of its own does both:
// mappings neighbours in one call, and a file held open until its name is
// gone is closed there. It lives as long as the process.
class LaterLettingGo {
 public:
  static void unmap(void* base, std::size_t length) {
    static const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    LaterLettingGo& self = instance();
    {
      const std::lock_guard lock(self.mutex_);
      // Whole pages, so that neighbours meet.
      self.mappings_.emplace_back(static_cast<char*>(base), (length + page - 1) / page * page);
    }
    self.added_.notify_one();
  }

  static void close(int fd) {
    LaterLettingGo& self = instance();
    {
      const std::lock_guard lock(self.mutex_);
      self.files_.push_back(fd);
    }
    self.added_.notify_one();
  }

 private:
  static LaterLettingGo& instance() {
    static LaterLettingGo* const self = new LaterLettingGo();
    return *self;
  }

  LaterLettingGo() {
    std::thread([this] { run(); }).detach();
  }

  [[noreturn]] void run() {
    std::vector<std::pair<char*, std::size_t>> mappings;
    std::vector<int> files;
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        added_.wait(lock, [&] { return !mappings_.empty() || !files_.empty(); });
        mappings.swap(mappings_);
        files.swap(files_);
      }
      std::sort(mappings.begin(), mappings.end());
      for (std::size_t i = 0; i < mappings.size();) {
        char* const from = mappings[i].first;
        char* to = from + mappings[i].second;
        for (++i; i < mappings.size() && mappings[i].first == to; ++i) to += mappings[i].second;
        ::munmap(from, std::size_t(to - from));
      }
      for (const int fd : files) ::close(fd);
      mappings.clear();
      files.clear();
    }
  }

  std::mutex mutex_;
  std::condition_variable added_;
  std::vector<std::pair<char*, std::size_t>> mappings_;
  std::vector<int> files_;
};

// The file a name leads to, held while the name is replaced or removed, so
// that the letting-go thread frees its blocks, not the caller. Only a plain
// file has blocks to free; nothing to hold is nothing to wait for.
class HeldUntilGone {
 public:
  explicit HeldUntilGone(const fs::path& host) {
    fd_ = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) fd_ = ::open(host.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);  // one we may not read
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  HeldUntilGone(const HeldUntilGone&) = delete;
  HeldUntilGone& operator=(const HeldUntilGone&) = delete;
  // Where the name still leads to it, closing frees nothing: it is closed here.
  ~HeldUntilGone() {
    if (fd_ >= 0) ::close(fd_);
  }
  void nameGone() {
    if (fd_ >= 0) LaterLettingGo::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// A folder its owner may not write into takes no change of what it holds:
// no file made, renamed into or removed, no folder made or removed. The
// superuser's changes would otherwise pass, where a person's fail.
bool takesNoChange(const fs::path& folder) {
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

// There is an entry of that name, in a folder that takes no change.
bool lockedIn(const fs::path& host) {
  struct stat st {};
  return ::lstat(host.c_str(), &st) == 0 && takesNoChange(host.parent_path());
}

// unlink never removes a folder: a folder resists like a locked file.
bool unlinkOnce(const fs::path& host) {
  if (lockedIn(host)) return false;
  HeldUntilGone removed(host);
  if (::unlink(host.c_str()) != 0) return errno == ENOENT || errno == ENOTDIR;
  removed.nameGone();
  forgetListings(host);
  noteChange(host, "removed");
  return true;
}

bool isFolder(const fs::path& host) {
  std::error_code ec;
  return fs::is_directory(host, ec);
}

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
  if (rest < 0) {  // times before 1970 round towards the past
    rest += kTicksPerSecond;
    --seconds;
  }
  struct timespec times[2] = {};
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(seconds);
  times[1].tv_nsec = static_cast<long>(rest * 100);
  return ::utimensat(AT_FDCWD, host.c_str(), times, 0) == 0;
}

// Beside the target, so the final rename stays on one file system.
fs::path tempBeside(const fs::path& target) { return temporaryBeside(target); }

// The file a save of `host` writes: where `host` is a link (to a synced
// folder, say), the file it names, so the link stays a link; a link that
// leads round in a circle stays as it is, and the rename replaces it.
fs::path linkedFile(fs::path host) {
  std::error_code ec;
  for (int step = 0; step < 40 && fs::is_symlink(fs::symlink_status(host, ec)); ++step) {
    const fs::path to = fs::read_symlink(host, ec);
    if (ec) break;
    host = (to.is_absolute() ? to : host.parent_path() / to).lexically_normal();
  }
  return host;
}

// The permissions of the file a new one is about to replace (a private
// file stays private); nothing when there is none.
std::optional<mode_t> earlierMode(const fs::path& host) {
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return st.st_mode & 07777;
}

namespace files_bounce {

// Large reads and writes pass through a small buffer the caches hold: the
// system copying straight to or from an hour's frames (hundreds of
// megabytes, in large pages) was more than ten times slower on some
// machines than the same bytes a piece at a time through this.
constexpr std::size_t kBounce = std::size_t(64) << 10;

// A buffer of `bytes` at an edge of `align`, for one call: nothing stays
// taken between calls beside what the program tells it holds.
struct Free {
  void operator()(char* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<char, Free>;
Buffer buffer(std::size_t bytes, std::size_t align = alignof(std::max_align_t)) {
  return Buffer(static_cast<char*>(std::aligned_alloc(align, bytes)));
}

// The history's files take an hour's frames past the system's cache: they
// cost no fresh cache memory then, which some machines give more slowly
// than their disk takes the bytes. A piece at a time through a buffer at a
// block's edge, as such transfers must be, for this many bytes or more.
constexpr std::size_t kDirectAlign = 4096;
constexpr std::size_t kDirectPiece = std::size_t(1) << 20;
constexpr std::size_t kDirectAtLeast = std::size_t(256) << 10;

// The open file `fd` once more, for transfers past the cache; -1 where its
// file system takes none.
int directlyOpened(int fd) {
  const std::string again = "/proc/self/fd/" + std::to_string(fd);
  return ::open(again.c_str(), O_RDWR | O_DIRECT | O_CLOEXEC);
}

// `count` bytes of `from` (whole blocks) written at `offset` (a block's
// edge) past the cache: the bytes written, fewer where the disk took no
// more; nothing where the transfer was refused before a byte moved.
std::optional<uint64_t> writeDirect(int fd, const char* from, std::size_t count, uint64_t offset) {
  const int direct = directlyOpened(fd);
  const Buffer kept = buffer(kDirectPiece, kDirectAlign);
  char* through = kept.get();
  if (direct < 0 || through == nullptr) {
    if (direct >= 0) ::close(direct);
    return std::nullopt;
  }
  uint64_t done = 0;
  while (done < count) {
    const std::size_t n = std::min(kDirectPiece, std::size_t(count - done));
    std::memcpy(through, from + done, n);
    const ssize_t put = ::pwrite(direct, through, n, static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put != static_cast<ssize_t>(n)) break;
    done += n;
  }
  ::close(direct);
  if (done == 0 && count > 0) return std::nullopt;  // refused, or nothing taken: the cache's way tells which
  return done;
}

// `count` bytes at `offset` of `fd` into `out`, read past the cache; false
// where the transfer was refused or the file is shorter.
bool readDirect(int fd, uint64_t offset, char* out, std::size_t count) {
  const int direct = directlyOpened(fd);
  const Buffer kept = buffer(kDirectPiece, kDirectAlign);
  char* through = kept.get();
  bool ok = direct >= 0 && through != nullptr;
  uint64_t at = offset / kDirectAlign * kDirectAlign;
  while (ok && count > 0) {
    const ssize_t got = ::pread(direct, through, kDirectPiece, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    ok = got > 0 && uint64_t(got) > offset - at;
    if (!ok) break;
    const std::size_t n = std::min(count, std::size_t(uint64_t(got) - (offset - at)));
    std::memcpy(out, through + (offset - at), n);
    out += n;
    count -= n;
    offset += n;
    at += uint64_t(got);
  }
  if (direct >= 0) ::close(direct);
  return ok;
}

}  // namespace files_bounce

// Exactly `count` bytes at `offset` of an open file into `out`; false when it is shorter.
bool readExactly(int fd, uint64_t offset, void* out, std::size_t count) {
  auto* to = static_cast<char*>(out);
  const files_bounce::Buffer kept =
      count > files_bounce::kBounce ? files_bounce::buffer(files_bounce::kBounce) : nullptr;
  char* through = kept.get();
  while (count > 0) {
    const std::size_t ask = through ? std::min(count, files_bounce::kBounce) : count;
    const ssize_t got = ::pread(fd, through ? through : to, ask, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    if (through) std::memcpy(to, through, static_cast<std::size_t>(got));
    to += got;
    offset += static_cast<uint64_t>(got);
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

// A write of at most `count` bytes of `from` at `offset` (where the file
// stands when below 0), through the small buffer when they are many; what
// the write answers.
ssize_t writeSome(int fd, const char* from, std::size_t count, off_t offset) {
  files_bounce::Buffer kept;
  if (count >= files_bounce::kBounce && (kept = files_bounce::buffer(files_bounce::kBounce))) {
    from = static_cast<const char*>(std::memcpy(kept.get(), from, files_bounce::kBounce));
    count = files_bounce::kBounce;
  }
  return offset < 0 ? ::write(fd, from, count) : ::pwrite(fd, from, count, offset);
}

// Moves a finished temporary file over the target; removes it on failure.
bool commitTemp(const fs::path& temp, const fs::path& target) {
  std::error_code ec;
  const char* what = writeOf(target);
  HeldUntilGone earlier(target);
  fs::rename(temp, target, ec);
  if (!ec) earlier.nameGone();
  forgetListings(target);
  if (!ec) noteChange(target, what);
  if (ec) fs::remove(temp, ec);
  return isFile(target) && !fs::exists(temp, ec);
}

bool writeBytes(const fs::path& host, std::string_view bytes, std::ios::openmode mode) {
  std::ofstream out(host, std::ios::binary | mode);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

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

void setRoot(const fs::path& rootFolder) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.root = rootFolder;
  s.listings.clear();
  // The last installation's temporary folder goes when nothing is left in it.
  if (!s.temp.empty()) ::rmdir(s.temp.c_str());
  s.temp.clear();
  s.tempFor.clear();
}

void failWritesPastSizeLimit() { ::signal(SIGXFSZ, SIG_IGN); }

namespace {
std::atomic<int64_t> writeBudget{-1};
std::atomic<int64_t> killAfter{-1};

// How many of `count` bytes the budget lets through (all without one), taken
// from it; the process ends here once the bytes it may live for are written.
std::size_t withinBudget(std::size_t count) {
  for (int64_t alive = killAfter.load(); alive >= 0;) {
    if (alive == 0) ::kill(::getpid(), SIGKILL);
    const auto granted = static_cast<int64_t>(std::min<uint64_t>(count, static_cast<uint64_t>(alive)));
    if (killAfter.compare_exchange_weak(alive, alive - granted)) {
      count = static_cast<std::size_t>(granted);
      break;
    }
  }
  int64_t left = writeBudget.load();
  while (left >= 0) {
    const auto granted = static_cast<int64_t>(std::min<uint64_t>(count, static_cast<uint64_t>(left)));
    if (writeBudget.compare_exchange_weak(left, left - granted)) return static_cast<std::size_t>(granted);
  }
  return count;
}
}  // namespace

void setWriteBudget(int64_t bytes) { writeBudget.store(bytes < 0 ? -1 : bytes); }

void setKillAfter(int64_t bytes) { killAfter.store(bytes < 0 ? -1 : bytes); }

void killAfterBytesFromEnvironment() {
  const char* bytes = std::getenv("QUELBO_KILL_AFTER_BYTES");
  if (bytes != nullptr && *bytes != '\0') setKillAfter(std::strtoll(bytes, nullptr, 10));
}

void noteChanged(const fs::path& host) { forgetListings(host); }

const fs::path& root() { return state().root; }

void setCurrentFolder(std::string_view winPath) {
  WinPath p = parse(winPath);
  p.trailing = true;
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.current = std::move(p);
}

std::string currentFolder() {
  WinPath p = currentPath();
  p.trailing = true;
  return format(p);
}

std::string tempFolder() {
  fs::path host = toHost(kTemp);
  if (!isFolder(host)) {
    // Gone since it was made (the system's folder was cleaned): made afresh.
    {
      State& s = state();
      std::lock_guard lock(s.mutex);
      s.tempFor.clear();
    }
    host = toHost(kTemp);
    std::error_code ec;
    if (!isFolder(host)) fs::create_directories(host, ec);
    forgetListings(host.parent_path());
  }
  return std::string(kTemp);
}

// ---------------------------------------------------------------- working files and their leftovers

namespace {

constexpr std::string_view kWorking = ".tmp~";
// The mark of a working file that holds a person's work (workOfThisRun):
// a start after a kill leaves it, and the file written beside it, to its owner.
constexpr std::string_view kWork = ".work~";
// The list of this process's files written beside their targets, in the
// temporary folder under a working name of its own.
constexpr std::string_view kWritesList = "quelbo-writes";

std::string processMark(std::string_view mark = kWorking) { return std::string(mark) + std::to_string(::getpid()); }

// The process id of a name marked so ("a.mix.tmp~123" -> 123, "take.tmp~123.wav"
// -> 123); 0 for any other name.
pid_t markedProcess(std::string_view name, std::string_view mark) {
  const std::size_t at = name.rfind(mark);
  if (at == std::string_view::npos) return 0;
  std::string_view digits = name.substr(at + mark.size());
  // An ending after the number (workingFile's) is one "." and letters, no further name.
  if (const std::size_t dot = digits.find('.'); dot != std::string_view::npos) {
    const std::string_view ending = digits.substr(dot + 1);
    if (ending.empty() || ending.find_first_of(".~") != std::string_view::npos) return 0;
    digits = digits.substr(0, dot);
  }
  if (digits.empty()) return 0;
  pid_t pid = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9' || pid > 100'000'000) return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}
pid_t workingProcess(std::string_view name) { return markedProcess(name, kWorking); }

// A file of a person's work: the working file itself, or the one written beside it until it is whole.
bool holdsWork(const fs::path& p) { return p.filename().string().find(kWork) != std::string::npos; }

// A process that is gone can leave no write unfinished any more.
bool processGone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

std::pair<std::string_view, std::string_view> stemAndEnding(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::string_view stem = dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
  return {stem, name.substr(stem.size())};
}

}  // namespace

std::string workingName(std::string_view winPath) { return std::string(winPath) + processMark(); }

std::string workingFile(std::string_view name) {
  const auto [stem, ending] = stemAndEnding(name);
  return tempFolder() + std::string(stem) + processMark() + std::string(ending);
}

namespace files_numbered {
std::size_t cutWithin(std::string_view stem, std::size_t room);
}  // namespace files_numbered

std::string workOfThisRun(std::string_view name) {
  const auto [stem, ending] = stemAndEnding(name);
  return tempFolder() + std::string(stem) + processMark(kWork) + std::string(ending);
}

std::vector<std::string> workLeft(std::string_view name) {
  const auto [stem, ending] = stemAndEnding(name);
  const std::string start = std::string(stem) + std::string(kWork);
  const fs::path folder = toHost(tempFolder());
  std::vector<std::pair<fs::file_time_type, std::string>> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string file = it->path().filename().string();
    if (file.rfind(start, 0) != 0 || !fs::is_regular_file(it->symlink_status(ec))) continue;
    // The file being written beside it when its process was killed: "<work>.tmp~<same id>".
    std::string_view whole = file;
    const pid_t writer = workingProcess(file);
    if (writer != 0) whole = whole.substr(0, whole.rfind(kWorking));
    const pid_t pid = markedProcess(whole, kWork);
    if ((writer != 0 && writer != pid) || !processGone(pid)) continue;
    if (whole.substr(start.size() + std::to_string(pid).size()) != ending) continue;
    found.emplace_back(it->last_write_time(ec), std::string(kTemp) + file);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

std::string newestWholeWorkLeft(std::string_view name) {
  const std::string_view ending = stemAndEnding(name).second;
  std::string newest;
  // Oldest first; one cut off while it was written ends in its working mark.
  for (std::string& f : workLeft(name))
    if (f.ends_with(ending)) newest = std::move(f);
  return newest;
}

std::string noteBeside(std::string_view work) { return std::string(stemAndEnding(work).first) + ".txt"; }

void dropWorkLeft(std::string_view name) {
  for (const std::string& of : {std::string(name), noteBeside(name)})
    for (const std::string& f : workLeft(of)) deleteStrayFile(f);
}

fs::path temporaryBeside(const fs::path& target) {
  // A name as long as the file system takes leaves no room for the mark: the
  // working file's is cut short before it, as every name is cut.
  const std::string mark = processMark();
  std::string name = target.filename().string();
  if (name.size() + mark.size() > kMostNameBytes)
    name.resize(files_numbered::cutWithin(name, kMostNameBytes - mark.size()));
  fs::path temp = target.parent_path() / (name + mark);
  // Noted before the file is made: a kill in between leaves nothing unlisted.
  const fs::path list = toHost(tempFolder() + std::string(kWritesList) + processMark());
  const int fd = ::open(list.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd >= 0) {
    const std::string line = temp.string() + "\n";
    [[maybe_unused]] const ssize_t put = ::write(fd, line.data(), line.size());
    ::close(fd);
    forgetListings(list);
  }
  return temp;
}

int32_t removeLeftovers() {
  const fs::path folder = toHost(kTemp);
  std::error_code ec;
  int32_t removed = 0;
  const auto remove = [&removed](const fs::path& p) {
    std::error_code failed;
    // A person's work is its owner's to take back (workLeft), whole or in part.
    if (holdsWork(p)) return;
    if (fs::is_regular_file(fs::symlink_status(p, failed)) && fs::remove(p, failed)) {
      ++removed;
      forgetListings(p);
    }
  };
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const pid_t pid = workingProcess(name);
    if (!processGone(pid)) continue;
    if (name.rfind(kWritesList, 0) == 0) {
      // Only a working name of that very process is removed, whatever else the list holds.
      std::ifstream list(it->path());
      const std::string mark = std::string(kWorking) + std::to_string(pid);
      for (std::string line; std::getline(list, line);)
        if (line.size() > mark.size() && line.compare(line.size() - mark.size(), mark.size(), mark) == 0)
          remove(fs::path(line));
    }
    remove(it->path());
  }
  return removed;
}

void removeOwnWorkingFiles() {
  const fs::path folder = toHost(kTemp);
  std::error_code ec;
  std::vector<fs::path> own;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (workingProcess(name) == ::getpid() || markedProcess(name, kWork) == ::getpid()) own.push_back(it->path());
  }
  for (const fs::path& p : own) {
    if (fs::is_regular_file(fs::symlink_status(p, ec))) fs::remove(p, ec);
    forgetListings(p);
  }
}

HeldFile::HeldFile(std::string_view name, std::string bytes)
    : path_(std::string(kTemp) + std::string(name)), host_(heldKey(path_)) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.held[host_] = std::make_shared<const std::string>(std::move(bytes));
}

HeldFile::~HeldFile() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.held.erase(host_);
}

std::string normalize(std::string_view winPath) { return format(parse(winPath)); }

fs::path toHost(std::string_view winPath) { return hostHere(parse(winPath)); }

fs::path toHostUnder(const fs::path& rootFolder, std::string_view winPath) {
  return hostOf(parseAbsolute(winPath, nullptr), rootFolder);
}

namespace {

// The Windows path of `host` below `base` on `drive`; nothing when it does
// not lie below it or a name in it cannot be written in a Windows path.
std::optional<std::string> windowsBelow(const fs::path& host, const fs::path& base, char drive) {
  const fs::path relative = host.lexically_relative(base);
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  WinPath p;
  p.drive = drive;
  for (const fs::path& part : relative) {
    const std::string name = part.string();
    if (name.empty() || name == ".") continue;
    if (name.find('\\') != std::string::npos) return std::nullopt;
    p.parts.push_back(name);
  }
  return format(p);
}

}  // namespace

std::string toWindows(const fs::path& host) {
  const fs::path path = canonicalOf(host);
  if (const fs::path temp = mappedTemp(); !temp.empty()) {
    if (auto w = windowsBelow(path, canonicalOf(temp), 'C')) {
      WinPath p = parse(*w);
      p.parts.insert(p.parts.begin(), {"WINDOWS", "TEMP"});
      return format(p);
    }
  }
  const fs::path relative = path.lexically_relative(canonicalOf(root()));
  if (!relative.empty() && *relative.begin() != "..") {
    const std::string drive = relative.begin()->string();
    if (drive.size() == 1 && isAsciiLetter(drive[0]) && upperAscii(drive[0]) != kHostDrive) {
      if (auto w = windowsBelow(path, canonicalOf(root()) / drive, upperAscii(drive[0]))) return *w;
      return "";
    }
  }
  // Elsewhere the path as given: a link keeps its own name.
  std::error_code ec;
  return windowsBelow(fs::absolute(host, ec).lexically_normal(), fs::path("/"), kHostDrive).value_or("");
}

std::string droppedFile(std::string_view host) {
  std::string windows = toWindows(fs::path(std::string(host)));
  return windows.empty() ? std::string(host) : windows;
}

bool isHostPath(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string fileName(std::string_view winPath) {
  const std::size_t cut = winPath.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? winPath : winPath.substr(cut + 1));
}

std::string folderOf(std::string_view winPath) {
  const std::size_t cut = winPath.find_last_of("\\/");
  return cut == std::string_view::npos ? std::string() : std::string(winPath.substr(0, cut + 1));
}

namespace files_numbered {

// The name before its ending, and the ending with its dot ("" without one).
std::pair<std::string_view, std::string_view> splitEnding(std::string_view name) {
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
    if (at > room) break;
  }
  return cut;
}

}  // namespace files_numbered

std::string nameWithEnding(std::string_view stem, std::string_view ending) {
  if (stem.size() + ending.size() <= kMostNameBytes) return std::string(stem) + std::string(ending);
  const std::size_t room = ending.size() < kMostNameBytes ? kMostNameBytes - ending.size() : 0;
  return std::string(stem.substr(0, files_numbered::cutWithin(stem, room))) + std::string(ending);
}

std::string numberedName(std::string_view name, int32_t n) {
  const auto [stem, ending] = files_numbered::splitEnding(name);
  return nameWithEnding(stem, " (" + std::to_string(n) + ")" + std::string(ending));
}

std::string freeFileName(std::string_view folder, std::string_view name) { return freeFileName(folder, name, nullptr); }

std::string freeFileName(std::string_view folder, std::string_view name,
                         const std::function<bool(const std::string&)>& alsoTaken) {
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
  const std::string_view digits = body.substr(open + 2, body.size() - open - 3);
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  return there == numberedName(name, std::stoi(std::string(digits)));
}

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

std::string keepEarlierCopy(std::string_view made, std::string_view name) {
  const std::string folder = folderOf(made);
  const std::shared_ptr<const FileReader> copy = FileReader::open(made);
  if (copy == nullptr) return std::string(made);
  const fs::path self = toHost(made);
  for (const std::string& there : list(folder + "*")) {
    const std::string path = folder + there;
    if (!numberedFrom(there, name) || toHost(path) == self) continue;
    const std::shared_ptr<const FileReader> earlier = FileReader::open(path);
    if (earlier == nullptr || !sameBytes(*copy, *earlier)) continue;
    // A copy that cannot go is the one used, so that none lies unused.
    return deleteFile(made) ? path : std::string(made);
  }
  return std::string(made);
}

bool isRelative(std::string_view winPath) {
  const bool drive = winPath.size() >= 2 && isAsciiLetter(winPath[0]) && winPath[1] == ':';
  return !drive && (winPath.empty() || winPath.front() != '\\');
}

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
  const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(host, readOnly ? write : fs::perms::owner_write,
                  readOnly ? fs::perm_options::remove : fs::perm_options::add, ec);
  if (!ec) noteChange(host, "written");
  return !ec;
}

bool deleteFileOnce(std::string_view winPath) { return unlinkOnce(toHost(winPath)); }

bool deleteFileInStretches(std::string_view winPath, const std::function<bool()>& goOn) {
  // About a tenth of a second of the system's work on a busy machine.
  constexpr off_t kStretch = off_t{64} << 20;
  const fs::path host = toHost(winPath);
  bool goesOn = true;
  struct stat st {};
  for (off_t size = ::stat(host.c_str(), &st) == 0 ? st.st_size : 0; goesOn && size > kStretch;) {
    goesOn = !goOn || goOn();
    size -= kStretch;
    if (goesOn && ::truncate(host.c_str(), size) != 0) break;
  }
  // A working file: one left is the caller's to remove, as the answer is only whether to go on.
  static_cast<void>(deleteFile(winPath));
  return goesOn;
}

void deleteStrayFile(std::string_view winPath) { static_cast<void>(deleteFile(winPath)); }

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
  if (!fs::exists(fs::symlink_status(source, ec))) return false;
  if (takesNoChange(target.parent_path()) || takesNoChange(source.parent_path())) return false;
  if (const std::optional<mode_t> mode = earlierMode(target); mode && !fs::is_symlink(fs::symlink_status(source, ec)))
    ::chmod(source.c_str(), *mode);
  // A new spelling of the same name: take the name as written.
  if (fs::equivalent(source, target, ec)) {
    const WinPath written = parse(to);
    if (!written.parts.empty()) target = target.parent_path() / written.parts.back();
  }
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
  if (ec == std::errc::cross_device_link && isFile(source)) {
    return copyFile(from, to, true) && deleteFile(from);
  }
  return !ec;
}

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
  setHostTicks(target, ticks);  // a copy keeps the original's modification time
  return true;
}

bool placeFile(std::string_view from, std::string_view to) { return copyFile(from, to, true) && deleteFile(from); }

void makeFolderForWrite(std::string_view winPath) { static_cast<void>(createFolder(winPath)); }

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
  const bool removed = fs::remove(host, ec) && !ec;
  forgetListings(host);
  return removed;
}

std::vector<std::string> list(std::string_view winPattern, bool folders) {
  WinPath folder = parse(winPattern);
  std::string pattern = "*";
  if (!folder.trailing && !folder.parts.empty()) {
    pattern = folder.parts.back();
    folder.parts.pop_back();
  }
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(hostHere(folder), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    const bool wanted = folders ? it->is_directory(typeError) : it->is_regular_file(typeError);
    std::string name = it->path().filename().string();
    if (wanted && matchesWildcard(name, pattern)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const int c = text::compareNoCase(a, b);
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

std::string plainFileName(std::string_view name) {
  const std::size_t cut = name.find_last_of("\\/");
  if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
  // A drive before the name ("C:x.wav").
  if (name.size() >= 2 && isAsciiLetter(name[0]) && name[1] == ':') name.remove_prefix(2);
  // Every other character a Linux name takes stays ("¿Listo? ya.wav").
  std::string plain;
  for (const char c : name)
    if (static_cast<unsigned char>(c) >= 0x20) plain.push_back(c);
  // Windows drops trailing dots and blanks, so "..", ". ." and the like name no file.
  while (!plain.empty() && (plain.back() == '.' || plain.back() == ' ')) plain.pop_back();
  return plain;
}

NameFault nameFault(std::string_view name) {
  if (name.find_first_of("\\/") != std::string_view::npos) return NameFault::HoldsFolders;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return NameFault::HoldsControl;
  if (!name.empty() && name.front() == '.') return NameFault::Hidden;
  return NameFault::None;
}

bool matchesWildcard(std::string_view name, std::string_view pattern) {
  const std::string n = text::foldCase(name);
  const std::string p = text::foldCase(pattern);
  if (globMatch(n, p)) return true;
  // Windows lets "a.*" and "*.*" match names without an extension.
  return p.size() >= 2 && p.ends_with(".*") && globMatch(n + ".", p);
}

bool nameTooLong(std::string_view winPath) {
  for (const std::string& name : parse(winPath).parts)
    if (name.size() > kMostNameBytes) return true;
  return false;
}

int64_t freeSpace(std::string_view winPath) {
  const fs::path drive = driveFolder(root(), parse(winPath).drive);
  if (!isFolder(drive)) return -1;
  std::error_code ec;
  const fs::space_info info = fs::space(drive, ec);
  return ec ? -1 : static_cast<int64_t>(info.available);
}

DriveType driveType(std::string_view winPath) {
  const char drive = parse(winPath).drive;
  const char* cdroms = std::getenv("QUELBO_CDROM");
  if (cdroms != nullptr) {
    for (const char* c = cdroms; *c != '\0'; ++c) {
      if (upperAscii(*c) == drive) return DriveType::CdRom;
    }
  }
  return isFolder(driveFolder(root(), drive)) ? DriveType::Fixed : DriveType::NoRootDir;
}

bool readAll(std::string_view winPath, std::string& bytes) {
  if (const auto held = heldBytes(winPath)) {
    bytes = *held;
    return true;
  }
  const fs::path host = toHost(winPath);
  std::error_code ec;
  if (!isFile(host)) return false;
  const auto size = fs::file_size(host, ec);
  if (ec) return false;
  std::ifstream in(host, std::ios::binary);
  if (!in) return false;
  std::string data(size, '\0');
  in.read(data.data(), static_cast<std::streamsize>(size));
  if (static_cast<std::uintmax_t>(in.gcount()) != size) return false;
  bytes = std::move(data);
  return true;
}

WholeRead readWithin(std::string_view winPath, std::size_t most, std::string& bytes) {
  if (const auto held = heldBytes(winPath)) {
    if (held->size() > most) return WholeRead::TooLarge;
    bytes = *held;
    return WholeRead::Read;
  }
  const std::shared_ptr<const FileReader> in = FileReader::open(winPath);
  if (in == nullptr) return fileExists(winPath) ? WholeRead::Unreadable : WholeRead::Missing;
  if (in->size() > most) return WholeRead::TooLarge;
  std::string data(static_cast<std::size_t>(in->size()), '\0');
  if (!in->readAt(0, data.data(), data.size())) return WholeRead::Unreadable;
  bytes = std::move(data);
  return WholeRead::Read;
}

std::string readPart(std::string_view winPath, std::size_t offset, std::size_t count) {
  if (const auto held = heldBytes(winPath)) return offset < held->size() ? held->substr(offset, count) : std::string();
  std::ifstream in(toHost(winPath), std::ios::binary);
  if (!in) return {};
  in.seekg(static_cast<std::streamoff>(offset));
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(in ? count : static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  return bytes;
}

std::shared_ptr<const FileReader> FileReader::open(std::string_view winPath) {
  const int fd = ::open(toHost(winPath).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::shared_ptr<const FileReader>(
      new FileReader(fd, static_cast<uint64_t>(st.st_size), toHost(winPath).string()));
}

FileReader::~FileReader() { ::close(fd_); }

bool FileReader::readAt(uint64_t offset, void* out, std::size_t count) const {
  return readExactly(fd_, offset, out, count);
}

std::shared_ptr<const void> FileReader::mapAt(uint64_t offset, std::size_t count) const {
  if (count == 0 || offset > size_ || count > size_ - offset) return nullptr;
  // Cut short since it was opened: what is past its end now is no longer there.
  struct stat now {};
  if (::fstat(fd_, &now) != 0 || uint64_t(now.st_size) < offset + count) {
    noteMappedFileCutShort(host_);
    return nullptr;
  }
  static const uint64_t page = uint64_t(::sysconf(_SC_PAGESIZE));
  const uint64_t start = offset - offset % page;
  const std::size_t length = std::size_t(offset - start) + count;
  // Mapped with its page table filled at once: one call instead of a fault
  // for every few pages when the bytes are read.
  void* base = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd_, off_t(start));
  if (base == MAP_FAILED) return nullptr;
  auto noted = std::make_shared<MappedRange>(base, length, host_, start);
  // The range stops being noted before it is let go of: until the later
  // unmapping nothing else can be mapped at its address.
  const std::shared_ptr<void> mapping(base, [length, noted](void* p) mutable {
    noted.reset();
    LaterLettingGo::unmap(p, length);
  });
  return std::shared_ptr<const void>(mapping, static_cast<const char*>(base) + (offset - start));
}

std::unique_ptr<ScratchFile> ScratchFile::create(std::string_view winFolder) {
  const fs::path folder = toHost(winFolder);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0) return nullptr;
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
    // A file system without nameless files: a fresh name, let go of at once.
    std::string pattern = (folder / "scratchXXXXXX").string();
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(pattern.c_str());
  }
  if (fd < 0) return nullptr;
  return std::unique_ptr<ScratchFile>(new ScratchFile(fd));
}

ScratchFile::~ScratchFile() { ::close(fd_); }

bool ScratchFile::append(const void* data, std::size_t count) {
  const auto* from = static_cast<const char*>(data);
  if (!failed_ && count >= files_bounce::kDirectAtLeast && size_ % files_bounce::kDirectAlign == 0) {
    const std::size_t blocks = count / files_bounce::kDirectAlign * files_bounce::kDirectAlign;
    const std::optional<uint64_t> put = files_bounce::writeDirect(fd_, from, blocks, size_);
    if (put) {
      size_ += *put;
      from += *put;
      count -= *put;
      // A full disk, or a part only: the file is no use.
      failed_ = *put != blocks;
    }
  }
  while (!failed_ && count > 0) {
    const ssize_t put = writeSome(fd_, from, count, static_cast<off_t>(size_));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      failed_ = true;
      break;
    }
    from += put;
    size_ += static_cast<uint64_t>(put);
    count -= static_cast<std::size_t>(put);
  }
  return !failed_;
}

bool ScratchFile::readAt(uint64_t offset, void* out, std::size_t count) const {
  if (offset > size_ || count > size_ - offset) return false;
  if (count >= files_bounce::kDirectAtLeast && files_bounce::readDirect(fd_, offset, static_cast<char*>(out), count))
    return true;
  return readExactly(fd_, offset, out, count);
}

namespace {
std::atomic<uint64_t> g_failures{0};
std::atomic<uint64_t> g_failuresToldBefore{0};
}  // namespace

namespace {

void confirmed(std::string_view winPath, bool answered) {
  if (!recordingChanges()) return;
  // The host path finds a file of the name in any capitals: its spelling then.
  const fs::path host = toHost(winPath);
  const fs::path linked = linkedFile(host);
  const bool lay = layAnyCase(host) || layAnyCase(linked);
  Journal& j = journal();
  std::lock_guard lock(j.mutex);
  for (const fs::path& p : {host, linked}) {
    const auto [it, fresh] = j.now.confirmed.try_emplace(keyOf(p));
    // Once confirmed as a new file, a second word for it (the door's own,
    // once the program made it) takes nothing back.
    it->second.lay = fresh ? lay : it->second.lay && lay;
    it->second.answered = it->second.answered || answered;
  }
}

}  // namespace

void confirmChange(std::string_view winPath) { confirmed(winPath, false); }

void confirmReplace(std::string_view winPath) { confirmed(winPath, true); }

std::string Changes::key(const fs::path& host) { return keyOf(host); }

bool Changes::asked(const std::string& key) const {
  const auto it = confirmed.find(key);
  if (it == confirmed.end()) return false;
  if (it->second.answered || !it->second.lay) return true;
  const auto made = changed.find(fs::path(key));
  return made != changed.end() && made->second == "made";
}

void recordChanges(bool on) {
  Journal& j = journal();
  std::lock_guard lock(j.mutex);
  j.recording = on;
  if (!on) j.now = {};
}

Changes takeChanges() {
  Journal& j = journal();
  std::lock_guard lock(j.mutex);
  Changes taken = std::exchange(j.now, {});
  for (const auto& [key, count] : j.writing) taken.writing.insert(key);
  return taken;
}

void noteFailure() { ++g_failures; }

uint64_t failures() { return g_failures.load(); }

void noteFailureToldBefore() { ++g_failuresToldBefore; }

uint64_t failuresToldBefore() { return g_failuresToldBefore.load(); }

std::unique_ptr<FileWriter> FileWriter::create(std::string_view winPath) {
  fs::path target = linkedFile(toHost(winPath));
  if (isFolder(target) || takesNoChange(target.parent_path())) {
    noteFailure();
    return nullptr;
  }
  fs::path temp = tempBeside(target);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    noteFailure();
    return nullptr;
  }
  if (const std::optional<mode_t> mode = earlierMode(target); mode && ::fchmod(fd, *mode) != 0) {
    ::close(fd);
    std::error_code ec;
    fs::remove(temp, ec);
    noteFailure();
    return nullptr;
  }
  return std::unique_ptr<FileWriter>(new FileWriter(fd, std::move(temp), std::move(target)));
}

std::unique_ptr<FileWriter> FileWriter::update(std::string_view winPath, uint64_t keep) {
  fs::path target = toHost(winPath);
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) < keep ||
      ::ftruncate(fd, static_cast<off_t>(keep)) != 0 || ::lseek(fd, static_cast<off_t>(keep), SEEK_SET) < 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<FileWriter>(new FileWriter(fd, fs::path(), std::move(target), keep));
}

FileWriter::FileWriter(int fd, fs::path temp, fs::path target, uint64_t keep)
    : fd_(fd), temp_(std::move(temp)), target_(std::move(target)), keep_(keep) {
  Journal& j = journal();
  std::lock_guard lock(j.mutex);
  ++j.writing[keyOf(target_)];
}

void FileWriter::closed() {
  Journal& j = journal();
  std::lock_guard lock(j.mutex);
  if (const auto it = j.writing.find(keyOf(target_)); it != j.writing.end() && --it->second <= 0) j.writing.erase(it);
}

FileWriter::~FileWriter() {
  if (fd_ >= 0) abandon();
}

void FileWriter::abandon() {
  if (failed_) noteFailure();
  if (temp_.empty() && ::ftruncate(fd_, static_cast<off_t>(keep_)) != 0) failed_ = true;
  ::close(fd_);
  fd_ = -1;
  closed();
  std::error_code ec;
  if (!temp_.empty()) fs::remove(temp_, ec);
}

bool FileWriter::write(std::string_view bytes) {
  while (!failed_ && !bytes.empty()) {
    // Asked of the budget only what one write puts: bytes granted and not
    // written would be taken from what the disk still has room for.
    const std::size_t room = withinBudget(std::min(bytes.size(), files_bounce::kBounce));
    const ssize_t put = room == 0 ? -1 : writeSome(fd_, bytes.data(), room, -1);
    if (room == 0) errno = ENOSPC;
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0)
      failed_ = true;
    else
      bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return !failed_;
}

bool FileWriter::writeAt(uint64_t offset, std::string_view bytes) {
  auto at = static_cast<off_t>(offset);
  while (!failed_ && !bytes.empty()) {
    // Asked of the budget only what one write puts: bytes granted and not
    // written would be taken from what the disk still has room for.
    const std::size_t room = withinBudget(std::min(bytes.size(), files_bounce::kBounce));
    const ssize_t put = room == 0 ? -1 : writeSome(fd_, bytes.data(), room, at);
    if (room == 0) errno = ENOSPC;
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      failed_ = true;
    } else {
      bytes.remove_prefix(static_cast<std::size_t>(put));
      at += put;
    }
  }
  return !failed_;
}

bool FileWriter::copyFrom(const FileReader& from, uint64_t offset, uint64_t count) {
  auto in = static_cast<off_t>(offset);
  while (!failed_ && count > 0) {
    const std::size_t room = withinBudget(static_cast<std::size_t>(count));
    if (room == 0) {
      failed_ = true;
      break;
    }
    const ssize_t put = ::copy_file_range(from.fd_, &in, fd_, nullptr, room, 0);
    if (put < 0 && errno == EINTR) continue;
    if (put > 0) {
      count -= static_cast<uint64_t>(put);
      continue;
    }
    if (put == 0) {  // the source is shorter
      failed_ = true;
      break;
    }
    // A file system that cannot copy by itself: through a small buffer.
    std::string block(std::min<uint64_t>(count, 1u << 16), '\0');
    while (!failed_ && count > 0) {
      const std::size_t n = std::min<uint64_t>(count, block.size());
      failed_ = !from.readAt(static_cast<uint64_t>(in), block.data(), n) || !write(std::string_view(block.data(), n));
      in += static_cast<off_t>(n);
      count -= n;
    }
  }
  return !failed_;
}

bool FileWriter::commit() {
  if (failed_) {
    abandon();
    return false;
  }
  const bool shut = ::close(fd_) == 0;
  fd_ = -1;
  closed();
  bool done = shut;
  if (temp_.empty()) {
    forgetListings(target_);
    noteChange(target_, "written");
  } else if (shut) {
    done = commitTemp(temp_, target_);
  } else {
    std::error_code ec;
    fs::remove(temp_, ec);
  }
  if (!done) noteFailure();
  return done;
}

bool writeAll(std::string_view winPath, std::string_view bytes) {
  const std::unique_ptr<FileWriter> out = FileWriter::create(winPath);
  return out != nullptr && out->write(bytes) && out->commit();
}

bool appendAll(std::string_view winPath, std::string_view bytes) {
  const fs::path target = toHost(winPath);
  if (isFolder(target)) return false;
  const char* what = writeOf(target);
  const bool written = writeBytes(target, bytes, std::ios::app);
  forgetListings(target);
  noteChange(target, what);
  if (!written) noteFailure();
  return written;
}

}  // namespace plat::files
