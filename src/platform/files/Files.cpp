#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>

#include "platform/clock/Clock.h"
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

struct State {
  std::mutex mutex;
  fs::path root;
  WinPath current;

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

fs::path driveFolder(const fs::path& rootFolder, char drive) { return rootFolder / std::string(1, lowerAscii(drive)); }

// The entry of `dir` called `name`: the exact name when it exists, else the
// first (in byte order, so the choice is stable) that differs only in case.
std::optional<std::string> matchComponent(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(dir / name, ec))) return name;
  std::optional<std::string> found;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string candidate = it->path().filename().string();
    if (text::equalsNoCase(candidate, name) && (!found || candidate < *found)) found = std::move(candidate);
  }
  return found;
}

fs::path hostOf(const WinPath& p, const fs::path& rootFolder) {
  fs::path host = driveFolder(rootFolder, p.drive);
  bool missing = false;
  for (const std::string& part : p.parts) {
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

fs::path canonicalOf(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  if (!ec) return c;
  return fs::absolute(p, ec).lexically_normal();
}

bool isFile(const fs::path& host) {
  std::error_code ec;
  return fs::is_regular_file(host, ec);
}

// unlink never removes a folder: a folder resists like a locked file.
bool unlinkOnce(const fs::path& host) { return ::unlink(host.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR; }

bool isFolder(const fs::path& host) {
  std::error_code ec;
  return fs::is_directory(host, ec);
}

bool hostTicks(const fs::path& host, int64_t& ticks) {
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0) return false;
  constexpr int64_t kTicksPerSecond = 10'000'000;
  constexpr int64_t kUnixEpochTicks = 116'444'736'000'000'000;
  ticks = static_cast<int64_t>(st.st_mtim.tv_sec) * kTicksPerSecond + st.st_mtim.tv_nsec / 100 + kUnixEpochTicks;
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
fs::path tempBeside(const fs::path& target) {
  return fs::path(target.string() + ".tmp~" + std::to_string(::getpid()));
}

// Moves a finished temporary file over the target; removes it on failure.
bool commitTemp(const fs::path& temp, const fs::path& target) {
  std::error_code ec;
  fs::rename(temp, target, ec);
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
}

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
  static constexpr std::string_view kTemp = "C:\\WINDOWS\\TEMP\\";
  std::error_code ec;
  fs::create_directories(toHost(kTemp), ec);
  return std::string(kTemp);
}

std::string normalize(std::string_view winPath) { return format(parse(winPath)); }

fs::path toHost(std::string_view winPath) { return hostOf(parse(winPath), root()); }

fs::path toHostUnder(const fs::path& rootFolder, std::string_view winPath) {
  return hostOf(parseAbsolute(winPath, nullptr), rootFolder);
}

std::string toWindows(const fs::path& host) {
  const fs::path relative = canonicalOf(host).lexically_relative(canonicalOf(root()));
  auto it = relative.begin();
  if (it == relative.end()) return "";
  const std::string drive = it->string();
  if (drive.size() != 1 || !isAsciiLetter(drive[0])) return "";
  WinPath p;
  p.drive = upperAscii(drive[0]);
  for (++it; it != relative.end(); ++it) {
    if (!it->empty()) p.parts.push_back(it->string());
  }
  return format(p);
}

std::string droppedFile(std::string_view host) {
  std::string windows = toWindows(fs::path(std::string(host)));
  return windows.empty() ? std::string(host) : windows;
}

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

bool fileExists(std::string_view winPath) { return isFile(toHost(winPath)); }
bool folderExists(std::string_view winPath) { return isFolder(toHost(winPath)); }

int64_t fileLength(std::string_view winPath) {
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
  return setHostTicks(toHost(winPath), times.lastWrite);
}

FileStatus fileStatus(std::string_view winPath) {
  const fs::path host = toHost(winPath);
  std::error_code ec;
  const fs::file_status st = fs::status(host, ec);
  FileStatus out;
  if (ec || !fs::is_regular_file(st)) return out;
  out.file = true;
  out.readOnly = (st.permissions() & fs::perms::owner_write) == fs::perms::none;
  if (!hostTicks(host, out.lastWrite)) out.lastWrite = 0;
  return out;
}

bool setReadOnly(std::string_view winPath, bool readOnly) {
  const fs::path host = toHost(winPath);
  std::error_code ec;
  if (!fs::is_regular_file(host, ec)) return false;
  const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(host, readOnly ? write : fs::perms::owner_write,
                  readOnly ? fs::perm_options::remove : fs::perm_options::add, ec);
  return !ec;
}

bool deleteFileOnce(std::string_view winPath) { return unlinkOnce(toHost(winPath)); }

bool deleteFile(std::string_view winPath) {
  constexpr uint32_t kStepMs = 50;
  constexpr uint32_t kPatienceMs = 800;
  const fs::path host = toHost(winPath);
  // Counting the waits (not reading the clock) keeps the loop finite on any clock.
  for (uint32_t waited = 0;; waited += kStepMs) {
    if (unlinkOnce(host)) return true;
    if (waited >= kPatienceMs) return false;
    plat::clock::sleep(kStepMs);
  }
}

bool renameFile(std::string_view from, std::string_view to) {
  const fs::path source = toHost(from);
  fs::path target = toHost(to);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(source, ec))) return false;
  // A new spelling of the same name: take the name as written.
  if (fs::equivalent(source, target, ec)) {
    const WinPath written = parse(to);
    if (!written.parts.empty()) target = target.parent_path() / written.parts.back();
  }
  fs::rename(source, target, ec);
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
  const fs::path temp = tempBeside(target);
  int64_t ticks = 0;
  if (!fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec) || !hostTicks(source, ticks)) {
    fs::remove(temp, ec);
    return false;
  }
  setHostTicks(temp, ticks);  // a copy keeps the original's modification time
  return commitTemp(temp, target);
}

bool createFolder(std::string_view winPath) {
  const fs::path host = toHost(winPath);
  std::error_code ec;
  fs::create_directory(host, ec);
  return isFolder(host);
}

bool removeFolder(std::string_view winPath) {
  const fs::path host = toHost(winPath);
  if (!isFolder(host)) return false;
  std::error_code ec;
  return fs::remove(host, ec) && !ec;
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
  for (fs::directory_iterator it(hostOf(folder, root()), ec), end; !ec && it != end; it.increment(ec)) {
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
  const std::size_t cut = name.find_last_of("\\/:");
  if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
  std::string plain;
  for (const char c : name)
    if (static_cast<unsigned char>(c) >= 0x20 && std::string_view("<>\"|?*").find(c) == std::string_view::npos)
      plain.push_back(c);
  // Windows drops trailing dots and blanks, so "..", ". ." and the like name no file.
  while (!plain.empty() && (plain.back() == '.' || plain.back() == ' ')) plain.pop_back();
  return plain;
}

bool matchesWildcard(std::string_view name, std::string_view pattern) {
  const std::string n = text::toLower(name);
  const std::string p = text::toLower(pattern);
  if (globMatch(n, p)) return true;
  // Windows lets "a.*" and "*.*" match names without an extension.
  return p.size() >= 2 && p.ends_with(".*") && globMatch(n + ".", p);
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

std::string readPart(std::string_view winPath, std::size_t offset, std::size_t count) {
  std::ifstream in(toHost(winPath), std::ios::binary);
  if (!in) return {};
  in.seekg(static_cast<std::streamoff>(offset));
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(in ? count : static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  return bytes;
}

bool writeAll(std::string_view winPath, std::string_view bytes) {
  const fs::path target = toHost(winPath);
  if (isFolder(target)) return false;
  const fs::path temp = tempBeside(target);
  if (!writeBytes(temp, bytes, std::ios::trunc)) {
    std::error_code ec;
    fs::remove(temp, ec);
    return false;
  }
  return commitTemp(temp, target);
}

bool appendAll(std::string_view winPath, std::string_view bytes) {
  const fs::path target = toHost(winPath);
  return !isFolder(target) && writeBytes(target, bytes, std::ios::app);
}

}  // namespace plat::files
