#include "platform/files/HostPaths.h"
#include "platform/files/Files.h"
#include "platform/files/ChangeJournal.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/text/Folding.h"
#include "platform/text/Text.h"

namespace plat::files {

namespace fs = std::filesystem;

namespace {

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

std::string heldKey(std::string_view winPath) {
  std::string key = format(parse(winPath));
  for (char& c : key) c = lowerAscii(c);
  return key;
}

}  // namespace

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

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

bool isFolder(const fs::path& host) {
  std::error_code ec;
  return fs::is_directory(host, ec);
}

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

bool takesNoChange(const fs::path& folder) {
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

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

bool inTemporaryFolder(std::string_view winPath) { return isTempPath(parse(winPath)); }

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
  noteOutsideName(fs::path(std::string(host)).filename().string());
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

bool isRelative(std::string_view winPath) {
  const bool drive = winPath.size() >= 2 && isAsciiLetter(winPath[0]) && winPath[1] == ':';
  return !drive && (winPath.empty() || winPath.front() != '\\');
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

}  // namespace plat::files
